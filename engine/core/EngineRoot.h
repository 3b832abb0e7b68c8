#pragma once
// Start-up and shutdown procedures of the devices, called by the engine root and by the
// device restore. Each init procedure logs as it goes and reports success or
// the error it trapped. The input,
// sound and texture procedures live with their services.
#include "core/AudioSetup.h"
#include "core/InputSetup.h"
#include "core/TextureSetup.h"
#include "core/Trapped.h"

namespace kwz {

// The display: window, frame target and renderer.
Trapped init_device();
void SetDefaultRenderStates();
void ReleaseDirect3D();

}  // namespace kwz
