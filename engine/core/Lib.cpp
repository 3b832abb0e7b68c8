/*
 * Offers game code small helpers for arithmetic, collision tests, random numbers, waiting, files
 * and screen data. Some do their work here; others hand their arguments straight to shared
 * procedures such as CollideBoxes or WaitMs, so a change there changes these members too. The
 * engine state returned by State() supplies the frame delta, screen size, media folder and radian
 * table. The VarAdd members move the caller's variable in place and differ in what happens at a
 * limit: turn back, wrap or stop. Percent and DegreeToRad raise an error on arguments they cannot
 * use, while FileDelete gives up silently.
 */
#include <kwz210/Lib.h>

#include <fnmatch.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include <kwz210/Clock.h>
#include <kwz210/Error.h>
#include <kwz210/Numbers.h>
#include "core/CoreState.h"
#include "core/FileNames.h"
#include "core/Globals.h"
#include "platform/Cursor.h"
#include "platform/Paths.h"

namespace kwz {

namespace {
float Step(float value, bool withDelta) { return withDelta ? value * State().Delta : value; }
}  // namespace

// Tells how many of Parts equal shares of Total fit in Number: Percent(50, 200, 100) has a share
// of 2 and gives 25. A Total of 0 makes the share 0 and raises the same error as zero Parts.
float Lib::Percent(float Number, float Total, float Parts) {
  if (Parts == 0) Raise(err::DivisionByZero, "kwz210");
  const float share = Total / Parts;
  if (share == 0) Raise(err::DivisionByZero, "kwz210");
  const float result = Number / share;
  // Catches a quotient too large for a float as well as a NaN that came in with the arguments.
  if (!std::isfinite(result)) Raise(err::Overflow, "kwz210");
  return result;
}

// Deletes the regular files of the media folder whose names match a wildcard pattern. An empty
// pattern or a single blank deletes nothing, and files that cannot be removed are passed over
// without a report.
void Lib::FileDelete(const std::string& ext) {
  if (ext.empty() || ext == " ") return;
  // The pattern names files of the media folder itself and nothing beyond it.
  if (!IsPlainFileName(ext)) return;
  const std::string pattern = platform::SlashPath(State().MediaPath + ext);
  const size_t cut = pattern.rfind('/');
  const std::string folder = cut == std::string::npos ? "." : pattern.substr(0, cut + 1);
  std::string namePattern = cut == std::string::npos ? pattern : pattern.substr(cut + 1);
  // To fnmatch "*.*" demands a dot in the name; as "*" it also takes names without an extension.
  if (namePattern == "*.*") namePattern = "*";
  std::error_code ec;
  for (std::filesystem::directory_iterator it(platform::ResolvePath(folder), ec), end; !ec && it != end;
       it.increment(ec)) {
    // Each file has its own error code, because a failure stored in ec would end the loop at the
    // first file that cannot be examined or removed.
    std::error_code fileEc;
    if (!it->is_regular_file(fileEc)) continue;
    const std::string name = it->path().filename().string();
    // Case is ignored. FNM_PERIOD keeps a leading dot out of reach of wildcards, so "*" leaves a
    // file such as ".profile" alone.
    if (fnmatch(namePattern.c_str(), name.c_str(), FNM_CASEFOLD | FNM_PERIOD) == 0) {
      std::filesystem::remove(it->path(), fileEc);
    }
  }
}

// Looks the angle up by whole degrees, dropping the fraction: 45.9 reads entry 45. The accepted
// range is 0 up to but not including 721; -0.5 floors to -1 and raises.
float Lib::DegreeToRad(float Degree) {
  const double index = std::floor(static_cast<double>(Degree));
  // Written as a negated range test so that a NaN, for which both comparisons are false, raises
  // too instead of becoming an index.
  if (!(index >= 0 && index <= 720)) Raise(err::SubscriptOutOfRange, "kwz210");
  return State().RadianTable[static_cast<size_t>(index)];
}

void Lib::GotoSleep(int32_t ms) {
  // The sign test must come before the cast: -1 as an unsigned number would ask for a sleep of
  // about 49 days.
  if (ms > 0) CurrentClock().Sleep(static_cast<uint32_t>(ms));
}

void Lib::MouseHide() {
  DoEvents();
  platform::ShowSystemCursor(false);
  DoEvents();
}

void Lib::MouseShow() {
  DoEvents();
  platform::ShowSystemCursor(true);
  DoEvents();
}

std::string Lib::GetWindowsDir() {
  // The system's own folder; WINDIR names it where the system has one.
  const char* configured = std::getenv("WINDIR");
  std::string dir = configured && *configured ? configured : "/etc";
  // The result ends in a separator, so a file name can be appended directly. The "/etc" fallback
  // keeps dir from being empty, which back() requires.
  if (dir.back() != '/' && dir.back() != '\\') dir += '/';
  return dir;
}

bool Lib::FileExists(const std::string& FullFilePath) { return FileHasData(FullFilePath); }

// Moves Var and turns it round at the limits. Value is a reference because its sign carries the
// direction to the next call: with limits 0 and 10, Var 9 and Value 3 become 10 and -3, and the
// next call gives 7. Landing exactly on a limit does not turn it yet. The unscaled Value is
// negated, so Delta never accumulates in it.
void Lib::VarAddPong(float& Var, float& Value, float Min, float Max, bool WithDelta) {
  Var += Step(Value, WithDelta);
  if (Var < Min) {
    Var = Min;
    Value = -Value;
  } else if (Var > Max) {
    Var = Max;
    Value = -Value;
  }
}

// Past one limit Var jumps to the other, and the overshoot is dropped: with limits 0 and 10, 9
// plus 3 gives 0, not 2.
void Lib::VarAddWrap(float& Var, float Value, float Min, float Max, bool WithDelta) {
  Var += Step(Value, WithDelta);
  if (Var < Min) {
    Var = Max;
  } else if (Var > Max) {
    Var = Min;
  }
}

bool Lib::Chance(int32_t Percent) { return ChanceRoll(Percent); }

int32_t Lib::GetRandomScreenHeight() { return IntL(State().ScreenHeight * static_cast<double>(NextRandom())); }

int32_t Lib::GetRandom255() { return IntL(static_cast<double>(NextRandom()) * 256); }

int32_t Lib::GetNumber(int32_t Low, int32_t High) { return RandomRange(Low, High); }

float Lib::GetRandomScreenWidth() {
  return static_cast<float>(IntL(State().ScreenWidth * static_cast<double>(NextRandom())));
}

bool Lib::CollideBoxToBox(float x1, float y1, float Width1, float Height1, float x2, float Y2, float Width2,
                          float Height2) {
  return CollideBoxes(x1, y1, Width1, Height1, x2, Y2, Width2, Height2);
}

bool Lib::CollideCircleToBox(float CircleX, float CircleY, float CircleRadius, float BoxX, float BoxY, float BoxWidth,
                             float BoxHeight) {
  return CollideCircleBox(CircleX, CircleY, CircleRadius, BoxX, BoxY, BoxWidth, BoxHeight);
}

bool Lib::CollideCircleToCircle(float x1, float y1, float Radius1, float x2, float Y2, float Radius2) {
  return CollideCircles(x1, y1, Radius1, x2, Y2, Radius2);
}

float Lib::GetAngle(float x1, float y1, float x2, float Y2) { return GetAngleDeg(x1, y1, x2, Y2); }

KWZXY Lib::GetDirection(float Angle, float Velocity) {
  // The shared direction procedure leaves its result in the engine state; this member
  // must not, so the state's vector is put back.
  CoreState& s = State();
  const float keptX = s.DirectionX;
  const float keptY = s.DirectionY;
  SetDirectionVector(Angle, Velocity);
  const KWZXY result{s.DirectionX, s.DirectionY};
  s.DirectionX = keptX;
  s.DirectionY = keptY;
  return result;
}

float Lib::GetDistance(float x1, float y1, float x2, float Y2) { return GetDistancePx(x1, y1, x2, Y2); }

void Lib::Delay(int32_t DelayMs) { WaitMs(DelayMs); }

void Lib::InitDelta(int32_t FPS) { InitDeltaTable(FPS); }

// A seed other than 0 is used as given, with a negative one taken modulo 2^32; 0 asks for a seed
// from the clock.
void Lib::RandomizeSeed(int32_t SeedValue) {
  if (SeedValue != 0) {
    SeedRandom(static_cast<uint32_t>(SeedValue));
    return;
  }
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  // The cast keeps the low 32 bits of the microsecond count, the part that changes fastest; they
  // repeat after roughly 71 minutes.
  SeedRandom(static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
}

// Var stops at the limit it would cross. Value is passed by value, so the caller's step stays the
// same, unlike in VarAddPong.
void Lib::VarAddLimit(float& Var, float Value, float Min, float Max, bool WithDelta) {
  Var += Step(Value, WithDelta);
  if (Var < Min) {
    Var = Min;
  } else if (Var > Max) {
    Var = Max;
  }
}

bool Lib::SaveScreenShot(const std::string& FullFilePath) { return ModSaveScreenShot(FullFilePath); }

int32_t Lib::GetARGBColor(int16_t Alpha, int16_t R, int16_t G, int16_t B) { return ARGB(Alpha, R, G, B); }

int32_t Lib::GetScreenWidth() { return State().ScreenWidth; }

int32_t Lib::GetScreenDepth() { return State().ColorBitDepth; }

int32_t Lib::GetScreenHeight() { return State().ScreenHeight; }

// Gives the seconds since local midnight by the wall clock: 13:30:15 is 46800 + 1800 + 15 = 48615.
int32_t Lib::VBTimer() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  // The part of a second that the time_t conversion lost, added back so that CLng converts the
  // full time rather than a value already cut to whole seconds.
  const double fraction =
      std::chrono::duration<double>(now - std::chrono::system_clock::from_time_t(seconds)).count();
  return CLng(local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction);
}

}  // namespace kwz
