// Stable sorts of places by 64-bit keys, for the orders an entry's pages
// are ranked in (by density, by weight): an entry of a long text has tens
// of thousands of pages, and its rows are sorted once per entry. A long
// list is sorted by the bytes of its keys, least significant first (eight
// counting passes at most, and none for a byte that all keys share), which
// keeps places of equal keys in their order; a short one by comparisons.
#ifndef LEAFCITE_INDEX_KEY_SORT_H_
#define LEAFCITE_INDEX_KEY_SORT_H_

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace leafcite {

using keyed_place = std::pair<std::uint64_t, std::size_t>;

// Sorts `items` by their keys (first), ascending; items of equal keys keep
// their order. For items whose places (second) ascend, that is the order of
// std::sort on the pairs.
inline void stable_sort_by_key(std::vector<keyed_place>& items) {
  const std::size_t n = items.size();
  if (n < 256) {
    std::stable_sort(items.begin(), items.end(),
                     [](const keyed_place& a, const keyed_place& b) { return a.first < b.first; });
    return;
  }
  std::array<std::array<std::size_t, 256>, 8> counts{};
  for (const keyed_place& item : items) {
    for (unsigned byte = 0; byte < 8; ++byte) ++counts[byte][(item.first >> (8 * byte)) & 0xFF];
  }
  std::vector<keyed_place> other(n);
  for (unsigned byte = 0; byte < 8; ++byte) {
    std::array<std::size_t, 256>& at = counts[byte];
    const unsigned shift = 8 * byte;
    if (at[(items.front().first >> shift) & 0xFF] == n) continue;  // every key has this byte
    std::size_t start = 0;
    for (std::size_t& c : at) start += std::exchange(c, start);
    for (const keyed_place& item : items) other[at[(item.first >> shift) & 0xFF]++] = item;
    items.swap(other);
  }
}

// A key of `x` that orders as x does: a larger number has a larger key,
// equal numbers (0 and -0 too) have the same key. `x` is no NaN.
inline std::uint64_t ordered_key(double x) {
  const auto bits = std::bit_cast<std::uint64_t>(x + 0.0);  // -0 + 0 is 0
  return (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
}

// Orders `places` by `values[place]`, the largest first; places of equal
// values keep their order (as std::stable_sort with values[a] > values[b]).
inline void sort_by_descending_value(std::vector<std::size_t>& places,
                                     const std::vector<double>& values) {
  std::vector<keyed_place> items;
  items.reserve(places.size());
  for (const std::size_t place : places) items.emplace_back(~ordered_key(values[place]), place);
  stable_sort_by_key(items);
  for (std::size_t k = 0; k < items.size(); ++k) places[k] = items[k].second;
}

}  // namespace leafcite

#endif  // LEAFCITE_INDEX_KEY_SORT_H_
