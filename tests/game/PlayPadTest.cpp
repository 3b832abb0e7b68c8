// The play state driven by a game pad on SDL's virtual joysticks.
#include "PlayFixture.h"
#include "core/InputSetup.h"
#include "support/VirtualPad.h"

namespace vantorel::test {
namespace {

class PlayPadTest : public PlayFixture {
 protected:
  // The pad is plugged in before the input devices start again, as start-up finds it.
  void SetUp() override {
    PlayFixture::SetUp();
    pad = std::make_unique<kwz::test::VirtualPad>(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 12, 1);
    ASSERT_TRUE(kwz::init_di());
  }
  void TearDown() override {
    state.reset();
    kwz::ReleaseDirectInput();
    pad.reset();
    PlayFixture::TearDown();
  }
  std::unique_ptr<kwz::test::VirtualPad> pad;
};

TEST_F(PlayPadTest, PadWalksTheMosslingFiresAndPauses) {
  cPlayState& play = Start({Row({{0, 'R'}, {9, 'B'}})});
  PassLevelStart();
  pad->Axis(0, 32767);
  ASSERT_TRUE(RunUntil([&] { return play.Column() == 11; }, 100));
  pad->Axis(0, 0);
  Frames(10);
  EXPECT_EQ(play.Column(), 11);
  pad->Button(0, true);
  Frame();
  pad->Button(0, false);
  EXPECT_EQ(play.MovingOrbs().Count(), 1);
  EXPECT_EQ(play.MovingOrbs().Snapshot().front()->PositionX(), 11);
  pad->Button(4, true);
  Frame();
  Frame();
  pad->Button(4, false);
  Frame();
  EXPECT_TRUE(game->Paused);
  pad->Button(6, true);
  Frame();
  EXPECT_FALSE(game->Paused);
}

TEST_F(PlayPadTest, HeldPadEditsTheInitialsAtMostOncePer201Ms) {
  cPlayState& play = Start({Row({{0, 'R'}}), Row({{0, 'B'}})}, 1);
  play.Scores().AddToScore(50);
  PassLevelStart();
  ASSERT_TRUE(RunUntil([&] { return play.GameOver(); }, 2000, 2));
  clock->Advance(300);
  pad->Axis(1, -32768);  // up: the letter steps forward
  for (int i = 0; i < 10; ++i) Frame(50);  // 500 ms held
  pad->Axis(1, 0);
  Frame();
  // Frames every 50 ms: edits at 0 and 250 ms, none at 200 (not more than 200 ms).
  EXPECT_EQ(play.Scores().HighScore_Initials(play.Scores().CurrentPosition()), "CAA");
  pad->Axis(0, 32767);
  for (int i = 0; i < 20; ++i) Frame(50);
  EXPECT_EQ(play.InitialIndex(), 3);
}

}  // namespace
}  // namespace vantorel::test
