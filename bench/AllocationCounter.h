#pragma once
// Counts every ordinary allocation of the benchmark program, so a step or a walk that
// allocates shows it, and the bytes of every allocation, over-aligned ones included (the
// engine puts its large tables on huge-page boundaries), so a table's footprint shows too.
// Include it in one file of a benchmark program only: it replaces the global operator
// new and delete.
#include <atomic>
#include <cstdlib>
#include <new>

namespace kwz::bench {
inline std::atomic<long> g_allocations{0};
inline std::atomic<long long> g_allocated_bytes{0};
}  // namespace kwz::bench

namespace kwz::bench::detail {

inline void* Allocate(std::size_t size) noexcept {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  g_allocated_bytes.fetch_add(static_cast<long long>(size), std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}

// Over-aligned allocations add their bytes only: the allocation count stays the ordinary
// ones it has always been.
inline void* AllocateAligned(std::size_t size, std::align_val_t alignment) noexcept {
  g_allocated_bytes.fetch_add(static_cast<long long>(size), std::memory_order_relaxed);
  const auto align = static_cast<std::size_t>(alignment);
  // aligned_alloc wants a size that is a whole number of alignments.
  const std::size_t rounded = (size + align - 1) / align * align;
  if (rounded < size) return nullptr;  // the rounding wrapped
  return std::aligned_alloc(align, rounded ? rounded : align);
}

inline void* OrThrow(void* p) {
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

}  // namespace kwz::bench::detail

// Every form is replaced, so that none of them pairs a block of this allocator with the
// runtime's own release (the sanitizers' runtime reports such a pair as a mismatch).
// GCC takes the malloc inside these replacements and the free in their deletes for
// mismatched pairs.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) { return kwz::bench::detail::OrThrow(kwz::bench::detail::Allocate(size)); }
void* operator new[](std::size_t size) { return kwz::bench::detail::OrThrow(kwz::bench::detail::Allocate(size)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return kwz::bench::detail::Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return kwz::bench::detail::Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  return kwz::bench::detail::OrThrow(kwz::bench::detail::AllocateAligned(size, alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return kwz::bench::detail::OrThrow(kwz::bench::detail::AllocateAligned(size, alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return kwz::bench::detail::AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return kwz::bench::detail::AllocateAligned(size, alignment);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
