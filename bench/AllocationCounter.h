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

// GCC takes the malloc inside this replacement and the free in its delete for a
// mismatched pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  kwz::bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
  kwz::bench::g_allocated_bytes.fetch_add(static_cast<long long>(size), std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

// Over-aligned allocations add their bytes only: the allocation count stays the ordinary
// ones it has always been.
void* operator new(std::size_t size, std::align_val_t alignment) {
  kwz::bench::g_allocated_bytes.fetch_add(static_cast<long long>(size), std::memory_order_relaxed);
  const auto align = static_cast<std::size_t>(alignment);
  // aligned_alloc wants a size that is a whole number of alignments.
  const std::size_t rounded = (size + align - 1) / align * align;
  if (rounded < size) throw std::bad_alloc();  // the rounding wrapped
  if (void* p = std::aligned_alloc(align, rounded ? rounded : align)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
