// Screenshots: the frame target written as a BMP file.
#include <exception>
#include <string>

#include <kwz210/Clock.h>
#include "core/CoreState.h"
#include "core/Globals.h"
#include "core/Log.h"
#include "platform/Display.h"
#include "platform/ImageCodec.h"
#include "platform/Paths.h"

namespace kwz {

// The counter rises on each call, even one that fails or names its own file, so automatic names
// may skip numbers. An empty path with the counter at 3 gives screen3.bmp in the media folder.
bool ModSaveScreenShot(std::string_view fullFilePath) {
  CoreState& s = State();
  ++s.ScreenShotCount;
  const std::string file = fullFilePath.empty()
                               ? s.MediaPath + "screen" + std::to_string(s.ScreenShotCount) + ".bmp"
                               : std::string(fullFilePath);
  try {
    // Thrown inside the try so that a missing display is logged with the file name like the other
    // failures and returns false.
    if (!s.Display) throw std::runtime_error("There is no display to take a screenshot of.");
    const platform::Image frame = s.Display->ReadPixels(nullptr);
    if (!platform::WriteFileAtomic(file, platform::EncodeBmp(frame))) {
      throw std::runtime_error("The file could not be written.");
    }
    DoEvents();
    return true;
  } catch (const std::exception& e) {
    WriteErrorBlock("ModSaveScreenShot", {"File: " + file}, e);
    return false;
  }
}

}  // namespace kwz
