// The sprite frame passes: which sprites are stepped and drawn, in which order, what an
// off sprite still does, and the exact draws of a sprite and its shadow.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include <kwz210/Numbers.h>
#include <kwz210/Sprite.h>
#include <kwz210/SpriteAnimate.h>
#include <kwz210/SpriteEngine.h>
#include <kwz210/SpritePFX.h>
#include "core/Globals.h"
#include "core/Services.h"
#include "core/TextureDraw.h"
#include "engine/EffectsFixture.h"
#include "engine/RaisedError.h"
#include "maps/MapLayer.h"
#include "sprites/SpriteLayer.h"

namespace kwz::test {
namespace {

// Particles are cut from this corner of the sheet, so their draws are told apart.
constexpr int32_t kParticleLeft = 200;

// Services set up the sprite records, a pass steps or draws them, and the test then compares the
// records and the draws the fixture recorded. Those draws are handed over by Quads, which also
// empties the record, so it has to be called between two passes whose draws must not mix. The
// passes share global state: Delta as the length of a frame, the map view, the blend flag and the
// sprite layer. The base fixture is therefore set up first and torn down last.
class SpritePassTest : public EffectsFixture {
 protected:
  void SetUp() override {
    EffectsFixture::SetUp();
    // With a frame of 10, a speed of 1 moves a sprite 10 pixels a frame, the step behind most
    // positions below.
    State().Delta = 10;
    // A fixed seed lets anything random in the passes repeat from run to run.
    SeedRandom(3);
    sprite->Init(4);
  }
  void TearDown() override {
    SpriteLayer() = SpriteState{};
    EffectsFixture::TearDown();
  }

  // Inside this class Sprite names the fixture's accessor, which hides the service class; that is
  // why the service member is declared as kwz::Sprite.
  SpriteRecord& R(int32_t s) { return Sprite(s); }
  // A 32 x 32 sprite from slot 1 whose cell column is its own index, so that every
  // sprite's draw is told apart by its source rectangle.
  void On(int32_t s, float x, float y, bool topLeft = true, bool enabled = true) {
    sprite->Activate(s, x, y, 1, 0, 0, s, 0, 32, 32, topLeft, enabled);
  }
  // Cells are 32 pixels wide with a gap of one, so column s starts at 33 * s and the division
  // gives the index back. Particles start at 200, which gives 6 and so matches none of the four
  // sprites.
  static int32_t SpriteOfDraw(const platform::QuadDraw& q) { return q.Source.Left / 33; }
  std::vector<platform::QuadDraw> Quads() { return TakeQuads(); }
  // A trail of 16 x 16 particles, one a frame, slowly fading.
  void Particles(int32_t s, bool onTop) {
    pfx->ParticleOnCustom(s, TrailsConstant, 0, 0, onTop, 1.0f, 10, 0, false, 1, kParticleLeft, 0, 16, 16, 255,
                          -1, 0);
  }
  static bool IsParticle(const platform::QuadDraw& q) { return q.Source.Left == kParticleLeft; }
  static int32_t CountParticles(const std::vector<platform::QuadDraw>& q) {
    int32_t n = 0;
    for (const auto& d : q) n += IsParticle(d);
    return n;
  }

  std::shared_ptr<kwz::Sprite> sprite = detail::MakeService<kwz::Sprite>();
  std::shared_ptr<SpriteEngine> engine = detail::MakeService<SpriteEngine>();
};

TEST_F(SpritePassTest, AllOffDrawsNothingAndOnlySetsTheNormalBlend) {
  // Set beforehand, so that the false found afterwards must be the work of the pass.
  State().AdditiveBlend = true;
  for (int32_t s = 1; s <= 4; ++s) On(s, 10, 10, true, false);
  const SpriteRecord before = R(2);
  sprite->Render();
  EXPECT_TRUE(recorder->draws.empty());
  EXPECT_FALSE(State().AdditiveBlend);
  EXPECT_EQ(R(2).X, before.X);
  EXPECT_EQ(R(2).Enabled, 0);
}

TEST_F(SpritePassTest, DrawsInDrawOrderNotIndexOrder) {
  for (int32_t s = 1; s <= 4; ++s) On(s, 10, 10);
  sprite->Render();
  std::vector<int32_t> order;
  for (const auto& q : Quads()) order.push_back(SpriteOfDraw(q));
  EXPECT_EQ(order, (std::vector<int32_t>{4, 3, 2, 1}));  // sprite 1 in front, drawn last

  sprite->Zorder(4, 1);  // to the front
  sprite->Enabled(2, false);
  // RenderFast follows the same order. From back to front 4, 3, 2, 1 becomes 3, 2, 1, 4 once
  // sprite 4 is in front, and sprite 2 drops out because it is off.
  sprite->RenderFast();
  order.clear();
  for (const auto& q : Quads()) order.push_back(SpriteOfDraw(q));
  EXPECT_EQ(order, (std::vector<int32_t>{3, 1, 4}));
}

TEST_F(SpritePassTest, DelayCountsDownToTheHalfEvenWholeAndShowsFromTheNextFrame) {
  State().Delta = 16.6f;
  On(1, 100, 100);
  engine->Move(1, 1.0f, 0, -1000, -1000, 1000, 1000);
  engine->Delay(1, 1000);
  ASSERT_EQ(R(1).Enabled, 0);
  std::vector<int32_t> delays;
  // The rounded value is carried from frame to frame: 1000 - 16.6 = 983.4 gives 983, then 983 -
  // 16.6 = 966.4 gives 966. The delay thus loses 17 a frame and runs out in frame 59, when 14 are
  // left.
  int32_t expected = 1000;
  while (R(1).Enabled == 0) {
    sprite->Render();
    EXPECT_TRUE(Quads().empty());
    EXPECT_EQ(R(1).X, 100.0f);  // neither moved nor drawn while waiting or in the frame it switches on
    expected = CLng(expected - 16.6f);
    // In the frame that switches the sprite on, the subtraction goes below zero while the record
    // holds 0, so the values are compared only before that.
    if (R(1).Enabled == 0) {
      EXPECT_EQ(R(1).Delay, expected);
    }
    delays.push_back(R(1).Delay);
    // Ends the test if the delay never runs out, instead of looping forever.
    ASSERT_LT(delays.size(), 100u);
  }
  EXPECT_EQ(delays[0], 983);
  EXPECT_EQ(delays[1], 966);
  EXPECT_EQ(delays.back(), 0);
  // The engine set by Move has survived the wait.
  EXPECT_EQ(R(1).EngineType, 1);
  sprite->Render();  // the next frame: it moves, then shows where it moved to
  const auto q = Quads();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_FLOAT_EQ(R(1).X, 116.6f);
  // The record keeps the fraction, the draw uses the whole pixel below it.
  EXPECT_EQ(q[0].X, 116.0f);
}

TEST_F(SpritePassTest, SplitPassesShowARunOutDelayAtOnceAndRenderFastLeavesItOff) {
  On(1, 10, 10);
  On(2, 10, 10);
  // A delay of 5 is shorter than the frame of 10, so one step is enough to use it up.
  engine->Delay(1, 5);
  engine->Delay(2, 5);
  // This pass does not count delays down, so both sprites stay off however often it runs.
  sprite->RenderFast();
  EXPECT_EQ(R(1).Delay, 5);
  EXPECT_EQ(R(1).Enabled, 0);
  EXPECT_TRUE(Quads().empty());

  sprite->RenderSprites(1, 1);  // only sprite 1 is in the range
  auto q = Quads();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(SpriteOfDraw(q[0]), 1);
  EXPECT_EQ(R(2).Delay, 5);

  sprite->RenderSprite(2);
  q = Quads();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(SpriteOfDraw(q[0]), 2);
}

TEST_F(SpritePassTest, RenderEngineStepsItsRangeAndDrawsNothing) {
  for (int32_t s = 1; s <= 4; ++s) {
    On(s, 100, 100);
    engine->Move(s, 1.0f, 0, -1000, -1000, 1000, 1000);
  }
  // Sprite 3 switches on during the next step but does not move in it, which leaves it at 100 for
  // the last check.
  engine->Delay(3, 5);
  sprite->RenderEngine(4, 2);  // an empty range
  EXPECT_EQ(R(4).X, 100.0f);
  sprite->RenderEngine(1, 3);
  EXPECT_EQ(R(1).X, 110.0f);
  EXPECT_EQ(R(2).X, 110.0f);
  EXPECT_EQ(R(3).Enabled, 1);  // its delay ran out
  EXPECT_EQ(R(4).X, 100.0f);
  EXPECT_TRUE(recorder->draws.empty());
  EXPECT_EQ(RaisedNumber([&] { sprite->RenderEngine(0, 2); }), 9);
  // Sprite 3 is valid and on by now. Had the range been walked before its end was checked, the
  // sprite would have moved to 110.
  EXPECT_EQ(RaisedNumber([&] { sprite->RenderEngine(3, 5); }), 9);
  EXPECT_EQ(RaisedNumber([&] { sprite->RenderSprite(5); }), 9);
  EXPECT_EQ(RaisedNumber([&] { sprite->RenderCopyOf(0, 1, 1); }), 9);
  EXPECT_EQ(R(3).X, 100.0f);  // the bad ranges stepped nothing
}

TEST_F(SpritePassTest, AStepThatEndsTheSpriteSkipsTheLaterStepsAndTheDraw) {
  // The engine moves the sprite out of its box: off before the alpha timer runs.
  On(1, 100, 100);
  // Speed 5 over a frame of 10 carries the sprite from 100 to 150, past the right edge at 120.
  engine->Move(1, 5.0f, 0, 0, 0, 120, 200);
  engine->SetAlphaFading(1, 200, 1.0f, 0, 255, 0, 0);
  // The alpha timer ends the sprite after its engine moved it.
  On(2, 100, 100);
  engine->Move(2, 1.0f, 0, 0, 0, 1000, 1000);
  // The alpha rises by 10 from 250 and so passes the upper limit of 255 in the first frame.
  engine->SetAlphaFading(2, 250, 1.0f, 0, 255, 0, 8);
  sprite->Render();
  EXPECT_EQ(R(1).Enabled, 0);
  EXPECT_EQ(R(1).EngineType, 0);
  // Still the starting value, which proves that the alpha timer did not run after the engine had
  // ended the sprite.
  EXPECT_EQ(R(1).Alpha, 200.0f);
  EXPECT_EQ(R(2).Enabled, 0);
  // The move was made before the alpha timer switched the sprite off.
  EXPECT_EQ(R(2).X, 110.0f);
  EXPECT_TRUE(Quads().empty());
}

TEST_F(SpritePassTest, TheAnimationStepsAfterTheEngineAndBeforeTheTimers) {
  auto animate = detail::MakeService<SpriteAnimate>();
  ASSERT_TRUE(animate->Add(2, 0, 0, 32, 32, 2, "0,0,1,0", "1,1"));
  On(1, 100, 100);
  engine->Move(1, 1.0f, 0, 0, 0, 1000, 1000);
  engine->SetRotating(1, 0, 1.0f, 0, 719, 0, 0);
  animate->OnceThenTurnOff(1, 2, 0.1f);
  int32_t frames = 0;
  while (R(1).Enabled != 0 && frames < 10) {
    // Read before the pass, because the rotation timer adds 10 in a frame that runs to its end and
    // nothing in the frame where the animation ends the sprite.
    const float rotate = R(1).Rotate;
    sprite->Render();
    ++frames;
    const auto q = Quads();
    EXPECT_EQ(R(1).X, 100.0f + 10.0f * static_cast<float>(frames));  // the engine ran every frame
    if (R(1).Enabled != 0) {
      EXPECT_EQ(R(1).Rotate, rotate + 10.0f);
      EXPECT_EQ(q.size(), 1u);
    } else {
      EXPECT_EQ(R(1).Rotate, rotate) << "the timers are skipped once the animation ended the sprite";
      EXPECT_TRUE(q.empty());
    }
  }
  EXPECT_EQ(R(1).Enabled, 0);
  // At least one frame passed with the sprite still on, so both branches of the loop were checked.
  EXPECT_GT(frames, 1);
}

TEST_F(SpritePassTest, ATurnedOffSpriteShowsItsParticlesThatFrameAndTheyKeepFading) {
  On(1, 100, 100);
  Particles(1, false);
  // Speed 0 keeps the sprite in place inside its box, so it stays on and emits one particle a
  // frame.
  engine->Move(1, 0, 0, 0, 0, 200, 200);
  sprite->Render();
  EXPECT_EQ(CountParticles(Quads()), 1);  // one emitted and drawn under the sprite
  const float emitted = R(1).Particles[1].Alpha;
  sprite->Render();
  Quads();
  // The fade of one step is measured here, not assumed, and then serves as the unit for the frame
  // in which the sprite goes off.
  const float oneFade = emitted - R(1).Particles[1].Alpha;
  ASSERT_GT(oneFade, 0);
  const float before = R(1).Particles[1].Alpha;
  // A move of 50 takes the sprite to 150 and out of the box ending at 120, which switches it off
  // in the next pass.
  engine->Move(1, 5.0f, 0, 0, 0, 120, 200);
  sprite->Render();
  auto q = Quads();
  EXPECT_EQ(R(1).Enabled, 0);
  EXPECT_FLOAT_EQ(before - R(1).Particles[1].Alpha, oneFade) << "stepped once in the frame it goes off";
  EXPECT_EQ(CountParticles(q), 2) << "both shown, none emitted";
  // The two particles from the first two frames are all there is: the sprite itself is no longer
  // drawn.
  EXPECT_EQ(q.size(), 2u);
  const float alpha = R(1).Particles[1].Alpha;
  sprite->Render();
  EXPECT_EQ(CountParticles(Quads()), 2);
  EXPECT_LT(R(1).Particles[1].Alpha, alpha);

  // The split passes step the particles of a sprite that goes off twice in that frame:
  // once as it goes off, once because it is off.
  On(2, 100, 100);
  Particles(2, false);
  engine->Move(2, 0, 0, 0, 0, 200, 200);
  sprite->RenderSprite(2);
  const float first = R(2).Particles[1].Alpha;
  sprite->RenderSprite(2);
  // Measured afresh for the split pass, so that the doubled fade below is compared with a single
  // step of the same kind.
  const float oneFrame = first - R(2).Particles[1].Alpha;
  ASSERT_GT(oneFrame, 0);
  const float second = R(2).Particles[1].Alpha;
  engine->Move(2, 5.0f, 0, 0, 0, 120, 200);
  sprite->RenderSprite(2);
  EXPECT_EQ(R(2).Enabled, 0);
  EXPECT_FLOAT_EQ(second - R(2).Particles[1].Alpha, 2 * oneFrame);
  Quads();
  // An off sprite with a pending Delay: Render leaves its particles alone, the split
  // passes step them.
  On(3, 100, 100);
  Particles(3, false);
  sprite->Render();
  Quads();
  // Delay switches the sprite off while the particle it has already emitted stays in its record.
  engine->Delay(3, 1000);
  const float waiting = R(3).Particles[1].Alpha;
  ASSERT_GT(waiting, 0);
  sprite->Render();
  EXPECT_EQ(R(3).Particles[1].Alpha, waiting);
  sprite->RenderSprite(3);
  EXPECT_LT(R(3).Particles[1].Alpha, waiting);
}

TEST_F(SpritePassTest, ParticlesAreDrawnUnderOrOverTheSpriteAndItsShadow) {
  for (const bool onTop : {false, true}) {
    On(1, 100, 100);
    sprite->SetShadow(1, 100, 2, 2);
    Particles(1, onTop);
    sprite->Render();
    const auto q = Quads();
    // Particle, shadow and sprite. The count also shows that no particle of the first round is
    // left over in the second.
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(IsParticle(q[0]), !onTop);
    EXPECT_EQ(IsParticle(q[2]), onTop);
    EXPECT_EQ(q[onTop ? 0 : 1].Color, draw::PackColor(100, 0, 0, 0));  // the shadow before the sprite
  }
}

TEST_F(SpritePassTest, DrawsTheShadowThenTheSpriteWithTheirOwnArguments) {
  for (const bool blend : {false, true}) {
    sprite->Activate(1, 100.7f, 50.2f, 1, 0, 0, 2, 1, 32, 32, true, true);
    // The shadow has scales of its own: 2.0 * 1.5 = 3 across and 2.0 * 1.0 = 2 down, not
    // multiplied by the sprite's 1.5. Its centre is half the cell times those scales, 48 and 32,
    // and its offsets are added to the whole pixel, 100 + 3 and 50 + 4.
    sprite->SetShadow(1, 100, 3, 4, true, 10, 20, 30, 90, 2.0f, 1.5f, 1.0f);
    sprite->Rotate(1, 45.9f);
    sprite->Alpha(1, 200.5f);
    sprite->SetRGB(1, 1, 2, 3);
    sprite->Scaled(1, 1.5f);
    sprite->Blend(1, blend);
    sprite->Render();
    const auto q = Quads();
    ASSERT_EQ(q.size(), 2u);
    // The shadow has no blend of its own and takes that of its sprite.
    const platform::BlendMode mode = blend ? platform::BlendMode::Additive : platform::BlendMode::Normal;
    for (const auto& d : q) {
      // Column 2 and row 1 of the sheet start at 2 * 33 = 66 and 1 * 33 = 33; the right and bottom
      // edges lie 32 further on.
      EXPECT_EQ(d.Source.Left, 66);
      EXPECT_EQ(d.Source.Top, 33);
      EXPECT_EQ(d.Source.Right, 98);
      EXPECT_EQ(d.Source.Bottom, 65);
      EXPECT_EQ(d.Texture, SlotTexture(1));
      EXPECT_EQ(d.Blend, mode);
    }
    const platform::QuadDraw& shadow = q[0];
    EXPECT_EQ(shadow.ScaleX, 3.0f);
    EXPECT_EQ(shadow.ScaleY, 2.0f);
    EXPECT_EQ(shadow.CenterX, 48.0f);
    EXPECT_EQ(shadow.CenterY, 32.0f);
    EXPECT_EQ(shadow.Angle, State().RadianTable[90]);
    EXPECT_EQ(shadow.Color, static_cast<uint32_t>(ARGB(100, 10, 20, 30)));
    EXPECT_EQ(shadow.X, 103.0f);
    EXPECT_EQ(shadow.Y, 54.0f);
    const platform::QuadDraw& body = q[1];
    EXPECT_EQ(body.ScaleX, 1.5f);
    EXPECT_EQ(body.ScaleY, 1.5f);
    EXPECT_EQ(body.CenterX, 24.0f);
    EXPECT_EQ(body.CenterY, 24.0f);
    // Angles are looked up by whole degree, so 45.9 uses entry 45.
    EXPECT_EQ(body.Angle, State().RadianTable[45]);
    EXPECT_EQ(body.Color, static_cast<uint32_t>(ARGB(200, 1, 2, 3)));
    EXPECT_EQ(body.X, 100.0f);
    EXPECT_EQ(body.Y, 50.0f);
    EXPECT_FALSE(State().AdditiveBlend) << "the normal blend is left in force";
  }
}

TEST_F(SpritePassTest, AFailedDrawEndsThePassAndLeavesTheNormalBlend) {
  On(1, 10, 10);
  On(2, 10, 10);
  engine->Move(1, 1.0f, 0, 0, 0, 1000, 1000);
  sprite->Texture(2, 5);  // an empty slot
  // The blend is additive when the draw fails, so the pass has to restore the normal one on its
  // way out through the error too.
  sprite->Blend(2, true);
  EXPECT_EQ(RaisedNumber([&] { sprite->Render(); }), 91);
  EXPECT_FALSE(State().AdditiveBlend);
  EXPECT_EQ(R(1).X, 10.0f);  // after sprite 2 in the draw order: not reached
  sprite->Texture(2, 99);    // no such slot
  EXPECT_EQ(RaisedNumber([&] { sprite->RenderSprite(2); }), 9);
  EXPECT_FALSE(State().AdditiveBlend);
}

TEST_F(SpritePassTest, TranslationCentreAndMirror) {
  struct Case {
    int32_t w, h;
    float x, y;
    bool topLeft, mirror, flip;
    float tx, ty, sx, sy, cx, cy;
  };
  // Position and half cell are taken as whole numbers first: 31 / 2 gives 15, so 100 becomes 85. A
  // mirrored or flipped sprite has a negative scale and centre, and its position moves on by the
  // full cell to cover the same place, 5 + 10 = 15. Negative positions round down: -3.5 gives -4,
  // and -4 + 10 = 6.
  const Case cases[] = {
      {31, 31, 100.0f, 50.0f, false, false, false, 85, 35, 1, 1, 15, 15},
      {10, 10, 10.5f, 10.5f, false, false, false, 5, 5, 1, 1, 5, 5},
      {10, 10, 10.5f, 10.5f, false, true, false, 15, 5, -1, 1, -5, 5},
      {10, 10, 10.5f, 10.5f, false, false, true, 5, 15, 1, -1, 5, -5},
      {10, 12, -3.5f, 7.9f, true, true, true, 6, 19, -1, -1, -5, -6},
  };
  for (const Case& c : cases) {
    sprite->Activate(1, c.x, c.y, 1, 0, 0, 0, 0, c.w, c.h, c.topLeft, true);
    sprite->Mirror(1, c.mirror);
    sprite->Flip(1, c.flip);
    sprite->Render();
    const auto q = Quads();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].X, c.tx) << c.w << " " << c.x;
    EXPECT_EQ(q[0].Y, c.ty) << c.h << " " << c.y;
    EXPECT_EQ(q[0].ScaleX, c.sx);
    EXPECT_EQ(q[0].ScaleY, c.sy);
    EXPECT_EQ(q[0].CenterX, c.cx);
    EXPECT_EQ(q[0].CenterY, c.cy);
  }
}

TEST_F(SpritePassTest, MapCameraAndDrawAreaMoveEverySpriteButNotACopy) {
  MapViewRecord& m = State().MapView;
  // The negative camera value tells rounding down from cutting off: -10.2 becomes -11, so the
  // sprite lands at 50 + 11 + 7 = 68 and not at 67.
  m.X = 30.7f;
  m.Y = -10.2f;
  m.ScreenX = 5;
  m.ScreenY = 7;
  On(1, 100.5f, 50.5f);
  sprite->SetShadow(1, 100, 3, 4);
  sprite->Render();
  auto q = Quads();
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[0].X, 100 - 30 + 5 + 3);
  EXPECT_EQ(q[0].Y, 50 + 11 + 7 + 4);
  EXPECT_EQ(q[1].X, 100 - 30 + 5);
  EXPECT_EQ(q[1].Y, 50 + 11 + 7);

  // The copy: screen pixels, the shadow exactly under it in its own colour, at the
  // sprite's rotation.
  sprite->Rotate(1, 30);
  // The map view is still set, so a copy that followed the camera would not land on 20, 30.
  sprite->RenderCopyOf(1, 20.9f, 30.1f);
  q = Quads();
  ASSERT_EQ(q.size(), 2u);
  for (const auto& d : q) {
    EXPECT_EQ(d.X, 20.0f);
    EXPECT_EQ(d.Y, 30.0f);
    EXPECT_EQ(d.Angle, State().RadianTable[30]);
  }
  EXPECT_EQ(q[0].Color, draw::PackColor(100, 0, 0, 0));
  EXPECT_EQ(q[1].Color, draw::PackColor(255, 255, 255, 255));
}

TEST_F(SpritePassTest, ShakeJoltsTheSpriteOnItsTimerButNeverTheShadow) {
  // At 60 frames a second, three frames make up the shake interval of 50, and thirty its duration
  // of 500.
  State().Delta = 1000.0f / 60.0f;
  On(1, 100, 100);
  sprite->SetShadow(1, 100, 0, 0);
  engine->Shake(1, 10, 50, 500);
  std::vector<int32_t> jolted;
  for (int32_t frame = 1; frame <= 40; ++frame) {
    sprite->Render();
    const auto q = Quads();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].X, 100.0f);
    EXPECT_EQ(q[0].Y, 100.0f);
    if (q[1].X != 100.0f || q[1].Y != 100.0f) jolted.push_back(frame);
  }
  // The jolt goes into the draw alone and never into the stored position.
  EXPECT_EQ(R(1).X, 100.0f);
  EXPECT_FALSE(R(1).Shaking);
  ASSERT_FALSE(jolted.empty());
  for (const int32_t f : jolted) EXPECT_EQ(f % 3, 0) << f;
  EXPECT_LE(jolted.back(), 30);
  // Frames 3 to 30 leave room for ten jolts; the bound allows for one that does not show.
  EXPECT_GE(jolted.size(), 9u);

  // A copy neither shakes nor advances the shake, nor steps or draws the particles.
  engine->Shake(1, 10, 50, 0);
  Particles(1, true);
  // Both timers are read before the copy is drawn, so that any step it took would show as a
  // difference.
  const float timer = R(1).ShakeTimer;
  const float delayLeft = R(1).ParticleDelayLeft;
  sprite->RenderCopyOf(1, 100, 100);
  EXPECT_EQ(R(1).ShakeTimer, timer);
  EXPECT_EQ(R(1).ParticleDelayLeft, delayLeft);
  // No particle has been emitted: the slot is still blank.
  EXPECT_EQ(R(1).Particles[1].Alpha, 0);
  const auto copy = Quads();
  ASSERT_EQ(copy.size(), 2u);
  EXPECT_EQ(copy[1].X, 100.0f);
}

TEST_F(SpritePassTest, RenderFastDrawsWithParticlesAndShakeButStepsNothingElse) {
  On(1, 100, 100);
  engine->Move(1, 1.0f, 0, 0, 0, 1000, 1000);
  engine->SetAlphaFading(1, 100, 1.0f, 0, 255, 0, 0);
  // The interval of 5 is shorter than the frame of 10, so the shake is due in the very first pass.
  engine->Shake(1, 10, 5, 0);
  Particles(1, true);
  sprite->RenderFast(false);
  const auto q = Quads();
  EXPECT_EQ(R(1).X, 100.0f);
  EXPECT_EQ(R(1).Alpha, 100.0f);
  // The sprite and its particle, which was emitted and drawn although engine and alpha stood
  // still.
  ASSERT_EQ(q.size(), 2u);
  EXPECT_TRUE(IsParticle(q[1]));
  EXPECT_TRUE(q[0].X != 100.0f || q[0].Y != 100.0f) << "the shake runs in the drawing";
}

}  // namespace
}  // namespace kwz::test
