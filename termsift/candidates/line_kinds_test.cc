/*
 * Checks which strings pass as section numbers and how lines are sorted into headings, furniture
 * and running text. The classifier carries state from line to line, so each group of lines goes in
 * order through a classifier of its own.
 */
#include "line_kinds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace termsift {
namespace {

TEST(LineKinds, SectionNumbers) {
  for (const char* text : {"2", "2.3", "10.4.1", "1.", "2.3.", "A.1", "B.2.10"}) {
    EXPECT_TRUE(is_section_number(text)) << text;
  }
  // A capital alone fails because it needs a dot and digits after it; "2.3.." fails because only
  // one final dot is allowed.
  for (const char* text : {"", ".", "2..3", ".2", "A", "A.", "AB.1", "2a", "a.1", "2.3.."}) {
    EXPECT_FALSE(is_section_number(text)) << text;
  }
}

// The kinds of the lines of one document, read in order.
std::vector<line_kind> kinds_of(const std::vector<std::string>& lines) {
  line_classifier classifier;
  std::vector<line_kind> kinds;
  // Passing the full size marks the line as kept whole; a larger size would mean its end was cut
  // off.
  for (const std::string& line : lines) kinds.push_back(classifier.classify(line, line.size()));
  return kinds;
}

constexpr line_kind T = line_kind::text;
constexpr line_kind H = line_kind::heading;
constexpr line_kind F = line_kind::furniture;

TEST(LineKinds, HeadingsBeginWithASectionNumberOrFollowOne) {
  // An empty line leaves the state alone, so "Coloring Subtrees" still follows "2.2.5"; it then
  // clears the state, making "Coloring again" text. A bare "2" has no dot, so "Floats" after it
  // stays text.
  const struct {
    std::vector<std::string> lines;
    std::vector<line_kind> kinds;
  } cases[] = {
      {{"2.3 Installing packages", "1 Introduction", "A.1 Built-in templates"}, {H, H, H}},
      {{"2.3 Installing 2 packages", "2.3 installing packages", "3 Tables."}, {T, T, T}},
      {{"1 Introduction to the very long title that goes on and on past seventy"}, {T}},
      {{"1 A b c d e f g h i"}, {T}},  // ten raw words
      {{"2.2.5", "", "Coloring Subtrees", "Coloring again"}, {T, T, H, T}},
      {{"Chapter 3", "Floats", "Appendix B", "Licence", "2", "Floats"}, {T, H, T, H, T, T}},
      {{"2.2.5", "lower case"}, {T, T}},
      {{"  4.1   Options  "}, {H}},
  };
  for (const auto& c : cases) EXPECT_EQ(kinds_of(c.lines), c.kinds) << c.lines.front();
}

TEST(LineKinds, ContentsLinesAreFurniture) {
  // Two dots are too few for a leader, three suffice even with words after them.
  const std::vector<std::string> lines = {"Simple compilation . . . . . . . . . . 3",
                                          "Installing R under Unix-alikes. . . . 12",
                                          "Preface ........ iv",
                                          "Options . . 5",
                                          "see p. 3",
                                          "Dots . . . and more 4",
                                          "1.2 Getting patched versions . . . . 1"};
  EXPECT_EQ(kinds_of(lines), (std::vector<line_kind>{F, F, F, T, T, F, F}));
}

}  // namespace
}  // namespace termsift
