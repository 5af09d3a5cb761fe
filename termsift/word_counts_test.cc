/*
 * Checks the counting pass from input bytes to stored pages, document totals and window weights.
 * Most tests count a string through a temporary file and compare the result, read back as ordered
 * maps, with maps written by hand or built beside the text. The later tests generate large inputs
 * to reach paths that short texts miss: counts split over entries, tokens cut by block ends, and
 * totals spread over many blocks.
 */
#include "word_counts.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "keyword_selection.h"
#include "test_text.h"

namespace termsift {
namespace {

using testing::word_map;

// One row of the table: `what` is printed on a mismatch, and `pages` has one map per page, with an
// empty map for a page that stays but holds no counted word.
struct CountCase {
  const char* what;
  std::string text;
  std::vector<word_map> pages;
};

// The page rules follow from how counting ends: each formfeed advances the page index, and the
// text after the last one makes a page only if something was counted there. So "one\f\f" ends at
// index 2 with nothing pending and has two pages, while "one\f42 - a" ends at index 1 and has one.
TEST(CountPageWords, PagesAndTheirCounts) {
  const std::vector<CountCase> cases = {
      {"empty input", "", {}},
      {"no formfeed", "Alpha beta alpha", {{{"alpha", 2}, {"beta", 1}}}},
      {"nothing countable", "1999 ... a I 3D x86", {}},
      {"final formfeed adds no page", "one\ftwo\f", {{{"one", 1}}, {{"two", 1}}}},
      {"leading formfeed keeps an empty page 0", "\fone", {{}, {{"one", 1}}}},
      {"empty page between two formfeeds stays", "one\f\ftwo", {{{"one", 1}}, {}, {{"two", 1}}}},
      {"two formfeeds at the end keep one empty page", "one\f\f", {{{"one", 1}}, {}}},
      {"uncountable last page is dropped", "one\f42 - a", {{{"one", 1}}}},
      {"uncountable page before the final formfeed stays", "one\f42 - a\f", {{{"one", 1}}, {}}},
      {"word before a formfeed belongs to the page it ends",
       "abc\fdef",
       {{{"abc", 1}}, {{"def", 1}}}},
      {"stop words count under STOPWORD",
       "The THAT, with. within an on it be a I",
       {{{"STOPWORD", 3}, {"an", 1}, {"be", 1}, {"it", 1}, {"on", 1}, {"within", 1}}}},
      {"the word stopword is not the pseudo-word",
       "STOPWORD the",
       {{{"STOPWORD", 1}, {"stopword", 1}}}},
      {"a page of stop words only is not empty",
       "one\fthe of and",
       {{{"one", 1}}, {{"STOPWORD", 3}}}},
      {"tokens",
       "(Hello), don't e-mail ALPHA-7 caf\xE9 na\xEFve",
       {{{"alpha", 1}, {"caf", 1}, {"don't", 1}, {"e-mail", 1}, {"hello", 1}, {"na\xEFve", 1}}}},
      {"every white-space byte separates",
       "a1b\tc2d\ve3f\rg4h\ni5j k6l",
       {{{"a1b", 1}, {"c2d", 1}, {"e3f", 1}, {"g4h", 1}, {"i5j", 1}, {"k6l", 1}}}},
      {"counts on separate pages", "ww ww ww\fx\fww ww", {{{"ww", 3}}, {}, {{"ww", 2}}}},
  };
  for (const CountCase& c : cases) {
    const counted_text counted = testing::count_text(c.text);
    // The map vector is as long as the page count, so a wrong number of empty pages fails too.
    EXPECT_EQ(testing::page_maps(counted), c.pages) << c.what;
  }
}

TEST(CountPageWords, DocumentCountIsTheSumOfPageCounts) {
  const counted_text counted = testing::count_text("gamma gamma gamma\fbeta\fgamma gamma the");
  const std::vector<word_map> expected_pages = {
      {{"gamma", 3}}, {{"beta", 1}}, {{"STOPWORD", 1}, {"gamma", 2}}};
  EXPECT_EQ(testing::page_maps(counted), expected_pages);
  const word_map expected_document = {{"STOPWORD", 1}, {"beta", 1}, {"gamma", 5}};
  EXPECT_EQ(testing::document_map(counted), expected_document);
  // The three are "beta", "gamma" and "STOPWORD"; "the" has a reserved id of its own, which does
  // not count.
  EXPECT_EQ(distinct_word_count(counted), 3u);
  // Page weights are the stop-word counts.
  const std::vector<testing::page_copy> pages = testing::stored_pages(counted.pages);
  // Pages without entries are not stored, so position equals page number here only because each of
  // the three pages has a counted word.
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0].weight, 0u);
  EXPECT_EQ(pages[2].weight, 1u);
}

// A count too large for one entry goes on in further entries of the word;
// nothing is lost, and selection weighs every entry.
TEST(CountPageWords, LargeCountsOnOnePageSpanEntries) {
  std::string text;
  // Every third round adds "the", which gives 50,000 stop words beside 150,000 times "alpha".
  for (int i = 0; i < 150000; ++i) text += i % 3 == 0 ? "the alpha " : "alpha ";
  text += "\fbeta the";
  const counted_text counted = testing::count_text(text);
  const std::vector<word_map> expected_pages = {{{"STOPWORD", 50000}, {"alpha", 150000}},
                                                {{"STOPWORD", 1}, {"beta", 1}}};
  EXPECT_EQ(testing::page_maps(counted), expected_pages);
  const std::vector<testing::page_copy> pages = testing::stored_pages(counted.pages);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].weight, 50000u);
  // The page has just two distinct words, so more than two entries means that a count was split.
  EXPECT_GT(pages[0].entries.size(), 2u);
  keywords_by_count by_count;
  keyword_set keywords;
  select_keywords(counted, 1, by_count, keywords);
  // The key is the count in the whole document: "STOPWORD" has 50,000 on the first page and 1 on
  // the second. "beta" is expected to stay out.
  const keywords_by_count expected = {{50001, {"STOPWORD"}}, {150000, {"alpha"}}};
  EXPECT_EQ(by_count, expected);
}

TEST(CountPageWords, DistinctWordsLeaveOutUnusedStopWordIds) {
  EXPECT_EQ(distinct_word_count(testing::count_text("")), 0u);
  // Both stop words share the one pseudo-word, so they add one, not two.
  EXPECT_EQ(distinct_word_count(testing::count_text("the of")), 1u);
  EXPECT_EQ(distinct_word_count(testing::count_text("the alpha beta")), 3u);
}

TEST(CountPageWords, WordsLongerThanABlockAreWhole) {
  // A word of 2^20 bytes is also far above the queue's limit of 24, so it is counted at once,
  // after the queue is emptied. The second page's word differs only by a final "x", so a cut or
  // partly compared word would show.
  const std::string long_word(1 << 20, 'q');
  const std::string text = "start " + long_word + "\f" + long_word + "x end";
  const std::vector<word_map> expected = {{{"start", 1}, {long_word, 1}},
                                          {{"end", 1}, {long_word + "x", 1}}};
  EXPECT_EQ(testing::page_maps(testing::count_text(text)), expected);
}

TEST(CountPageWords, CopiesEveryByteToTheCopyFile) {
  std::string text;
  // A formfeed follows each i that 50 divides, so the copy has to carry page ends as well as
  // words.
  for (int i = 0; i < 100000; ++i) text += "word" + std::to_string(i % 97) + (i % 50 ? " " : "\f");
  std::FILE* copy = std::tmpfile();
  counted_text counted = make_counted_text();
  const page_text::testing::test_input input(text);
  const count_result result = count_page_words(input.fd(), counted, {.copy_fd = fileno(copy)});
  EXPECT_EQ(result.read, page_text::read_status::ok);
  EXPECT_FALSE(result.copy_failed);
  std::rewind(copy);
  // The extra byte leaves room to notice a copy that is longer than the text; after the resize the
  // length is what was really read.
  std::string copied(text.size() + 1, '\0');
  copied.resize(std::fread(copied.data(), 1, copied.size(), copy));
  std::fclose(copy);
  EXPECT_TRUE(copied == text);
}

// The counts do not depend on where the reads cut the text: tokens that run
// over block ends, the look-ahead queue across formfeeds, long tokens that
// skip it, and the word table growing in the middle of a page (which may
// start a second entry for a word there) all give the same page maps.
TEST(CountPageWords, SameCountsAtEveryBlockSize) {
  // The fixed seed gives the same texts on every run, so a failing round and block size can be
  // repeated.
  std::mt19937 random(99);
  // The lengths sit on the queue's limits: 16 bytes still fit in the key, 17 need the copied
  // bytes, and 25 bypass the queue. The single "x" is too short to be counted.
  std::vector<std::string> pool = {
      "the", "of", "alpha", "sixteen-byte-wor", "seventeen-byte-wo", "a-word-of-twenty-five-byt",
      "x"};
  for (int i = 0; i < 3000; ++i) {
    std::string word = "w";
    word += std::to_string(i * 7);
    word += 'q';
    pool.push_back(word);
  }
  const std::string separators[] = {" ", " ", "\n", "\r\n", "\f", " (", ") ", ", "};
  for (int round = 0; round < 30; ++round) {
    std::string text;
    const int tokens = 200 + static_cast<int>(random() % 3000);
    for (int t = 0; t < tokens; ++t) {
      // A quarter of the draws come from the first seven entries, so the special lengths and stop
      // words keep turning up among some 3,000 other words.
      text += pool[random() % 4 == 0 ? random() % 7 : random() % pool.size()];
      text += separators[random() % 8];
    }
    const counted_text whole = testing::count_text(text);
    // A block of one byte cuts every longer token; the other sizes move the cuts to different
    // places in the tokens.
    for (const std::size_t block : {1u, 2u, 3u, 7u, 16u, 17u, 25u, 64u, 65u, 1000u}) {
      counted_text counted = make_counted_text();
      const page_text::testing::test_input input(text);
      count_page_words(input.fd(), counted, {.block_size = block});
      ASSERT_EQ(testing::page_maps(counted), testing::page_maps(whole)) << round << " " << block;
      // These vectors are indexed by word id, so equality also requires that ids were given out in
      // the same order.
      ASSERT_EQ(counted.document_counts, whole.document_counts) << round << " " << block;
      ASSERT_TRUE(counted.document_weights == whole.document_weights) << round << " " << block;
    }
  }
}

// A vocabulary larger than the blocks in which the counting keeps its
// per-word totals (32,768 words): the totals of every id, whatever block
// it falls in, come out as a plain count gives them, and so do the
// keywords of windows weighed while counting.
TEST(CountPageWords, TotalsOfAVocabularyOfManyBlocks) {
  std::string text;
  std::map<std::string, std::uint64_t> expected;
  for (int page = 0; page < 400; ++page) {
    text += "the of ";
    expected["STOPWORD"] += 2;
    for (int w = 0; w < 250; ++w) {
      const int n = page * 250 + w;
      std::string word = "q";  // no stop word begins with q
      // Writes n in base 26, lowest digit first, so each n has its own word; the size test lets n
      // = 0 give "qa" instead of a bare "q". For n = 26 the word is "qab".
      for (int m = n; m > 0 || word.size() == 1; m /= 26) word += static_cast<char>('a' + m % 26);
      text += word + ' ' + word + ' ' + word + ' ';
      expected[word] = 3;
    }
    text += '\f';
  }
  const counted_text counted =
      testing::count_text(text, kStoreBlockBytes, kResidentStoreBytes, {.window_size = 1});
  // 400 pages of 250 new words make 100,000 ids on top of the 11 reserved ones, which is more than
  // the 98,304 of three blocks.
  ASSERT_GT(counted.document_counts.size(), 3u * 32768u);
  EXPECT_EQ(testing::document_map(counted), expected);
  // Each page holds all the weight of its own words (2 x 3 of 2 x 3).
  std::uint64_t selected = 0;
  // Each word occurs three times on a single page of weight 2, so its document weight is 6, and
  // the one-page window on that page holds the whole of it.
  for (word_id id = kFirstPlainWord; id < counted.best_window_weights.size(); ++id) {
    ASSERT_TRUE(counted.best_window_weights[id] == counted.document_weights[id]) << id;
    ASSERT_TRUE(counted.document_weights[id] == 6) << id;
    ++selected;
  }
  // Without this count, an empty or short weight vector would pass, since the loop would just end
  // early.
  EXPECT_EQ(selected, 100000u);
}

}  // namespace
}  // namespace termsift
