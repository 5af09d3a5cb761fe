/*
 * Checks the option splitter through a one-line rendering of its result, and the number reader
 * against fixed bounds. The command lines of the first table are all read against one small set of
 * options, and comparing the rendered string checks options, fault and positional arguments
 * together. The second table calls the number reader directly.
 */
#include "long_options.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using page_text::option_fault;
using page_text::option_value;

// One option for each way of taking a value, so that the rows reach both kinds of invalid option:
// a flag given a value and a required value left out.
constexpr std::array<page_text::known_option, 3> kKnown = {{
    {"flag", option_value::none},
    {"size", option_value::required},
    {"ranges", option_value::optional},
}};

// The reading as one line: each option as name or name=value, then a
// fault, then the positional arguments.
std::string describe(const std::vector<std::string_view>& args) {
  const page_text::option_reading reading = page_text::read_options(args, kKnown);
  std::string text;
  for (const page_text::option_use& use : reading.options) {
    text.append(use.name);
    // Asking whether there is a value, not whether it is empty, keeps "size=" apart from a bare
    // "ranges".
    if (use.value) text.append("=").append(*use.value);
    text.append(" ");
  }
  if (reading.fault == option_fault::unknown) text.append("unknown:").append(reading.fault_text);
  if (reading.fault == option_fault::invalid) text.append("invalid:").append(reading.fault_text);
  // The bar is written even with nothing beside it, so "invalid:--size|" also shows that the "5"
  // after the fault was not kept as positional.
  text.append("|");
  for (std::string_view arg : reading.positional) text.append(" ").append(arg);
  return text;
}

TEST(Options, SplitsOptionsFromPositionalArguments) {
  struct test_case {
    std::vector<std::string_view> args;
    std::string expected;
  };
  // "--size" does not take its value from the next argument. "---" is read as an option named "-",
  // and "--=3" as one with an empty name; neither is in the table, so both are unknown.
  const std::vector<test_case> cases = {
      {{}, "|"},
      {{"5", "keywords_only", "a.txt"}, "| 5 keywords_only a.txt"},
      {{"--flag", "5"}, "flag | 5"},
      {{"--size=3", "--size=", "x"}, "size=3 size= | x"},
      {{"--ranges", "--ranges=4"}, "ranges ranges=4 |"},
      // "--" ends the options and is dropped; what follows is positional.
      {{"--flag", "--", "--flag"}, "flag | --flag"},
      // An argument that does not begin with "--" ends the options.
      {{"-", "--flag"}, "| - --flag"},
      {{"-3", "frequency", "-"}, "| -3 frequency -"},
      {{"./--x", "--flag"}, "| ./--x --flag"},
      // A value may hold "=" itself.
      {{"--size=a=b"}, "size=a=b |"},
      // The first bad option ends the reading; the ones before it stay.
      {{"--flag", "--frob=1", "--size"}, "flag unknown:--frob|"},
      {{"--flag=x", "--frob"}, "invalid:--flag=x|"},
      {{"--size", "5"}, "invalid:--size|"},
      {{"---", "5"}, "unknown:---|"},
      {{"--=3"}, "unknown:--|"},
      {{"--Flag"}, "unknown:--Flag|"},
  };
  for (const test_case& c : cases) {
    std::string joined;
    // The brackets show where one argument ends and the next begins.
    for (std::string_view arg : c.args) joined.append("[").append(arg).append("]");
    EXPECT_EQ(describe(c.args), c.expected) << joined;
  }
}

TEST(Options, CountsAreDigitsOnlyWithinTheirBounds) {
  struct test_case {
    std::string_view text;
    std::optional<unsigned long long> expected;
  };
  // Leading zeros do no harm, while "0" falls to the minimum of 1. The long row of nines is
  // refused at its fourth digit, where 999 is compared with 991 / 10 = 99, long before the number
  // could overflow.
  const std::vector<test_case> cases = {
      {"1", 1},
      {"42", 42},
      {"0007", 7},
      {"0", std::nullopt},
      {"", std::nullopt},
      {"+3", std::nullopt},
      {"-3", std::nullopt},
      {" 3", std::nullopt},
      {"3 ", std::nullopt},
      {"3x", std::nullopt},
      {"1000", 1000},
      {"1001", std::nullopt},
      {"99999999999999999999999", std::nullopt},
  };
  for (const test_case& c : cases) {
    EXPECT_EQ(page_text::parse_count(c.text, 1, 1000), c.expected) << "[" << c.text << "]";
  }
}

}  // namespace
