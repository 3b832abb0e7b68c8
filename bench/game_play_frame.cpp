// One frame of play as the game runs it: Scene.Begin, then HandleInput, ProcessState and
// DrawState of the play state, then Scene.Render, with a board of 19 orbs a row rising,
// the Mossling firing (Space held), the panel texts and the waiting orbs. The engine is
// made the way the game makes it, through the public headers only.
//
// rows:16 fills the board: the first shot lands at once and ends the level, so every
// frame is a level's first (the level is set up again, untimed, after it). rows:14
// leaves room for shots to fly: frames of play going on, a level lasting some 25 frames
// (the levels counter is levels ended per frame).
//
// PlayFrame draws to the null display (KWZ_DISPLAY=null): draws cost nothing, so the
// figure is the CPU time of the game's frame and of the engine calls it makes.
//
// OnScreen draws the same frames on the display the engine chooses (OpenGL under Xvfb),
// a real 640x480 window with every texture a grey 1024x1024 picture, and presents them:
// its CPU time is the whole process's, renderer threads included. A window always asks
// for vsync and the engine has no setting against that (FullScreenVsync only acts full
// screen), so SDL's own hint turns it off for SDL's renderer; the OpenGL display's swap
// interval stays the engine's, which under Xvfb does not wait (no vertical blank).
//
// Space is held by a real key-down event pushed into SDL's queue, which the engine's
// input devices take at Scene.Begin; the shots counter shows that the game sees it.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <kwz210/ClassFactory.h>
#include <kwz210/Clock.h>
#include <kwz210/Device.h>
#include <kwz210/KwazelEngine.h>
#include <kwz210/Scene.h>
#include <kwz210/Sound.h>
#include <kwz210/Texture.h>
#include "HeldKey.h"
#include "PictureFile.h"
#include "Game.h"
#include "GameMouse.h"
#include "PlayState.h"
#include "SoundCache.h"
#include "SpriteList.h"
#include "TextureCache.h"

namespace {

namespace fs = std::filesystem;

// A board of colours in rows that never line up three of a kind.
std::string Level(int rows) {
  std::string text = "40\r\n" + std::to_string(rows) + "\r\nsky\r\nYES\r\n";
  const std::string colours = "RBGPY";
  for (int row = 0; row < rows; ++row) {
    std::string line;
    for (int column = 0; column < 19; ++column) line += colours[static_cast<size_t>((column + 2 * row) % 5)];
    text += line + "\r\n";
  }
  return text;
}

// KWZ_DISPLAY while a session lives: null off screen; on screen the caller's own choice,
// else the engine's. The caller's value comes back afterwards.
class DisplayChoice {
 public:
  explicit DisplayChoice(bool onScreen) {
    if (const char* value = std::getenv("KWZ_DISPLAY")) saved_ = value;
    if (!onScreen) {
      setenv("KWZ_DISPLAY", "null", 1);
    } else if (saved_ == "null") {
      unsetenv("KWZ_DISPLAY");
    }
  }
  ~DisplayChoice() {
    if (saved_) {
      setenv("KWZ_DISPLAY", saved_->c_str(), 1);
    } else {
      unsetenv("KWZ_DISPLAY");
    }
  }
  DisplayChoice(const DisplayChoice&) = delete;
  DisplayChoice& operator=(const DisplayChoice&) = delete;

 private:
  std::optional<std::string> saved_;
};

// The game with its engine started as the game starts it, in a folder of its own that
// holds the full level and the grey picture; everything is given back on destruction.
class PlaySession {
 public:
  PlaySession(bool onScreen, int rows)
      : display_(onScreen),
        folder_(fs::temp_directory_path() / ("vantorel-play-bench-" + std::to_string(::getpid()))),
        clock_(kwz::UseVirtualClock(100000)),
        game_("", folder_) {
    if (onScreen) setenv("SDL_RENDER_VSYNC", "0", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    fs::create_directories(folder_ / "game/levels");
    fs::create_directories(folder_ / "game/data");
    std::ofstream(folder_ / "game/levels/level1.dat", std::ios::binary) << Level(rows);
    // On screen every source rectangle must lie inside its texture, as with the art.
    // Opaque grey, what every image the game asks for loads, so that no draw takes a
    // transparent shortcut.
    kwz::bench::WritePlainTga(folder_ / "grey.tga", onScreen ? 1024 : 64, 0xFF808080u);

    game_.Windowed = true;
    game_.CurrentLevel = 1;
    game_.MusicVolume = 80;
    game_.Engine = kwz::CreateObject<kwz::KwazelEngine>("KwazelEngine");
    game_.Engine->Path(folder_.string() + "/");
    game_.Engine->Initialize();
    auto device = game_.Engine->Device();
    device->ColorBitDepth(16);
    device->EnableDepthStencil(false);
    device->FullScreenVsync(false);
    device->MaxTextures(32);
    device->ScreenWidth(640);
    device->ScreenHeight(480);
    device->ShowLogo(false);
    device->Windowed(true);
    started_ = game_.Engine->InitDevice();
    if (!started_) return;
    // The shot's sound is asked for and played, but silent: no mixing in the figure.
    game_.Engine->Sound()->Mute(true);

    game_.TextureCache = std::make_unique<vantorel::cTextures>(
        [this](int32_t index, const std::string&) { return game_.Engine->Texture()->Load(index, "grey.tga"); },
        [this](int32_t, const std::string&) { loadFailed_ = true; });
    game_.SoundCache = std::make_unique<vantorel::cSound>([](int32_t, const std::string&) { return true; },
                                                          [](int32_t) {}, [](int32_t, const std::string&) {});
    game_.SpriteList = std::make_unique<vantorel::cSprites>();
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
    game_.GameMouse = std::make_unique<vantorel::cMouse>(game_, desktop);
  }

  ~PlaySession() {
    play_.reset();
    game_.GameMouse.reset();
    game_.SpriteList.reset();
    game_.Engine->Terminate();
    kwz::UseClock(nullptr);
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  PlaySession(const PlaySession&) = delete;
  PlaySession& operator=(const PlaySession&) = delete;

  bool Started() const { return started_; }
  // A picture the game asked for did not load: its draws would measure nothing.
  bool LoadFailed() const { return loadFailed_; }
  vantorel::cPlayState& Play() { return *play_; }

  // A new play state past its level-start message.
  void Fresh() {
    play_.reset();
    play_ = std::make_unique<vantorel::cPlayState>(game_);
    clock_->Advance(2001);
    Frame();
  }

  void Frame() {
    clock_->Advance(16);
    auto scene = game_.Engine->Scene();
    scene->Begin();
    play_->HandleInput();
    play_->ProcessState();
    play_->DrawState();
    scene->Render();
  }

 private:
  DisplayChoice display_;
  fs::path folder_;
  std::shared_ptr<kwz::VirtualClock> clock_;
  vantorel::Game game_;
  bool started_ = false;
  bool loadFailed_ = false;
  std::unique_ptr<vantorel::cPlayState> play_;
};

void PlayFrames(benchmark::State& state, bool onScreen) {
  PlaySession session(onScreen, static_cast<int>(state.range(0)));
  if (!session.Started()) {
    state.SkipWithError(onScreen ? "no display could be made" : "the engine did not start");
    return;
  }
  session.Fresh();
  if (!kwz::bench::PushKeyDown(SDL_SCANCODE_SPACE)) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  int64_t shots = 0;
  int64_t levels = 0;
  for (auto _ : state) {
    const bool wasFiring = session.Play().Firing();
    session.Frame();
    if (!wasFiring && session.Play().Firing()) ++shots;
    if (session.Play().IsBusy()) {
      state.PauseTiming();
      session.Fresh();
      ++levels;
      state.ResumeTiming();
    }
  }
  if (session.LoadFailed()) {
    state.SkipWithError("a picture did not load");
    return;
  }
  if (shots == 0) {
    state.SkipWithError("Space held, but the Mossling never fired");
    return;
  }
  state.counters["orbs"] = static_cast<double>(session.Play().Board().Count());
  state.counters["levels"] = benchmark::Counter(static_cast<double>(levels), benchmark::Counter::kAvgIterations);
  state.counters["shots"] = benchmark::Counter(static_cast<double>(shots), benchmark::Counter::kAvgIterations);
}
void BM_PlayFrame(benchmark::State& state) { PlayFrames(state, false); }
void BM_PlayFrameOnScreen(benchmark::State& state) { PlayFrames(state, true); }
BENCHMARK(BM_PlayFrame)->ArgName("rows")->Arg(16)->Arg(14)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayFrameOnScreen)
    ->ArgName("rows")
    ->Arg(16)
    ->Arg(14)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
