// A filter for the runs of several words: which runs may occur twice or
// more.
//
// A document of some hundred megabytes has tens of millions of distinct
// runs of two to four words, nearly all of which occur once; only those
// that occur twice or more are terms (and those on a heading line, which
// the counting lets through without asking). Counting each exactly would
// take more memory than the text. So the first reading takes every run
// into two tables of bits: `seen`, which holds every run met so far, and
// `repeated`, which takes a run met when `seen` holds it already. The
// second reading counts exactly only the runs that `repeated` holds. A run
// has three bits in one 64-byte block of each table (one memory access),
// all picked by its hash, and a table holds it when all three are set.
// Bits are only ever set, so no run of two occurrences is missed; one that
// passes through the bits of others is counted exactly and dropped as any
// run under two occurrences is. Every such run costs an entry of the exact
// table, so the tables are sized to keep them few.
//
// Only `repeated` is read by the second reading, and it holds a few
// million runs where `seen` holds tens of millions: `seen` is given back
// after the first reading (forget_seen), so that the second reading, which
// fills the exact tables, needs only the small one. `seen` can then be
// large without raising the peak of memory: four bits for every byte of
// text, against one for every four bytes in `repeated`.
#ifndef TERMSIFT_RUN_FILTER_H_
#define TERMSIFT_RUN_FILTER_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "large_allocator.h"

namespace termsift {

class run_filter {
 public:
  // A filter for a text of `bytes` bytes. Its memory is mapped in huge pages
  // where it is large (see large_allocator.h): without them, a look-up that
  // misses the cache would miss the address translation cache too, and the
  // fetches ahead would be dropped.
  explicit run_filter(std::uint64_t bytes) : seen_(4 * bytes), repeated_(bytes / 4) {}

  // Asks for the blocks of `hash` from memory, ahead of add.
  void prefetch(std::uint64_t hash) const {
    seen_.prefetch(hash);
    repeated_.prefetch(hash);
  }

  // Asks for the block of `hash` from memory, ahead of may_repeat.
  void prefetch_repeated(std::uint64_t hash) const { repeated_.prefetch(hash); }

  // Takes one occurrence of the run of `hash`. Not after forget_seen.
  void add(std::uint64_t hash) {
    if (seen_.holds(hash)) {
      repeated_.set(hash);
    } else {
      seen_.set(hash);
    }
  }

  // Gives back the memory of the runs seen once: add must not be called
  // again.
  void forget_seen() { seen_ = bit_table(); }

  // False when the run of `hash` occurred at most once in what was added;
  // true when it occurred twice or more, and for a few runs that did not.
  bool may_repeat(std::uint64_t hash) const { return repeated_.holds(hash); }

 private:
  // Bits in blocks of 64 bytes, three of them for a hash.
  class bit_table {
   public:
    // No bits: holds and set must not be called.
    bit_table() = default;
    // At least `bits` bits (a power of two, 2^16 at least, so that a text
    // whose size is not known beforehand has some).
    explicit bit_table(std::uint64_t bits) {
      std::uint64_t n = std::uint64_t{1} << 16;
      while (n < bits && n < (std::uint64_t{1} << 37)) n <<= 1;
      words_.assign(static_cast<std::size_t>(n / 64), 0);
      block_mask_ = n / kBlockBits - 1;
    }

    void prefetch(std::uint64_t hash) const {
      if (!words_.empty()) __builtin_prefetch(block(hash));
    }

    void set(std::uint64_t hash) {
      std::uint64_t* b = block(hash);
      set_bit(b, first(hash));
      set_bit(b, second(hash));
      set_bit(b, third(hash));
    }

    bool holds(std::uint64_t hash) const {
      const std::uint64_t* b = block(hash);
      return bit(b, first(hash)) && bit(b, second(hash)) && bit(b, third(hash));
    }

   private:
    static constexpr std::uint64_t kBlockBits = 512;  // 64 bytes

    // The block comes from the high bits and the bits from the low ones.
    const std::uint64_t* block(std::uint64_t hash) const {
      return words_.data() + ((hash >> 32) & block_mask_) * (kBlockBits / 64);
    }
    std::uint64_t* block(std::uint64_t hash) {
      return words_.data() + ((hash >> 32) & block_mask_) * (kBlockBits / 64);
    }
    static unsigned first(std::uint64_t hash) { return static_cast<unsigned>(hash >> 5) & 511u; }
    static unsigned second(std::uint64_t hash) { return static_cast<unsigned>(hash >> 14) & 511u; }
    static unsigned third(std::uint64_t hash) { return static_cast<unsigned>(hash >> 23) & 511u; }
    static bool bit(const std::uint64_t* b, unsigned i) { return (b[i >> 6] >> (i & 63)) & 1u; }
    static void set_bit(std::uint64_t* b, unsigned i) { b[i >> 6] |= std::uint64_t{1} << (i & 63); }

    std::vector<std::uint64_t, page_text::large_allocator<std::uint64_t>> words_;
    std::uint64_t block_mask_ = 0;
  };

  bit_table seen_;
  bit_table repeated_;
};

}  // namespace termsift

#endif  // TERMSIFT_RUN_FILTER_H_
