// The engine's own cost of a frame of particles: every sprite's emitter stepped and drawn
// by the Sprite.Render pass, against the null display. Explosions, a public path, are
// measured by explosion_frame.
// The particle step is not public: Sprite.Render runs it among the sprites' own steps and
// draws. Reading the rows: emitters:1 is the pass with every sprite's emitter full (100
// particles that never fade, so a frame draws 100 a sprite), and particles/s counts its
// whole pass; emitters:0 is the same sprites' pass without emitters, so the particles'
// own cost is the emitters:1 Time less the emitters:0 Time of as many sprites.
#include <benchmark/benchmark.h>

#include "PublicEngine.h"
#include <kwz210/Sprite.h>
#include <kwz210/SpritePFX.h>

namespace {

using namespace kwz;

constexpr int32_t kParticles = 100;

// range(0) sprites in a row, each (when range(1) is 1) with a full emitter of spinning,
// randomly coloured particles that never fade out, so every entry is stepped and drawn
// every frame.
void ParticleFrame(benchmark::State& state) {
  const auto sprites = static_cast<int32_t>(state.range(0));
  const bool emitters = state.range(1) != 0;
  bench::PublicEngine kwazel(2);
  auto sprite = kwazel->Sprite();
  auto pfx = kwazel->SpritePFX();
  sprite->Init(sprites);
  pfx->Init(1);
  for (int32_t i = 1; i <= sprites; ++i) {
    sprite->Activate(i, static_cast<float>(10 * i), 300, 1, 0, 0, 0, 0, 32, 32);
    if (emitters) pfx->ParticleOn(i, 25, 0, 0, i % 2 == 0, 1, kParticles, 0, i % 3 == 0, 0);
  }
  // Frames enough for every emitter to fill its block.
  for (int32_t f = 0; f < kParticles; ++f) sprite->Render();
  for (auto _ : state) sprite->Render();
  if (emitters) {
    state.counters["particles/s"] =
        benchmark::Counter(static_cast<double>(sprites) * kParticles, benchmark::Counter::kIsIterationInvariantRate);
  }
}

}  // namespace

BENCHMARK(ParticleFrame)->ArgNames({"sprites", "emitters"})->ArgsProduct({{10, 100}, {1, 0}});

BENCHMARK_MAIN();
