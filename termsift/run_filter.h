// A counting filter for the runs of several words: which runs may occur
// three times or more.
//
// A document of some hundred megabytes has tens of millions of distinct
// runs of two to four words, nearly all of which occur once; only the few
// that occur three times or more are terms. Counting each exactly would take
// more memory than the text. So the first reading counts every run in a
// table of two-bit counters that stop at 3, indexed by the run's hash, and
// the second reading counts exactly only the runs whose counter reached 3.
// Runs that share a counter only raise it, so no run of three occurrences
// is missed; a run that reached 3 through others is counted exactly and
// dropped as any run under three occurrences is.
#ifndef TERMSIFT_RUN_FILTER_H_
#define TERMSIFT_RUN_FILTER_H_

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

namespace termsift {

class run_filter {
 public:
  // A filter of at least `counters` counters (a power of two, 2^16 at least).
  // Its memory comes zeroed from calloc, which for a large block maps fresh
  // pages without writing them: a filter larger than the text needs costs
  // only the pages that its counters touch.
  explicit run_filter(std::uint64_t counters) {
    std::uint64_t n = std::uint64_t{1} << 16;
    while (n < counters && n < (std::uint64_t{1} << 36)) n <<= 1;
    bytes_.reset(static_cast<std::uint8_t*>(std::calloc(static_cast<std::size_t>(n / 4), 1)));
    if (!bytes_) throw std::bad_alloc();
    mask_ = n - 1;
  }

  // Asks for the counter of `hash` from memory, ahead of add or count.
  void prefetch(std::uint64_t hash) const { __builtin_prefetch(&bytes_[index(hash) >> 2]); }

  // Raises the counter of `hash` by one, up to 3.
  void add(std::uint64_t hash) {
    const std::uint64_t i = index(hash);
    std::uint8_t& byte = bytes_[static_cast<std::size_t>(i >> 2)];
    const unsigned shift = static_cast<unsigned>(i & 3) * 2;
    if (((byte >> shift) & 3) != 3) byte = static_cast<std::uint8_t>(byte + (1u << shift));
  }

  // The counter of `hash`: 0 to 3.
  unsigned count(std::uint64_t hash) const {
    const std::uint64_t i = index(hash);
    return (bytes_[static_cast<std::size_t>(i >> 2)] >> (static_cast<unsigned>(i & 3) * 2)) & 3u;
  }

 private:
  // The high bits pick the counter, so that it does not follow the low bits
  // that the exact table of the second reading uses for its slots.
  std::uint64_t index(std::uint64_t hash) const { return (hash >> 24 | hash << 40) & mask_; }

  struct release {
    void operator()(std::uint8_t* p) const { std::free(p); }
  };
  std::unique_ptr<std::uint8_t[], release> bytes_;
  std::uint64_t mask_ = 0;
};

}  // namespace termsift

#endif  // TERMSIFT_RUN_FILTER_H_
