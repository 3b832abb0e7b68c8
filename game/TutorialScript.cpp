/*
 * Runs the lesson as a small state machine made of the step, whether its page is up, the tasks
 * done and whether firing is allowed. Confirm turns a page and moves one step on, AdvanceOnClick
 * raises the reading pages, and ShotFired judges shots in the task steps between them. A hit
 * blocks firing until CheckFirstStep or CheckBonusSteps reports its outcome, while a miss shows
 * its page at once and allows another try. Start must run before a lesson is played again.
 */
#include "TutorialScript.h"

#include <vector>

#include <kwz210/Error.h>
#include "Orb.h"

namespace vantorel {

namespace {

struct Page {
  int32_t BoxHeight;
  std::vector<const char*> Lines;
};

// The pages word for word; trailing blanks belong to the text.
const std::array<Page, cTutorialScript::PageCount>& Pages() {
  // Built on the first call and shared afterwards. The place in the array is the step number, so a
  // page moved or inserted also shifts the steps named in Tasks, ReadingStep and the two outcome
  // checks. An entry left out would still compile and give an empty page.
  static const std::array<Page, cTutorialScript::PageCount> pages{{
    {40,
     {"Welcome to the Vantorel Tutorial. This tutorial will show you the ins and ",
      "outs of the game and help you on your way to becoming a master of Vantorel."}},
    {100,
     {"The goal in Vantorel is to remove all colored orbs. Orbs burn up when you ",
      "fire a colored orb on to an orb of the same color. If there are at least 3 orbs with ",
      "matching colors all orbs that match will burn up. You then receive points for ",
      "each orb that is burned. The more orbs that are burned up in a single chain, the ",
      "more points you earn. When all colored orbs have been removed from a level, ",
      "you will then be taken to the next, more difficult level."}},
    {60,
     {"You can see the next orb that will be fired by looking over to the panel on the ",
      "left. The orb on the right is the one that will be fired next. The smaller orb ",
      "on the left is the next one fired. Use this to plan your next move. Go ahead, fire ",
      "the blue orb onto the other blue ones to the left and see what happens. "}},
    {30,
     {"Ooops, you missed the blue orbs on the left. Try it again. "}},
    {100,
     {"And that is how you remove the orbs from the level. You do not need to ",
      "remove black or white orbs, only colored orbs. White orbs can contain ",
      "either bonuses or penalties. Firing any colored orb on to a white orb ",
      "will destroy the white one. Also, if an orb above the white orb falls ",
      "onto it, the white orb will be destroyed."}},
    {75,
     {"Give the white orbs a try by removing the red orbs on the far right of ",
      "the screen. The green orb will fall on to the white one and release the ",
      "bonus. If you catch the bonus you are awarded the points for it, miss it ",
      "and it will be gone forever."}},
    {30,
     {"You missed the red orb! The second one from the right is the one you want!"}},
    {100,
     {"There is no way to know for sure what a bonus orb holds. Look carefully ",
      "before going after the contents or you may be sorry! The treasure chest ",
      "will always grant you bonus points, the tornado will take away your points, ",
      "and the fireball will make your next shot a fireball. Break open the next two ",
      "bonus orbs to see what the tornado and fireball look like."}},
    {30,
     {"You missed the green orb! Break open the bonus orb on the right!"}},
    {30,
     {"You missed the yellow orb! Break open the last bonus orb!"}},
    {100,
     {"Good job! You got all the bonus orbs! You should have noticed the fireball come ",
      "out of that last bonus orb. Fireballs are one shot kills. Any orb a fireball hits ",
      "will destroy that orb and only that orb. Not only do fireballs come out of some ",
      "bonus orbs, but you can also get them randomly while playing. Make sure to look ",
      "at your next orb to see if it is a fireball or not!"}},
    {75,
     {"Our next obstacle is the black orb. Black orbs can only be destroyed by shooting ",
      "them with fireballs. There are two different kinds of black orbs, ones that fall ",
      "like normal colored orbs and ones that will not fall. One thing to remember about ",
      "black orbs is that you do not need to destroy them to finish the level!"}},
    {100,
     {"The last thing to know is that when there are no more orbs left in a row, ",
      "you can get rid of your next orb by firing it in a place where it will not ",
      "hit another orb. However, be careful when getting rid of orbs. You will ",
      "lose points for every orb that falls off the board, so watch out!"}},
    {75,
     {"That's it for the tutorial! You can either finish up the tutorial and get the",
      "hang of the gameplay or push the Restart Game button to start on Level 1. ",
      "Good Luck!"}},
  }};
  return pages;
}

struct Task {
  int32_t OpensAt;  // the task is open from this step on until it is done
  // Both ends count as a hit; equal values name a single column.
  int32_t FirstColumn, LastColumn;
  // The step entered on a hit or a miss, each with the colour handed back for the new waiting orb.
  int32_t HitStep, HitColour;
  int32_t MissStep, MissColour;
};

// Tried in this order: the first open task judges a shot.
constexpr std::array<Task, cTutorialScript::TaskCount> Tasks{{
    {3, 0, 4, 4, RedOrb, 3, BlueOrb},           // the blue group on the left
    {6, 17, 17, 7, GreenOrb, 6, RedOrb},        // the red pair over the chest orb
    {8, 13, 13, 9, YellowOrb, 8, GreenOrb},     // the tornado orb
    {7, 7, 7, 10, YellowOrb, 9, YellowOrb},     // the fireball orb
}};

// The steps whose page stays up until it is confirmed.
bool ReadingStep(int32_t step) { return step == 1 || step == 2 || step == 5 || step == 11 || step == 12 || step == 13; }

}  // namespace

void cTutorialScript::Start() {
  m_Step = 0;
  // Step 0 is not a reading step, so AdvanceOnClick would never raise its page; it has to be up
  // from the start.
  m_TextShown = true;
  m_StepDone.fill(false);
  m_CanFire = true;
}

bool cTutorialScript::StepDone(int32_t task) const {
  if (task < 0 || task >= TaskCount) kwz::Raise(kwz::err::SubscriptOutOfRange, "Vantorel");
  return m_StepDone[static_cast<size_t>(task)];
}

bool cTutorialScript::Confirm(bool busy) {
  // A press while the board is busy is dropped, not kept for later.
  if (busy || !m_TextShown) return false;
  m_TextShown = false;
  // The last page is step 13, so the step ends at 14, where no page comes up again and this method
  // does nothing more.
  m_Step += 1;
  return true;
}

void cTutorialScript::AdvanceOnClick() {
  // Confirming step 1 hides its page and enters step 2, whose page comes up on the next call.
  // Confirming step 2 enters step 3, which is not in the list, so the board stays free for the
  // first shot.
  if (ReadingStep(m_Step)) m_TextShown = true;
}

TutorialShot cTutorialScript::ShotFired(int32_t column) {
  // Leaving before m_CanFire is cleared matters: the outcome checks act only up to step 10, so
  // nothing would allow firing again after a free shot.
  if (m_Step >= FreeShotsStep) return {};
  m_CanFire = false;
  for (size_t i = 0; i < Tasks.size(); ++i) {
    const Task& task = Tasks[i];
    // A task stays open past its first step because confirming a miss page moves on. Missing task
    // 0 shows page 3, confirming it gives step 4, and the task still judges the next shot since 4
    // is not below 3.
    if (m_StepDone[i] || m_Step < task.OpensAt) continue;
    // Only the column decides, not what the orb strikes. For task 0 column 4 is a hit and column 5
    // a miss.
    if (column >= task.FirstColumn && column <= task.LastColumn) {
      m_StepDone[i] = true;
      m_Step = task.HitStep;
      // Firing waits for the task's outcome: its burnt orbs or its bonus item.
      return {true, true, task.HitColour};
    }
    m_Step = task.MissStep;
    m_TextShown = true;
    m_CanFire = true;
    return {true, false, task.MissColour};
  }
  // No task is open: firing stays blocked until an outcome allows it.
  return {};
}

void cTutorialScript::CheckFirstStep() {
  // The step alone does not prove a hit: confirming the miss page of task 0 also leads to step 4.
  // Without the done flag, an orb burnt then would bring up the praise too early.
  if (m_StepDone[0] && m_Step == 4) {
    m_TextShown = true;
    m_CanFire = true;
  }
}

void cTutorialScript::CheckBonusSteps() {
  // As in CheckFirstStep, steps 7, 9 and 10 are also reached by confirming a miss page, so each is
  // paired with its task's flag.
  if (m_StepDone[1] && m_Step == 7) {
    m_TextShown = true;
    m_CanFire = true;
  } else if (m_StepDone[2] && m_Step == 9) {
    // No page is raised here, because page 9 is the one for a missed yellow orb; the player goes
    // straight on to the last task.
    m_CanFire = true;
  } else if (m_StepDone[3] && m_Step == 10) {
    m_TextShown = true;
    m_CanFire = true;
  }
}

std::string cTutorialScript::PageText(int32_t step) {
  if (step < 0 || step >= PageCount) return "";
  std::string text;
  const auto& lines = Pages()[static_cast<size_t>(step)].Lines;
  for (size_t i = 0; i < lines.size(); ++i) {
    // The break goes between lines only, so the one-line page of step 3 has none.
    if (i > 0) text += "\r\n";
    text += lines[i];
  }
  return text;
}

int32_t cTutorialScript::BoxHeight(int32_t step) {
  // Step 14, reached when the script is over, falls out here just as it does in PageText.
  if (step < 0 || step >= PageCount) return 0;
  return Pages()[static_cast<size_t>(step)].BoxHeight;
}

}  // namespace vantorel
