// The whole game under a long run of seeded random input on the virtual clock: keys,
// mouse moves and clicks, a game pad, focus changes and close requests, through the
// title, level select, play with its initials entry, and the tutorial. Nothing may crash
// or reach the error log, and the score file stays a valid table of ten entries.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <memory>
#include <random>
#include <regex>

#include "BaseState.h"
#include "PlayState.h"
#include "RealMediaFixture.h"
#include "Settings.h"
#include "TitleState.h"
#include "TutorialState.h"
#include "core/InputSetup.h"
#include "support/VirtualPad.h"

namespace vantorel::test {
namespace {

// Enough frames to pass through every state many times (over five minutes of play at
// 60 frames a second), few enough for a test run of seconds.
constexpr int RandomFrames = 20000;

class RandomPlayTest : public RealMediaFixture {
 protected:
  void SetUp() override {
    RealMediaFixture::SetUp();
    if (IsSkipped()) return;
    pad = std::make_unique<kwz::test::VirtualPad>(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 12, 1);
    ASSERT_TRUE(kwz::init_di());
    ASSERT_TRUE(WriteSettings(dir / "game/data/game.dat", GameSettings{30, 80, 80}));
    // Low stored scores, so that random play enters the table and its initials are saved.
    std::string low;
    for (int i = 1; i <= 10; ++i) low += "\"LOW\"," + std::to_string(100 - 10 * i) + "\r\n";
    kwz::test::WriteFile(dir / "game/data/scores.dat", low);
    game->HookWindow();
  }
  void TearDown() override {
    if (pad) {
      game->CurrentState.reset();
      game->UnhookWindow();
      kwz::ReleaseDirectInput();
      pad.reset();
    }
    RealMediaFixture::TearDown();
  }

  void PushMouse(int32_t x, int32_t y, int32_t dx, int32_t dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    SDL_PushEvent(&e);
  }
  static void PushButton(uint8_t button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
  }
  static void PushWindow(uint8_t event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
  }

  std::unique_ptr<kwz::test::VirtualPad> pad;
};

TEST_F(RandomPlayTest, LongSeededRandomInputKeepsTheGameSoundAndItsFilesValid) {
  std::mt19937 random(20261212u);
  const auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; };
  const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };

  // The keys the game reads, and a few it does not; Escape rarer than the rest.
  const std::array<SDL_Scancode, 11> keys{SDL_SCANCODE_UP,    SDL_SCANCODE_DOWN,   SDL_SCANCODE_LEFT,
                                          SDL_SCANCODE_RIGHT, SDL_SCANCODE_SPACE,  SDL_SCANCODE_RETURN,
                                          SDL_SCANCODE_P,     SDL_SCANCODE_F7,     SDL_SCANCODE_F8,
                                          SDL_SCANCODE_A,     SDL_SCANCODE_ESCAPE};
  std::array<bool, keys.size()> held{};
  std::array<bool, 8> padHeld{};
  int32_t mouseX = 320, mouseY = 240;
  bool focused = true;

  int titleFrames = 0, levelSelectFrames = 0, playFrames = 0, tutorialFrames = 0, initialsFrames = 0;
  int tutorialPagesTurned = 0, sessions = 1;

  // The levels' orbs too come from a fixed seed, not the time of day: the whole run repeats.
  game->LevelSeed = 20261213;
  game->Running = true;  // as start-up leaves it
  game->EnterGame();
  for (int frame = 0; frame < RandomFrames; ++frame) {
    // Keys: each may change with a small chance; fire and confirm are pressed most.
    for (size_t k = 0; k < keys.size(); ++k) {
      const double p = keys[k] == SDL_SCANCODE_ESCAPE ? 0.0004 : keys[k] == SDL_SCANCODE_SPACE ? 0.08 : 0.03;
      if (chance(held[k] ? 0.3 : p)) {
        held[k] = !held[k];
        PushKey(keys[k], held[k]);
      }
    }
    // The mouse wanders and clicks, mostly over the menus and buttons.
    if (chance(0.05)) {
      const int32_t x = chance(0.5) ? pick(0, 639) : pick(10, 460);
      const int32_t y = chance(0.5) ? pick(0, 479) : pick(140, 420);
      PushMouse(x, y, x - mouseX, y - mouseY);
      mouseX = x;
      mouseY = y;
    }
    if (chance(0.02)) PushButton(SDL_BUTTON_LEFT, true);
    if (chance(0.05)) PushButton(SDL_BUTTON_LEFT, false);
    if (chance(0.005)) PushButton(SDL_BUTTON_RIGHT, chance(0.5));
    // The pad: the stick and the first eight buttons.
    if (chance(0.03)) pad->Axis(0, static_cast<int16_t>(pick(-1, 1) * 32767));
    if (chance(0.03)) pad->Axis(1, static_cast<int16_t>(pick(-1, 1) * 32767));
    for (size_t b = 0; b < padHeld.size(); ++b) {
      if (chance(padHeld[b] ? 0.3 : 0.01)) {
        padHeld[b] = !padHeld[b];
        pad->Button(static_cast<int>(b), padHeld[b]);
      }
    }
    // Now and then the window loses and regains the focus, or is asked to close.
    if (chance(0.0008)) {
      focused = !focused;
      PushWindow(focused ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST);
    }
    if (chance(0.0001)) PushWindow(SDL_WINDOWEVENT_CLOSE);

    cTutorialState* tutorial = dynamic_cast<cTutorialState*>(game->CurrentState.get());
    const int32_t stepBefore = tutorial ? tutorial->Script().Step() : -1;
    try {
      clock->Advance(16);
      Frame();
    } catch (const ProgramEnd&) {
      FAIL() << "the game ended itself at frame " << frame << "; error log: " << kwz::test::ReadFile(dir / "game/errors.log");
    }
    if (tutorial && tutorial == game->CurrentState.get() && tutorial->Script().Step() > stepBefore) {
      tutorialPagesTurned += 1;
    }

    cBaseState* state = game->CurrentState.get();
    if (auto* title = dynamic_cast<cTitleState*>(state)) {
      ++titleFrames;
      if (title->LevelPanelOpen()) ++levelSelectFrames;
    } else if (auto* play = dynamic_cast<cPlayState*>(state)) {
      ++playFrames;
      if (play->GameOver()) ++initialsFrames;
    } else if (dynamic_cast<cTutorialState*>(state)) {
      ++tutorialFrames;
    }

    // The player left (Escape, Exit or a close request): the program would end here and
    // start again, the state that was current saving what it keeps.
    if (!game->Running) {
      game->CurrentState->Destroy();
      game->ChangeState(TitleStateCode);
      game->Running = true;
      ++sessions;
    }
  }
  game->CurrentState->Destroy();

  // The run went everywhere.
  EXPECT_GT(titleFrames, 0);
  EXPECT_GT(levelSelectFrames, 0);
  EXPECT_GT(playFrames, 0);
  EXPECT_GT(initialsFrames, 0);
  EXPECT_GT(tutorialFrames, 0);
  EXPECT_GT(tutorialPagesTurned, 0);
  RecordProperty("sessions", sessions);

  EXPECT_EQ(kwz::test::ReadFile(dir / "game/errors.log"), "");
  // Ten entries, each a quoted name and a whole score, best first.
  const auto lines = kwz::test::ReadLines(dir / "game/data/scores.dat");
  ASSERT_EQ(lines.size(), 10u);
  const std::regex entry("\"[A-Z0-9]{0,3}\",([0-9]+)");
  long previous = -1;
  int played = 0;
  for (const std::string& line : lines) {
    if (line.rfind("\"LOW\"", 0) != 0) ++played;
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, entry)) << line;
    const long score = std::stol(m[1].str());
    if (previous >= 0) {
      EXPECT_LE(score, previous) << line;
    }
    previous = score;
  }
  // The run's own games were saved among them.
  EXPECT_GT(played, 0);
}

}  // namespace
}  // namespace vantorel::test
