// The engine's own cost of a frame of explosions through SpritePFX, as a game calls it: a
// full ring of explosions rendered against the null display. The nodes-per-second figure
// came from the null display's own draw count, which the public API does not show; it is
// no longer reported. The per-sprite particle frame is measured by particle_frame.
#include <benchmark/benchmark.h>

#include "PublicEngine.h"
#include <kwz210/SpritePFX.h>

namespace {

// A ring of 50 explosions of style 25 (70 to 100 burst nodes each) that never run out.
void ExplosionFrame(benchmark::State& state) {
  kwz::bench::PublicEngine engine(2);
  auto pfx = engine->SpritePFX();
  pfx->Init(1, 50, 1);
  for (int32_t i = 0; i < 50; ++i) pfx->Explosion(25, 320, 240, 1, 0.0001f);
  for (auto _ : state) pfx->RenderExplosions(1);
}
BENCHMARK(ExplosionFrame);

}  // namespace

BENCHMARK_MAIN();
