#include "platform/LargePages.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace kwz::platform {

void AdviseLargePages([[maybe_unused]] void* p, [[maybe_unused]] std::size_t bytes) noexcept {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  // Must come before the pages are first touched, so that they are faulted in large.
  (void)::madvise(p, bytes, MADV_HUGEPAGE);
#endif
}

}  // namespace kwz::platform
