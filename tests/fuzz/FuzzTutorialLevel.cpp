// The tutorial's level file (no clouds line): the same rules as the numbered levels.
#include "FuzzLevelChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kwz::fuzz::CheckLevel(data, size, vantorel::LevelHeader::WithoutClouds);
  return 0;
}
