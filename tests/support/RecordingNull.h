#pragma once
// The display of tests and benchmarks that need no renderer: a recording display around
// a null one, so every draw is kept and textures keep their pixels.
#include <cstdint>
#include <memory>

#include "platform/NullDisplay.h"
#include "platform/RecordingDisplay.h"

namespace kwz::test {

using platform::MemoryTexture;
using platform::RecordingDisplay;

inline std::shared_ptr<RecordingDisplay> MakeRecordingDisplay(int32_t width = 640, int32_t height = 480) {
  return std::make_shared<RecordingDisplay>(std::make_unique<platform::NullDisplay>(width, height));
}

// The null display inside one made by MakeRecordingDisplay.
inline platform::NullDisplay& NullInside(RecordingDisplay& display) {
  return dynamic_cast<platform::NullDisplay&>(display.Inner());
}

}  // namespace kwz::test
