#pragma once
// The allocator of the engine's tables: small tables as usual, large ones aligned to and
// backed by huge pages, so that walking a whole table costs fewer translation misses.
#include <cstddef>
#include <memory>
#include <new>

#include "platform/LargePages.h"

namespace kwz {

template <class T>
struct TableAllocator {
  using value_type = T;

  TableAllocator() = default;
  template <class U>
  TableAllocator(const TableAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > std::allocator_traits<std::allocator<T>>::max_size(std::allocator<T>{})) throw std::bad_array_new_length();
    const std::size_t bytes = n * sizeof(T);
    if (bytes < platform::kLargePageBytes) return std::allocator<T>{}.allocate(n);
    void* p = ::operator new(bytes, std::align_val_t{platform::kLargePageBytes});
    platform::AdviseLargePages(p, bytes);
    return static_cast<T*>(p);
  }

  void deallocate(T* p, std::size_t n) noexcept {
    const std::size_t bytes = n * sizeof(T);
    if (bytes < platform::kLargePageBytes) {
      std::allocator<T>{}.deallocate(p, n);
    } else {
      ::operator delete(p, bytes, std::align_val_t{platform::kLargePageBytes});
    }
  }

  template <class U>
  bool operator==(const TableAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace kwz
