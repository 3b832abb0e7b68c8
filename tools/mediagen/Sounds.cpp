// The sound effects, synthesised: button click, pause chime, shot, fireball, burn,
// bonus and penalty. Mono, 16-bit, 44.1 kHz.
#include <algorithm>
#include <cmath>
#include <functional>

#include "Media.h"
#include "Synth.h"

namespace media {

namespace {

using Wave = std::vector<float>;

// The length fixed here is final: the generators below add into the buffer and drop whatever would
// run past its end.
Wave Silence(double seconds) { return Wave(static_cast<size_t>(seconds * kRate), 0.f); }

// A tone whose pitch glides exponentially from f0 to f1, shaped by env(t).
void Glide(Wave& w, double start, double length, double f0, double f1, double amp,
           const std::function<double(double)>& shape, const std::function<double(double)>& env) {
  // Phase is summed sample by sample because the pitch moves; multiplying the current pitch by the
  // time would bend the glide wrongly.
  double phase = 0;
  const size_t s0 = static_cast<size_t>(start * kRate), n = static_cast<size_t>(length * kRate);
  for (size_t i = 0; i < n && s0 + i < w.size(); ++i) {
    const double t = double(i) / kRate, u = t / length;
    // Equal times give equal pitch ratios, so 1500 to 700 Hz passes about 1025 Hz halfway. Both
    // ends must be above zero; equal ends hold a steady note.
    phase += f0 * std::pow(f1 / f0, u) / kRate;
    w[s0 + i] += static_cast<float>(amp * env(t) * shape(phase - std::floor(phase)));
  }
}

double Sine(double p) { return std::sin(2 * M_PI * p); }
// Expects a phase from 0 up to 1 and starts at its peak: 0 gives 1, 0.5 gives -1.
double Triangle(double p) { return 4 * std::abs(p - 0.5) - 1; }
double SoftSquare(double p) { return std::tanh(3 * std::sin(2 * M_PI * p)); }

// Filtered noise: a one-pole low-pass at `cutoff` (Hz) that may move over time.
void NoiseBand(Wave& w, double start, double length, uint32_t seed, double amp,
               const std::function<double(double)>& cutoff, const std::function<double(double)>& env) {
  Noise noise(seed);
  float low = 0;
  const size_t s0 = static_cast<size_t>(start * kRate), n = static_cast<size_t>(length * kRate);
  for (size_t i = 0; i < n && s0 + i < w.size(); ++i) {
    const double t = double(i) / kRate;
    // Turns the cutoff into the share of the gap to the new noise value closed per sample, about
    // 0.57 for 6000 Hz. A negative cutoff would make this share negative, so the curves passed in
    // must stay at or above zero.
    const double a = 1 - std::exp(-2 * M_PI * cutoff(t) / kRate);
    low += static_cast<float>(a * (noise.Next() - low));
    w[s0 + i] += static_cast<float>(amp * env(t) * low);
  }
}

Wave ButtonClick() {
  Wave w = Silence(0.09);
  Glide(w, 0, 0.07, 1500, 700, 0.8, Sine, [](double t) { return std::exp(-t * 70); });
  Glide(w, 0, 0.05, 3200, 2400, 0.25, Triangle, [](double t) { return std::exp(-t * 160); });
  NoiseBand(w, 0, 0.01, 7, 0.6, [](double) { return 6000.0; }, [](double t) { return std::exp(-t * 500); });
  return w;
}

Wave PauseChime() {
  Wave w = Silence(0.9);
  // Each strike rings to the end of the buffer, so the second sounds over the first. The 2.76
  // overtone decays faster than the base note, leaving a purer tail, and the 3 ms ramp softens the
  // base note's start.
  auto bell = [&](double start, double f) {
    Glide(w, start, 0.9 - start, f, f, 0.5, Sine, [](double t) { return std::min(1.0, t / 0.003) * std::exp(-t * 5); });
    Glide(w, start, 0.9 - start, f * 2.76, f * 2.76, 0.18, Sine, [](double t) { return std::exp(-t * 11); });
  };
  bell(0, NoteHz(88));     // E6
  bell(0.14, NoteHz(83));  // B5
  return w;
}

Wave Shoot() {
  Wave w = Silence(0.2);
  Glide(w, 0, 0.18, 880, 260, 0.8, Triangle, [](double t) { return std::min(1.0, t / 0.004) * std::exp(-t * 18); });
  NoiseBand(w, 0, 0.05, 11, 0.5, [](double t) { return 2500 - t * 20000; }, [](double t) { return std::exp(-t * 60); });
  return w;
}

Wave Fireball() {
  Wave w = Silence(0.75);
  // The cutoff climbs from 300 to 2900 Hz at 0.35 s and is back at 300 by 0.7 s. Without the
  // clamp, the sine would go below zero in the last 0.05 s and pull the cutoff negative.
  NoiseBand(w, 0, 0.75, 23, 1.6, [](double t) { return 300 + 2600 * std::sin(M_PI * std::min(1.0, t / 0.7)); },
            [](double t) { return std::min(1.0, t / 0.06) * std::exp(-t * 3.5); });
  Glide(w, 0, 0.7, 140, 55, 0.45, Sine, [](double t) { return std::min(1.0, t / 0.02) * std::exp(-t * 4); });
  Noise crackle(29);
  for (size_t i = 0; i < w.size(); ++i) {
    if (crackle.Next() > 0.9985f) {  // sparse pops
      // A pop is 90 samples, about 2 ms, flipping sign on every one. Pops that overlap simply add
      // up.
      for (size_t k = 0; k < 90 && i + k < w.size(); ++k) w[i + k] += static_cast<float>(0.35 * std::exp(-double(k) / 12.0) * ((k % 2) ? 1 : -1));
    }
  }
  return w;
}

Wave Burn() {
  Wave w = Silence(0.6);
  NoiseBand(w, 0, 0.6, 31, 1.0, [](double t) { return 5000 - 6000 * t; },
            [](double t) { return std::min(1.0, t / 0.01) * std::exp(-t * 6); });
  Glide(w, 0, 0.25, 420, 160, 0.35, SoftSquare, [](double t) { return std::exp(-t * 16); });
  Noise crackle(37);
  for (size_t i = 0; i < w.size(); ++i) {
    const double t = double(i) / kRate;
    if (crackle.Next() > 0.996f) {
      // Pops fade along with the flame: 0.5 at the start, about 0.11 after 0.3 s.
      const double a = 0.5 * std::exp(-t * 5);
      for (size_t k = 0; k < 60 && i + k < w.size(); ++k) w[i + k] += static_cast<float>(a * std::exp(-double(k) / 8.0) * ((k % 3) ? 1 : -1));
    }
  }
  return w;
}

Wave Bonus() {
  Wave w = Silence(0.85);
  const double notes[] = {72, 76, 79, 84, 88};  // C E G C E, rising
  for (int i = 0; i < 5; ++i) {
    const double f = NoteHz(notes[i]), start = i * 0.075;
    // Notes enter 75 ms apart and all ring to the end, building a chord. Their sum may pass full
    // scale here, since levels are only set in WriteSounds.
    Glide(w, start, 0.85 - start, f, f, 0.35, Sine, [](double t) { return std::min(1.0, t / 0.003) * std::exp(-t * 7); });
    Glide(w, start, 0.4, f * 2, f * 2, 0.12, Triangle, [](double t) { return std::exp(-t * 14); });
  }
  return w;
}

Wave Penalty() {
  Wave w = Silence(0.7);
  auto wah = [&](double start, double f0, double f1, double length) {
    // The loudness wavers nine times a second between 0.7 and 1.3 while falling in a straight line
    // to zero at length. The second call ends at 0.69 s, just inside the buffer.
    Glide(w, start, length, f0, f1, 0.45, SoftSquare, [length](double t) {
      return std::min(1.0, t / 0.01) * (1 - 0.3 * std::sin(2 * M_PI * 9 * t)) * std::max(0.0, 1 - t / length);
    });
  };
  wah(0, 330, 290, 0.25);
  wah(0.27, 260, 140, 0.42);
  return w;
}

}  // namespace

// Builds each effect, fades its tail, levels it and then writes it. The fade comes before
// levelling so that the loudness is measured on the shape that is saved.
void WriteSounds(const fs::path& dir) {
  const std::pair<const char*, Wave (*)()> effects[] = {
      {"buttonclick.wav", ButtonClick}, {"pause.wav", PauseChime}, {"shoot.wav", Shoot},
      {"fireball.wav", Fireball},       {"burn.wav", Burn},        {"bonus.wav", Bonus},
      {"penalty.wav", Penalty}};
  for (const auto& [name, make] : effects) {
    Wave w = make();
    // A short fade at the end, so a cut tail never clicks.
    const size_t fade = std::min(w.size(), static_cast<size_t>(0.015 * kRate));
    // Counts back from the end: the last sample is multiplied by 0 and earlier ones by i / fade,
    // with fade at most 661 samples.
    for (size_t i = 0; i < fade; ++i) w[w.size() - 1 - i] *= static_cast<float>(i) / fade;
    // Equal RMS levels: about -17 dBFS, with the peaks kept under -0.5 dBFS.
    NormaliseLoudness(w, 0.141f, 0.944f);
    WriteFileAtomic(dir / name, EncodeWav(w));
  }
}

}  // namespace media
