/*
 * Moves a field of stars through a box and draws each one as a scaled sprite. The stars and their
 * settings live in the map layer's state, not in the Starfield object. Init fills the table and
 * sets the ready flag, without which the render calls return at once. Each render call both moves
 * and draws, so calling two in one frame moves the stars twice. A star that leaves the box comes
 * in again at the opposite side with some of its looks drawn anew.
 */
#include <kwz210/Starfield.h>

#include <climits>
#include <cmath>

#include <kwz210/Error.h>
#include <kwz210/Numbers.h>
#include "core/CoreState.h"
#include "core/Globals.h"
#include "core/TextureDraw.h"
#include "maps/MapLayer.h"

namespace kwz {

namespace {

StarfieldState& F() { return MapLayer().Backgrounds.Stars; }

// The lower bound of 90 keeps every channel well away from black, so a tinted star stays visible.
int32_t RandomTint() { return RandomRange(90, 255); }

// A star that left the box on one axis: a new place on the other axis, a new frame and,
// when stars are tinted, a new tint.
void Respawn(StarRecord& star, bool leftOnX, bool newRotation) {
  // The caller has already put the crossed coordinate on its new bound, so only the other one is
  // drawn here. Speed, scale and alpha stay with the star.
  StarfieldState& f = F();
  if (leftOnX)
    star.Y = static_cast<float>(RandomRange(f.YMin, f.YMax));
  else
    star.X = static_cast<float>(RandomRange(f.XMin, f.XMax));
  star.Frame = RandomRange(0, f.HowManyFrames - 1);
  if (f.RandomRGB) {
    // Separate variables fix the order of the random draws; as arguments of one call their order
    // would be unspecified.
    const int32_t r = RandomTint(), g = RandomTint(), b = RandomTint();
    star.Color = MakeColorARGB(static_cast<float>(star.Alpha), static_cast<float>(r), static_cast<float>(g),
                               static_cast<float>(b));
  }
  if (newRotation && f.RandomRotate) star.Rotation = static_cast<float>(RandomRange(0, 359));
}

// Moves one coordinate; past either bound it comes in at the opposite one and the star
// respawns on the other axis. A position equal to a bound stays.
void MoveAxis(StarRecord& star, float& position, double step, int32_t low, int32_t high, bool onX,
              bool newRotation) {
  position = static_cast<float>(position + step);
  // The overshoot is dropped, not carried over: in a box of 0..640, a star at 639 with a step of 5
  // reaches 644 and is put at 0.
  if (position > high) {
    position = static_cast<float>(low);
    Respawn(star, onX, newRotation);
  } else if (position < low) {
    position = static_cast<float>(high);
    Respawn(star, onX, newRotation);
  }
}

void Move(StarRecord& star, double vx, double vy, bool newRotation) {
  const StarfieldState& f = F();
  const float delta = State().Delta;
  // The direction is shared by the whole field, while Speed sets how far this star follows it. If
  // X respawns the star, the Y step below starts from its new Y.
  MoveAxis(star, star.X, vx * star.Speed * delta, f.XMin, f.XMax, true, newRotation);
  MoveAxis(star, star.Y, vy * star.Speed * delta, f.YMin, f.YMax, false, newRotation);
}

// Fills in just the source cell and the colour; the callers add scale, centre, position and angle.
draw::SpriteArgs FrameOf(const StarRecord& star) {
  const StarfieldState& f = F();
  draw::SpriteArgs a;
  draw::GridCell(a, f.SrcX, f.SrcY, f.Width, f.Height, star.Frame, 0);
  a.Color = static_cast<uint32_t>(star.Color);
  return a;
}

// Moves every star along (vx, vy) and draws it as a streak: stretched along its height
// and turned by compass Angle.
void RenderStreaks(double vx, double vy, float angle, float stretch) {
  if (!MapLayer().StarfieldReady) return;
  draw::UseBlend(false);
  StarfieldState& f = F();
  const float radians = draw::TableRadians(angle);
  for (int32_t i = 1; i <= f.StarTable.Last(); ++i) {
    StarRecord& star = f.StarTable[i];
    // No new rotation on respawn, as a streak is turned by the common angle and not by the star's
    // own.
    Move(star, vx, vy, false);
    draw::SpriteArgs a = FrameOf(star);
    a.ScaleX = star.Scaled;
    a.ScaleY = star.Scaled * stretch;
    // The turning point is the middle of the sprite at its drawn size, so it has to be scaled
    // along with it.
    a.CenterX = static_cast<float>((f.Width / 2) * static_cast<double>(star.Scaled));
    a.CenterY = static_cast<float>((f.Height / 2) * static_cast<double>(star.Scaled) * stretch);
    // Half the drawn size is taken off so that the star's position is its middle. At X 100.7, with
    // width 32 and scale 1.5, the sprite is 48 wide and starts at 100 - 24 = 76.
    a.X = static_cast<float>(std::floor(star.X) - (CLng(static_cast<double>(star.Scaled) * f.Width) / 2));
    a.Y = static_cast<float>(std::floor(star.Y) - (CLng(static_cast<double>(stretch) * star.Scaled * f.Height) / 2));
    a.Angle = radians;
    draw::DrawSprite(f.Texture, a, "Starfield.Render");
  }
}

}  // namespace

void Starfield::Init(int32_t Texture, int32_t SrcX, int32_t SrcY, int32_t Width, int32_t Height,
                     int32_t HowManyFrames, int32_t Total20, float XMin, float YMin, float XMax, float YMax,
                     bool RandomRGB, bool RandomRotate) {
  // Multiplied in 64 bits so that the check below sees the true product. Anything under 1 counts
  // as 1 and gives 20 stars; the largest value accepted is 107374182.
  const int64_t total64 = int64_t{Total20 < 1 ? 1 : Total20} * 20;
  if (total64 > INT32_MAX) Raise(err::InvalidProcedureCall, "Starfield.Init", "Too many stars");
  const auto total = static_cast<int32_t>(total64);
  StarfieldState& f = F();
  f.StarTable.Reset(total);  // first, so a table too large leaves the field as it was
  f.Texture = Texture;
  f.SrcX = SrcX;
  f.SrcY = SrcY;
  f.Width = Width;
  f.Height = Height;
  f.HowManyFrames = HowManyFrames;
  f.XMin = CLng(XMin);
  f.YMin = CLng(YMin);
  f.XMax = CLng(XMax);
  f.YMax = CLng(YMax);
  f.RandomRGB = RandomRGB;
  f.RandomRotate = RandomRotate;
  MapLayer().StarfieldReady = true;
  double k = 0;
  for (int32_t i = 1; i <= total; ++i) {
    // Runs once per star, so the time spent in Init grows with the number of stars.
    WaitMs(1);
    StarRecord& star = f.StarTable[i];
    star.X = static_cast<float>(RandomRange(f.XMin, f.XMax));
    star.Y = static_cast<float>(RandomRange(f.YMin, f.YMax));
    // k climbs from 0 towards 20 whatever the total. With 20 stars it runs 0 to 19, giving speeds
    // 0.02 to 0.039 and scales 0.5 to about 1.95. Later stars are thus faster, larger and drawn
    // over earlier ones, which gives the field depth.
    star.Speed = static_cast<float>(0.02 + 0.001 * k);
    star.Scaled = static_cast<float>(0.5 + 0.07625 * k);
    star.Frame = RandomRange(0, HowManyFrames - 1);
    star.Alpha = 255;
    star.Rotation = RandomRotate ? static_cast<float>(RandomRange(0, 359)) : 0.0f;
    star.RotationDir = 0;
    int32_t r = 255, g = 255, b = 255;
    if (RandomRGB) {
      r = RandomTint();
      g = RandomTint();
      b = RandomTint();
    }
    star.Color = MakeColorARGB(255, static_cast<float>(r), static_cast<float>(g), static_cast<float>(b));
    k += 20.0 / total;
  }
}

void Starfield::Configure(int32_t Index, float Alpha, float rotationdir) {
  StarRecord& star = F().StarTable[Index];
  star.Alpha = CLng(Alpha);
  int32_t r = 255, g = 255, b = 255;
  // With tinting on, each call draws a new tint, even if only the alpha or the rotation was meant
  // to change.
  if (F().RandomRGB) {
    r = RandomTint();
    g = RandomTint();
    b = RandomTint();
  }
  star.Color = MakeColorARGB(static_cast<float>(star.Alpha), static_cast<float>(r), static_cast<float>(g),
                             static_cast<float>(b));
  star.RotationDir = rotationdir;
}

void Starfield::Render(float XDir, float YDir) {
  if (!MapLayer().StarfieldReady) return;
  draw::UseBlend(false);
  StarfieldState& f = F();
  const float delta = State().Delta;
  for (int32_t i = 1; i <= f.StarTable.Last(); ++i) {
    StarRecord& star = f.StarTable[i];
    Move(star, XDir, YDir, true);
    draw::SpriteArgs a = FrameOf(star);
    a.ScaleX = a.ScaleY = star.Scaled;
    a.CenterX = static_cast<float>((f.Width / 2) * static_cast<double>(star.Scaled));
    a.CenterY = static_cast<float>((f.Height / 2) * static_cast<double>(star.Scaled));
    a.X = static_cast<float>(std::floor(star.X) - (CLng(static_cast<double>(f.Width) * star.Scaled) / 2));
    a.Y = static_cast<float>(std::floor(star.Y) - (CLng(static_cast<double>(f.Height) * star.Scaled) / 2));
    // Turning happens here only; the streak calls leave Rotation as it is. Past either end it
    // snaps to the other and drops the excess: 358 plus 3 becomes 0.
    if (star.RotationDir != 0) {
      star.Rotation += delta * star.RotationDir;
      if (star.Rotation > 359)
        star.Rotation = 0;
      else if (star.Rotation < 0)
        star.Rotation = 359;
    }
    a.Angle = draw::TableRadians(star.Rotation);
    draw::DrawSprite(f.Texture, a, "Starfield.Render");
  }
}

void Starfield::RenderStretchAngle(float Angle, float Velocity, float StretchScale) {
  // The compass angle as a screen angle: 0 up, 90 right, clockwise.
  const double wrapped = std::isfinite(Angle) ? std::fmod(std::fmod(RoundHalfEven(Angle), 360.0) + 360.0, 360.0) : 0;
  // Wrapped lies in 0..359, so -90 arrives as 270. Compass 0 becomes 270, whose sine of -1 points
  // up the screen; 90 becomes 360, pointing right; 180 becomes 450 and then 90, pointing down.
  double a = wrapped + 270;
  if (a > 360) a -= 360;
  lastAngle_ = a;
  const double radians = a * State().Pi / 180.0;
  CoreState& s = State();
  // The direction is left in the shared core state, so each call overwrites what was there before.
  s.DirectionX = static_cast<float>(std::cos(radians) * Velocity);
  s.DirectionY = static_cast<float>(std::sin(radians) * Velocity);
  RenderStreaks(s.DirectionX, s.DirectionY, Angle, StretchScale);
}

// Movement and angle are independent here: the caller must pass an angle that fits the direction
// if the streaks are to lie along their path.
void Starfield::RenderStretchDirection(float XDir, float YDir, float Angle, float StretchScale) {
  RenderStreaks(XDir, YDir, Angle, StretchScale);
}

int32_t Starfield::Total() { return F().StarTable.Last(); }

float Starfield::X(int32_t StarIndex) { return F().StarTable[StarIndex].X; }
// Not held to the box. A star set outside it is brought to the opposite bound by the next move,
// unless that step takes it back inside.
void Starfield::X(int32_t StarIndex, float value) { F().StarTable[StarIndex].X = value; }
float Starfield::Y(int32_t StarIndex) { return F().StarTable[StarIndex].Y; }
void Starfield::Y(int32_t StarIndex, float value) { F().StarTable[StarIndex].Y = value; }
float Starfield::Speed(int32_t StarIndex) { return F().StarTable[StarIndex].Speed; }
void Starfield::Speed(int32_t StarIndex, float value) { F().StarTable[StarIndex].Speed = value; }
float Starfield::Scaled(int32_t StarIndex) { return F().StarTable[StarIndex].Scaled; }
void Starfield::Scaled(int32_t StarIndex, float value) { F().StarTable[StarIndex].Scaled = value; }
float Starfield::Alpha(int32_t StarIndex) { return static_cast<float>(F().StarTable[StarIndex].Alpha); }
void Starfield::Alpha(int32_t StarIndex, float value) { F().StarTable[StarIndex].Alpha = CLng(value); }

}  // namespace kwz
