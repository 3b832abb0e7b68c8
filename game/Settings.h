#pragma once
// The settings file game/data/game.dat: three lines, each a whole number: the highest
// level that level select offers, the music volume and the effects volume (0..100).
#include <cstdint>
#include <filesystem>
#include <string>

namespace vantorel {

struct GameSettings {
  int32_t HighestLevel = 1;
  int32_t MusicVolume = 80;
  int32_t EffectsVolume = 80;
};

// The values' ranges; a value outside is brought to the nearest end.
inline constexpr int32_t MinLevel = 1;
inline constexpr int32_t MaxLevel = 999;
inline constexpr int32_t MaxVolume = 100;

struct SettingsRead {
  GameSettings Values;
  // What was wrong with the file ("" when nothing was): a missing or short file or a line
  // that is not a number leaves the default in place of the values it lacks.
  std::string Problem;
};

// The file's text; name only names the file in the problem text.
SettingsRead ParseSettings(const std::string& text, const std::string& name);
// Reads the file (at most MaxSettingsBytes) and parses it.
SettingsRead ReadSettings(const std::filesystem::path& file);

// The file is three short lines; anything much larger is not a settings file.
inline constexpr size_t MaxSettingsBytes = 4096;

// The file's text: each value as a blank or a minus sign, the digits, a blank, CR LF.
std::string FormatSettings(const GameSettings& values);

// Writes the file under a temporary name and renames it into place; False on failure,
// with errno set to the cause.
bool WriteSettings(const std::filesystem::path& file, const GameSettings& values);

}  // namespace vantorel
