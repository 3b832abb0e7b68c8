#include "SpriteAnimate.h"

#include <algorithm>

#include "Error.h"
#include "Numbers.h"
#include "core/EngineState.h"
#include "core/FieldReader.h"
#include "sprites/AnimationParameters.h"

namespace kwz {

namespace {

// Far beyond any real animation file (a thousand animations of 64 frames take under a
// megabyte) and small enough that the table it could describe stays modest.
constexpr int64_t kMaxAnimationFileBytes = int64_t{4} << 20;
// The fewest bytes an animation takes in a file: eight items of a digit and a separator.
constexpr int64_t kMinAnimationBytes = 16;
constexpr int32_t kMaxFrames = IndexedArray<int32_t, 1, 64>::kLast;

SpriteRecord& SpriteAt(int32_t sprite) { return State().Sprites.SpriteTable[sprite]; }

// The next item of an animation file as a Long, rounded to the nearest whole number.
int32_t ReadLong(FieldReader& in, double add = 0) {
  const auto value = in.ItemReal();
  if (!value) Raise(err::InputPastEndOfFile, "SpriteAnimate.FileInit");
  return CLng(*value + add);
}

}  // namespace

bool SpriteAnimate::FileInit(const std::string& FileNameOnly, float textureindeXOffset) {
  try {
    FieldReader in(State().MediaPath + FileNameOnly, kMaxAnimationFileBytes);
    if (!in.Ok()) return false;
    const int32_t count = ReadLong(in);
    if (count < 1 || (int64_t{count} * kMinAnimationBytes - 1) > in.Remaining()) return false;

    // Read into a new table and put it in place only when the whole file has been read;
    // the entries that stay in range start from what they hold (their names, and frames
    // beyond a shorter animation).
    const auto& current = State().Sprites.AnimTable;
    IndexedTable<AnimRecord> table(count);
    for (int32_t k = 1; k <= std::min(count, current.Last()); ++k) table[k] = current[k];
    for (int32_t k = 1; k <= count; ++k) {
      AnimRecord& entry = table[k];
      entry.SrcX = ReadLong(in);
      entry.SrcY = ReadLong(in);
      entry.FrameWidth = ReadLong(in);
      entry.FrameHeight = ReadLong(in);
      entry.AnimLength = ReadLong(in);
      // The entry holds 64 frames; a longer animation cannot be stored.
      if (entry.AnimLength < 1 || entry.AnimLength > kMaxFrames) return false;
      for (int32_t j = 1; j <= entry.AnimLength; ++j) {
        entry.XFrame[j] = ReadLong(in);
        entry.YFrame[j] = ReadLong(in);
      }
      for (int32_t j = 1; j <= entry.AnimLength; ++j) entry.Texture[j] = ReadLong(in, textureindeXOffset);
      entry.Defined = true;
    }
    State().Sprites.AnimTable = std::move(table);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

int32_t SpriteAnimate::GetAnim(int32_t Sprite) const { return SpriteAt(Sprite).AnimIndex; }
int32_t SpriteAnimate::GetFrameHeight(int32_t Sprite) const { return SpriteAt(Sprite).Height; }

KWZXY SpriteAnimate::GetFrameIndex(int32_t Sprite) const {
  const SpriteRecord& r = SpriteAt(Sprite);
  return KWZXY{static_cast<float>(r.XFrame), static_cast<float>(r.YFrame)};
}

int32_t SpriteAnimate::GetFrameWidth(int32_t Sprite) const { return SpriteAt(Sprite).Width; }

bool SpriteAnimate::Add(int32_t Index, int32_t SrcX, int32_t SrcY, int32_t FrameWidth, int32_t FrameHeight,
                        int32_t AnimLength, const std::string& Frame_Parameters,
                        const std::string& Texture_Parameters, bool Reverse) {
  AnimFrames frames;
  const AnimParameterCheck check = ReadAnimParameters(AnimLength, Frame_Parameters, Texture_Parameters, frames);
  if (check != AnimParameterCheck::Ok) {
    LogAnimParameterFailure("Error. (Animate.Add)", check);
    return false;
  }
  if (Index < 1) detail::RaiseIndexOutOfRange();
  auto& table = State().Sprites.AnimTable;
  if (Index > table.Last()) table.Resize(Index);
  AnimRecord& entry = table[Index];
  entry.name.clear();
  StoreAnimation(entry, SrcX, SrcY, FrameWidth, FrameHeight, frames, Reverse);
  return true;
}

void SpriteAnimate::SetFrameIndex(int32_t Sprite, int32_t XFrame, int32_t YFrame) {
  SpriteRecord& r = SpriteAt(Sprite);
  r.XFrame = XFrame;
  r.YFrame = YFrame;
}

void SpriteAnimate::SetFrame(int32_t Sprite, int32_t Texture, int32_t SrcX, int32_t SrcY, int32_t Width,
                             int32_t Height, int32_t XFrame, int32_t YFrame) {
  SpriteRecord& r = SpriteAt(Sprite);
  r.Texture = Texture;
  r.SrcX = SrcX;
  r.SrcY = SrcY;
  r.Width = Width;
  r.Height = Height;
  r.XFrame = XFrame;
  r.YFrame = YFrame;
}

}  // namespace kwz
