#include <kwz210/SpriteAnimate.h>

#include <algorithm>

#include <kwz210/Error.h>
#include <kwz210/Numbers.h>
#include "core/CoreState.h"
#include "core/FieldReader.h"
#include "sprites/AnimationParameters.h"
#include "sprites/AnimationPlay.h"
#include "sprites/DirectionCodes.h"
#include "sprites/MoveEngines.h"
#include "sprites/SpriteLayer.h"
#include "sprites/SpriteRecords.h"

namespace kwz {

namespace {

// Far beyond any real animation file (a thousand animations of 64 frames take under a
// megabyte) and small enough that the table it could describe stays modest.
constexpr int64_t kMaxAnimationFileBytes = int64_t{4} << 20;
// The fewest bytes an animation takes in a file: eight items of a digit and a separator.
constexpr int64_t kMinAnimationBytes = 16;
constexpr int32_t kMaxFrames = IndexedArray<int32_t, 1, 64>::kLast;

SpriteRecord& SpriteAt(int32_t sprite) { return SpriteLayer().SpriteTable[sprite]; }
const AnimRecord& AnimAt(int32_t index) { return State().AnimTable[index]; }

// The mode setters that start an entry from its first frame at a speed. The entry is
// looked up before the sprite changes, so a bad index leaves the sprite as it was.
SpriteRecord& Play(int32_t sprite, int32_t mode, int32_t index, float speed) {
  SpriteRecord& r = SpriteAt(sprite);
  const AnimRecord& e = AnimAt(index);
  r.AnimMode = mode;
  r.Speed = speed;
  r.AnimIndex = index;
  StartAnimation(r, e);
  return r;
}

constexpr int32_t kRepeat = 1, kCollide = 2, kHit = 3, kOnce = 4, kDirection = 5, kOnceThenTurnOff = 6,
                  kHitAndDirection = 7, kRepeatRoboMove = 8;
constexpr int32_t kDirectionCodes = IndexedArray<int32_t, 0, 8>::kCount;

// The next item of an animation file as a Long, rounded to the nearest whole number.
int32_t ReadLong(FieldReader& in, double add = 0) {
  const auto value = in.ItemReal();
  if (!value) Raise(err::InputPastEndOfFile, "SpriteAnimate.FileInit");
  return CLng(*value + add);
}

}  // namespace

void SpriteAnimate::Collide(int32_t Sprite, int32_t AnimIndex, float AnimSpeed) {
  Play(Sprite, kCollide, AnimIndex, AnimSpeed).CollideEnabled = false;
}

bool SpriteAnimate::Direction(int32_t Sprite, float StartDir, const std::string& Anim_Parameters) {
  SpriteRecord& r = SpriteAt(Sprite);
  const auto tokens = SplitAtCommas(Anim_Parameters);
  if (tokens.size() != 2 * kDirectionCodes) return false;
  IndexedArray<int32_t, 0, 8> indexes, speeds;
  for (int32_t k = 0; k < kDirectionCodes; ++k) {
    indexes[k] = CLng(LeadingNumber(tokens[2 * k]));
    speeds[k] = CLng(LeadingNumber(tokens[2 * k + 1]));
    // An entry the step would switch to must exist; 0 or below keeps the one playing.
    if (indexes[k] > 0) (void)AnimAt(indexes[k]);
  }
  const int32_t start = CLng(StartDir);
  const AnimRecord& e = AnimAt(indexes[start]);  // a start outside 0..8 raises error 9 here
  r.DirectionAnimIndex = indexes;
  r.DirectionAnimSpeed = speeds;
  r.AnimMode = kDirection;
  r.DirectionCode = start;
  r.LastDirectionCode = start;
  r.AnimIndex = indexes[start];
  r.Speed = static_cast<float>(speeds[start]);
  StartAnimation(r, e);
  return true;
}

void SpriteAnimate::Hit(int32_t Sprite, int32_t AnimIndex, float AnimSpeed, int32_t NewAnimIndex,
                        float NewAnimSpeed) {
  (void)AnimAt(NewAnimIndex);  // the entry that follows must exist too
  SpriteRecord& r = Play(Sprite, kHit, AnimIndex, AnimSpeed);
  r.NextAnimIndex = NewAnimIndex;
  r.NextAnimSpeed = NewAnimSpeed;
}

void SpriteAnimate::HitAndDirection(int32_t Sprite, int32_t AnimIndex, float AnimSpeed) {
  Play(Sprite, kHitAndDirection, AnimIndex, AnimSpeed);
}

void SpriteAnimate::Once(int32_t Sprite, int32_t AnimIndex, float AnimSpeed) {
  Play(Sprite, kOnce, AnimIndex, AnimSpeed);
}

float SpriteAnimate::Position(int32_t Sprite) const { return SpriteAt(Sprite).Position; }
void SpriteAnimate::Position(int32_t Sprite, float value) { SpriteAt(Sprite).Position = value; }

void SpriteAnimate::Repeat(int32_t Sprite, int32_t AnimIndex, float AnimSpeed, bool JustUpdateAnimIndex) {
  if (!JustUpdateAnimIndex) {
    Play(Sprite, kRepeat, AnimIndex, AnimSpeed);
    return;
  }
  // Switch the entry under the running position; the next step shows its frame.
  SpriteRecord& r = SpriteAt(Sprite);
  const AnimRecord& e = AnimAt(AnimIndex);
  r.AnimMode = kRepeat;
  r.AnimIndex = AnimIndex;
  TakeAnimGeometry(r, e);
}

void SpriteAnimate::Speed(int32_t Sprite, float value) { SpriteAt(Sprite).Speed = value; }
float SpriteAnimate::Speed(int32_t Sprite) const { return SpriteAt(Sprite).Speed; }

bool SpriteAnimate::FileInit(const std::string& FileNameOnly, float textureindeXOffset) {
  try {
    FieldReader in(State().MediaPath + FileNameOnly, kMaxAnimationFileBytes);
    if (!in.Ok()) return false;
    const int32_t count = ReadLong(in);
    if (count < 1 || (int64_t{count} * kMinAnimationBytes - 1) > in.Remaining()) return false;

    // Read into a new table and put it in place only when the whole file has been read;
    // the entries that stay in range start from what they hold (their names, and frames
    // beyond a shorter animation).
    const auto& current = State().AnimTable;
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
    State().AnimTable = std::move(table);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

int32_t SpriteAnimate::GetAnim(int32_t Sprite) const { return SpriteAt(Sprite).AnimIndex; }
bool SpriteAnimate::IsAnimating(int32_t Sprite) const {
  const SpriteRecord& r = SpriteAt(Sprite);
  return r.Enabled > 0 && r.AnimMode != 0;
}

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
  auto& table = State().AnimTable;
  if (Index > table.Last()) table.Resize(Index);
  AnimRecord& entry = table[Index];
  entry.name.clear();
  StoreAnimation(entry, SrcX, SrcY, FrameWidth, FrameHeight, frames, Reverse);
  return true;
}

void SpriteAnimate::Off(int32_t Sprite) { SpriteAt(Sprite).AnimMode = 0; }

void SpriteAnimate::Pause(int32_t Sprite) {
  SpriteRecord& r = SpriteAt(Sprite);
  r.PausedAnimMode = r.AnimMode;
  r.AnimMode = 0;
}

void SpriteAnimate::Continue(int32_t Sprite) {
  SpriteRecord& r = SpriteAt(Sprite);
  r.AnimMode = r.PausedAnimMode;
}

void SpriteAnimate::SetFrameIndex(int32_t Sprite, int32_t XFrame, int32_t YFrame) {
  SpriteRecord& r = SpriteAt(Sprite);
  r.XFrame = XFrame;
  r.YFrame = YFrame;
}

void SpriteAnimate::OnceThenTurnOff(int32_t Sprite, int32_t AnimIndex, float AnimSpeed) {
  Play(Sprite, kOnceThenTurnOff, AnimIndex, AnimSpeed);
}

void SpriteAnimate::RepeatRoboMove(int32_t Sprite, int32_t AnimIndex, float RoboSpeed, float RoboSpeedTarget,
                                   float XDir, float YDir, float XMin, float YMin, float XMax, float YMax,
                                   float Length) {
  SpriteRecord& r = SpriteAt(Sprite);
  const AnimRecord& e = AnimAt(AnimIndex);
  StartRoboJumps(r, RoboSpeed, RoboSpeedTarget, XDir, YDir, XMin, YMin, XMax, YMax, Length);
  r.EngineType = 0;  // this mode moves the sprite itself
  r.AnimMode = kRepeatRoboMove;
  r.AnimIndex = AnimIndex;
  StartAnimation(r, e);
  r.Speed = 0;  // one frame a jump, not by speed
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
