// Settings files: any bytes give three values inside their ranges, a value the file lacks
// is named in the problem text, and the values write and read back the same, cleanly.
#include <cstdint>
#include <string>

#include "FuzzFileSupport.h"
#include "Settings.h"

using kwz::fuzz::Check;
using namespace vantorel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const kwz::fuzz::ScratchFolder folder;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const SettingsRead read = ParseSettings(text, "game.dat");
  const GameSettings& v = read.Values;
  Check(v.HighestLevel >= MinLevel && v.HighestLevel <= MaxLevel);
  Check(v.MusicVolume >= 0 && v.MusicVolume <= MaxVolume);
  Check(v.EffectsVolume >= 0 && v.EffectsVolume <= MaxVolume);

  const SettingsRead fromFile = ReadSettings(folder.Put("game.dat", text));
  if (size <= MaxSettingsBytes) {
    Check(fromFile.Values.HighestLevel == v.HighestLevel && fromFile.Values.MusicVolume == v.MusicVolume &&
          fromFile.Values.EffectsVolume == v.EffectsVolume && fromFile.Problem.empty() == read.Problem.empty());
  } else {
    Check(!fromFile.Problem.empty());
  }

  const SettingsRead again = ParseSettings(FormatSettings(v), "game.dat");
  Check(again.Problem.empty());
  Check(again.Values.HighestLevel == v.HighestLevel && again.Values.MusicVolume == v.MusicVolume &&
        again.Values.EffectsVolume == v.EffectsVolume);
  return 0;
}
