#include "core/AudioSetup.h"

#include "core/EngineState.h"
#include "core/Log.h"
#include "platform/Mixer.h"
#include "platform/MusicStream.h"

namespace kwz {

void init_ds() {
  EngineState& s = State();
  WriteLog("Initializing Direct Sound");
  auto mixer = std::make_shared<platform::Mixer>();
  std::string error;
  if (!mixer->OpenDevice(error)) {
    WriteErrorBlock("init_ds", {}, "SDL_OpenAudioDevice", 0, error);
    s.Mixer.reset();
    s.SoundOn = false;
    return;
  }
  s.Mixer = std::move(mixer);
  s.SoundOn = true;
}

void init_dm() {
  EngineState& s = State();
  WriteLog("Initializing Direct Music");
  s.MusicRate = 1.0f;
  s.MusicVolumeSetting = 80.0f;
  s.MusicBalanceSetting = 50.0f;
}

void SoundRelease() {
  EngineState& s = State();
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
  EngineState& s = State();
  if (s.Music) s.Music->Stop();
  s.Music.reset();
  s.MusicPlaying = false;
}

}  // namespace kwz
