#include <kwz210/SpriteEngine.h>

#include <cmath>
#include <limits>

#include <kwz210/Error.h>
#include <kwz210/Numbers.h>
#include "core/CoreState.h"
#include "core/FieldReader.h"
#include "core/Log.h"
#include "sprites/MoveEngines.h"
#include "sprites/SpriteLayer.h"

namespace kwz {

namespace {

// Far beyond any real spline file; the segments it could describe stay a few megabytes.
constexpr int64_t kMaxSplineFileBytes = int64_t{4} << 20;
// The fewest bytes a segment takes in a file: eight items of a digit and a separator.
constexpr int64_t kMinSegmentBytes = 16;

// A spline value as the table keeps it: floored, also below zero.
float Floored(double value) {
  const double floored = std::floor(value);
  if (!(std::fabs(floored) <= std::numeric_limits<float>::max())) Raise(err::Overflow, "SpriteEngine.SplineLoad");
  return static_cast<float>(floored);
}

double ReadItem(FieldReader& in) {
  const auto value = in.ItemReal();
  if (!value) Raise(err::InputPastEndOfFile, "SpriteEngine.SplineLoad");
  return *value;
}

SpriteRecord& Record(int32_t sprite) { return SpriteLayer().SpriteTable[sprite]; }

// Walks StartSprite..EndSprite upward and stops at the first sprite that matches.
template <class Match>
bool AnyInRange(int32_t startSprite, int32_t endSprite, Match match) {
  for (int64_t s = startSprite; s <= endSprite; ++s) {
    if (match(Record(static_cast<int32_t>(s)))) return true;
  }
  return false;
}

}  // namespace

bool SpriteEngine::IsMoving(int32_t Sprite) const { return Record(Sprite).EngineType != engine_code::None; }

bool SpriteEngine::IsAnyOfTheseDelaying(int32_t StartSprite, int32_t EndSprite) const {
  return AnyInRange(StartSprite, EndSprite, [](const SpriteRecord& r) { return r.Delay > 0; });
}

bool SpriteEngine::IsAnyOfTheseOnOrDelaying(int32_t StartSprite, int32_t EndSprite) const {
  return AnyInRange(StartSprite, EndSprite, [](const SpriteRecord& r) { return r.Enabled > 0 || r.Delay > 0; });
}

void SpriteEngine::SetMiscAddXY(float DirX, float DirY) {
  SpriteLayer().MiscAddX = DirX;
  SpriteLayer().MiscAddY = DirY;
}

void SpriteEngine::Delay(int32_t Sprite, int32_t value) {
  SpriteRecord& r = Record(Sprite);
  if (value <= 0) {
    // A delay already running is cancelled, but the sprite it switched off stays off.
    r.PendingEngineType = engine_code::None;
    r.Delay = 0;
    return;
  }
  r.Enabled = 0;
  r.PendingEngineType = r.EngineType;
  r.Delay = value;
}

int32_t SpriteEngine::Delay(int32_t Sprite) const { return Record(Sprite).Delay; }

int32_t SpriteEngine::GetEngineType(int32_t Sprite) const { return Record(Sprite).EngineType; }

void SpriteEngine::UpdateToXY(int32_t Sprite, float Xpos, float Ypos) {
  SpriteRecord& r = Record(Sprite);
  r.TargetX = Xpos;
  r.TargetY = Ypos;
}

void SpriteEngine::TurnOffMovement(int32_t Sprite) { Record(Sprite).EngineType = engine_code::None; }

bool SpriteEngine::SplineLoad(const std::string& FileNameOnly) {
  try {
    FieldReader in(State().MediaPath + FileNameOnly, kMaxSplineFileBytes);
    if (!in.Ok()) Raise(err::FileNotFound, "SpriteEngine.SplineLoad");
    const int32_t count = CLng(ReadItem(in));
    if (count < 0 || (int64_t{count} * kMinSegmentBytes - 1) > in.Remaining())
      Raise(err::InputPastEndOfFile, "SpriteEngine.SplineLoad");
    // Read into a new table and put it in place only when every segment has been read.
    IndexedTable<SplineSegmentRecord, 0> table(count);
    for (int32_t k = 1; k <= count; ++k) {
      SplineSegmentRecord& s = table[k];
      for (float* field : {&s.StartX, &s.StartY, &s.Bend1X, &s.Bend1Y, &s.StopX, &s.StopY, &s.Bend2X, &s.Bend2Y})
        *field = Floored(ReadItem(in));
    }
    SpriteLayer().SplineTable = std::move(table);
    return true;
  } catch (const std::exception&) {
    WriteLog("Error: (SplineLoad)");
    return false;
  }
}

void SpriteEngine::SplineAdd(int32_t Index, float StartX, float StartY, float Bend1X, float Bend1Y, float StopX,
                             float StopY, float Bend2X, float Bend2Y) {
  if (Index < 0) detail::RaiseIndexOutOfRange();
  auto& table = SpriteLayer().SplineTable;
  if (Index > table.Last()) table.Resize(Index);
  table[Index] = SplineSegmentRecord{std::floor(StartX), std::floor(StartY), std::floor(Bend1X), std::floor(Bend1Y),
                                     std::floor(StopX),  std::floor(StopY),  std::floor(Bend2X), std::floor(Bend2Y)};
}

KWZXY SpriteEngine::GetMoveDirection(int32_t Sprite) const {
  const SpriteRecord& r = Record(Sprite);
  return KWZXY{r.XDir, r.YDir};
}

}  // namespace kwz
