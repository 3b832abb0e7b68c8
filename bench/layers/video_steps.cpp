// Pictures that fall due all at once: a Matroska file of 1,000 pictures of 2048x1152, every
// one stamped 0, claiming 1 s (what an encoder given no times writes). Reported: the
// longest single step of the stream ("step_max", milliseconds) while it is stepped to its
// end, and how long Video.Play of it takes on the system clock ("play", seconds), against
// the 1 s the file claims and the 125 ms between reads of the skip keys.
//
// And the steps that stop at their bound of bytes: the longest step of a video played
// through, where each step's reads are handed to the input's own reader thread.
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
#include "support/EncodeMedia.h"
#include "support/EncodeSoundVideo.h"
#include "support/MpegMedia.h"
#include "support/PrivateStreamPacks.h"
#include "support/RecordingNull.h"
#include "core/CoreState.h"
#include "core/Services.h"
#include "platform/VideoStream.h"
#include "../CallCost.h"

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

// range(0): 0, an MPEG program stream of 50 MPEG-1 pictures of 160x120 with 24 MB of
// private stream packs in its middle; 1, a Matroska of 10 raw BGRA pictures of 2048x1152,
// 9.4 MB each. The longest step ("step_max") on the wall clock, in the calling thread's
// processor time and in the process's, in milliseconds, and the pictures shown.
void BM_StoppedSteps(benchmark::State& state) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("kwz-video-stopped-" + std::to_string(getpid()) + (state.range(0) == 0 ? ".mpg" : ".mkv"));
  if (state.range(0) == 0) {
    const std::string cut = path.string() + ".cut";
    if (!kwz::test::EncodeMpegVideo(cut, "mpeg", "mpeg1video", 160, 120, 25, 50, [](int) { return 0x204080u; }, 440)) {
      state.SkipWithError("cannot encode the video");
      return;
    }
    const bool made = kwz::test::CopyWithPrivateStreamPacksInTheMiddle(cut, path.string(), 24'000'000);
    std::filesystem::remove(cut);
    if (!made) {
      state.SkipWithError("cannot write the gap");
      return;
    }
  } else if (!kwz::test::EncodeRawBgraVideo(path.string(), 2048, 1152, 25, 10,
                                            [](int i) { return static_cast<uint8_t>(20 * i); })) {
    state.SkipWithError("cannot encode the video");
    return;
  }
  kwz::bench::CallCost longest;
  int shown = 0;
  for (auto _ : state) {
    std::string error;
    auto video = kwz::platform::VideoStream::Open(path.string(), 640, 480, error);
    if (!video) {
      state.SkipWithError(error.c_str());
      break;
    }
    shown = 0;
    for (double t = 0; t < 10 && !video->Ended(); t += 0.01) {
      longest.TakeMost(kwz::bench::CostOf([&] { shown += video->Advance(t); }));
    }
  }
  std::filesystem::remove(path);
  kwz::bench::ReportCost(state, "step_max", longest);
  state.counters["shown"] = shown;
}
BENCHMARK(BM_StoppedSteps)->Arg(0)->Arg(1)->ArgName("matroska")->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!SameStampFile().empty()) std::filesystem::remove(SameStampFile());
  return 0;
}
