// The per-sprite frame steps of animation and property timers: their cost per sprite for
// sprites that all animate, or all run three timers, and that they do not allocate.
// Neither step is public; Sprite.RenderEngine, the update pass that draws nothing, runs
// them. So the table holds the same sprites twice, the first set with the step in play
// and the second without it, and every frame times RenderEngine over each set. Reading a
// row: ns_per_sprite is the step's own cost (pass minus baseline), pass_ns_per_sprite and
// baseline_ns_per_sprite are the two passes, and Time is both passes of a frame.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "PublicEngine.h"
#include <kwz210/Sprite.h>
#include <kwz210/SpriteAnimate.h>
#include <kwz210/SpriteEngine.h>

namespace {

using namespace kwz;

constexpr int32_t kSprites = 2000;

enum class Step { Animation, Timers };

// Sprites 1..kSprites with the step and kSprites+1..2 kSprites without it, all on. The
// animation repeats 8 frames; the timers bounce the scale, wrap the rotation and bounce
// the alpha: none of them ever ends.
void Build(bench::PublicEngine& kwazel, Step step) {
  auto sprite = kwazel->Sprite();
  auto animate = kwazel->SpriteAnimate();
  auto engine = kwazel->SpriteEngine();
  sprite->Init(2 * kSprites);
  animate->Add(2, 0, 0, 32, 32, 8, "0,0,1,0,2,0,3,0,4,0,5,0,6,0,7,0", "1,1,1,1,1,1,1,1");
  for (int32_t s = 1; s <= 2 * kSprites; ++s) {
    sprite->Activate(s, static_cast<float>(s % 1000), static_cast<float>(s % 700), 1, 0, 0, 0, 0, 32, 32);
    if (s > kSprites) continue;
    if (step == Step::Animation) {
      animate->Repeat(s, 2, 0.01f + 0.00001f * static_cast<float>(s));
    } else {
      engine->SetScaling(s, 1.0f, 0.001f, 0.5f, 1.5f, 0, 3);
      engine->SetRotating(s, 0, 0.2f, 0, 359, 0, 0);
      engine->SetAlphaFading(s, 128, 0.1f, 50, 250, 0, 3);
    }
  }
}

void BM_SpriteStep(benchmark::State& state, Step step) {
  bench::PublicEngine kwazel(1);
  Build(kwazel, step);
  auto sprite = kwazel->Sprite();
  bench::PassPair passes;
  const long before = bench::g_allocations.load();
  for (auto _ : state) {
    passes.Frame([&] { sprite->RenderEngine(1, kSprites); },
                 [&] { sprite->RenderEngine(kSprites + 1, 2 * kSprites); });
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::g_allocations.load() - before) / static_cast<double>(state.iterations());
  state.counters["ns_per_sprite"] = passes.StepNs(kSprites);
  state.counters["pass_ns_per_sprite"] = passes.WithNs(kSprites);
  state.counters["baseline_ns_per_sprite"] = passes.BaselineNs(kSprites);
}
BENCHMARK_CAPTURE(BM_SpriteStep, Animation, Step::Animation)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SpriteStep, Timers, Step::Timers)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
