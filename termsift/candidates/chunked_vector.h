// A growing array kept in chunks of fixed size, for tables of millions of
// entries that grow to an unknown length. Unlike std::vector it never moves
// its entries: growing adds a chunk, so the memory at its peak is what the
// entries take (and one chunk), not the old array and the new one, twice as
// large, side by side while the entries are copied. References to entries
// stay valid while it grows.
#ifndef TERMSIFT_CHUNKED_VECTOR_H_
#define TERMSIFT_CHUNKED_VECTOR_H_

#include <cstddef>
#include <vector>

#include "large_allocator.h"

namespace termsift {

template <class T, std::size_t kChunkShift = 15>
class chunked_vector {
 public:
  // The number of entries.
  std::size_t size() const { return size_; }
  // True when it holds no entry.
  bool empty() const { return size_ == 0; }

  // Entry `i`, which must be below size().
  T& operator[](std::size_t i) { return chunks_[i >> kChunkShift][i & kChunkMask]; }
  const T& operator[](std::size_t i) const { return chunks_[i >> kChunkShift][i & kChunkMask]; }

  // The last entry; there must be one.
  T& back() { return (*this)[size_ - 1]; }

  // Appends a copy of `value`.
  void push_back(const T& value) {
    if ((size_ & kChunkMask) == 0) {
      chunks_.emplace_back();
      chunks_.back().reserve(kChunkSize);
    }
    chunks_.back().push_back(value);
    ++size_;
  }

 private:
  static constexpr std::size_t kChunkSize = std::size_t{1} << kChunkShift;
  static constexpr std::size_t kChunkMask = kChunkSize - 1;

  std::vector<std::vector<T, page_text::large_allocator<T>>> chunks_;
  std::size_t size_ = 0;
};

}  // namespace termsift

#endif  // TERMSIFT_CHUNKED_VECTOR_H_
