/*
 * Plays sounds from numbered slots, and from a ring of copies that lets one sound overlap itself.
 * A slot must be loaded before use, and MSI_Init must set up the ring before MSI_Play. Slots,
 * copies and the on and mute switches live in CoreState, so the Sound members and the free
 * functions act on the same sounds. Pausing stores each position before rewinding, and resuming
 * starts again from those positions.
 */
#include <kwz210/Sound.h>

#include <algorithm>

#include <kwz210/Clock.h>
#include <kwz210/Error.h>
#include "core/AudioSetup.h"
#include "core/CoreState.h"
#include "core/Log.h"
#include "core/Trapped.h"
#include "platform/Mixer.h"
#include "platform/Paths.h"

namespace kwz {

namespace {

constexpr const char* Source = "kwz210";
constexpr int32_t MaxCopies = 65536;

// Slots count from 1 to SoundSlotCount, and place 0 is not handed out. The check comes before the
// cast, so that a negative index cannot turn into a huge one.
SoundSlot& SlotAt(int32_t index) {
  if (index < 1 || index > SoundSlotCount) Raise(err::SubscriptOutOfRange, Source);
  return State().SoundSlots[static_cast<size_t>(index)];
}

SoundCopy& CopyAt(int32_t index) {
  CoreState& s = State();
  // The vector is checked as well as the count, so a count that does not match the storage raises
  // an error instead of reading past the end.
  if (index < 1 || index > s.CopyCount || static_cast<size_t>(index) >= s.SoundCopies.size()) {
    Raise(err::SubscriptOutOfRange, Source);
  }
  return s.SoundCopies[static_cast<size_t>(index)];
}

// Using a slot or copy that holds no buffer is the caller's error, never a null access.
platform::SoundVoice& BufferOf(const std::shared_ptr<platform::SoundVoice>& buffer) {
  if (!buffer) Raise(err::ObjectNotSet, Source);
  return *buffer;
}

void PlaceAt(platform::SoundVoice& voice, int32_t position) {
  if (!voice.SetPosition(position)) Raise(err::InvalidProcedureCall, Source, "Play position outside the sound");
}

bool SoundUsable() { return State().SoundOn; }
// Mute only blocks new starts. Stopping, moving and adjusting a sound ask SoundUsable instead and
// still work while muted.
bool SoundMayStart() { return State().SoundOn && !State().SoundMute; }

// A new buffer from a WAV file. A missing file is a raised failure; a file that is
// present but holds no playable sound gives no buffer and the reason.
std::shared_ptr<platform::SoundVoice> CreateBufferFromFile(const std::string& path, std::string& reason) {
  CoreState& s = State();
  if (!s.Mixer) Raise(err::ObjectNotSet, Source);
  if (!platform::FileHasData(path)) Raise(err::FileNotFound, Source);
  auto pcm = std::make_shared<platform::PcmSound>();
  // The caller gets null with reason filled in, where a missing file raises. LoadBatch relies on
  // this difference.
  if (!platform::LoadWav(path, *pcm, reason)) return nullptr;
  return s.Mixer->CreateVoice(std::move(pcm));
}

void LogFailureLines(const Error& e) {
  WriteLog("Number: " + std::to_string(e.Number()));
  WriteLog("Source: " + e.Source());
  WriteLog("Description: " + e.Description());
}

}  // namespace

// ---- Module procedures ----

void SoundPlaySlot(int32_t index, bool loop, int32_t position) {
  if (!SoundMayStart()) return;
  SoundSlot& slot = SlotAt(index);
  platform::SoundVoice& voice = BufferOf(slot.Buffer);
  // Stopped before it is moved, so playing a slot that still sounds restarts it. If the position
  // is refused, the sound stays stopped and the stored Looping is unchanged.
  voice.Stop();
  PlaceAt(voice, position);
  voice.Play(loop);
  // Kept for SoundResumeAll, which must restart the sound with the same loop setting.
  slot.Looping = loop;
}

void SoundPlayCopy(int32_t index, int32_t position) {
  if (!SoundMayStart()) return;
  platform::SoundVoice& voice = BufferOf(CopyAt(index).Buffer);
  voice.Stop();
  PlaceAt(voice, position);
  voice.Play(false);
}

void SoundStopSlot(int32_t index) {
  if (!SoundUsable()) return;
  platform::SoundVoice& voice = BufferOf(SlotAt(index).Buffer);
  voice.Stop();
  // Stopping also rewinds, so a later pause finds position 0 and does not mark this sound for
  // resuming.
  voice.SetPosition(0);
}

void SoundStopCopy(int32_t index) {
  if (!SoundUsable()) return;
  platform::SoundVoice& voice = BufferOf(CopyAt(index).Buffer);
  voice.Stop();
  voice.SetPosition(0);
}

void SoundPauseAll() {
  CoreState& s = State();
  for (int32_t i = 1; i <= SoundSlotCount; ++i) {
    SoundSlot& slot = s.SoundSlots[static_cast<size_t>(i)];
    if (slot.Loaded && slot.Buffer) {
      // Must be read before the stop, which rewinds the buffer and would lose it.
      slot.Position = slot.Buffer->Position();
      SoundStopSlot(i);
    } else {
      // Position 0 marks a slot as having nothing to resume, so an empty slot does not keep a
      // position from an earlier sound.
      slot.Position = 0;
    }
  }
  DoEvents();
  SoundPauseAllCopies();
  DoEvents();
}

void SoundPauseAllCopies() {
  CoreState& s = State();
  for (int32_t i = 1; i <= s.CopyCount; ++i) {
    SoundCopy& copy = CopyAt(i);
    if (copy.InUse && copy.Buffer) {
      copy.Position = copy.Buffer->Position();
      SoundStopCopy(i);
    }
  }
  DoEvents();
}

void SoundResumeAll() {
  CoreState& s = State();
  if (!s.SoundOn) return;
  for (int32_t i = 1; i <= SoundSlotCount; ++i) {
    const SoundSlot& slot = s.SoundSlots[static_cast<size_t>(i)];
    // A sound paused exactly at its start has position 0 and is not resumed. While muted,
    // SoundPlaySlot returns at once, so nothing starts.
    if (slot.Loaded && slot.Position > 0) SoundPlaySlot(i, slot.Looping, slot.Position);
  }
  DoEvents();
  SoundResumeAllCopies();
  DoEvents();
}

void SoundResumeAllCopies() {
  CoreState& s = State();
  if (!s.SoundOn) return;
  for (int32_t i = 1; i <= s.CopyCount; ++i) {
    const SoundCopy& copy = CopyAt(i);
    if (copy.InUse && copy.Position > 0) SoundPlayCopy(i, copy.Position);
  }
}

// ---- Members ----

bool Sound::LoadBatch(int32_t Total) {
  CoreState& s = State();
  if (!s.SoundOn) return false;
  bool result = true;
  try {
    for (int32_t i = 1; i <= Total; ++i) {
      SoundSlot& slot = SlotAt(i);
      // The old sound goes before the new file is tried, so a failed load does not leave it
      // playable under this number.
      if (slot.Loaded) {
        slot.Loaded = false;
        slot.Buffer.reset();
      }
      DoEvents();
      const std::string path = s.MediaPath + "s" + std::to_string(i) + ".wav";
      std::string reason;
      slot.Buffer = CreateBufferFromFile(path, reason);
      if (!slot.Buffer) {
        WriteLog(LogSeparator);
        WriteLog("Error. (Sound.LoadBatch)");
        WriteLog("Path=" + s.MediaPath);
        WriteLog("Filename=" + path + "  : Not loaded.");
        result = false;
        continue;
      }
      slot.Loaded = true;
      DoEvents();
    }
  } catch (const std::exception& e) {
    WriteLog(LogSeparator);
    WriteLog("Error. (Sound.LoadBatch)");
    LogFailureLines(AsError(e));
    return false;
  }
  return result;
}

bool Sound::Load(int32_t Index, const std::string& FileNameOnly) {
  CoreState& s = State();
  if (!s.SoundOn) return false;
  // Logs the failure and returns false, so that each failing path can return its result directly.
  const auto fail = [&](const Error& e) {
    WriteLog(LogSeparator);
    WriteLog("Error. (Sound.Load)");
    WriteLog("Path=" + s.MediaPath);
    WriteLog("Filename=" + FileNameOnly);
    LogFailureLines(e);
    return false;
  };
  try {
    SoundSlot& slot = SlotAt(Index);
    std::string reason;
    auto buffer = CreateBufferFromFile(s.MediaPath + FileNameOnly, reason);
    // A failed load leaves the slot empty rather than holding the sound it had before.
    slot.Buffer = buffer;
    slot.Loaded = static_cast<bool>(buffer);
    // Present but no sound it can play: the file is the wrong argument.
    if (!buffer) return fail(Error(err::InvalidProcedureCall, Source, reason));
    return true;
  } catch (const std::exception& e) {
    // The failure may be the index itself, so it is checked again before the slot is emptied.
    if (Index >= 1 && Index <= SoundSlotCount) {
      SoundSlot& slot = s.SoundSlots[static_cast<size_t>(Index)];
      slot.Buffer.reset();
      slot.Loaded = false;
    }
    return fail(AsError(e));
  }
}

void Sound::MSI_Init(int32_t HowManyBuffers) {
  CoreState& s = State();
  if (!s.SoundOn) return;
  // Checked before anything changes, so a refused count leaves the present copies untouched.
  if (HowManyBuffers < 1 || HowManyBuffers > MaxCopies) Raise(err::SubscriptOutOfRange, Source);
  s.CopyCount = HowManyBuffers;
  s.CopyCursor = 0;
  // Clearing first releases the old copies and makes the resize create every entry anew. One extra
  // entry lets the copies be numbered from 1.
  s.SoundCopies.clear();
  s.SoundCopies.resize(static_cast<size_t>(HowManyBuffers) + 1);
}

void Sound::MSI_Play(int32_t Index) {
  CoreState& s = State();
  if (!SoundMayStart()) return;
  // The ring starts at 0, so the first call uses copy 1. With three copies the calls use 1, 2, 3
  // and then 1 again, replacing the oldest. Before MSI_Init the count is too small and CopyAt
  // raises.
  s.CopyCursor += 1;
  if (s.CopyCursor > s.CopyCount) s.CopyCursor = 1;
  SoundCopy& copy = CopyAt(s.CopyCursor);
  const platform::SoundVoice& original = BufferOf(SlotAt(Index).Buffer);
  // Replacing the copy releases the one there, which stops it if it still sounds.
  copy.Buffer = original.Duplicate();
  // Stopped and rewound so that the copy starts from the beginning, wherever the original stands.
  copy.Buffer->Stop();
  copy.Buffer->SetPosition(0);
  copy.Buffer->Play(false);
  copy.InUse = true;
}

void Sound::ResumeSound() { SoundResumeAll(); }

void Sound::PauseSound() { SoundPauseAll(); }

int32_t Sound::Position(int32_t Index) {
  if (!SoundUsable()) return 0;
  return BufferOf(SlotAt(Index).Buffer).Position();
}

void Sound::Position(int32_t Index, int32_t value) {
  if (!SoundUsable()) return;
  // Moves the sound without starting or stopping it here; a position that the voice refuses raises
  // an error.
  PlaceAt(BufferOf(SlotAt(Index).Buffer), value);
}

void Sound::StopSound(int32_t Index) { SoundStopSlot(Index); }

void Sound::StopAll() {
  CoreState& s = State();
  if (!s.SoundOn) return;
  for (int32_t i = 1; i <= SoundSlotCount; ++i) {
    // Empty slots are passed over because stopping one would raise ObjectNotSet. The InUse test
    // below does the same for copies that were never played.
    if (s.SoundSlots[static_cast<size_t>(i)].Loaded) SoundStopSlot(i);
  }
  DoEvents();
  for (int32_t i = 1; i <= s.CopyCount; ++i) {
    if (CopyAt(i).InUse) SoundStopCopy(i);
  }
  DoEvents();
}

void Sound::Play(int32_t Index, bool Repeat, int32_t PositionInWav) { SoundPlaySlot(Index, Repeat, PositionInWav); }

void Sound::Volume(int32_t Index, int32_t value) {
  if (!SoundUsable()) return;
  SoundSlot& slot = SlotAt(Index);
  const int32_t v = std::clamp(value, 0, 100);
  // Maps 0 to 100 onto -10000 to 0: 100 gives 0 and 50 gives -5000. The slot keeps the clamped
  // value only after the buffer was found, so an empty slot raises and its stored volume stays.
  BufferOf(slot.Buffer).SetVolume((v - 100) * 100);
  slot.Volume = v;
}

int32_t Sound::Volume(int32_t Index) {
  if (!SoundUsable()) return 0;
  // Returns the stored setting and needs no buffer, unlike the Frequency getter, which asks the
  // voice.
  return SlotAt(Index).Volume;
}

void Sound::Frequency(int32_t Index, int32_t value) {
  if (!SoundUsable()) return;
  BufferOf(SlotAt(Index).Buffer).SetFrequency(std::clamp(value, 100, 100000));
}

int32_t Sound::Frequency(int32_t Index) {
  if (!SoundUsable()) return 0;
  return BufferOf(SlotAt(Index).Buffer).Frequency();
}

void Sound::FrequencyReset(int32_t Index) {
  if (!SoundUsable()) return;
  // Passes 0, a value that the Frequency setter cannot send because it clamps to at least 100.
  BufferOf(SlotAt(Index).Buffer).SetFrequency(0);
}

int32_t Sound::Pan(int32_t Index) {
  if (!SoundUsable()) return 0;
  return SlotAt(Index).Pan;
}

bool Sound::Mute() { return SoundUsable() && State().SoundMute; }

void Sound::Mute(bool value) {
  // Changes only the flag; a sound already playing goes on.
  if (SoundUsable()) State().SoundMute = value;
}

void Sound::Pan(int32_t Index, int32_t value) {
  if (!SoundUsable()) return;
  SoundSlot& slot = SlotAt(Index);
  const int32_t v = std::clamp(value, 0, 100);
  // Maps 0 to 100 onto -10000 to 10000 with 50 as the centre: 75 gives 25 * 200 = 5000.
  BufferOf(slot.Buffer).SetPan((v - 50) * 200);
  slot.Pan = v;
}

}  // namespace kwz
