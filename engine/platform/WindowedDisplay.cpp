#include "platform/WindowedDisplay.h"

#include <cstdio>
#include <stdexcept>

#include "platform/SdlEvents.h"

namespace kwz::platform {

WindowedDisplay::WindowedDisplay(const DisplayConfig& config) : config_(config) {
  if (config.Width <= 0 || config.Height <= 0) {
    throw std::runtime_error("Screen size " + std::to_string(config.Width) + "x" +
                             std::to_string(config.Height) + " cannot be shown");
  }
  if (!video_.Ok()) throw std::runtime_error(SdlFailure("No video"));
  startTrap_.emplace();
  startWatch_.emplace();
}

void WindowedDisplay::OpenWindow(Uint32 extraFlags) {
  try {
    window_.emplace(config_, extraFlags);
  } catch (const std::exception& e) {
    throw std::runtime_error(GiveUp(e.what()));
  }
}

std::string WindowedDisplay::SdlFailure(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

std::string WindowedDisplay::GiveUp(const std::string& why) {
  DestroyRenderer();
  // The window goes inside the trap, as what it holds may be refused in going too.
  window_.reset();
  KeepClosesSeen(startWatch_);
  startTrap_->Settle();
  if (!startTrap_->Caught()) return why;
  return "the X server refused a request: " + startTrap_->What() + (why.empty() ? "" : "; " + why);
}

void WindowedDisplay::Start() {
  // A renderer may make the window anew (see CreateRenderer), and the display may be
  // given up: a close asked of the window so far is kept either way.
  KeepCloseRequests(window_->get());
  std::string why;
  const bool made = CreateRenderer(why);
  startTrap_->Settle(window_->get());
  if (!made || startTrap_->Caught()) throw std::runtime_error(GiveUp(why));
  KeepClosesSeen(startWatch_);
  startTrap_.reset();
  resetListener_ = AddSdlListener([this](const SDL_Event& e) {
    if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) lost_ = true;
  });
}

void WindowedDisplay::KeepClosesSeen(std::optional<XCloseWatch>& watch) {
  if (!watch) return;
  // What has come for the window so far, its close among it; then the closes of the
  // windows SDL gave up, which it has handed over since the watch was set.
  if (window_) KeepCloseRequests(window_->get());
  if (watch->TakeLostCloses(window_ ? window_->get() : nullptr)) KeepClose();
  watch.reset();
}

DeviceStatus WindowedDisplay::Status() {
  if (forced_) return *forced_;
  if (!lost_ && HasRenderer()) return DeviceStatus::Ok;
  return Minimized() ? DeviceStatus::Lost : DeviceStatus::NotReset;
}

bool WindowedDisplay::Reset() {
  XErrorTrap trap;
  std::optional<XCloseWatch> watch(std::in_place);
  DestroyRenderer();
  KeepCloseRequests(window_->get());
  std::string why;
  const bool made = CreateRenderer(why);
  trap.Settle(window_->get());
  KeepClosesSeen(watch);
  if (trap.Caught()) {
    // The display stays without a renderer, as after any renderer not made.
    DestroyRenderer();
    trap.Settle(window_->get());
    std::fprintf(stderr, "Renderer not made anew: the X server refused a request: %s\n", trap.What().c_str());
    return false;
  }
  if (!made) return false;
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
