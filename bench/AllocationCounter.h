#pragma once
// Counts every ordinary allocation of the benchmark program, so a step or a walk that
// allocates shows it. Include it in one file of a benchmark program only: it replaces
// the global operator new and delete.
#include <atomic>
#include <cstdlib>
#include <new>

namespace kwz::bench {
inline std::atomic<long> g_allocations{0};
}  // namespace kwz::bench

// GCC takes the malloc inside this replacement and the free in its delete for a
// mismatched pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  kwz::bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
