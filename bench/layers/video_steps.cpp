// Pictures that fall due all at once: a Matroska file of 1,000 pictures of 2048x1152, every
// one stamped 0, claiming 1 s (what an encoder given no times writes). Reported: the
// longest single step of the stream ("step_max", milliseconds) while it is stepped to its
// end, and how long Video.Play of it takes on the system clock ("play", seconds), against
// the 1 s the file claims and the 125 ms between reads of the skip keys.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <kwz210/Clock.h>
#include <kwz210/Video.h>
#include "support/ClaimingMedia.h"
#include "support/EncodeSoundVideo.h"
#include "support/RecordingNull.h"
#include "core/CoreState.h"
#include "core/Services.h"
#include "platform/VideoStream.h"

namespace {

using Seconds = std::chrono::duration<double>;

// The file, made once in the scratch folder.
const std::string& SameStampFile() {
  static const std::string name = [] {
    const auto path = std::filesystem::temp_directory_path() / ("kwz-video-steps-" + std::to_string(getpid()) + ".mkv");
    if (!kwz::test::EncodeSameStampVideo(path.string(), 2048, 1152, 1000,
                                         [](int i) { return i % 2 == 0 ? 0xFF0000u : 0x0000FFu; })) {
      return std::string();
    }
    std::ifstream in(path, std::ios::binary);
    const std::string made((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << kwz::test::WithMatroskaDuration(made, 1.0);
    return path.string();
  }();
  return name;
}

void BM_SameStampSteps(benchmark::State& state) {
  const std::string& path = SameStampFile();
  if (path.empty()) {
    state.SkipWithError("cannot encode the video");
    return;
  }
  double longest = 0;
  int steps = 0;
  for (auto _ : state) {
    std::string error;
    auto video = kwz::platform::VideoStream::Open(path, 640, 480, error);
    if (!video) {
      state.SkipWithError(error.c_str());
      return;
    }
    for (steps = 0; !video->Ended(); ++steps) {
      const auto begin = std::chrono::steady_clock::now();
      video->Advance(0);
      longest = std::max(longest, Seconds(std::chrono::steady_clock::now() - begin).count());
    }
  }
  state.counters["step_max"] = longest * 1000;
  state.counters["steps"] = steps;
}
BENCHMARK(BM_SameStampSteps)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SameStampPlay(benchmark::State& state) {
  const std::string& path = SameStampFile();
  if (path.empty()) {
    state.SkipWithError("cannot encode the video");
    return;
  }
  kwz::CoreState& s = kwz::State();
  const std::filesystem::path file(path);
  s.MediaPath = file.parent_path().string() + "/";
  s.ScreenWidth = 640;
  s.ScreenHeight = 480;
  s.Windowed = true;
  s.Display = kwz::test::MakeRecordingDisplay();
  auto video = kwz::detail::MakeService<kwz::Video>();
  double took = 0;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    if (!video->Play(file.filename().string(), false, false)) state.SkipWithError("the video does not play");
    took = Seconds(std::chrono::steady_clock::now() - begin).count();
  }
  s.Display.reset();
  state.counters["play"] = took;
}
BENCHMARK(BM_SameStampPlay)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!SameStampFile().empty()) std::filesystem::remove(SameStampFile());
  return 0;
}
