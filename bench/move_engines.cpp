// The movement engine step over a table of sprites that each run one of the engines,
// at 60 frames a second: the frame pass's per-sprite cost of moving things.
#include <benchmark/benchmark.h>

#include <memory>

#include "SpriteEngine.h"
#include "core/EngineState.h"
#include "core/Globals.h"
#include "core/Services.h"
#include "sprites/EngineSteps.h"
#include "sprites/SpriteRecords.h"

namespace {

constexpr int32_t kSprites = 4000;
constexpr float kFar = 1e7f;  // a box no sprite leaves during a run

// Every sprite on, each with one of the engines in turn.
void BuildTable(kwz::SpriteEngine& e) {
  kwz::State().Sprites = kwz::SpriteState{};
  kwz::State().Sprites.SpriteTable.Reset(kSprites);
  kwz::State().Sprites.SpriteData.Reset(kSprites);
  for (int32_t s = 1; s <= kSprites; ++s) {
    kwz::SpriteRecord& r = kwz::State().Sprites.SpriteTable[s];
    r.Width = r.Height = 32;
    r.X = static_cast<float>(s % 640);
    r.Y = static_cast<float>(s % 480);
    kwz::ResetSpriteRecord(s);
    r.Enabled = 1;
    switch (s % 12) {
      case 0: e.Move(s, 0.1f, -0.05f, -kFar, -kFar, kFar, kFar); break;
      case 1: e.Pong(s, 0.3f, 0.2f, 0, 0, 640, 480); break;
      case 2: e.Wrap(s, 0.3f, 0.2f, 0, 0, 640, 480); break;
      case 3: e.Thrust(s, 0, 0, 0.0001f, 0.0001f, -kFar, -kFar, kFar, kFar); break;
      case 4: e.Throttle(s, 0, 0.001f, 0, 0.5f, 0, 0.001f, 0, 0.3f, 0, 0, 640, 480, 0, true); break;
      case 5: e.BounceY(s, 0.002f, 0, 480, true); break;
      case 6: e.YCos(s, 0.1f, 40, 0.005f, -kFar, -kFar, kFar, kFar); break;
      case 7: e.XSin(s, 0.1f, 40, 0.005f, -kFar, -kFar, kFar, kFar); break;
      case 8: e.YCosRepeat(s, 0.2f, 40, 0.005f, 0, 0, 640, 480); break;
      case 9: e.MoveYRepeat(s, 0, 0.3f, 0, 0, 640, 480); break;
      case 10: e.YBounce(s, 0.1f, 0, 0, 0.001f, -kFar, 0, kFar, 480); break;
      default: e.MoveToXY(s, kFar, kFar, 0.2f); break;
    }
  }
}

void BM_EngineStepAllSprites(benchmark::State& state) {
  kwz::EngineState& s = kwz::State();
  s.Pi = 3.14159265358979;
  s.TwoPi = 6.28318530717958;
  s.Delta = 16.6f;
  kwz::BuildTrigTables();
  kwz::BuildAngleTables();
  auto engine = kwz::detail::MakeService<kwz::SpriteEngine>();
  BuildTable(*engine);
  int frames = 0;
  for (auto _ : state) {
    for (int32_t sprite = 1; sprite <= kSprites; ++sprite) benchmark::DoNotOptimize(kwz::StepSpriteEngine(sprite));
    if (++frames == 2000) {
      // Long runs drift out of their boxes: start again so every engine stays in play.
      state.PauseTiming();
      BuildTable(*engine);
      frames = 0;
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_EngineStepAllSprites);

}  // namespace

BENCHMARK_MAIN();
