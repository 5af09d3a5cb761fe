// leafcite's command line: the long options that stand before the two or
// three positional arguments.
#ifndef LEAFCITE_COMMAND_LINE_H_
#define LEAFCITE_COMMAND_LINE_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "long_options.h"
#include "page_list.h"
#include "word_rules.h"

namespace leafcite {

// The form of the output: the reference lines, a tab-separated file, a
// makeindex input file, or the review page.
enum class output_format { plain, tsv, idx, html };

struct options {
  bool help = false;     // --help: the usage text and the option lines, exit 0
  bool version = false;  // --version: the version line, exit 0
  // --ranges[=N]: runs of at least this many locators become ranges; 0 for
  // none.
  std::uint64_t range_length = 0;
  page_set skip_pages;               // --skip-pages=LIST, empty when not given
  bool skip_running_heads = false;   // --skip-running-heads
  bool each_keyword = false;         // --each-keyword
  bool stop_at_punctuation = false;  // --stop-at-punctuation
  bool check_keywords = false;       // --check-keywords
  bool fold_plurals = false;         // --fold-plurals
  bool display_case = false;         // --display-case
  bool terms_only = false;           // --terms-only: keyword lines only, no runs
  bool subentries = false;           // --subentries: lines of several words under their first
  // --locators=N: at most this many locators per entry; 0 for all.
  std::uint64_t locators = 0;
  // --labels: the page labels of one PDF or data file.
  bool labels = false;
  // --jobs=N: threads for extracting the text of a PDF; 0 when not given,
  // for one per processor (usable_processors).
  unsigned jobs = 0;
  output_format format = output_format::plain;  // --format=plain|tsv|idx|html
  // --unicode and --split-at=CHARS: the word rules of the page text and of
  // the keyword lines.
  page_text::word_rules rules;
};

// True when the options change how the page text is scanned, so that the
// plain phrase scanner is not enough.
bool needs_index_scan(const options& options);

// True when the options change what is written, so that the plain
// reference lines are not enough.
bool needs_index_output(const options& options);

// The command line as read: the options, the positional arguments, and the
// message for the first bad argument (without its "Error: " prefix), empty
// when there is none, with whether the usage text follows it. Options are
// taken in order, a later one overriding an earlier; --help and --version end the reading where
// they stand. --index stands for --ranges --skip-running-heads --each-keyword
// --stop-at-punctuation --check-keywords --fold-plurals --display-case
// --terms-only --subentries --locators=5, where a --ranges=N given anywhere
// keeps its N and a --locators=N after it sets another count.
using command_line = page_text::command_line<leafcite::options>;

// Reads the arguments after the program name with the common options layer
// (long_options.h).
command_line read_command_line(std::span<const std::string_view> args);

// The lines that --help writes after the usage text and an empty line: one
// per option.
extern const std::string_view kOptionHelp;

// The version line of --version.
extern const std::string_view kVersionLine;

}  // namespace leafcite

#endif  // LEAFCITE_COMMAND_LINE_H_
