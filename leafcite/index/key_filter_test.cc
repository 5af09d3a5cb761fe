#include "key_filter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "word_key.h"

namespace {

using leafcite::key_filter;

TEST(KeyFilter, HoldsEveryWordAdded) {
  // Filters of the smallest size and of sizes where words fill them to
  // their nominal load and far beyond it.
  for (const std::size_t size :
       {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{1000}}) {
    key_filter filter(size);
    std::vector<std::uint64_t> added;
    for (std::size_t i = 0; i < 4 * size + 10; ++i) {
      const std::uint64_t hash = page_text::key_of("word" + std::to_string(i)).hash();
      filter.add(hash);
      added.push_back(hash);
    }
    for (const std::uint64_t h : added) EXPECT_TRUE(filter.may_hold(h)) << size;
  }
}

TEST(KeyFilter, LetsFewOthersThrough) {
  key_filter empty(100);
  key_filter filter(1000);
  for (int i = 0; i < 1000; ++i) filter.add(page_text::key_of("key" + std::to_string(i)).hash());
  // Hashes whose top bits are all 0 or all 1 reach the first and the last
  // place.
  filter.add(0);
  filter.add(~std::uint64_t{0});
  EXPECT_TRUE(filter.may_hold(0));
  EXPECT_TRUE(filter.may_hold(~std::uint64_t{0}));
  int through = 0;
  int none = 0;
  for (int i = 0; i < 100000; ++i) {
    const std::uint64_t hash = page_text::key_of("other" + std::to_string(i)).hash();
    through += filter.may_hold(hash) ? 1 : 0;
    none += empty.may_hold(hash) ? 1 : 0;
  }
  EXPECT_EQ(none, 0);
  // 1002 of 16384 places are set: about 6 % of the others pass.
  EXPECT_GT(through, 3000);
  EXPECT_LT(through, 10000);
}

}  // namespace
