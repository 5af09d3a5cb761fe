#include "command_line.h"

#include <array>

#include "long_options.h"

namespace leafcite {

namespace {

using page_text::option_value;

constexpr std::array<page_text::option_spec, 3> kOptionSpecs = {{
    {"help", option_value::none},
    {"version", option_value::none},
    {"labels", option_value::none},
}};

}  // namespace

const std::string_view kOptionHelp =
    "   Options, before the arguments:\n"
    "      --help       print this text and exit\n"
    "      --version    print the version and exit\n"
    "      --labels     with one argument, a PDF or a document data file: print\n"
    "                   each page's number from 1, a tab and its label, and exit\n";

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
    if (use.name == "labels") line.options.labels = true;
  }
  if (reading.fault == page_text::option_fault::unknown) {
    line.fault = "unknown option: " + std::string(reading.fault_text);
  } else if (reading.fault == page_text::option_fault::invalid) {
    line.fault = "invalid option: " + std::string(reading.fault_text);
  }
  line.positional = reading.positional;
  return line;
}

}  // namespace leafcite
