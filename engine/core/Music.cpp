#include <kwz210/Music.h>

#include <algorithm>

#include <kwz210/Clock.h>
#include <kwz210/Error.h>
#include <kwz210/Numbers.h>
#include "core/AudioSetup.h"
#include "core/CoreState.h"
#include "core/Log.h"
#include "platform/MusicStream.h"
#include "platform/Paths.h"

namespace kwz {

// ---- Module procedures ----

bool MusicStreamLoad(const std::string& fileNameOnly, bool useFullPath) {
  CoreState& s = State();
  // Releasing the old stream also clears MusicPlaying, so a failed load never leaves the
  // frame's end check polling a stream that is gone.
  MusicStreamRelease();
  const std::string path = useFullPath ? fileNameOnly : s.MediaPath + fileNameOnly;
  std::string error;
  std::shared_ptr<platform::MusicStream> music;
  if (s.Mixer && platform::FileHasData(path)) music = platform::MusicStream::Open(path, *s.Mixer, error);
  if (!music) {
    WriteLog("ERROR: Music.Load()");
    // The cause on a line of its own: a format off the engine's list, a file that holds
    // no music.
    if (!error.empty()) WriteLog("Music.Load: " + fileNameOnly + ": " + error);
    return false;
  }
  music->SetVolume(0);
  music->SetBalance(0);
  music->SetRate(1.0);
  music->Seek(0);
  s.Music = std::move(music);
  s.MusicName = fileNameOnly;
  s.MusicPlaying = false;
  s.MusicLength = static_cast<float>(s.Music->Duration() - 0.1);
  MusicStreamSetVolume(s.MusicVolumeSetting);
  MusicStreamSetBalance(s.MusicBalanceSetting);
  MusicStreamSetRate(s.MusicRate);
  return true;
}

bool MusicStreamPlay(bool repeat, float startPosition) {
  CoreState& s = State();
  s.MusicLooping = repeat;
  if (s.MusicMute) return true;
  s.MusicStartPosition = startPosition;
  if (!s.Music || !s.Music->Seek(startPosition)) {
    WriteLog("ERROR: Music.Play()");
    // The cause on a line of its own, as the load writes it: the file gone since it was
    // loaded.
    if (s.Music && !s.Music->Error().empty()) WriteLog("Music.Play: " + s.MusicName + ": " + s.Music->Error());
    return false;
  }
  s.Music->Run();
  DoEvents();
  s.MusicPlaying = true;
  return true;
}

void MusicStreamStop() {
  CoreState& s = State();
  if (s.Music) {
    s.Music->Stop();
    DoEvents();
  }
  s.AutoPlayOn = false;
  s.MusicPlaying = false;
}

void MusicStreamSetVolume(float value) {
  CoreState& s = State();
  s.MusicVolumeSetting = std::clamp(value, 0.0f, 100.0f);
  if (s.Music) s.Music->SetVolume((CLng(s.MusicVolumeSetting) - 100) * 40);
}

void MusicStreamSetBalance(float value) {
  CoreState& s = State();
  s.MusicBalanceSetting = std::clamp(value, 0.0f, 100.0f);
  if (s.Music) s.Music->SetBalance((CLng(s.MusicBalanceSetting) - 50) * 100);
}

void MusicStreamSetRate(float value) {
  CoreState& s = State();
  s.MusicRate = value;
  if (s.Music) s.Music->SetRate(value);
}

void PlayNextTrack() {
  CoreState& s = State();
  s.PlaylistCurrent += 1;
  if (s.PlaylistCurrent > s.PlaylistLast) s.PlaylistCurrent = s.PlaylistFirst;
  s.PlaylistFile = "music" + std::to_string(s.PlaylistCurrent) + "." + s.PlaylistExtension;
  if (MusicStreamLoad(s.PlaylistFile, false)) {
    MusicStreamPlay(false, 0.0f);
  } else {
    MusicStreamStop();
  }
}

void MusicEndCheck() {
  CoreState& s = State();
  if (!s.MusicPlaying) return;
  if (!s.Music) {
    s.MusicPlaying = false;
    return;
  }
  // The end is the length, or the decoder running dry: a stream that does not know its
  // duration, or whose file holds less than it claims, would otherwise never end.
  const bool ended = s.Music->Ended();
  if (!ended && !(s.Music->Duration() > 0 && s.Music->Position() >= s.MusicLength)) return;
  // A track that stopped at a part it cannot decode is not looped: it would only fail
  // there again.
  const std::string failure = ended ? s.Music->Error() : std::string();
  if (!failure.empty()) WriteLog("ERROR: Music stream: " + failure);
  if (s.AutoPlayOn) {
    PlayNextTrack();
    return;
  }
  s.MusicPlaying = false;
  if (s.MusicLooping && failure.empty()) {
    s.Music->Seek(s.MusicStartPosition);
    s.Music->Run();
    s.MusicPlaying = true;
  }
}

void MusicPauseForRestore() {
  CoreState& s = State();
  if (!s.MusicPlaying || !s.Music) return;
  s.Music->Pause();
  DoEvents();
}

void MusicResumeAfterRestore() {
  CoreState& s = State();
  if (!s.MusicPlaying || !s.Music) return;
  s.Music->Run();
  DoEvents();
}

// ---- Members ----

void Music::AutoPlay(int32_t MinimumTrack, int32_t MaximumTrack, const std::string& ext) {
  CoreState& s = State();
  MusicStreamStop();
  s.PlaylistFirst = s.PlaylistCurrent = MinimumTrack;
  s.PlaylistLast = MaximumTrack;
  s.AutoPlayOn = true;
  s.PlaylistExtension = ext;
  s.PlaylistFile = "music" + std::to_string(MinimumTrack) + "." + ext;
  if (Load(s.PlaylistFile)) {
    Play(false, 0.0f);
  } else {
    s.AutoPlayOn = false;
  }
}

float Music::GetLength() { return State().MusicLength; }

float Music::GetPosition() {
  CoreState& s = State();
  if (!s.Music) Raise(err::ObjectNotSet, "kwz210");
  return static_cast<float>(s.Music->Position());
}

bool Music::IsPlaying() { return State().MusicPlaying; }

bool Music::Mute() { return State().MusicMute; }

void Music::Mute(bool value) { State().MusicMute = value; }

bool Music::Load(const std::string& FileNameOnly, bool UseFullPath) { return MusicStreamLoad(FileNameOnly, UseFullPath); }

void Music::Pan(float value) { MusicStreamSetBalance(value); }

float Music::Pan() { return State().MusicBalanceSetting; }

bool Music::Play(bool Repeat, float StartPosition) { return MusicStreamPlay(Repeat, StartPosition); }

void Music::UnPause() {
  CoreState& s = State();
  if (s.MusicMute || !s.MusicPlaying) return;
  if (!s.Music) {
    WriteLog("ERROR: Music.UnPause()");
    return;
  }
  s.Music->Run();
  DoEvents();
}

void Music::Volume(float value) { MusicStreamSetVolume(value); }

float Music::Volume() { return State().MusicVolumeSetting; }

void Music::Pause() {
  CoreState& s = State();
  if (!s.MusicPlaying || !s.Music) return;
  s.Music->Pause();
  DoEvents();
}

void Music::StopMusic() { MusicStreamStop(); }

void Music::Tempo(float value) { MusicStreamSetRate(value); }

float Music::Tempo() { return State().MusicRate; }

}  // namespace kwz
