#pragma once
// Memory for the engine's large tables. The frame pass visits every sprite record once a
// frame, one record per page on ordinary pages; backing large tables with huge pages
// takes most of the address-translation misses out of that walk.
#include <cstddef>

namespace kwz::platform {

// The size from which a table is worth huge pages, and their alignment.
inline constexpr std::size_t kLargePageBytes = std::size_t{2} << 20;

// Asks the system to back [p, p + bytes) with huge pages; only a hint, never fails.
void AdviseLargePages(void* p, std::size_t bytes) noexcept;

}  // namespace kwz::platform
