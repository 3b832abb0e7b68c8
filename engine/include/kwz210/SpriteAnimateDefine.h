#pragma once
// Named animations: appended to the engine-wide animation table under a name, and found
// again by it.
#include <cstdint>
#include <string>

#include <kwz210/Export.h>
#include <kwz210/Object.h>

namespace kwz {

class KWZ_API SpriteAnimateDefine {
 public:
  explicit SpriteAnimateDefine(ServiceKey) {}

  // Appends an animation named `name` (no check for a name already present) from
  // comma-separated cell pairs and texture slots, the last pair first with Reverse. When
  // the strings do not hold AnimLength frames of 1 to 64 the failure goes to the log, the
  // table stays as it was and the result is False.
  bool Add(const std::string& name, int32_t SrcX, int32_t SrcY, int32_t FrameWidth, int32_t FrameHeight,
           int32_t AnimLength, const std::string& Frame_Parameters, const std::string& Texture_Parameters,
           bool Reverse = false);
  // The first entry whose name equals `name` ignoring case; 0 when there is none.
  int32_t GetIndex(const std::string& name) const;
};

}  // namespace kwz
