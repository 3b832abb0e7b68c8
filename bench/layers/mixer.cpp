// Mixing cost: looping sound voices mixed into 44.1 kHz stereo, as voice-frames per
// second and as the share of one core that real-time output takes ("core_share": CPU
// seconds per second of audio, printed as a time, so "1.6m" is 0.16 % of a core).
// Stays on the engine's layers: it measures the platform's mixing kernel itself.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/Mixer.h"

namespace {

using kwz::platform::Mixer;
using kwz::platform::PcmSound;

constexpr int OutputRate = 44100;
constexpr int Period = 1024;

std::shared_ptr<PcmSound> Tone(int channels, int rate, double seconds) {
  auto pcm = std::make_shared<PcmSound>();
  pcm->channels = channels;
  pcm->bitsPerSample = 16;
  pcm->sampleRate = rate;
  pcm->blockAlign = 2 * channels;
  pcm->frames = static_cast<int64_t>(rate * seconds);
  pcm->samples.resize(static_cast<size_t>(pcm->frames) * channels);
  for (size_t i = 0; i < pcm->samples.size(); ++i) pcm->samples[i] = 0.1f * static_cast<float>(std::sin(0.01 * i));
  return pcm;
}

// range(0): voices; range(1): 0 = mono at the output rate, 1 = mono and stereo at other
// rates with varied frequencies, panned and attenuated (every voice resampled).
void BM_MixVoices(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  const bool resampled = state.range(1) != 0;
  Mixer mixer(OutputRate);
  const auto mono = Tone(1, resampled ? 22050 : OutputRate, 0.7);
  const auto stereo = Tone(2, 32000, 0.9);
  std::vector<std::shared_ptr<kwz::platform::SoundVoice>> playing;
  for (int i = 0; i < voices; ++i) {
    auto v = mixer.CreateVoice(resampled && i % 2 == 1 ? stereo : mono);
    if (resampled) {
      v->SetFrequency(11025 + 997 * i);
      v->SetPan((i % 21 - 10) * 1000);
      v->SetVolume(-100 * (i % 10));
    }
    v->Play(true);
    playing.push_back(std::move(v));
  }
  std::vector<float> out(2 * Period);
  for (auto _ : state) {
    mixer.Mix(out.data(), Period);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * Period * voices);
  const double audioSeconds = static_cast<double>(state.iterations()) * Period / OutputRate;
  state.counters["core_share"] = benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MixVoices)->ArgsProduct({{32, 64}, {0, 1}})->ArgNames({"voices", "resampled"});

}  // namespace

BENCHMARK_MAIN();
