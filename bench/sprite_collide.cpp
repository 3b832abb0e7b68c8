// The cost of the collision scans: one sprite against a full range that it misses (the
// whole walk, shapes built afresh for every sprite), the marking walk over the caller's
// array, and a box against a table of zones that it misses. Through the public API only:
// the engine from the class factory (no device: collisions need none), sprites placed by
// Sprite.Activate.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include <kwz210/ClassFactory.h>
#include <kwz210/KwazelEngine.h>
#include <kwz210/Sprite.h>
#include <kwz210/SpriteCollide.h>
#include <kwz210/Zone.h>

namespace {

constexpr int32_t kCount = 2000;

kwz::KwazelEngine& Engine() {
  static const kwz::Ref<kwz::KwazelEngine> engine = [] {
    auto made = kwz::CreateObject<kwz::KwazelEngine>("KwazelEngine");
    made->Initialize();
    made->LogState(false);
    return made;
  }();
  return *engine;
}

// kCount sprites on, half boxes and half circles, scattered well away from sprite 1.
void BuildSprites() {
  auto sprite = Engine().Sprite();
  sprite->Init(kCount);
  auto collide = Engine().SpriteCollide();
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> place(1000.0f, 5000.0f);
  for (int32_t i = 1; i <= kCount; ++i) {
    // X drawn before Y: the same scatter as the table filled directly.
    const float x = i == 1 ? 0.0f : place(rng);
    const float y = i == 1 ? 0.0f : place(rng);
    sprite->Activate(i, x, y, 0, 0, 0, 0, 0, 32, 32, (i % 3) != 0);
    if (i % 2 == 0) collide->SetAsCircle(i, 12, 4, 4);
  }
}

void BM_CheckWholeRangeNoHit(benchmark::State& state) {
  BuildSprites();
  auto collide = Engine().SpriteCollide();
  for (auto _ : state) benchmark::DoNotOptimize(collide->Check(1, 1, kCount));
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_CheckWholeRangeNoHit);

void BM_CheckArrayWholeRange(benchmark::State& state) {
  BuildSprites();
  auto collide = Engine().SpriteCollide();
  std::vector<uint8_t> marks(kCount + 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(collide->CheckArray(1, 1, kCount, marks));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_CheckArrayWholeRange);

void BM_ZoneCheckBoxNoHit(benchmark::State& state) {
  auto zone = Engine().Zone();
  zone->Init(kCount);
  for (int32_t i = 1; i <= kCount; ++i) {
    const float x = 100.0f + static_cast<float>(i % 50) * 40.0f;
    const float y = 100.0f + static_cast<float>(i / 50) * 40.0f;
    if (i % 2 == 0) {
      zone->SetAsBox(i, x, y, 30, 30);
    } else {
      zone->SetAsCircle(i, x, y, 15);
    }
  }
  for (auto _ : state) benchmark::DoNotOptimize(zone->CheckBox(0, 0, 20, 20));
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ZoneCheckBoxNoHit);

}  // namespace

BENCHMARK_MAIN();
