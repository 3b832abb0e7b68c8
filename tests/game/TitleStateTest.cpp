// The title menu on a running engine: keys, the mouse and a game pad drive the menu and
// the level select; leaving goes through the one-second fade; Exit ends the loop.
#include "TitleState.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "EngineGameFixture.h"
#include "FakeDesktop.h"
#include <kwz210/Music.h>
#include "SpriteList.h"
#include "support/VirtualPad.h"

namespace vantorel {
namespace {

using test::Drawn;
using test::FakeDesktop;

// Stands for the play and tutorial states: it only remembers that it was made.
class NextState final : public cBaseState {
 public:
  void InitializeGraphics() override {}
  void HandleInput() override {}
  void DrawState() override {}
  void ProcessState() override {}
  void Destroy() override {}
};

// Where the pictures of the menu lie: the four menu buttons by action, and the two
// buttons of the level-select panel.
struct Place {
  float X, Y;
  int32_t SrcX, SrcY, Width, Height;
  // The middle of the button: the level-select and exit buttons overlap at their edges.
  float MidX() const { return X + static_cast<float>(Width) / 2; }
  float MidY() const { return Y + static_cast<float>(Height) / 2; }
};
constexpr Place MenuButtons[] = {{240, 182, 252, 72, 162, 62},
                                 {255, 235, 268, 145, 132, 54},
                                 {222, 285, 236, 216, 200, 64},
                                 {230, 335, 242, 282, 182, 64}};
constexpr Place BackButton{20, 150, 272, 228, 132, 64};
constexpr Place OKButton{530, 150, 294, 336, 90, 58};

class TitleTest : public test::EngineGameFixture {
 protected:
  void SetUp() override {
    EngineGameFixture::SetUp();
    game->SetStateMaker([this](Game& g, int32_t code) -> std::unique_ptr<cBaseState> {
      madeCodes.push_back(code);
      if (code == TitleStateCode) {
        auto title = std::make_unique<cTitleState>(g);
        this->title = title.get();
        return title;
      }
      return std::make_unique<NextState>();
    });
    game->ChangeState(TitleStateCode);
    game->Running = true;
    madeCodes.clear();
  }

  // The menu button drawn highlighted, by action; -1 when none is.
  static int Highlighted(const std::vector<Drawn>& draws) {
    int found = -1;
    for (int action = 0; action < 4; ++action) {
      for (const Drawn& d : draws) {
        if (d.X == MenuButtons[action].X && d.Y == MenuButtons[action].Y && d.Picture == "buttons2b.png") {
          EXPECT_EQ(found, -1) << "two buttons highlighted";
          found = action;
        }
      }
    }
    return found;
  }
  static bool DrawnAt(const std::vector<Drawn>& draws, const std::string& picture, float x, float y) {
    return std::any_of(draws.begin(), draws.end(),
                       [&](const Drawn& d) { return d.Picture == picture && d.X == x && d.Y == y; });
  }
  static int CountOf(const std::vector<Drawn>& draws, const std::string& picture) {
    return static_cast<int>(std::count_if(draws.begin(), draws.end(), [&](const Drawn& d) { return d.Picture == picture; }));
  }
  // The digits of the level number as drawn: their source x in "text.png", left to right.
  static std::vector<std::pair<float, int32_t>> Digits(const std::vector<Drawn>& draws) {
    std::vector<std::pair<float, int32_t>> out;
    for (const Drawn& d : draws) {
      if (d.Picture == "text.png" && d.Y == 270) out.emplace_back(d.X, d.SrcX);
    }
    return out;
  }

  // Moves the selection with the keys from the start (0) to action.
  void SelectByKeys(int action) {
    for (int i = 0; i < action; ++i) Tap(SDL_SCANCODE_DOWN);
  }

  // Runs the leaving fade out: the state must still be the title until more than
  // 1000 ms have passed since the fade began, and change on the frame after.
  void RunOutFade() {
    ASSERT_TRUE(title->IsFading());
    const uint32_t start = clock->Now();
    while (clock->Now() - start < 1000) {
      clock->Advance(std::min<uint32_t>(50, 1000 - (clock->Now() - start)));
      Frame();
      ASSERT_TRUE(madeCodes.empty()) << "changed at " << clock->Now() - start << " ms";
    }
    clock->Advance(1);
    Frame();
  }

  cTitleState* title = nullptr;
  std::vector<int32_t> madeCodes;
};

TEST_F(TitleTest, StartsOnNewGameWithTheTitleTuneAtTheSettingsVolume) {
  const auto draws = Frame();
  EXPECT_EQ(title->MenuSelection(), ActionNewGame);
  EXPECT_FALSE(title->LevelPanelOpen());
  // The picture, then the four menu buttons in their drawing order, each at its place.
  ASSERT_GE(draws.size(), 5u);
  EXPECT_EQ(draws[0].Picture, "titlescreen.png");
  const int order[] = {0, 1, 3, 2};
  for (int i = 0; i < 4; ++i) {
    const Place& p = MenuButtons[order[i]];
    EXPECT_EQ(draws[1 + i].X, p.X);
    EXPECT_EQ(draws[1 + i].Y, p.Y);
    EXPECT_EQ(draws[1 + i].SrcX, p.SrcX);
  }
  EXPECT_EQ(Highlighted(draws), ActionNewGame);
  auto music = game->Engine->Music();
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_EQ(music->Volume(), 37.0f) << "the settings' music volume, not the engine's default";
  EXPECT_EQ(game->SpriteList->Count(), 2);
}

TEST_F(TitleTest, ATuneThatWillNotLoadIsLoggedOnce) {
  game->OpenErrorLog();
  std::filesystem::remove(dir / "game/sounds/puzzle3.mp3");
  for (int i = 0; i < 2; ++i) EXPECT_FALSE(game->LoadMusic("game\\sounds\\puzzle3.mp3"));
  game->Log().CloseErrorLog();
  const auto lines = kwz::test::ReadLines(dir / "game/errors.log");
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[1], "Handled Error Occurred in Vantorel.LoadMusic");
  EXPECT_EQ(lines[2], "Error Number: 53");
  EXPECT_EQ(lines[3], "Error: Music: game\\sounds\\puzzle3.mp3 failed to load; the game goes on without it.");
}

TEST_F(TitleTest, UpAndDownWrapAroundTheFourButtonsAndTheHighlightFollows) {
  Tap(SDL_SCANCODE_UP);
  EXPECT_EQ(title->MenuSelection(), ActionExit) << "up from the first button";
  EXPECT_EQ(Highlighted(Frame()), ActionExit);
  Tap(SDL_SCANCODE_DOWN);
  EXPECT_EQ(title->MenuSelection(), ActionNewGame) << "down from the last button";
  for (int expected : {1, 2, 3, 0}) {
    Tap(SDL_SCANCODE_DOWN);
    EXPECT_EQ(title->MenuSelection(), expected);
    EXPECT_EQ(Highlighted(Frame()), expected);
  }
  // A key held down moves once.
  PushKey(SDL_SCANCODE_DOWN, true);
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(title->MenuSelection(), 1);
  EXPECT_FALSE(TakeSound("buttonclick.wav")) << "moving makes no click";
}

// Each menu action by Return: what it leads to after the fade.
struct LeaveCase {
  const char* name;
  int action;
  int32_t code;
};

class TitleLeaveTest : public TitleTest, public testing::WithParamInterface<LeaveCase> {};

TEST_P(TitleLeaveTest, ReturnClicksFadesForASecondThenChangesState) {
  game->CurrentLevel = 0;
  SelectByKeys(GetParam().action);
  Tap(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(TakeSound("buttonclick.wav"));
  EXPECT_FALSE(game->Engine->Music()->IsPlaying()) << "the tune stops when the fade starts";
  RunOutFade();
  EXPECT_EQ(madeCodes, std::vector<int32_t>{GetParam().code});
  EXPECT_EQ(game->SpriteList->Count(), 0) << "the title empties the sprite list before it goes";
  EXPECT_EQ(game->CurrentLevel, 0) << "a new game keeps the level of the run";
  EXPECT_TRUE(game->Running);
}

INSTANTIATE_TEST_SUITE_P(Menu, TitleLeaveTest,
                         testing::Values(LeaveCase{"NewGame", ActionNewGame, PlayStateCode},
                                         LeaveCase{"Tutorial", ActionTutorial, TutorialStateCode}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TitleTest, TheFadeCoversTheScreenOnceAFrameOverASecond) {
  Tap(SDL_SCANCODE_RETURN);
  const uint32_t start = clock->Now();
  // Alpha = elapsed x 255 / 1000, drawn last and once per frame.
  for (uint32_t at : {0u, 200u, 500u, 1000u}) {
    clock->Set(start + at);
    const auto draws = Frame();
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back().Picture, "fade.png") << at;
    EXPECT_EQ(CountOf(draws, "fade.png"), 1) << at;
    EXPECT_EQ(draws.back().Width, 640);
    EXPECT_EQ(draws.back().Height, 480);
    EXPECT_NEAR(static_cast<double>(draws.back().Alpha), at * 255.0 / 1000, 0.5) << at;
  }
  EXPECT_TRUE(madeCodes.empty());
  clock->Set(start + 1001);
  Frame();
  EXPECT_EQ(madeCodes, std::vector<int32_t>{PlayStateCode});
}

TEST_F(TitleTest, DuringTheFadeNothingChangesTheChoice) {
  game->HighestLevel = 9;
  SelectByKeys(ActionLevelSelect);
  Tap(SDL_SCANCODE_RETURN);
  Tap(SDL_SCANCODE_UP);  // level 2
  Tap(SDL_SCANCODE_RETURN);
  ASSERT_TRUE(TakeSound("buttonclick.wav"));
  ASSERT_TRUE(title->IsFading());
  // Keys, the mouse over another button and a click on it: none counts.
  Tap(SDL_SCANCODE_UP);
  Tap(SDL_SCANCODE_RETURN);
  MouseTo(BackButton.MidX(), BackButton.MidY());
  Frame();
  Click(BackButton.MidX(), BackButton.MidY());
  EXPECT_FALSE(TakeSound("buttonclick.wav")) << "no second click during the fade";
  EXPECT_EQ(title->SelectedLevel(), 2);
  EXPECT_EQ(title->MenuSelection(), ActionOK);
  RunOutFade();
  EXPECT_EQ(madeCodes, std::vector<int32_t>{PlayStateCode});
  EXPECT_EQ(game->CurrentLevel, 2);
}

TEST_F(TitleTest, LevelSelectWrapsFromOneToHighestLevelAndStartsThere) {
  game->HighestLevel = 5;
  SelectByKeys(ActionLevelSelect);
  Tap(SDL_SCANCODE_RETURN);
  ASSERT_TRUE(title->LevelPanelOpen());
  EXPECT_TRUE(TakeSound("buttonclick.wav"));
  EXPECT_EQ(title->SelectedLevel(), 1);
  EXPECT_TRUE(game->SpriteList->Item("levelselect")->Enabled());
  struct Step {
    SDL_Scancode key;
    int32_t level;
  };
  for (const Step& s : {Step{SDL_SCANCODE_DOWN, 5}, Step{SDL_SCANCODE_UP, 1}, Step{SDL_SCANCODE_LEFT, 5},
                        Step{SDL_SCANCODE_LEFT, 4}, Step{SDL_SCANCODE_RIGHT, 5}, Step{SDL_SCANCODE_RIGHT, 1},
                        Step{SDL_SCANCODE_UP, 2}, Step{SDL_SCANCODE_UP, 3}}) {
    Tap(s.key);
    EXPECT_EQ(title->SelectedLevel(), s.level);
  }
  // The panel shows the heading, the level panel, the number, Back and OK; no menu.
  const auto draws = Frame();
  EXPECT_TRUE(DrawnAt(draws, "buttons2b.png", 227, 180));
  EXPECT_TRUE(DrawnAt(draws, "text.png", 210, 260));
  EXPECT_EQ(Digits(draws), (std::vector<std::pair<float, int32_t>>{{380, 104}}));  // "3"
  EXPECT_TRUE(DrawnAt(draws, "backok1.png", BackButton.X, BackButton.Y));
  EXPECT_TRUE(DrawnAt(draws, "backok1.png", OKButton.X, OKButton.Y));
  EXPECT_FALSE(DrawnAt(draws, "buttons1b.png", MenuButtons[0].X, MenuButtons[0].Y));

  Tap(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(TakeSound("buttonclick.wav"));
  RunOutFade();
  EXPECT_EQ(madeCodes, std::vector<int32_t>{PlayStateCode});
  EXPECT_EQ(game->CurrentLevel, 3);
}

TEST_F(TitleTest, LevelRangeOfOneOrNoneStaysAtOneAndTwoDigitLevelsDrawBoth) {
  for (int32_t highest : {1, 0, -3}) {
    game->HighestLevel = highest;
    if (!title->LevelPanelOpen()) {
      SelectByKeys(ActionLevelSelect);
      Tap(SDL_SCANCODE_RETURN);
    }
    for (SDL_Scancode key : {SDL_SCANCODE_UP, SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT}) {
      Tap(key);
      EXPECT_EQ(title->SelectedLevel(), 1) << highest;
    }
  }
  game->HighestLevel = 12;
  Tap(SDL_SCANCODE_DOWN);
  ASSERT_EQ(title->SelectedLevel(), 12);
  // "1" then "2", the second one the first's width (32) further right.
  EXPECT_EQ(Digits(Frame()), (std::vector<std::pair<float, int32_t>>{{380, 30}, {412, 62}}));
}

TEST_F(TitleTest, MouseClicksEachMenuButton) {
  // New game, through the fade.
  Click(MenuButtons[0].MidX(), MenuButtons[0].MidY());
  EXPECT_TRUE(TakeSound("buttonclick.wav"));
  RunOutFade();
  EXPECT_EQ(madeCodes, std::vector<int32_t>{PlayStateCode});

  // Tutorial, on a fresh title.
  madeCodes.clear();
  game->ChangeState(TitleStateCode);
  madeCodes.clear();
  Click(MenuButtons[1].MidX(), MenuButtons[1].MidY());
  EXPECT_EQ(title->MenuSelection(), ActionTutorial);
  RunOutFade();
  EXPECT_EQ(madeCodes, std::vector<int32_t>{TutorialStateCode});

  // Level select, Back, level select again, OK.
  game->ChangeState(TitleStateCode);
  madeCodes.clear();
  game->HighestLevel = 5;
  Click(MenuButtons[2].MidX(), MenuButtons[2].MidY());
  ASSERT_TRUE(title->LevelPanelOpen());
  Click(BackButton.MidX(), BackButton.MidY());
  EXPECT_TRUE(TakeSound("buttonclick.wav"));
  EXPECT_FALSE(title->LevelPanelOpen());
  EXPECT_EQ(title->MenuSelection(), ActionNewGame);
  EXPECT_FALSE(game->SpriteList->Item("levelselect")->Enabled());
  Click(MenuButtons[2].MidX(), MenuButtons[2].MidY());
  Tap(SDL_SCANCODE_DOWN);  // level 5
  Click(OKButton.MidX(), OKButton.MidY());
  RunOutFade();
  EXPECT_EQ(madeCodes, std::vector<int32_t>{PlayStateCode});
  EXPECT_EQ(game->CurrentLevel, 5);

  // Exit: no fade, the loop ends after this frame.
  game->ChangeState(TitleStateCode);
  madeCodes.clear();
  Click(MenuButtons[3].MidX(), MenuButtons[3].MidY());
  EXPECT_TRUE(TakeSound("buttonclick.wav"));
  EXPECT_FALSE(game->Running);
  EXPECT_FALSE(title->IsFading());
}

TEST_F(TitleTest, TheSelectionFollowsTheCursorAndAPressTakenOffTheButtonDoesNothing) {
  MouseTo(MenuButtons[3].MidX(), MenuButtons[3].MidY());
  EXPECT_EQ(Highlighted(Frame()), ActionExit);
  MouseTo(10, 10);  // over no button: the selection stays
  Frame();
  EXPECT_EQ(title->MenuSelection(), ActionExit);
  // The edges of a button count as over it (the new-game button is 162 x 62).
  MouseTo(MenuButtons[0].X + MenuButtons[0].Width, MenuButtons[0].Y + MenuButtons[0].Height);
  Frame();
  EXPECT_EQ(title->MenuSelection(), ActionNewGame);

  // Pressed on the exit button, released on the background.
  Click(MenuButtons[3].MidX(), MenuButtons[3].MidY(), 600, 20);
  // Pressed on the background, released on the exit button.
  Click(600, 20, MenuButtons[3].MidX(), MenuButtons[3].MidY());
  Frame();
  EXPECT_TRUE(game->Running);
  EXPECT_FALSE(TakeSound("buttonclick.wav"));
  // Back and OK take no part while the panel is closed.
  Click(BackButton.MidX(), BackButton.MidY());
  Click(OKButton.MidX(), OKButton.MidY());
  EXPECT_FALSE(title->IsFading());
  EXPECT_FALSE(TakeSound("buttonclick.wav"));
}

TEST_F(TitleTest, ACursorAtRestLeavesTheKeysTheirChoiceAndStillClicksWhereItIs) {
  MouseTo(MenuButtons[1].MidX(), MenuButtons[1].MidY());
  Frame();
  ASSERT_EQ(title->MenuSelection(), ActionTutorial);
  Tap(SDL_SCANCODE_DOWN);
  Tap(SDL_SCANCODE_DOWN);
  EXPECT_EQ(title->MenuSelection(), ActionExit);
  EXPECT_EQ(Highlighted(Frame()), ActionExit) << "the resting cursor does not take the selection back";
  // A press where the cursor rests is the player's choice again.
  MouseButton(true);
  Frame();
  MouseButton(false);
  Frame();
  EXPECT_TRUE(TakeSound("buttonclick.wav"));
  RunOutFade();
  EXPECT_EQ(madeCodes, std::vector<int32_t>{TutorialStateCode});
}

TEST_F(TitleTest, AClickAndAKeyTapMadeWithinOneFrameCount) {
  // The window's own events, pressed and released before the frame reads them.
  game->HookWindow();
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = static_cast<int32_t>(MenuButtons[2].MidX());
  e.motion.y = static_cast<int32_t>(MenuButtons[2].MidY());
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  e = SDL_Event{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = SDL_PRESSED;
  e.button.x = static_cast<int32_t>(MenuButtons[2].MidX());
  e.button.y = static_cast<int32_t>(MenuButtons[2].MidY());
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  e.type = SDL_MOUSEBUTTONUP;
  e.button.state = SDL_RELEASED;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  Frame();
  Frame();
  EXPECT_TRUE(title->LevelPanelOpen());
  EXPECT_TRUE(TakeSound("buttonclick.wav"));

  PushKey(SDL_SCANCODE_UP, true);
  PushKey(SDL_SCANCODE_UP, false);
  Frame();
  EXPECT_EQ(title->SelectedLevel(), 2);
  Frame();
  EXPECT_EQ(title->SelectedLevel(), 2) << "one tap, one step";
  game->UnhookWindow();
}

TEST_F(TitleTest, TheCursorIsDrawnOnlyWhileThePointerIsOverTheFrame) {
  FakeDesktop desktop;
  game->GameMouse = std::make_unique<cMouse>(*game, desktop.Bind());
  game->GameMouse->Create_Mouse("sprites.png", 0, 333, 24, 24, 0, 0);
  // The frame at (300, 200) on the desktop, the pointer over its pixel (100, 120).
  desktop.PlaceFrame(300, 200, 940, 680);
  desktop.x = 400;
  desktop.y = 320;
  MouseTo(100, 120);
  EXPECT_TRUE(DrawnAt(Frame(), "sprites.png", 100, 120));
  EXPECT_FALSE(game->GameMouse->DefaultCursorVisible());
  // The window moved from under the still pointer: no game cursor is left at the edge,
  // and the system's cursor is back.
  desktop.left = 401;
  desktop.right = 1041;
  EXPECT_EQ(CountOf(Frame(), "sprites.png"), 0);
  EXPECT_TRUE(game->GameMouse->DefaultCursorVisible());
  // Back over it at twice the size: the cursor follows the pointer again.
  desktop.PlaceFrame(0, 0, 1280, 960);
  MouseTo(200, 160);
  EXPECT_TRUE(DrawnAt(Frame(), "sprites.png", 200, 160));
  // Gone to another window.
  desktop.overWindow = false;
  EXPECT_EQ(CountOf(Frame(), "sprites.png"), 0);
}

TEST_F(TitleTest, FullScreenTheEngineMouseDrivesTheMenu) {
  game->Windowed = false;
  // The engine's cursor moves by the mouse's motion from the top-left corner.
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.xrel = static_cast<int32_t>(MenuButtons[3].MidX());
  motion.motion.yrel = static_cast<int32_t>(MenuButtons[3].MidY());
  ASSERT_EQ(SDL_PushEvent(&motion), 1);
  Frame();
  Frame();  // the cursor's position reaches the buttons one frame later
  EXPECT_EQ(title->MenuSelection(), ActionExit);
  SDL_Event button{};
  button.type = SDL_MOUSEBUTTONDOWN;
  button.button.button = SDL_BUTTON_LEFT;
  button.button.state = SDL_PRESSED;
  ASSERT_EQ(SDL_PushEvent(&button), 1);
  Frame();
  EXPECT_TRUE(game->Running);
  button.type = SDL_MOUSEBUTTONUP;
  button.button.state = SDL_RELEASED;
  ASSERT_EQ(SDL_PushEvent(&button), 1);
  Frame();
  EXPECT_FALSE(game->Running);
  EXPECT_TRUE(TakeSound("buttonclick.wav"));
}

class TitlePadTest : public TitleTest {
 protected:
  void SetUp() override {
    TitleTest::SetUp();
    pad = std::make_unique<kwz::test::VirtualPad>(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 12, 0);
    ASSERT_TRUE(kwz::init_di());  // the devices as start-up finds them, the pad included
    Stick(0, 0);
  }
  void TearDown() override {
    pad.reset();
    TitleTest::TearDown();
  }
  // The stick by direction (-1, 0, +1 on each axis).
  void Stick(int x, int y) {
    auto value = [](int d) -> int16_t { return d < 0 ? -32768 : d > 0 ? 32767 : 0; };
    pad->Axis(0, value(x));
    pad->Axis(1, value(y));
  }
  void Press(int button) {
    pad->Button(button, true);
    Frame();
    pad->Button(button, false);
    Frame();
  }
  std::unique_ptr<kwz::test::VirtualPad> pad;
};

TEST_F(TitlePadTest, HeldStickMovesOnceEvery200MsAndButtonZeroActs) {
  Stick(0, 1);  // held down
  std::vector<int> seen;
  for (int i = 0; i < 30; ++i) {  // 30 frames of 20 ms
    clock->Advance(20);
    Frame();
    seen.push_back(title->MenuSelection());
  }
  // A move when more than 200 ms have passed since the last: every 220 ms at 20 ms a frame.
  std::vector<int> expected;
  int selection = 0;
  uint32_t last = 0;
  for (int i = 0; i < 30; ++i) {
    const uint32_t now = 100000 + 20 * (i + 1);
    if (now - last > 200) {
      selection = (selection + 1) % 4;
      last = now;
    }
    expected.push_back(selection);
  }
  EXPECT_EQ(seen, expected);

  // Up from new game is exit; button 0 there ends the loop.
  while (title->MenuSelection() != ActionNewGame) {
    clock->Advance(250);
    Frame();
  }
  Stick(0, -1);
  clock->Advance(250);
  Frame();
  Stick(0, 0);
  ASSERT_EQ(title->MenuSelection(), ActionExit);
  Press(0);
  EXPECT_FALSE(game->Running);
}

TEST_F(TitlePadTest, InThePanelTheStickChangesTheLevelButtonThreeGoesBackButtonZeroStarts) {
  game->HighestLevel = 4;
  for (int i = 0; i < 2; ++i) {
    Stick(0, 1);
    clock->Advance(250);
    Frame();
  }
  Stick(0, 0);
  ASSERT_EQ(title->MenuSelection(), ActionLevelSelect);
  Press(0);
  ASSERT_TRUE(title->LevelPanelOpen());

  struct Move {
    int x, y;
    int32_t level;
  };
  // Down lowers the level, up raises it; right raises, left lowers; both wrap.
  for (const Move& m : {Move{0, 1, 4}, Move{0, -1, 1}, Move{1, 0, 2}, Move{-1, 0, 1}, Move{-1, 0, 4}}) {
    Stick(m.x, m.y);
    clock->Advance(250);
    Frame();
    EXPECT_EQ(title->SelectedLevel(), m.level);
  }
  // One gate for all directions: a diagonal moves once.
  Stick(1, 1);
  clock->Advance(250);
  Frame();
  EXPECT_EQ(title->SelectedLevel(), 3) << "down counted, right held back by the shared gate";
  Stick(0, 0);

  Press(3);
  EXPECT_FALSE(title->LevelPanelOpen());
  EXPECT_EQ(title->MenuSelection(), ActionNewGame);
  EXPECT_TRUE(TakeSound("buttonclick.wav"));

  clock->Advance(250);
  for (int i = 0; i < 2; ++i) {
    Stick(0, 1);
    clock->Advance(250);
    Frame();
  }
  Stick(0, 0);
  Press(0);
  ASSERT_TRUE(title->LevelPanelOpen());
  Stick(0, -1);
  clock->Advance(250);
  Frame();
  Stick(0, 0);
  Press(0);
  EXPECT_EQ(title->MenuSelection(), ActionOK);
  RunOutFade();
  EXPECT_EQ(madeCodes, std::vector<int32_t>{PlayStateCode});
  EXPECT_EQ(game->CurrentLevel, 2);
}

TEST_F(TitleTest, ExitEndsTheProgramThroughShutDownWithoutAFade) {
  SelectByKeys(ActionExit);
  PushKey(SDL_SCANCODE_RETURN, true);
  int frames = 0;
  while (game->Running && frames < 10) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 1) << "the loop ends after the frame of the choice";
  EXPECT_FALSE(title->IsFading());
  EXPECT_TRUE(TakeSound("buttonclick.wav"));
  // What Main does once the loop has ended.
  EXPECT_THROW(game->ShutDown(0), ProgramEnd);
  game->FinishShutDown();
  EXPECT_FALSE(game->CurrentState);
  EXPECT_FALSE(game->SpriteList);
  EXPECT_TRUE(madeCodes.empty());
}

}  // namespace
}  // namespace vantorel
