#pragma once
// A small synthesiser: deterministic noise, a handful of instruments that add their
// notes into a stereo buffer, and the WAV and MP3 writers.
#include <cstdint>
#include <string>
#include <vector>

namespace media {

constexpr int kRate = 44100;

double NoteHz(double midi);

// White noise from a fixed seed (same samples on every run).
class Noise {
 public:
  explicit Noise(uint32_t seed) : s_(seed ? seed : 1) {}
  float Next();  // -1..1

 private:
  uint32_t s_;
};

struct Stereo {
  explicit Stereo(size_t frames) : l(frames, 0.f), r(frames, 0.f) {}
  size_t size() const { return l.size(); }
  // Adds one sample at a frame; frames past the end are dropped.
  void Add(size_t frame, float v, double pan) {
    if (frame >= l.size()) return;
    l[frame] += static_cast<float>(v * (1 - pan) * 0.5 * 1.4142);
    r[frame] += static_cast<float>(v * (1 + pan) * 0.5 * 1.4142);
  }
  std::vector<float> l, r;
};

// Instruments. Times in seconds, pitches as MIDI note numbers, pan -1 (left)..1 (right).
void Marimba(Stereo& out, double start, double midi, double amp, double pan);
void Lead(Stereo& out, double start, double length, double midi, double amp, double pan);
void Bass(Stereo& out, double start, double length, double midi, double amp);
void Pad(Stereo& out, double start, double length, double midi, double amp, double pan);
void Bell(Stereo& out, double start, double midi, double amp, double pan);
void Kick(Stereo& out, double start, double amp);
void Snare(Stereo& out, double start, double amp, uint32_t seed);
void Hat(Stereo& out, double start, double amp, bool open, uint32_t seed);

// Scales the buffer so its loudest sample sits at `peak`.
void Normalise(Stereo& s, float peak);
void Normalise(std::vector<float>& mono, float peak);
// Scales the buffer so its RMS level is `rms`, so that effects of every shape sound
// equally loud; a buffer whose loudest sample would then pass `peak` stops at `peak`.
void NormaliseLoudness(std::vector<float>& mono, float rms, float peak);

// RIFF WAV, 16-bit PCM, mono, 44.1 kHz.
std::string EncodeWav(const std::vector<float>& mono);
// MP3 (LAME, constant bit rate, stereo, 44.1 kHz).
std::string EncodeMp3(const Stereo& s);

}  // namespace media
