// An allocator for the large arrays that are read at random places (hash
// slots, per-word state): blocks of 2 MiB and more are aligned to 2 MiB and
// marked for transparent huge pages, so that random look-ups in a table of
// some megabytes do not each miss the address translation cache as well.
// Smaller blocks come from operator new as usual.
#ifndef TERMSIFT_LARGE_ALLOCATOR_H_
#define TERMSIFT_LARGE_ALLOCATOR_H_

#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>
#include <new>

namespace page_text {

inline constexpr std::size_t kHugePageSize = std::size_t{2} << 20;

template <class T>
struct large_allocator {
  using value_type = T;

  large_allocator() = default;
  template <class U>
  large_allocator(const large_allocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    const std::size_t bytes = n * sizeof(T);
    if (bytes < kHugePageSize) {
      return static_cast<T*>(::operator new(bytes, std::align_val_t{alignof(T)}));
    }
    const std::size_t rounded = (bytes + kHugePageSize - 1) / kHugePageSize * kHugePageSize;
    void* p = std::aligned_alloc(kHugePageSize, rounded);
    if (p == nullptr) throw std::bad_alloc();
    ::madvise(p, rounded, MADV_HUGEPAGE);  // a hint: failure changes nothing
    return static_cast<T*>(p);
  }

  void deallocate(T* p, std::size_t n) noexcept {
    if (n * sizeof(T) < kHugePageSize) {
      ::operator delete(p, std::align_val_t{alignof(T)});
    } else {
      std::free(p);
    }
  }

  template <class U>
  bool operator==(const large_allocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace page_text

#endif  // TERMSIFT_LARGE_ALLOCATOR_H_
