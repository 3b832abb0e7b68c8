#pragma once
// Runs a piece of work in a child process whose memory is capped, to show that a reader
// refuses a hostile file before it allocates for what the file claims. The cap holds for
// every mapping the child makes (RLIMIT_DATA, over what the process already holds) and,
// for SDL's own allocations, per request: SDL_image asks for a picture's surface through
// SDL_malloc and would simply fail quietly at the system's limit. Beside it, the bytes a
// process holds allocated, to show that a failure leaves nothing behind.
#include <SDL.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define KWZ_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KWZ_TEST_ASAN 1
#endif
#endif
#ifdef KWZ_TEST_ASAN
// The sanitizer runtime's count (its header does not come with every compiler).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace kwz::test {

namespace memory_ceiling {
inline size_t limit = 0;
inline bool exceeded = false;
inline SDL_malloc_func realMalloc = nullptr;
inline SDL_calloc_func realCalloc = nullptr;
inline SDL_realloc_func realRealloc = nullptr;
inline SDL_free_func realFree = nullptr;

inline bool Refuse(size_t bytes) {
  if (bytes <= limit) return false;
  exceeded = true;
  return true;
}
inline void* Malloc(size_t n) { return Refuse(n) ? nullptr : realMalloc(n); }
inline void* Calloc(size_t n, size_t size) { return n != 0 && Refuse(n * size) ? nullptr : realCalloc(n, size); }
inline void* Realloc(void* p, size_t n) { return Refuse(n) ? nullptr : realRealloc(p, n); }

// The process's private writable memory now (the kernel's VmData, bytes).
inline uint64_t DataBytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmData:", 0) == 0) return std::stoull(line.substr(7)) * 1024;
  }
  return 0;
}
}  // namespace memory_ceiling

// The bytes the process has allocated and not freed (the sanitizer's count when it
// keeps the heap, so that memory it holds back after a free does not count).
inline size_t AllocatedBytes() {
#ifdef KWZ_TEST_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = ::mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

// True when `work` returns true in a child process that never holds more than `bytes`
// of new memory and never asks SDL for a block larger than that.
inline bool RunsWithinMemory(size_t bytes, const std::function<bool()>& work) {
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    namespace mc = memory_ceiling;
    SDL_GetMemoryFunctions(&mc::realMalloc, &mc::realCalloc, &mc::realRealloc, &mc::realFree);
    mc::limit = bytes;
    SDL_SetMemoryFunctions(mc::Malloc, mc::Calloc, mc::Realloc, mc::realFree);
    rlimit cap{};
    ::getrlimit(RLIMIT_DATA, &cap);
    cap.rlim_cur = mc::DataBytes() + bytes;
    if (::setrlimit(RLIMIT_DATA, &cap) != 0) ::_exit(4);
    bool ok = false;
    try {
      ok = work();
    } catch (...) {
      ::_exit(2);
    }
    ::_exit(ok && !mc::exceeded ? 0 : 3);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace kwz::test
