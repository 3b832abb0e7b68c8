#pragma once
// cTutorialScript: the tutorial's fourteen pages (steps 0 to 13) and its four shooting
// tasks. It knows which page is up, which task a shot is judged by and what a hit or a
// miss leads to, and when firing is allowed; the tutorial state does what that means to
// the board (the missed shot taken away, the next waiting orb's colour).
#include <array>
#include <cstdint>
#include <string>

namespace vantorel {

// What the script made of a shot.
struct TutorialShot {
  bool Judged = false;   // a task was open and judged the shot
  bool Hit = false;      // it went into the task's column
  int32_t OrbType = 0;   // the colour of the new waiting orb, when judged
};

class cTutorialScript {
 public:
  static constexpr int32_t PageCount = 14;
  static constexpr int32_t TaskCount = 4;
  // From this step on shots are no longer judged.
  static constexpr int32_t FreeShotsStep = 12;

  // Step 0 with its page up, firing allowed, no task done.
  void Start();

  int32_t Step() const { return m_Step; }
  bool TextShown() const { return m_TextShown; }
  bool CanFire() const { return m_CanFire; }
  // Task 0 blue, 1 red, 2 green, 3 yellow; any other index raises error 9.
  bool StepDone(int32_t task) const;
  // The script is over: no page shows and shots are free.
  bool Finished() const { return m_Step >= PageCount; }

  // The confirm input (Enter, or the pad's second button): turns the page that is up,
  // unless the level is won or lost. True when a page was turned.
  bool Confirm(bool busy);
  // Once a frame: the reading pages stay up until confirmed.
  void AdvanceOnClick();
  // A shot has left from column: judged by the first open task while the script runs.
  TutorialShot ShotFired(int32_t column);
  // A burnt orb has left the board.
  void CheckFirstStep();
  // A bonus item has been caught or lost.
  void CheckBonusSteps();

  // The page of step (its lines joined by CR LF) and the height of its box; an empty
  // text and 0 for a step without a page.
  static std::string PageText(int32_t step);
  static int32_t BoxHeight(int32_t step);

 private:
  int32_t m_Step = 0;
  bool m_TextShown = true;
  std::array<bool, TaskCount> m_StepDone{};
  bool m_CanFire = true;
};

}  // namespace vantorel
