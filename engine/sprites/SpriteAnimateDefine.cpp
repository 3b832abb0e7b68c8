/*
 * Registers named animations in the shared animation table and looks them up by name. The
 * parameters are read and checked into a local frame set first, so a rejected definition is logged
 * and returns false with the table untouched.
 */
#include <kwz210/SpriteAnimateDefine.h>

#include "core/CoreState.h"
#include "sprites/AnimationParameters.h"
#include "sprites/SpriteRecords.h"

namespace kwz {

bool SpriteAnimateDefine::Add(const std::string& name, int32_t SrcX, int32_t SrcY, int32_t FrameWidth,
                              int32_t FrameHeight, int32_t AnimLength, const std::string& Frame_Parameters,
                              const std::string& Texture_Parameters, bool Reverse) {
  AnimFrames frames;
  const AnimParameterCheck check = ReadAnimParameters(AnimLength, Frame_Parameters, Texture_Parameters, frames);
  if (check != AnimParameterCheck::Ok) {
    // The log has always told the count mismatch apart by its label.
    LogAnimParameterFailure(check == AnimParameterCheck::LengthMismatch ? "Error. (AnimateDefine Add)"
                                                                         : "Error. (AnimateDefine.Add)",
                            check);
    return false;
  }
  auto& table = State().AnimTable;
  // New entries go on the end: with a last index of 4, the table grows to 5 and entry 5 is filled.
  // Names are not compared here, so adding a name again appends another entry.
  const int32_t index = table.Last() + 1;
  table.Resize(index);
  AnimRecord& entry = table[index];
  entry.name = name;
  StoreAnimation(entry, SrcX, SrcY, FrameWidth, FrameHeight, frames, Reverse);
  return true;
}

int32_t SpriteAnimateDefine::GetIndex(const std::string& name) const { return FindAnimIndex(name); }

}  // namespace kwz
