// The arguments of termsift's command line.
#ifndef TERMSIFT_COMMAND_LINE_H_
#define TERMSIFT_COMMAND_LINE_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "long_options.h"
#include "word_rules.h"

namespace termsift {

enum class report_style {
  keywords_only,
  frequency,
  reading_order,
  reading_order_repeat,
  all_reports,
  candidates
};

// The report style named exactly (byte for byte, case included) by `name`,
// or nothing for any other text.
std::optional<report_style> parse_report_style(std::string_view name);

// True when `style` writes the reading_order_repeat report, which reads the
// input a second time.
bool rereads_input(report_style style);

// True when `style` writes a report from the keywords by document count
// (keywords_only, frequency), and when it writes one from the keyword set
// (the reading-order reports).
bool needs_keywords_by_count(report_style style);
bool needs_keyword_set(report_style style);

// The window size text read as atoi reads it: leading white space, an
// optional sign, then decimal digits up to the first other byte; no digits
// give 0. A value beyond the range of a signed 32-bit integer saturates at
// the nearer end of that range.
std::int32_t parse_window_size(std::string_view text);

// The options that stand before the three positional arguments.
struct options {
  bool help = false;     // --help: the usage text and the option lines, exit 0
  bool version = false;  // --version: the version line, exit 0
  // --unicode and --split-at=CHARS: the word rules of the page text.
  page_text::word_rules rules;
  // --stop-words=FILE|english|german|french|spanish: the stop words in
  // place of the built-in ten; nothing without the option.
  std::optional<std::string_view> stop_words;
  std::uint64_t top = 1000;  // --top=K: the candidates report lists K terms at most
  bool details = false;      // --details: the candidates report adds each term's figures
  // The first option given that only the candidates report takes, as written
  // up to its "=" ("--top"); empty when there is none.
  std::string_view candidates_only;
  // --jobs=N: threads for extracting the text of a PDF; 0 when not given,
  // for one per processor (usable_processors).
  unsigned jobs = 0;
};

// The command line as read: the options, the positional arguments, and the
// message for the first bad argument (without its "error: " prefix), empty
// when there is none, with whether the usage text follows it. Options are
// taken in order, a later one overriding an earlier; --help and --version
// end the reading where they stand.
using command_line = page_text::command_line<termsift::options>;

// Reads the arguments after the program name with the common options layer
// (long_options.h).
command_line read_command_line(std::span<const std::string_view> args);

// The lines that --help writes after the usage text and an empty line: one
// per option and per report style beyond the usage text.
extern const std::string_view kOptionHelp;

}  // namespace termsift

#endif  // TERMSIFT_COMMAND_LINE_H_
