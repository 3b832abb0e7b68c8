// The tutorial on the real tutorial level, played through the game's frame loop by key
// events: every page, each of the four tasks missed once and then done, free play to the
// win, and the hand-over to the play state; the pad's confirm, a miss while an orb falls,
// and the score file that the tutorial never touches.
#include <memory>

#include "BaseState.h"
#include "PlayState.h"
#include "RealMediaFixture.h"
#include "Scores.h"
#include "TutorialScript.h"
#include "TutorialState.h"
#include "core/InputSetup.h"
#include "support/VirtualPad.h"

namespace vantorel::test {
namespace {

class TutorialTest : public RealMediaFixture {
 protected:
  void SetUp() override {
    RealMediaFixture::SetUp();
    if (IsSkipped()) return;
    game->ChangeState(TutorialStateCode);
    ASSERT_NE(Tutorial(), nullptr);
    Step();
  }

  cTutorialState* Tutorial() { return dynamic_cast<cTutorialState*>(game->CurrentState.get()); }
  const cTutorialScript& Script() { return Tutorial()->Script(); }

  void WalkTo(int32_t column) {
    const SDL_Scancode key = column > Tutorial()->Column() ? SDL_SCANCODE_RIGHT : SDL_SCANCODE_LEFT;
    PushKey(key, true);
    ASSERT_TRUE(StepUntil([&] { return Tutorial()->Column() == column; }, 500)) << "walking to " << column;
    PushKey(key, false);
    Step();
    ASSERT_EQ(Tutorial()->Column(), column);
  }

  // Turns the page that is up and expects the script at step next.
  void Confirm(int32_t next) {
    ASSERT_TRUE(Script().TextShown()) << "no page up at step " << Script().Step();
    Press(SDL_SCANCODE_RETURN);
    ASSERT_EQ(Script().Step(), next);
  }

  // A shot from column that misses its task: it vanishes at once, the task's miss page
  // shows, and a new orb of the task's colour waits.
  void Miss(int32_t column, int32_t missStep, int32_t colour) {
    WalkTo(column);
    Press(SDL_SCANCODE_SPACE);
    EXPECT_EQ(Script().Step(), missStep);
    EXPECT_TRUE(Script().TextShown());
    EXPECT_TRUE(Script().CanFire());
    EXPECT_EQ(Tutorial()->MovingOrbs().Count(), 0);
    EXPECT_EQ(Tutorial()->CurrentOrb()->OrbType(), colour);
    // While the page is up another shot does nothing.
    Press(SDL_SCANCODE_SPACE);
    EXPECT_EQ(Tutorial()->MovingOrbs().Count(), 0);
  }

  // A shot from column that does the task: the script moves on, hands the next colour
  // and blocks firing until the task's outcome.
  void Hit(int32_t column, int32_t hitStep, int32_t colour) {
    WalkTo(column);
    const int32_t shotColour = Tutorial()->CurrentOrb()->OrbType();
    Press(SDL_SCANCODE_SPACE);
    EXPECT_EQ(Script().Step(), hitStep);
    EXPECT_FALSE(Script().CanFire());
    EXPECT_FALSE(Script().TextShown());
    EXPECT_EQ(Tutorial()->CurrentOrb()->OrbType(), colour);
    ASSERT_EQ(Tutorial()->MovingOrbs().Count(), 1);
    EXPECT_EQ(Tutorial()->MovingOrbs().Snapshot().front()->OrbType(), shotColour);
    // Refused until the outcome.
    const int32_t before = Tutorial()->Board().Count();
    Press(SDL_SCANCODE_SPACE);
    EXPECT_EQ(Tutorial()->CurrentOrb()->OrbType(), colour);
    EXPECT_LE(Tutorial()->Board().Count(), before + 1);
  }

  // Fires a waiting orb of colour from column in free play and lets the board settle.
  void FreeShot(int32_t column, int32_t colour) {
    WalkTo(column);
    Tutorial()->LoadWaitingOrb(colour);
    Press(SDL_SCANCODE_SPACE);
    Steps(150);
  }
};

TEST_F(TutorialTest, EveryPageAndTaskWithAMissOfEachEndsInThePlayState) {
  // The first frame: page 0 up, no level-start message, nothing rises.
  EXPECT_EQ(Script().Step(), 0);
  EXPECT_TRUE(Script().TextShown());
  EXPECT_FALSE(Tutorial()->LevelStarting());
  EXPECT_EQ(Tutorial()->CurrentOrb()->OrbType(), BlueOrb);
  EXPECT_EQ(Tutorial()->NextOrb()->OrbType(), RedOrb);
  const int32_t bottom = Tutorial()->BottomY();
  // While a page is up, Escape, the arrows and Space do nothing.
  Press(SDL_SCANCODE_ESCAPE);
  Press(SDL_SCANCODE_LEFT);
  Press(SDL_SCANCODE_SPACE);
  Steps(100);
  EXPECT_TRUE(game->Running);
  EXPECT_EQ(Tutorial()->Column(), 9);
  EXPECT_EQ(Tutorial()->MovingOrbs().Count(), 0);
  EXPECT_EQ(Tutorial()->BottomY(), bottom);

  // Reading pages stay up until confirmed.
  Confirm(1);
  Steps(5);
  Confirm(2);
  Steps(5);
  Confirm(3);
  EXPECT_FALSE(Script().TextShown());

  // Blue: missed from column 9, then done from column 4; page 4 opens once the first
  // burnt orb leaves the board.
  Miss(9, 3, BlueOrb);
  Confirm(4);
  Hit(4, 4, RedOrb);
  ASSERT_TRUE(StepUntil([&] { return Script().TextShown(); }));
  EXPECT_TRUE(Script().CanFire());
  EXPECT_EQ(Tutorial()->Scores().CurrentScore(), 6 * 7);
  for (int32_t column = 0; column <= 4; ++column) EXPECT_FALSE(Tutorial()->Board().Exists(CellKey(column, 0)));
  Confirm(5);
  Steps(5);
  Confirm(6);

  // Red: missed from column 4, then done from column 17; page 7 opens once the chest
  // that the falling green orb breaks out is gone.
  Miss(4, 6, RedOrb);
  Confirm(7);
  const int32_t beforeReds = Tutorial()->Scores().CurrentScore();
  Hit(17, 7, GreenOrb);
  ASSERT_TRUE(StepUntil([&] { return Tutorial()->BonusItemCount() == 1; }));
  ASSERT_TRUE(StepUntil([&] { return Script().TextShown(); }));
  EXPECT_TRUE(Script().CanFire());
  EXPECT_EQ(Tutorial()->BonusItemCount(), 0);
  // Three reds burn for 12 points, with no chain bonus; the chest left past the Mossling.
  EXPECT_EQ(Tutorial()->Scores().CurrentScore(), beforeReds + 12);
  Confirm(8);

  // Green: missed from column 17, then done from column 13 (the tornado orb); its item
  // gone, firing is allowed without a page.
  Miss(17, 8, GreenOrb);
  Confirm(9);
  const int32_t beforeTornado = Tutorial()->Scores().CurrentScore();
  Hit(13, 9, YellowOrb);
  ASSERT_TRUE(StepUntil([&] { return Script().CanFire(); }));
  EXPECT_FALSE(Script().TextShown());
  // The Mossling under column 13 catches the tornado.
  EXPECT_LT(Tutorial()->Scores().CurrentScore(), beforeTornado);

  // Yellow: missed from column 13, then done from column 7 (the fireball orb); the
  // caught fireball becomes the next shot and page 10 opens.
  Miss(13, 9, YellowOrb);
  Confirm(10);
  Hit(7, 10, YellowOrb);
  ASSERT_TRUE(StepUntil([&] { return Script().TextShown(); }));
  EXPECT_TRUE(Script().CanFire());
  EXPECT_EQ(Tutorial()->NoticeText(), "FIREBALL");
  EXPECT_EQ(Tutorial()->CurrentOrb()->OrbType(), FireballOrb);

  // Falling orbs never start a match here: the yellow shot fell beside the two yellows and
  // the green one beside the two greens, and all of them stay.
  Steps(200);
  for (int32_t column : {7, 8, 9}) {
    const cOrb* orb = Tutorial()->Board().Find(CellKey(column, 0));
    ASSERT_NE(orb, nullptr) << column;
    EXPECT_EQ(orb->OrbType(), YellowOrb);
    EXPECT_FALSE(orb->IsDestroyed());
  }
  for (int32_t column : {13, 14, 15}) {
    const cOrb* orb = Tutorial()->Board().Find(CellKey(column, 0));
    ASSERT_NE(orb, nullptr) << column;
    EXPECT_EQ(orb->OrbType(), GreenOrb);
  }

  // The closing pages; then the script is over and shots are free.
  Confirm(11);
  Confirm(12);
  Confirm(13);
  Confirm(14);
  EXPECT_TRUE(Script().Finished());
  Steps(30);
  EXPECT_FALSE(Script().TextShown());

  // Free play clears the colours: the fireball takes the lone green orb of column 18,
  // then yellow and green shots burn the groups that the falls left unburnt.
  ASSERT_TRUE(Tutorial()->Board().Exists(CellKey(18, 0)));
  WalkTo(18);
  Press(SDL_SCANCODE_SPACE);
  Steps(150);
  EXPECT_FALSE(Tutorial()->Board().Exists(CellKey(18, 0)));
  FreeShot(8, YellowOrb);
  FreeShot(14, GreenOrb);
  ASSERT_TRUE(StepUntil([&] { return Tutorial() == nullptr || Tutorial()->LevelComplete(); }));
  ASSERT_NE(Tutorial(), nullptr) << "the tutorial ended before its win";
  EXPECT_FALSE(Script().TextShown());

  // The complete panel fades in (with no level number); about a second after it is
  // opaque the play state begins on the level that CurrentLevel names.
  game->CurrentLevel = 1;
  const auto panelAt = [](const std::vector<Drawn>& draws, int32_t srcX, int32_t srcY, float x, float y) {
    for (const Drawn& d : draws) {
      if (d.Picture == "text.png" && d.SrcX == srcX && d.SrcY == srcY && d.X == x && d.Y == y) return true;
    }
    return false;
  };
  clock->Advance(16);
  const std::vector<Drawn> fading = Frame();
  EXPECT_TRUE(panelAt(fading, 170, 72, 280, 150));
  EXPECT_TRUE(panelAt(fading, 138, 144, 280, 230));
  ASSERT_TRUE(StepUntil([&] { return Tutorial() == nullptr; }, 400));
  auto* play = dynamic_cast<cPlayState*>(game->CurrentState.get());
  ASSERT_NE(play, nullptr);
  EXPECT_TRUE(play->LevelStarting());
  EXPECT_EQ(play->Scores().CurrentScore(), 0);
  Steps(10);
  EXPECT_EQ(game->CurrentLevel, 1);
  EXPECT_TRUE(ErrorLog().empty());
  // The tutorial's points were never written or kept among the stored entries.
  EXPECT_EQ(kwz::test::ReadFile(dir / "game/data/scores.dat"), TenScores());
  EXPECT_EQ(play->Scores().HighScore(1), 4600);
  EXPECT_EQ(play->Scores().HighScore_Initials(1), "S01");
}

TEST_F(TutorialTest, WhileInactiveTheLessonGoesOnUnderThePausePanel) {
  game->WindowEvent({kwz::WindowEventType::Deactivated, 0, 0, 0});
  ASSERT_TRUE(game->Paused);
  clock->Advance(16);
  bool pausePanel = false;
  for (const Drawn& d : Frame()) {
    pausePanel = pausePanel || (d.Picture == "text.png" && d.SrcX == 170 && d.SrcY == 0 && d.X == 300 && d.Y == 178);
  }
  EXPECT_TRUE(pausePanel);
  for (int32_t next = 1; next <= 3; ++next) {
    Press(SDL_SCANCODE_RETURN);
    EXPECT_EQ(Script().Step(), next);
  }
  // Play runs: the board rises and the Mossling walks while the window is inactive.
  const int32_t bottom = Tutorial()->BottomY();
  WalkTo(4);
  Steps(100);
  EXPECT_LT(Tutorial()->BottomY(), bottom);
  EXPECT_TRUE(game->Paused);
}

TEST_F(TutorialTest, WithoutAScoreFileTheTutorialsPointsNeverBecomeAStoredEntry) {
  std::filesystem::remove(dir / "game/data/scores.dat");
  game->CurrentState.reset();
  for (int32_t i = 1; i <= 10; ++i) game->Engine->Lib()->HighScoreSet(i, "", 0);
  game->ChangeState(TutorialStateCode);
  Step();
  Tutorial()->Scores().AddToScore(777);
  EXPECT_EQ(Tutorial()->Scores().HighScore(1), 777);
  // Restart starts the play state, which reads the table the engine holds.
  MouseTo(114, 411);
  MouseButton(true);
  Step();
  MouseButton(false);
  Step();
  auto* play = dynamic_cast<cPlayState*>(game->CurrentState.get());
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->Scores().HighScore(1), 0);
  EXPECT_EQ(play->Scores().CurrentScore(), 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "game/data/scores.dat"));
  play->Destroy();
  for (const std::string& line : kwz::test::ReadLines(dir / "game/data/scores.dat")) {
    EXPECT_EQ(line.find("777"), std::string::npos) << line;
  }
}

TEST_F(TutorialTest, ExitFromAPageLeavesForTheTitleWithoutWritingScores) {
  Tutorial()->Scores().AddToScore(300);
  MouseTo(20, 330);
  MouseButton(true);
  Step();
  MouseButton(false);
  Step();
  EXPECT_EQ(Tutorial(), nullptr);
  EXPECT_EQ(kwz::test::ReadFile(dir / "game/data/scores.dat"), TenScores());
  EXPECT_TRUE(ErrorLog().empty());
}

// A tutorial level of the test's own: an orb high in column 0 with nothing under it
// falls as soon as play runs.
class TutorialFallTest : public RealMediaFixture {
 protected:
  // The board picture that the real tutorial level names.
  std::string BoardImage() { return kwz::test::ReadLines(dir / "game/levels/tutorial.dat").at(2); }
};

TEST_F(TutorialFallTest, AMissTakesBackTheShotNeverAFallingOrb) {
  std::string level = "1000000\r\n11\r\n" + BoardImage() + "\r\nR\r\n";
  for (int i = 0; i < 9; ++i) level += "\r\n";
  level += "...................\r\n";
  kwz::test::WriteFile(dir / "game/levels/tutorial.dat", level);
  game->ChangeState(TutorialStateCode);
  auto* tutorial = dynamic_cast<cTutorialState*>(game->CurrentState.get());
  ASSERT_NE(tutorial, nullptr);
  ASSERT_TRUE(tutorial->Board().Exists(CellKey(0, 10)));
  for (int i = 0; i < 3; ++i) Press(SDL_SCANCODE_RETURN);
  ASSERT_EQ(tutorial->Script().Step(), 3);
  ASSERT_TRUE(StepUntil([&] { return tutorial->MovingOrbs().Count() == 1; }, 5));
  const std::string falling = tutorial->MovingOrbs().Snapshot().front()->Key();
  // Column 9 misses the blue task.
  Press(SDL_SCANCODE_SPACE);
  EXPECT_EQ(tutorial->Script().Step(), 3);
  ASSERT_EQ(tutorial->MovingOrbs().Count(), 1);
  EXPECT_EQ(tutorial->MovingOrbs().Snapshot().front()->Key(), falling);
  EXPECT_FALSE(tutorial->MovingOrbs().Snapshot().front()->IsFired());
  // The falling orb lands at the bottom.
  Press(SDL_SCANCODE_RETURN);
  ASSERT_TRUE(StepUntil([&] { return tutorial->Board().Exists(CellKey(0, 0)); }, 300));
  EXPECT_TRUE(ErrorLog().empty());
}

TEST_F(TutorialFallTest, AUInTheTutorialLevelLeavesTheCellEmpty) {
  kwz::test::WriteFile(dir / "game/levels/tutorial.dat", "450\r\n1\r\n" + BoardImage() + "\r\nU.R\r\n");
  game->ChangeState(TutorialStateCode);
  auto* tutorial = dynamic_cast<cTutorialState*>(game->CurrentState.get());
  ASSERT_NE(tutorial, nullptr);
  EXPECT_FALSE(tutorial->Board().Exists(CellKey(0, 0)));
  EXPECT_TRUE(tutorial->Board().Exists(CellKey(2, 0)));
  EXPECT_EQ(tutorial->Board().Count(), 1);
}

TEST_F(TutorialFallTest, AMissingTutorialLevelIsLoggedAndEndsTheProgram) {
  std::filesystem::remove(dir / "game/levels/tutorial.dat");
  EXPECT_THROW(game->ChangeState(TutorialStateCode), ProgramEnd);
  const auto log = ErrorLog();
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log[1], "Handled Error Occurred in cPlayState.CreateLevel");
  EXPECT_EQ(log[3], "Error: Level file 1 is not found. Please re-install.");
}

class TutorialPadTest : public TutorialTest {
 protected:
  void SetUp() override {
    TutorialTest::SetUp();
    if (IsSkipped()) return;
    pad = std::make_unique<kwz::test::VirtualPad>(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 12, 1);
    ASSERT_TRUE(kwz::init_di());
  }
  void TearDown() override {
    if (pad) {
      game->CurrentState.reset();
      kwz::ReleaseDirectInput();
      pad.reset();
    }
    TutorialTest::TearDown();
  }
  void PadPress(int button) {
    pad->Button(button, true);
    Step();
    pad->Button(button, false);
    Step();
  }
  std::unique_ptr<kwz::test::VirtualPad> pad;
};

TEST_F(TutorialPadTest, PadButtonTwoTurnsThePagesAndItsStickAndFireWaitForThem) {
  pad->Axis(0, 32767);
  Steps(20);
  pad->Axis(0, 0);
  PadPress(0);
  EXPECT_EQ(Tutorial()->Column(), 9);
  EXPECT_EQ(Tutorial()->MovingOrbs().Count(), 0);
  for (int32_t next = 1; next <= 3; ++next) {
    PadPress(1);
    EXPECT_EQ(Script().Step(), next);
  }
  pad->Axis(0, -32768);
  ASSERT_TRUE(StepUntil([&] { return Tutorial()->Column() == 4; }, 200));
  pad->Axis(0, 0);
  Steps(3);
  PadPress(0);
  EXPECT_EQ(Script().Step(), 4);
  EXPECT_TRUE(Script().StepDone(0));
}

}  // namespace
}  // namespace vantorel::test
