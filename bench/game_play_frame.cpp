// One frame of play: HandleInput, ProcessState and DrawState of the play state with a
// full board of 19 x 16 orbs rising, the Mossling firing, the panel texts and the
// waiting orbs. Draws go to a display that only records them, so the figure is the CPU
// time of the game's frame and of the engine calls it makes.
//
// OnScreen draws the same frames on a real 640x480 window with every texture a grey
// 1024x1024 picture, and presents them (vsync off): its CPU time is the whole process's,
// renderer threads included. Under Xvfb, SDL_RENDER_DRIVER=opengl measures OpenGL.
// Stays on the engine's layers: holding a key (the keyboard state) has no public setter,
// and the off-screen figure draws into the tests' recording display.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../tests/support/RecordingNull.h"
#include <kwz210/ClassFactory.h>
#include <kwz210/Clock.h>
#include "Game.h"
#include "GameMouse.h"
#include <kwz210/KwazelEngine.h>
#include "PlayState.h"
#include "SoundCache.h"
#include "SpriteList.h"
#include "TextureCache.h"
#include "core/CoreState.h"
#include "core/TextureSetup.h"

namespace {

namespace fs = std::filesystem;

// A board of colours in rows that never line up three of a kind.
std::string FullLevel() {
  std::string text = "40\r\n16\r\nsky\r\nYES\r\n";
  const std::string colours = "RBGPY";
  for (int row = 0; row < 16; ++row) {
    std::string line;
    for (int column = 0; column < 19; ++column) line += colours[static_cast<size_t>((column + 2 * row) % 5)];
    text += line + "\r\n";
  }
  return text;
}

void PlayFrames(benchmark::State& state, bool onScreen) {
  const fs::path folder = fs::temp_directory_path() / ("vantorel-play-bench-" + std::to_string(::getpid()));
  fs::create_directories(folder / "game/levels");
  fs::create_directories(folder / "game/data");
  std::ofstream(folder / "game/levels/level1.dat", std::ios::binary) << FullLevel();

  auto clock = kwz::UseVirtualClock(100000);
  vantorel::Game game("", folder);
  game.Engine = kwz::CreateObject<kwz::KwazelEngine>("KwazelEngine");
  game.Engine->Path(folder.string() + "/");
  game.Engine->Initialize();
  kwz::CoreState& s = kwz::State();
  s.TextureSlots.assign(33, kwz::TextureSlot{});
  std::shared_ptr<kwz::platform::Display> display;
  if (onScreen) {
    kwz::platform::DisplayConfig config;
    config.Vsync = false;
    try {
      display = kwz::platform::Display::Create(config);
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return;
    }
  } else {
    display = kwz::test::MakeRecordingDisplay();
  }
  s.Display = display;
  game.TextureCache = std::make_unique<vantorel::cTextures>(
      [onScreen](int32_t index, const std::string&) {
        // On screen every source rectangle must lie inside its texture, as with the art.
        const int32_t side = onScreen ? 1024 : 64;
        kwz::detail::FillSlot(index, kwz::platform::Image(side, side, 0xFF808080u));
        kwz::State().TextureSlots[static_cast<size_t>(index)].loaded = true;
        return true;
      },
      [](int32_t, const std::string&) {});
  game.SoundCache = std::make_unique<vantorel::cSound>([](int32_t, const std::string&) { return true; },
                                                       [](int32_t) {}, [](int32_t, const std::string&) {});
  game.SpriteList = std::make_unique<vantorel::cSprites>();
  // The pointer over the frame's top-left corner: the cursor is drawn every frame.
  vantorel::cMouse::Desktop desktop{[](int32_t& x, int32_t& y) {
                                      x = y = 0;
                                      return true;
                                    },
                                    [](int32_t& l, int32_t& t, int32_t& r, int32_t& b) {
                                      l = t = 0;
                                      r = 640;
                                      b = 480;
                                      return true;
                                    },
                                    [](bool) {}};
  game.GameMouse = std::make_unique<vantorel::cMouse>(game, desktop);
  game.Windowed = true;
  game.CurrentLevel = 1;
  game.MusicVolume = 80;

  std::unique_ptr<vantorel::cPlayState> play;
  const auto fresh = [&] {
    play.reset();
    play = std::make_unique<vantorel::cPlayState>(game);
    clock->Advance(2001);
    play->DrawState();  // ends the level-start message
  };
  fresh();
  s.KeyboardState[57] = 128;  // Space held: a shot whenever the cool-down allows
  int64_t frames = 0;
  for (auto _ : state) {
    play->HandleInput();
    play->ProcessState();
    play->DrawState();
    if (onScreen) display->Present(1.0f);
    display->Clear(0);
    clock->Advance(16);
    ++frames;
    if (play->IsBusy()) {
      state.PauseTiming();
      fresh();
      state.ResumeTiming();
    }
  }
  state.counters["orbs"] = static_cast<double>(play->Board().Count());
  play.reset();
  s.KeyboardState.fill(0);
  game.SpriteList.reset();
  s.TextureSlots.clear();
  s.Display.reset();
  fs::remove_all(folder);
}
void BM_PlayFrameFullBoard(benchmark::State& state) { PlayFrames(state, false); }
void BM_PlayFrameFullBoardOnScreen(benchmark::State& state) { PlayFrames(state, true); }
BENCHMARK(BM_PlayFrameFullBoard)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayFrameFullBoardOnScreen)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
