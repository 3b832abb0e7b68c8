// Saving and loading a large tile map in the map-data format: a 512 x 512 map with two
// buffer planes and two layers of varied tile numbers (about 3 MB of text), and the
// building of the empty map that every load does first.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include <kwz210/Map.h>
#include "core/CoreState.h"
#include "core/Services.h"
#include "maps/MapLayer.h"
#include "maps/MapState.h"

namespace {

constexpr int32_t kSide = 512;

struct MapFixture {
  MapFixture() {
    kwz::State().ScreenWidth = 640;
    kwz::State().ScreenHeight = 480;
    map->Init(16, 16, kSide, kSide, 256, 256, 15, 15, 4, 2, 2);
    kwz::MapState& m = kwz::MapLayer().Map;
    for (int32_t r = 0; r < kSide; ++r) {
      for (int32_t c = 0; c < kSide; ++c) {
        m.Buffer(1, c, r) = (r * 31 + c * 7) % 900;
        m.Buffer(2, c, r) = (r + c) % 3 - 1;
        m.Tiles(1, c, r).Value = (r * 13 + c) % 900;
        m.Tiles(2, c, r).Value = (c * 5) % 17;
      }
    }
    std::filesystem::create_directories(dir);
  }
  ~MapFixture() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::shared_ptr<kwz::Map> map = kwz::detail::MakeService<kwz::Map>();
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("kwz-bench-map-" + std::to_string(::getpid()));
  std::string file = (dir / "big.map").string();
};

void BM_SaveMap(benchmark::State& state) {
  MapFixture f;
  for (auto _ : state) {
    if (!f.map->SaveMap(f.file)) state.SkipWithError("save failed");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(f.file)));
}
BENCHMARK(BM_SaveMap)->Unit(benchmark::kMillisecond);

void BM_LoadMap(benchmark::State& state) {
  MapFixture f;
  if (!f.map->SaveMap(f.file)) state.SkipWithError("save failed");
  for (auto _ : state) {
    if (!f.map->LoadMap(f.file)) state.SkipWithError("load failed");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(f.file)));
}
BENCHMARK(BM_LoadMap)->Unit(benchmark::kMillisecond);

// What a load of this map costs before it reads a row: building the empty map.
void BM_BuildEmptyMap(benchmark::State& state) {
  MapFixture f;
  for (auto _ : state) f.map->Init(16, 16, kSide, kSide, 256, 256, 15, 15, 4, 2, 2);
}
BENCHMARK(BM_BuildEmptyMap)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
