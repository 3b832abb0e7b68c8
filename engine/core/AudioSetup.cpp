#include "core/AudioSetup.h"

#include <kwz210/Error.h>
#include "core/CoreState.h"
#include "core/Log.h"
#include "platform/Mixer.h"
#include "platform/MusicStream.h"

namespace kwz {

void init_ds() {
  CoreState& s = State();
  WriteLog("Initializing Direct Sound");
  auto mixer = std::make_shared<platform::Mixer>();
  std::string error;
  if (!mixer->OpenDevice(error)) {
    // A machine without a sound device still runs its programs: the sounds and music
    // load and play into a mixer that nobody hears, so no caller fails for want of one.
    WriteErrorBlock("init_ds", {}, "kwz210", err::CannotCreateObject, "The sound device cannot be opened: " + error);
    WriteLog("No sound device: sound and music are silent.");
  }
  s.Mixer = std::move(mixer);
  s.SoundOn = true;
}

void init_dm() {
  CoreState& s = State();
  WriteLog("Initializing Direct Music");
  s.MusicRate = 1.0f;
  s.MusicVolumeSetting = 80.0f;
  s.MusicBalanceSetting = 50.0f;
}

void SoundRelease() {
  CoreState& s = State();
  if (!s.SoundOn) return;
  s.SoundCopies.clear();
  s.CopyCount = 0;
  s.CopyCursor = 0;
  for (SoundSlot& slot : s.SoundSlots) {
    slot.Buffer.reset();
    slot.Loaded = false;
  }
  s.Mixer.reset();
  // With the device gone, later sound calls must do nothing rather than reach for it.
  s.SoundOn = false;
}

void MusicStreamRelease() {
  CoreState& s = State();
  if (s.Music) s.Music->Stop();
  s.Music.reset();
  s.MusicPlaying = false;
}

}  // namespace kwz
