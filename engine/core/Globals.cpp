/*
 * Mixes pure helpers, such as the collision tests and distances, with ones that read or write the
 * engine state behind State(). NextRandom advances RandomState, so RandomRange and ChanceRoll each
 * use up one draw of the same sequence. SetDirectionVector leaves its result in DirectionX and
 * DirectionY and looks angles up in DegreeWrapTable, so BuildAngleTables must have run first.
 * BuildTrigTables needs Pi to be set.
 */
#include "core/Globals.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <kwz210/Clock.h>
#include <kwz210/Numbers.h>
#include "core/CoreState.h"
#include "platform/Paths.h"

namespace kwz {

// xorshift32: small, fast and uniform enough for game play; one sequence per thread, in
// the thread's engine state.
float NextRandom() {
  uint32_t& state = State().RandomState;
  // A state of 0 would stay 0 through all three shifts, and every later draw would be 0.
  uint32_t x = state;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  state = x;
  // The top 24 bits give every Single in [0, 1) on a 2^-24 grid.
  return static_cast<float>(x >> 8) * (1.0f / 16777216.0f);
}

void SeedRandom(uint32_t seed) {
  // Spread the seed (a splitmix step) so that nearby seeds start far apart; never 0.
  uint64_t z = static_cast<uint64_t>(seed) + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  State().RandomState = static_cast<uint32_t>(z) | 1u;
}

// Both ends are included: for 1..6, n is 6 and a draw of 0.5 gives 6 * 0.5 + 1 = 4. Working in
// double keeps high - low from overflowing int32_t.
int32_t RandomRange(int32_t low, int32_t high) {
  const double n = static_cast<double>(high) - static_cast<double>(low) + 1.0;
  return IntL(n * static_cast<double>(NextRandom()) + static_cast<double>(low));
}

bool ChanceRoll(int32_t percent) {
  return static_cast<double>(percent) >= static_cast<double>(NextRandom()) * 100.0;
}

// The far edge is x + w - 1, so a box at 0 of width 10 covers 0..9: it hits one starting at 9 but
// not one starting at 10.
bool CollideBoxes(float x1, float y1, float w1, float h1, float x2, float y2, float w2, float h2) {
  const long double X1 = x1, Y1 = y1, W1 = w1, H1 = h1, X2 = x2, Y2 = y2, W2 = w2, H2 = h2;
  return Y2 + H2 - 1 >= Y1 && Y1 + H1 - 1 >= Y2 && X2 + W2 - 1 >= X1 && X1 + W1 - 1 >= X2;
}

bool CollideCircles(float x1, float y1, float r1, float x2, float y2, float r2) {
  return static_cast<long double>(r1) + r2 >= GetDistancePx(x1, y1, x2, y2);
}

bool CollideCircleBox(float cx, float cy, float r, float bx, float by, float bw, float bh) {
  // Compared in this order rather than by std::clamp, which has no defined result for the
  // inverted edges of a box of negative size (a sprite scaled below 0, a caller's zone).
  const auto clampInto = [](long double v, long double lo, long double hi) { return v < lo ? lo : v > hi ? hi : v; };
  // The point of the box nearest to the centre; a centre inside gives distance 0. Merely touching
  // is no hit here, unlike in CollideCircles: radius 5 with the nearest point 5 away returns
  // false.
  const long double px = clampInto(cx, bx, static_cast<long double>(bx) + bw);
  const long double py = clampInto(cy, by, static_cast<long double>(by) + bh);
  const long double dx = px - cx;
  const long double dy = py - cy;
  return std::sqrt(dx * dx + dy * dy) < r;
}

float GetAngleDeg(float x1, float y1, float x2, float y2) {
  const double pi = State().Pi != 0 ? State().Pi : 3.14159265358979;
  const float dx = x1 - x2;
  const float dy = y1 - y2;
  double a;
  if (dx > 0) {
    a = std::atan(static_cast<double>(dy) / dx);
    if (dy < 0) a += 2 * pi;
  } else if (dx == 0) {
    a = dy < 0 ? 3 * pi / 2 : pi / 2;
  } else {
    a = std::atan(static_cast<double>(dy) / dx) + pi;
  }
  // Rounding to float lifts pi / 2, pi and 3 * pi / 2 slightly, so floor yields 90, 180 and 270
  // and not a degree less. Straight up gives 90 + 270 = 360, as do equal points; right gives 180 +
  // 270 - 360 = 90.
  const float stored = static_cast<float>(a);
  double deg = std::floor(static_cast<double>(stored) * 180.0 / pi) + 270.0;
  if (deg > 360) deg -= 360;
  return static_cast<float>(deg);
}

void SetDirectionVector(float angle, float velocity) {
  CoreState& s = State();
  const double pi = s.Pi != 0 ? s.Pi : 3.14159265358979;
  double a = angle;
  if (!(a >= 0)) a = 0;  // below 0, and not a number at all
  if (a > 720) a = 720;
  const auto i = static_cast<size_t>(RoundHalfEven(a));
  // Adding 270 makes angle 0 point up the screen: 90 becomes 360, so DirectionX is the velocity
  // and DirectionY about 0.
  int32_t d = s.DegreeWrapTable.at(i) + 270;
  if (d > 360) d -= 360;
  s.DirectionX = static_cast<float>(std::cos(d * pi / 180.0) * velocity);
  s.DirectionY = static_cast<float>(std::sin(d * pi / 180.0) * velocity);
}

float GetDistancePx(float x1, float y1, float x2, float y2) {
  const long double dx = static_cast<long double>(x2) - x1;
  const long double dy = static_cast<long double>(y2) - y1;
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

void WaitMs(int32_t ms) {
  if (ms <= 0) return;
  const uint32_t target = static_cast<uint32_t>(GetTimeMs()) + static_cast<uint32_t>(ms);
  CurrentClock().WaitUntil(target, [] { DoEvents(); });
}

int32_t GetTimeMs() { return static_cast<int32_t>(TickCount()); }

void InitDeltaTable(int32_t fps) {
  if (fps == 0) Raise(err::DivisionByZero, "InitDeltaTable");
  const int32_t entry = CLng(1000.0 / fps);
  auto& ring = State().FrameTimeRing;
  for (size_t i = 1; i <= 10; ++i) ring[i] = entry;
}

std::string GetFileNamePart(std::string_view text) {
  const auto pos = text.rfind('\\');
  if (pos == std::string_view::npos) return std::string(text);
  return std::string(text.substr(pos + 1));
}


int32_t MakeColorARGB(float alpha, float red, float green, float blue) {
  return ARGB(CInt(alpha), CInt(red), CInt(green), CInt(blue));
}

bool FileHasData(std::string_view fullFilePath) { return platform::FileHasData(fullFilePath); }

void BuildTrigTables() {
  CoreState& s = State();
  for (int i = 0; i <= 720; ++i) {
    // The radians run against the index: i = 90 gives d = 270, while its heading is 0.
    const int d = (360 - (i % 360)) % 360;
    s.RadianTable[i] = static_cast<float>(d / 180.0 * s.Pi);
    s.HeadingTable[i] = static_cast<float>((((90 - i) % 360) + 360) % 360);
  }
}

void BuildAngleTables() {
  CoreState& s = State();
  int c = 23;
  int k = 0;
  // Starting c at 23 centres the first of eight 45-degree sectors on 0: entries 0..21 get 0,
  // 22..66 get 1, and 337..359 get 0 again.
  for (int i = 0; i < 360; ++i) {
    s.DirectionIndexTable[i] = k;
    if (++c == 45) {
      c = 0;
      if (++k == 8) k = 0;
    }
  }
  s.DirectionIndexTable[360] = 0;
  for (int i = 0; i <= 720; ++i) s.DegreeWrapTable[i] = i % 360;
}

void CleanupTempFiles() {
  for (const auto& name : State().TempFileList) {
    if (!platform::FileHasData(name)) continue;
    std::error_code ec;
    // The error code overload keeps a file that cannot be deleted from throwing and ending the
    // loop.
    std::filesystem::remove(platform::ResolvePath(name), ec);
  }
}

}  // namespace kwz
