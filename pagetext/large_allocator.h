// An allocator for the large arrays that are read at random places (hash
// slots, per-word state): blocks of 2 MiB and more are mapped on their own,
// aligned to 2 MiB and marked for transparent huge pages, so that random
// look-ups in a table of some megabytes do not each miss the address
// translation cache as well, and so that freeing one gives its memory back
// to the system at once (from the C library's heap it might stay with the
// process). Smaller blocks come from operator new as usual.
#ifndef PAGETEXT_LARGE_ALLOCATOR_H_
#define PAGETEXT_LARGE_ALLOCATOR_H_

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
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
      return static_cast<T*>(::operator new (bytes, std::align_val_t{alignof(T)}));
    }
    // Map a huge page more than needed and unmap what lies outside the
    // aligned part.
    const std::size_t rounded = mapped_size(bytes);
    void* p = ::mmap(nullptr, rounded + kHugePageSize, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    auto* first = static_cast<char*>(p);
    const std::size_t skip =
        (kHugePageSize - reinterpret_cast<std::uintptr_t>(first) % kHugePageSize) % kHugePageSize;
    if (skip > 0) ::munmap(first, skip);
    ::munmap(first + skip + rounded, kHugePageSize - skip);
    ::madvise(first + skip, rounded, MADV_HUGEPAGE);  // a hint: failure changes nothing
    return reinterpret_cast<T*>(first + skip);
  }

  void deallocate(T* p, std::size_t n) noexcept {
    const std::size_t bytes = n * sizeof(T);
    if (bytes < kHugePageSize) {
      ::operator delete (p, std::align_val_t{alignof(T)});
    } else {
      ::munmap(p, mapped_size(bytes));
    }
  }

  static std::size_t mapped_size(std::size_t bytes) {
    return (bytes + kHugePageSize - 1) / kHugePageSize * kHugePageSize;
  }

  template <class U>
  bool operator==(const large_allocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace page_text

#endif  // PAGETEXT_LARGE_ALLOCATOR_H_
