// The engine's logo: written to a file for a client, or faded in, held and faded out at
// the centre of the screen through real frames.
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include <kwz210/KwazelEngine.h>
#include <kwz210/Mouse.h>
#include <kwz210/Scene.h>
#include <kwz210/Texture.h>
#include "core/CoreState.h"
#include "core/Log.h"
#include "root/LogoImage.h"
#include "platform/Paths.h"
#include "platform/ScratchFolder.h"

namespace kwz {

namespace {

constexpr int32_t kLogoSlot = 1;
constexpr int32_t kLogoSide = 256;
constexpr float kFadeSpeed = 0.12f;  // alpha per millisecond of Delta
constexpr float kHoldMs = 2500.0f;

// Writes the logo's bytes to path, unless something is there already. Nothing is
// reported: False only says that no file was written.
bool WriteResourceToFile(const std::string& path) {
  const std::filesystem::path target = platform::ResolvePath(path);
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(target, ec);
  if (ec && ec != std::errc::no_such_file_or_directory) return false;
  if (status.type() != std::filesystem::file_type::not_found) return false;
  const std::span<const uint8_t> bytes = LogoJpeg();
  return platform::WriteFileAtomic(target.string(),
                                   std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Lends the logo slot to the sequence: what the slot held before (a client's texture
// after start-up) is set aside and put back, and the logo goes with the sequence.
class LogoSlotLoan {
 public:
  LogoSlotLoan() {
    auto& slots = State().TextureSlots;
    if (static_cast<size_t>(kLogoSlot) < slots.size()) {
      saved_ = std::exchange(slots[kLogoSlot], TextureSlot{});
      held_ = true;
    }
  }
  ~LogoSlotLoan() {
    auto& slots = State().TextureSlots;
    if (held_ && static_cast<size_t>(kLogoSlot) < slots.size()) slots[kLogoSlot] = std::move(saved_);
  }
  LogoSlotLoan(const LogoSlotLoan&) = delete;
  LogoSlotLoan& operator=(const LogoSlotLoan&) = delete;

 private:
  TextureSlot saved_;
  bool held_ = false;
};

// The overlay text and the software cursor stay off for the sequence and come back as
// they were, whatever happens on the way.
class QuietFrames {
 public:
  QuietFrames(kwz::Scene& scene, kwz::Mouse& mouse)
      : scene_(scene), mouse_(mouse), info_(scene.SceneInfo()), cursor_(mouse.Enabled()) {
    mouse_.Enabled(false);
    bool off = false;
    scene_.SceneInfo(off);
  }
  ~QuietFrames() {
    scene_.SceneInfo(info_);
    mouse_.Enabled(cursor_);
  }
  QuietFrames(const QuietFrames&) = delete;
  QuietFrames& operator=(const QuietFrames&) = delete;

 private:
  kwz::Scene& scene_;
  kwz::Mouse& mouse_;
  bool info_;
  bool cursor_;
};

}  // namespace

void KwazelEngine::KWZShowLogo() {
  if (!mScene_ || !mTexture_ || !mMouse_) CreateServices();
  try {
    const QuietFrames quiet(*mScene_, *mMouse_);
    {
      // The file lives in a folder of its own only while the logo loads: the library's
      // folder may be read-only, and a file of that name there is not the engine's.
      // Without a folder to write in, the frames run with nothing to see.
      std::optional<platform::ScratchFolder> scratch;
      try {
        scratch.emplace();
      } catch (const std::exception& e) {
        WriteErrorBlock("KWZShowLogo", {}, e);
      }
      const LogoSlotLoan loan;
      bool loaded = false;
      if (scratch) {
        const std::string file = (scratch->Path() / "kwz.jpg").string();
        WriteResourceToFile(file);
        loaded = mTexture_->Load(kLogoSlot, file, -1, true);
      }

      const CoreState& s = State();
      const float x = static_cast<float>(s.ScreenWidth / 2.0 - kLogoSide / 2);
      const float y = static_cast<float>(s.ScreenHeight / 2.0 - kLogoSide / 2);
      float alpha = 0;
      float speed = kFadeSpeed;
      float shown = 0;
      bool holding = false;
      bool done = false;
      while (!done) {
        mScene_->Begin();
        // A logo that did not load still runs its frames, with nothing to see.
        if (loaded) mTexture_->RenderFast(kLogoSlot, 0, 0, kLogoSide, kLogoSide, x, y, alpha);
        mScene_->Render();
        if (holding) {
          shown += s.Delta;
          if (shown > kHoldMs) {
            holding = false;
            speed = -kFadeSpeed;
          }
        } else {
          alpha += s.Delta * speed;
          if (alpha > 255) {
            alpha = 255;
            holding = true;
          } else if (alpha < 0) {
            alpha = 0;
            done = true;
          }
        }
      }
    }
    WarmUpFrames();
  } catch (const std::exception& e) {
    WriteErrorBlock("KWZShowLogo", {}, e);
  }
}

void KwazelEngine::KWZSaveLogo(const std::string& FilePath) {
  try {
    WriteResourceToFile(FilePath + "kwz.jpg");
  } catch (const std::exception&) {
    // A logo that cannot be written is not reported.
  }
}

}  // namespace kwz
