#include "locator_ranges.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using leafcite::locator;
using leafcite::numeral_style;
using leafcite::page_index;
using leafcite::successor_readings;

TEST(SuccessorReadings, PairsOfLabels) {
  struct Case {
    std::string a, b;
    bool successor;
  };
  const Case cases[] = {
      {"257", "258", true},    {"9", "10", true},        {"99", "100", true},
      {"iv", "v", true},       {"ix", "x", true},        {"XIX", "XX", true},
      {"i", "ii", true},       {"i", "j", true},         {"z", "aa", true},
      {"Z", "AA", true},       {"A-2", "A-3", true},     {"Part A-9", "Part A-10", true},
      {"A-ii", "A-iii", true}, {"5", "5", false},        {"5", "4", false},
      {"07", "08", false},     {"A-07", "A-08", false},  {"1", "3", false},
      {"iiii", "v", false},    {"iv", "V", false},       {"a", "B", false},
      {"A-1", "B-2", false},   {"", "1", false},         {"1", "", false},
      {"x", "y", true},        {"mmmmcmxcix", "", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(!successor_readings(c.a, c.b).empty(), c.successor) << c.a << " -> " << c.b;
  }
  // «i» -> «ii» reads as roman only, «i» -> «j» as letters only.
  EXPECT_EQ(successor_readings("i", "ii"),
            (std::vector<leafcite::successor_reading>{{0, numeral_style::lower_roman}}));
  EXPECT_EQ(successor_readings("i", "j"),
            (std::vector<leafcite::successor_reading>{{0, numeral_style::lower_letters}}));
}

// The locators of `pages` under `labels` (one per page index; empty for no
// labels, and then pages are numbered from 1), as written in a plain line.
std::string locators(const std::vector<page_index>& pages, const std::vector<std::string>& labels,
                     std::uint64_t range_length) {
  leafcite::page_labels ranges;
  // One label range per page: prefix = the label, no number part.
  for (std::size_t i = 0; i < labels.size(); ++i) {
    ranges.push_back({i, 1, 1, leafcite::number_style::no_number, labels[i]});
  }
  const leafcite::page_naming naming{ranges, !labels.empty(), labels.size()};
  std::string out;
  for (const locator& l : leafcite::make_locators(pages, naming, range_length)) {
    if (!out.empty()) out += ", ";
    out += l.first;
    if (l.range) out += (l.prefixed ? " to " : "-") + l.last;
  }
  return out;
}

TEST(MakeLocators, RunsWithoutLabels) {
  struct Case {
    std::vector<page_index> pages;
    std::uint64_t n;
    std::string out;
  };
  const Case cases[] = {
      // A run of N - 1 pages stays single, a run of N becomes a range.
      {{256, 257}, 3, "257, 258"},
      {{256, 257, 258}, 3, "257-259"},
      {{256, 257, 258, 259, 260, 261, 270}, 3, "257-262, 271"},
      {{0, 1, 3, 4}, 2, "1-2, 4-5"},
      {{0, 1, 2}, 4, "1, 2, 3"},
      {{0, 1, 2}, 0, "1, 2, 3"},
  };
  for (const Case& c : cases) EXPECT_EQ(locators(c.pages, {}, c.n), c.out) << c.out;
}

TEST(MakeLocators, RunsOfLabels) {
  const std::vector<page_index> all = {0, 1, 2, 3, 4, 5, 6, 7};
  struct Case {
    std::vector<std::string> labels;
    std::string out;
  };
  const Case cases[] = {
      {{"i", "ii", "iii", "iv", "1", "2", "3", "4"}, "i-iv, 1-4"},
      // A range across a change of label ranges ends there.
      {{"iii", "iv", "v", "1", "2", "A-1", "A-2", "A-3"}, "iii-v, 1, 2, A-1 to A-3"},
      // A restart never continues a run.
      {{"1", "2", "3", "1", "2", "3", "4", "5"}, "1-3, 1-5"},
      // Slide overlays: equal labels count once, and are written once.
      {{"1", "1", "2", "2", "2", "3", "5", "5"}, "1-3, 5"},
      // Letters, and roman numerals after letters: the run ends where the
      // style changes, and starts again at the change.
      {{"a", "b", "c", "h", "i", "ii", "iii", "x"}, "a-c, h, i-iii, x"},
      {{"Part A-1", "Part A-2", "Part A-3", "B", "C", "D", "", ""}, "Part A-1 to Part A-3, B-D, "},
      // A leading zero is no numeral to count on.
      {{"01", "02", "03", "9", "10", "11", "x", "y"}, "01, 02, 03, 9-11, x, y"},
  };
  for (const Case& c : cases) EXPECT_EQ(locators(all, c.labels, 3), c.out) << c.out;
  // Pages beyond the labels are ERROR, never merged or ranged.
  EXPECT_EQ(locators({0, 1, 2, 3, 4, 5}, {"1", "2", "3"}, 2), "1-3, ERROR, ERROR, ERROR");
  // Pages must be physically consecutive.
  EXPECT_EQ(locators({0, 2, 4}, {"1", "2", "3", "4", "5"}, 2), "1, 3, 5");
}

}  // namespace

namespace {

// Do page numbers give the locators that the same numbers as labels give,
// every field of them, for runs of every length around the range length?
TEST(MakeLocators, PageNumbersAsLabels) {
  leafcite::page_labels decimal;
  decimal.push_back({0, 2000, 1, leafcite::number_style::decimal, ""});
  const leafcite::page_naming numbered{decimal, false, 0};
  const leafcite::page_naming labelled{decimal, true, 2000};
  std::vector<page_index> pages;
  // Runs of 1 to 6 pages, with gaps of 1 to 3, past 9, 99 and 999.
  for (page_index page = 0, run = 1; page < 1990; page += run + (run % 3) + 1, run = run % 6 + 1) {
    for (page_index k = 0; k < run; ++k) pages.push_back(page + k);
  }
  for (const std::uint64_t n : {2u, 3u, 4u, 6u}) {
    const std::vector<locator> fast = leafcite::make_locators(pages, numbered, n);
    const std::vector<locator> general = leafcite::make_locators(pages, labelled, n);
    ASSERT_EQ(fast.size(), general.size()) << n;
    for (std::size_t i = 0; i < fast.size(); ++i) {
      EXPECT_EQ(fast[i].first, general[i].first) << n << " " << i;
      EXPECT_EQ(fast[i].last, general[i].last) << n << " " << i;
      EXPECT_EQ(fast[i].range, general[i].range) << n << " " << i;
      EXPECT_EQ(fast[i].prefixed, general[i].prefixed) << n << " " << i;
      EXPECT_EQ(fast[i].missing, general[i].missing) << n << " " << i;
      EXPECT_EQ(fast[i].first_page, general[i].first_page) << n << " " << i;
      EXPECT_EQ(fast[i].last_page, general[i].last_page) << n << " " << i;
      EXPECT_EQ(fast[i].labels, general[i].labels) << n << " " << i;
    }
  }
}

}  // namespace
