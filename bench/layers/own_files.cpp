// What it costs to write a small file the system keeps (settings, scores) so that it
// survives a power cut, against the same atomic write that does not wait for the disk
// (unpacked media), in the folder the benchmark runs in.
// Stays on the engine's layers: it measures the platform's own file writing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/Paths.h"

namespace {

namespace fs = std::filesystem;
using kwz::platform::Durability;

void BM_WriteSettingsFile(benchmark::State& state) {
  const auto durability = static_cast<Durability>(state.range(0));
  const fs::path folder = fs::current_path() / ("own-files-bench-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const std::string file = (folder / "game.dat").string();
  const std::string text = " 7 \r\n 80 \r\n 64 \r\n";
  for (auto _ : state) {
    if (!kwz::platform::WriteFileAtomic(file, text, durability)) state.SkipWithError("write failed");
  }
  fs::remove_all(folder);
  state.SetLabel(durability == Durability::Durable ? "durable" : "scratch");
}
BENCHMARK(BM_WriteSettingsFile)
    ->Arg(static_cast<int>(Durability::Durable))
    ->Arg(static_cast<int>(Durability::Scratch))
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
