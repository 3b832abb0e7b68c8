#pragma once
// One streamed music file decoded by FFmpeg (MP3, Ogg Vorbis, WAV, FLAC, anything it
// reads) and fed into the mixer as a source.
//
// Decoding happens inside the mixer's pull, a period at a time: the audio thread asks for
// frames and the stream decodes just enough packets to give them. This keeps the
// position exactly what has been heard, makes seek, pause and stop take effect at the
// next period with no buffered audio to drain, and lets tests pull the music frame by
// frame with no thread of its own (a decoding thread would need a buffer of sound ahead
// of the play position, emptied by every seek, and the tests' pulls would race it). A
// period is about 23 ms of audio, which costs well under a millisecond to decode, so the
// audio thread never starves. What a file can make a period cost is bounded where it
// could grow: packets that yield no sound are counted against the period (which then
// ends in silence and goes on at the next), a later part's rate lies within a factor of
// 24 of the stream's, the converter's filter is kept small, and the stream's shape may
// change only a few times per second of sound (see MusicStream.cpp).
//
// No call of the engine thread waits for that decoding: the settings (run, pause, rate,
// volume, balance) are guarded apart from it, and the position, the end and whether it
// runs are published after each period. Only a seek takes the decoder's lock, which the
// audio thread holds for one bounded period at most.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Mixer.h"

namespace kwz::platform {

struct MusicDecoder;

class MusicStream final : public MixSource {
 public:
  // Opens a file and registers the stream with the mixer, stopped at 0. Null with a
  // reason when the file cannot be read or holds no decodable audio.
  static std::shared_ptr<MusicStream> Open(std::string_view path, Mixer& mixer, std::string& error);

  explicit MusicStream(std::unique_ptr<MusicDecoder> decoder);
  ~MusicStream() override;
  MusicStream(const MusicStream&) = delete;
  MusicStream& operator=(const MusicStream&) = delete;

  void Run();
  // Stands still where it is.
  void Pause();
  // Stands still and rewinds to 0.
  void Stop();
  bool Running() const;

  // Seconds; the duration is that of the audio that plays (an MP3 encoder's delay and
  // padding left out; a VBR MP3 that does not say it is counted from its frame headers;
  // an Ogg of Vorbis or Opus counted from its pages, a chained one up to the first part
  // FFmpeg does not follow) and 0 when the file does not say.
  double Duration() const;
  double Position() const;
  // Where the sound's first sample lies on the file's time line, in seconds (the time
  // stamps all its streams share: a video's pictures too); empty when the file does not
  // say. Position 0 is that sample.
  std::optional<double> StartSeconds() const;
  // Moves to a position in seconds (clamped to 0..Duration). False when the file cannot
  // be positioned (Error() says why). The start is always that of a fresh decode: the
  // encoder's delay left out exactly, every part of a chained file to follow. The calling
  // thread positions the file a little before the target (opening an Ogg file again to do
  // so) and the audio thread decodes from there. In a chained Ogg of Opus the part that
  // holds the target is opened alone and positioned so, and the rest of the chain takes
  // over where it ends; a part FFmpeg cannot position exactly (one of a single page) is
  // decoded on the calling thread from its start. A chain with Vorbis in it, an Ogg whose
  // stream ends before the file does, an Ogg of several streams side by side and an Ogg
  // FLAC are decoded so from their start (OggPlan.h).
  bool Seek(double seconds);
  // True once the decoder has given its last frame and it has been played.
  bool Ended() const;
  // Seconds the time stamps of the sound now heard lie ahead of where it plays, counted
  // from its first frame's: 0 while its stamps count as it plays (it is played in step,
  // whatever they say), moved by a stamp that jumps. A seek sets it to 0. A video's
  // pictures that wait for a time far ahead wait for the sound's stamps to reach it.
  double StampLead() const;
  // Why decoding stopped before the end of the file (a part of it in a shape that cannot
  // be converted), or why the last seek failed (the file cannot be opened again); empty
  // when neither. A seek that succeeds clears it.
  std::string Error() const;

  // Playback speed (1.0 normal; pitch follows, like a faster tape). Non-positive values
  // are refused and the rate stays; others are held to 1/16..16.
  void SetRate(double rate);
  double Rate() const;
  // Hundredths of a decibel (-10000..0) and balance (-10000 left .. 10000 right).
  void SetVolume(int32_t level);
  void SetBalance(int32_t balance);

  void MixInto(float* out, int32_t frames, int32_t outputRate) override;

  // Holds the decoder as the audio thread does over a period, until the lock returned is
  // let go: what must never wait for the decoding (every call above but Seek and Stop,
  // and the mixer's pull) can be shown not to, on the stream itself.
  [[nodiscard]] std::unique_lock<std::mutex> HoldDecoding();

 private:
  std::unique_ptr<MusicDecoder> decoder_;
  std::optional<double> start_;
  SourceHandle source_;
};

}  // namespace kwz::platform
