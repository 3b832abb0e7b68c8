#pragma once
// A game on a running engine without a window: the engine root with its services, a
// recording display, the input devices fed by pushed window-system events, a mixer with
// no audio device, the virtual clock, and plain pictures and sounds under the names the
// game asks for. Frames run through the game's own frame pass.
#include <gtest/gtest.h>

#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <kwz210/ClassFactory.h>
#include <kwz210/Clock.h>
#include "BaseState.h"
#include "Game.h"
#include "GameMouse.h"
#include <kwz210/HostWindow.h>
#include <kwz210/KwazelEngine.h>
#include <kwz210/Scene.h>
#include <kwz210/Sound.h>
#include "SoundCache.h"
#include "TextureCache.h"
#include "core/CoreState.h"
#include "core/EngineRoot.h"
#include "core/Globals.h"
#include "engine/TextureFixture.h"
#include "platform/ImageCodec.h"
#include "platform/Mixer.h"
#include "support/AudioFixtures.h"
#include "support/TestSupport.h"

namespace vantorel::test {

// The pictures the title, its buttons and its cursor use, each one colour.
inline const std::map<std::string, uint32_t>& GamePictures() {
  static const std::map<std::string, uint32_t> pictures{
      {"titlescreen.png", 0xFF203040u}, {"buttons1b.png", 0xFF808080u}, {"buttons2b.png", 0xFFFFC000u},
      {"backok1.png", 0xFF4080C0u},     {"text.png", 0xFFE0E0E0u},      {"fade.png", 0xFF000000u},
      {"sprites.png", 0xFFFF00FFu}};
  return pictures;
}

// One draw as the test reads it: the picture, its source cell, where and how opaque.
struct Drawn {
  std::string Picture;
  int32_t SrcX = 0, SrcY = 0, Width = 0, Height = 0;
  float X = 0, Y = 0;
  uint32_t Alpha = 0;
};

class EngineGameFixture : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    clock = kwz::UseVirtualClock(100000);
    WriteMedia();
    game = std::make_unique<Game>("", dir.path());
    game->Windowed = true;
    game->HighestLevel = 5;
    game->MusicVolume = 37;
    game->EffectsVolume = 80;
    game->Engine = kwz::CreateObject<kwz::KwazelEngine>("KwazelEngine");
    game->Engine->Path(dir.str());
    game->Engine->Initialize();
    StartDevices();
    game->CreateObjects();
  }

  void TearDown() override {
    game->CurrentState.reset();
    game->GameMouse.reset();
    if (game->Engine) game->Engine->Terminate();
    game.reset();
    kwz::CoreState& s = kwz::State();
    s.LogState = false;
    s.MediaPath.clear();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }

  // What InitDevice sets up, with a recording display in place of the window.
  void StartDevices() {
    kwz::CoreState& s = kwz::State();
    auto display = kwz::test::MakeRecordingDisplay();
    recorder = display.get();
    s.Display = display;
    s.TextureSlots.assign(static_cast<size_t>(s.MaxTextures) + 1, kwz::TextureSlot{});
    s.SpriteTransform = {};
    s.SpriteTransform[15] = 1.0f;
    // The engine's cursor starts off and in the corner, whatever ran before.
    s.MouseX = s.MouseY = 0;
    s.Cursor = kwz::CursorRecord{};
    s.MouseMinX = s.MouseMinY = 0;
    s.MouseMaxX = 639;
    s.MouseMaxY = 479;
    s.Pi = 3.14159265358979;
    s.WhiteColor = -1;
    s.Delta = 1.0f;
    kwz::BuildTrigTables();
    game->Engine->Scene()->FrameRate(0);
    s.Mixer = std::make_shared<kwz::platform::Mixer>(44100);
    s.SoundOn = true;
    kwz::init_dm();
    ASSERT_TRUE(kwz::init_di());
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  void WriteMedia() {
    std::filesystem::create_directories(dir / "game/images");
    std::filesystem::create_directories(dir / "game/sounds");
    static const std::map<std::string, std::string> encoded = [] {
      std::map<std::string, std::string> files;
      for (const auto& [name, colour] : GamePictures()) {
        files[name] = kwz::platform::EncodePng(kwz::platform::Image(640, 480, colour));
      }
      return files;
    }();
    for (const auto& [name, bytes] : encoded) kwz::test::WriteFile(dir / ("game/images/" + name), bytes);
    // A second of sound each: long enough to be still playing when a test looks.
    const std::string tone = kwz::test::MakeWav(1, 16, 22050, kwz::test::Sine(22050, 1.0, 440, 0.5f));
    kwz::test::WriteFile(dir / "game/sounds/buttonclick.wav", tone);
    kwz::test::WriteFile(dir / "game/sounds/puzzle3.mp3", tone);
  }

  // One pass of the game's frame loop, with the draws it made.
  std::vector<Drawn> Frame() {
    recorder->draws.clear();
    // The engine stretches a frame that is quicker than the recent ones by waiting; the
    // tests set the time themselves, so no recent frames are remembered.
    kwz::State().FrameTimeRing.fill(0);
    game->RunFrame();
    return Draws();
  }

  // Frames until the clock has moved on by ms.
  void FramesFor(uint32_t ms, uint32_t step = 16) {
    for (uint32_t t = 0; t < ms; t += step) {
      clock->Advance(step);
      Frame();
    }
  }

  std::vector<Drawn> Draws() const {
    std::map<const kwz::platform::GpuTexture*, std::string> names;
    for (const auto& [name, colour] : GamePictures()) {
      if (!game->TextureCache->TextureExists(name)) continue;
      const int32_t slot = game->TextureCache->Texture(name);
      names[kwz::State().TextureSlots[static_cast<size_t>(slot)].texture.get()] = name;
    }
    std::vector<Drawn> out;
    for (const auto& d : recorder->draws) {
      if (d.Type != kwz::platform::RecordedDraw::Kind::Quad) continue;
      const auto& q = d.Quad;
      const auto found = names.find(q.Texture);
      out.push_back({found == names.end() ? "?" : found->second, q.Source.Left, q.Source.Top,
                     q.Source.Right - q.Source.Left, q.Source.Bottom - q.Source.Top, q.X, q.Y, q.Color >> 24});
    }
    return out;
  }

  // Keys by SDL scancode: pressed in one frame, released in the next.
  void Tap(SDL_Scancode key) {
    PushKey(key, true);
    Frame();
    PushKey(key, false);
    Frame();
  }
  static void PushKey(SDL_Scancode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = key;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }

  // The window's mouse events, as the window hands them to the game.
  void MouseTo(float x, float y) { game->WindowEvent({kwz::WindowEventType::MouseMove, 0, x, y}); }
  void MouseButton(bool down) {
    game->WindowEvent({down ? kwz::WindowEventType::MouseDown : kwz::WindowEventType::MouseUp, 1, 0, 0});
  }
  // A left click: pressed at (x, y) in one frame, released at (upX, upY) in the next.
  void Click(float x, float y) { Click(x, y, x, y); }
  void Click(float x, float y, float upX, float upY) {
    MouseTo(x, y);
    MouseButton(true);
    Frame();
    MouseTo(upX, upY);
    MouseButton(false);
    Frame();
  }

  // Whether the sound loaded from name is playing; stopping it makes a later play show.
  bool SoundPlaying(const std::string& name) {
    if (!game->SoundCache->SoundExists(name)) return false;
    const auto& slot = kwz::State().SoundSlots[static_cast<size_t>(game->SoundCache->Sound(name))];
    return slot.Buffer && slot.Buffer->IsPlaying();
  }
  bool TakeSound(const std::string& name) {
    const bool playing = SoundPlaying(name);
    if (playing) game->Engine->Sound()->StopSound(game->SoundCache->Sound(name));
    return playing;
  }

  kwz::test::TempDir dir;
  std::shared_ptr<kwz::VirtualClock> clock;
  std::unique_ptr<Game> game;
  kwz::test::RecordingDisplay* recorder = nullptr;
};

}  // namespace vantorel::test
