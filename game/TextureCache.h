#pragma once
// cTextures: image files by name. The first request for a name loads the file from
// game/images into the next free texture slot; later requests, in any case, get the same
// slot. A file that cannot be loaded is reported once and ends the game.
#include <cstdint>
#include <functional>
#include <string>

#include "SlotCache.h"

namespace vantorel {

class cTextures {
 public:
  // Loads FileName (relative to the program's folder) into slot Index; False on failure.
  using Loader = std::function<bool(int32_t Index, const std::string& FileName)>;
  // Told the error number and text of a load that failed; the game logs it and ends.
  using Failure = std::function<void(int32_t ErrNumber, const std::string& ErrText)>;

  cTextures(Loader load, Failure fail);

  // The slot of the image name; 0 when its load failed and the failure handler returned.
  int32_t Texture(const std::string& name);
  bool TextureExists(const std::string& name) const { return cache_.Exists(name); }

 private:
  Loader load_;
  Failure fail_;
  SlotCache cache_;
};

}  // namespace vantorel
