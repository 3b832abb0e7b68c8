#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BaseState.h"
#include "Game.h"
#include "engine/RaisedError.h"

namespace vantorel {
namespace {

// A state that writes every call into a shared journal and can switch from inside one
// of its operations the way the game's states do: Destroy, then ChangeState, then go on.
class JournalState final : public cBaseState {
 public:
  JournalState(Game& game, std::vector<std::string>& journal, std::string name)
      : game_(game), journal_(journal), name_(std::move(name)) {
    journal_.push_back(name_ + " built");
    InitializeGraphics();
  }
  ~JournalState() override { journal_.push_back(name_ + " released"); }

  void InitializeGraphics() override { journal_.push_back(name_ + ".InitializeGraphics"); }
  void HandleInput() override { Step("HandleInput"); }
  void ProcessState() override { Step("ProcessState"); }
  void DrawState() override { Step("DrawState"); }
  void Destroy() override { journal_.push_back(name_ + ".Destroy"); }

  // The operation in which this state switches, and to which code.
  std::string switchIn;
  int32_t switchTo = 0;

 private:
  void Step(const std::string& op) {
    journal_.push_back(name_ + "." + op);
    if (op != switchIn) return;
    Destroy();
    game_.ChangeState(switchTo);
    // The old state is still whole after the switch: its own members are usable.
    journal_.push_back(name_ + "." + op + " returns");
  }

  Game& game_;
  std::vector<std::string>& journal_;
  std::string name_;
};

struct StateFixture : testing::Test {
  StateFixture() : game("", std::filesystem::temp_directory_path()) {
    game.SetStateMaker([this](Game& g, int32_t code) -> std::unique_ptr<cBaseState> {
      if (code < 0 || code > 2) return nullptr;
      auto state = std::make_unique<JournalState>(g, journal, "S" + std::to_string(made++) + "/" + std::to_string(code));
      last = state.get();
      return state;
    });
  }
  // The journal outlives the game, whose states write to it when they are released.
  std::vector<std::string> journal;
  JournalState* last = nullptr;
  int made = 0;
  Game game;
};

TEST_F(StateFixture, SwitchOutsideAStateReleasesTheOldOneFirst) {
  game.ChangeState(0);
  game.ChangeState(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"S0/0 built", "S0/0.InitializeGraphics", "S0/0 released",
                                               "S1/2 built", "S1/2.InitializeGraphics"}));
}

TEST_F(StateFixture, SwitchInsideAnOperationKeepsTheOldStateUntilItReturns) {
  game.ChangeState(1);
  last->switchIn = "HandleInput";
  last->switchTo = 1;  // a restart: a new play state from inside the play state
  journal.clear();
  game.RunStateFrame();
  EXPECT_EQ(journal, (std::vector<std::string>{
                         "S0/1.HandleInput", "S0/1.Destroy", "S1/1 built", "S1/1.InitializeGraphics",
                         "S0/1.HandleInput returns", "S0/1 released",
                         // the rest of the frame reaches the new state
                         "S1/1.ProcessState", "S1/1.DrawState"}));
}

TEST_F(StateFixture, SwitchDuringDrawingTakesEffectForTheNextFrame) {
  game.ChangeState(0);
  last->switchIn = "DrawState";
  last->switchTo = 2;
  game.RunStateFrame();
  journal.clear();
  game.RunStateFrame();
  EXPECT_EQ(journal, (std::vector<std::string>{"S1/2.HandleInput", "S1/2.ProcessState", "S1/2.DrawState"}));
}

TEST_F(StateFixture, UnknownCodeLeavesNoStateAndTheNextCallFails) {
  game.ChangeState(0);
  last->switchIn = "ProcessState";
  last->switchTo = 7;
  EXPECT_EQ(kwz::test::RaisedNumber([&] { game.RunStateFrame(); }), 91);
  EXPECT_FALSE(game.CurrentState);
  EXPECT_EQ(journal.back(), "S0/0 released");
}

TEST_F(StateFixture, EndOfProgramDestroysTheCurrentStateOnce) {
  game.ChangeState(1);
  journal.clear();
  game.FinishShutDown();
  EXPECT_EQ(journal, (std::vector<std::string>{"S0/1.Destroy", "S0/1 released"}));
  EXPECT_FALSE(game.CurrentState);
}

}  // namespace
}  // namespace vantorel
