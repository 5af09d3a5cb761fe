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
  for (const char* text : {"", ".", "2..3", ".2", "A", "A.", "AB.1", "2a", "a.1", "2.3.."}) {
    EXPECT_FALSE(is_section_number(text)) << text;
  }
}

TEST(LineKinds, RunningHeadKeyDropsDigitsCaseAndSpacing) {
  const std::string a = "Chapter 2:  Floats and Captions   17";
  const std::string b = "  chapter 10: floats and captions 231";
  EXPECT_EQ(running_head_key(a, a.size()), running_head_key(b, b.size()));
  EXPECT_NE(running_head_key(a, a.size()), running_head_key("Chapter 2: Floats", 17));
  EXPECT_EQ(running_head_key("  17  ", 6), 0u);  // nothing left
  const std::string long_line(101, 'x');
  EXPECT_EQ(running_head_key(long_line, long_line.size()), 0u);
  EXPECT_NE(running_head_key(long_line.substr(1), 100), 0u);
}

// The kinds of the lines of one document, read in order.
std::vector<line_kind> kinds_of(const std::vector<std::string>& lines,
                                const running_heads& heads = {}) {
  line_classifier classifier(heads);
  std::vector<line_kind> kinds;
  for (const std::string& line : lines) kinds.push_back(classifier.classify(line, line.size()));
  return kinds;
}

constexpr line_kind T = line_kind::text;
constexpr line_kind H = line_kind::heading;
constexpr line_kind F = line_kind::furniture;

TEST(LineKinds, HeadingsBeginWithASectionNumberOrFollowOne) {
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
  const std::vector<std::string> lines = {"Simple compilation . . . . . . . . . . 3",
                                          "Installing R under Unix-alikes. . . . 12",
                                          "Preface ........ iv",
                                          "Options . . 5",
                                          "see p. 3",
                                          "Dots . . . and more 4",
                                          "1.2 Getting patched versions . . . . 1"};
  EXPECT_EQ(kinds_of(lines), (std::vector<line_kind>{F, F, F, T, T, F, F}));
}

TEST(LineKinds, RunningHeadsAreLinesAtPageEdgesOfThreePages) {
  const std::string head = "Chapter 2: Floats";
  running_heads heads;
  for (int page = 0; page < 3; ++page) {
    const std::string line = head + " " + std::to_string(10 + page);
    const std::uint64_t keys[4] = {running_head_key(line, line.size()), 0, 0,
                                   running_head_key(line, line.size())};
    heads.add_page(keys, 4);  // the same key twice on a page counts once
  }
  const std::string twice = "Chapter 3: Tables";
  for (int page = 0; page < 2; ++page) {
    const std::uint64_t keys[1] = {running_head_key(twice, twice.size())};
    heads.add_page(keys, 1);
  }
  EXPECT_EQ(kinds_of({"Chapter 2: Floats 99", "chapter 2: floats", twice, "Floats"}, heads),
            (std::vector<line_kind>{F, F, T, T}));
}

}  // namespace
}  // namespace termsift
