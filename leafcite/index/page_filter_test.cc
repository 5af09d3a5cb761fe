/*
 * Checks how a page list is parsed into zero-based spans, and that the filter's output does not
 * depend on where the text is cut into blocks.
 */
#include "page_filter.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "test_input.h"

namespace {

using leafcite::page_set;

TEST(PageList, Grammar) {
  struct Case {
    std::string text;
    bool valid;
    page_set pages;
  };
  const std::uint64_t huge = ~std::uint64_t{0};
  // Entries that are out of order, overlapping or adjacent merge: 5,3,4 gives {2, 4}. A number
  // past 64 bits is still valid, yet a descending range of two such numbers is rejected.
  const Case cases[] = {
      {"1", true, {{0, 0}}},
      {"1-22,578-615", true, {{0, 21}, {577, 614}}},
      {"5,3,4,10-12,11", true, {{2, 4}, {9, 11}}},
      {"007", true, {{6, 6}}},
      {"3-3", true, {{2, 2}}},
      {"99999999999999999999999", true, {{huge - 1, huge}}},
      {"", false, {}},
      {"0", false, {}},
      {"1,", false, {}},
      {",1", false, {}},
      {"1,,2", false, {}},
      {"5-3", false, {}},
      {"1-", false, {}},
      {"-1", false, {}},
      {"1-2-3", false, {}},
      {" 1", false, {}},
      {"+1", false, {}},
      {"1 - 2", false, {}},
      {"99999999999999999999999-99999999999999999999998", false, {}},
  };
  for (const Case& c : cases) {
    const auto pages = leafcite::parse_page_list(c.text);
    ASSERT_EQ(pages.has_value(), c.valid) << c.text;
    if (c.valid) {
      EXPECT_EQ(*pages, c.pages) << c.text;
    }
  }
}

TEST(PageFilter, BlanksSkippedPagesAndSpansAcrossBlocks) {
  const std::string text = "ab\fcd\fef\fgh";
  const page_set pages = {{1, 1}, {3, 3}};
  const leafcite::byte_spans spans = {{0, 0}, {6, 7}};
  // Pages 1 and 3 are "cd" and "gh"; the spans cover "a" and "ef". Block sizes from 1 to the whole
  // text put a cut at every offset, inside spans and beside formfeeds too.
  for (std::size_t block = 1; block <= text.size(); ++block) {
    leafcite::page_filter filter(pages, spans);
    std::string out = text;
    for (std::size_t at = 0; at < out.size(); at += block) {
      filter.apply(out.data() + at, std::min(block, out.size() - at));
    }
    EXPECT_EQ(out, " b\f  \f  \f  ") << block;
  }
}

}  // namespace
