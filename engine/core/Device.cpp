/*
 * Answers questions about the platform's display modes and holds the device settings. The mode
 * queries share one filtered list, which is built afresh on each call. The settings live in the
 * calling thread's State(), and the setters only store them: nothing here applies a change to an
 * open display.
 */
#include <kwz210/Device.h>

#include <vector>

#include "core/CoreState.h"
#include "platform/Display.h"

namespace kwz {

namespace {
// The modes of 16, 24 or 32 bits, in the order the platform lists them.
std::vector<KWZDisplayMode> UsableModes() {
  std::vector<KWZDisplayMode> modes;
  for (const auto& m : platform::ListDisplayModes()) {
    if (m.BitDepth == 16 || m.BitDepth == 24 || m.BitDepth == 32) {
      modes.push_back(KWZDisplayMode{m.Width, m.Height, m.BitDepth, m.RefreshRate});
    }
  }
  return modes;
}
}  // namespace

// The size and depth must match exactly; a RefreshRate of -1 accepts any rate. An unsupported
// depth is refused before the platform is asked for its modes.
bool Device::IsDisplayModeAvailable(int32_t Width, int32_t Height, int32_t Depth, int32_t RefreshRate) {
  if (Depth != 16 && Depth != 24 && Depth != 32) return false;
  for (const auto& m : UsableModes()) {
    if (m.Width == Width && m.Height == Height && m.BitDepth == Depth &&
        (RefreshRate == -1 || m.RefreshRate == RefreshRate)) {
      return true;
    }
  }
  return false;
}

// An empty list gives -1, not 0, so test for a total below 1. A loop from 1 to the total then
// simply does not run.
int32_t Device::GetDisplayModeTotal() {
  const auto modes = UsableModes();
  return modes.empty() ? -1 : static_cast<int32_t>(modes.size());
}

// Index counts from 1 within the filtered list, so 1 reads element 0. Any index outside the list
// gives a mode with -1 in all four fields.
KWZDisplayMode Device::GetDisplayMode(int32_t Index) {
  const auto modes = UsableModes();
  if (Index < 1 || Index > static_cast<int32_t>(modes.size())) return KWZDisplayMode{-1, -1, -1, -1};
  return modes[static_cast<size_t>(Index - 1)];
}

int32_t Device::ScreenHeight() { return State().ScreenHeight; }
void Device::ScreenHeight(int32_t value) { State().ScreenHeight = value; }
void Device::EnableDepthStencil(bool value) { State().EnableDepthStencil = value; }
bool Device::EnableDepthStencil() { return State().EnableDepthStencil; }
// Stored inverted: turning vsync on clears FlipImmediate, and the getter inverts it back.
void Device::FullScreenVsync(bool value) { State().FlipImmediate = !value; }
bool Device::FullScreenVsync() { return !State().FlipImmediate; }
void Device::FullScreenMouseModeExclusive(bool value) { State().ExclusiveMouse = value; }
bool Device::FullScreenMouseModeExclusive() { return State().ExclusiveMouse; }
bool Device::ShowLogo() { return State().ShowLogo; }
void Device::ShowLogo(bool value) { State().ShowLogo = value; }
int32_t Device::TargethWnd() { return State().DeviceWindow; }
void Device::TargethWnd(int32_t value) { State().DeviceWindow = value; }
void Device::Windowed(bool value) { State().Windowed = value; }
bool Device::Windowed() { return State().Windowed; }
void Device::DepthStencilFormat(int32_t value) { State().DepthStencilFormat = value; }
int32_t Device::DepthStencilFormat() { return State().DepthStencilFormat; }
void Device::ScreenWidth(int32_t value) { State().ScreenWidth = value; }
int32_t Device::ScreenWidth() { return State().ScreenWidth; }
int32_t Device::FormhWnd() { return State().FocusWindow; }
void Device::FormhWnd(int32_t value) { State().FocusWindow = value; }
int32_t Device::RefreshRate() { return State().RefreshRate; }
void Device::RefreshRate(int32_t value) { State().RefreshRate = value; }
int32_t Device::ColorBitDepth() { return State().ColorBitDepth; }

// Any other depth is replaced by 16, so setting 8 reads back as 16.
void Device::ColorBitDepth(int32_t value) {
  State().ColorBitDepth = (value == 16 || value == 24 || value == 32) ? value : 16;
}

void Device::TripleBufferedGraphics(bool value) { State().TripleBuffered = value; }
bool Device::TripleBufferedGraphics() { return State().TripleBuffered; }

// The slots themselves are resized by the next InitDevice; until then the texture
// services only reach the slots that exist.
void Device::MaxTextures(int32_t value) { State().MaxTextures = value < 1 ? 1 : value; }
// Gives the stored setting, not the number of slots that exist now. After the setter was given 0
// or -5, this returns 1.
int32_t Device::MaxTextures() { return State().MaxTextures; }

}  // namespace kwz
