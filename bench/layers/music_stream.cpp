// Streaming cost: a music file decoded and converted to the mixer's 44.1 kHz stereo a
// period at a time, as the audio thread pulls it; as frames per second and as the share of
// one core that real-time output takes ("core_share", CPU seconds per second of audio,
// printed as a time). The file is PCM, so that the figure is the stream's own work (reading
// packets, converting the rate and channels) rather than a codec's.
//
// And a hostile file: a FLAC whose 16-sample frames take turns between two rates, each
// turn a new converter. A thread mixes periods as the device's would while the benchmark's
// thread reads the position and the end as the frame does; reported are the longest such
// read ("frame_wait_max", milliseconds), the sound the mixer gave per second of wall time
// ("device_sound", seconds per second) and how far the music got ("music_played", seconds).
//
// And what no frame call may wait on: a run of empty packets in an Ogg Vorbis, the longest
// volume call and period beside it; and what counting a long MP3's frames adds to its load.
//
// And the periods that stop at their bound of bytes, in files with more between two
// packets of sound: the longest one, and a tune played through whole, where each period's
// reads are handed to the input's own reader thread.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../../tests/support/EmptyOggPackets.h"
#include "../../tests/support/EncodeMedia.h"
#include "../../tests/support/FlacFrames.h"
#include "../../tests/support/ThreadCpu.h"
#include "../../tests/support/PrivateStreamPacks.h"
#include "../../tests/support/VbrMp3.h"
#include "../CallCost.h"
#include "platform/Mixer.h"
#include "platform/MusicStream.h"

namespace {

using kwz::platform::Mixer;
using kwz::platform::MusicStream;
using kwz::test::ThreadCpuMilliseconds;

constexpr int OutputRate = 44100;
constexpr int Period = 1024;

void PutLe(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A file of this benchmark's own in the scratch folder.
std::filesystem::path ScratchPath(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("kwz-music-bench-" + std::to_string(::getpid()) + "-" + name);
}

// The music of a file on the mixer, or null with the benchmark skipped.
std::shared_ptr<MusicStream> OpenOrSkip(benchmark::State& state, const std::filesystem::path& path, Mixer& mixer) {
  std::string error;
  auto music = MusicStream::Open(path.string(), mixer, error);
  if (!music) state.SkipWithError(error.c_str());
  return music;
}

// A two-second 16-bit stereo tone at rate, as a WAV file in the scratch folder.
std::string ToneFile(int rate) {
  std::string data;
  for (int f = 0; f < 2 * rate; ++f) {
    const auto s = static_cast<int16_t>(8000 * std::sin(2.0 * M_PI * 440.0 * f / rate));
    PutLe(data, static_cast<uint16_t>(s), 2);
    PutLe(data, static_cast<uint16_t>(-s), 2);
  }
  std::string wav = "RIFF";
  PutLe(wav, static_cast<uint32_t>(36 + data.size()), 4);
  wav += "WAVEfmt ";
  for (const auto& [value, bytes] : {std::pair{16u, 4}, {1u, 2}, {2u, 2}, {static_cast<uint32_t>(rate), 4},
                                    {static_cast<uint32_t>(rate) * 4, 4}, {4u, 2}, {16u, 2}}) {
    PutLe(wav, value, bytes);
  }
  wav += "data";
  PutLe(wav, static_cast<uint32_t>(data.size()), 4);
  const auto path = ScratchPath(std::to_string(rate) + ".wav");
  std::ofstream(path, std::ios::binary) << wav << data;
  return path.string();
}

// range(0): the file's sample rate; 44100 needs no rate conversion.
void BM_StreamMusic(benchmark::State& state) {
  const int rate = static_cast<int>(state.range(0));
  const std::string file = ToneFile(rate);
  Mixer mixer(OutputRate);
  auto music = OpenOrSkip(state, file, mixer);
  if (!music) return;
  music->Run();
  std::vector<float> out(2 * Period);
  for (auto _ : state) {
    mixer.Mix(out.data(), Period);
    benchmark::DoNotOptimize(out.data());
    if (music->Ended()) {
      state.PauseTiming();
      music->Seek(0);
      music->Run();
      state.ResumeTiming();
    }
  }
  std::filesystem::remove(file);
  state.SetItemsProcessed(state.iterations() * Period);
  const double audioSeconds = static_cast<double>(state.iterations()) * Period / OutputRate;
  state.counters["core_share"] = benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StreamMusic)->Arg(44100)->Arg(22050)->Arg(48000)->Arg(8000)->ArgName("rate");

// range(0): the rate the frames take turns with, in a stream of 1,009 Hz; 655,350 is the
// farthest a FLAC frame can say, 22,050 within what a stream may convert. 2,400 frames, 31 kB.
void BM_RateTurnsFlac(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  constexpr auto Window = std::chrono::seconds(2);
  std::vector<kwz::test::FlacFrame> frames;
  const auto other = static_cast<uint32_t>(state.range(0));
  for (int i = 0; i < 2400; ++i) frames.push_back({i % 2 == 0 ? 1009u : other, 16, 8000});
  const auto path = ScratchPath("turns.flac");
  std::ofstream(path, std::ios::binary) << kwz::test::Flac(1009, frames);
  double longestWait = 0, deviceSound = 0, played = 0;
  for (auto _ : state) {
    Mixer mixer(OutputRate);
    auto music = OpenOrSkip(state, path, mixer);
    if (!music) break;
    music->Run();
    std::atomic<bool> stop{false};
    std::atomic<int64_t> mixed{0};
    const auto start = Clock::now();
    std::thread device([&] {
      std::vector<float> out(2 * Period);
      while (!stop.load()) {
        mixer.Mix(out.data(), Period);
        mixed += Period;
      }
    });
    while (Clock::now() - start < Window) {
      const auto before = Clock::now();
      benchmark::DoNotOptimize(music->Position());
      benchmark::DoNotOptimize(music->Ended());
      longestWait = std::max(longestWait, std::chrono::duration<double, std::milli>(Clock::now() - before).count());
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    stop = true;
    device.join();
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    deviceSound = static_cast<double>(mixed.load()) / OutputRate / wall;
    played = music->Position();
  }
  std::filesystem::remove(path);
  state.counters["frame_wait_max"] = longestWait;
  state.counters["device_sound"] = deviceSound;
  state.counters["music_played"] = played;
}
BENCHMARK(BM_RateTurnsFlac)
    ->Arg(655350)
    ->Arg(22050)
    ->ArgName("other_rate")
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

// range(0): pages of 255 empty packets put into the middle of a 4 s Ogg Vorbis (3,333
// pages: 850,000 packets, 940 kB). A thread mixes periods as the device's would, beside a
// looping sound effect, while the benchmark's thread sets the music's volume and the
// effect's as the frame does, until the tune ends. Reported are the longest such call
// ("set_volume_max" for the music, "effect_volume_max" for the effect, milliseconds), the
// longest period ("period_max", milliseconds of wall time, which a loaded machine
// stretches; "period_cpu_max", of the mixing thread's processor time; one period is 23 ms
// of sound), and the seconds of sound the music gave before it ended ("music_played").
//
// And what a seek costs the thread that asks for it, in milliseconds of its processor
// time: in a 10-minute Ogg Opus (mono, made from 8 kHz), to 10 s before its end as
// Music.Play places a track there ("long_seek_cpu"), and to the same place again once
// the music has played to its end, as the frame's end check loops a track back
// ("loop_back_cpu"); the second one's reader has read the whole file. The audio thread
// decodes from where the seek landed: its first period after each ("seek_period_cpu_max").
// The open of that file, as Music.Load opens it ("long_load_cpu"). And the same two seeks
// in that file with 0.3 s of Opus joined to its end, a chain of two parts
// ("chain_seek_cpu", "chain_loop_back_cpu").
struct LongOggSeek {
  double load = 0, seek = 0, loopBack = 0, period = 0;  // milliseconds of processor time
};

constexpr double LongOggSeconds = 600;

// A seek to 590 s (10 s before the end of the 10-minute tune), and the same seek once the
// music has played to its end, each with the first period after it.
LongOggSeek LongOggSeekCpu(benchmark::State& state, const std::filesystem::path& path) {
  constexpr double Seconds = LongOggSeconds;
  Mixer mixer(OutputRate);
  LongOggSeek cost;
  std::shared_ptr<MusicStream> music;
  cost.load = kwz::test::ThreadCpuMillisecondsOf([&] { music = OpenOrSkip(state, path, mixer); });
  if (!music) return {};
  music->Seek(0);
  music->Run();
  std::vector<float> out(2 * Period);
  const auto mix = [&] { mixer.Mix(out.data(), Period); };
  cost.seek = kwz::test::ThreadCpuMillisecondsOf([&] { music->Seek(Seconds - 10); });
  cost.period = kwz::test::ThreadCpuMillisecondsOf(mix);
  for (int i = 0; i < 20 * OutputRate / Period && !music->Ended(); ++i) mix();
  cost.loopBack = kwz::test::ThreadCpuMillisecondsOf([&] { music->Seek(Seconds - 10); });
  cost.period = std::max(cost.period, kwz::test::ThreadCpuMillisecondsOf(mix));
  return cost;
}

// The 10-minute Ogg Opus (mono, made from 8 kHz) on its own, and joined with 0.3 s of Opus.
std::pair<LongOggSeek, LongOggSeek> LongOggSeeks(benchmark::State& state) {
  const auto path = ScratchPath("long.ogg"), tail = ScratchPath("tail.ogg"), chain = ScratchPath("chain.ogg");
  if (!kwz::test::EncodeTune(path.string(), "libopus", "ogg", 8000, LongOggSeconds, 440.0) ||
      !kwz::test::EncodeTune(tail.string(), "libopus", "ogg", 8000, 0.3, 550.0)) {
    state.SkipWithError("cannot encode the long tune");
    return {};
  }
  {
    std::ofstream out(chain, std::ios::binary);
    out << std::ifstream(path, std::ios::binary).rdbuf() << std::ifstream(tail, std::ios::binary).rdbuf();
  }
  const LongOggSeek single = LongOggSeekCpu(state, path), chained = LongOggSeekCpu(state, chain);
  for (const auto& file : {path, tail, chain}) std::filesystem::remove(file);
  return {single, chained};
}

void BM_EmptyPacketsOgg(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const auto tune = ScratchPath("tune.ogg");
  const auto path = ScratchPath("empty.ogg");
  if (!kwz::test::EncodeTune(tune.string(), "libvorbis", "ogg", OutputRate, 4.0, 440.0)) {
    state.SkipWithError("cannot encode the tune");
    return;
  }
  std::ifstream in(tune, std::ios::binary);
  const std::string ogg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::ofstream(path, std::ios::binary) << kwz::test::WithEmptyPacketsInTheMiddle(ogg, static_cast<int>(state.range(0)));
  double longestCall = 0, longestEffectCall = 0, longestPeriod = 0, longestPeriodCpu = 0, played = 0;
  auto pcm = std::make_shared<kwz::platform::PcmSound>();
  pcm->channels = 1;
  pcm->bitsPerSample = 16;
  pcm->sampleRate = OutputRate;
  pcm->blockAlign = 2;
  pcm->frames = OutputRate / 10;
  pcm->samples.assign(static_cast<size_t>(pcm->frames), 0.1f);
  for (auto _ : state) {
    Mixer mixer(OutputRate);
    auto music = OpenOrSkip(state, path, mixer);
    if (!music) break;
    const auto effect = mixer.CreateVoice(pcm);
    effect->Play(true);
    music->Run();
    std::atomic<bool> stop{false};
    std::thread device([&] {
      std::vector<float> out(2 * Period);
      while (!stop.load() && !music->Ended()) {
        const auto before = Clock::now();
        const double cpuBefore = ThreadCpuMilliseconds();
        mixer.Mix(out.data(), Period);
        longestPeriodCpu = std::max(longestPeriodCpu, ThreadCpuMilliseconds() - cpuBefore);
        longestPeriod = std::max(longestPeriod, std::chrono::duration<double, std::milli>(Clock::now() - before).count());
      }
      stop = true;
    });
    const auto start = Clock::now();
    for (int i = 0; !stop.load() && Clock::now() - start < std::chrono::seconds(60); ++i) {
      const auto before = Clock::now();
      music->SetVolume(-(i % 100));
      const auto between = Clock::now();
      effect->SetVolume(-(i % 100));
      const auto after = Clock::now();
      longestCall = std::max(longestCall, std::chrono::duration<double, std::milli>(between - before).count());
      longestEffectCall =
          std::max(longestEffectCall, std::chrono::duration<double, std::milli>(after - between).count());
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    stop = true;
    device.join();  // the longest periods are read after this
    played = music->Position();
  }
  std::filesystem::remove(tune);
  std::filesystem::remove(path);
  const auto [seek, chainSeek] = LongOggSeeks(state);
  state.counters["long_seek_cpu"] = seek.seek;
  state.counters["chain_seek_cpu"] = chainSeek.seek;
  state.counters["chain_loop_back_cpu"] = chainSeek.loopBack;
  state.counters["loop_back_cpu"] = seek.loopBack;
  state.counters["seek_period_cpu_max"] = seek.period;
  state.counters["long_load_cpu"] = seek.load;
  state.counters["set_volume_max"] = longestCall;
  state.counters["effect_volume_max"] = longestEffectCall;
  state.counters["period_max"] = longestPeriod;
  state.counters["period_cpu_max"] = longestPeriodCpu;
  state.counters["music_played"] = played;
}
BENCHMARK(BM_EmptyPacketsOgg)->Arg(3333)->ArgName("pages")->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

// The load of a 5-minute VBR MP3: without a Xing header (range(0) 0) its length is
// counted from its frame headers, with one (1) the header says it. The difference is
// what the count costs; "length" is the length found, in seconds.
void BM_OpenVbrMp3(benchmark::State& state) {
  const bool xing = state.range(0) != 0;
  const auto path = ScratchPath("long.mp3");
  if (!(xing ? kwz::test::EncodeVbrMp3WithXing(path.string(), 300.0) :
               kwz::test::EncodeVbrMp3WithoutXing(path.string(), 300.0))) {
    state.SkipWithError("cannot encode the tune");
    return;
  }
  Mixer mixer(OutputRate);
  double length = 0;
  for (auto _ : state) {
    auto music = OpenOrSkip(state, path, mixer);
    if (!music) break;
    length = music->Duration();
  }
  std::filesystem::remove(path);
  state.counters["length"] = length;
}
BENCHMARK(BM_OpenVbrMp3)->Arg(0)->Arg(1)->ArgName("xing")->Unit(benchmark::kMillisecond);

// Plays a music file through, a period at a time as the device's thread pulls it (at
// most `seconds`): the longest period and all of them, and the seconds of sound played.
struct PlayedThrough {
  kwz::bench::CallCost longest, all;
  double sound = 0;
};

PlayedThrough PlayThrough(benchmark::State& state, const std::filesystem::path& path, double seconds) {
  PlayedThrough played;
  Mixer mixer(OutputRate);
  auto music = OpenOrSkip(state, path, mixer);
  if (!music) return played;
  music->Run();
  std::vector<float> out(2 * Period);
  int64_t sounding = 0;
  for (int i = 0; i < seconds * OutputRate / Period && !music->Ended(); ++i) {
    const kwz::bench::CallCost period = kwz::bench::CostOf([&] { mixer.Mix(out.data(), Period); });
    played.longest.TakeMost(period);
    played.all.Add(period);
    for (int f = 0; f < Period; ++f) sounding += out[2 * f] != 0.0f || out[2 * f + 1] != 0.0f;
  }
  played.sound = static_cast<double>(sounding) / OutputRate;
  return played;
}

// Plays the file through at each iteration and removes it; reports the longest period
// ("period_max") or all of them ("periods"), and the sound played ("sound", seconds).
void ReportPlayThrough(benchmark::State& state, const std::filesystem::path& path, double seconds, bool longest) {
  PlayedThrough played;
  for (auto _ : state) played = PlayThrough(state, path, seconds);
  std::filesystem::remove(path);
  if (longest) {
    kwz::bench::ReportCost(state, "period_max", played.longest);
  } else {
    kwz::bench::ReportCost(state, "periods", played.all);
  }
  state.counters["sound"] = played.sound;
}

// range(0): 0, an MPEG program stream of a 2 s MP2 tune with 24 MB of private stream packs
// in its middle; 1, a Matroska of 3 s of 8 kHz PCM beside raw pictures of 1024x1368, one
// of 2.1 MB between each two blocks of sound. The longest period on the wall clock, in
// the mixing thread's processor time and in the process's, in milliseconds.
void BM_StoppedPeriods(benchmark::State& state) {
  const auto path = ScratchPath(state.range(0) == 0 ? "gap.mpg" : "pictures.mkv");
  if (state.range(0) == 0) {
    const auto tune = ScratchPath("tune.mpg");
    if (!kwz::test::EncodeTune(tune.string(), "mp2", "mpeg", OutputRate, 2.0, 440.0)) {
      state.SkipWithError("cannot encode the tune");
      return;
    }
    const bool made = kwz::test::CopyWithPrivateStreamPacksInTheMiddle(tune.string(), path.string(), 24'000'000);
    std::filesystem::remove(tune);
    if (!made) {
      state.SkipWithError("cannot write the gap");
      return;
    }
  } else if (!kwz::test::EncodeToneBesideRawPictures(path.string(), 3.0, true)) {
    state.SkipWithError("cannot encode the file");
    return;
  }
  ReportPlayThrough(state, path, 30, true);
}
BENCHMARK(BM_StoppedPeriods)->Arg(0)->Arg(1)->ArgName("matroska")->Iterations(3)->Unit(benchmark::kMillisecond);

// A minute of a tune played through whole, range(0): 0 MP3, 1 Ogg Vorbis, at 44.1 kHz:
// all its periods, in milliseconds, on the wall clock, in the mixing thread's processor
// time and in the process's. What handing the reads to another thread costs is
// the difference per packet (MP3, 2,297 of them; Vorbis, about 2,600).
void BM_PlayThrough(benchmark::State& state) {
  const bool vorbis = state.range(0) != 0;
  const auto path = ScratchPath(vorbis ? "minute.ogg" : "minute.mp3");
  if (!kwz::test::EncodeTune(path.string(), vorbis ? "libvorbis" : "libmp3lame", vorbis ? "ogg" : "mp3", OutputRate,
                             60.0, 440.0)) {
    state.SkipWithError("cannot encode the tune");
    return;
  }
  ReportPlayThrough(state, path, 70, false);
}
BENCHMARK(BM_PlayThrough)->Arg(0)->Arg(1)->ArgName("vorbis")->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
