#pragma once
// The display settings that InitDevice and the device restore read, and the queries of
// the display modes. The setters take effect at the next InitDevice or restore.
#include <cstdint>

#include <kwz210/Export.h>
#include <kwz210/Object.h>
#include <kwz210/Types.h>

namespace kwz {

class KWZ_API Device {
 public:
  explicit Device(ServiceKey) {}

  bool IsDisplayModeAvailable(int32_t Width, int32_t Height, int32_t Depth, int32_t RefreshRate = -1);
  // The number of usable modes, or -1 when there is none.
  int32_t GetDisplayModeTotal();
  // Mode 1..GetDisplayModeTotal; any other index gives -1 in every field.
  KWZDisplayMode GetDisplayMode(int32_t Index);
  int32_t ScreenHeight();
  void ScreenHeight(int32_t value);
  void EnableDepthStencil(bool value);
  bool EnableDepthStencil();
  void FullScreenVsync(bool value);
  bool FullScreenVsync();
  void FullScreenMouseModeExclusive(bool value);
  bool FullScreenMouseModeExclusive();
  bool ShowLogo();
  void ShowLogo(bool value);
  int32_t TargethWnd();
  void TargethWnd(int32_t value);
  void Windowed(bool value);
  bool Windowed();
  void DepthStencilFormat(int32_t value);
  int32_t DepthStencilFormat();
  void ScreenWidth(int32_t value);
  int32_t ScreenWidth();
  int32_t FormhWnd();
  void FormhWnd(int32_t value);
  int32_t RefreshRate();
  void RefreshRate(int32_t value);
  // 16, 24 or 32; any other value is stored as 16.
  int32_t ColorBitDepth();
  void ColorBitDepth(int32_t value);
  void TripleBufferedGraphics(bool value);
  bool TripleBufferedGraphics();
  // At least 1.
  void MaxTextures(int32_t value);
  int32_t MaxTextures();
};

}  // namespace kwz
