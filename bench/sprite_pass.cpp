// The engine's own cost of a full sprite frame pass: every sprite on, moving, animating,
// with a shadow and three property timers, stepped and drawn in draw order against the
// null display. The draws-per-frame figure came from the null display's own count, which
// the public API does not show; it is no longer reported.
#include <benchmark/benchmark.h>

#include "PublicEngine.h"
#include <kwz210/Sprite.h>
#include <kwz210/SpriteAnimate.h>
#include <kwz210/SpriteEngine.h>

namespace {

using namespace kwz;

// range(0) sprites that bounce in a box for ever, repeat an 8-frame animation, carry a
// shadow and run scale, rotation and alpha timers that never end them.
void Setup(bench::PublicEngine& kwazel, int32_t sprites) {
  auto sprite = kwazel->Sprite();
  auto animate = kwazel->SpriteAnimate();
  auto engine = kwazel->SpriteEngine();
  sprite->Init(sprites);
  animate->Add(2, 0, 0, 32, 32, 8, "0,0,1,0,2,0,3,0,4,0,5,0,6,0,7,0", "1,1,1,1,1,1,1,1");
  for (int32_t i = 1; i <= sprites; ++i) {
    sprite->Activate(i, static_cast<float>(i % 1000), static_cast<float>(i % 700), 1, 0, 0, 0, 0, 32, 32, false);
    sprite->SetShadow(i, 100, 4, 4);
    engine->Pong(i, 0.1f, 0.07f, 0, 0, 1024, 768);
    animate->Repeat(i, 2, 0.01f);
    engine->SetScaling(i, 1.0f, 0.001f, 0.5f, 1.5f, 0, 3);
    engine->SetRotating(i, 0, 0.2f, 0, 359, 0, 0);
    engine->SetAlphaFading(i, 128, 0.1f, 50, 250, 0, 3);
  }
}

// The full pass (Render), or drawing alone as RenderFast does it.
void SpriteFrame(benchmark::State& state, bool full) {
  const auto sprites = static_cast<int32_t>(state.range(0));
  bench::PublicEngine kwazel(1);
  Setup(kwazel, sprites);
  auto sprite = kwazel->Sprite();
  for (auto _ : state) {
    if (full)
      sprite->Render();
    else
      sprite->RenderFast();
  }
  state.counters["ns_per_sprite"] = benchmark::Counter(
      static_cast<double>(sprites), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(SpriteFrame, Render, true)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SpriteFrame, RenderFast, false)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
