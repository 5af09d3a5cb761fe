#include "term_ranking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "test_terms.h"

namespace termsift {
namespace {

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

TEST(TermRanking, CodeAndTextOutsideRunningTextGoDown) {
  // The same counts on the same pages: "margin" in sentences, "offset" on
  // lines without a stop word, "width=height" as code.
  const std::vector<std::string> terms = ranked_terms(book(40, [](int p) {
    if (p % 5 != 0) return std::string();
    return std::string("see: the margin.\noffset, width=height,");
  }));
  ASSERT_NE(place_of(terms, "width=height"), -1);
  EXPECT_LT(place_of(terms, "margin"), place_of(terms, "offset"));
  EXPECT_LT(place_of(terms, "offset"), place_of(terms, "width=height"));
}

TEST(TermRanking, RunsComeAfterTheFirstHundredWords) {
  // 120 words of three occurrences each, cut apart by commas, and one run
  // seen on eight pages.
  const std::vector<std::string> terms = ranked_terms(book(40, [](int p) {
    std::string extra = p % 5 == 0 ? "page layout in the text\n" : "";
    for (int w = 0; w < 120; ++w) {
      if (w % 13 != p % 13) continue;
      extra += 'k';
      extra += static_cast<char>('a' + w % 26);
      extra += static_cast<char>('a' + w / 26);
      extra += ", ";
    }
    return extra;
  }));
  const auto first_run = std::find_if(terms.begin(), terms.end(), [](const std::string& term) {
    return term.find(' ') != std::string::npos;
  });
  EXPECT_EQ(first_run - terms.begin(), 100);
  EXPECT_NE(place_of(terms, "page layout"), -1);
  EXPECT_GT(terms.size(), 120u);
}

TEST(TermRanking, NumberWordsAndFunctionWordsGoDown) {
  const std::vector<std::string> terms =
      ranked_terms(book(40, [](int p) { return p % 5 == 0 ? "three whereas caption " : ""; }));
  EXPECT_LT(place_of(terms, "caption"), place_of(terms, "three"));
  EXPECT_LT(place_of(terms, "caption"), place_of(terms, "whereas"));
}

TEST(TermRanking, AdverbsAndParticiplesGoDown) {
  // The same counts on the same pages, each word on its own line in
  // running text.
  const std::vector<std::string> terms = ranked_terms(book(40, [](int p) {
    return p % 5 == 0 ? std::string("the caption.\nthe specified.\nthe manually.") : std::string();
  }));
  ASSERT_NE(place_of(terms, "manually"), -1);
  EXPECT_LT(place_of(terms, "caption"), place_of(terms, "specified"));
  EXPECT_LT(place_of(terms, "specified"), place_of(terms, "manually"));
}

TEST(TermRanking, RunningHeadsGiveNoEvidence) {
  // "floats" stands only in the running head of pages 10 to 19.
  const std::vector<std::string> terms =
      ranked_terms(book(40, [](int p) { return p % 5 == 0 ? "caption " : ""; }));
  std::string text;
  for (int p = 0; p < 40; ++p) {
    text += (p >= 10 && p < 20 ? "Chapter 2: Floats\n" : "") + page(p, p % 5 == 0 ? "caption" : "");
  }
  const std::vector<std::string> with_heads = ranked_terms(text);
  ASSERT_NE(place_of(with_heads, "floats"), -1);
  EXPECT_LT(place_of(with_heads, "caption"), place_of(with_heads, "floats"));
  EXPECT_EQ(place_of(terms, "floats"), -1);
}

TEST(TermRanking, HeadingsRaiseTheirWords) {
  const std::vector<std::string> terms = ranked_terms(book(40, [](int p) {
    if (p == 8) return std::string("2.4 Captions\n");
    return p % 8 == 0 ? std::string("caption and figure ") : std::string();
  }));
  EXPECT_LT(place_of(terms, "caption"), place_of(terms, "figure"));
}

TEST(TermRanking, TermsOfSeveralWordsAreListed) {
  const std::vector<std::string> terms = ranked_terms(book(
      40, [](int p) { return p % 8 == 0 ? "see the table of contents, or wick. Tube " : ""; }));
  EXPECT_NE(place_of(terms, "table of contents"), -1);
  EXPECT_EQ(place_of(terms, "wick tube"), -1);
  EXPECT_EQ(place_of(terms, "of contents"), -1);
}

TEST(TermRanking, EqualScoresInByteOrderAndTopCaps) {
  const std::string text = book(40, [](int p) { return p % 8 == 0 ? "beta alpha " : ""; });
  const std::vector<std::string> terms = ranked_terms(text);
  ASSERT_NE(place_of(terms, "alpha"), -1);
  EXPECT_EQ(place_of(terms, "beta"), place_of(terms, "alpha") + 1);
  EXPECT_EQ(ranked_terms(text, 1).size(), 1u);
  EXPECT_EQ(ranked_terms(text, 2), std::vector<std::string>(terms.begin(), terms.begin() + 2));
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
