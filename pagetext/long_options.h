// The common command-line layer of both programs: GNU-style long options
// that stand before the positional arguments.
//
//   arguments   option* positional*
//   option      "--" NAME | "--" NAME "=" VALUE
//
// Options are read from the first argument on. The argument "--" ends them
// and is dropped; so does any argument that does not begin with "--", which
// is the first positional argument: "-" alone and negative numbers such as
// "-3" are positional. A file whose name begins with "--" is written "./--x".
//
// This unit only splits the arguments: each program checks the names
// against its own table and turns the values into its typed options value.
#ifndef PAGETEXT_LONG_OPTIONS_H_
#define PAGETEXT_LONG_OPTIONS_H_

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace page_text {

// How an option takes a value.
enum class option_value {
  none,      // a flag: "--name" only
  required,  // "--name=VALUE" only (VALUE may be empty)
  optional,  // "--name" or "--name=VALUE"
};

struct known_option {
  std::string_view name;  // without the leading "--"
  option_value value = option_value::none;
};

// One option as read: its name (without "--"), its value when "=" was
// given, and the whole argument, for messages.
struct option_use {
  std::string_view name;
  std::optional<std::string_view> value;
  std::string_view argument;
};

// What went wrong with an argument that looked like an option.
enum class option_fault {
  none,
  unknown,  // no option of that name; `fault_text` is the argument up to its first "="
  invalid,  // a flag given a value, or a value option given none; `fault_text` is the argument
};

struct option_reading {
  std::vector<option_use> options;  // the options read before the first fault, in order
  option_fault fault = option_fault::none;
  std::string_view fault_text;
  std::vector<std::string_view> positional;  // empty when there is a fault
};

// Splits `args` (the arguments after the program name) into options, known
// from `known`, and positional arguments. Reading stops at the first
// argument that is not a valid option of `known`; the options before it are
// still returned, so that a program that checks values in order reports
// the first bad argument of the command line, whatever its kind.
option_reading read_options(std::span<const std::string_view> args,
                            std::span<const known_option> known);

// A program's command line as read: its typed options, the positional
// arguments, and the message for the first bad argument (without the
// program's prefix), empty when there is none, with whether the usage text
// follows the message.
template <class Options>
struct command_line {
  Options options;
  std::vector<std::string_view> positional;
  std::string fault;
  bool usage_after_fault = true;
};

// The message, without a program's prefix, for the fault that ended
// `reading`: "unknown option: NAME" or "invalid option: ARG"; empty when
// the reading had none.
std::string fault_message(const option_reading& reading);

// The message for an option whose value fails its check:
// "invalid option: ARG".
std::string invalid_option(const option_use& use);

// The arguments of main() after the program name, as views.
std::vector<std::string_view> argument_views(int argc, char** argv);

// The value of an option read as a whole number of at least `minimum`:
// ASCII digits only, no sign, no blanks; nothing for any other text or for
// a number beyond `maximum`.
std::optional<unsigned long long> parse_count(std::string_view text, unsigned long long minimum,
                                              unsigned long long maximum);

}  // namespace page_text

#endif  // PAGETEXT_LONG_OPTIONS_H_
