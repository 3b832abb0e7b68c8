// Engines that follow a script: FrameMove runs round the edges of a rectangle, corner to
// corner; RoboMove moves in whole jumps at a fixed rate, a rule that the RepeatRoboMove
// animation mode shares.
#include <array>
#include <cmath>

#include <kwz210/SpriteEngine.h>
#include "core/CoreState.h"
#include "sprites/DirectionCodes.h"
#include "sprites/MoveEngines.h"
#include "sprites/SpriteLayer.h"

namespace kwz {

namespace {

// The edges of FrameMove by FrameMoveState: states 3, 4, 6, 1 run clockwise from the
// top-left corner, 0, 7, 5, 2 counter-clockwise from the bottom-right one. Runs up and
// left subtract the speed, runs down and right add it.
struct EdgeRun {
  bool onX;
  float sign;
  int32_t code;
  int32_t next;
};
constexpr std::array<EdgeRun, 8> kEdges{{
    {false, -1, kDirectionUp, 7},
    {false, -1, kDirectionUp, 3},
    {true, 1, kDirectionRight, 0},
    {true, 1, kDirectionRight, 4},
    {false, 1, kDirectionDown, 6},
    {false, 1, kDirectionDown, 2},
    {true, -1, kDirectionLeft, 1},
    {true, -1, kDirectionLeft, 5},
}};
constexpr int32_t kClockwiseStart = 3;
constexpr int32_t kCounterClockwiseStart = 0;

// Runs one frame along the edge; true when it reached the corner, where it stops for the
// rest of the frame (the distance past it is dropped). Only the edge's coordinate moves.
bool RunEdge(SpriteRecord& r, const EdgeRun& run, float delta) {
  float& v = run.onX ? r.X : r.Y;
  const float speed = run.onX ? r.XDir : r.YDir;
  const float low = run.onX ? r.XMin : r.YMin;
  const float high = run.onX ? r.XMax : r.YMax;
  v = v + run.sign * speed * delta;
  r.DirectionCode = run.code;
  if (run.sign < 0 && v < low) {
    v = low;
    return true;
  }
  if (run.sign > 0 && v > high) {
    v = high;
    return true;
  }
  return false;
}

}  // namespace

RoboJump StepRoboJump(SpriteRecord& r, float delta) {
  r.EngineParam7 = r.EngineParam7 + r.EngineParam8 * delta;
  if (!(std::floor(r.EngineParam7) > r.EngineParam9)) return RoboJump::None;
  r.EngineParam7 = 1.0f;
  r.X = r.X + r.XDir;
  r.Y = r.Y + r.YDir;
  return OutsideBounds(r) ? RoboJump::LeftBox : RoboJump::Jumped;
}

void StartRoboJumps(SpriteRecord& r, float roboSpeed, float roboSpeedTarget, float xdir, float ydir, float xmin,
                    float ymin, float xmax, float ymax, float length) {
  r.XDir = xdir;
  r.YDir = ydir;
  StoreBox(r, xmin, ymin, xmax, ymax);
  r.DirectionCode = DirectionCodeOfVelocity(xdir, ydir);
  r.Length = length;
  r.EngineParam7 = 1.0f;
  r.EngineParam8 = roboSpeed;
  r.EngineParam9 = roboSpeedTarget;
}

EngineEnd StepFrameMove(SpriteRecord& r, float delta) {
  // A state outside the table runs no edge; Length still counts.
  if (r.FrameMoveState >= 0 && r.FrameMoveState < static_cast<int32_t>(kEdges.size())) {
    const EdgeRun& run = kEdges[static_cast<std::size_t>(r.FrameMoveState)];
    if (RunEdge(r, run, delta)) r.FrameMoveState = run.next;
  }
  return LengthRunsOut(r, delta) ? EngineEnd::TurnOff : EngineEnd::Running;
}

EngineEnd StepRoboMove(SpriteRecord& r, float delta) {
  if (StepRoboJump(r, delta) == RoboJump::LeftBox) return EngineEnd::TurnOff;
  return LengthRunsOut(r, delta) ? EngineEnd::Stop : EngineEnd::Running;
}

void SpriteEngine::FrameMove(int32_t Sprite, float XSpeed, float YSpeed, float XMin, float YMin, float XMax, float YMax,
                             bool StartTopLeft, float Length) {
  SpriteRecord& r = SpriteLayer().SpriteTable[Sprite];
  r.XDir = XSpeed;
  r.YDir = YSpeed;
  StoreBox(r, XMin, YMin, XMax, YMax);
  r.Length = Length;
  r.EngineType = engine_code::FrameMove;
  r.X = StartTopLeft ? XMin : XMax;
  r.Y = StartTopLeft ? YMin : YMax;
  r.FrameMoveState = StartTopLeft ? kClockwiseStart : kCounterClockwiseStart;
}

void SpriteEngine::RoboMove(int32_t Sprite, float RoboSpeed, float RoboSpeedTarget, float XDir, float YDir, float XMin,
                            float YMin, float XMax, float YMax, float Length) {
  SpriteRecord& r = SpriteLayer().SpriteTable[Sprite];
  StartRoboJumps(r, RoboSpeed, RoboSpeedTarget, XDir, YDir, XMin, YMin, XMax, YMax, Length);
  r.EngineType = engine_code::RoboMove;
}

}  // namespace kwz
