#include "key_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using leafcite::keyed_place;

// Keys drawn from `distinct` values spread over all eight bytes (so that
// every counting pass runs), or sharing their upper bytes (so that passes
// are skipped), with many ties either way.
std::vector<keyed_place> random_items(std::size_t n, std::uint64_t distinct, bool wide,
                                      std::mt19937_64& random) {
  std::vector<std::uint64_t> values(distinct);
  for (std::uint64_t& v : values) v = wide ? random() : random() & 0xFFFF;
  std::vector<keyed_place> items;
  for (std::size_t i = 0; i < n; ++i) items.emplace_back(values[random() % distinct], i);
  return items;
}

TEST(KeySort, MatchesStdSortOfThePairs) {
  std::mt19937_64 random(7);
  // Below and above the length where counting takes over, with few and
  // many distinct keys.
  for (const std::size_t n :
       {std::size_t{0}, std::size_t{1}, std::size_t{255}, std::size_t{256}, std::size_t{5000}}) {
    for (const std::uint64_t distinct : {std::uint64_t{1}, std::uint64_t{3}, std::uint64_t{4000}}) {
      for (const bool wide : {false, true}) {
        std::vector<keyed_place> items = random_items(n, distinct, wide, random);
        std::vector<keyed_place> expected = items;
        std::sort(expected.begin(), expected.end());
        leafcite::stable_sort_by_key(items);
        EXPECT_EQ(items, expected) << n << " " << distinct << " " << wide;
      }
    }
  }
}

TEST(KeySort, DescendingValuesAsStableSort) {
  std::mt19937_64 random(11);
  const std::vector<double> kinds = {0.0, -0.0,      1.5,  -1.5,     1e-300, -1e-300,
                                     1e9, -INFINITY, 0.25, INFINITY, -7.0,   3.0};
  for (const std::size_t n : {std::size_t{12}, std::size_t{3000}}) {
    std::vector<double> values;
    for (std::size_t i = 0; i < n; ++i) {
      values.push_back(i < kinds.size() ? kinds[i] : kinds[random() % kinds.size()]);
    }
    std::vector<std::size_t> places;
    for (std::size_t i = 0; i < n; i += 1 + random() % 2) places.push_back(i);
    std::vector<std::size_t> expected = places;
    std::stable_sort(expected.begin(), expected.end(),
                     [&values](std::size_t a, std::size_t b) { return values[a] > values[b]; });
    leafcite::sort_by_descending_value(places, values);
    EXPECT_EQ(places, expected) << n;
  }
}

}  // namespace
