#pragma once
// The engine state that drawing and media loading need, for tests and fuzz targets that run without an
// engine start: a slot table of `slots` textures, a recording display and the tables the
// drawers read.
#include <memory>

#include <kwz210/Font.h>
#include <kwz210/KwazelEngine.h>
#include <kwz210/Map.h>
#include <kwz210/Music.h>
#include <kwz210/Sound.h>
#include <kwz210/SpriteAnimate.h>
#include <kwz210/SpriteEngine.h>
#include <kwz210/Texture.h>
#include "core/CoreState.h"
#include "core/Globals.h"
#include "core/Services.h"
#include "core/TextureSetup.h"
#include "support/RecordingNull.h"

namespace kwz::test {

inline RecordingDisplay* PrepareDrawState(int32_t slots) {
  CoreState& s = State();
  s.MaxTextures = slots;
  s.TextureSlots.assign(static_cast<size_t>(slots) + 1, TextureSlot{});
  auto display = MakeRecordingDisplay();
  RecordingDisplay* recorder = display.get();
  s.Display = std::move(display);
  s.AdditiveBlend = false;
  s.WhiteColor = -1;
  s.Delta = 1.0f;
  s.Pi = 3.14159265358979;
  BuildTrigTables();
  s.SpriteTransform = {};
  s.SpriteTransform[15] = 1.0f;
  return recorder;
}

// Gives an engine that was never started the services a media list loads into.
inline void AttachMediaServices(KwazelEngine& engine) {
  engine.Texture(detail::MakeService<Texture>());
  engine.Sound(detail::MakeService<Sound>());
  engine.Map(detail::MakeService<Map>());
  engine.Music(detail::MakeService<Music>());
  engine.SpriteAnimate(detail::MakeService<SpriteAnimate>());
  engine.SpriteEngine(detail::MakeService<SpriteEngine>());
  engine.Font(detail::MakeService<Font>());
}

}  // namespace kwz::test
