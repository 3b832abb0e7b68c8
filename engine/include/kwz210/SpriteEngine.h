#pragma once
// Sprite movement engines, property timers and splines, members in interface slot order.
// Every object works on the engine-wide sprite and spline tables. A setter only fills the
// sprite's engine fields and picks its engine; the frame pass moves the sprite. Positions
// are world pixels, speeds pixels per millisecond, lengths and delays milliseconds, angles
// compass degrees (0 up, 90 right). A sprite index outside the table, a target's or a
// latched-on sprite's too, raises error 9; a target is read as it stands when the
// follower is stepped.
//
// The timers change a sprite's scale, axis scales, rotation or alpha each frame by Dir per
// millisecond between Min and Max, by a style: 0 wrap, 1 wrap for Length ms then rest,
// 2 wrap for Length ms then turn the sprite off, 3 bounce, 4 bounce then rest, 5 bounce
// then off, 6 stop on the bound reached, 7 rest on reaching a bound, 8 turn off on
// reaching a bound. Resting puts the scale at 1, the rotation at 0 and the alpha at 255.
// Style 9 of the scale is one pulse out to Max and back to Min; of an axis scale, a swing
// between the bounds for ever. Enabled False stores a timer stopped.
#include <cstdint>
#include <string>

#include <kwz210/Export.h>
#include <kwz210/Object.h>
#include <kwz210/Types.h>

namespace kwz {

class KWZ_API SpriteEngine {
 public:
  explicit SpriteEngine(ServiceKey) {}

  // True for a BillboardX sprite from its arrival at the target until its wait ends (and
  // for good when it waits 0 ms); always False for BillboardY.
  bool IsBillboardWaiting(int32_t Sprite) const;
  // The angular speed of an orbit in radians per ms; negative turns the other way.
  float OrbitRadiusSpeed(int32_t Sprite) const;
  void OrbitRadiusSpeed(int32_t Sprite, float value);
  // True while the sprite has an engine (also while it waits out a Delay).
  bool IsMoving(int32_t Sprite) const;
  // True when a sprite StartSprite..EndSprite waits out a Delay; an empty range gives False.
  bool IsAnyOfTheseDelaying(int32_t StartSprite, int32_t EndSprite) const;
  // True when a sprite of the range is on or waits out a Delay.
  bool IsAnyOfTheseOnOrDelaying(int32_t StartSprite, int32_t EndSprite) const;
  // Constant velocity inside a box; a move that leaves the box is taken back and reverses.
  void Pong(int32_t Sprite, float XDir, float YDir, float XMin, float YMin, float XMax, float YMax,
            float Length = 0);
  // The engine-wide drift that rotation-to-direction, particles and explosions add.
  void SetMiscAddXY(float DirX, float DirY);
  // Code 1 toward the centre of SpriteToShoot, jittered by a whole Diff..2*Diff degrees
  // (Diff 0..180); gives the angle used.
  float ShootSprite(int32_t Sprite, int32_t SpriteToShoot, float Velocity, float XMin, float YMin, float XMax,
                    float YMax, float Length = 0, float Diff = 0);
  // A vertical swing on the sine about a fixed centre; a centre coordinate of -10000 or
  // below takes the sprite's own.
  void OrbitStillY(int32_t Sprite, float Radius, float OrbitSpeed, bool orbitdown = true, float Length = 0,
                   float StartAngle = 0, float Xpos = -10000.0f, float Ypos = -10000.0f);
  // A horizontal swing on the cosine about a fixed centre, first leftward when OrbitRight;
  // a centre coordinate of -10000 or below takes the sprite's own.
  void OrbitStillX(int32_t Sprite, float Radius, float OrbitSpeed, bool OrbitRight = true, float Length = 0,
                   float StartAngle = 0, float Xpos = -10000.0f, float Ypos = -10000.0f);
  // A circle about (Xpos, Ypos) from compass StartAngle 0..720 (0 the top); a centre
  // coordinate of 0 takes the sprite's own. Off when Length runs out.
  void OrbitStill(int32_t Sprite, float Radius, float OrbitSpeed, bool OrbitRight = true, float Length = 0,
                  float StartAngle = 0, float Xpos = 0, float Ypos = 0);
  // Accelerating; bounces on the X bound the pull points to, off at the Y bounds.
  void XBounce(int32_t Sprite, float StartXThrust, float StartYThrust, float ThrustXSpeed, float ThrustYSpeed,
               float XMin, float YMin, float XMax, float YMax, float Length = 0);
  // A jump under a vertical pull; passing below YLandon lands and hands over to Move.
  void JumpAndMove(int32_t Sprite, float XDir, float StartYThrust, float ThrustYSpeed, float YLandon,
                   float XDirAfterJump, float YDirAfterJump, float XMinAfterJump, float YMinAfterJump,
                   float XMaxAfterJump, float YMaxAfterJump);
  // Accelerating; bounces on the Y bound the pull points to, off at the X bounds.
  void YBounce(int32_t Sprite, float StartXThrust, float StartYThrust, float ThrustXSpeed, float ThrustYSpeed,
               float XMin, float YMin, float XMax, float YMax, float Length = 0);
  // Fades the sprite in from 0 at Speed per ms, holds it HoldTime ms, fades it out and
  // turns it off.
  void SetFadeOnFadeOff(int32_t Sprite, float Speed, float HoldTime, bool Enabled = true);
  // Shows the sprite in colour (R, G, B) and glides back to the colour last set by
  // Sprite.SetRGB at Speed per ms. The sprite is fully opaque during the flash; Alpha is
  // accepted for compatibility and has no effect.
  void SetAlphaFlash(int32_t Sprite, float R, float G, float B, float Speed, float Alpha = 255.0f);
  // Constant acceleration; off when it leaves its box, stops when Length runs out.
  void Thrust(int32_t Sprite, float StartXThrust, float StartYThrust, float ThrustXSpeed, float ThrustYSpeed,
              float XMin, float YMin, float XMax, float YMax, float Length = 0);
  // Heads for the point at Velocity, re-aimed every frame; stops exactly on it.
  void MoveToXY(int32_t Sprite, float Xpos, float Ypos, float Velocity);
  // Runs round the rectangle's edges, clockwise from its top-left corner when StartTopLeft,
  // else counter-clockwise from its bottom-right one; off when Length runs out.
  void FrameMove(int32_t Sprite, float XSpeed, float YSpeed, float XMin, float YMin, float XMax, float YMax,
                 bool StartTopLeft = true, float Length = 0);
  // A positive delay switches the sprite off and keeps its engine for when the delay
  // runs out; 0 or less cancels a pending delay (the sprite stays off).
  void Delay(int32_t Sprite, int32_t value);
  int32_t Delay(int32_t Sprite) const;
  // Constant velocity; leaving one side of the box comes back in at the other.
  void Wrap(int32_t Sprite, float XDir, float YDir, float XMin, float YMin, float XMax, float YMax,
            float Length = 0);
  // Jolts the sprite's drawing by Velocity pixels in a random direction every Speed ms,
  // for Length ms (0 = endless). The sprite's position does not change.
  void Shake(int32_t Sprite, float Velocity, float Speed, float Length = 0);
  // A horizontal wave falling or rising endlessly through YMin..YMax; unless Wrap, each
  // pass starts on a random centre line in XMin..XMax.
  void YCosRepeat(int32_t Sprite, float YDir, float Radius, float RotateSpeed, float XMin, float YMin, float XMax,
                  float YMax, bool StartDown = true, bool Wrap = false);
  // A vertical wave crossing XMin..XMax endlessly; unless Wrap, each pass starts on a
  // random centre line in YMin..YMax.
  void XSinRepeat(int32_t Sprite, float XDir, float Radius, float RotateSpeed, float XMin, float YMin, float XMax,
                  float YMax, bool StartDown = true, bool Wrap = false);
  // Constant velocity, endlessly through YMin..YMax; unless Wrap, each pass starts at a
  // random whole X in XMin..XMax.
  void MoveYRepeat(int32_t Sprite, float XDir, float YDir, float XMin, float YMin, float XMax, float YMax,
                   bool Wrap = false);
  // The lowest-numbered sprite that is on and has a click pending, whose click this
  // reports and clears; 0 when none has.
  int32_t ButtonClicked();
  int32_t GetEngineType(int32_t Sprite) const;
  // Steers with four keys (DirectInput codes 0..255; others raise error 9) inside the box.
  void KeyMove(int32_t Sprite, float XDir, float YDir, int32_t KeyLeft, int32_t KeyUp, int32_t KeyRight,
               int32_t KeyDown, float XMin, float YMin, float XMax, float YMax);
  // Keeps the sprite turned toward another sprite (centre to centre).
  void SetRotateToSprite(int32_t Sprite, int32_t SpriteToRotateTo, bool Enabled = true);
  // Keeps the sprite at the rotation of another sprite.
  void SetRotateWithSprite(int32_t Sprite, int32_t SpriteToRotateTo, bool Enabled = true);
  // Turns the sprite to face its direction of travel each time it has moved more than
  // UpdateStep pixels.
  void SetRotateToDirection(int32_t Sprite, float UpdateStep = 5.0f, bool Enabled = true);
  // Code 1 at compass Angle, jittered by a whole -Diff..2*Diff degrees; Angle plus the
  // jitter must lie in -360..1080. Gives the angle used. Turns the sprite off at its end.
  float Shoot(int32_t Sprite, float Angle, float Velocity, float XMin, float YMin, float XMax, float YMax,
              float Length = 0, float Diff = 0);
  // Circles (Style 0) or swings across (1) or along (2) the position of SpriteToOrbit plus
  // the offsets; the radius changes by RadiusGrowth every RadiusGrowthSpeed ms.
  void Orbit(int32_t Sprite, int32_t SpriteToOrbit, float Radius, float OrbitSpeed, float XOffset = 0,
             float YOffset = 0, float Style = 0, bool OrbitRight = true, float Length = 0, float RadiusGrowth = 0,
             float RadiusGrowthSpeed = 0, bool TurnOffWhenOrbitedIsOff = false, float StartAngle = 0);
  // The radius of an orbit in pixels (for OrbitMoveXY its speed); a new value shows from
  // the next step.
  float OrbitRadius(int32_t Sprite) const;
  void OrbitRadius(int32_t Sprite, float value);
  // A horizontal wave around the sprite's X while it moves at YDir, the vertical speed
  // growing by ythrust per ms. StartAngle 0..720 is the start on the wave's circle.
  void YCosYThrust(int32_t Sprite, float YDir, float ythrust, float Radius, float RotateSpeed, float XMin,
                   float YMin, float XMax, float YMax, bool StartRight = true, float Length = 0,
                   float StartAngle = 0);
  // A horizontal wave around the sprite's X while it moves at YDir.
  void YCos(int32_t Sprite, float YDir, float Radius, float RotateSpeed, float XMin, float YMin, float XMax,
            float YMax, bool StartRight = true, float Length = 0, float StartAngle = 0);
  // Steps toward SpriteToTrack's centre by XDir, YDir per ms on each axis that does not
  // line up yet; off when Length runs out.
  void Track(int32_t Sprite, int32_t SpriteToTrack, float XDir, float YDir, float Length = 0);
  // Chase with a sway on each axis that swings between -Max and +Max at its rate; wraps
  // in the box when Wrap, else leaving it switches the sprite off.
  void ChaseC(int32_t Sprite, int32_t SpriteToChase, float Velocity, float XDiffSpeed, float YDiffSpeed,
              float MaxXDiffSpeed, float MaxYDiffSpeed, float XMin, float YMin, float XMax, float YMax,
              float Length = 0, bool TurnOffIfSpriteToChaseIsOff = true, bool Wrap = false);
  // ChaseC toward the point (Xpos, Ypos); UpdateToXY moves the point.
  void ChaseCToXY(int32_t Sprite, float Xpos, float Ypos, float Velocity, float XDiffSpeed, float YDiffSpeed,
                  float MaxXDiffSpeed, float MaxYDiffSpeed, float XMin, float YMin, float XMax, float YMax,
                  float Length = 0, bool Wrap = false);
  // Moves the target point of MoveToXY and ChaseCToXY; nothing else changes.
  void UpdateToXY(int32_t Sprite, float Xpos, float Ypos);
  // Heads for SpriteToChase's centre at Velocity, re-aimed every frame; off when it leaves
  // the box or (if told) when the target is off, stops when Length runs out.
  void Chase(int32_t Sprite, int32_t SpriteToChase, float Velocity, float XMin, float YMin, float XMax, float YMax,
             float Length = 0, bool TurnOffIfSpriteToChaseIsOff = true);
  // Takes the engine away; the sprite stays on where it is.
  void TurnOffMovement(int32_t Sprite);
  // The rotation timer in degrees; the bounds are kept within 0..719. StartingRotate
  // below 0 keeps the current rotation.
  void SetRotating(int32_t Sprite, float StartingRotate, float StartingDir, float Min, float Max, float Length,
                   float Style, bool Enabled = true);
  // Comes in under the thrust to Xtarget, waits TargetDelay ms (-1: stays there, on, for
  // good), then leaves under the reversed thrust until it is outside XMin..XMax.
  void BillboardX(int32_t Sprite, float XDir, float YDir, float ThrustXSpeed, float ThrustYSpeed, float Xtarget,
                  float TargetDelay, float XMin, float XMax);
  bool IsRotating(int32_t Sprite) const;
  // The axis scale timers; StartingScale below 0 keeps the current scale.
  void SetXScaling(int32_t Sprite, float StartingScale, float StartingDir, float Min, float Max, float Length,
                   float Style, bool Enabled = true);
  void SetYScaling(int32_t Sprite, float StartingScale, float StartingDir, float Min, float Max, float Length,
                   float Style, bool Enabled = true);
  // The overall scale timer; StartingScale below 0 keeps the current scale.
  void SetScaling(int32_t Sprite, float StartingScale, float StartingDir, float Min, float Max, float Length,
                  float Style, bool Enabled = true);
  // The alpha timer; the bounds are kept within 0..255. StartingAlpha below 0 keeps the
  // current alpha.
  void SetAlphaFading(int32_t Sprite, float StartingAlpha, float StartingDir, float Min, float Max, float Length,
                      float Style, bool Enabled = true);
  // A new random angle 0..360 about TimesPerSecond times a second, for Length ms (0 =
  // endless), ending at rotation 0. TimesPerSecond 0 raises error 11 (no interval).
  void SetRotatingRandom(int32_t Sprite, int32_t TimesPerSecond, float Length = 0, bool Enabled = true);
  // Flies segments FirstIndex..LastIndex of the spline table (each must be in it, else
  // error 9), each in 1 / Speed ms, shifted by the offsets and reflected across the screen
  // when Mirror or Flip. At the end it repeats, stays on (LeaveOn) or turns the sprite off.
  void Spline(int32_t Sprite, int32_t FirstIndex, int32_t LastIndex, float Speed, float OffsetX = 0,
              float OffsetY = 0, bool Repeat = false, bool LeaveOn = false, bool Mirror = false, bool Flip = false,
              bool RotateToDirection = true, float RotateUpdateStep = 5.0f);
  // Replaces the spline table with the spline file of the media folder: a count, then
  // eight numbers per segment, each stored floored. False, with "Error: (SplineLoad)" in
  // the log and the table as it was, for a missing, truncated or malformed file.
  bool SplineLoad(const std::string& FileNameOnly);
  // Stores one segment, floored, in slot Index (0 or more; below 0 raises error 9); the
  // table grows to Index with zero segments between.
  void SplineAdd(int32_t Index, float StartX, float StartY, float Bend1X, float Bend1Y, float StopX, float StopY,
                 float Bend2X, float Bend2Y);
  // Code 1: constant velocity; off when it leaves its box, stops when Length runs out.
  void Move(int32_t Sprite, float XDir, float YDir, float XMin, float YMin, float XMax, float YMax,
            float Length = 0);
  // Jumps by (XDir, YDir) whole each time a counter growing by RoboSpeed per ms passes
  // RoboSpeedTarget; off when a jump leaves the box, stops when Length runs out.
  void RoboMove(int32_t Sprite, float RoboSpeed, float RoboSpeedTarget, float XDir, float YDir, float XMin,
                float YMin, float XMax, float YMax, float Length = 0);
  // BillboardX on the Y axis, without the waiting flag.
  void BillboardY(int32_t Sprite, float XDir, float YDir, float ThrustXSpeed, float ThrustYSpeed, float Ytarget,
                  float TargetDelay, float YMin, float YMax);
  // Each speed swings between its minimum and maximum by its change per ms; the box
  // wraps when Wrap, else leaving it switches the sprite off.
  void Throttle(int32_t Sprite, float StartXSpeed, float XSpeed, float XSpeedMin, float XSpeedMax, float StartYspeed,
                float YSpeed, float YSpeedMin, float YSpeedMax, float XMin, float YMin, float XMax, float YMax,
                float Length = 0, bool Wrap = false);
  // Latched on SpriteToLatchOn at an offset that drifts by XDir, YDir per ms.
  void LatchMove(int32_t Sprite, float XDir, float YDir, int32_t SpriteToLatchOn, float XOffset, float YOffset,
                 float Length = 0);
  // Whether the overall scale timer runs (not the axis scales).
  bool IsScaling(int32_t Sprite) const;
  bool IsAlphaFading(int32_t Sprite) const;
  // TrackIWrap that switches the sprite off outside the box or when the target is off.
  void TrackIBoundry(int32_t Sprite, int32_t SpriteToTrack, float XSpeedStart, float XSpeed, float XSpeedMax,
                     float YSpeedStart, float YSpeed, float YSpeedMax, float XMin, float YMin, float XMax,
                     float YMax);
  // TrackI from the start speeds, wrapping inside the box, endless.
  void TrackIWrap(int32_t Sprite, int32_t SpriteToTrack, float XSpeedStart, float XSpeed, float XSpeedMax,
                  float YSpeedStart, float YSpeed, float YSpeedMax, float XMin, float YMin, float XMax, float YMax);
  // Each axis's speed grows toward SpriteToTrack's centre by XSpeed, YSpeed per ms per ms,
  // held within the caps: it overshoots and swings back. Off when Length runs out.
  void TrackI(int32_t Sprite, int32_t SpriteToTrack, float XSpeed, float XSpeedMax, float YSpeed, float YSpeedMax,
              float Length = 0);
  // A ball on the X axis under a pull of |XBounce|: from XMin toward XMax when
  // BounceRight, else the other way; it bounces off the far bound and halts at the near one.
  void BounceX(int32_t Sprite, float XBounce, float XMin, float XMax, bool BounceRight, float Length = 0);
  // A push button drawn from frame rows 0 (up), 1 (hover) and 2 (pressed), playing the
  // sound slots 1..64 on release, hover and press (0 silent, past 64 error 9); a release
  // over it is a click.
  void Button(int32_t Sprite, uint8_t UpSFXChannel = 0, uint8_t OverSFXChannel = 0, uint8_t DownSFXChannel = 0);
  // Pinned at the offset from SpriteToLatchOn's whole-pixel position; off with it.
  void Latch(int32_t Sprite, int32_t SpriteToLatchOn, float XOffset, float YOffset, float Length = 0);
  // Pinned at an offset that turns clockwise with SpriteToLatchOn's rotation (taken as
  // whole turns, any value); RotateSprite copies that rotation too.
  void LatchRotate(int32_t Sprite, int32_t SpriteToLatchOn, float XOffset, float YOffset,
                   bool RotateSprite = true, float Length = 0);
  // A loop carried by the velocity (Radius is its speed) while it drifts by XDir, YDir;
  // with RandomMovementLengthMin > 0 the turning sense reverses every Min..Max ms.
  void OrbitMoveXY(int32_t Sprite, float Radius, float OrbitSpeed, float XDir, float YDir, float XMin, float YMin,
                   float XMax, float YMax, bool OrbitRight = true, float Length = 0, bool Wrap = false,
                   float RandomMovementLengthMin = 0, float RandomMovementLengthMax = 0);
  // A circle about a centre that starts at the sprite and drifts by XDir, YDir per ms; off
  // when the sprite leaves the box.
  void OrbitMove(int32_t Sprite, float Radius, float OrbitSpeed, float XDir, float YDir, float XMin, float YMin,
                 float XMax, float YMax, bool OrbitRight = true, float Length = 0);
  // MoveYRepeat with the axes swapped.
  void MoveXRepeat(int32_t Sprite, float XDir, float YDir, float XMin, float YMin, float XMax, float YMax,
                   bool Wrap = false);
  // A vertical wave around the sprite's Y while it moves at XDir.
  void XSin(int32_t Sprite, float XDir, float Radius, float RotateSpeed, float XMin, float YMin, float XMax,
            float YMax, bool StartDown = true, float Length = 0, float StartAngle = 0);
  // A ball on the Y axis under a pull of |YBounce|: from YMin toward YMax when
  // BounceDown, else the other way; it bounces off the far bound and halts at the near one.
  void BounceY(int32_t Sprite, float YBounce, float YMin, float YMax, bool BounceDown, float Length = 0);
  // Pinned under the cursor (moved by the map camera) plus the offsets, inside the box.
  void Mouse(int32_t Sprite, float XOffset, float YOffset, float XMin, float YMin, float XMax, float YMax);
  // Fades the sprite in from 0 at Speed per ms up to TargetAlpha and stops there.
  void SetFadeIn(int32_t Sprite, float Speed, float TargetAlpha = 255.0f, bool Enabled = true);
  // The sprite's velocity.
  KWZXY GetMoveDirection(int32_t Sprite) const;
};

}  // namespace kwz
