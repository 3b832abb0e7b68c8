#pragma once
// The engine's private sound and music procedures: device set-up and release, the
// pause and resume of every sound around a device restore, the sprite system's slot
// play, and the music stream's load, play, stop and end check.
#include <cstdint>
#include <string>

namespace kwz {

// Opens the audio device and its mixer; SoundOn tells whether that worked. Never fails
// start-up: without a device the engine runs silent.
void init_ds();
// The music defaults: rate 1.0, volume 80, balance 50.
void init_dm();
// Releases the copy ring, the 64 slot buffers and the mixer; SoundOn becomes False.
void SoundRelease();
// Stops and releases the music stream; MusicPlaying becomes False.
void MusicStreamRelease();

// Sound slots.
void SoundPauseAll();
void SoundPauseAllCopies();
void SoundResumeAll();
void SoundResumeAllCopies();
void SoundStopSlot(int32_t index);
void SoundStopCopy(int32_t index);
void SoundPlaySlot(int32_t index, bool loop, int32_t position);
void SoundPlayCopy(int32_t index, int32_t position);

// Music stream.
bool MusicStreamLoad(const std::string& fileNameOnly, bool useFullPath);
bool MusicStreamPlay(bool repeat, float startPosition);
void MusicStreamStop();
void MusicStreamSetVolume(float value);
void MusicStreamSetBalance(float value);
void MusicStreamSetRate(float value);

// The frame's once-a-second check: restarts a looping track at its start position,
// steps the playlist, or marks the music stopped at the end of a track.
void MusicEndCheck();
// The playlist's next track (wrapping from the last to the first).
void PlayNextTrack();

// Around a device restore: the music stands still and runs again (when it was playing).
void MusicPauseForRestore();
void MusicResumeAfterRestore();

}  // namespace kwz
