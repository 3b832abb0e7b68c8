// The engine's own cost of drawing a full screen of map tiles each frame: the window
// walk, the effect steps and the filling of every tile's draw, against the null display.
// The tiles-per-frame and tiles-per-second figures came from the null display's own draw
// count, which the public API does not show; they are no longer reported.
#include <benchmark/benchmark.h>

#include "PublicEngine.h"
#include <kwz210/Map.h>

namespace {

using namespace kwz;

// A 200 x 200 map of tileSize tiles from 4 textures of 7 x 7 tiles, every tile set, on a
// 1024 x 768 screen; with effects, every tenth tile fades and every seventh turns.
Ref<Map> BuildMap(bench::PublicEngine& engine, int32_t tileSize, bool effects) {
  auto map = engine->Map();
  map->Init(tileSize, tileSize, 200, 200, 256, 256, 7, 7, 4);
  for (int32_t r = 0; r < 200; ++r) {
    for (int32_t c = 0; c < 200; ++c) {
      const auto x = static_cast<float>(c), y = static_cast<float>(r);
      map->Value(x, y, 1, static_cast<float>(1 + (r * 200 + c) % 196));
      if (effects && (r * 200 + c) % 10 == 0) map->SetAlphaFading(x, y, 128, 0.01f, 64, 255, 0, 3);
      if (effects && (r * 200 + c) % 7 == 0) map->SetRotating(x, y, 0, 0.05f, 0, 359, 0, 0);
    }
  }
  map->SetXY(1000.5f, 700.25f);
  return map;
}

void MapRender(benchmark::State& state) {
  bench::PublicEngine engine(4);
  auto map = BuildMap(engine, static_cast<int32_t>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) {
    if (state.range(2) != 0)
      map->RenderFast();
    else
      map->Render();
  }
}

}  // namespace

// Args: tile size, effects on, RenderFast.
BENCHMARK(MapRender)
    ->ArgNames({"tile", "effects", "fast"})
    ->Args({32, 0, 0})
    ->Args({32, 1, 0})
    ->Args({32, 0, 1})
    ->Args({16, 1, 0})
    ->Args({16, 0, 1});

BENCHMARK_MAIN();
