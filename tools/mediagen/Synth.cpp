/*
 * Notes are computed sample by sample, added into a Stereo buffer, levelled and then turned into
 * MP3 bytes; a mono path levels its samples and writes WAV. Each instrument keeps its oscillator
 * and envelope state in locals, so one note does not alter how the next one sounds. Overlapping
 * notes sum without a limit and may pass 1.0, so levelling belongs after the last note and before
 * encoding. The one thing calls share is the set-up lock in the MP3 writer.
 */
#include "Synth.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace media {

namespace {

// Rounds to the nearest frame, so 0.06 s gives 2646; a negative time becomes frame 0.
size_t Frame(double seconds) { return static_cast<size_t>(std::max(0.0, seconds) * kRate + 0.5); }

void PutLe(std::string& s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Clamping comes first because a value past 1.0 could wrap to the opposite sign in 16 bits.
// Scaling by 32767 keeps both sides symmetric: -1.0 gives -32767, and -32768 never appears.
int16_t ToPcm(float v) {
  const float c = std::clamp(v, -1.0f, 1.0f);
  return static_cast<int16_t>(std::lround(c * 32767.0f));
}

}  // namespace

// Twelve notes up doubles the frequency: 69 gives 440 Hz, 81 gives 880 and 57 gives 220.
double NoteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// An xorshift step. A zero state would stay zero for ever, which is why the constructor swaps seed
// 0 for 1. The division maps 1..4294967295 onto about -1 to 1.
float Noise::Next() {
  s_ ^= s_ << 13;
  s_ ^= s_ >> 17;
  s_ ^= s_ << 5;
  return static_cast<float>(s_ / 2147483647.5 - 1.0);
}

// A decaying sine made by turning a phasor, far cheaper than sin() and exp() per sample.
struct Partial {
  // The phasor starts along im, so the first sample is near full amp, not zero, and callers need
  // an attack ramp to avoid a click. A decayPerSecond of 0 gives a factor of 1, a steady tone.
  Partial(double hz, double amp, double decayPerSecond)
      : re(0), im(amp), cosW(std::cos(2 * M_PI * hz / kRate)), sinW(std::sin(2 * M_PI * hz / kRate)),
        decay(std::exp(-decayPerSecond / kRate)) {}
  double Next() {
    // The new re waits in r because the next line still needs the old one.
    const double r = (re * cosW - im * sinW) * decay;
    im = (re * sinW + im * cosW) * decay;
    re = r;
    return im;
  }
  double re, im, cosW, sinW, decay;
};

// The upper partials die sooner than the fundamental, so the strike is bright and the tail plain.
// By 0.9 s the fundamental is down to exp(-4.05), under 2%, so the note stops without a release.
void Marimba(Stereo& out, double start, double midi, double amp, double pan) {
  const double f = NoteHz(midi);
  const size_t n = Frame(0.9), s0 = Frame(start);
  Partial p1(f, 1.0, 4.5), p2(f * 3.99, 0.35, 18), p3(f * 9.2, 0.12, 40);
  for (size_t i = 0; i < n; ++i) {
    const double attack = std::min(1.0, i / (0.002 * kRate));
    out.Add(s0 + i, static_cast<float>(amp * attack * (p1.Next() + p2.Next() + p3.Next())), pan);
  }
}

void Lead(Stereo& out, double start, double length, double midi, double amp, double pan) {
  const double f = NoteHz(midi);
  const double release = 0.12;
  const size_t n = Frame(length + release), s0 = Frame(start);
  double phase = 0;
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / kRate;
    const double vib = 1 + 0.004 * std::sin(2 * M_PI * 5.2 * t) * std::min(1.0, t / 0.3);
    // Phase is accumulated because the vibrato changes the frequency; multiplying the current
    // frequency by t would make the pitch swing grow as the note goes on.
    phase += f * vib / kRate;
    const double p = phase - std::floor(phase);
    const double tri = 4 * std::abs(p - 0.5) - 1;
    const double v = 0.75 * tri + 0.25 * std::sin(2 * M_PI * 2 * phase);
    double env = std::min(1.0, t / 0.02) * (0.75 + 0.25 * std::exp(-t * 6));
    // The release scales whatever level the envelope has reached, so there is no jump at length;
    // 0.06 s later the factor is 0.5.
    if (t > length) env *= std::max(0.0, 1 - (t - length) / release);
    out.Add(s0 + i, static_cast<float>(amp * env * v), pan);
  }
}

void Bass(Stereo& out, double start, double length, double midi, double amp) {
  const double f = NoteHz(midi);
  const double release = 0.06;
  const size_t n = Frame(length + release), s0 = Frame(start);
  // The harmonics do not decay by themselves, since env shapes the whole note.
  Partial h[5] = {{f, 1, 0}, {f * 2, 1 / 4.0, 0}, {f * 3, 1 / 9.0, 0}, {f * 4, 1 / 16.0, 0}, {f * 5, 1 / 25.0, 0}};
  const double fall = std::exp(-8.0 / kRate);
  double pluck = 1;
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / kRate;
    double v = 0;
    for (Partial& p : h) v += p.Next();
    // Tracks exp(-8t) without calling exp() per sample; it lets env sink from 1 towards 0.6.
    pluck *= fall;
    double env = std::min(1.0, t / 0.008) * (0.6 + 0.4 * pluck);
    if (t > length) env *= std::max(0.0, 1 - (t - length) / release);
    out.Add(s0 + i, static_cast<float>(amp * env * v), 0);
  }
}

void Pad(Stereo& out, double start, double length, double midi, double amp, double pan) {
  const double f = NoteHz(midi);
  const size_t n = Frame(length + 0.4), s0 = Frame(start);
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / kRate;
    double v = 0;
    // For 440 Hz the voices sit near 437.4, 440 and 442.9 Hz. The uneven offsets make the outer
    // two beat against the middle one at different rates.
    for (double detune : {-0.006, 0.0, 0.0065}) {
      const double p = f * (1 + detune) * t;
      v += 2 * std::abs(2 * (p - std::floor(p + 0.5))) - 1;
    }
    double env = std::min(1.0, t / 0.35);
    if (t > length) env *= std::max(0.0, 1 - (t - length) / 0.4);
    out.Add(s0 + i, static_cast<float>(amp * env * v / 3), pan);
  }
}

void Bell(Stereo& out, double start, double midi, double amp, double pan) {
  const double f = NoteHz(midi);
  const size_t n = Frame(1.6), s0 = Frame(start);
  Partial p1(f, 1.0, 3), p2(f * 2.76, 0.4, 6), p3(f * 5.4, 0.2, 11);
  for (size_t i = 0; i < n; ++i) {
    const double attack = std::min(1.0, i / (0.001 * kRate));
    out.Add(s0 + i, static_cast<float>(amp * attack * (p1.Next() + p2.Next() + p3.Next())), pan);
  }
}

void Kick(Stereo& out, double start, double amp) {
  const size_t n = Frame(0.35), s0 = Frame(start);
  double phase = 0;
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / kRate;
    // The pitch falls from 135 Hz towards 45 Hz and is already near 49.5 Hz after 0.1 s.
    phase += (45 + 90 * std::exp(-t * 30)) / kRate;
    out.Add(s0 + i, static_cast<float>(amp * std::sin(2 * M_PI * phase) * std::exp(-t * 9)), 0);
  }
}

void Snare(Stereo& out, double start, double amp, uint32_t seed) {
  Noise noise(seed);
  const size_t n = Frame(0.22), s0 = Frame(start);
  float low = 0;
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / kRate;
    const float w = noise.Next();
    low += 0.3f * (w - low);  // keep the body, lose the fizz a little
    // The tone fades faster than the noise: after 0.1 s their decay factors are about 0.08 and
    // 0.20.
    const double v = (w - 0.5 * low) * std::exp(-t * 16) * 0.8 + std::sin(2 * M_PI * 190 * t) * std::exp(-t * 25) * 0.5;
    out.Add(s0 + i, static_cast<float>(amp * v), 0.1);
  }
}

void Hat(Stereo& out, double start, double amp, bool open, uint32_t seed) {
  Noise noise(seed);
  // Length and decay rate go together: open and closed hats both end near 3% of their starting
  // level.
  const size_t n = Frame(open ? 0.25 : 0.06), s0 = Frame(start);
  float prev = 0;
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / kRate;
    const float w = noise.Next();
    const float high = w - prev;  // a first difference: only the top of the spectrum
    prev = w;
    out.Add(s0 + i, static_cast<float>(amp * high * std::exp(-t * (open ? 14 : 60))), 0.35);
  }
}

void Normalise(Stereo& s, float peak) {
  // The tiny floor avoids dividing by zero, so a silent buffer stays silent.
  float top = 1e-6f;
  for (size_t i = 0; i < s.size(); ++i) {
    // Thrown during the scan, before any scaling, so a failure leaves the buffer unchanged.
    if (!std::isfinite(s.l[i]) || !std::isfinite(s.r[i])) throw std::logic_error("the synthesiser made a broken sample");
    top = std::max({top, std::abs(s.l[i]), std::abs(s.r[i])});
  }
  const float k = peak / top;
  for (size_t i = 0; i < s.size(); ++i) s.l[i] *= k, s.r[i] *= k;
}

void Normalise(std::vector<float>& mono, float peak) {
  float top = 1e-6f;
  for (float v : mono) {
    if (!std::isfinite(v)) throw std::logic_error("the synthesiser made a broken sample");
    top = std::max(top, std::abs(v));
  }
  for (float& v : mono) v *= peak / top;
}

void NormaliseLoudness(std::vector<float>& mono, float rms, float peak) {
  double squares = 0;
  float top = 1e-6f;
  for (float v : mono) {
    if (!std::isfinite(v)) throw std::logic_error("the synthesiser made a broken sample");
    squares += double(v) * v;
    top = std::max(top, std::abs(v));
  }
  // An empty buffer divides by 1 and gets level 0, so it returns below just as silence does.
  const double level = std::sqrt(squares / std::max<size_t>(mono.size(), 1));
  if (level <= 0) return;
  // The smaller gain wins. With rms 0.2, level 0.1, peak 0.9 and top 0.6 the choices are 2 and
  // 1.5, so the level ends at 0.15.
  const float k = static_cast<float>(std::min(rms / level, double(peak) / top));
  for (float& v : mono) v *= k;
}

std::string EncodeWav(const std::vector<float>& mono) {
  const uint32_t dataBytes = static_cast<uint32_t>(mono.size() * 2);
  std::string s = "RIFF";
  // This size leaves out the first 8 of the 44 header bytes: one second of sound gives 36 + 88200
  // = 88236.
  PutLe(s, 36 + dataBytes, 4);
  s += "WAVEfmt ";
  PutLe(s, 16, 4);
  PutLe(s, 1, 2);              // PCM
  PutLe(s, 1, 2);              // mono
  PutLe(s, kRate, 4);
  PutLe(s, kRate * 2, 4);      // bytes per second
  PutLe(s, 2, 2);              // block align
  PutLe(s, 16, 2);             // bits per sample
  s += "data";
  PutLe(s, dataBytes, 4);
  for (float v : mono) PutLe(s, static_cast<uint16_t>(ToPcm(v)), 2);
  return s;
}

std::string EncodeMp3(const Stereo& s) {
  struct LameDeleter {
    void operator()(lame_global_flags* g) const { lame_close(g); }
  };
  // LAME fills shared tables while it sets up; tunes are encoded side by side, so the
  // set-up runs one at a time.
  static std::mutex setup;
  // Declared before the encoder, so if set-up throws, the encoder is closed while the lock is
  // still held.
  std::unique_lock<std::mutex> lock(setup);
  std::unique_ptr<lame_global_flags, LameDeleter> lame(lame_init());
  if (!lame) throw std::runtime_error("LAME could not start");
  lame_set_in_samplerate(lame.get(), kRate);
  lame_set_out_samplerate(lame.get(), kRate);
  lame_set_num_channels(lame.get(), 2);
  lame_set_mode(lame.get(), JOINT_STEREO);
  lame_set_brate(lame.get(), 128);
  lame_set_quality(lame.get(), 7);
  lame_set_bWriteVbrTag(lame.get(), 0);
  if (lame_init_params(lame.get()) < 0) throw std::runtime_error("LAME refused its settings");
  // Released here so that the slow encoding below can run in parallel.
  lock.unlock();

  std::string out;
  const size_t chunk = 8192;
  // LAME's worst case for one chunk, 1.25 bytes per frame plus 7200, which is 17440 bytes here.
  std::vector<unsigned char> buf(chunk * 5 / 4 + 7200);
  for (size_t at = 0; at < s.size(); at += chunk) {
    const int n = static_cast<int>(std::min(chunk, s.size() - at));
    const int bytes = lame_encode_buffer_ieee_float(lame.get(), s.l.data() + at, s.r.data() + at, n, buf.data(),
                                                    static_cast<int>(buf.size()));
    if (bytes < 0) throw std::runtime_error("LAME failed to encode");
    out.append(reinterpret_cast<const char*>(buf.data()), static_cast<size_t>(bytes));
  }
  // LAME holds samples back between calls; without the flush the end of the tune would be lost.
  const int bytes = lame_encode_flush(lame.get(), buf.data(), static_cast<int>(buf.size()));
  if (bytes < 0) throw std::runtime_error("LAME failed to finish");
  out.append(reinterpret_cast<const char*>(buf.data()), static_cast<size_t>(bytes));
  return out;
}

}  // namespace media
