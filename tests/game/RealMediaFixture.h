#pragma once
// The game fixture's running engine (recording display, mixer without a device, virtual
// clock) on the game's real media: the generated archives of the build, unpacked as the
// game unpacks them, so that the real levels, the tutorial's level, the pictures and the
// sounds are played. Ten stored scores, an open error log, and the key state cleared.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <string>
#include <vector>

#include "EngineGameFixture.h"
#include <kwz210/KeyCodes.h>
#include <kwz210/Lib.h>
#include "core/CoreState.h"
#include "support/TestSupport.h"

namespace vantorel::test {

// Ten stored entries, the best first.
inline std::string TenScores() {
  std::string text;
  for (int i = 1; i <= 10; ++i) {
    text += "\"S" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "\"," + std::to_string(5000 - 400 * i) + "\r\n";
  }
  return text;
}

class RealMediaFixture : public EngineGameFixture {
 protected:
  void SetUp() override {
    const std::filesystem::path built = std::filesystem::path(KWZ_PROGRAM_DIR) / "game";
    if (!std::filesystem::exists(built / "levels/vtlvl.pak")) GTEST_SKIP() << "the generated archives are not built";
    EngineGameFixture::SetUp();
    std::filesystem::create_directories(dir / "game/levels");
    std::filesystem::create_directories(dir / "game/data");
    for (const char* pak : {"images/vtgfx.pak", "levels/vtlvl.pak", "sounds/vtsfx.pak"}) {
      std::filesystem::copy_file(built / pak, dir / "game" / pak, std::filesystem::copy_options::overwrite_existing);
    }
    game->UnpackMedia();
    ASSERT_TRUE(std::filesystem::exists(dir / "game/levels/tutorial.dat"));
    kwz::test::WriteFile(dir / "game/data/scores.dat", TenScores());
    game->OpenErrorLog();
    kwz::CoreState& s = kwz::State();
    s.KeyboardState.fill(0);
    s.MouseButtons = 0;
    // The engine's score table outlives a test: each starts from an empty one.
    for (int32_t i = 1; i <= 10; ++i) game->Engine->Lib()->HighScoreSet(i, "", 0);
    game->Running = true;
  }

  void TearDown() override {
    if (!game) return;
    game->CurrentState.reset();
    kwz::CoreState& s = kwz::State();
    s.KeyboardState.fill(0);
    s.MouseButtons = 0;
    s.MusicPlaying = false;
    game->Log().CloseErrorLog();
    EngineGameFixture::TearDown();
  }

  // One frame of the game's loop after 16 ms.
  void Step() {
    clock->Advance(16);
    Frame();
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) Step();
  }
  // Frames until done() holds, at most limit frames; false when it never held.
  template <class F>
  bool StepUntil(F done, int limit = 3000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  // A key pressed in one frame and released in the next.
  void Press(SDL_Scancode key) {
    PushKey(key, true);
    Step();
    PushKey(key, false);
    Step();
  }

  std::vector<std::string> ErrorLog() { return kwz::test::ReadLines(dir / "game/errors.log"); }
};

}  // namespace vantorel::test
