// The orderly end of the program, run once ShutDown has unwound the game's procedures.
#include <cstdio>
#include <exception>
#include <functional>

#include "BaseState.h"
#include "EndSignals.h"
#include <kwz210/Error.h>
#include "ExitSplash.h"
#include "Game.h"
#include "GameMouse.h"
#include <kwz210/KwazelEngine.h>
#include "SoundCache.h"
#include "SpriteList.h"
#include "TextureCache.h"

namespace vantorel {

void Game::EndStep(const char* step, const std::function<void()>& run) {
  // Every step is tried on its own, so that one failing step does not cost the player the
  // settings or leave the unpacked files behind.
  try {
    run();
  } catch (const kwz::Error& e) {
    errorLog_.WriteErrorLog(HandledErrorEntry(CurrentDateTimeText(), "Vantorel", step, e.Number(), e.Description()));
  } catch (const ProgramEnd&) {
  } catch (const std::exception& e) {
    errorLog_.WriteErrorLog(HandledErrorEntry(CurrentDateTimeText(), "Vantorel", step, 5, e.what()));
  }
}

void Game::FinishShutDown() {
  if (shutDownDone_) return;
  shutDownDone_ = true;
  EndStep("ShutDown", [&] { GameMouse.reset(); });
  EndStep("ShutDown", [&] { ReleaseCurrentState(); });
  // A signal asks for a quick end: nobody is there to click the picture away.
  if (Windowed && deviceStarted_ && !EndSignalReceived()) EndStep("ShowExitSplash", [&] { ShowExitSplash(*this); });
  EndStep("SaveGameData", [&] { SaveGameData(); });
  EndStep("DeleteUnpackedMedia", [&] { DeleteUnpackedMedia(); });
  UnhookWindow();
  errorLog_.CloseErrorLog();
  if (Engine) Engine->Terminate();
  SpriteList.reset();
  TextureCache.reset();
  SoundCache.reset();
  Engine.reset();
}

}  // namespace vantorel
