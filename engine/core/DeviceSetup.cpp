// Opening and closing the display.
#include <exception>
#include <string>

#include "core/CoreState.h"
#include "core/EngineRoot.h"
#include "core/Log.h"
#include "core/TextDraw.h"
#include "platform/Display.h"
#include "platform/Events.h"

namespace kwz {

Trapped init_device() {
  CoreState& s = State();
  try {
    s.ClearColor = 0;
    platform::DisplayConfig config;
    config.Width = s.ScreenWidth;
    config.Height = s.ScreenHeight;
    config.Windowed = s.Windowed;
    config.Vsync = s.Windowed || !s.FlipImmediate;
    if (s.Windowed) {
      WriteLog("Initializing Windowed Mode: " + std::to_string(s.ScreenWidth) + "x" +
               std::to_string(s.ScreenHeight));
    } else {
      WriteLog("Initializing Screen: " + std::to_string(s.ScreenWidth) + "x" + std::to_string(s.ScreenHeight) +
               " " + std::to_string(s.ColorBitDepth) + " bit color depth");
    }
    // Hardware vertex processing: the renderer transforms every draw itself.
    WriteLog("D3DCREATE_HARDWARE_VERTEXPROCESSING: Enabled");
    WriteLog("D3DCREATE_PUREDEVICE: Enabled");
    s.ClearFlags = s.EnableDepthStencil ? 3 : 1;
    const bool fresh = !s.Display && !s.KeptWindow;
    if (s.KeptWindow) {
      platform::CarryWindowOver(*s.KeptWindow, config);
      s.KeptWindow.reset();
    } else if (s.Display) {
      platform::CarryWindowOver(s.Display->Config(), config);
    }
    if (s.Display) {
      // A second InitDevice keeps the window; the frame size may have changed.
      ReleaseTextFont();
      s.Display.reset();
    }
    // A window of its own: a close request kept for an earlier one is not for it.
    if (fresh) platform::ForgetKeptClose();
    s.Display = platform::Display::Create(config, [](const std::string& warning) { WriteLog(warning); });
    SetDefaultRenderStates();
    return {};
  } catch (const std::exception& e) {
    WriteErrorBlock("init_device", {}, e);
    return Trapped(e);
  }
}

void SetDefaultRenderStates() {
  // Alpha blending with source alpha over inverse source alpha, linear filtering: the
  // display's own defaults. What a drawer may have left set is the additive blend.
  State().AdditiveBlend = false;
}

void ReleaseDirect3D() {
  CoreState& s = State();
  s.SceneOpen = false;
  s.SpriteOpen = false;
  ReleaseTextFont();
  s.Display.reset();
}

}  // namespace kwz
