#pragma once
// Puts the calling thread's engine state back as a fresh thread finds it, one part at a
// time, releasing whatever the part held (device, mixer, input devices, clock). Test
// programs call it before every test, so that no test sees what an earlier one left.
// Not part of the public interface.
namespace kwz {

// Settings, device, timing, input, sound, text, the clock and the random sequence.
void ResetCoreState();
// Sprites, their animations, paths and particles.
void ResetSpriteTables();
// The tile map, the starfield, tilers and backdrops.
void ResetMapTables();
// All of it: the upper layers' tables first, since they name the core's textures.
void ResetEngineState();

}  // namespace kwz
