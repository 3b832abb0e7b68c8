// The tunes: three play loops (a minute or more each, ending where they begin), a
// game-over lament and a level-won fanfare. A small composer writes melodies over
// fixed chord progressions; the synthesiser plays them; LAME encodes them.
#include <cmath>
#include <future>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Media.h"
#include "Synth.h"

namespace media {

namespace {

const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
const int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};

struct Key {
  int tonic;  // MIDI note of the tonic in the melody's lower octave
  bool minor;
  // Pitch of scale step `s` (0 = tonic; may be negative or above 6).
  int Pitch(int s) const {
    const int octave = s >= 0 ? s / 7 : -((-s + 6) / 7);
    const int degree = s - octave * 7;
    return tonic + 12 * octave + (minor ? kMinor : kMajor)[degree];
  }
};

struct Tune {
  const char* file;
  double bpm;
  Key key;
  std::vector<std::vector<int>> sections;  // per section, the chord (scale degree) of each bar
  std::string form;                        // order of sections, "AABA"
  uint64_t seed;
};

struct Note {
  double beat, length;
  int step;  // scale step; a rest has length 0
};

// The chord tone of `chord` nearest to `target`, other than `avoid` when there is a choice.
int NearestChordTone(int chord, double target, int avoid) {
  int best = chord, second = chord;
  double bestDist = 1e9, secondDist = 1e9;
  for (int octave = -1; octave <= 3; ++octave) {
    for (int tone : {0, 2, 4}) {
      const int cand = chord + tone + 7 * octave;
      const double d = std::abs(cand - target);
      if (d < bestDist) {
        second = best, secondDist = bestDist;
        best = cand, bestDist = d;
      } else if (d < secondDist) {
        second = cand, secondDist = d;
      }
    }
  }
  return best == avoid ? second : best;
}

// One four-bar phrase: a rhythm per bar, chord tones on the beats that follow an arc
// (rising to the third bar, falling after), steps towards them between.
std::vector<Note> ComposePhrase(const int* chords, int bars, double centre, Rng& rng, bool cadence,
                                bool endOnTonic) {
  static const std::vector<std::vector<double>> rhythms = {
      {1, 0.5, 0.5, 1, 1}, {0.5, 0.5, 0.5, 0.5, 1, 1}, {1.5, 0.5, 1, 1}, {1, 1, 1, 0.5, 0.5},
      {0.5, 0.5, 1, 0.5, 0.5, 1}, {1, 0.5, 0.5, 0.5, 0.5, 1}, {1.5, 0.5, 1.5, 0.5}};
  std::vector<Note> notes;
  int step = static_cast<int>(centre), previous = -99;
  const double span = bars * 4.0;
  for (int bar = 0; bar < bars; ++bar) {
    const bool last = cadence && bar + 1 == bars;
    const std::vector<double> rhythm =
        last ? std::vector<double>{1, 1, 2} : rhythms[rng.Int(0, static_cast<int>(rhythms.size()) - 1)];
    double beat = 0;
    for (size_t k = 0; k < rhythm.size(); ++k) {
      const double t = (bar * 4 + beat) / span;
      const double target = centre + 4.5 * std::sin(M_PI * t) - (t > 0.8 ? 2 : 0);
      if (std::fmod(beat, 1.0) == 0.0) {
        step = NearestChordTone(chords[bar], target, previous);
      } else {
        step += target > step ? 1 : -1;
        if (step == previous) step += rng.Next() < 0.5 ? 1 : -1;
      }
      if (last && k + 1 == rhythm.size()) step = NearestChordTone(endOnTonic ? 0 : chords[bar], centre - 1, -99);
      step = std::max(3, std::min(17, step));
      const bool rest = !last && k > 0 && k + 1 < rhythm.size() && rng.Next() < 0.07;
      notes.push_back({bar * 4.0 + beat, rest ? 0 : rhythm[k] * 0.92, step});
      previous = step;
      beat += rhythm[k];
    }
  }
  return notes;
}

// A melody for one section: a phrase, then its answer on the same rhythm refitted to
// the later chords, closing on a cadence.
std::vector<Note> ComposeSection(const std::vector<int>& chords, Rng& rng, bool endOnTonic) {
  const int bars = static_cast<int>(chords.size());
  const double centre = 9 + rng.Range(-1, 1);
  if (bars <= 4) return ComposePhrase(chords.data(), bars, centre, rng, true, endOnTonic);
  std::vector<Note> notes = ComposePhrase(chords.data(), 4, centre, rng, false, false);
  const std::vector<Note> question = notes;
  std::vector<Note> answer = ComposePhrase(chords.data() + 4, bars - 4, centre - 0.5, rng, true, endOnTonic);
  // The answer echoes the question's first bar, so the two halves belong together.
  std::vector<Note> echoed;
  int previous = -99;
  for (const Note& n : question) {
    if (n.beat >= 4) break;
    const int chord = chords[4];
    const int step = std::fmod(n.beat, 1.0) == 0.0 ? NearestChordTone(chord, n.step, previous) : n.step;
    echoed.push_back({n.beat + 16, n.length, step});
    previous = step;
  }
  for (const Note& n : answer) {
    if (n.beat >= 4) echoed.push_back({n.beat + 16, n.length, n.step});
  }
  notes.insert(notes.end(), echoed.begin(), echoed.end());
  return notes;
}

// Plays a tune built from sections of chords; returns the loop, its tail folded into its head.
Stereo PlayLoop(const Tune& tune) {
  const double beat = 60.0 / tune.bpm;
  int bars = 0;
  for (char s : tune.form) bars += static_cast<int>(tune.sections[s - 'A'].size());
  const double loopSeconds = bars * 4 * beat;
  const size_t loopFrames = static_cast<size_t>(loopSeconds * kRate);
  Stereo mix(loopFrames + 3 * kRate);
  Stereo lead(mix.size());

  Rng rng(tune.seed);
  std::vector<std::vector<Note>> melodies;
  for (size_t i = 0; i < tune.sections.size(); ++i) {
    melodies.push_back(ComposeSection(tune.sections[i], rng, i == 0));
  }
  const Key& key = tune.key;
  int bar = 0;
  uint32_t hit = 1;
  for (size_t part = 0; part < tune.form.size(); ++part) {
    const int s = tune.form[part] - 'A';
    const auto& chords = tune.sections[s];
    const double t0 = bar * 4 * beat;
    const bool quiet = part == 0;  // the first pass leaves out the high harmony
    for (const Note& n : melodies[s]) {
      if (n.length > 0) Lead(lead, t0 + n.beat * beat, n.length * beat, key.Pitch(n.step), 0.26, -0.15);
      if (!quiet && n.length >= 1 && tune.form[part] != 'B') {
        Lead(lead, t0 + n.beat * beat, n.length * beat, key.Pitch(n.step - 2), 0.1, 0.35);
      }
    }
    for (size_t b = 0; b < chords.size(); ++b, ++bar) {
      const double tb = bar * 4 * beat;
      const int c = chords[b];
      const int root = key.Pitch(c) - 12, third = key.Pitch(c + 2) - 12, fifth = key.Pitch(c + 4) - 12;
      // Bass.
      Bass(mix, tb, 0.9 * beat, root - 12, 0.42);
      Bass(mix, tb + 1.5 * beat, 0.4 * beat, root - 12, 0.32);
      Bass(mix, tb + 2 * beat, 0.9 * beat, fifth - 12 - (fifth - root >= 12 ? 12 : 0), 0.38);
      Bass(mix, tb + 3.5 * beat, 0.4 * beat, root - 12, 0.3);
      // Pad.
      Pad(mix, tb, 4 * beat, root, 0.08, -0.5);
      Pad(mix, tb, 4 * beat, third, 0.07, 0.0);
      Pad(mix, tb, 4 * beat, fifth, 0.07, 0.5);
      // Marimba arpeggio.
      const int arp[8] = {root + 12, fifth + 12, third + 12, fifth + 12, root + 24, fifth + 12, third + 12, fifth + 12};
      for (int k = 0; k < 8; ++k) Marimba(mix, tb + k * 0.5 * beat, arp[k], k % 2 ? 0.13 : 0.17, 0.35);
      // Drums; a fill on the last bar of each section.
      const bool fill = b + 1 == chords.size();
      Kick(mix, tb, 0.55);
      Kick(mix, tb + 2 * beat, 0.5);
      if (b % 2 == 1) Kick(mix, tb + 2.5 * beat, 0.35);
      Snare(mix, tb + beat, 0.28, hit++);
      if (fill) {
        for (double f : {3.0, 3.25, 3.5, 3.75}) Snare(mix, tb + f * beat, 0.16 + 0.04 * (f - 3) * 4, hit++);
      } else {
        Snare(mix, tb + 3 * beat, 0.28, hit++);
      }
      for (int k = 0; k < 8; ++k) Hat(mix, tb + k * 0.5 * beat, k % 2 ? 0.1 : 0.14, k == 7, hit++);
    }
  }
  // A ping-pong echo on the melody gives it room.
  const size_t delay = static_cast<size_t>(0.75 * beat * kRate);
  for (size_t i = 0; i < lead.size(); ++i) {
    if (i >= delay) {
      lead.l[i] += 0.32f * lead.r[i - delay];
      lead.r[i] += 0.32f * lead.l[i - delay];
    }
  }
  for (size_t i = 0; i < mix.size(); ++i) mix.l[i] += lead.l[i], mix.r[i] += lead.r[i];
  // Fold what rings past the end into the start, so the loop joins without a seam.
  Stereo loop(loopFrames);
  for (size_t i = 0; i < mix.size(); ++i) {
    loop.l[i % loopFrames] += mix.l[i];
    loop.r[i % loopFrames] += mix.r[i];
  }
  Normalise(loop, 0.89f);
  return loop;
}

// The game-over lament: slow, minor, falling.
Stereo Lament() {
  const double beat = 60.0 / 72;
  const Key key{57, true};  // A minor
  Stereo s(static_cast<size_t>((16 * beat + 2.5) * kRate));
  const int chords[4] = {0, 5, 3, 4};
  for (int b = 0; b < 4; ++b) {
    const double tb = b * 4 * beat;
    const int c = chords[b];
    Pad(s, tb, 4 * beat, key.Pitch(c) - 12, 0.12, -0.4);
    Pad(s, tb, 4 * beat, key.Pitch(c + 2) - 12, 0.1, 0.4);
    Bass(s, tb, 3.8 * beat, key.Pitch(c) - 24, 0.4);
    for (int k = 0; k < 4; ++k) Marimba(s, tb + k * beat, key.Pitch(c + (k % 3) * 2), 0.14, 0.3);
  }
  const int melody[] = {11, 10, 9, 7, 8, 7, 5, 4, 5, 4, 3, 1, 2, 1, -1, 0};
  for (int i = 0; i < 16; ++i) {
    Bell(s, i * beat, key.Pitch(melody[i]) + 12, 0.22, -0.1);
    Lead(s, i * beat, 0.9 * beat, key.Pitch(melody[i]), 0.16, -0.2);
  }
  Bell(s, 16 * beat, key.Pitch(0), 0.25, 0);
  Normalise(s, 0.89f);
  return s;
}

// The level-won fanfare: bright, rising, ending on a held chord.
Stereo Fanfare() {
  const double beat = 60.0 / 140;
  const Key key{60, false};  // C major
  Stereo s(static_cast<size_t>((12 * beat + 2.0) * kRate));
  const int rise[] = {0, 2, 4, 7, 4, 7, 9, 11, 7, 9, 11, 14};
  for (int i = 0; i < 12; ++i) {
    Lead(s, i * 0.5 * beat, 0.45 * beat, key.Pitch(rise[i]), 0.26, -0.1);
    Marimba(s, i * 0.5 * beat, key.Pitch(rise[i]) + 12, 0.12, 0.4);
  }
  const int chords[3] = {3, 4, 0};
  for (int b = 0; b < 3; ++b) {
    const double tb = 6 * beat + b * 2 * beat;
    const int c = chords[b];
    Bass(s, tb, (b == 2 ? 3.5 : 1.8) * beat, key.Pitch(c) - 24, 0.45);
    for (int v = 0; v < 3; ++v) Pad(s, tb, (b == 2 ? 3.5 : 1.9) * beat, key.Pitch(c + 2 * v), 0.1, (v - 1) * 0.5);
    Kick(s, tb, 0.5);
    Snare(s, tb + beat, 0.22, 50 + b);
  }
  for (int v = 0; v < 4; ++v) Bell(s, 10 * beat, key.Pitch(7 + 2 * v), 0.16, (v - 1.5) * 0.3);
  Normalise(s, 0.89f);
  return s;
}

const std::vector<Tune>& Tunes() {
  static const std::vector<Tune> tunes = {
      {"puzzle1.mp3", 116, {55, false},  // G major, cheerful
       {{0, 4, 5, 3, 0, 4, 3, 4}, {5, 3, 0, 4, 1, 3, 4, 4}}, "AABA", 11},
      {"puzzle2.mp3", 104, {62, true},   // D minor, a cave's mystery
       {{0, 6, 5, 6, 0, 2, 6, 4}, {5, 2, 6, 0, 5, 3, 4, 4}}, "AABA", 23},
      {"puzzle3.mp3", 128, {60, false},  // C major, a forest dance (also the title tune)
       {{0, 4, 5, 3, 0, 4, 3, 4}, {3, 4, 2, 5, 3, 4, 0, 0}, {5, 3, 4, 0, 5, 3, 1, 4}, {0, 5, 3, 4}},
       "ABACD", 37},
  };
  return tunes;
}

}  // namespace

void WriteMusic(const fs::path& dir) {
  std::vector<std::future<void>> jobs;
  for (const Tune& tune : Tunes()) {
    jobs.push_back(std::async(std::launch::async, [&dir, &tune] {
      WriteFileAtomic(dir / tune.file, EncodeMp3(PlayLoop(tune)));
    }));
  }
  jobs.push_back(std::async(std::launch::async, [&dir] { WriteFileAtomic(dir / "puzzlel.mp3", EncodeMp3(Lament())); }));
  WriteFileAtomic(dir / "puzzlew.mp3", EncodeMp3(Fanfare()));
  for (auto& job : jobs) job.get();
}

}  // namespace media
