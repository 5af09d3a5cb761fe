// A filter beside a word table (pagetext/word_table.h) for a scan in which
// most tokens are not in the table: one bit for every place, set at the
// place of the hash of each word added, so that a token whose bit is clear
// is surely not in the table. The bits take two bytes a word and stay in the
// first-level cache, where the table's slots (thirty-two bytes each, twice
// as many as words) do not; with sixteen bits a word, about one token in
// sixteen that is no word of the table finds its bit set and is looked up
// in the table all the same.
#ifndef LEAFCITE_INDEX_KEY_FILTER_H_
#define LEAFCITE_INDEX_KEY_FILTER_H_

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace leafcite {

class key_filter {
 public:
  // A filter for up to `words` words, sixteen bits each (at least 64 bits
  // in all, a power of two). More words may be added: the filter only lets
  // more of the others through.
  explicit key_filter(std::size_t words)
      : places_(std::bit_ceil(std::max<std::size_t>(words * 16, 64))),
        shift_(64 - static_cast<unsigned>(std::countr_zero(places_))),
        bits_(places_ / 64, 0) {}

  // Notes a word of hash `hash` (word_key::hash).
  void add(std::uint64_t hash) {
    const std::uint64_t place = hash >> shift_;
    bits_[place >> 6] |= std::uint64_t{1} << (place & 63);
  }

  // False only when no word of hash `hash` has been added.
  bool may_hold(std::uint64_t hash) const {
    const std::uint64_t place = hash >> shift_;
    return ((bits_[place >> 6] >> (place & 63)) & 1) != 0;
  }

 private:
  // The place of a hash is its top bits, which the table's slot index (its
  // low bits) does not use.
  std::size_t places_;
  unsigned shift_;
  std::vector<std::uint64_t> bits_;
};

}  // namespace leafcite

#endif  // LEAFCITE_INDEX_KEY_FILTER_H_
