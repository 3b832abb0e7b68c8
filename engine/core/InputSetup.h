#pragma once
// Inside the engine only: the input devices' start-up, restore and release, and the
// input steps of the frame start.
#include <cstdint>

#include "core/Trapped.h"

namespace kwz {

// Creates the keyboard, the mouse (relative when full screen with an exclusive mouse)
// and the first two game pads, sets the pad counts and flags and the mouse speed 1.0.
// A failure writes the error block "Error: (init_di)" and is handed back.
Trapped init_di();

// The device restore's re-creation of the input devices: as init_di, but the mouse
// speed the client chose stays.
Trapped RestoreInputDevices();

// Releases the input devices. Nothing counts as held afterwards: the keyboard snapshot
// and the mouse buttons are cleared, the pads are absent.
void ReleaseDirectInput();

// Reads the keyboard into KeyboardState, after handling the pending window events. With
// no devices the snapshot keeps its contents.
void ReadKeyboardState();

// Whether the key is down in the snapshot: the top bit of its byte. The one test every
// keyboard reader uses; the caller has checked the code.
bool KeyDown(uint8_t code);

// The frame start's input steps: the keyboard snapshot, the mouse movement and buttons of
// this frame, and the position moved by the speed and clamped to the boundary.
void ReadInputDevices();

// The frame end's cursor step: draws the engine cursor (and its shadow) at the mouse
// position, stepping its animation first.
void DrawCursor();

}  // namespace kwz
