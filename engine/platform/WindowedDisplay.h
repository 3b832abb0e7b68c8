#pragma once
// Inside the platform layer only: what every display with a window of its own shares,
// whatever draws into it. It keeps the window and the settings it was made with; sets
// its title and icon; reports its place and maps mouse positions through the letterbox;
// and tracks device loss from the renderer's reset events, re-creating the renderer of
// the display that derives from it.
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/Display.h"
#include "platform/Events.h"
#include "platform/SdlVideo.h"
#include "platform/SdlWindow.h"
#include "platform/XCloseWatch.h"
#include "platform/XErrorTrap.h"

namespace kwz::platform {

class WindowedDisplay : public Display {
 public:
  WindowedDisplay(const WindowedDisplay&) = delete;
  WindowedDisplay& operator=(const WindowedDisplay&) = delete;

  int32_t Width() const override { return config_.Width; }
  int32_t Height() const override { return config_.Height; }
  bool Windowed() const override { return config_.Windowed; }

  DeviceStatus Status() override;
  void ForceStatus(std::optional<DeviceStatus> status) override { forced_ = status; }
  bool Reset() override;

  void SetTitle(const std::string& title) override;
  void SetIcon(std::shared_ptr<const Image> icon) override;
  DisplayConfig Config() const override;
  bool Minimized() const override;
  std::optional<IntRect> FrameOnDesktop() const override;
  void WindowToFrame(int32_t windowX, int32_t windowY, float& frameX, float& frameY) const override;

  SDL_Window* Window() const { return window_->get(); }

 protected:
  // Brighter than eight times its own colour a frame is white anyway.
  static constexpr float MaxGamma = 8.0f;

  // Opens SDL's video for a frame of the config's size and traps the X server's
  // refusals until the display has started. Throws std::runtime_error when the size
  // cannot be shown or there is no video; the window is the display's to open.
  explicit WindowedDisplay(const DisplayConfig& config);

  // Opens the window with the flags the display needs beyond the window's own. Throws
  // std::runtime_error when no window can be had.
  void OpenWindow(Uint32 extraFlags);

  // "what: " and SDL's reason.
  static std::string SdlFailure(const char* what);

  // The display's renderer and all that lives in it: CreateRenderer makes it, or leaves
  // none and says why.
  virtual bool CreateRenderer(std::string& why) = 0;
  virtual void DestroyRenderer() = 0;
  virtual bool HasRenderer() const = 0;

  // Once the window is open: makes the first renderer, then notes every renderer reset
  // as a loss. Throws std::runtime_error with the reason when none can be had, or when
  // the X server refused a request of the display's start: what it started on is not
  // to be trusted, and the window is closed.
  void Start();

  SdlVideo video_;  // first made, last gone: outlives the window
  // Set while the display starts: lifted once the renderer is made, or, when the start
  // fails, after the window has gone (declared before the window for that).
  std::optional<XErrorTrap> startTrap_;
  // Set with the trap: closes sent to the windows given up while the display starts.
  std::optional<XCloseWatch> startWatch_;
  DisplayConfig config_;
  std::optional<SdlWindow> window_;

 private:
  // The reason for a start given up, with the X server's refusal first when there was
  // one: everything of the display's is gone by then, its refusals settled.
  std::string GiveUp(const std::string& why);
  // Keeps a close sent to the window, or to one that SDL gave up for it, while the
  // watch was set; lifts the watch.
  void KeepClosesSeen(std::optional<XCloseWatch>& watch);

  bool lost_ = false;
  std::optional<DeviceStatus> forced_;
  ListenerToken resetListener_;
};

}  // namespace kwz::platform
