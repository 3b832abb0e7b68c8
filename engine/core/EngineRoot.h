#pragma once
// Start-up and shutdown procedures of the devices, called by the engine root and by the
// device restore. Each init procedure logs as it goes and reports success.
namespace kwz {

// The display: window, frame target and renderer.
bool init_device();
void SetDefaultRenderStates();
void ReleaseDirect3D();

// Keyboard, mouse and game pads.
bool init_di();
void ReleaseDirectInput();

// Sound and music.
void init_ds();
void init_dm();
void SoundRelease();
void MusicStreamRelease();

// Texture slots.
void ReleaseTextures();

}  // namespace kwz
