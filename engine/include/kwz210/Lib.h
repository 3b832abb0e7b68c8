#pragma once
// The utility library: random numbers, colours, value steppers, angles and collision
// tests, timing and sleeping, the system cursor, file helpers, the high-score table and
// compressed and packed files. It holds nothing of its own: it works on the engine state.
#include <cstdint>
#include <string>
#include <vector>

#include <kwz210/Export.h>
#include <kwz210/Object.h>
#include <kwz210/Types.h>

namespace kwz {

class KWZ_API Lib {
 public:
  explicit Lib(ServiceKey) {}

  // Number / (Total / Parts); a zero divisor raises error 11.
  float Percent(float Number, float Total, float Parts = 100);
  // Deletes the files of the media folder that match the pattern (wildcards * and ?).
  void FileDelete(const std::string& ext = "*.png");
  // Deletes the files the last unpack wrote.
  void FilePackCleanUp();
  // The engine's rotation in radians for a whole degree 0..720 (floored); outside raises 9.
  float DegreeToRad(float Degree);
  void GotoSleep(int32_t ms);
  // One call always hides (or shows) the system cursor, whatever came before.
  void MouseHide();
  void MouseShow();
  // The system folder, ending in a separator.
  std::string GetWindowsDir();
  // True when the file exists and holds at least 2 bytes.
  bool FileExists(const std::string& FullFilePath);
  bool FileUnPack(const std::string& FileNameOnly);
  // Var += Value (times Delta with WithDelta); beyond a bound Var stops there and Value turns.
  // Writes both: Var the new value, Value its sign flipped on a bounce.
  void VarAddPong(float& Var, float& Value, float Min, float Max, bool WithDelta = false);
  // Var += Value; below Min it becomes Max, above Max it becomes Min. Writes Var.
  void VarAddWrap(float& Var, float Value, float Min, float Max, bool WithDelta = false);
  bool Chance(int32_t Percent = 50);
  int32_t GetRandomScreenHeight();
  int32_t GetRandom255();
  // Low..High inclusive.
  int32_t GetNumber(int32_t Low, int32_t High);
  float GetRandomScreenWidth();
  bool CollideBoxToBox(float x1, float y1, float Width1, float Height1, float x2, float Y2, float Width2,
                       float Height2);

  // The high-score table, entries 1..10 (1 the best; 0 exists); other indexes raise 9.
  int32_t HighScoreCheck(int32_t NewScore);
  std::string HighScoreGetName(int32_t Index);
  int32_t HighScoreGetScore(int32_t Index);
  void HighScoreSet(int32_t Index, const std::string& NewName, int32_t NewScore = -1);
  bool HighScoreRead(const std::string& FullFilePath);
  // Writes the table whole or not at all: a failed write leaves the file as it was, logs
  // the error block and leaves the system's cause in errno (ENOSPC for a full disk).
  bool HighScoreWrite(const std::string& FullFilePath);

  bool CollideCircleToBox(float CircleX, float CircleY, float CircleRadius, float BoxX, float BoxY, float BoxWidth,
                          float BoxHeight);
  bool CollideCircleToCircle(float x1, float y1, float Radius1, float x2, float Y2, float Radius2);
  // Whole degrees 1..360 clockwise from straight up.
  float GetAngle(float x1, float y1, float x2, float Y2);
  // The step of Velocity along Angle (0 up, 90 right).
  KWZXY GetDirection(float Angle, float Velocity);
  float GetDistance(float x1, float y1, float x2, float Y2);
  // Waits DelayMs milliseconds, handling window events meanwhile.
  void Delay(int32_t DelayMs);
  void InitDelta(int32_t FPS);
  // Reseeds the random sequence from SeedValue, or from the clock when it is 0.
  void RandomizeSeed(int32_t SeedValue = 0);
  // Var += Value, kept within Min..Max. Writes Var.
  void VarAddLimit(float& Var, float Value, float Min, float Max, bool WithDelta = false);
  // Saves the frame as BMP: FullFilePath, or screen<n>.bmp in the media folder.
  bool SaveScreenShot(const std::string& FullFilePath = "");
  int32_t GetARGBColor(int16_t Alpha, int16_t R, int16_t G, int16_t B);
  int32_t GetScreenWidth();
  int32_t GetScreenDepth();
  int32_t GetScreenHeight();
  // Writes the source's length (4 bytes) and its zlib stream (level 9; Quality is unused).
  bool FileCompress(const std::string& SourceFullFilePath, const std::string& DestinationFullFilePath,
                    int32_t Quality = 9);
  // Joins the files into an index file and a data file (the index's name, last letter + 1).
  bool FilePack(const std::vector<std::string>& FileArray, const std::string& DestinationFullFilePath);
  bool FileUncompress(const std::string& SourceFullFilePath, const std::string& DestinationFullFilePath);
  // Seconds since midnight of the system clock, to the nearest second.
  int32_t VBTimer();
};

}  // namespace kwz
