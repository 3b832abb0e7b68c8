// The spline engine: a sprite flies a run of cubic segments of the spline table,
// SplineFirst..SplineLast, each in about 1 / SplineSpeed ms whatever its length. The
// current segment is copied into the sprite, shifted and reflected, so a table loaded
// later changes only the segments the sprite reaches afterwards.
#include <cmath>

#include <kwz210/Numbers.h>
#include <kwz210/SpriteEngine.h>
#include "core/CoreState.h"
#include "core/Globals.h"
#include "core/IndexedTable.h"
#include "sprites/MoveEngines.h"
#include "sprites/SpriteLayer.h"

namespace kwz {

namespace {

// A table x or y as the sprite flies it: reflected across the screen when asked, then
// shifted by the sprite's whole-number offset.
float PlaceOf(float v, bool reflect, int32_t screenSize, float offset) {
  const double placed = reflect ? (screenSize - 1.0) - v + offset : double{v} + offset;
  return static_cast<float>(placed);
}

// The cubic through Start (P0), Bend1 (P1), Bend2 (P2) and Stop (P3) at t, in double.
float Bezier(double t, float p0, float p1, float p2, float p3) {
  const double u = 1.0 - t;
  return static_cast<float>(u * u * u * p0 + 3.0 * u * u * t * p1 + 3.0 * u * t * t * p2 + t * t * t * p3);
}

}  // namespace

void TurnToDirectionOfTravel(SpriteRecord& r) {
  // Only past RotateUpdateStep pixels, so a slow sprite's small steps do not jitter it.
  const bool moved = r.X != r.RotateLastX || r.Y != r.RotateLastY;
  if (moved && GetDistancePx(r.RotateLastX, r.RotateLastY, r.X, r.Y) > static_cast<float>(r.RotateUpdateStep)) {
    r.Rotate = GetAngleDeg(r.RotateLastX, r.RotateLastY, r.X, r.Y);
    r.RotateLastX = r.X;
    r.RotateLastY = r.Y;
  }
}

void LoadSplineSegment(SpriteRecord& r) {
  const CoreState& s = State();
  const SplineSegmentRecord& from = SpriteLayer().SplineTable[r.SplineIndex];
  const auto x = [&](float v) { return PlaceOf(v, r.SplineMirror, s.ScreenWidth, r.EngineXOffset); };
  const auto y = [&](float v) { return PlaceOf(v, r.SplineFlip, s.ScreenHeight, r.EngineYOffset); };
  r.SplineSegment = SplineSegmentRecord{x(from.StartX), y(from.StartY), x(from.Bend1X), y(from.Bend1Y),
                                        x(from.StopX),  y(from.StopY),  x(from.Bend2X), y(from.Bend2Y)};
  r.X = r.SplineSegment.StartX;
  r.Y = r.SplineSegment.StartY;
}

EngineEnd StepSpline(SpriteRecord& r, float delta) {
  const float t = r.SplineStep + r.SplineSpeed * delta;
  r.SplineStep = t;
  const SplineSegmentRecord& seg = r.SplineSegment;
  // Not clamped: the frame that carries t past 1 lands a little beyond the stop point,
  // and is then put on it.
  r.X = Bezier(t, seg.StartX, seg.Bend1X, seg.Bend2X, seg.StopX);
  r.Y = Bezier(t, seg.StartY, seg.Bend1Y, seg.Bend2Y, seg.StopY);
  EngineEnd end = EngineEnd::Running;
  if (t >= 1) {
    r.X = seg.StopX;
    r.Y = seg.StopY;
    // The part of t beyond 1 is dropped: every segment starts again at 0.
    if (r.SplineIndex < r.SplineLast) {
      r.SplineIndex = r.SplineIndex + 1;
      LoadSplineSegment(r);
      r.SplineStep = 0;
    } else if (r.SplineRepeat) {
      r.SplineIndex = r.SplineFirst;
      LoadSplineSegment(r);
      r.SplineStep = 0;
    } else {
      end = r.SplineLeaveOn ? EngineEnd::Stop : EngineEnd::TurnOff;
    }
  }
  if (r.EngineFlag) TurnToDirectionOfTravel(r);
  return end;
}

void SpriteEngine::Spline(int32_t Sprite, int32_t FirstIndex, int32_t LastIndex, float Speed, float OffsetX,
                          float OffsetY, bool Repeat, bool LeaveOn, bool Mirror, bool Flip, bool RotateToDirection,
                          float RotateUpdateStep) {
  // Both ends of the run must be segments of the table, so no step reads outside it.
  const auto& table = SpriteLayer().SplineTable;
  if (!table.Contains(FirstIndex) || !table.Contains(LastIndex)) detail::RaiseIndexOutOfRange();
  const int32_t updateStep = CLng(RotateUpdateStep);
  SpriteRecord& r = SpriteLayer().SpriteTable[Sprite];
  r.EngineType = engine_code::Spline;
  r.SplineMirror = Mirror;
  r.SplineFlip = Flip;
  // A reflected path is shifted the other way, so the offset reflects with it.
  const float ox = std::floor(OffsetX);
  const float oy = std::floor(OffsetY);
  r.EngineXOffset = Mirror ? -ox : ox;
  r.EngineYOffset = Flip ? -oy : oy;
  r.SplineIndex = FirstIndex;
  LoadSplineSegment(r);
  r.SplineRepeat = Repeat;
  r.SplineLeaveOn = LeaveOn;
  r.SplineSpeed = Speed;
  r.SplineFirst = FirstIndex;
  r.SplineLast = LastIndex;
  r.SplineStep = 0;
  r.EngineFlag = RotateToDirection;
  r.RotateLastX = r.X;
  r.RotateLastY = r.Y;
  r.RotateUpdateStep = updateStep;
}

}  // namespace kwz
