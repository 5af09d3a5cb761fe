// leafcite's command line: the long options that stand before the two or
// three positional arguments.
#ifndef LEAFCITE_COMMAND_LINE_H_
#define LEAFCITE_COMMAND_LINE_H_

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "word_rules.h"

namespace leafcite {

struct options {
  bool help = false;     // --help: the usage text and the option lines, exit 0
  bool version = false;  // --version: the version line, exit 0
  // --unicode and --split-at=CHARS: the word rules of the page text and of
  // the keyword lines.
  page_text::word_rules rules;
};

// The command line as read: the options, the positional arguments, and the
// message for the first bad argument (without its "Error: " prefix), empty
// when there is none, with whether the usage text follows it. Options are
// taken in order, a later one overriding an earlier; --help and --version
// end the reading where they stand.
struct command_line {
  leafcite::options options;
  std::vector<std::string_view> positional;
  std::string fault;
  bool usage_after_fault = true;
};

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
