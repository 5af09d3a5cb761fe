/*
 * Runs short texts through the whole path from keyword lines to index entries: the lines become a
 * vocabulary, the scan fills a result, and the entries made from it are compared with expected
 * headings, pages and counts. Each case is repeated with tiny and default blocks, as the outcome
 * must not depend on where a block ends. A second test drives the occurrence counter directly,
 * since no short text could reach its largest count.
 */
#include "index_scanner.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "test_input.h"

namespace {

// counts[i] belongs to pages[i]. Pages are numbered from 0 and those without the heading are left
// out, so an empty page 2 gives pages 0, 1, 3.
struct counted_entry {
  std::string heading;
  std::vector<leafcite::page_index> pages;
  std::vector<std::uint32_t> counts;
};

std::vector<counted_entry> scan(std::string_view text, const std::vector<std::string>& lines,
                                leafcite::match_rules rules, std::size_t block_size) {
  leafcite::keyword_list keywords;
  for (const std::string& line : lines) leafcite::add_keyword_line(keywords, line);
  const page_text::word_rules word_rules;
  // Made with the same word rules as the scan below, since a keyword line can match only in the
  // form in which those rules cut the text.
  const leafcite::index_vocabulary vocabulary =
      leafcite::make_vocabulary(keywords, rules, word_rules);
  const leafcite::page_set no_pages;
  const leafcite::byte_spans no_spans;
  leafcite::page_filter filter(no_pages, no_spans);
  leafcite::index_scan_result result;
  page_text::testing::test_input input(text);
  // EXPECT_EQ, because ASSERT_EQ needs a function that returns void; after a failed read the
  // entries are still compared.
  EXPECT_EQ(
      leafcite::scan_index(input.fd(), vocabulary, false, word_rules, filter, result, block_size),
      page_text::read_status::ok);
  std::vector<counted_entry> out;
  for (leafcite::index_entry& entry : leafcite::index_entries(vocabulary, result)) {
    out.push_back({entry.heading, entry.pages, entry.counts});
  }
  return out;
}

TEST(IndexScanner, CountsOccurrencesPerPage) {
  struct Case {
    std::string name;
    std::string text;
    std::vector<std::string> lines;
    leafcite::match_rules rules;
    std::vector<counted_entry> expected;
  };
  // Expected entries stand in byte order, as index_entries gives them, so «wick» precedes «wick
  // tube».
  const Case cases[] = {
      // Runs: «tube tube» is one run, «wick tube» another phrase.
      {"runs",
       "tube x tube tube\n\fwick tube x tube\n\f\ftube",
       {"tube", "wick"},
       {},
       {{"tube", {0, 1, 3}, {2, 1, 1}}, {"wick tube", {1}, {1}}}},
      // Every token of a class counts; the run «tube» and the class share
      // one entry with the larger count.
      {"each keyword",
       "tube x tube tube\n\fwick tube x tube\n\f\ftube",
       {"tube", "wick"},
       {true, false, false},
       {{"tube", {0, 1, 3}, {3, 2, 1}}, {"wick", {1}, {1}}, {"wick tube", {1}, {1}}}},
      // A line of several words counts its matches at the page where each
      // begins, also across a formfeed.
      {"line of several words",
       "oil lamp oil lamp\foil\flamp x oil lamp",
       {"oil lamp"},
       {true, false, false},
       {{"oil lamp", {0, 1, 2}, {2, 1, 1}}}},
      {"folded plurals",
       "lamps lamp\flamp",
       {"lamp"},
       {true, true, false},
       {{"lamp", {0, 1}, {2, 1}}}},
      // Plurals whose first bytes are not their stem's («kies» of «ky»),
      // in another case, and a key that is itself a plural.
      {"folded plurals of short keys",
       "Kies entries\fBodies Entry kys\fkey KEYS",
       {"ky", "entry", "body", "keys"},
       {true, true, false, true},
       {{"body", {1}, {1}}, {"entry", {0, 1}, {1, 1}}, {"keys", {2}, {2}}, {"ky", {0}, {1}}}},
  };
  for (const Case& c : cases) {
    // With blocks of 3 bytes even «tube» is spread over at least two of them.
    for (std::size_t block : {std::size_t{3}, std::size_t{7}, page_text::kBlockSize}) {
      const std::vector<counted_entry> got = scan(c.text, c.lines, c.rules, block);
      // The loop indexes both lists by one size, so a mismatch must end the test here, later cases
      // included.
      ASSERT_EQ(got.size(), c.expected.size()) << c.name << " block " << block;
      for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].heading, c.expected[i].heading) << c.name;
        EXPECT_EQ(got[i].pages, c.expected[i].pages) << c.name << " " << got[i].heading;
        EXPECT_EQ(got[i].counts, c.expected[i].counts) << c.name << " " << got[i].heading;
      }
    }
  }
}

TEST(PageOccurrences, LargeCountsStopAtTheLargest) {
  leafcite::page_list pages;
  leafcite::page_occurrences counts;
  // A page's first occurrence is counted before the page is added to the list; the loop below
  // keeps that order.
  leafcite::count_occurrence(counts, pages, 0);
  leafcite::add_page(pages, 0);
  // One below the limit: the first of the three further occurrences reaches it, and the other two
  // must leave it there instead of wrapping to 0 and 1.
  counts.last = std::numeric_limits<std::uint32_t>::max() - 1;
  for (int i = 0; i < 3; ++i) leafcite::count_occurrence(counts, pages, 0);
  // Pages after a full one must count afresh: 300, more than one byte holds, then 1.
  for (const std::uint32_t page_count : {300u, 1u}) {
    leafcite::count_occurrence(counts, pages, pages.last + 1);
    leafcite::add_page(pages, pages.last + 1);
    for (std::uint32_t i = 1; i < page_count; ++i)
      leafcite::count_occurrence(counts, pages, pages.last);
  }
  EXPECT_EQ(leafcite::occurrence_counts(counts),
            (std::vector<std::uint32_t>{std::numeric_limits<std::uint32_t>::max(), 300, 1}));
}

}  // namespace
