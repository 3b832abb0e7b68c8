#pragma once
// A play state on the running engine of the game fixture (recording display, mixer
// without a device, virtual clock), with its pictures and sounds, level files written by
// the test, and keys and mouse buttons set directly in the engine's input state. Frames
// call the state's three steps themselves, so nothing else moves the input.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <kwz210/ClassFactory.h>
#include "Clouds.h"
#include <kwz210/Clock.h>
#include "Game.h"
#include "GameMouse.h"
#include <kwz210/KeyCodes.h>
#include <kwz210/KwazelEngine.h>
#include <kwz210/Lib.h>
#include <kwz210/Music.h>
#include "Orb.h"
#include "PlayState.h"
#include "Scores.h"
#include "SoundCache.h"
#include "SpriteList.h"
#include "TextureCache.h"
#include "core/CoreState.h"
#include "EngineGameFixture.h"
#include "engine/TextureFixture.h"
#include "support/TestSupport.h"

namespace vantorel::test {

using kwz::test::ReadFile;
using kwz::test::ReadLines;
using kwz::test::TempDir;
using kwz::test::WriteFile;

// Key codes the play state reads.
using namespace kwz::keys;

// A level file's text from its lines, CR LF after each.
inline std::string LevelText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// A grid line of 19 cells with the given letters at the given columns.
inline std::string Row(std::initializer_list<std::pair<int, char>> cells) {
  std::string line(19, '.');
  for (const auto& [column, letter] : cells) line[static_cast<size_t>(column)] = letter;
  return line;
}

class PlayFixture : public EngineGameFixture {
 protected:
  void SetUp() override {
    EngineGameFixture::SetUp();
    WritePlayMedia();
    std::filesystem::create_directories(dir / "game/levels");
    std::filesystem::create_directories(dir / "game/data");
    kwz::CoreState& s = kwz::State();
    s.KeyboardState.fill(0);
    s.MouseButtons = 0;
    game->CurrentLevel = 1;
    game->HighestLevel = 1;
    game->MusicVolume = 80;
    game->OpenErrorLog();
    // The engine's score table outlives a test: each starts from an empty one.
    for (int32_t i = 1; i <= 10; ++i) game->Engine->Lib()->HighScoreSet(i, "", 0);
  }

  void TearDown() override {
    state.reset();
    kwz::CoreState& s = kwz::State();
    s.KeyboardState.fill(0);
    s.MouseButtons = 0;
    s.MusicPlaying = false;
    game->Log().CloseErrorLog();
    EngineGameFixture::TearDown();
  }

  // The board pictures and the sounds of play, besides what the title's media hold.
  void WritePlayMedia() {
    static const std::string board = kwz::platform::EncodePng(kwz::platform::Image(510, 960, 0xFF102030u));
    static const std::string clouds = kwz::platform::EncodePng(kwz::platform::Image(300, 300, 0x80FFFFFFu));
    for (const char* name : {"sky.png", "night.png"}) WriteFile(dir / "game/images" / name, board);
    WriteFile(dir / "game/images/clouds.png", clouds);
    static const std::string tone = kwz::test::MakeWav(1, 16, 22050, kwz::test::Sine(22050, 1.0, 660, 0.5f));
    for (const char* name : {"shoot.wav", "fireball.wav", "burn.wav", "pause.wav", "bonus.wav", "penalty.wav",
                             "puzzle1.mp3", "puzzle2.mp3", "puzzlel.mp3", "puzzlew.mp3"}) {
      WriteFile(dir / "game/sounds" / name, tone);
    }
  }

  void WriteLevel(int32_t level, const std::vector<std::string>& lines) {
    WriteFile(dir / ("game/levels/level" + std::to_string(level) + ".dat"), LevelText(lines));
  }

  // A play state on level 1 made of the grid lines (top first) under a header.
  cPlayState& Start(const std::vector<std::string>& grid, int32_t riseInterval = 1000000) {
    std::vector<std::string> lines{std::to_string(riseInterval), std::to_string(grid.size()), "sky", "NO"};
    lines.insert(lines.end(), grid.begin(), grid.end());
    WriteLevel(1, lines);
    state = std::make_unique<cPlayState>(*game);
    return *state;
  }

  // One frame of the loop, then the clock moves on.
  void Frame(uint32_t ms = 16) {
    state->HandleInput();
    state->ProcessState();
    state->DrawState();
    game->GameMouse->EndFrame();
    clock->Advance(ms);
  }
  void Frames(int n, uint32_t ms = 16) {
    for (int i = 0; i < n; ++i) Frame(ms);
  }
  // Runs frames until done() holds, at most limit frames; false when it never held.
  template <class F>
  bool RunUntil(F done, int limit = 2000, uint32_t ms = 16) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frame(ms);
    }
    return done();
  }
  // Past the level-start message.
  void PassLevelStart() {
    clock->Advance(2001);
    Frame();
    ASSERT_FALSE(state->LevelStarting());
  }

  static void Hold(int32_t key, bool down = true) { kwz::State().KeyboardState[static_cast<size_t>(key)] = down ? 128 : 0; }
  // Holds the key for one frame.
  void Tap(int32_t key) {
    Hold(key);
    Frame();
    Hold(key, false);
    Frame();
  }

  kwz::Ref<kwz::Bob> Mossling() { return game->SpriteList->Item("mossling"); }
  std::vector<std::string> ErrorLog() { return ReadLines(dir / "game/errors.log"); }

  std::unique_ptr<cPlayState> state;
};

}  // namespace vantorel::test
