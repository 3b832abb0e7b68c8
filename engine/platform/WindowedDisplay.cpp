#include "platform/WindowedDisplay.h"

#include <stdexcept>

#include "platform/SdlEvents.h"

namespace kwz::platform {

WindowedDisplay::WindowedDisplay(const DisplayConfig& config) : config_(config) {
  if (config.Width <= 0 || config.Height <= 0) {
    throw std::runtime_error("Screen size " + std::to_string(config.Width) + "x" +
                             std::to_string(config.Height) + " cannot be shown");
  }
  if (!video_.Ok()) throw std::runtime_error(SdlFailure("No video"));
}

std::string WindowedDisplay::SdlFailure(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

void WindowedDisplay::Start() {
  std::string why;
  if (!CreateRenderer(why)) throw std::runtime_error(why);
  resetListener_ = AddSdlListener([this](const SDL_Event& e) {
    if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) lost_ = true;
  });
}

DeviceStatus WindowedDisplay::Status() {
  if (forced_) return *forced_;
  if (!lost_ && HasRenderer()) return DeviceStatus::Ok;
  return Minimized() ? DeviceStatus::Lost : DeviceStatus::NotReset;
}

bool WindowedDisplay::Reset() {
  DestroyRenderer();
  std::string why;
  if (!CreateRenderer(why)) return false;
  lost_ = false;
  return true;
}

void WindowedDisplay::SetTitle(const std::string& title) {
  config_.Title = title;
  window_->SetTitle(title);
}

void WindowedDisplay::SetIcon(std::shared_ptr<const Image> icon) {
  config_.Icon = std::move(icon);
  window_->SetIcon(config_.Icon.get());
}

DisplayConfig WindowedDisplay::Config() const { return window_->Current(config_); }

bool WindowedDisplay::Minimized() const { return window_->Minimized(); }

std::optional<IntRect> WindowedDisplay::FrameOnDesktop() const { return window_->FrameOnDesktop(config_); }

void WindowedDisplay::WindowToFrame(int32_t windowX, int32_t windowY, float& frameX, float& frameY) const {
  window_->ToFrame(config_, windowX, windowY, frameX, frameY);
}

}  // namespace kwz::platform
