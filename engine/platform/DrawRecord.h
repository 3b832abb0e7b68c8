#pragma once
// A new record of a draw with the blend, clip and target in force, for the display to
// complete with the draw's own arguments.
#include <optional>
#include <vector>

#include "platform/Display.h"

namespace kwz::platform {

inline RecordedDraw& RecordDraw(std::vector<RecordedDraw>& recorder, RecordedDraw::Kind kind,
                                const GpuTexture* texture, BlendMode blend,
                                const std::optional<IntRect>& clip, const GpuTexture* target) {
  RecordedDraw& r = recorder.emplace_back();
  r.Type = kind;
  r.Texture = texture;
  r.Blend = blend;
  r.Clip = clip;
  r.Target = target;
  return r;
}

}  // namespace kwz::platform
