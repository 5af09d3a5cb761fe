#include "phrase_scanner.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "test_input.h"

namespace {

using leafcite::page_index;
using page_text::testing::test_input;
using phrase_map = std::map<std::string, std::vector<page_index>>;

leafcite::keyword_list make_keywords(const std::vector<std::string>& lines) {
  leafcite::keyword_list keywords;
  for (const std::string& line : lines) leafcite::add_keyword_line(keywords, line);
  return keywords;
}

phrase_map as_map(const leafcite::keyword_pages& result) {
  phrase_map map;
  for (page_text::word_id id : leafcite::sorted_phrases(result)) {
    map[std::string(page_text::word_text(result.phrases, id))] =
        leafcite::page_indexes(result.pages[id]);
  }
  return map;
}

phrase_map scan(std::string_view text, const leafcite::keyword_list& keywords,
                std::size_t block_size) {
  test_input input(text);
  leafcite::keyword_pages result;
  EXPECT_EQ(leafcite::scan_keyword_phrases(input.fd(), result, keywords, block_size),
            page_text::read_status::ok);
  return as_map(result);
}

struct Case {
  std::string text;
  phrase_map expected;
  std::vector<std::string> keywords = {"page", "labels", "index"};
};

void check(const Case& c) {
  const leafcite::keyword_list keywords = make_keywords(c.keywords);
  // Tiny blocks put a block end inside every word and between CR and LF.
  for (std::size_t block_size :
       {std::size_t{1}, std::size_t{2}, std::size_t{5}, page_text::kBlockSize}) {
    EXPECT_EQ(scan(c.text, keywords, block_size), c.expected)
        << testing::PrintToString(c.text) << " block " << block_size;
  }
}

TEST(PhraseScanner, AdjacentKeywordsFormOnePhrase) {
  const Case cases[] = {
      {"Page labels", {{"page labels", {0}}}},
      // Punctuation is cut off with the word's ends and does not break a run.
      {"(Page) labels, index.", {{"page labels index", {0}}}},
      {"PAGE. x Page, x page", {{"page", {0}}}},
      {"see the index", {{"index", {0}}}},
      {"the index of labels", {{"index", {0}}, {"labels", {0}}}},
      // A keyword never becomes a key of its own when it only stands next
      // to other keywords.
      {"page labels page labels", {{"page labels page labels", {0}}}},
  };
  for (const Case& c : cases) check(c);
}

TEST(PhraseScanner, EmptyRawWordsEndARun) {
  const Case cases[] = {
      {"page - labels", {{"page", {0}}, {"labels", {0}}}},
      {"page 42 labels", {{"page", {0}}, {"labels", {0}}}},
      {"page  labels", {{"page", {0}}, {"labels", {0}}}},
      {"page \nlabels", {{"page", {0}}, {"labels", {0}}}},
      {"page\n\nlabels", {{"page", {0}}, {"labels", {0}}}},
      // One line end is one white-space byte, CR LF included; a lone CR is
      // one white-space byte too, and two of them end the run.
      {"page\nlabels", {{"page labels", {0}}}},
      {"page\r\nlabels", {{"page labels", {0}}}},
      {"page\rlabels", {{"page labels", {0}}}},
      {"page\r\rlabels", {{"page", {0}}, {"labels", {0}}}},
      {"page\r\r\nlabels", {{"page", {0}}, {"labels", {0}}}},
      {"page\tlabels\v index", {{"index", {0}}, {"page labels", {0}}}},
  };
  for (const Case& c : cases) check(c);
}

TEST(PhraseScanner, RepeatedKeywordFoldsOnlyWithinItsRun) {
  const Case cases[] = {
      {"index index", {{"index", {0}}}},
      {"Index, index", {{"index", {0}}}},
      {"index page index", {{"index page index", {0}}}},
      {"index of index", {{"index", {0}}}},
      {"index of index page", {{"index", {0}}, {"index page", {0}}}},
      // A keyword that comes back after other words keeps its new page.
      {"index\fof the\f text \fan index", {{"index", {0, 3}}}},
      {"index\fof labels\f text \fan index", {{"index", {0, 3}}, {"labels", {1}}}},
      // A repetition across a formfeed is still one run, counted at its first page.
      {"index x index x index\findex", {{"index", {0}}}},
      {"index\f\findex", {{"index", {0, 2}}}},
  };
  for (const Case& c : cases) check(c);
}

TEST(PhraseScanner, FormfeedsCountPages) {
  const Case cases[] = {
      // A run over a formfeed with no other white space is recorded once, at
      // the page on which it began.
      {"page\flabels", {{"page labels", {0}}}},
      {"page\n\flabels", {{"page", {0}}, {"labels", {1}}}},
      {"\findex", {{"index", {1}}}},
      {"x\f\f\fpage\f", {{"page", {3}}}},
      {"index\f", {{"index", {0}}}},
      {std::string(300, '\f') + "index" + std::string(20000, '\f') + "x index",
       {{"index", {300, 20300}}}},
  };
  for (const Case& c : cases) check(c);
}

TEST(PhraseScanner, TokensAreMatchedWholeWhateverTheirLength) {
  const Case cases[] = {
      {"C.", {{"c", {0}}}, {"c"}},
      {"x86 3D", {{"x d", {0}}}, {"x", "d"}},
      {"E-mail: e mail", {{"e-mail", {0}}}, {"e-mail"}},
      {"e-mail", {}, {"e", "mail"}},
      {"page labels", {}, {"page labels"}},
      {"indexes reindex", {}},
      {"caf\xE9 na\xEFve", {{"caf na\xEFve", {0}}}, {"caf", "na\xEFve"}},
      {"", {}},
      {"nothing here\fat all", {}},
  };
  for (const Case& c : cases) check(c);
}

TEST(PhraseScanner, AddsToWhatTheResultHolds) {
  // The scanner adds to what the result holds.
  const leafcite::keyword_list keywords = make_keywords({"index"});
  leafcite::keyword_pages result;
  leafcite::record_phrase(result, "labels", 4);
  test_input input("\findex");
  leafcite::scan_keyword_phrases(input.fd(), result, keywords);
  EXPECT_EQ(as_map(result), (phrase_map{{"index", {1}}, {"labels", {4}}}));
}

TEST(PhraseScanner, DirectoryIsUnreadable) {
  const int fd = ::open(".", O_RDONLY);
  ASSERT_GE(fd, 0);
  leafcite::keyword_pages result;
  EXPECT_EQ(leafcite::scan_keyword_phrases(fd, result, make_keywords({"index"})),
            page_text::read_status::unreadable);
  EXPECT_EQ(page_text::word_count(result.phrases), 0u);
  ::close(fd);
}

TEST(PageList, KeepsAscendingPagesOnceAtAnyDistance) {
  const std::vector<page_index> added = {
      0, 0, 1, 127, 128, 16511, 16512, 16512, 1ull << 32, (1ull << 40) + 1, ~page_index{0}};
  leafcite::page_list list;
  for (page_index page : added) leafcite::add_page(list, page);
  EXPECT_EQ(leafcite::page_indexes(list),
            (std::vector<page_index>{0, 1, 127, 128, 16511, 16512, 1ull << 32, (1ull << 40) + 1,
                                     ~page_index{0}}));
  leafcite::page_list starts_late;
  leafcite::add_page(starts_late, 5);
  leafcite::add_page(starts_late, 5);
  EXPECT_EQ(leafcite::page_indexes(starts_late), (std::vector<page_index>{5}));
}

TEST(PhraseScanner, PhrasesSortInUnsignedByteOrder) {
  leafcite::keyword_pages result;
  for (const char* phrase : {"apples", "apple pie", "\xE9t\xE9", "apple", "Zebra"}) {
    leafcite::record_phrase(result, phrase, 0);
  }
  std::vector<std::string> order;
  for (page_text::word_id id : leafcite::sorted_phrases(result)) {
    order.emplace_back(page_text::word_text(result.phrases, id));
  }
  EXPECT_EQ(order,
            (std::vector<std::string>{"Zebra", "apple", "apple pie", "apples", "\xE9t\xE9"}));
}

}  // namespace
