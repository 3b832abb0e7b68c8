// Device loss: noticing it, waiting until the device can be made again, and carrying the
// textures across the rebuild. Sound and music stay; they are paused around it.
#include <kwz210/Scene.h>

#include <exception>

#include <kwz210/Clock.h>
#include "core/AudioSetup.h"
#include "core/CoreState.h"
#include "core/EngineRoot.h"
#include "core/Globals.h"
#include "core/InputSetup.h"
#include "core/Log.h"
#include "core/TextureSetup.h"
#include "platform/Display.h"

namespace kwz {

namespace {

platform::DeviceStatus DeviceStatusNow() {
  const auto& display = State().Display;
  return display ? display->Status() : platform::DeviceStatus::Ok;
}

bool private_init_restore() {
  try {
    WriteLog("Device lost. Attempting full restore.");
    SaveTexturesForRestore();
    ReleaseTextures();
    ReleaseDirectInput();
    if (const auto& display = State().Display) {
      State().KeptWindow = std::make_shared<platform::DisplayConfig>(display->Config());
    }
    ReleaseDirect3D();
    // The mouse keeps its speed across the rebuild, unlike a first start. A failed step
    // has logged its own block; this one repeats its error.
    Trapped step = init_device();
    if (step) step = RestoreInputDevices();
    if (step) step = ReloadTexturesAfterRestore();
    if (!step) {
      WriteErrorBlock("private_init_restore", {}, step.Failure());
      return false;
    }
    WriteLog("Device restored ok.");
    return true;
  } catch (const std::exception& e) {
    WriteErrorBlock("private_init_restore", {}, e);
    return false;
  }
}

}  // namespace

bool Scene::Lost() {
  CoreState& s = State();
  DoEvents();
  if (DeviceStatusNow() == platform::DeviceStatus::Ok) return false;

  if (s.MusicPlaying) {
    MusicPauseForRestore();
    DoEvents();
  }
  SoundPauseAll();

  // Wait until the device can be made again. A device that recovers on its own is made
  // again too: waiting for a "not reset" that never comes would hang the program.
  for (;;) {
    DoEvents();
    if (DeviceStatusNow() != platform::DeviceStatus::Lost) break;
    CurrentClock().Sleep(250);
  }

  if (!private_init_restore()) return true;
  WaitMs(250);
  if (s.MusicPlaying) {
    MusicResumeAfterRestore();
    DoEvents();
  }
  SoundResumeAll();
  return false;
}

}  // namespace kwz
