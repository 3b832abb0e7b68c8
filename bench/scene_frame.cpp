// The cost of one frame of the engine itself: Scene.Begin and Scene.Render with nothing
// drawn and the frame limiter off, and the same with the information overlay on.
// Runs on the software renderer under SDL's dummy video driver, on the virtual clock so
// that the Delta stretch never waits. CPU time is the calling thread's: the frame's own work.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include <kwz210/ClassFactory.h>
#include <kwz210/Clock.h>
#include <kwz210/KwazelEngine.h>
#include <kwz210/Scene.h>

namespace {

void RunFrames(benchmark::State& state, bool overlay) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_RENDER_DRIVER", "software", 0);
  auto clock = kwz::UseVirtualClock(0);
  auto engine = kwz::CreateObject<kwz::KwazelEngine>("KwazelEngine");
  engine->Path("");
  if (!engine->Init(0, 640, 480, 32, true, 0, false, false, 80, false, false, 8, false)) {
    state.SkipWithError("the engine could not start");
    return;
  }
  auto scene = engine->Scene();
  scene->FrameRate(0);
  bool info = overlay;
  scene->SceneInfo(info);
  for (auto _ : state) {
    clock->Advance(16);
    scene->Begin();
    scene->Render();
  }
  state.SetItemsProcessed(state.iterations());
  engine->Terminate();
  kwz::UseClock(nullptr);
}

void BM_EmptyFrame(benchmark::State& state) { RunFrames(state, false); }
void BM_FrameWithOverlay(benchmark::State& state) { RunFrames(state, true); }

BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithOverlay)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
