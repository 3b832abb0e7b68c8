#include <kwz210/Video.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>

#include <kwz210/Clock.h>
#include <kwz210/Error.h>
#include <kwz210/KeyCodes.h>
#include <kwz210/Numbers.h>
#include "core/CoreState.h"
#include "core/InputSetup.h"
#include "core/Log.h"
#include "core/VideoPlacement.h"
#include "platform/Display.h"
#include "platform/MusicStream.h"
#include "platform/Paths.h"
#include "platform/VideoStream.h"

namespace kwz {

namespace {

constexpr std::array<uint8_t, 3> SkipKeys = {keys::Escape, keys::Space, keys::Return};
constexpr uint32_t PollMs = 125;
constexpr uint32_t FrameCheckMs = 10;
// Without a sound device the sound plays out only as a caller pulls the mixer: once its
// position has not moved for this long, nobody is, and the video does not wait for it.
constexpr uint32_t SoundStillMs = 1000;
// Streams whose first time stamps lie further apart than this are taken for damaged
// stamps rather than a late start: both start at once.
constexpr double MaxStartGap = platform::MaxStampGap;

bool IsKeyDown(uint8_t code) {
  ReadKeyboardState();
  return KeyDown(code);
}

bool AnySkipKeyDown() {
  return std::any_of(SkipKeys.begin(), SkipKeys.end(), [](uint8_t k) { return IsKeyDown(k); });
}

// One playback: the pictures on a streaming texture, the sound through the mixer, each
// from where the file places it on one clock. The clock starts at the file's start, the
// earlier of the two streams' first time stamps.
class Playback {
 public:
  // heard: the mixer plays the sound out to a device.
  Playback(platform::Display& display, platform::VideoStream& video, platform::MusicStream* sound, bool heard,
           VideoRect rect)
      : display_(display), video_(video), sound_(sound), heard_(heard), rect_(rect),
        texture_(display.CreateStreamingTexture(video.Width(), video.Height())) {
    const std::optional<double> pictures = video.StartSeconds();
    const std::optional<double> heardFrom = sound != nullptr ? sound->StartSeconds() : std::nullopt;
    if (pictures && heardFrom && std::abs(*pictures - *heardFrom) <= MaxStartGap) {
      const double fileStart = std::min(*pictures, *heardFrom);
      videoOffset_ = *pictures - fileStart;
      soundOffset_ = *heardFrom - fileStart;
    }
    // The file's length is its longest stream's end, known when every stream says its
    // own (a container may give its video stream's length as the file's).
    claimedEnd_ = video.Duration() > 0 ? videoOffset_ + video.Duration() : 0;
    if (sound != nullptr) {
      claimedEnd_ = claimedEnd_ > 0 && sound->Duration() > 0 ? std::max(claimedEnd_, SoundEnd()) : 0;
    }
  }

  void Start() {
    start_ = TickCount();
    soundRunning_ = false;
    soundSeenAt_ = 0;
    soundMovedAt_ = start_;
  }

  double Position() const { return TickDiff(TickCount(), start_) / 1000.0; }

  // The length the file claims ends it, and so does the end of what it holds: once no
  // picture is left to decode and no sound to hear, whatever length it claims. The last
  // picture stays while the sound goes on.
  bool AtEnd() {
    if (claimedEnd_ > 0 && Position() >= claimedEnd_) return true;
    return video_.Ended() && SoundDone();
  }

  void Restart() {
    video_.Rewind();
    if (sound_ != nullptr) sound_->Stop();
    Start();
  }

  // Shows the pictures that fall due during the next ms milliseconds, and starts the
  // sound when its time comes.
  void ShowFor(uint32_t ms) {
    const uint32_t until = TickCount() + ms;
    while (true) {
      const double at = Position();
      if (sound_ != nullptr && !soundRunning_ && at >= soundOffset_) {
        sound_->Run();
        soundRunning_ = true;
      }
      if (at >= videoOffset_ && video_.Advance(at - videoOffset_, SoundLead())) Show();
      const uint32_t now = TickCount();
      if (TickReached(now, until)) break;
      // Pictures still due are decoded at once, a few at a time between the checks of
      // the clock: only a picture's time is waited for.
      if (video_.Behind()) continue;
      CurrentClock().Sleep(std::min<uint32_t>(static_cast<uint32_t>(TickDiff(until, now)), FrameCheckMs));
    }
  }

  void Stop() {
    if (sound_ != nullptr) sound_->Stop();
  }

 private:
  void Show() {
    const CoreState& s = State();
    display_.UpdateTexture(*texture_, video_.Picture());
    // In full screen the screen behind the video is the clear colour; in a window the
    // video lies over the engine's last frame.
    if (!s.Windowed) display_.Clear(static_cast<uint32_t>(s.ClearColor));
    platform::QuadDraw quad;
    quad.Texture = texture_.get();
    quad.Source = {0, 0, video_.Width(), video_.Height()};
    quad.ScaleX = static_cast<float>(rect_.Width) / static_cast<float>(video_.Width());
    quad.ScaleY = static_cast<float>(rect_.Height) / static_cast<float>(video_.Height());
    quad.X = static_cast<float>(rect_.Left);
    quad.Y = static_cast<float>(rect_.Top);
    display_.Draw(quad);
    display_.Present(s.GammaFactor);
  }

  double SoundEnd() const { return soundOffset_ + sound_->Duration(); }

  // A sound still to be heard vouches for the pictures' time stamps as far as its own go:
  // how far they lie ahead of the clock (none once it is done, or without one).
  std::optional<double> SoundLead() {
    if (sound_ == nullptr || SoundDone()) return std::nullopt;
    return soundRunning_ ? sound_->StampLead() : 0.0;
  }

  // A sound is waited for while something plays it out: the device, or whoever pulls a
  // mixer without one, for as long as its position moves. On a machine without a sound
  // device nothing does, and the video ends with its pictures rather than wait for a
  // sound never heard.
  bool SoundDone() {
    if (sound_ == nullptr || sound_->Ended()) return true;
    if (heard_) return false;
    const double at = sound_->Position();
    const uint32_t now = TickCount();
    if (at != soundSeenAt_) {
      soundSeenAt_ = at;
      soundMovedAt_ = now;
    }
    return at <= 0 || TickDiff(now, soundMovedAt_) >= static_cast<int32_t>(SoundStillMs);
  }

  platform::Display& display_;
  platform::VideoStream& video_;
  platform::MusicStream* sound_;
  bool heard_;
  VideoRect rect_;
  std::unique_ptr<platform::GpuTexture> texture_;
  // Where each stream starts on the file's clock, in seconds.
  double videoOffset_ = 0;
  double soundOffset_ = 0;
  double claimedEnd_ = 0;  // 0: not known
  uint32_t start_ = 0;
  bool soundRunning_ = false;
  // The sound's position when last seen to move, and when.
  double soundSeenAt_ = 0;
  uint32_t soundMovedAt_ = 0;
};

}  // namespace

VideoRect FitVideo(int32_t videoWidth, int32_t videoHeight, int32_t screenScale, int32_t screenWidth,
                   int32_t screenHeight) {
  if (videoWidth == 0 || videoHeight == 0) Raise(err::DivisionByZero, "kwz210");
  const double a = static_cast<double>(videoWidth) / videoHeight;
  const double scale = screenScale / 100.0;
  double w = 0, h = 0;
  if (videoWidth >= videoHeight) {
    w = screenWidth * scale;
    h = w / a;
    if (screenHeight * scale < h) {
      h = screenHeight * scale;
      w = a * h;
    }
  } else {
    h = screenHeight * scale;
    w = a * h;
  }
  const double left = std::max(0.0, (screenWidth - w) / 2);
  const double top = std::max(0.0, (screenHeight - h) / 2);
  return {IntL(left), IntL(top), IntL(w), IntL(h)};
}

bool Video::Play(const std::string& FileNameOnly, bool Repeat, bool CanSkip, int32_t VideoWidth, int32_t VideoHeight,
                 int32_t ScreenScale) {
  CoreState& s = State();
  try {
    const std::string path = s.MediaPath + FileNameOnly;
    if (!s.Display) return false;
    platform::Display& display = *s.Display;
    if (!s.Windowed) {
      for (int i = 0; i < (s.TripleBuffered ? 2 : 1); ++i) {
        display.Clear(static_cast<uint32_t>(s.ClearColor));
        display.Present(s.GammaFactor);
      }
    }
    if (!platform::FileHasData(path)) return false;
    const VideoRect rect = FitVideo(VideoWidth, VideoHeight, ScreenScale, s.ScreenWidth, s.ScreenHeight);
    // The pictures are no larger than they show, nor than the screen (a part beyond it is
    // not seen), whatever size the file claims.
    const int32_t showWidth = std::clamp(rect.Width, 1, std::max(1, s.ScreenWidth));
    const int32_t showHeight = std::clamp(rect.Height, 1, std::max(1, s.ScreenHeight));
    std::string error;
    auto video = platform::VideoStream::Open(path, showWidth, showHeight, error);
    if (!video) {
      // Why it cannot play goes to the log: a format off the engine's list, a picture
      // too large, a file that holds none.
      WriteLog("Video.Play: " + FileNameOnly + ": " + error);
      return false;
    }
    // A video without sound plays silent, and so does one whose sound cannot play: why
    // goes to the log.
    std::shared_ptr<platform::MusicStream> sound;
    // (The sound's own open probes the file, and so finds a stream that appears only
    // after the first picture.)
    if (s.Mixer) {
      sound = platform::MusicStream::Open(path, *s.Mixer, error);
      if (!sound && video->HasSound()) WriteLog("Video.Play: " + FileNameOnly + ": its sound does not play: " + error);
    }

    Playback playback(display, *video, sound.get(), s.Mixer && s.Mixer->HasDevice(), rect);
    playback.Start();
    bool playing = true;
    while (playing) {
      if (CanSkip && AnySkipKeyDown()) playing = false;
      if (playback.AtEnd()) {
        if (Repeat) {
          playback.Restart();
        } else {
          playing = false;
        }
      }
      playback.ShowFor(PollMs);
    }
    playback.Stop();
    DoEvents();
  } catch (const std::exception&) {
    return false;
  }
  // The key that skipped the video must not reach the game.
  while (AnySkipKeyDown()) {
  }
  return true;
}

}  // namespace kwz
