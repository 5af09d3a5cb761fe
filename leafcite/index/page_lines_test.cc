#include "page_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using leafcite::line_place;
using leafcite::page_line_reader;
using leafcite::page_shape;

struct read_lines {
  std::vector<page_shape> pages;
  std::vector<line_place> headings;
};

// Reads `text` in blocks of `block` bytes, and then every page's headings.
read_lines read_in_blocks(const std::string& text, std::size_t block) {
  page_line_reader reader;
  for (std::size_t pos = 0; pos < text.size(); pos += block) {
    reader.add(text.data() + pos, std::min(block, text.size() - pos));
  }
  reader.finish();
  read_lines out;
  out.pages = reader.pages();
  for (std::uint64_t page = 0; page < out.pages.size(); ++page) {
    for (const line_place& place : reader.headings_on(page)) out.headings.push_back(place);
  }
  return out;
}

// Line feeds, carriage returns alone and before line feeds, and formfeeds
// end lines; white-space lines count for nothing; a long line is no
// heading. The lines are longer and shorter than the 64 bytes that line
// ends are looked for at once.
const std::string kText =
    "1 Introduction\n"
    "   \n"
    "Running text of the first page, long enough to reach past one group of bytes.\r\n"
    "2 Methods\r"
    "Contents . . . . . . . . . 5\r\n"
    "\f"
    "3 Results\f"
    "\f" +
    std::string(300, 'x') + "\n4 Discussion\r\r\nlast words";

TEST(PageLineReader, LinesAndPages) {
  const read_lines whole = read_in_blocks(kText, kText.size());
  ASSERT_EQ(whole.pages.size(), 4u);
  EXPECT_EQ(whole.pages[0].lines, 4u);
  EXPECT_EQ(whole.pages[0].leader_lines, 1u);
  EXPECT_EQ(whole.pages[1].lines, 1u);
  EXPECT_EQ(whole.pages[2].lines, 0u);
  EXPECT_EQ(whole.pages[3].lines, 3u);
  // The lines are numbered on each page from 0, empty ones too: «4
  // Discussion» is the second line of the last page.
  std::vector<std::pair<std::uint64_t, std::uint32_t>> places;
  for (const line_place& place : whole.headings) places.emplace_back(place.page, place.line);
  const std::vector<std::pair<std::uint64_t, std::uint32_t>> expected = {
      {0, 0}, {0, 3}, {1, 0}, {3, 1}};
  EXPECT_EQ(places, expected);
}

TEST(PageLineReader, BlockEndsChangeNothing) {
  // Block ends fall everywhere, between CR and LF among them.
  const read_lines whole = read_in_blocks(kText, kText.size());
  for (std::size_t block = 1; block <= 130; ++block) {
    const read_lines parts = read_in_blocks(kText, block);
    ASSERT_EQ(parts.pages.size(), whole.pages.size()) << "block " << block;
    for (std::size_t p = 0; p < whole.pages.size(); ++p) {
      EXPECT_EQ(parts.pages[p].lines, whole.pages[p].lines) << "block " << block;
      EXPECT_EQ(parts.pages[p].leader_lines, whole.pages[p].leader_lines) << "block " << block;
      EXPECT_EQ(parts.pages[p].heading_lines, whole.pages[p].heading_lines) << "block " << block;
    }
    ASSERT_EQ(parts.headings.size(), whole.headings.size()) << "block " << block;
    for (std::size_t h = 0; h < whole.headings.size(); ++h) {
      EXPECT_EQ(parts.headings[h].page, whole.headings[h].page) << "block " << block;
      EXPECT_EQ(parts.headings[h].line, whole.headings[h].line) << "block " << block;
    }
  }
}

}  // namespace
