// How long the build spends generating the game's media, whole and by part.
// Stays on the engine's layers: it measures the media generator, built with them.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "Media.h"

namespace {

namespace fs = std::filesystem;

fs::path Scratch(const char* what) {
  return fs::temp_directory_path() / ("kwz-mediagen-bench-" + std::string(what) + "-" + std::to_string(::getpid()));
}

void BM_GenerateAll(benchmark::State& state) {
  const fs::path dir = Scratch("all");
  for (auto _ : state) media::GenerateAll(dir / "stage", dir / "game", dir / "preview.png");
  fs::remove_all(dir);
}
BENCHMARK(BM_GenerateAll)->Unit(benchmark::kMillisecond)->Iterations(2);

template <void (*Write)(const fs::path&)>
void BM_Part(benchmark::State& state) {
  const fs::path dir = Scratch("part");
  fs::create_directories(dir);
  for (auto _ : state) Write(dir);
  fs::remove_all(dir);
}
BENCHMARK(BM_Part<media::WriteSpriteSheet>)->Name("BM_SpriteSheet")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Part<media::WriteBoards>)->Name("BM_Boards")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Part<media::WriteSounds>)->Name("BM_Sounds")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Part<media::WriteMusic>)->Name("BM_Music")->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
