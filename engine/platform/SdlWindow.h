#pragma once
// Inside the platform layer only: the game's window as every display keeps it. It
// holds the window settings a display must carry across a restore (title, icon, size
// limits, place) and the letterbox through which the frame is shown and the mouse is
// mapped back, so each display shows and maps alike. Its size is the one the window
// system gave it, whatever was asked for (see WindowSystemSize.h).
#include <SDL.h>

#include <memory>
#include <optional>

#include "platform/Display.h"
#include "platform/Events.h"

namespace kwz::platform {

class SdlWindow {
 public:
  // Windowed: resizable, at the config's place (or centred at the frame's size) and
  // maximised as it says; otherwise desktop full screen. Throws std::runtime_error when
  // no window can be had.
  SdlWindow(const DisplayConfig& config, Uint32 extraFlags);
  // A close asked of the window and not yet heard is kept for the window after it.
  ~SdlWindow();
  // Its listener holds it where it is.
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  SDL_Window* get() const { return window_.get(); }

  // Sets the size limits and the icon again, and takes the window's size anew: some
  // renderers and contexts make the window anew under the hood, which drops them and
  // has SDL record a full-screen window at the desktop's size once more.
  void Reapply(const DisplayConfig& config);
  void SetTitle(const std::string& title);
  void SetIcon(const Image* icon);

  // The config with the window's place and maximising as they are now.
  DisplayConfig Current(const DisplayConfig& config) const;
  bool Minimized() const;
  void ToFrame(const DisplayConfig& config, int32_t windowX, int32_t windowY, float& frameX,
               float& frameY) const;
  std::optional<IntRect> FrameOnDesktop(const DisplayConfig& config) const;

 private:
  struct Deleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
  };
  // Has SDL's sizes of the window agree with the window system's before the next frame.
  void TakeRealSize();

  std::unique_ptr<SDL_Window, Deleter> window_;
  ListenerToken sizeListener_;
};

}  // namespace kwz::platform
