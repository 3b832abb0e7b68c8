// The sprite table's footprint and the cost of the frame pass's walk over it, against the
// null display: every sprite visited in draw order, the few that are on stepped and drawn,
// the rest passed over. The footprint is what Sprite.Init allocates per sprite (records,
// user slots and draw order; the particle block lies inside the record, so its own size is
// no longer reported). The walk is a whole Sprite.Render pass, so it includes stepping
// and drawing the sprites that are on; it must not allocate.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "AllocationCounter.h"
#include "PublicEngine.h"
#include <kwz210/Sprite.h>
#include <kwz210/SpriteEngine.h>

namespace {

using namespace kwz;

constexpr int32_t kSprites = 20000;
constexpr int32_t kOnEvery = 20;  // 5% of the sprites are on
constexpr float kFar = 1e7f;      // a box no sprite leaves during a run

// Puts the draw order in no memory order, as sorts leave it: a complete sort by random
// scales, after which every sprite gets its own scale back.
void ScrambleDrawOrder(Sprite& sprite) {
  std::mt19937 rng(42);
  std::uniform_real_distribution<float> scale(0.5f, 2.0f);
  std::vector<float> kept(static_cast<size_t>(kSprites) + 1);
  for (int32_t i = 1; i <= kSprites; ++i) {
    kept[static_cast<size_t>(i)] = sprite.Scaled(i);
    sprite.Scaled(i, scale(rng));
  }
  sprite.SortScaled();
  for (int32_t i = 1; i <= kSprites; ++i) sprite.Scaled(i, kept[static_cast<size_t>(i)]);
}

// A table of kSprites with every twentieth sprite on and moving in a straight line.
void BuildTable(bench::PublicEngine& kwazel, bool scrambled) {
  auto sprite = kwazel->Sprite();
  auto engine = kwazel->SpriteEngine();
  sprite->Init(kSprites);
  for (int32_t i = 1; i <= kSprites; i += kOnEvery) {
    sprite->Activate(i, static_cast<float>(i % 1000), static_cast<float>(i % 700), 1, 0, 0, 0, 0, 32, 32);
    engine->Move(i, 0.1f, -0.05f, -kFar, -kFar, kFar, kFar);
  }
  if (scrambled) ScrambleDrawOrder(*sprite);
}

// The bytes one Sprite.Init of the table allocates, per sprite.
void BM_SpriteFootprint(benchmark::State& state) {
  bench::PublicEngine kwazel(1);
  auto sprite = kwazel->Sprite();
  long long bytes = 0;
  for (auto _ : state) {
    const long long before = bench::g_allocated_bytes.load();
    sprite->Init(kSprites);
    bytes += bench::g_allocated_bytes.load() - before;
  }
  state.counters["per_sprite_bytes"] =
      static_cast<double>(bytes) / static_cast<double>(state.iterations()) / static_cast<double>(kSprites);
}
BENCHMARK(BM_SpriteFootprint)->Unit(benchmark::kMicrosecond);

void BM_WalkSpriteTable(benchmark::State& state) {
  bench::PublicEngine kwazel(1);
  BuildTable(kwazel, state.range(0) != 0);
  auto sprite = kwazel->Sprite();
  const long before = bench::g_allocations.load();
  for (auto _ : state) sprite->Render();
  const long allocations = bench::g_allocations.load() - before;
  state.counters["ns_per_sprite"] = benchmark::Counter(
      static_cast<double>(kSprites), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WalkSpriteTable)->ArgName("shuffled")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One incremental sort step: the price a game pays per step it asks for each frame.
void BM_SortStep(benchmark::State& state) {
  bench::PublicEngine kwazel(1);
  BuildTable(kwazel, true);
  auto sprite = kwazel->Sprite();
  const long before = bench::g_allocations.load();
  for (auto _ : state) sprite->Sort(0, 100);
  state.counters["ns_per_step"] = benchmark::Counter(
      100.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_call"] =
      static_cast<double>(bench::g_allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SortStep);

}  // namespace

BENCHMARK_MAIN();
