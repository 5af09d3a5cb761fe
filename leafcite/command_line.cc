#include "command_line.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "long_options.h"

namespace leafcite {

namespace {

using page_text::option_value;

constexpr std::array<page_text::option_spec, 4> kOptionSpecs = {{
    {"help", option_value::none},
    {"version", option_value::none},
    {"unicode", option_value::none},
    {"split-at", option_value::required},
}};

const std::string kHelp = std::string(
                              "   Options, before the arguments:\n"
                              "      --help       print this text and exit\n"
                              "      --version    print the version and exit\n") +
                          std::string(page_text::kWordRuleOptionHelp);

}  // namespace

const std::string_view kOptionHelp = kHelp;

const std::string_view kVersionLine = "leafcite 1.0\n";

command_line read_command_line(std::span<const std::string_view> args) {
  command_line line;
  const page_text::option_reading reading = page_text::read_options(args, kOptionSpecs);
  for (const page_text::option_use& use : reading.options) {
    if (use.name == "help") {
      line.options.help = true;
      return line;
    }
    if (use.name == "version") {
      line.options.version = true;
      return line;
    }
  }
  std::optional<page_text::word_rules> rules =
      page_text::word_rules_of(reading.options, line.fault);
  if (!rules) {
    line.usage_after_fault = false;
    return line;
  }
  line.options.rules = std::move(*rules);
  if (reading.fault == page_text::option_fault::unknown) {
    line.fault = "unknown option: " + std::string(reading.fault_text);
  } else if (reading.fault == page_text::option_fault::invalid) {
    line.fault = "invalid option: " + std::string(reading.fault_text);
  }
  line.positional = reading.positional;
  return line;
}

}  // namespace leafcite
