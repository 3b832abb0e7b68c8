// The sprite table's footprint and the cost of the frame pass's walk over it: every
// sprite visited in draw order, the few that are on stepped, the rest passed over after
// a look at their delay and emitter. The walk must not allocate.
// Stays on the engine's layers: record sizes and the walk over the sprite table are
// internals the public API does not show.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <random>

#include <kwz210/Sprite.h>
#include "AllocationCounter.h"
#include "core/CoreState.h"
#include "core/Services.h"
#include "sprites/SpriteLayer.h"
#include "sprites/SpriteRecords.h"

namespace {

constexpr int32_t kSprites = 20000;
constexpr int32_t kOnEvery = 20;  // 5% of the sprites are on

// A table of kSprites with every twentieth sprite on and moving.
void BuildTable(bool shuffledOrder) {
  auto sprite = kwz::detail::MakeService<kwz::Sprite>();
  sprite->Init(kSprites);
  kwz::SpriteState& s = kwz::SpriteLayer();
  for (int32_t i = 1; i <= kSprites; i += kOnEvery) {
    kwz::SpriteRecord& r = s.SpriteTable[i];
    r.Width = r.Height = 32;
    kwz::ResetSpriteRecord(i);
    r.Enabled = 1;
    r.EngineType = 1;
    r.XDir = 0.1f;
    r.YDir = -0.05f;
  }
  if (shuffledOrder) {
    // A list that sorts have reordered: records are visited in no memory order.
    std::mt19937 rng(42);
    std::shuffle(s.ZList.begin(), s.ZList.end(), rng);
  }
}

// The skeleton of one frame: visit, branch on the state, step and "draw" the ones on.
int64_t WalkOnce(float delta) {
  kwz::SpriteState& s = kwz::SpriteLayer();
  int64_t drawn = 0;
  const int32_t total = s.SpriteTotal();
  for (int32_t p = 1; p <= total; ++p) {
    kwz::SpriteRecord& r = s.SpriteTable[s.ZList[p]];
    if (r.Enabled == 0) {
      if (r.Delay > 0) {
        r.Delay -= 1;
      } else if (r.ParticleStyle > 0) {
        ++drawn;
      }
      continue;
    }
    if (r.EngineType == 1) {
      r.X += r.XDir * delta;
      r.Y += r.YDir * delta;
    }
    if (r.Alpha > 0) drawn += r.Texture + 1;
  }
  return drawn;
}

void BM_SpriteRecordBytes(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(sizeof(kwz::SpriteRecord));
  state.counters["record_bytes"] = sizeof(kwz::SpriteRecord);
  state.counters["per_sprite_bytes"] =
      sizeof(kwz::SpriteRecord) + sizeof(kwz::SpriteDataRecord) + sizeof(int32_t);
  state.counters["particle_bytes"] = sizeof(kwz::ParticleEntry) * 101;
}
BENCHMARK(BM_SpriteRecordBytes)->Iterations(1);

void BM_WalkSpriteTable(benchmark::State& state) {
  BuildTable(state.range(0) != 0);
  const long before = kwz::bench::g_allocations.load();
  for (auto _ : state) benchmark::DoNotOptimize(WalkOnce(16.0f));
  const long allocations = kwz::bench::g_allocations.load() - before;
  state.counters["ns_per_sprite"] = benchmark::Counter(
      static_cast<double>(kSprites), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WalkSpriteTable)->ArgName("shuffled")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One incremental sort step: the price a game pays per step it asks for each frame.
void BM_SortStep(benchmark::State& state) {
  BuildTable(true);
  auto sprite = kwz::detail::MakeService<kwz::Sprite>();
  const long before = kwz::bench::g_allocations.load();
  for (auto _ : state) sprite->Sort(0, 100);
  state.counters["ns_per_step"] = benchmark::Counter(
      100.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_call"] =
      static_cast<double>(kwz::bench::g_allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SortStep);

}  // namespace

BENCHMARK_MAIN();
