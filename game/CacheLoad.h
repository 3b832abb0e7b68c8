#pragma once
// The load-on-first-use step that the texture and sound caches share.
#include <cstdint>
#include <functional>
#include <string>

#include "SlotCache.h"

namespace vantorel {

// The slot of name in cache; on first use loads fileName into NextIndex, runs loaded on
// the new slot and stores it. A load that returns False or raises calls fail with the
// cache's error number (76) and gives 0.
int32_t LoadThroughCache(SlotCache& cache, const std::string& fileName, const std::string& name,
                         const std::function<bool(int32_t, const std::string&)>& load,
                         const std::function<void(int32_t)>& loaded, const std::function<void(int32_t)>& fail);

// The error number the caches report for a file that would not load.
inline constexpr int32_t CacheLoadError = 76;

}  // namespace vantorel
