// Outline items placed on the pages where their titles are set as
// headings: past a table of contents set like the headings, a repeated
// title between its neighbours, larger words before other styled ones,
// and no page for a title found nowhere or out of order.
#include "outline_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using page_text::font_style;
using page_text::styled_word;

// A phrase of styled words: bold, larger or not.
std::vector<styled_word> phrase(const std::vector<std::string>& words, bool larger) {
  std::vector<styled_word> out;
  for (const std::string& w : words) out.push_back({w, font_style::bold, larger, !out.empty()});
  return out;
}

std::vector<styled_word> join(std::vector<styled_word> a, const std::vector<styled_word>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A table of contents that sets a few chapter titles as the headings are
// (as Texinfo's does) comes before them: the latest pages are taken.
TEST(OutlinePages, PlacesTitlesOnTheirHeadings) {
  page_text::document_typography t;
  t.pages = {
      join(phrase({"1", "Introduction"}, true), phrase({"2", "Tides"}, true)),    // 0
      join(phrase({"1", "Introduction"}, true), phrase({"Lamp", "oil"}, false)),  // 1
      phrase({"Summary"}, false),                                                 // 2
      phrase({"2", "Tides"}, true),                                               // 3
      phrase({"Summary"}, false),                                                 // 4
  };
  t.outline = {
      {"Introduction", 0, -1}, {"Summary", 1, -1}, {"2. Tides", 0, -1},
      {"Lamp oil", 1, -1},     {"Summary", 1, -1}, {"Fog signal", 0, -1},
  };
  page_text::find_outline_pages(t);
  std::vector<std::int64_t> pages;
  for (const auto& item : t.outline) pages.push_back(item.page);
  // Each "Summary" between its neighbours; "Lamp oil" stands only before
  // "2. Tides", out of order: no page; "Fog signal" is found nowhere.
  EXPECT_EQ(pages, (std::vector<std::int64_t>{1, 2, 3, -1, 4, -1}));

  // A table of contents that lists every title in the style of the
  // smaller headings, more titles than a page of headings holds, is passed
  // over: the titles found only there get no page.
  for (const char* title : {"Bells", "Wicks", "Brass", "Coal", "Glass", "Keys", "Flags"}) {
    t.outline.push_back({title, 0, -1});
  }
  std::vector<styled_word> contents;
  for (const auto& item : t.outline) contents = join(contents, phrase({item.title}, false));
  t.pages[0] = contents;
  t.pages.push_back(phrase({"Bells"}, false));  // 5
  page_text::find_outline_pages(t);
  pages.clear();
  for (const auto& item : t.outline) pages.push_back(item.page);
  EXPECT_EQ(pages, (std::vector<std::int64_t>{1, 2, 3, -1, 4, -1, 5, -1, -1, -1, -1, -1, -1}));
}

}  // namespace
