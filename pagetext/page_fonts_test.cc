// Fonts told by their names, the subset prefix left out, and the body font
// of a page and of the document chosen among the plain fonts.
#include "page_fonts.h"

#include <gtest/gtest.h>

#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using page_text::font_style;

TEST(PageFonts, StylesByName) {
  const struct {
    const char* name;
    font_style style;
  } cases[] = {
      {"CMTT10", font_style::mono},          {"LMMono10-Regular", font_style::mono},
      {"Courier-Bold", font_style::mono},    {"CMSLTT10", font_style::mono},
      {"CMBX12", font_style::bold},          {"CMB10", font_style::bold},
      {"Helvetica-Bold", font_style::bold},  {"NotoSans-CondensedBoldItalic", font_style::bold},
      {"CMTI10", font_style::italic},        {"LMRomanSlant10-Regular", font_style::italic},
      {"Times-Oblique", font_style::italic}, {"NimbusRomNo9L-ReguItal", font_style::italic},
      {"CMR10", font_style::body},           {"LMMathItalic10-Regular", font_style::body},
      {"CMMI10", font_style::body},          {"Helvetica", font_style::body},
  };
  for (const auto& c : cases) EXPECT_EQ(page_text::font_style_of(c.name), c.style) << c.name;
  EXPECT_EQ(page_text::font_name_without_subset("ABCDEF+CMR10"), "CMR10");
  EXPECT_EQ(page_text::font_name_without_subset("ABCDEf+CMR10"), "ABCDEf+CMR10");
  EXPECT_EQ(page_text::font_name_without_subset("ABCDE+CMR10"), "ABCDE+CMR10");
  EXPECT_EQ(page_text::font_name_without_subset("ABCDEF+"), "");
}

page_text::word_box box(const char* font, double size, std::size_t length, double x, double y) {
  page_text::word_box b;
  b.font = font;
  b.size = size;
  b.length = length;
  b.x_min = x;
  b.x_max = x + static_cast<double>(length) * 5;
  b.y_min = y;
  b.y_max = y + size;
  return b;
}

struct flat {
  std::string text;
  font_style style;
  bool larger;
  bool continues;
  bool operator==(const flat&) const = default;
};

void PrintTo(const flat& f, std::ostream* out) {
  *out << f.text << " " << static_cast<int>(f.style) << (f.larger ? " larger" : "")
       << (f.continues ? " continues" : "");
}

std::vector<flat> styled_of(std::vector<std::vector<page_text::word_box>> pages) {
  std::vector<page_text::page_fonts> readings;
  for (const auto& words : pages) {
    readings.push_back(page_text::read_page_fonts(words));
    for (auto& pick : readings.back().picks) pick.text = std::to_string(pick.index);
  }
  std::vector<flat> out;
  std::size_t page = 0;
  page_text::document_typography typography;
  page_text::finish_styled_words(readings, typography);
  for (const auto& words : typography.pages) {
    for (const auto& w : words) {
      out.push_back({std::to_string(page) + ":" + w.text, w.style, w.larger, w.continues});
    }
    ++page;
  }
  return out;
}

// On a page of listings the code font holds the most characters, yet the
// prose is the body: the code is mono, a heading above the prose larger;
// on a page of small print (a chart) the text in the document's body size
// is no heading; a phrase is cut by a word between, a line or a style.
TEST(PageFonts, BodyFontAndPhrases) {
  const std::vector<flat> got = styled_of({
      {box("XYZABC+CMBX12", 14.3, 8, 0, 0), box("XYZABC+CMBX12", 14.3, 6, 50, 0),
       box("CMR10", 9.96, 200, 0, 20), box("CMTT10", 9.96, 300, 0, 40),
       box("CMTT10", 9.96, 4, 0, 60), box("CMR10", 9.96, 3, 30, 60), box("CMTT10", 9.96, 4, 50, 60),
       box("CMTT10", 9.96, 4, 0, 80)},
      {box("CMR10", 4.4, 100, 0, 0), box("CMR10", 9.96, 50, 0, 20), box("CMR10", 17.2, 5, 0, 40)},
  });
  const std::vector<flat> expected = {
      {"0:0", font_style::bold, true, false},  {"0:1", font_style::bold, true, true},
      {"0:3", font_style::mono, false, false}, {"0:4", font_style::mono, false, false},
      {"0:6", font_style::mono, false, false}, {"0:7", font_style::mono, false, false},
      {"1:2", font_style::body, true, false},
  };
  EXPECT_EQ(got, expected);
}

// The first and last line with a letter: a line without one (a page
// number) is passed over, and a page of one line has it as both.
TEST(PageFonts, EdgeLines) {
  auto number = box("CMR10", 10, 2, 0, 0);
  auto a = box("CMR10", 10, 5, 0, 20);
  auto b = box("CMSL10", 10, 5, 40, 20);
  auto c = box("CMR10", 10, 5, 0, 40);
  a.letter = b.letter = c.letter = true;
  const std::vector<page_text::word_box> page = {number, a, b, c, number};
  const page_text::page_fonts read = page_text::read_page_fonts(page);
  EXPECT_EQ(read.first_line, (page_text::word_range{1, 3}));
  EXPECT_EQ(read.last_line, (page_text::word_range{3, 4}));
  ASSERT_EQ(read.picks.size(), 1u);  // b, italic, on the first line
  EXPECT_TRUE(read.picks[0].first_line);
  EXPECT_FALSE(read.picks[0].last_line);

  const std::vector<page_text::word_box> one = {a, b};
  const page_text::page_fonts single = page_text::read_page_fonts(one);
  EXPECT_EQ(single.first_line, (page_text::word_range{0, 2}));
  EXPECT_EQ(single.last_line, (page_text::word_range{0, 2}));
  const std::vector<page_text::word_box> none = {number};
  EXPECT_EQ(page_text::read_page_fonts(none).first_line, (page_text::word_range{}));
}

// A code word on a line of prose is inline; a line all in a code font is a
// listing line (a code font in bold too, as in a listing's keywords), in a
// block when a line before or after it is one too; a line with a word in
// another style is not one. The flags reach the styled words.
TEST(PageFonts, ListingLines) {
  const std::vector<page_text::word_box> page = {
      box("CMR10", 10, 300, 0, 0),   box("CMTT10", 10, 6, 0, 20),         // 0, 1: prose
      box("CMR10", 10, 20, 40, 20),  box("CMTT10", 10, 8, 0, 40),         // 2, 3: alone
      box("CMR10", 10, 20, 0, 60),   box("CMTT10", 10, 8, 0, 80),         // 4, 5: block
      box("CMTT10", 10, 2, 50, 80),  box("Courier-Bold", 10, 5, 0, 100),  // 6, 7: block
      box("CMR10", 10, 20, 0, 120),  box("CMTT10", 10, 4, 0, 140),        // 8, 9: mixed
      box("CMBX10", 10, 4, 30, 140),
  };
  const page_text::page_fonts read = page_text::read_page_fonts(page);
  const struct {
    std::size_t index;
    bool listing;
    bool block;
  } expected[] = {{1, false, false}, {3, true, false},  {5, true, true},   {6, true, true},
                  {7, true, true},   {9, false, false}, {10, false, false}};
  ASSERT_EQ(read.picks.size(), std::size(expected));
  for (std::size_t i = 0; i < read.picks.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(read.picks[i].index, expected[i].index);
    EXPECT_EQ(read.picks[i].listing, expected[i].listing);
    EXPECT_EQ(read.picks[i].listing_block, expected[i].block);
  }

  std::vector<page_text::page_fonts> readings = {read};
  page_text::document_typography typography;
  page_text::finish_styled_words(readings, typography);
  ASSERT_EQ(typography.pages.size(), 1u);
  std::vector<std::pair<bool, bool>> flags;
  for (const page_text::styled_word& w : typography.pages[0]) {
    flags.emplace_back(w.listing, w.listing_block);
  }
  std::vector<std::pair<bool, bool>> wanted;
  for (const auto& e : expected) wanted.emplace_back(e.listing, e.block);
  EXPECT_EQ(flags, wanted);
}

}  // namespace
