// Numbered level files: any bytes read as a level within the board's bounds or fail with
// the corrupt or not-found number; the file reads as its text does.
#include "FuzzLevelChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kwz::fuzz::CheckLevel(data, size, vantorel::LevelHeader::WithClouds);
  return 0;
}
