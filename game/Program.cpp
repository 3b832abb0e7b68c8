#include "Program.h"

#include <cstdio>
#include <exception>

#include <kwz210/ClassFactory.h>
#include "CommandLine.h"
#include <kwz210/Device.h>
#include "EndSignals.h"
#include <kwz210/Error.h>
#include "Game.h"
#include <kwz210/HostWindow.h>
#include <kwz210/KwazelEngine.h>
#include "SignalClock.h"

namespace vantorel {

namespace {

void SetUpDevice(Game& game) {
  auto device = game.Engine->Device();
  device->ColorBitDepth(16);
  device->DepthStencilFormat(80);
  device->EnableDepthStencil(false);
  device->FullScreenMouseModeExclusive(true);
  device->FullScreenVsync(true);
  device->MaxTextures(32);
  device->RefreshRate(60);
  device->ScreenWidth(640);
  device->ScreenHeight(480);
  device->ShowLogo(false);
  device->TripleBufferedGraphics(false);
  device->Windowed(game.Windowed);
  // The engine opens and owns the window: there is no form of the game's own to hand it.
  device->FormhWnd(0);
  device->TargethWnd(0);
}

}  // namespace

void StartUp(Game& game) {
  game.Windowed = GetCommandArg(game.CommandLine(), "Windowed", ";") != "NO";
  game.CreateObjects();
  // The game runs from here until a close request or Exit clears the flag: a close
  // request at any moment of the start (the window's first frames, its title) is kept.
  game.Running = true;
  game.HookWindow();
  game.MakeWriteFolders();
  game.LockWriteFolder();
  game.OpenErrorLog();
  game.RemoveLeftovers();
  game.EndOnSignal();
  game.Engine = kwz::CreateObject<kwz::KwazelEngine>("KwazelEngine");
  // The engine's log and the unpacked media it loads live in the write folder.
  game.Engine->Path(game.WriteFolder().string() + "/");
  game.Engine->Initialize();
  game.UnpackMedia();
  game.EndOnSignal();
  if (!game.Engine->Device()->IsDisplayModeAvailable(640, 480, 16)) {
    // No mode at all: there is no display, and the engine has said so on standard error;
    // a message box, which would go there too, would only blame something else after it.
    if (game.Engine->Device()->GetDisplayModeTotal() < 0) game.EndWithoutDisplay();
    game.FatalError("Unable to initialize engine. Display mode is unavailable.");
  }
  SetUpDevice(game);
  game.EndOnSignal();
  if (!game.Engine->InitDevice()) game.FatalError("The DirectX interface could not be initialized.");
  game.DeviceStarted();
  kwz::WindowTitle("Vantorel");
  game.EndOnSignal();
}

namespace {

// An error that no game procedure handled: logged, then fatal.
[[noreturn]] void UnhandledError(Game& game, int32_t number, const std::string& description) {
  const std::string text = std::string("Unknow Error Occurred While Initializing. ") + LogLineEnd +
                           std::to_string(number) + " Error Description: " + description;
  game.Log().WriteErrorLog(text);
  game.FatalError(text);
}

}  // namespace

int Main(const std::string& commandLine, const std::filesystem::path& programFolder,
         const std::filesystem::path& writeFolder) {
  Game game(commandLine, programFolder, writeFolder);
  return Main(game);
}

int Main(Game& game) {
  // Before the engine starts, so that a signal during start-up ends the game in order.
  const EndSignals signals;
  const SignalClockInForce clock;
  int exitCode = 0;
  try {
    try {
      StartUp(game);
      game.RunGame();
      game.ShutDown(0);
    } catch (const kwz::Error& e) {
      UnhandledError(game, e.Number(), e.Description());
    } catch (const std::exception& e) {
      UnhandledError(game, 5, e.what());
    }
  } catch (const ProgramEnd& end) {
    exitCode = end.ExitCode;
  }
  try {
    game.FinishShutDown();
  } catch (const ProgramEnd&) {
    // A fatal error while ending: the program ends at that point.
    exitCode = 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Vantorel: %s\n", e.what());
    exitCode = 1;
  }
  return exitCode;
}

}  // namespace vantorel
