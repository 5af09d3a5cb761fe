/*
 * Two tables of sample lines pin down which text counts as a bare section number and which as a
 * heading. Every row is checked even after another fails, and a failure prints its line. The
 * heading check also takes a flag for a line that follows a bare number, and that flag can change
 * the answer for the same text.
 */
#include "line_shapes.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(LineShapes, BareNumberLines) {
  struct Case {
    std::string_view line;
    bool bare;
  };
  // The rows ask for two parts: "2.3" and "2.3." pass, "2" and "2." fail. A letter passes as the
  // first part, not as a later one.
  const Case cases[] = {
      {"2.2.5", true},      {"2.2.5 \t", true},     {"2.3.", true},         {"2.3", true},
      {"2", false},         {"2.", false},          {"2 3", false},         {"2.3 x", false},
      {"2..3", false},      {"12.x", false},        {"A.1", true},          {"A.1.2", true},
      {"A.", false},        {"A.x", false},         {"B", false},           {"Chapter 3", true},
      {"Chapter X", true},  {"Chapter", false},     {"Chapter 3 4", false}, {"Chapters 3", false},
      {"Appendix B", true}, {"Appendix BC", false}, {"Appendix 12 ", true}, {"Section 3", false},
  };
  for (const Case& c : cases) EXPECT_EQ(page_text::is_bare_number_line(c.line), c.bare) << c.line;
}

TEST(LineShapes, Headings) {
  struct Case {
    std::string_view line;
    bool after_bare_number;
    bool heading;
  };
  // The flag lets "Overview of things" and even "Overview 2" pass, but "overview" still fails for
  // want of a capital.
  const Case cases[] = {
      {"2.3 Installing packages", false, true},
      {"2.3 installing packages", false, false},    // no capital after the number
      {"2.3 Installing 2 packages", false, false},  // a digit after the number
      {"2.3 Installing packages.", false, false},
      {"A.1 Overview", false, true},
      {"2.3", false, false},
      {"12 34 56", false, false},
      {"1 A b c d e f g h", false, true},     // nine words
      {"1 A b c d e f g h i", false, false},  // ten
      {"Overview of things", false, false},
      {"Overview of things", true, true},
      {"Overview 2", true, true},
      {"overview", true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(page_text::looks_like_heading(c.line, c.after_bare_number), c.heading) << c.line;
  }
}

}  // namespace
