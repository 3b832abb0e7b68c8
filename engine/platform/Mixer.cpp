/*
 * Mixes sound voices and registered sources into interleaved stereo floats, either from the audio
 * device's callback or through a direct pull. Both routes end in MixLocked, which clears the
 * output, adds the active voices under one mutex, pulls the sources under a second, then clamps
 * the sum. Voices and the mixer share the core by shared_ptr, so a voice still works after its
 * mixer is gone, while source handles hold the core weakly. The core lists voices and sources by
 * raw pointer, so each must be taken off its list before it dies.
 */
#include "platform/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/MixKernel.h"

namespace kwz::platform {

float GainFromHundredthsDb(int32_t level) {
  if (level <= -10000) return 0.0f;
  if (level >= 0) return 1.0f;
  // Dividing by 2000 turns hundredths of a decibel into the exponent of an amplitude ratio: -600
  // gives 10^-0.3, about 0.5.
  return static_cast<float>(std::pow(10.0, level / 2000.0));
}

StereoGain GainsFor(int32_t level, int32_t pan) {
  const float master = GainFromHundredthsDb(level);
  // Only the side away from the pan is lowered: a pan of 600 leaves right at master and takes left
  // to about half of it.
  return {master * GainFromHundredthsDb(pan > 0 ? -pan : 0), master * GainFromHundredthsDb(pan < 0 ? pan : 0)};
}

// The core's mutex guards the changing fields; pcm is set once in SoundVoice's constructor, so it
// may be read without the lock.
struct VoiceState {
  std::shared_ptr<const PcmSound> pcm;
  uint64_t pos = 0;  // 32.32 frames
  uint64_t step = 0;
  bool playing = false;
  bool looping = false;
  // Keeps a voice from entering the active list twice, which would mix it twice and advance it at
  // double speed.
  bool listed = false;  // in the core's active list
  int32_t volume = 0;
  int32_t pan = 0;
  int32_t frequency = 0;  // 0: the file's own rate
  StereoGain gain;

  int32_t Rate() const { return frequency != 0 ? frequency : pcm->sampleRate; }
  void UpdateGains() { gain = GainsFor(volume, pan); }
};

struct MixerCore {
  std::mutex mutex;  // the voices and the pause
  int32_t rate = Mixer::DefaultRate;
  bool paused = false;
  std::vector<VoiceState*> active;
  // The sources are mixed under a lock of their own, so that a source's work in a period
  // (the music's decoding) never holds up a sound effect's call.
  std::mutex sourcesMutex;
  std::vector<MixSource*> sources;

  // The caller holds the voices' mutex.
  void Unlist(VoiceState* v) {
    if (!v->listed) return;
    active.erase(std::remove(active.begin(), active.end(), v), active.end());
    v->listed = false;
  }

  void MixLocked(float* out, int32_t frames);
};

namespace {

void MixVoice(VoiceState& v, float* out, int32_t frames) {
  const PcmSound& pcm = *v.pcm;
  const int64_t total = pcm.frames;
  const float* src = pcm.samples.data();
  const int channels = pcm.channels;
  int32_t done = 0;
  while (done < frames) {
    const int64_t index = static_cast<int64_t>(v.pos >> FixedShift);
    if (index >= total) {
      if (v.looping) {
        // Wrapping keeps the fraction, so a loop has no jump in timing: with 100 frames, position
        // 102.25 becomes 2.25.
        v.pos = (static_cast<uint64_t>(index % total) << FixedShift) | (v.pos & (FixedOne - 1));
        continue;
      }
      // A sound that played to its end stops rewound, like a fresh one.
      v.playing = false;
      v.pos = 0;
      return;
    }
    float* o = out + 2 * done;
    // Stops short of the last frame, as the kernel also reads the frame after. With 100 frames,
    // position 98.5 and a step of 1, n is 1; position 99.5 is then left to the single-frame code
    // below.
    const int32_t n = FramesBeforeEdge(v.pos, v.step, total, frames - done);
    if (n > 0) {
      v.pos = channels == 1 ? MixLinear<1>(src, v.pos, v.step, o, n, v.gain.left, v.gain.right)
                            : MixLinear<2>(src, v.pos, v.step, o, n, v.gain.left, v.gain.right);
      done += n;
      continue;
    }
    // The last frame leans towards the first when looping, else it is held.
    const float t = static_cast<float>(v.pos & (FixedOne - 1)) / static_cast<float>(FixedOne);
    const float* a = src + index * channels;
    const float* b = v.looping ? src : a;
    const float left = a[0] + (b[0] - a[0]) * t;
    // Mono has no second sample to read, so its one value feeds both sides before the pan's gains
    // apply.
    const float right = channels == 2 ? a[1] + (b[1] - a[1]) * t : left;
    o[0] += left * v.gain.left;
    o[1] += right * v.gain.right;
    v.pos += v.step;
    ++done;
  }
  // A sound that reached its end in this period stops now, not one period later.
  if (!v.looping && static_cast<int64_t>(v.pos >> FixedShift) >= total) {
    v.playing = false;
    v.pos = 0;
  }
}

void AudioCallback(void* user, uint8_t* stream, int len) {
  auto* core = static_cast<MixerCore*>(user);
  // SDL gives the length in bytes, and a stereo frame takes 8 of them: 4096 bytes are 512 frames.
  core->MixLocked(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}

}  // namespace

// Takes both locks itself, one after the other and never together, so the caller must hold
// neither.
void MixerCore::MixLocked(float* out, int32_t frames) {
  // Voices and sources add to what is there, so the buffer must start at zero; it also makes the
  // early return on pause silent.
  std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
  {
    std::lock_guard lock(mutex);
    if (paused) return;
    for (VoiceState* v : active) MixVoice(*v, out, frames);
    // Finished voices leave the list; erasing never allocates on the audio thread.
    std::erase_if(active, [](VoiceState* v) {
      if (v->playing) return false;
      v->listed = false;
      return true;
    });
  }
  {
    std::lock_guard lock(sourcesMutex);
    for (MixSource* s : sources) s->MixInto(out, frames, rate);
  }
  // Clamped only after everything is summed: two voices at 0.8 give 1.6, held to 1.
  for (size_t i = 0; i < 2 * static_cast<size_t>(frames); ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

// ---- SourceHandle ----

SourceHandle::~SourceHandle() { Reset(); }

// The moved-from handle is left with a null source, so its destructor unregisters nothing.
SourceHandle::SourceHandle(SourceHandle&& other) noexcept
    : core_(std::move(other.core_)), source_(std::exchange(other.source_, nullptr)) {}

SourceHandle& SourceHandle::operator=(SourceHandle&& other) noexcept {
  if (this != &other) {
    Reset();
    core_ = std::move(other.core_);
    source_ = std::exchange(other.source_, nullptr);
  }
  return *this;
}

// Waits for a running pull of the sources, so once it returns the mixer no longer uses the source.
// Calling it again, or after the core is gone, is harmless.
void SourceHandle::Reset() {
  if (source_ == nullptr) return;
  if (auto core = core_.lock()) {
    std::lock_guard lock(core->sourcesMutex);
    std::erase(core->sources, source_);
  }
  source_ = nullptr;
  core_.reset();
}

// ---- SoundVoice ----

SoundVoice::SoundVoice(std::shared_ptr<MixerCore> core, std::shared_ptr<const PcmSound> pcm)
    : core_(std::move(core)), state_(std::make_shared<VoiceState>()) {
  state_->pcm = std::move(pcm);
  // Needs pcm set first, since Rate() falls back to the file's rate. A 22050 Hz sound on 44100 Hz
  // output steps half a frame.
  state_->step = FixedStep(state_->Rate(), core_->rate);
}

// The state must leave the active list before it is freed, or the audio thread would follow a
// dangling pointer.
SoundVoice::~SoundVoice() {
  std::lock_guard lock(core_->mutex);
  core_->Unlist(state_.get());
}

void SoundVoice::Play(bool loop) {
  std::lock_guard lock(core_->mutex);
  state_->looping = loop;
  state_->playing = true;
  if (!state_->listed) {
    core_->active.push_back(state_.get());
    state_->listed = true;
  }
}

void SoundVoice::Stop() {
  std::lock_guard lock(core_->mutex);
  state_->playing = false;
  core_->Unlist(state_.get());
}

bool SoundVoice::IsPlaying() const {
  std::lock_guard lock(core_->mutex);
  return state_->playing;
}

bool SoundVoice::IsLooping() const {
  std::lock_guard lock(core_->mutex);
  return state_->looping;
}

int32_t SoundVoice::Position() const {
  std::lock_guard lock(core_->mutex);
  return static_cast<int32_t>(static_cast<int64_t>(state_->pos >> FixedShift) * state_->pcm->blockAlign);
}

bool SoundVoice::SetPosition(int32_t bytes) {
  if (bytes < 0 || bytes >= state_->pcm->Bytes()) return false;
  std::lock_guard lock(core_->mutex);
  // Rounds down to a whole frame: with a blockAlign of 4, byte 10 becomes frame 2, which
  // Position() reports as 8.
  state_->pos = static_cast<uint64_t>(bytes / state_->pcm->blockAlign) << FixedShift;
  return true;
}

void SoundVoice::SetVolume(int32_t level) {
  std::lock_guard lock(core_->mutex);
  state_->volume = std::clamp(level, -10000, 0);
  state_->UpdateGains();
}

int32_t SoundVoice::Volume() const {
  std::lock_guard lock(core_->mutex);
  return state_->volume;
}

void SoundVoice::SetPan(int32_t pan) {
  std::lock_guard lock(core_->mutex);
  state_->pan = std::clamp(pan, -10000, 10000);
  state_->UpdateGains();
}

int32_t SoundVoice::Pan() const {
  std::lock_guard lock(core_->mutex);
  return state_->pan;
}

void SoundVoice::SetFrequency(int32_t hz) {
  std::lock_guard lock(core_->mutex);
  // Zero is kept out of the clamp, which would otherwise turn it into 100 Hz.
  state_->frequency = hz == 0 ? 0 : std::clamp(hz, 100, 100000);
  state_->step = FixedStep(state_->Rate(), core_->rate);
}

int32_t SoundVoice::Frequency() const {
  std::lock_guard lock(core_->mutex);
  return state_->Rate();
}

std::shared_ptr<SoundVoice> SoundVoice::Duplicate() const {
  auto copy = std::make_shared<SoundVoice>(core_, state_->pcm);
  std::lock_guard lock(core_->mutex);
  copy->state_->volume = state_->volume;
  copy->state_->pan = state_->pan;
  copy->state_->frequency = state_->frequency;
  // The step can be copied because both voices share one core and so one output rate.
  copy->state_->step = state_->step;
  copy->state_->UpdateGains();
  return copy;
}

const PcmSound& SoundVoice::Pcm() const { return *state_->pcm; }

// Compares the pointers, not the samples: equal sounds loaded separately do not count as shared.
bool SoundVoice::SharesPcmWith(const SoundVoice& other) const { return state_->pcm == other.state_->pcm; }

// ---- Mixer ----

Mixer::Mixer(int32_t outputRate) : core_(std::make_shared<MixerCore>()) {
  // Set before any voice or device exists and not changed here afterwards, which is why it is read
  // without a lock.
  core_->rate = std::clamp(outputRate, 8000, 192000);
}

Mixer::~Mixer() = default;

bool Mixer::OpenDevice(std::string& error) {
  if (device_) return true;
  device_ = AudioDevice::Open(core_->rate, AudioCallback, core_.get(), error);
  return static_cast<bool>(device_);
}

int32_t Mixer::OutputRate() const { return core_->rate; }

std::shared_ptr<SoundVoice> Mixer::CreateVoice(std::shared_ptr<const PcmSound> pcm) {
  return std::make_shared<SoundVoice>(core_, std::move(pcm));
}

// The list does not own the source, which must outlive its registration; dropping the returned
// handle unregisters it at once.
SourceHandle Mixer::AddSource(MixSource* source) {
  std::lock_guard lock(core_->sourcesMutex);
  core_->sources.push_back(source);
  return SourceHandle(core_, source);
}

void Mixer::PauseAll() {
  std::lock_guard lock(core_->mutex);
  // Voices stay listed and keep their playing flag, so IsPlaying() remains true during a pause.
  core_->paused = true;
}

void Mixer::ResumeAll() {
  std::lock_guard lock(core_->mutex);
  core_->paused = false;
}

bool Mixer::Paused() const {
  std::lock_guard lock(core_->mutex);
  return core_->paused;
}

void Mixer::Mix(float* out, int32_t frames) {
  // A negative count would become a huge size in MixLocked's fill.
  if (frames > 0) core_->MixLocked(out, frames);
}

int32_t Mixer::PlayingVoices() const {
  std::lock_guard lock(core_->mutex);
  // The list matches the playing voices whenever the mutex is free, as Play, Stop and the end of
  // mixing update both under it.
  return static_cast<int32_t>(core_->active.size());
}

}  // namespace kwz::platform
