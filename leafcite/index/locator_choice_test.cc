#include "locator_choice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "page_labels.h"

namespace {

using leafcite::index_entry;
using leafcite::page_index;
using leafcite::page_shape;

std::size_t feature(std::string_view name) {
  const auto& names = leafcite::kLocatorFeatureNames;
  return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
}

// A model that weighs pages by their occurrences alone: log(1 + count) with
// weight 4 and a bias of -4 (one occurrence gives 0.23, two 0.60, three
// 0.82, four 0.92, five 0.96).
leafcite::locator_model by_count(double threshold) {
  leafcite::locator_model model{{}, -4, threshold, 0};
  model.weights[feature("log_count")] = 4;
  return model;
}

struct Case {
  std::string name;
  std::vector<page_index> pages;
  std::vector<std::uint32_t> counts;
  std::uint64_t count;
  std::uint64_t range_length;
  double threshold;
  std::vector<page_index> kept;
};

TEST(LocatorChoice, KeepsTheWeightiestAndCountsARangeAsOne) {
  const leafcite::page_labels no_labels;
  const leafcite::page_naming naming{no_labels, false, 0};
  const std::vector<std::uint32_t> words(20, 100);
  const std::vector<page_shape> shapes(20, page_shape{10, 0, 0});
  const leafcite::locator_context context{words, shapes, nullptr};
  const Case cases[] = {
      {"below the threshold only the weightiest", {1, 4, 9}, {1, 3, 1}, 5, 0, 0.9, {4}},
      {"a tie goes to the earlier page", {1, 4, 9}, {2, 1, 2}, 1, 0, 0.9, {1}},
      {"every page above the threshold", {1, 4, 9}, {3, 1, 3}, 5, 0, 0.5, {1, 9}},
      {"at most N, the weightiest, in page order", {1, 4, 9, 12}, {3, 5, 4, 3}, 2, 0, 0.5, {4, 9}},
      {"a range counts as one", {2, 3, 4, 9}, {3, 3, 3, 4}, 2, 3, 0.5, {2, 3, 4, 9}},
      {"without ranges each page counts", {2, 3, 4, 9}, {3, 3, 3, 4}, 2, 0, 0.5, {2, 9}},
      {"a run shorter than a range", {2, 3, 9}, {3, 3, 4}, 2, 3, 0.5, {2, 9}},
  };
  for (const Case& c : cases) {
    index_entry entry{"lamp", "lamp", c.pages, c.counts, {}, {}};
    leafcite::choose_locators(entry, context, c.count, naming, c.range_length,
                              by_count(c.threshold));
    EXPECT_EQ(entry.pages, c.kept) << c.name;
    EXPECT_EQ(entry.counts.size(), entry.pages.size()) << c.name;
  }
}

TEST(LocatorChoice, TheEarliestLikelyPageIsKeptToo) {
  const leafcite::page_labels no_labels;
  const leafcite::page_naming naming{no_labels, false, 0};
  const std::vector<std::uint32_t> words(20, 100);
  // Page 0 is a contents page, which no share reaches.
  std::vector<page_shape> shapes(20, page_shape{10, 0, 0});
  shapes[0] = page_shape{6, 4, 0};
  const leafcite::locator_context context{words, shapes, nullptr};
  // By count, the weightiest page 9 (0.96) alone reaches the threshold 0.9;
  // page 1 has 0.23 and page 4 0.60 of it.
  struct earliest_case {
    std::string name;
    double earliest;
    double unsure;
    std::uint64_t count;
    std::vector<page_index> kept;
  };
  const earliest_case cases[] = {
      {"none added", 0, 1, 5, {9}},
      {"the earliest that reaches the share", 0.2, 1, 5, {1, 9}},
      {"an earlier page below it is passed over", 0.5, 1, 5, {4, 9}},
      {"only the earliest is added", 0.1, 1, 5, {1, 9}},
      {"the weightiest stays within N", 0.2, 1, 1, {9}},
      {"none added when the weightiest is sure", 0.2, 0.9, 5, {9}},
      {"added when it is not sure enough", 0.2, 0.97, 5, {1, 9}},
  };
  for (const earliest_case& c : cases) {
    index_entry entry{"lamp", "lamp", {0, 1, 4, 9}, {9, 1, 2, 5}, {}, {}};
    leafcite::locator_model model = by_count(0.9);
    model.earliest = c.earliest;
    model.unsure = c.unsure;
    leafcite::choose_locators(entry, context, c.count, naming, 0, model);
    EXPECT_EQ(entry.pages, c.kept) << c.name;
  }
}

TEST(LocatorChoice, ContentsPagesCountForNothing) {
  const leafcite::page_labels no_labels;
  const leafcite::page_naming naming{no_labels, false, 0};
  const std::vector<std::uint32_t> words(6, 100);
  // Page 0 is a contents page: four of its six lines are contents lines.
  std::vector<page_shape> shapes(6, page_shape{10, 0, 0});
  shapes[0] = page_shape{6, 4, 0};
  EXPECT_TRUE(leafcite::contents_like(shapes[0]));
  EXPECT_FALSE(leafcite::contents_like(page_shape{10, 3, 0}));
  EXPECT_FALSE(leafcite::contents_like(page_shape{2, 2, 0}));
  const leafcite::locator_context context{words, shapes, nullptr};

  index_entry entry{"lamp", "lamp", {0, 3}, {5, 1}, {}, {}};
  leafcite::choose_locators(entry, context, 5, naming, 0, by_count(0.5));
  EXPECT_EQ(entry.pages, (std::vector<page_index>{3}));

  // An entry on nothing but a contents page keeps it.
  index_entry only{"wick", "wick", {0}, {1}, {}, {}};
  leafcite::choose_locators(only, context, 5, naming, 0, by_count(0.5));
  EXPECT_EQ(only.pages, (std::vector<page_index>{0}));

  // The first page and the first page of running text are the first after
  // the contents.
  std::vector<bool> usable;
  const index_entry found{"lamp", "lamp", {0, 3, 4}, {5, 1, 1}, {}, {}};
  const auto rows = leafcite::locator_features(found, context, usable);
  EXPECT_EQ(usable, (std::vector<bool>{false, true, true}));
  EXPECT_EQ(rows[1][feature("first")], 1);
  EXPECT_EQ(rows[2][feature("first")], 0);
  EXPECT_EQ(rows[1][feature("share")], 0.5);
}

double logistic(double z) { return 1 / (1 + std::exp(-z)); }

TEST(LocatorChoice, TheSecondPassSetsAPageAmongTheEntrysOthers) {
  const std::vector<std::uint32_t> words(12, 100);
  // Page 0 is a contents page: it has no place, and the places of the
  // others are among themselves.
  std::vector<page_shape> shapes(12, page_shape{10, 0, 0});
  shapes[0] = page_shape{6, 4, 0};
  const leafcite::locator_context context{words, shapes, nullptr};
  const index_entry entry{"lamp", "lamp", {0, 1, 4, 9}, {9, 1, 5, 2}, {}, {}};

  // By the place alone: 4 over the place, less 2.5.
  leafcite::locator_model by_place = by_count(0.3);
  by_place.second_pass = true;
  by_place.first_place = 4;
  by_place.second_bias = -2.5;
  std::vector<double> w = leafcite::locator_weights(entry, context, by_place);
  ASSERT_EQ(w.size(), 4u);
  EXPECT_EQ(w[0], 0);
  EXPECT_NEAR(w[2], logistic(4 - 2.5), 1e-12);
  EXPECT_NEAR(w[3], logistic(2 - 2.5), 1e-12);
  EXPECT_NEAR(w[1], logistic(4.0 / 3 - 2.5), 1e-12);

  // A tie goes to the earlier page.
  const index_entry tied{"lamp", "lamp", {1, 4, 9}, {2, 2, 1}, {}, {}};
  w = leafcite::locator_weights(tied, context, by_place);
  EXPECT_NEAR(w[0], logistic(4 - 2.5), 1e-12);
  EXPECT_NEAR(w[1], logistic(2 - 2.5), 1e-12);

  // By how far below the likeliest page the first pass puts it, and the
  // features again: the first pass is 4 log(1 + count) - 4.
  leafcite::locator_model by_gap = by_count(0.3);
  by_gap.second_pass = true;
  by_gap.below_best = 1;
  by_gap.second_weights[feature("log_count")] = 0.5;
  w = leafcite::locator_weights(entry, context, by_gap);
  EXPECT_NEAR(w[2], logistic(0.5 * std::log(6)), 1e-12);
  EXPECT_NEAR(w[1], logistic(4 * std::log(2.0 / 6) + 0.5 * std::log(2)), 1e-12);

  // Without the second pass its values count for nothing.
  by_gap.second_pass = false;
  w = leafcite::locator_weights(entry, context, by_gap);
  EXPECT_NEAR(w[1], logistic(4 * std::log(2) - 4), 1e-12);

  // The choice reads the second pass: the two first places reach 0.3.
  const leafcite::page_labels no_labels;
  const leafcite::page_naming naming{no_labels, false, 0};
  index_entry chosen = entry;
  leafcite::choose_locators(chosen, context, 5, naming, 0, by_place);
  EXPECT_EQ(chosen.pages, (std::vector<page_index>{4, 9}));
}

TEST(LocatorFeatures, NamesAreDistinct) {
  std::vector<std::string_view> names(leafcite::kLocatorFeatureNames.begin(),
                                      leafcite::kLocatorFeatureNames.end());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
  EXPECT_NE(names.front(), "");
}

}  // namespace
