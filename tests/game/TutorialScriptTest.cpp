// The tutorial's script on its own: the pages word for word, the order of the tasks and
// their columns, the outcomes that reopen the text, and where the script stops judging.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <kwz210/Error.h>
#include "Orb.h"
#include "TutorialScript.h"

namespace vantorel {
namespace {

// Turns the page that is up (as the Enter key does), expecting one to be up.
void Turn(cTutorialScript& script) {
  script.AdvanceOnClick();
  ASSERT_TRUE(script.Confirm(false)) << "no page up at step " << script.Step();
}

// The script brought to the opening of a task by hits on the tasks before it.
cTutorialScript OpenTask(int task) {
  cTutorialScript s;
  s.Start();
  for (int i = 0; i < 3; ++i) Turn(s);  // pages 0, 1, 2
  if (task == 0) return s;
  EXPECT_TRUE(s.ShotFired(2).Hit);
  s.CheckFirstStep();
  Turn(s);  // page 4
  Turn(s);  // page 5
  if (task == 1) return s;
  EXPECT_TRUE(s.ShotFired(17).Hit);
  s.CheckBonusSteps();
  Turn(s);  // page 7
  if (task == 2) return s;
  EXPECT_TRUE(s.ShotFired(13).Hit);
  s.CheckBonusSteps();
  return s;
}

TEST(TutorialScriptTest, PagesAreTheTextsWithTheirBoxHeights) {
  EXPECT_EQ(cTutorialScript::PageText(0),
            "Welcome to the Vantorel Tutorial. This tutorial will show you the ins and \r\n"
            "outs of the game and help you on your way to becoming a master of Vantorel.");
  EXPECT_EQ(cTutorialScript::PageText(13),
            "That's it for the tutorial! You can either finish up the tutorial and get the\r\n"
            "hang of the gameplay or push the Restart Game button to start on Level 1. \r\n"
            "Good Luck!");
  EXPECT_EQ(cTutorialScript::PageText(6),
            "You missed the red orb! The second one from the right is the one you want!");
  const int32_t heights[cTutorialScript::PageCount] = {40, 100, 60, 30, 100, 75, 30, 100, 30, 30, 100, 75, 100, 75};
  const size_t lines[cTutorialScript::PageCount] = {2, 6, 4, 1, 5, 4, 1, 5, 1, 1, 5, 4, 4, 3};
  for (int32_t step = 0; step < cTutorialScript::PageCount; ++step) {
    EXPECT_EQ(cTutorialScript::BoxHeight(step), heights[step]) << step;
    const std::string text = cTutorialScript::PageText(step);
    size_t breaks = 0;
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++breaks;
    EXPECT_EQ(breaks + 1, lines[step]) << step;
    EXPECT_NE(text.substr(text.size() - 2), "\r\n") << step;
  }
  EXPECT_EQ(cTutorialScript::PageText(14), "");
  EXPECT_EQ(cTutorialScript::PageText(-1), "");
  EXPECT_EQ(cTutorialScript::BoxHeight(14), 0);
}

TEST(TutorialScriptTest, ATaskFlagOutsideTheFourIsASubscriptError) {
  cTutorialScript s;
  s.Start();
  for (int32_t bad : {-1, 4}) {
    try {
      (void)s.StepDone(bad);
      ADD_FAILURE() << bad;
    } catch (const kwz::Error& e) {
      EXPECT_EQ(e.Number(), 9);
    }
  }
}

struct ShotCase {
  int task;
  int32_t column;
  bool hit;
  int32_t step;     // after the shot
  int32_t orbType;  // the new waiting orb
};

void PrintTo(const ShotCase& c, std::ostream* os) { *os << "task " << c.task << ", column " << c.column; }

class TutorialShotTest : public testing::TestWithParam<ShotCase> {};

TEST_P(TutorialShotTest, TheOpenTaskJudgesTheShotByItsColumn) {
  const ShotCase c = GetParam();
  cTutorialScript s = OpenTask(c.task);
  ASSERT_TRUE(s.CanFire());
  const TutorialShot shot = s.ShotFired(c.column);
  EXPECT_TRUE(shot.Judged);
  EXPECT_EQ(shot.Hit, c.hit);
  EXPECT_EQ(shot.OrbType, c.orbType);
  EXPECT_EQ(s.Step(), c.step);
  EXPECT_EQ(s.StepDone(c.task), c.hit);
  // A miss shows its page and lets the player try again; a hit waits for its outcome.
  EXPECT_EQ(s.TextShown(), !c.hit);
  EXPECT_EQ(s.CanFire(), !c.hit);
  if (!c.hit) {
    // Confirming the miss page leaves the same task open.
    ASSERT_TRUE(s.Confirm(false));
    EXPECT_EQ(s.Step(), c.step + 1);
    EXPECT_EQ(s.ShotFired(c.column).Hit, false);
    EXPECT_EQ(s.Step(), c.step);
  }
}

INSTANTIATE_TEST_SUITE_P(Tasks, TutorialShotTest,
                         testing::Values(ShotCase{0, 0, true, 4, RedOrb}, ShotCase{0, 4, true, 4, RedOrb},
                                         ShotCase{0, 5, false, 3, BlueOrb}, ShotCase{1, 17, true, 7, GreenOrb},
                                         ShotCase{1, 16, false, 6, RedOrb}, ShotCase{1, 18, false, 6, RedOrb},
                                         ShotCase{2, 13, true, 9, YellowOrb}, ShotCase{2, 7, false, 8, GreenOrb},
                                         ShotCase{3, 7, true, 10, YellowOrb}, ShotCase{3, 13, false, 9, YellowOrb}),
                         [](const testing::TestParamInfo<ShotCase>& info) {
                           return "Task" + std::to_string(info.param.task) + "Column" +
                                  std::to_string(info.param.column);
                         });

TEST(TutorialScriptTest, OutcomesReopenTheTextOnlyForTheirOwnTask) {
  cTutorialScript s = OpenTask(0);
  // Outcomes of other tasks do nothing while the blue task is open.
  s.CheckBonusSteps();
  EXPECT_FALSE(s.TextShown());
  EXPECT_TRUE(s.ShotFired(3).Hit);
  s.CheckBonusSteps();
  EXPECT_FALSE(s.CanFire());
  s.CheckFirstStep();
  EXPECT_TRUE(s.TextShown());
  EXPECT_TRUE(s.CanFire());

  // The green task's outcome allows firing without a page.
  cTutorialScript g = OpenTask(2);
  EXPECT_TRUE(g.ShotFired(13).Hit);
  g.CheckFirstStep();
  EXPECT_FALSE(g.CanFire());
  g.CheckBonusSteps();
  EXPECT_TRUE(g.CanFire());
  EXPECT_FALSE(g.TextShown());
  g.AdvanceOnClick();
  EXPECT_FALSE(g.TextShown());
}

TEST(TutorialScriptTest, ConfirmWaitsWhileWonOrLostAndTheLastPagesFreeTheShots) {
  cTutorialScript s = OpenTask(3);
  EXPECT_TRUE(s.ShotFired(7).Hit);
  s.CheckBonusSteps();
  ASSERT_TRUE(s.TextShown());
  EXPECT_FALSE(s.Confirm(true));
  EXPECT_EQ(s.Step(), 10);
  Turn(s);  // page 10
  Turn(s);  // page 11
  ASSERT_EQ(s.Step(), 12);
  // From step 12 on shots are not judged and do not block firing.
  s.AdvanceOnClick();
  EXPECT_FALSE(s.ShotFired(0).Judged);
  EXPECT_TRUE(s.CanFire());
  Turn(s);  // page 12
  Turn(s);  // page 13
  EXPECT_TRUE(s.Finished());
  s.AdvanceOnClick();
  EXPECT_FALSE(s.TextShown());
  EXPECT_FALSE(s.Confirm(false));
  EXPECT_EQ(s.Step(), 14);
}

}  // namespace
}  // namespace vantorel
