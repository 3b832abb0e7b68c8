#pragma once
// The engine state of a benchmark that draws against the null display: the draws cost
// nothing and are only counted, so a benchmark measures the engine's own cost of filling
// them.
#include <cstdint>
#include <memory>

#include "core/CoreState.h"
#include "core/Globals.h"
#include "platform/NullDisplay.h"

namespace kwz::bench {

// Puts a null display and `textures` loaded 256 x 256 texture slots into the engine
// state, with the angle tables, Delta 16 and a seeded random sequence: a frame of sprites
// drawn against nothing.
inline platform::NullDisplay* UseNullDisplay(int32_t textures) {
  CoreState& s = State();
  s.MaxTextures = textures;
  s.Pi = 3.14159265358979;
  BuildTrigTables();
  BuildAngleTables();
  auto display = std::make_shared<platform::NullDisplay>(1024, 768);
  platform::NullDisplay* counter = display.get();
  s.TextureSlots.assign(static_cast<size_t>(textures) + 1, TextureSlot{});
  for (int32_t t = 1; t <= textures; ++t) {
    s.TextureSlots[static_cast<size_t>(t)].texture = display->CreateTexture(platform::Image(256, 256));
    s.TextureSlots[static_cast<size_t>(t)].loaded = true;
  }
  s.Display = std::move(display);
  s.Delta = 16;
  SeedRandom(1);
  return counter;
}

}  // namespace kwz::bench
