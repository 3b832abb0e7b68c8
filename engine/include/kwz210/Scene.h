#pragma once
// The frame. Begin refreshes the input state, advances the timers and the background
// flash, clears and opens the frame; Render draws the cursor and the information overlay,
// steps a gamma fade, presents, limits the frame rate, counts frames and sets Delta.
#include <cstdint>
#include <string>

#include <kwz210/Export.h>
#include <kwz210/Object.h>
#include <kwz210/Types.h>

namespace kwz {

class KWZ_API Scene {
 public:
  explicit Scene(ServiceKey) {}

  // Closes the sprite batch so that the client may draw with the raw device.
  void HookStart();
  // Opens the sprite batch again.
  void HookEnd();
  void ResetRenderStates();
  void SetClearFlags(KWZClearFlags Flag);
  bool SetGammaCorrection(float GammaFactor = 1.0f);
  void SetBackgroundFlash(float R, float G, float B, float Speed);
  // The device behind the engine's drawing, as an opaque handle for the raw draw calls
  // between HookStart and HookEnd (the same handle for all three).
  void* GetDirect3DDevice8();
  void* GetDirectX8();
  void* GetDirect3D8();
  void Render();
  // Limits the frame rate (below 1: no limit).
  void FrameRate(int32_t value);
  void SetGammaFading(float GammaStart, float GammaEnd, float Speed = 0.001f);
  // The frames counted in the last second.
  int32_t FrameRate();
  bool IsGammaFading();
  void SceneInfo(bool value);
  bool SceneInfo();
  void SetBackgroundColor(int16_t R, int16_t G, int16_t B);
  void Begin();
  bool SaveScreenShot(const std::string& FullFilePath = "");
  // Checks for a lost device and restores it; True only when the restore failed.
  bool Lost();
  void SetClipArea(int32_t X, int32_t Y, int32_t Width, int32_t Height);
};

}  // namespace kwz
