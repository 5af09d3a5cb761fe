#include "term_ranking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "term_features.h"
#include "term_model.h"
#include "test_terms.h"

namespace termsift {
namespace {

// The tests of order below ask the fitted model (term_model_table.cc) what
// any model of these features should answer; a refit that fails them
// ranks plainly wrong.

using testing::place_of;
using testing::ranked_terms;

// A page of running text: five lines of filler words of its own (different
// on every page, each once), with `extra` as a line of its own in the
// middle, away from the page's edges, where running heads stand.
std::string page(int number, const std::string& extra = "") {
  std::string text;
  for (int i = 0; i < 40; ++i) {
    text += 'w';
    text += static_cast<char>('a' + number % 26);
    text += static_cast<char>('a' + number / 26);
    text += static_cast<char>('a' + i % 26);
    text += static_cast<char>('a' + i / 26);
    text += i % 8 == 7 ? " the\n" : " ";
    if (i == 23 && !extra.empty()) text += extra + "\n";
  }
  return text + "\f";
}

// A book of `pages` pages; page p gets extra(p).
template <class Extra>
std::string book(int pages, Extra extra) {
  std::string text;
  for (int p = 0; p < pages; ++p) text += page(p, extra(p));
  return text;
}

TEST(TermRanking, AConcentratedTermBeatsTheSameCountSpreadThin) {
  const std::vector<std::string> terms = ranked_terms(book(40, [](int p) {
    std::string extra;
    if (p == 10 || p == 11) extra += "epigraph epigraph epigraph ";
    if (p % 6 == 0) extra += "margin ";
    return extra;
  }));
  ASSERT_NE(place_of(terms, "epigraph"), -1);
  ASSERT_NE(place_of(terms, "margin"), -1);
  EXPECT_LT(place_of(terms, "epigraph"), place_of(terms, "margin"));
}

TEST(TermRanking, ASpreadTopicRanksAboveRareWords) {
  // "layout" runs through half the book; "sidebar" is seen three times.
  const std::vector<std::string> terms = ranked_terms(book(40, [](int p) {
    std::string extra = p < 20 ? "layout and layout " : "";
    if (p == 5 || p == 25 || p == 35) extra += "sidebar ";
    return extra;
  }));
  ASSERT_NE(place_of(terms, "sidebar"), -1);
  EXPECT_LT(place_of(terms, "layout"), 3);
  EXPECT_LT(place_of(terms, "layout"), place_of(terms, "sidebar"));
}

TEST(TermRanking, WordsOfARepeatedExampleGoDownWithIt) {
  // The example sentence stands on eight pages; "caption" as often, in
  // varied company.
  const std::vector<std::string> terms = ranked_terms(book(40, [](int p) {
    if (p % 5 != 0) return std::string();
    return "the quick brown fox jumped over the lazy dog\nsee: the caption " +
           std::string(p % 2 ? "here " : "there ");
  }));
  ASSERT_NE(place_of(terms, "caption"), -1);
  ASSERT_NE(place_of(terms, "fox"), -1);
  EXPECT_LT(place_of(terms, "caption"), place_of(terms, "fox"));
  EXPECT_NE(place_of(terms, "quick brown fox jumped"), -1);
}

TEST(TermRanking, NumberWordsAndFunctionWordsGoDown) {
  const std::vector<std::string> terms =
      ranked_terms(book(40, [](int p) { return p % 5 == 0 ? "three whereas caption " : ""; }));
  EXPECT_LT(place_of(terms, "caption"), place_of(terms, "three"));
  EXPECT_LT(place_of(terms, "caption"), place_of(terms, "whereas"));
}

TEST(TermRanking, TermsOfSeveralWordsAreListed) {
  const std::vector<std::string> terms = ranked_terms(book(
      40, [](int p) { return p % 8 == 0 ? "see the table of contents, or wick. Tube " : ""; }));
  EXPECT_NE(place_of(terms, "table of contents"), -1);
  EXPECT_EQ(place_of(terms, "wick tube"), -1);
  EXPECT_EQ(place_of(terms, "of contents"), -1);
}

TEST(TermRanking, TheListGoesByTheModelThenByBytesAndTopCutsIt) {
  const std::string text = book(40, [](int p) {
    std::string extra = p % 8 == 0 ? "beta alpha " : "";
    if (p == 3) extra += "2.1 Page layout\nthe page layout ";
    return extra;
  });
  const term_counts counts = testing::count_candidates_of(text);
  const std::vector<candidate> terms = rank_candidates(counts, 100000);
  const term_features features(counts);
  ASSERT_EQ(terms.size(), features.terms().size());
  for (std::size_t i = 1; i < terms.size(); ++i) {
    const candidate& a = terms[i - 1];
    const candidate& b = terms[i];
    EXPECT_TRUE(a.sum > b.sum || (a.sum == b.sum && a.text < b.text)) << a.text << " " << b.text;
  }
  // alpha and beta have the same figures and features but their bytes.
  const std::vector<std::string> texts = ranked_terms(text, 100000);
  ASSERT_NE(place_of(texts, "alpha"), -1);
  EXPECT_EQ(place_of(texts, "beta"), place_of(texts, "alpha") + 1);
  for (const candidate& term : terms) {
    EXPECT_GT(term.score, 0.0);
    EXPECT_LT(term.score, 1.0);
  }
  EXPECT_EQ(ranked_terms(text, 1).size(), 1u);
  EXPECT_EQ(ranked_terms(text, 7), std::vector<std::string>(texts.begin(), texts.begin() + 7));
}

TEST(TermRanking, EveryWordIsACandidateRunsTwiceOrOnAHeading) {
  const std::vector<std::string> terms = ranked_terms(
      "2.1 Margin notes\nthe wick tube\nand the wick tube\nthe lone pair\nChapter heads\f"
      "a page\nChapter heads\f");
  for (const char* term : {"margin notes", "wick tube", "lone", "pair", "margin", "page"}) {
    EXPECT_NE(place_of(terms, term), -1) << term;
  }
  EXPECT_EQ(place_of(terms, "lone pair"), -1);
  // Running heads make no candidate.
  EXPECT_EQ(place_of(terms, "chapter"), -1);
  EXPECT_EQ(place_of(terms, "chapter heads"), -1);
}

// The trees of a model table: a walk to a leaf in each, their sum, and the
// offset of runs.
TEST(TermModel, SumsTheLeavesOfEveryTreeAndLiftsRuns) {
  const model_node nodes[] = {
      {1, 1, 2, 1.5},                                   // tree 0: occurrences at most 1.5?
      {0, 1, 1, -1.0},                                  //   yes: a leaf
      {4, 3, 4, 0.25},                                  //   no: idf at most 0.25?
      {0, 3, 3, 2.0},  {0, 4, 4, 3.0}, {0, 0, 0, 0.5},  // tree 1: one leaf
  };
  const model_tree trees[] = {{0, 2}, {5, 0}};
  const model_table model = {nodes, trees, 2, 0.1, 0.7};
  feature_vector v{};
  v[0] = 1;
  v[1] = 1.5;
  EXPECT_DOUBLE_EQ(model_sum(model, v), 0.1 - 1.0 + 0.5);
  v[1] = 2;
  v[4] = 0.25;
  EXPECT_DOUBLE_EQ(model_sum(model, v), 0.1 + 2.0 + 0.5);
  v[4] = 0.3;
  EXPECT_DOUBLE_EQ(model_sum(model, v), 0.1 + 3.0 + 0.5);
  v[0] = 2;  // a run of two words
  EXPECT_DOUBLE_EQ(model_sum(model, v), 0.1 + 3.0 + 0.5 + 0.7);
  // Many at once give the same sums.
  std::vector<feature_vector> many(70, v);
  many[3][1] = 1.0;
  std::vector<double> sums(many.size());
  model_sums(model, many, sums);
  for (std::size_t i = 0; i < many.size(); ++i) {
    EXPECT_DOUBLE_EQ(sums[i], model_sum(model, many[i])) << i;
  }
  // And some of them, picked in any order.
  const std::vector<std::uint32_t> picks = {3, 0, 69, 3, 12, 5,  7,  1,  2,
                                            9, 8, 4,  6, 10, 11, 13, 14, 15};
  std::vector<double> picked(picks.size());
  model_sums(model, many, picks, picked);
  for (std::size_t k = 0; k < picks.size(); ++k) EXPECT_EQ(picked[k], sums[picks[k]]) << k;
  EXPECT_EQ(kFeatureNames.size(), kFeatureCount);
}

// A model cut down to a box gives every vector in the box the sum of the
// whole model, bit for bit, with fewer steps where the box decides tests.
TEST(TermModel, ABoxedModelSumsAsTheWholeOneInsideItsBox) {
  const model_node nodes[] = {
      {1, 1, 2, 1.5},                                   // tree 0: occurrences at most 1.5?
      {0, 1, 1, -1.0},                                  //   yes: a leaf
      {4, 3, 4, 0.25},                                  //   no: idf at most 0.25?
      {0, 3, 3, 2.0},  {0, 4, 4, 3.0}, {0, 0, 0, 0.5},  // tree 1: one leaf
  };
  const model_tree trees[] = {{0, 2}, {5, 0}};
  const model_table small = {nodes, trees, 2, 0.1, 0.7};
  struct box_case {
    const char* name;
    std::size_t feature;
    double low, high;
    std::size_t steps;  // of one walk through both trees
  };
  const box_case cases[] = {
      {"nothing fixed", 0, -1e300, 1e300, 2},  {"occurrences at most the test", 1, 0, 1.5, 0},
      {"occurrences above it", 1, 1.75, 9, 1}, {"occurrences across it", 1, 1, 2, 2},
      {"idf at the test", 4, 0.25, 0.25, 1},
  };
  for (const box_case& c : cases) {
    feature_box box;
    box.low[c.feature] = c.low;
    box.high[c.feature] = c.high;
    const boxed_model boxed(small, box);
    EXPECT_EQ(boxed.steps(), c.steps) << c.name;
    for (const double occurrences : {0.0, 1.0, 1.5, 1.75, 2.0, 9.0}) {
      for (const double idf : {0.0, 0.25, 0.3}) {
        for (const double size : {1.0, 3.0}) {
          feature_vector v{};
          v[0] = size;
          v[1] = occurrences;
          v[4] = idf;
          if (!box.holds(v)) continue;
          EXPECT_EQ(model_sum(boxed.table(), v), model_sum(small, v))
              << c.name << " " << occurrences << " " << idf << " " << size;
        }
      }
    }
  }
  feature_box box;
  box.fix(3, 0.5);
  feature_vector v{};
  v[3] = 0.5;
  EXPECT_TRUE(box.holds(v));
  v[3] = 0.6;
  EXPECT_FALSE(box.holds(v));
  v[3] = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(box.holds(v));
}

// The boxes of a document's words and runs hold for every term of it, so
// that the ranking walks the short trees; and the fitted model's trees
// are shorter in them, and give the same sums.
TEST(TermModel, TheBoxesOfADocumentHoldForItsTerms) {
  const term_counts counts = testing::count_candidates_of(book(
      30, [](int p) { return p % 3 == 0 ? "the page layout of margin notes\nPage layout " : ""; }));
  const term_features features(counts);
  const boxed_model words(kTermModel, features.box(false));
  const boxed_model runs(kTermModel, features.box(true));
  std::size_t whole = 0;
  for (std::size_t t = 0; t < kTermModel.tree_count; ++t) whole += kTermModel.trees[t].depth;
  EXPECT_LT(words.steps(), whole);
  EXPECT_LT(runs.steps(), whole);
  std::size_t run_count = 0;
  for (const term_ref term : features.terms()) {
    const feature_vector v = features.of(term);
    const boxed_model& boxed = term.run ? runs : words;
    ASSERT_TRUE(boxed.box().holds(v)) << features.text(term);
    EXPECT_EQ(model_sum(boxed.table(), v), model_sum(kTermModel, v)) << features.text(term);
    run_count += term.run ? 1 : 0;
  }
  EXPECT_GT(run_count, 0u);
}

// Over many batches and cuts of the kept terms, every shorter list is the
// start of the whole one: terms of equal sums in byte order, however far
// apart they stand in the counts, and a cut longer than the list. Every
// sum is the whole model's, bit for bit, whichever cut-down model gave it.
TEST(TermRanking, EveryCutIsTheStartOfTheWholeList) {
  // 300 pages of 40 words of their own, each once (thousands of terms of
  // one sum); "delta" and "alpha" with the same figures but their pages,
  // at the two ends.
  const term_counts counts = testing::count_candidates_of(book(300, [](int p) {
    std::string extra;
    if (p == 2 || p == 4 || p == 6) extra += "delta ";
    if (p == 282 || p == 284 || p == 286) extra += "alpha ";
    if (p % 50 == 3) extra += "2.1 Page layout\nthe page layout ";
    return extra;
  }));
  const std::size_t all = term_features(counts).terms().size();
  ASSERT_GT(all, 8 * 1000u);
  const std::vector<candidate> whole = rank_candidates(counts, all + 10);
  ASSERT_EQ(whole.size(), all);
  for (const std::size_t top : {std::size_t{1}, std::size_t{7}, std::size_t{1000}, all}) {
    const std::vector<candidate> cut = rank_candidates(counts, top);
    ASSERT_EQ(cut.size(), top);
    for (std::size_t i = 0; i < top; ++i) {
      ASSERT_EQ(cut[i].text, whole[i].text) << top << " " << i;
      ASSERT_EQ(cut[i].sum, whole[i].sum) << cut[i].text;
      ASSERT_EQ(cut[i].figures.occurrences, whole[i].figures.occurrences) << cut[i].text;
    }
  }
  std::vector<std::string> texts;
  for (const candidate& term : whole) texts.push_back(term.text);
  ASSERT_NE(place_of(texts, "alpha"), -1);
  EXPECT_EQ(place_of(texts, "delta"), place_of(texts, "alpha") + 1);
  const term_features features(counts);
  std::map<std::string, double> sums;
  for (const term_ref term : features.terms()) {
    sums[features.text(term)] = model_sum(kTermModel, features.of(term));
  }
  for (const candidate& term : whole) ASSERT_EQ(term.sum, sums.at(term.text)) << term.text;
}

TEST(TermRanking, SpellingsAreTheMostFrequentOfEachWord) {
  term_counts counts = testing::count_candidates_of(
      "LaTeX and latex and LaTeX docs\nLaTeX docs Docs, latex docs.\n");
  std::vector<candidate> terms = rank_candidates(counts, 10);
  find_spellings(counts, terms);
  std::vector<std::string> spellings;
  for (const candidate& term : terms) spellings.push_back(term.text + "=" + term.spelling);
  EXPECT_NE(place_of(spellings, "latex=LaTeX"), -1);
  EXPECT_NE(place_of(spellings, "docs=docs"), -1);
}

}  // namespace
}  // namespace termsift
