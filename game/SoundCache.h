#pragma once
// cSound: sound-effect files by name. The first request for a name loads the file from
// game/sounds into the next free sound slot and sets that slot's volume; later requests,
// in any case, get the same slot. A file that cannot be loaded is reported and ends the game.
#include <cstdint>
#include <functional>
#include <string>

#include "SlotCache.h"

namespace vantorel {

class cSound {
 public:
  // Loads FileName (relative to the program's folder) into slot Index; False on failure.
  using Loader = std::function<bool(int32_t Index, const std::string& FileName)>;
  // Sets a freshly loaded slot's volume to the game's effects volume.
  using VolumeSetter = std::function<void(int32_t Index)>;
  using Failure = std::function<void(int32_t ErrNumber, const std::string& ErrText)>;

  cSound(Loader load, VolumeSetter setVolume, Failure fail);

  // The slot of the sound name; 0 when its load failed and the failure handler returned.
  int32_t Sound(const std::string& name);
  bool SoundExists(const std::string& name) const { return cache_.Exists(name); }

 private:
  Loader load_;
  VolumeSetter setVolume_;
  Failure fail_;
  SlotCache cache_;
};

}  // namespace vantorel
