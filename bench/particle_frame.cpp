// The engine's own cost of a frame of particles: every sprite's emitter stepped and drawn,
// against a display that only counts the draws it receives. Explosions, a public path, are
// measured by explosion_frame.
// Stays on the engine's layers: the per-sprite particle step and draw are not public
// (only Sprite.Render reaches them, with every other sprite step).
#include <benchmark/benchmark.h>

#include <memory>

#include "NullDisplayState.h"
#include <kwz210/SpritePFX.h>
#include "core/CoreState.h"
#include "core/Globals.h"
#include "core/Services.h"
#include "sprites/ParticleSteps.h"
#include "sprites/SpriteLayer.h"

namespace {

using namespace kwz;

platform::NullDisplay* Setup(int32_t sprites) {
  platform::NullDisplay* counter = bench::UseNullDisplay(2);
  SpriteLayer().SpriteTable.Reset(sprites);
  return counter;
}

void TearDown() {
  CoreState& s = State();
  s.Display.reset();
  s.TextureSlots.clear();
  SpriteLayer().SpriteTable.Reset(0);
  SpriteLayer().Effects = EffectsState{};
}

// range(0) sprites, each with a full emitter of 100 spinning, randomly coloured particles
// that never fade out, so every entry is stepped and drawn every frame.
void ParticleFrame(benchmark::State& state) {
  const auto sprites = static_cast<int32_t>(state.range(0));
  platform::NullDisplay* counter = Setup(sprites);
  auto pfx = detail::MakeService<SpritePFX>();
  pfx->Init(1);
  for (int32_t i = 1; i <= sprites; ++i) {
    SpriteRecord& r = SpriteLayer().SpriteTable[i];
    r.Enabled = 1;
    r.X = static_cast<float>(10 * i);
    r.Y = 300;
    pfx->ParticleOn(i, 25, 0, 0, i % 2 == 0, 1, 100, 0, i % 3 == 0, 0);
    for (int32_t f = 0; f < 100; ++f) StepSpriteParticles(i);
  }
  counter->ResetSpriteDraws();
  for (auto _ : state) {
    for (int32_t i = 1; i <= sprites; ++i) {
      StepSpriteParticles(i);
      DrawSpriteParticles(i, true);
      DrawSpriteParticles(i, false);
    }
  }
  state.counters["particles/s"] = benchmark::Counter(static_cast<double>(counter->SpriteDraws()), benchmark::Counter::kIsRate);
  TearDown();
}

}  // namespace

BENCHMARK(ParticleFrame)->Arg(10)->Arg(100);

BENCHMARK_MAIN();
