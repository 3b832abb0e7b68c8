#pragma once
// The engine's shared free procedures: random numbers, chance rolls, box and circle
// collision, angles and direction vectors, distances, millisecond timing, the frame-time
// ring reset, file-name and screen helpers, colour building and screenshots. Every engine
// service calls these; they are not part of the public interface.
#include <cstdint>
#include <string>
#include <string_view>

namespace kwz {

// The engine's one uniform sequence: the next value r, 0 <= r < 1.
float NextRandom();
// Reseeds the sequence from a value (the same value gives the same sequence).
void SeedRandom(uint32_t seed);

int32_t RandomRange(int32_t low, int32_t high);
bool ChanceRoll(int32_t percent);

bool CollideBoxes(float x1, float y1, float w1, float h1, float x2, float y2, float w2, float h2);
bool CollideCircles(float x1, float y1, float r1, float x2, float y2, float r2);
bool CollideCircleBox(float cx, float cy, float r, float bx, float by, float bw, float bh);

// Whole degrees 1..360 clockwise from straight up, from point 1 towards point 2.
float GetAngleDeg(float x1, float y1, float x2, float y2);
// Sets DirectionX and DirectionY of the engine state.
void SetDirectionVector(float angle, float velocity);
float GetDistancePx(float x1, float y1, float x2, float y2);

// Busy-waits, yielding to the window message pump, for ms milliseconds.
void WaitMs(int32_t ms);
int32_t GetTimeMs();
void InitDeltaTable(int32_t fps);

// The characters after the last backslash.
std::string GetFileNamePart(std::string_view text);
int32_t MakeColorARGB(float alpha, float red, float green, float blue);
bool FileHasData(std::string_view fullFilePath);

// Writes the frame to a BMP file: fullFilePath, or screen<n>.bmp in the media folder.
bool ModSaveScreenShot(std::string_view fullFilePath);

// The lookup tables of the engine state, built at start-up.
void BuildTrigTables();
void BuildAngleTables();
// Deletes the extracted temporary files.
void CleanupTempFiles();

}  // namespace kwz
