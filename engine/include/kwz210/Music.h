#pragma once
// Streamed music: one stream with run, pause, seek, volume, balance and a playlist.
// Music plays from MP3 (and MP2), WAV, Ogg (Vorbis, Opus or FLAC) and FLAC files, and the
// sound of Matroska/WebM, AVI, MPEG-TS and MPEG program stream (.mpg) videos; any other
// format (MP4/M4A among them) is refused, and the engine log says why after
// "ERROR: Music.Load()".
// Music and video are decoded with FFmpeg, whose messages the engine routes: at the first
// media file it opens it sets FFmpeg's log callback, which is the whole process's, once,
// printing errors to standard error. A host program that sets its own after that keeps it.
#include <cstdint>
#include <string>

#include <kwz210/Export.h>
#include <kwz210/Object.h>

namespace kwz {

class KWZ_API Music {
 public:
  explicit Music(ServiceKey) {}

  // Plays "music<n>.<ext>" from the media folder for n = MinimumTrack..MaximumTrack,
  // one after another, wrapping to the first.
  void AutoPlay(int32_t MinimumTrack, int32_t MaximumTrack, const std::string& ext = "mp3");
  // The stream's duration less a tenth of a second.
  float GetLength();
  // Seconds into the stream.
  float GetPosition();
  bool IsPlaying();
  bool Mute();
  void Mute(bool value);
  bool Load(const std::string& FileNameOnly, bool UseFullPath = false);
  // Balance 0..100 (50 centre).
  void Pan(float value);
  float Pan();
  bool Play(bool Repeat = true, float StartPosition = 0.0f);
  void UnPause();
  // 0..100: 100 is full volume, each step below is 0.4 dB less.
  void Volume(float value);
  float Volume();
  void Pause();
  void StopMusic();
  // Playback rate, 1.0 normal.
  void Tempo(float value);
  float Tempo();
};

}  // namespace kwz
