// The game's start-up to its first title frame: the engine and its window, the three
// archives unpacked, the settings read, the title state entered and one frame presented.
// Run beside the built program (the generated archives in bin/game). Like the game, it
// links only the shared engine.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "Game.h"
#include "GameFiles.h"
#include "Program.h"

namespace {

namespace fs = std::filesystem;

void BM_StartUpToFirstTitleFrame(benchmark::State& state) {
  // Without a display the game refuses to run unseen unless a driver is named; the
  // dummy one measures the same start-up.
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
  }
  const fs::path built = vantorel::ProgramFolder() / "game";
  if (!fs::exists(built / "images/vtgfx.pak")) {
    state.SkipWithError("the generated archives are not beside the benchmark");
    return;
  }
  const fs::path folder = fs::temp_directory_path() / ("vantorel-bench-" + std::to_string(::getpid()));
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(folder);
    fs::create_directories(folder / "game");
    for (const char* sub : {"images/vtgfx.pak", "levels/vtlvl.pak", "sounds/vtsfx.pak", "data/game.dat",
                            "data/scores.dat"}) {
      fs::create_directories((folder / "game" / sub).parent_path());
      fs::copy_file(built / sub, folder / "game" / sub);
    }
    {
      // Full screen: no exit picture waits for a click at the end.
      vantorel::Game game("Windowed=NO;", folder);
      state.ResumeTiming();
      try {
        vantorel::StartUp(game);
        game.EnterGame();
        game.RunFrame();
      } catch (const vantorel::ProgramEnd&) {
        state.SkipWithError("the game ended during start-up; see its errors.log");
      }
      state.PauseTiming();
      try {
        game.FinishShutDown();
      } catch (...) {
      }
    }
    state.ResumeTiming();
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_StartUpToFirstTitleFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
