#include "keyword_selection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "test_text.h"

namespace termsift {
namespace {

using testing::word_map;

// The selection exactly as it is defined: every window filled from scratch,
// every word of it tested. Slow, and obviously right.
keywords_by_count plain_selection(const std::vector<word_map>& pages, const word_map& document,
                                  std::uint64_t window_size) {
  using weights = std::map<std::string, weight_t>;
  auto fill = [&pages](weights& target, std::size_t first, std::size_t count) {
    for (std::size_t p = first; p < first + count; ++p) {
      const auto stop = pages[p].find("STOPWORD");
      const std::uint64_t weight = stop == pages[p].end() ? 0 : stop->second;
      for (const auto& [word, count_on_page] : pages[p]) {
        target[word] += weight_t{weight} * count_on_page;
      }
    }
  };
  keywords_by_count selected;
  weights document_weights;
  fill(document_weights, 0, pages.size());
  for (std::size_t i = 0; i + window_size <= pages.size(); ++i) {
    weights window;
    fill(window, i, window_size);
    for (const auto& [word, a] : window) {
      const std::uint64_t d = document.at(word);
      if (d > 2 && 20 * a > 13 * document_weights.at(word)) selected[d].insert(word);
    }
  }
  return selected;
}

keywords_by_count select(const counted_text& text, std::uint64_t window_size) {
  keywords_by_count by_count;
  keyword_set keywords;
  select_keywords(text, window_size, by_count, keywords);
  keyword_set from_counts;
  for (const auto& [count, words] : by_count) from_counts.insert(words.begin(), words.end());
  EXPECT_EQ(keywords, from_counts);
  return by_count;
}

TEST(SelectKeywords, WeightingDecides) {
  // Page 0: four stop words and alpha twice; page 1: one stop word and alpha
  // three times. Weighted, page 0 holds 8 of alpha's 11 (0.727).
  const counted_text text = testing::count_text("the of and to alpha alpha\fthe alpha alpha alpha");
  const keywords_by_count expected = {{5, {"STOPWORD", "alpha"}}};
  EXPECT_EQ(select(text, 1), expected);
}

TEST(SelectKeywords, Thresholds) {
  struct Case {
    const char* what;
    std::string text;
    std::uint64_t window_size;
    keywords_by_count expected;
  };
  const std::vector<Case> cases = {
      {"two occurrences are never enough", "the zz zz\fthe\fthe", 1, {}},
      {"three can be", "the zz zz zz\fthe\fthe", 1, {{3, {"zz"}}}},
      {"pages without stop words weigh nothing", "zz zz zz\fthe the\fthe", 1, {{3, {"STOPWORD"}}}},
      // Weights 13 of 20: share 0.65 exactly is not enough.
      {"share of exactly 0.65 fails",
       "the zz zz zz zz zz zz zz zz zz zz zz zz zz\fthe zz zz zz zz zz zz zz",
       1,
       {}},
      {"share of 14/21 passes",
       "the zz zz zz zz zz zz zz zz zz zz zz zz zz zz\fthe zz zz zz zz zz zz zz",
       1,
       {{21, {"zz"}}}},
      {"window as large as the document selects every weighted word",
       "the yy yy\fthe yy zz\fthe zz zz",
       3,
       {{3, {"STOPWORD", "yy", "zz"}}}},
      {"window larger than the document selects nothing", "the yy yy yy", 2, {}},
      {"empty document", "", 1, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(select(testing::count_text(c.text), c.window_size), c.expected) << c.what;
  }
}

TEST(SelectKeywords, EmptyPagesTakeTheirPlaceInWindows) {
  // Windows of two pages over three, the middle one empty: pages 0-1, then
  // 1-2. Page 2 must hold more than 65 % of xx on its own.
  EXPECT_EQ(select(testing::count_text("the xx xx\f\fthe xx xx xx"), 2), keywords_by_count{});
  const keywords_by_count expected = {{5, {"xx"}}};
  EXPECT_EQ(select(testing::count_text("the xx\f\fthe xx xx xx xx"), 2), expected);
}

TEST(SelectKeywords, AgreesWithThePlainWindowAlgorithm) {
  std::mt19937 random(12345);
  const std::vector<std::string> vocabulary = {"the",   "of", "and",  "alpha", "beta", "gamma",
                                               "delta", "ep", "zeta", "eta",   "theta"};
  for (int round = 0; round < 300; ++round) {
    const int pages = std::uniform_int_distribution<int>(0, 14)(random);
    std::string text;
    for (int p = 0; p < pages; ++p) {
      const int words = std::uniform_int_distribution<int>(0, 12)(random);
      // Skew each page towards a few words, so that words concentrate.
      const auto bias =
          std::uniform_int_distribution<std::size_t>(0, vocabulary.size() - 1)(random);
      for (int w = 0; w < words; ++w) {
        std::size_t i =
            std::uniform_int_distribution<std::size_t>(0, vocabulary.size() - 1)(random);
        if (random() % 3 == 0) i = bias;
        text += vocabulary[i] + ' ';
      }
      text += '\f';
    }
    const counted_text counted = testing::count_text(text);
    // The same pages in blocks of about two pages, all but one in the
    // temporary file: the two readers of the selection cross blocks there.
    const counted_text spilled = testing::count_text(text, 64, 64);
    const std::vector<word_map> page_maps = testing::page_maps(counted);
    const word_map document = testing::document_map(counted);
    ASSERT_EQ(testing::page_maps(spilled), page_maps);
    for (std::uint64_t window = 1; window <= page_maps.size() + 1; ++window) {
      const keywords_by_count expected = plain_selection(page_maps, document, window);
      ASSERT_EQ(select(counted, window), expected)
          << "text: " << text << "\nwindow size " << window;
      ASSERT_EQ(select(spilled, window), expected)
          << "text: " << text << "\nwindow size " << window;
      // Weighed while counting, with every page kept or with the pages let
      // go as they leave the window (in memory, and from small blocks in
      // the temporary file).
      const counted_text kept = testing::count_text(
          text, kStoreBlockBytes, kResidentStoreBytes,
          {.window_size = window, .final_at_distinct_words = ~std::uint64_t{0}});
      const counted_text let_go =
          testing::count_text(text, kStoreBlockBytes, kResidentStoreBytes, {.window_size = window});
      const counted_text let_go_spilled =
          testing::count_text(text, 64, 64, {.window_size = window});
      ASSERT_EQ(kept.window_size, window);
      ASSERT_EQ(select(kept, window), expected) << "text: " << text << "\nwindow size " << window;
      ASSERT_EQ(select(let_go, window), expected) << "text: " << text << "\nwindow size " << window;
      ASSERT_EQ(select(let_go_spilled, window), expected)
          << "text: " << text << "\nwindow size " << window;
      // A selection for another size reads the pages that were kept.
      ASSERT_EQ(select(kept, window + 1), plain_selection(page_maps, document, window + 1))
          << "text: " << text << "\nwindow size " << window + 1;
    }
  }
}

// The best weight of every word is the most that any window of the size
// holds, whether weighed while counting or replayed from the stored pages
// (with empty pages, and pages read back from small blocks in the file).
TEST(WindowWeigher, BestWeightIsTheHeaviestWindow) {
  std::mt19937 random(777);
  const std::vector<std::string> vocabulary = {"the", "of", "alpha", "beta", "gamma"};
  for (int round = 0; round < 100; ++round) {
    std::string text;
    const int pages = std::uniform_int_distribution<int>(1, 10)(random);
    for (int p = 0; p < pages; ++p) {
      for (int w = std::uniform_int_distribution<int>(0, 8)(random); w > 0; --w) {
        text += vocabulary[random() % vocabulary.size()] + ' ';
      }
      text += '\f';
    }
    for (std::uint64_t window = 1; window <= static_cast<std::uint64_t>(pages); ++window) {
      const counted_text counted = testing::count_text(
          text, 64, 64, {.window_size = window, .final_at_distinct_words = ~std::uint64_t{0}});
      const std::size_t words = counted.document_counts.size();
      const std::uint64_t page_count = counted.pages.page_count();
      std::vector<weight_t> heaviest(words);
      for (std::uint64_t first = 0; window <= page_count && first + window <= page_count; ++first) {
        std::vector<weight_t> weights(words);
        ASSERT_TRUE(fill_window(counted.pages, weights, first, window));
        for (std::size_t id = 0; id < words; ++id)
          heaviest[id] = std::max(heaviest[id], weights[id]);
      }
      ASSERT_TRUE(counted.best_window_weights == heaviest) << text << " window " << window;

      window_weigher replayed(window);
      replayed.cover(words);
      page_reader entering(counted.pages);
      page_reader leaving(counted.pages);
      for (counted_page page; entering.next(page);) {
        replayed.enter(page.index, page.weight, page.entries,
                       [&leaving](counted_page& oldest) { return leaving.next(oldest); });
      }
      replayed.finish(page_count);
      for (word_id id = 0; id < words; ++id) {
        ASSERT_TRUE(replayed[id].best == heaviest[id]) << text << " window " << window;
        ASSERT_TRUE(replayed[id].document == counted.document_weights[id]) << text;
        ASSERT_EQ(replayed[id].count, counted.document_counts[id]) << text;
      }
    }
  }
}

TEST(FillWindow, AddsWeightedCountsAndRefusesAnOverrun) {
  const counted_text text = testing::count_text("the the xx\fxx\fthe xx xx");
  std::vector<weight_t> weights(text.document_counts.size());
  EXPECT_TRUE(fill_window(text.pages, weights, 0, 3));
  const word_id xx = page_text::find_word(text.words, "xx");
  EXPECT_TRUE(weights[xx] == 2 * 1 + 0 * 1 + 1 * 2);
  EXPECT_TRUE(weights[kStopWordId] == 2 * 2 + 1 * 1);
  // The counting pass sums the same weights over the whole document.
  EXPECT_TRUE(weights == text.document_weights);

  std::vector<weight_t> untouched(text.document_counts.size());
  ::testing::internal::CaptureStderr();
  fill_window(text.pages, untouched, 2, 2);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "error: fill_window overrun\n");
  EXPECT_TRUE(untouched == std::vector<weight_t>(text.document_counts.size()));
}

}  // namespace
}  // namespace termsift
