/*
 * Splits a command line into leading options and positional arguments, words the message for a
 * fault and reads whole numbers. Names, values and arguments stay views into the caller's text
 * from `argument_views` on, so that text must outlive the reading. Only the messages are strings
 * of their own.
 */
#include "long_options.h"

namespace page_text {

option_reading read_options(std::span<const std::string_view> args,
                            std::span<const known_option> known) {
  option_reading reading;
  std::size_t i = 0;
  for (; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--") {
      ++i;
      break;
    }
    if (!arg.starts_with("--")) break;
    const std::size_t equals = arg.find('=');
    // `equals` is at least 2 here, as the argument begins with "--", so the subtraction cannot
    // wrap. "--size=a=b" has it at 6, which gives the name "size" and the value "a=b".
    const std::string_view name = arg.substr(2, equals == arg.npos ? arg.npos : equals - 2);
    const known_option* found = nullptr;
    // The scan goes on after a match, so of two entries with the same name the last one counts.
    for (const known_option& candidate : known) {
      if (candidate.name == name) found = &candidate;
    }
    if (found == nullptr) {
      reading.fault = option_fault::unknown;
      reading.fault_text = arg.substr(0, equals);
      return reading;
    }
    std::optional<std::string_view> value;
    if (equals != arg.npos) value = arg.substr(equals + 1);
    // This tests whether "=" was given, not whether text follows it: "--size=" has an empty value
    // and passes as required.
    if ((found->value == option_value::none && value) ||
        (found->value == option_value::required && !value)) {
      reading.fault = option_fault::invalid;
      reading.fault_text = arg;
      return reading;
    }
    reading.options.push_back({name, value, arg});
  }
  reading.positional.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
  return reading;
}

std::string fault_message(const option_reading& reading) {
  switch (reading.fault) {
    case option_fault::unknown:
      return "unknown option: " + std::string(reading.fault_text);
    case option_fault::invalid:
      return "invalid option: " + std::string(reading.fault_text);
    case option_fault::none:
      break;
  }
  return {};
}

std::string invalid_option(const option_use& use) {
  return "invalid option: " + std::string(use.argument);
}

std::vector<std::string_view> argument_views(int argc, char** argv) {
  std::vector<std::string_view> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return args;
}

std::optional<unsigned long long> parse_count(std::string_view text, unsigned long long minimum,
                                              unsigned long long maximum) {
  if (text.empty()) return std::nullopt;
  unsigned long long value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<unsigned long long>(c - '0');
    // Tested before the multiplication: with a maximum of 1000, the last digit of "1001" compares
    // 100 with 999 / 10 = 99 and is refused, while "1000" compares 100 with 100 and passes.
    if (value > (maximum - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  // The minimum can only be tested at the end, since the first digits of a large enough number may
  // be below it.
  if (value < minimum) return std::nullopt;
  return value;
}

}  // namespace page_text
