// The per-sprite frame steps of animation and property timers: their cost per sprite for
// a table of sprites that all animate and run three timers, and that they do not allocate.
// Stays on the engine's layers: the per-sprite animation and timer steps are not public
// (only Sprite.Render reaches them, and it draws too).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include <kwz210/Sprite.h>
#include <kwz210/SpriteAnimate.h>
#include <kwz210/SpriteEngine.h>
#include "AllocationCounter.h"
#include "core/CoreState.h"
#include "core/Services.h"
#include "sprites/SpriteLayer.h"
#include "sprites/SpriteRecords.h"
#include "sprites/SpriteSteps.h"

namespace {

constexpr int32_t kSprites = 2000;

// Every sprite on, repeating an 8-frame animation, its scale bouncing, its rotation
// wrapping and its alpha bouncing: none of them ever ends.
void BuildSprites() {
  kwz::State().Delta = 16.0f;
  kwz::detail::MakeService<kwz::Sprite>()->Init(kSprites);
  auto animate = kwz::detail::MakeService<kwz::SpriteAnimate>();
  auto engine = kwz::detail::MakeService<kwz::SpriteEngine>();
  animate->Add(2, 0, 0, 32, 32, 8, "0,0,1,0,2,0,3,0,4,0,5,0,6,0,7,0", "1,1,1,1,1,1,1,1");
  for (int32_t s = 1; s <= kSprites; ++s) {
    kwz::ResetSpriteRecord(s);
    kwz::SpriteLayer().SpriteTable[s].Enabled = 1;
    animate->Repeat(s, 2, 0.01f + 0.00001f * static_cast<float>(s));
    engine->SetScaling(s, 1.0f, 0.001f, 0.5f, 1.5f, 0, 3);
    engine->SetRotating(s, 0, 0.2f, 0, 359, 0, 0);
    engine->SetAlphaFading(s, 128, 0.1f, 50, 250, 0, 3);
  }
}

void BM_AnimationStep(benchmark::State& state) {
  BuildSprites();
  const long before = kwz::bench::g_allocations.load();
  for (auto _ : state) {
    for (int32_t s = 1; s <= kSprites; ++s) benchmark::DoNotOptimize(kwz::StepSpriteAnimation(s));
  }
  state.counters["ns_per_sprite"] = benchmark::Counter(
      static_cast<double>(kSprites), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] =
      static_cast<double>(kwz::bench::g_allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AnimationStep)->Unit(benchmark::kMicrosecond);

void BM_TimerSteps(benchmark::State& state) {
  BuildSprites();
  const long before = kwz::bench::g_allocations.load();
  for (auto _ : state) {
    for (int32_t s = 1; s <= kSprites; ++s) benchmark::DoNotOptimize(kwz::StepSpriteTimers(s));
  }
  state.counters["ns_per_sprite"] = benchmark::Counter(
      static_cast<double>(kSprites), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] =
      static_cast<double>(kwz::bench::g_allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TimerSteps)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
