// Saving and loading a large tile map in the map-data format: a 512 x 512 map with two
// buffer planes and two layers of varied tile numbers (about 3 MB of text), and the
// building of the empty map that every load does first. Through the public API only: the
// map is filled by the Map service's Buffer and Value.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include <kwz210/ClassFactory.h>
#include <kwz210/KwazelEngine.h>
#include <kwz210/Map.h>

namespace {

constexpr int32_t kSide = 512;

struct MapFixture {
  MapFixture() {
    // Initialize leaves the screen at 640 x 480, the size the map's draw area fits.
    engine->Initialize();
    engine->LogState(false);
    map = engine->Map();
    map->Init(16, 16, kSide, kSide, 256, 256, 15, 15, 4, 2, 2);
    for (int32_t r = 0; r < kSide; ++r) {
      for (int32_t c = 0; c < kSide; ++c) {
        const auto x = static_cast<float>(c), y = static_cast<float>(r);
        map->Buffer(1, x, y, static_cast<float>((r * 31 + c * 7) % 900));
        map->Buffer(2, x, y, static_cast<float>((r + c) % 3 - 1));
        map->Value(x, y, 1, static_cast<float>((r * 13 + c) % 900));
        map->Value(x, y, 2, static_cast<float>((c * 5) % 17));
      }
    }
    std::filesystem::create_directories(dir);
  }
  ~MapFixture() {
    engine->Terminate();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  kwz::Ref<kwz::KwazelEngine> engine = kwz::CreateObject<kwz::KwazelEngine>("KwazelEngine");
  kwz::Ref<kwz::Map> map;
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
