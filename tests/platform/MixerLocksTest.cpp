// What the mixer's locks let wait: a source that takes long over its period (the music
// decoding) holds up no call on a sound effect's voice.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/Mixer.h"
#include "support/AudioFixtures.h"

namespace kwz::platform {
namespace {

// A source whose period lasts until the test lets it end.
class HeldSource final : public MixSource {
 public:
  void MixInto(float*, int32_t, int32_t) override {
    std::unique_lock lock(mutex_);
    entered_ = true;
    changed_.notify_all();
    changed_.wait(lock, [&] { return released_; });
  }
  void WaitUntilMixing() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return entered_; });
  }
  void Release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool entered_ = false;
  bool released_ = false;
};

TEST(MixerLocks, ASourcesLongPeriodHoldsUpNoVoiceCall) {
  Mixer mixer(44100);
  auto pcm = std::make_shared<PcmSound>();
  std::string error;
  ASSERT_TRUE(ParseWav(test::MakeWav(1, 16, 44100, test::Constant(1, 64, 0.5f)), *pcm, error)) << error;
  auto voice = mixer.CreateVoice(pcm);
  HeldSource source;
  SourceHandle handle = mixer.AddSource(&source);
  std::thread device([&] { test::Pull(mixer, 64); });
  source.WaitUntilMixing();
  auto calls = std::async(std::launch::async, [&] {
    voice->SetVolume(-100);
    voice->Play(true);
    return voice->IsPlaying() && voice->Volume() == -100;
  });
  // Only a call that waits for the source's period could take this long: it ends when
  // the source is let go, below.
  const bool returned = calls.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  source.Release();
  device.join();
  EXPECT_TRUE(returned) << "a voice's calls waited for the source's period";
  EXPECT_TRUE(calls.get());
}

}  // namespace
}  // namespace kwz::platform
