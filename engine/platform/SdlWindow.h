#pragma once
// Inside the platform layer only: the game's window as every display keeps it. It
// holds the window settings a display must carry across a restore (title, icon, size
// limits, place) and the letterbox through which the frame is shown and the mouse is
// mapped back, so each display shows and maps alike.
#include <SDL.h>

#include <memory>
#include <optional>

#include "platform/Display.h"

namespace kwz::platform {

class SdlWindow {
 public:
  // Windowed: resizable, at the config's place (or centred at the frame's size) and
  // maximised as it says; otherwise desktop full screen. Throws std::runtime_error when
  // no window can be had.
  SdlWindow(const DisplayConfig& config, Uint32 extraFlags);

  SDL_Window* get() const { return window_.get(); }

  // Sets the size limits and the icon again: some renderers and contexts make the
  // window anew under the hood, which drops them.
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
  std::unique_ptr<SDL_Window, Deleter> window_;
};

}  // namespace kwz::platform
