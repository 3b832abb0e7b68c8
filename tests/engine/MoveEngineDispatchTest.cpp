// Every engine code is dispatched by the frame pass: each setter's code, set on a sprite,
// moves it in the frames Sprite.Render draws (the input engines answer the input
// snapshots), and the codes without an engine leave it where it is.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include <kwz210/Sprite.h>
#include <kwz210/SpriteEngine.h>
#include "core/Services.h"
#include "engine/EffectsFixture.h"
#include "sprites/SpriteLayer.h"

namespace kwz::test {
namespace {

// Checks, from the quads actually drawn, that each movement setter makes the frame pass move
// sprite 1. Each case rebuilds the sprite table, activates sprite 1 and its partner, calls one
// setter, takes a baseline quad with RenderFast and compares it with the quad of the third Render.
// The order matters: setters work on activated sprites, and the baseline has to follow the setter.
// Keys and cursor go straight into the shared CoreState, which the fixture clears again.
constexpr float kFar = 1e5f;
constexpr int32_t kRightArrow = 0xCD;

class MoveEngineDispatchTest : public EffectsFixture {
 protected:
  void SetUp() override {
    EffectsFixture::SetUp();
    CoreState& s = State();
    // With Delta at 10, a speed of 0.5 gives 5 pixels a frame.
    s.Delta = 10;
    s.ScreenWidth = 640;
    s.ScreenHeight = 480;
    sprite->Init(4);
    // Added once, before the test's repeated Init calls, so the engine 41 case relies on spline 1
    // outliving them.
    engine->SplineAdd(1, 300, 200, 400, 200, 400, 300, 400, 300);
  }
  // CoreState and the sprite layer outlive the fixture, so a held key or leftover sprite would
  // otherwise reach the next test.
  void TearDown() override {
    CoreState& s = State();
    s.KeyboardState = {};
    s.MouseX = s.MouseY = 0;
    s.MouseButtons = 0;
    s.ScreenWidth = s.ScreenHeight = 0;
    SpriteLayer() = SpriteState{};
    EffectsFixture::TearDown();
  }

  // The quads of sprite 1 (cell column 1) drawn by this call.
  std::vector<platform::QuadDraw> DrawsOfSprite1(const std::function<void()>& pass) {
    pass();
    std::vector<platform::QuadDraw> mine;
    // Columns of 32-pixel cells start 33 pixels apart here, so column 1 begins at 33; sprite 2
    // shows column 2 and is dropped.
    for (const auto& q : TakeQuads())
      if (q.Source.Left == 33) mine.push_back(q);
    return mine;
  }

  std::shared_ptr<kwz::Sprite> sprite = detail::MakeService<kwz::Sprite>();
  std::shared_ptr<SpriteEngine> engine = detail::MakeService<SpriteEngine>();
};

TEST_F(MoveEngineDispatchTest, EveryEngineCodeMovesItsSpriteInTheFramePass) {
  struct Case {
    int32_t code;
    std::function<void(SpriteEngine&)> start;
  };
  // Sprite 1 starts at (300, 200); sprite 2, its target or anchor, at (400, 260).
  const std::vector<Case> cases = {
      {1, [](SpriteEngine& e) { e.Move(1, 0.5f, 0, -kFar, -kFar, kFar, kFar); }},
      {2, [](SpriteEngine& e) { e.Pong(1, 0.5f, 0.3f, 0, 0, 640, 480); }},
      {3, [](SpriteEngine& e) { e.Track(1, 2, 0.5f, 0.5f); }},
      {4, [](SpriteEngine& e) { e.Orbit(1, 2, 30, 0.01f); }},
      {5, [](SpriteEngine& e) { e.TrackIWrap(1, 2, 0.1f, 0.001f, 1, 0.1f, 0.001f, 1, 0, 0, 640, 480); }},
      {6, [](SpriteEngine& e) { e.OrbitStillX(1, 30, 0.01f, true, 0, 90); }},
      {7, [](SpriteEngine& e) { e.YCos(1, 0.1f, 30, 0.01f, -kFar, -kFar, kFar, kFar); }},
      {8, [](SpriteEngine& e) { e.Latch(1, 2, 10, 10); }},
      {9, [](SpriteEngine& e) { e.FrameMove(1, 0.5f, 0.5f, 100, 100, 500, 400); }},
      {10, [](SpriteEngine& e) { e.MoveToXY(1, 0, 0, 0.5f); }},
      {11, [](SpriteEngine& e) { e.TrackI(1, 2, 0.01f, 1, 0.01f, 1); }},
      {12, [](SpriteEngine& e) { e.XSin(1, 0.1f, 30, 0.01f, -kFar, -kFar, kFar, kFar); }},
      {13, [](SpriteEngine& e) { e.BillboardY(1, 0, 0.5f, 0, 0, 400, 100, -kFar, kFar); }},
      {14, [](SpriteEngine& e) { e.Thrust(1, 0.1f, 0, 0.001f, 0, -kFar, -kFar, kFar, kFar); }},
      {17, [](SpriteEngine& e) { e.BillboardX(1, 0.5f, 0, 0, 0, 400, 100, -kFar, kFar); }},
      {18, [](SpriteEngine& e) { e.YBounce(1, 0.1f, 0.1f, 0, 0.001f, -kFar, 0, kFar, 480); }},
      {19, [](SpriteEngine& e) { e.XBounce(1, 0.1f, 0.1f, 0.001f, 0, 0, -kFar, 640, kFar); }},
      {20, [](SpriteEngine& e) { e.OrbitStillY(1, 30, 0.01f); }},
      {21, [](SpriteEngine& e) { e.OrbitStill(1, 30, 0.01f); }},
      {22, [](SpriteEngine& e) { e.OrbitMove(1, 30, 0.01f, 0.1f, 0, 0, 0, 640, 480); }},
      {23,
       [](SpriteEngine& e) {
         e.KeyMove(1, 0.5f, 0.5f, 0xCB, 0xC8, kRightArrow, 0xD0, 0, 0, 640, 480);
         // Set by hand after the setter, as no window events are read here. 0x80 is the bit
         // DirectInput sets for a key that is down.
         State().KeyboardState[kRightArrow] = 0x80;
       }},
      {24,
       [](SpriteEngine& e) {
         e.Button(1);
         // (310, 210) lies inside the 32-pixel cell at (300, 200). The button stays in place and
         // changes its cell row instead.
         State().MouseX = 310;  // over the sprite: the hover row
         State().MouseY = 210;
       }},
      {25, [](SpriteEngine& e) { e.Wrap(1, 0.5f, 0, 0, 0, 640, 480); }},
      {26, [](SpriteEngine& e) { e.BounceY(1, 0.05f, 0, 480, true); }},
      {27, [](SpriteEngine& e) { e.RoboMove(1, 0.1f, 1, 8, 0, 0, 0, 640, 480); }},
      {28, [](SpriteEngine& e) { e.MoveYRepeat(1, 0, 0.5f, 0, 0, 640, 480); }},
      {29, [](SpriteEngine& e) { e.MoveXRepeat(1, 0.5f, 0, 0, 0, 640, 480); }},
      {30, [](SpriteEngine& e) { e.YCosRepeat(1, 0.2f, 30, 0.01f, 0, 0, 640, 480); }},
      {31, [](SpriteEngine& e) { e.XSinRepeat(1, 0.2f, 30, 0.01f, 0, 0, 640, 480); }},
      {32,
       [](SpriteEngine& e) {
         e.Mouse(1, 0, 0, 0, 0, 640, 480);
         State().MouseX = 50;
         State().MouseY = 60;
       }},
      {33, [](SpriteEngine& e) { e.YCosYThrust(1, 0.1f, 0.001f, 30, 0.01f, -kFar, -kFar, kFar, kFar); }},
      {34, [](SpriteEngine& e) { e.BounceX(1, 0.05f, 0, 640, true); }},
      {36, [](SpriteEngine& e) { e.JumpAndMove(1, 0.1f, -0.5f, 0.001f, 400, 0.1f, 0, 0, 0, 640, 480); }},
      {37, [](SpriteEngine& e) { e.LatchMove(1, 0.1f, 0, 2, 10, 10); }},
      {38, [](SpriteEngine& e) { e.Throttle(1, 0.1f, 0.001f, 0, 0.5f, 0, 0, 0, 0, 0, 0, 640, 480); }},
      {39, [](SpriteEngine& e) { e.Chase(1, 2, 0.2f, 0, 0, 640, 480); }},
      {40, [](SpriteEngine& e) { e.LatchRotate(1, 2, 10, 10); }},
      {41, [](SpriteEngine& e) { e.Spline(1, 1, 1, 0.01f); }},
      {42, [](SpriteEngine& e) { e.OrbitMoveXY(1, 0.1f, 0.01f, 0, 0, 0, 0, 640, 480); }},
      {43, [](SpriteEngine& e) { e.TrackIBoundry(1, 2, 0.1f, 0.001f, 1, 0.1f, 0.001f, 1, 0, 0, 640, 480); }},
      {44, [](SpriteEngine& e) { e.ChaseC(1, 2, 0.2f, 0.01f, 0.01f, 0.05f, 0.05f, 0, 0, 640, 480); }},
      {45, [](SpriteEngine& e) { e.ChaseCToXY(1, 0, 0, 0.2f, 0.01f, 0.01f, 0.05f, 0.05f, 0, 0, 640, 480); }},
  };
  std::set<int32_t> codes;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // A fresh table per case keeps one engine's settings out of the next.
    sprite->Init(4);
    sprite->Activate(1, 300, 200, 1, 0, 0, 1, 0, 32, 32, true, true);
    sprite->Activate(2, 400, 260, 1, 0, 0, 2, 0, 32, 32, true, true);
    State().KeyboardState = {};
    c.start(*engine);
    ASSERT_EQ(engine->GetEngineType(1), c.code);
    // Taken after the setter, so a move made by the setter itself would not count as the engine's
    // work.
    const auto before = DrawsOfSprite1([this] { sprite->RenderFast(); });
    ASSERT_EQ(before.size(), 1u);
    // A ball at rest on its bound first gathers speed: three frames show every engine.
    std::vector<platform::QuadDraw> after;
    for (int frame = 1; frame <= 3; ++frame) {
      // Each frame replaces the last, so only the third is compared, and an engine that switched
      // its sprite off early would fail the count of one quad.
      after = DrawsOfSprite1([this] { sprite->Render(); });
      ASSERT_EQ(after.size(), 1u) << frame;
    }
    // Source.Top stands in for movement in the button case, where only the row of the cell
    // changes.
    EXPECT_TRUE(after[0].X != before[0].X || after[0].Y != before[0].Y || after[0].Source.Top != before[0].Source.Top);
    codes.insert(c.code);
  }
  // Every code from 1 to 45 but the three that belong to no engine.
  EXPECT_EQ(codes.size(), 42u);
  // Together with the size and the three gaps this pins the set: 45 codes less 3 is 42, so no
  // other code can be absent.
  EXPECT_EQ(*codes.begin(), 1);
  EXPECT_EQ(*codes.rbegin(), 45);
  EXPECT_EQ(codes.count(15) + codes.count(16) + codes.count(35), 0u);
}

TEST_F(MoveEngineDispatchTest, CodesWithoutAnEngineDrawTheSpriteWhereItIs) {
  // 0 is a sprite with no engine set and 46 is one past the highest code, so both ends of the
  // range are tried along with the three gaps.
  for (int32_t code : {0, 15, 16, 35, 46}) {
    SCOPED_TRACE(code);
    sprite->Init(4);
    sprite->Activate(1, 300, 200, 1, 0, 0, 1, 0, 32, 32, true, true);
    // Written straight to the record, as no setter in the table above yields these codes, and
    // after Activate so that activation cannot replace it.
    SpriteLayer().SpriteTable[1].EngineType = code;
    const auto before = DrawsOfSprite1([this] { sprite->RenderFast(); });
    const auto after = DrawsOfSprite1([this] { sprite->Render(); });
    // The sprite must still be drawn: a code without an engine may not switch it off.
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].X, before[0].X);
    EXPECT_EQ(after[0].Y, before[0].Y);
  }
}

}  // namespace
}  // namespace kwz::test
