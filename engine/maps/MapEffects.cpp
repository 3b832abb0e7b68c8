// Tile effects: the setters and the step that the drawing members run for each tile.
#include <cmath>

#include <kwz210/Map.h>
#include <kwz210/Numbers.h>
#include "core/CoreState.h"
#include "core/Globals.h"
#include "maps/MapCells.h"
#include "maps/TileEffects.h"
#include "sprites/SpriteLayer.h"

namespace kwz {

namespace {

using maps::M;
using maps::TileAt;
using maps::View;

// A style number taken to the nearest whole number; one beyond any Long is no style.
int32_t StyleOf(float style) {
  // NaN fails both comparisons and becomes -1 as well. Oscillate treats -1 as a style that changes
  // nothing.
  const double r = RoundHalfEven(style);
  return (r >= -2147483648.0 && r <= 2147483647.0) ? static_cast<int32_t>(r) : -1;
}

// Exact on purpose of the pending flag: 2.4 runs as style 2 and clears the tile at its end, but
// until then the tile still reads as its number.
bool Removes(float style) { return style == 2.0f || style == 5.0f || style == 8.0f; }

// Rest puts the neutral value back, Stop keeps the value reached, and Clear empties the tile.
enum class Outcome { Running, Rest, Stop, Clear };

// One step of an oscillating value in the given style; how the effect ends, if it does.
Outcome Oscillate(float& value, float& dir, float min, float max, float& length, int32_t style) {
  const float delta = State().Delta;
  switch (style) {
    case 0:
    case 1:
    case 2:
      // Styles 0 to 2 wrap round, dropping the overshoot: in the range 0 to 1, 0.95 plus a step of
      // 0.1 restarts at 0.
      value += dir * delta;
      if (value > max)
        value = min;
      else if (value < min)
        value = max;
      break;
    case 3:
    case 4:
    case 5:
      value += dir * delta;
      if (value > max || value < min) {
        // Styles 3 to 5 swing back and forth. The step that crossed the limit is undone by the
        // reversed one, so 0.95 goes to 1.05 and back to 0.95 instead of landing on the limit.
        dir = -dir;
        value += dir * delta;
      }
      break;
    case 6:
    case 7:
    case 8:
      value += dir * delta;
      if (value > max || value < min) {
        // Styles 6 to 8 make a single run and end exactly on the limit they cross. Their length is
        // not counted down.
        value = value > max ? max : min;
        return style == 6 ? Outcome::Stop : style == 7 ? Outcome::Rest : Outcome::Clear;
      }
      return Outcome::Running;
    default:
      return Outcome::Running;
  }
  // Styles 0 and 3 have no time limit; the styles left count down and end once less than 1
  // remains. A length of 100 with a Delta of 16 is at 4 after six steps and ends on the seventh.
  if (style == 0 || style == 3) return Outcome::Running;
  length -= delta;
  if (length >= 1.0f) return Outcome::Running;
  return (style == 1 || style == 4) ? Outcome::Rest : Outcome::Clear;
}

// The number and the pending mark go together: ReadTile already gave 0 for a pending tile and
// gives 0 afterwards.
void ClearTile(MapTile& tile, Bool16& flag) {
  tile.Value = 0;
  tile.RemovePending = false;
  flag = false;
}

// A plain effect (scale, alpha, rotation); false when it cleared the tile.
bool StepValue(MapTile& tile, float& value, Bool16& flag, float& dir, float min, float max, float& length,
               int32_t style, float neutral) {
  switch (Oscillate(value, dir, min, max, length, style)) {
    case Outcome::Running:
      return true;
    case Outcome::Rest:
      value = neutral;
      flag = false;
      return true;
    case Outcome::Stop:
      flag = false;
      return true;
    case Outcome::Clear:
      ClearTile(tile, flag);
      return false;
  }
  return true;
}

// The tile turns toward its sprite: from the tile's centre on screen to the sprite's
// position (or the centre of its cell) relative to the camera.
void Aim(MapTile& tile, float centreX, float centreY) {
  const MapState& m = M();
  const double halfW = m.TileWidth / 2, halfH = m.TileHeight / 2;
  const float tx = static_cast<float>((centreX - halfW * tile.Scaled) + halfW);
  const float ty = static_cast<float>((centreY - halfH * tile.Scaled) + halfH);
  // In this style RotateLength carries the sprite's number, put there by SetRotateToSprite.
  const SpriteRecord& s = SpriteLayer().SpriteTable[CLng(tile.RotateLength)];
  double sx = s.X, sy = s.Y;
  if (s.OriginTopLeft) {
    sx += s.Width / 2;
    sy += s.Height / 2;
  }
  const MapViewRecord& view = View();
  // Taking the camera away turns the sprite's map position into a screen position, to match the
  // tile's centre.
  tile.Rotate = GetAngleDeg(tx, ty, static_cast<float>(std::floor(sx - view.X)), static_cast<float>(std::floor(sy - view.Y)));
}

bool StepAnimation(MapTile& tile) {
  const Outcome outcome =
      Oscillate(tile.AnimValue, tile.AnimDir, tile.AnimStart, tile.AnimEnd, tile.AnimLength, tile.AnimStyle);
  if (outcome == Outcome::Clear) {
    ClearTile(tile, tile.IsAnimating);
    return false;
  }
  // Style 7 rewinds the running value first, so the number comes from it through IntL. Styles 1
  // and 4 take theirs from AnimStart through CLng below. Style 6 keeps the number reached at the
  // limit.
  if (outcome == Outcome::Rest && tile.AnimStyle == 7) tile.AnimValue = tile.AnimStart;
  tile.Value = IntL(tile.AnimValue);
  if (outcome == Outcome::Rest && tile.AnimStyle != 7) tile.Value = CLng(tile.AnimStart);
  if (outcome != Outcome::Running) tile.IsAnimating = false;
  return true;
}

}  // namespace

namespace tiles {

// Scaling is stepped before rotation because Aim uses the tile's scale. The first effect that
// clears the tile ends the step with false, and the remaining effects are skipped.
bool StepEffects(MapTile& t, float centreX, float centreY) {
  if (t.IsScaling && !StepValue(t, t.Scaled, t.IsScaling, t.ScaleDir, t.ScaleMin, t.ScaleMax, t.ScaleLength,
                                t.ScaleStyle, 1.0f))
    return false;
  if (t.IsRotating) {
    // Style 9 bypasses Oscillate, so it has no countdown; it goes on until the rotation is
    // switched off or replaced.
    if (t.RotateStyle == 9)
      Aim(t, centreX, centreY);
    else if (!StepValue(t, t.Rotate, t.IsRotating, t.RotateDir, t.RotateMin, t.RotateMax, t.RotateLength,
                        t.RotateStyle, 0.0f))
      return false;
  }
  if (t.IsAlphaFading && !StepValue(t, t.Alpha, t.IsAlphaFading, t.AlphaDir, t.AlphaMin, t.AlphaMax, t.AlphaLength,
                                    t.AlphaStyle, 255.0f))
    return false;
  if (t.IsAnimating && !StepAnimation(t)) return false;
  return true;
}

void Shake(MapTile& tile, float& dx, float& dy) {
  const CoreState& s = State();
  dx = dy = 0;
  tile.ShakeTimer += s.Delta;
  // The offset is non-zero only on the call where the timer runs out. With ShakeSpeedMS 50 and a
  // Delta of 16 the timer reads 16, 32, 48, 64, so the fourth call jolts the tile and the next
  // returns it to its place.
  if (tile.ShakeTimer >= tile.ShakeSpeedMS) {
    tile.ShakeTimer = 0;
    int32_t a = RandomRange(0, 359) + 270;
    // Brings the angle back into one turn: a roll of 100 makes 370, which becomes 10.
    if (a > 360) a -= 360;
    const double radians = a * s.Pi / 180.0;
    dx = static_cast<float>(std::floor(tile.ShakeVelocity * std::cos(radians)));
    dy = static_cast<float>(std::floor(tile.ShakeVelocity * std::sin(radians)));
  }
  // A length of 0 or less at the start skips the countdown, so the shake runs until it is switched
  // off.
  if (tile.ShakeLength > 0) {
    tile.ShakeLength -= s.Delta;
    if (tile.ShakeLength < 1.0f) tile.IsShaking = false;
  }
}

// Resets the look and the running flags but not the number, the IDs or the effect parameters.
// Dropping RemovePending makes a tile that was due for removal read as its number again.
void ClearEffects(MapTile& tile) {
  tile.Alpha = 255.0f;
  tile.Rotate = 0;
  tile.Scaled = 1.0f;
  tile.IsScaling = tile.IsAlphaFading = tile.IsRotating = false;
  tile.IsAnimating = tile.IsShaking = tile.RemovePending = false;
}

}  // namespace tiles

namespace {

// The fields of one oscillating effect of a tile.
struct EffectFields {
  // These refer to the tile's own fields, so StartEffect writes straight into the tile.
  float& Dir;
  float& Min;
  float& Max;
  float& Length;
  int32_t& Style;
  Bool16& Running;
};

// Starts an effect whose range is held to 0..highest; the removing styles (exactly 2, 5
// or 8) make the tile read as empty until the effect ends.
void StartEffect(MapTile& t, EffectFields e, float dir, float min, float max, float highest, float length,
                 float style) {
  e.Dir = dir;
  // Just the range is limited, not the starting value. A scale started at 3 with a maximum of 1 is
  // brought in by the first step, which in style 0 drops it to the minimum.
  e.Min = min < 0 ? 0 : min;
  e.Max = max > highest ? highest : max;
  e.Length = length;
  e.Style = StyleOf(style);
  e.Running = true;
  if (Removes(style)) t.RemovePending = true;
}

}  // namespace

void Map::SetScaling(float Xpos, float Ypos, float StartingScale, float StartingDir, float Min, float Max, float Length,
                     float Style, int32_t Layer) {
  MapTile& t = TileAt(Xpos, Ypos, Layer);
  t.Scaled = StartingScale;
  StartEffect(t, {t.ScaleDir, t.ScaleMin, t.ScaleMax, t.ScaleLength, t.ScaleStyle, t.IsScaling}, StartingDir, Min, Max,
              1.0f, Length, Style);
}

void Map::SetAlphaFading(float Xpos, float Ypos, float StartingAlpha, float StartingDir, float Min, float Max,
                         float Length, float Style, int32_t Layer) {
  MapTile& t = TileAt(Xpos, Ypos, Layer);
  t.Alpha = StartingAlpha;
  StartEffect(t, {t.AlphaDir, t.AlphaMin, t.AlphaMax, t.AlphaLength, t.AlphaStyle, t.IsAlphaFading}, StartingDir, Min,
              Max, 255.0f, Length, Style);
}

void Map::SetRotating(float Xpos, float Ypos, float StartingRotate, float StartingDir, float Min, float Max,
                      float Length, float Style, int32_t Layer) {
  MapTile& t = TileAt(Xpos, Ypos, Layer);
  // A start of -1 or less keeps the tile's present angle.
  if (StartingRotate > -1.0f) t.Rotate = StartingRotate;
  // The limit of 719 lets a range cross the full turn: 350 to 370 swings the tile evenly about
  // upright.
  StartEffect(t, {t.RotateDir, t.RotateMin, t.RotateMax, t.RotateLength, t.RotateStyle, t.IsRotating}, StartingDir,
              Min, Max, 719.0f, Length, Style);
}

void Map::SetRotateToSprite(float Xpos, float Ypos, int32_t Sprite, int32_t Layer) {
  MapTile& t = TileAt(Xpos, Ypos, Layer);
  // The length field is reused for the sprite number, so a later SetRotating overwrites the
  // target.
  t.RotateLength = static_cast<float>(Sprite);
  t.RotateStyle = 9;
  t.IsRotating = true;
}

void Map::SetAnimating(float Xpos, float Ypos, float StartingDir, float StartValue, float EndValue, float Length,
                       float Style, int32_t Layer) {
  MapTile& t = TileAt(Xpos, Ypos, Layer);
  // Set here without StartEffect, whose limits would not suit tile numbers; start and end are
  // stored as given.
  t.AnimValue = t.AnimStart = StartValue;
  t.AnimDir = StartingDir;
  t.AnimEnd = EndValue;
  t.AnimLength = Length;
  t.AnimStyle = StyleOf(Style);
  t.IsAnimating = true;
  if (Removes(Style)) t.RemovePending = true;
}

void Map::SetShaking(float Xpos, float Ypos, float Velocity, float SpeedMS, float Length, int32_t Layer) {
  MapTile& t = TileAt(Xpos, Ypos, Layer);
  t.ShakeVelocity = Velocity;
  t.ShakeSpeedMS = SpeedMS;
  t.ShakeLength = Length;
  // The first jolt comes after a full interval, not at once.
  t.ShakeTimer = 0;
  t.IsShaking = true;
}

namespace {
// Visits the map's own tiles of a layer, row by row.
template <class F>
void ForEachTile(int32_t layer, F&& visit) {
  MapState& m = M();
  // Without a map the whole-layer members do nothing.
  if (!m.MapInitialized) return;
  maps::ForEachMapCell(m, [&](int32_t column, int32_t row) { visit(m.Tiles(layer, column, row)); });
}
}  // namespace

// Running effects are not stopped; a scaling tile carries on from the new value.
void Map::SetScaleOnAll(float ScaleValue, int32_t Layer) {
  ForEachTile(Layer, [&](MapTile& t) { t.Scaled = ScaleValue; });
}
void Map::SetRotateOnAll(float Rotate, int32_t Layer) {
  ForEachTile(Layer, [&](MapTile& t) { t.Rotate = Rotate; });
}
void Map::SetAlphaOnAll(float TileAlpha, int32_t Layer) {
  ForEachTile(Layer, [&](MapTile& t) { t.Alpha = TileAlpha; });
}
void Map::FxOff(float Xpos, float Ypos, int32_t Layer) { tiles::ClearEffects(TileAt(Xpos, Ypos, Layer)); }
void Map::FxOffAll(int32_t Layer) { ForEachTile(Layer, tiles::ClearEffects); }

}  // namespace kwz
