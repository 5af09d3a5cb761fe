// A counting filter for the runs of several words: which runs may occur
// twice or more.
//
// A document of some hundred megabytes has tens of millions of distinct
// runs of two to four words, nearly all of which occur once; only those
// that occur twice or more are terms (and those on a heading line, which
// the counting lets through without asking). Counting each exactly would
// take more memory than the text. So the first reading counts every run in
// a table of two-bit counters that stop at 3, and the second reading counts
// exactly only the runs that the table lets through. A run has three
// counters in one 64-byte block (one memory access), all picked by its
// hash, and passes when each reached what it asks (count() is the lowest
// of the three). Runs that share a counter only raise it, so no run of two
// occurrences is missed; one that passes through the counts of others is
// counted exactly and dropped as any run under two occurrences is. Every
// such run costs an entry of the exact table, so the filter is sized to
// keep them few: on 256 MB of book-length text, two counters for every
// byte and three a run let through 0.5 million runs that do not occur
// twice, beside 2.2 million that do; one counter a byte and two a run let
// through 3.0 million.
#ifndef TERMSIFT_RUN_FILTER_H_
#define TERMSIFT_RUN_FILTER_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "large_allocator.h"

namespace termsift {

class run_filter {
 public:
  // A filter of at least `counters` counters (a power of two, 2^16 at
  // least). Its memory is mapped in huge pages where it is large (see
  // large_allocator.h): without them, a look-up that misses the cache would
  // miss the address translation cache too, and the fetches ahead would be
  // dropped.
  explicit run_filter(std::uint64_t counters) {
    std::uint64_t n = std::uint64_t{1} << 16;
    while (n < counters && n < (std::uint64_t{1} << 36)) n <<= 1;
    bytes_.assign(static_cast<std::size_t>(n / 4), 0);
    block_mask_ = n / kBlockCounters - 1;
  }

  // Asks for the block of `hash` from memory, ahead of add or count.
  void prefetch(std::uint64_t hash) const { __builtin_prefetch(block(hash)); }

  // Raises the three counters of `hash` by one, each up to 3.
  void add(std::uint64_t hash) {
    std::uint8_t* b = block(hash);
    raise(b, first(hash));
    raise(b, second(hash));
    raise(b, third(hash));
  }

  // The lowest of the three counters of `hash`: 0 to 3.
  unsigned count(std::uint64_t hash) const {
    const std::uint8_t* b = block(hash);
    const unsigned one = counter(b, first(hash));
    const unsigned two = counter(b, second(hash));
    const unsigned three = counter(b, third(hash));
    return std::min(one, std::min(two, three));
  }

 private:
  static constexpr std::uint64_t kBlockCounters = 256;  // 64 bytes

  // The block comes from the high bits and the counters from the middle
  // ones, so that neither follows the low bits that the exact table of the
  // second reading uses for its slots.
  const std::uint8_t* block(std::uint64_t hash) const {
    return bytes_.data() + ((hash >> 32) & block_mask_) * (kBlockCounters / 4);
  }
  std::uint8_t* block(std::uint64_t hash) {
    return bytes_.data() + ((hash >> 32) & block_mask_) * (kBlockCounters / 4);
  }
  static unsigned first(std::uint64_t hash) { return static_cast<unsigned>(hash >> 16) & 255u; }
  static unsigned second(std::uint64_t hash) { return static_cast<unsigned>(hash >> 24) & 255u; }
  static unsigned third(std::uint64_t hash) { return static_cast<unsigned>(hash >> 8) & 255u; }
  static unsigned counter(const std::uint8_t* b, unsigned i) {
    return (unsigned{b[i >> 2]} >> ((i & 3) * 2)) & 3u;
  }
  static void raise(std::uint8_t* b, unsigned i) {
    const unsigned shift = (i & 3) * 2;
    if (((unsigned{b[i >> 2]} >> shift) & 3u) != 3u)
      b[i >> 2] = static_cast<std::uint8_t>(b[i >> 2] + (1u << shift));
  }

  std::vector<std::uint8_t, page_text::large_allocator<std::uint8_t>> bytes_;
  std::uint64_t block_mask_ = 0;
};

}  // namespace termsift

#endif  // TERMSIFT_RUN_FILTER_H_
