/*
 * Checks the window size parser at its edges and the exact matching of report style names.
 */
#include "command_line.h"

#include <gtest/gtest.h>

namespace termsift {
namespace {

// "- 3" gives 0 because the blank after the sign already ends the number. The twenty-digit values
// would overflow 64 bits without the cap. The lowest value is written as -2147483647 - 1 because
// 2147483648 does not fit in an int.
TEST(CommandLine, WindowSizeReadsLikeAtoi) {
  const std::pair<std::string, std::int32_t> cases[] = {
      {"5", 5},
      {"3pages", 3},
      {" 5", 5},
      {"\t\n+4", 4},
      {"-3", -3},
      {"0", 0},
      {"abc", 0},
      {"", 0},
      {"+", 0},
      {"- 3", 0},
      {"007", 7},
      {"2147483647", 2147483647},
      {"2147483648", 2147483647},
      {"99999999999999999999", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"-99999999999999999999", -2147483647 - 1},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(parse_window_size(text), value) << text;
}

TEST(CommandLine, ReportStylesMatchExactly) {
  EXPECT_EQ(parse_report_style("keywords_only"), report_style::keywords_only);
  EXPECT_EQ(parse_report_style("frequency"), report_style::frequency);
  EXPECT_EQ(parse_report_style("reading_order"), report_style::reading_order);
  EXPECT_EQ(parse_report_style("reading_order_repeat"), report_style::reading_order_repeat);
  EXPECT_EQ(parse_report_style("all_reports"), report_style::all_reports);
  // Each bad name is close to a real one: a part of it, another case, a hyphen for the underscore,
  // a trailing blank.
  for (const char* bad : {"all", "Keywords_only", "keywords-only", "", "frequency "}) {
    EXPECT_FALSE(parse_report_style(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace termsift
