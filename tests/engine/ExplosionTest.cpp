// Explosions: the rings, the three ways to start one, their timing by Delta and the exact
// draws of their nodes.
#include <gtest/gtest.h>

#include <kwz210/Numbers.h>
#include "engine/EffectsFixture.h"
#include "maps/MapLayer.h"
#include "sprites/SpriteLayer.h"

namespace kwz::test {
namespace {

// Starts explosions through SpritePFX, renders them frame by frame and checks both the stored
// records and the quads that reach the recorder. A start takes the next slot of a ring and fills
// its nodes; RenderExplosions then advances that ring by State().Delta milliseconds and draws the
// nodes that are due. Time therefore passes only through render calls, and a test sets Delta to
// choose the step. Rings, slots and nodes count from 1, and WrapCounter tells which slot was
// filled last. Where values are random, the test seeds the sequence again to repeat them.
class ExplosionTest : public EffectsFixture {
 protected:
  // A still explosion of `nodes` 30 x 16 nodes from slot 2 at (x, 100).
  void Still(float x, int32_t nodes = 1, bool blend = false, int32_t nodeDelay = 0, int32_t nodeLife = 4000,
             int32_t duration = 4000, float startDelay = 0, int32_t index = 1) {
    // Without launch, thrust or spin the node stays where it is put, at scale 2, and only its
    // alpha changes, by -1 a ms. The default life and duration of 4000 ms outlast the short runs,
    // so a test sees an end only if it asks for one.
    const float fade = -1, spin = 0;
    pfx->ExplosionCustom(x, 100, 2, 10, 20, 30, 16, 1, nodes, 0, 0, false, true, 0, fade, 0, 2, 1, spin, blend, 40,
                         50, 60, startDelay, nodeDelay, nodeLife, duration, index);
  }
  // The ring is looked up afresh on each call. A reference held across an Init may no longer name
  // a live ring.
  ExplosionRing& Ring(int32_t i = 1) { return SpriteLayer().Effects.Rings[i]; }
  ExplosionRecord& Slot(int32_t k, int32_t i = 1) { return Ring(i).Slots[k]; }
  // Renders ring `index` `frames` times; the number of draws of each frame.
  std::vector<size_t> Render(int32_t frames, int32_t index = 1) {
    std::vector<size_t> counts;
    for (int32_t f = 0; f < frames; ++f) {
      // TakeQuads empties the recorder, so a count covers its own frame and not the sum so far.
      pfx->RenderExplosions(index);
      counts.push_back(TakeQuads().size());
    }
    return counts;
  }
};

TEST_F(ExplosionTest, RingKeepsTheNewestAndOffStopsItAtOnce) {
  pfx->Init(1, 3, 2);
  // Four starts at x 10, 20, 30 and 40 in a ring of three slots: the counter goes 1, 2, 3 and back
  // to 1.
  for (int32_t i = 1; i <= 4; ++i) Still(static_cast<float>(10 * i));
  EXPECT_EQ(Ring().WrapCounter, 1);
  EXPECT_EQ(Slot(1).Nodes[1].X, 40);  // the fourth replaced the first
  EXPECT_EQ(Slot(2).Nodes[1].X, 20);
  EXPECT_EQ(Render(1), std::vector<size_t>{3});
  EXPECT_EQ(Ring(2).WrapCounter, 0);  // rings are apart
  pfx->ExplosionsOff();
  EXPECT_EQ(Render(1), std::vector<size_t>{0});
  Still(70);
  EXPECT_EQ(Ring().WrapCounter, 2);  // the ring goes on after the last used slot
  EXPECT_EQ(Render(1), std::vector<size_t>{1});
  pfx->Init(1, 3, 2);  // Init again discards every explosion
  EXPECT_EQ(Render(1), std::vector<size_t>{0});
  EXPECT_EQ(Ring().WrapCounter, 0);
}

TEST_F(ExplosionTest, BadIndexesAndSizesAreRefused) {
  // Error 9 answers an index outside its table, error 5 a size that Init cannot take.
  EXPECT_EQ(RaisedNumber([&] { Still(0, 1, false, 0, 4000, 4000, 0, 3); }), 9);
  EXPECT_EQ(RaisedNumber([&] { pfx->RenderExplosions(0); }), 9);
  EXPECT_EQ(RaisedNumber([&] { pfx->ExplosionsOff(3); }), 9);
  EXPECT_EQ(RaisedNumber([&] { pfx->Explosion(1, 0, 0, 1, 1, 0, false, -1, -1, -1, 5); }), 9);
  // An animation outside the table costs no slot.
  EXPECT_EQ(RaisedNumber([&] { pfx->ExplosionCustomAnim(0, 0, 4, 1.0f); }), 9);
  EXPECT_EQ(Ring().WrapCounter, 0);
  EXPECT_EQ(RaisedNumber([&] { pfx->Init(1, -1, 2); }), 5);
  // The product, 10000000000 slots, does not fit in 32 bits, so the check must not multiply in
  // that width.
  EXPECT_EQ(RaisedNumber([&] { pfx->Init(1, 100000, 100000); }), 5);
  EXPECT_EQ(Ring().Slots.Count(), 50);  // a refused Init keeps the rings
  pfx->Init(1, 0, 1);  // a ring without slots takes nothing
  EXPECT_EQ(RaisedNumber([&] { Still(0); }), 9);
  // An empty state has no rings, so even the default ring index is out of range.
  SpriteLayer().Effects = EffectsState{};  // before Init
  EXPECT_EQ(RaisedNumber([&] { pfx->Explosion(1, 0, 0); }), 9);
}

TEST_F(ExplosionTest, CustomNodeCountsAlphasAndSpin) {
  struct Case {
    int32_t asked, made;
  };
  // Counts below 1 become 1 and counts above 200 become 200. One or two nodes are fully opaque;
  // from three on, each gets a random alpha of 150 to 255.
  for (const Case c : {Case{0, 1}, Case{-5, 1}, Case{2, 2}, Case{3, 3}, Case{500, 200}}) {
    Still(0, c.asked);
    // Each start moves the counter on, so the newest explosion is found through it and not in slot
    // 1.
    const ExplosionRecord& x = Slot(Ring().WrapCounter);
    EXPECT_EQ(x.NodeCount, c.made) << c.asked;
    for (int32_t k = 1; k <= c.made; ++k) {
      const ExplosionNode& n = x.Nodes[k];
      EXPECT_TRUE(n.Active);
      if (c.made <= 2) {
        EXPECT_EQ(n.Alpha, 255);
      } else {
        EXPECT_GE(n.Alpha, 150);
        EXPECT_LE(n.Alpha, 255);
      }
      EXPECT_EQ(n.Rotation, 0);  // RotateSpeed 0: no turn, no spin
      EXPECT_EQ(n.RotationDir, 0);
    }
  }
  // With spin and launch: the angle, speed and spin come from the engine sequence.
  SeedRandom(11);
  const float fade = -1, spin = 2;
  pfx->ExplosionCustom(100, 100, 2, 0, 0, 8, 8, 4, 1, 0, 0, true, false, 3, fade, 0, 1, 2, spin, false);
  // The same seed replays the engine's draws, which works only if they are made in the same order:
  // angle, cell, speed, spin. A draw added or moved in ExplosionCustom shifts those after it.
  SeedRandom(11);
  const float launch = static_cast<float>(RandomRange(0, 360));
  const int32_t cell = RandomRange(0, 3);
  // The launch speed lies between 1 * 0.00025 + 0.025 = 0.02525 and 300 * 0.00025 + 0.025 = 0.1,
  // before the speed scale of 2 is applied.
  SetDirectionVector(launch, static_cast<float>(RandomRange(1, 300)) * 0.00025f + 0.025f);
  const float dirX = State().DirectionX;
  const float turn = static_cast<float>(RandomRange(1, 32)) * 0.01f * 2;
  const ExplosionNode& n = Slot(Ring().WrapCounter).Nodes[1];
  EXPECT_EQ(n.Rotation, launch);
  // Cells are 8 wide with a gap of 1, so cell 3 starts at 27.
  EXPECT_EQ(n.SrcX, static_cast<float>(cell * 9));
  EXPECT_FLOAT_EQ(n.XSpeed, 2 * dirX);
  EXPECT_FLOAT_EQ(n.YThrust, 2 * 0.0001f * 3);
  // The direction of the spin is random too, so only its size is compared.
  EXPECT_EQ(std::abs(n.RotationDir), turn);
}

TEST_F(ExplosionTest, DrawsEachNodeCentredWithTheMapOffset) {
  MapViewRecord& map = State().MapView;
  map.X = 10.5f;
  map.Y = 3;
  map.ScreenX = 5;
  map.ScreenY = 7;
  State().Delta = 4;
  Still(100);
  pfx->RenderExplosions();
  // The recorder is inspected before TakeQuads, which clears it.
  ASSERT_EQ(recorder->draws.size(), 1u);
  EXPECT_EQ(recorder->draws[0].Blend, platform::BlendMode::Normal);
  const platform::QuadDraw q = TakeQuads()[0];
  EXPECT_EQ(q.Texture, SlotTexture(2));
  EXPECT_EQ(q.Source.Left, 10);
  EXPECT_EQ(q.Source.Top, 20);
  EXPECT_EQ(q.Source.Right, 40);
  EXPECT_EQ(q.Source.Bottom, 36);
  EXPECT_EQ(q.ScaleX, 2);
  EXPECT_EQ(q.ScaleY, 2);
  // The centre is half the scaled size: 30 * 2 / 2 = 30 and 16 * 2 / 2 = 16.
  EXPECT_EQ(q.CenterX, 30);
  EXPECT_EQ(q.CenterY, 16);
  EXPECT_EQ(q.Angle, State().RadianTable[0]);
  // The map position 10.5 counts as 10, so the quad lands at x 65 on a whole pixel; y comes to 88.
  EXPECT_EQ(q.X, 100 - 30 - 10 + 5);
  EXPECT_EQ(q.Y, 100 - 16 - 3 + 7);
  EXPECT_EQ(q.Color, static_cast<uint32_t>(ARGB(251, 40, 50, 60)));  // faded by 1 a ms for 4 ms

  // Additive explosions draw additively; normal ones are switched around; normal after.
  Still(100, 1, true);
  // The first explosion is still running in slot 1, so this frame draws two, in slot order.
  pfx->RenderExplosions();
  EXPECT_EQ(TakeBlends(), (std::vector<platform::BlendMode>{platform::BlendMode::Normal,
                                                            platform::BlendMode::Additive}));
  EXPECT_FALSE(State().AdditiveBlend);
}

TEST_F(ExplosionTest, NodesMoveByTheirSpeedThrustAndDrift) {
  State().Delta = 2;
  SpriteLayer().MiscAddX = 1;
  SpriteLayer().MiscAddY = -1;
  Still(100);
  ExplosionNode& n = Slot(1).Nodes[1];
  n.XSpeed = 0.5f;
  n.XThrust = 0.25f;
  n.YThrust = 1;
  n.ScaleDir = -0.25f;
  n.RotationDir = 180;
  n.Rotation = 10;
  pfx->RenderExplosions();
  // The position moves by the speed from before the thrust, and the drift is scaled by Delta as
  // well: 100 + 0.5 * 2 + 1 * 2 = 103. Y has no speed yet and moves by the drift alone, 100 - 1 *
  // 2 = 98. Updating the speed first would give 104 and 102.
  EXPECT_FLOAT_EQ(n.X, 103);
  EXPECT_FLOAT_EQ(n.XSpeed, 1);
  EXPECT_FLOAT_EQ(n.Y, 98);
  // The thrust is added after the move: 0 + 1 * 2 = 2, which takes effect in the next frame.
  EXPECT_FLOAT_EQ(n.YSpeed, 2);
  EXPECT_FLOAT_EQ(n.Scale, 1.5f);
  EXPECT_FLOAT_EQ(n.Rotation, 0);  // 370 wraps to 0
  EXPECT_FLOAT_EQ(n.Alpha, 253);
}

TEST_F(ExplosionTest, TimingRunsOnlyWhileTheRingIsRendered) {
  State().Delta = 100;
  Still(0, 1, false, 0, 4000, 4000, 500);
  // Five frames of 100 ms use up the 500 ms start delay. The frame that brings it to 0 draws
  // nothing yet; the sixth does.
  EXPECT_EQ(Render(6), (std::vector<size_t>{0, 0, 0, 0, 0, 1}));
  // Nodes started 30 ms apart, at 16 ms frames: 30 -> 14 -> 0, drawn on the third.
  State().Delta = 16;
  pfx->ExplosionsOff();
  Still(0, 3, false, 30);
  // The third node waits 60 ms: 60, 44, 28, 12, then 0 or less after the fourth frame, so it first
  // shows on the fifth.
  EXPECT_EQ(Render(5), (std::vector<size_t>{1, 1, 2, 2, 3}));
  // A node lives out its life (drawn on the frame it runs out); the explosion its time.
  State().Delta = 20;
  pfx->ExplosionsOff();
  Still(0, 1, false, 0, 30);
  // The life goes 30, 10, -10: the second frame passes the end and still draws.
  EXPECT_EQ(Render(3), (std::vector<size_t>{1, 1, 0}));
  EXPECT_TRUE(Slot(Ring().WrapCounter).Active);  // all nodes dead: still running
  pfx->ExplosionsOff();
  Still(0, 1, false, 0, 4000, 50);
  // The duration goes 50, 30, 10, -10, so the third frame is the last one drawn, and afterwards
  // the slot is free.
  EXPECT_EQ(Render(4), (std::vector<size_t>{1, 1, 1, 0}));
  EXPECT_FALSE(Slot(Ring().WrapCounter).Active);
}

TEST_F(ExplosionTest, SpeedScaleSpeedsEveryRateAndSizeScaleTheImage) {
  SeedRandom(5);
  pfx->Explosion(2, 200, 100, 1, 1);
  const ExplosionRecord slow = Slot(1);
  // The same seed gives both explosions the same random values, so they differ only by the two
  // scales.
  SeedRandom(5);
  pfx->Explosion(2, 200, 100, 2, 2);
  const ExplosionRecord& fast = Slot(2);
  EXPECT_EQ(slow.NodeCount, 4);
  EXPECT_FLOAT_EQ(slow.TimeLeft, 1500);
  EXPECT_FLOAT_EQ(fast.TimeLeft, 750);
  for (int32_t k = 1; k <= 4; ++k) {
    const ExplosionNode& a = slow.Nodes[k];
    const ExplosionNode& b = fast.Nodes[k];
    EXPECT_FLOAT_EQ(a.Life, 1000);
    EXPECT_FLOAT_EQ(b.Life, 500);
    EXPECT_FLOAT_EQ(a.Delay, 10.0f * static_cast<float>(k - 1));
    EXPECT_FLOAT_EQ(b.Delay, 5.0f * static_cast<float>(k - 1));
    EXPECT_FLOAT_EQ(b.XSpeed, 4 * a.XSpeed);  // twice as fast, twice as far
    // The fade follows the speed scale alone. From alpha 250 it takes about 833 ms at 0.3 a ms and
    // 417 ms at 0.6, within the lives of 1000 and 500.
    EXPECT_FLOAT_EQ(a.AlphaDir, -0.3f);
    EXPECT_FLOAT_EQ(b.AlphaDir, -0.6f);
    EXPECT_FLOAT_EQ(b.Scale, 2 * a.Scale);
    EXPECT_FLOAT_EQ(b.ScaleDir, 4 * a.ScaleDir);
    EXPECT_EQ(a.Alpha, 250);
    EXPECT_EQ(a.Red, 80);
  }
  // The diagonal launch: up-right, down-right, down-left, up-left.
  EXPECT_GT(slow.Nodes[1].XSpeed, 0);
  // Y grows downwards, so a negative speed means up.
  EXPECT_LT(slow.Nodes[1].YSpeed, 0);
  EXPECT_GT(slow.Nodes[2].YSpeed, 0);
  EXPECT_LT(slow.Nodes[3].XSpeed, 0);
}

TEST_F(ExplosionTest, ColourArgumentsReplaceOnlyTheirChannel) {
  pfx->Explosion(1, 0, 0, 1, 1, 0, false, 255);
  for (int32_t k = 1; k <= 2; ++k) {
    EXPECT_EQ(Slot(1).Nodes[k].Red, 255);
    EXPECT_EQ(Slot(1).Nodes[k].Green, 80);
    EXPECT_EQ(Slot(1).Nodes[k].Blue, 80);
  }
}

TEST_F(ExplosionTest, CloudShowsItsPuffsOneAfterAnother) {
  pfx->Explosion(38, 300, 200, 2, 2);
  const ExplosionRecord& x = Slot(1);
  // The count is random within its bounds and is converted with CLng to serve as a loop limit.
  const int32_t count = CLng(x.NodeCount);
  EXPECT_GE(count, 10);
  EXPECT_LE(count, 30);
  for (int32_t k = 1; k <= count; ++k) {
    const ExplosionNode& n = x.Nodes[k];
    EXPECT_FLOAT_EQ(n.Delay, 15.0f * static_cast<float>(k - 1));
    EXPECT_LE(std::abs(n.X - 300), 80);
    EXPECT_LE(std::abs(n.Y - 200), 80);
    EXPECT_EQ(n.Red, n.Green);  // a grey
    EXPECT_GE(n.Red, 200);
    EXPECT_EQ(n.XSpeed, 0);
  }
}

TEST_F(ExplosionTest, EveryStyleStartsAndRendersAndOthersStartNothing) {
  for (int32_t style = 1; style <= 90; ++style) {
    if (style == 7) continue;
    // The style before is stopped first, so the quads taken below belong to this one alone.
    pfx->ExplosionsOff();
    pfx->Explosion(style, 320, 240);
    // The 89 starts outnumber the 50 slots of the ring, so the counter wraps on the way.
    const ExplosionRecord& x = Slot(Ring().WrapCounter);
    const int32_t count = CLng(x.NodeCount);
    ASSERT_GE(count, 1) << style;
    ASSERT_LE(count, 100) << style;
    EXPECT_GT(x.TimeLeft, 0) << style;
    for (int32_t k = 1; k <= count; ++k) {
      EXPECT_TRUE(x.Nodes[k].Active) << style;
      EXPECT_GT(x.Nodes[k].Width, 0) << style;
      EXPECT_GT(x.Nodes[k].Alpha, 0) << style;
    }
    State().Delta = 1;
    pfx->RenderExplosions();
    const auto quads = TakeQuads();
    EXPECT_GE(quads.size(), 1u) << style;
    for (const auto& q : quads) EXPECT_EQ(q.Texture, SlotTexture(1)) << style;
  }
  // A style that does not exist must not use up a slot, so the counter has to stay where it was.
  const int32_t before = Ring().WrapCounter;
  for (const int32_t style : {7, 0, 91, -1}) pfx->Explosion(style, 0, 0);
  EXPECT_EQ(Ring().WrapCounter, before);
}

TEST_F(ExplosionTest, AnimationExplosionPlaysItsFramesOnce) {
  State().AnimTable.Reset(2);
  AnimRecord& a = State().AnimTable[2];
  a.SrcX = 4;
  a.SrcY = 6;
  a.FrameWidth = 10;
  a.FrameHeight = 12;
  a.AnimLength = 3;
  for (int32_t f = 1; f <= 3; ++f) {
    // Frames lie 1 pixel apart: left is 4 + 11 * XFrame, giving 4, 15 and 26, and top is 6 + 13 *
    // YFrame, giving 19.
    a.XFrame[f] = f - 1;
    a.YFrame[f] = 1;
    a.Texture[f] = f == 1 ? 1 : 2;
  }
  const float speed = 0.5f;
  pfx->ExplosionCustomAnim(100, 100, 2, speed, 1, 0, 255, 0, false, 255, 255, 255, false, 0, 0, 1);
  std::vector<int32_t> lefts;
  std::vector<const platform::GpuTexture*> textures;
  for (int32_t f = 0; f < 8; ++f) {
    pfx->RenderExplosions();
    for (const auto& q : TakeQuads()) {
      lefts.push_back(q.Source.Left);
      textures.push_back(q.Texture);
      EXPECT_EQ(q.Source.Top, 13 + 6);
    }
  }
  // Positions 1, 1.5, 2, 2.5, 3, 3.5 are drawn; 4 is past the last frame.
  EXPECT_EQ(lefts, (std::vector<int32_t>{4, 4, 15, 15, 26, 26}));
  EXPECT_EQ(textures.front(), SlotTexture(1));
  EXPECT_EQ(textures.back(), SlotTexture(2));
  EXPECT_FALSE(Slot(1).Active);

  // Speed 0 holds the first frame until its 20000 ms run out; a fade below 0 ends it.
  const float still = 0;
  State().Delta = 10000;
  pfx->ExplosionCustomAnim(100, 100, 2, still);
  // After two frames the time stands at exactly 0, which does not end it yet; the third frame is
  // drawn as well.
  EXPECT_EQ(Render(4), (std::vector<size_t>{1, 1, 1, 0}));
  State().Delta = 1;
  pfx->ExplosionCustomAnim(100, 100, 2, still, 1, 0, 2, -1);
  // Alpha 2 falls through 1 and 0 and passes below 0 in the third frame, so the fourth draws
  // nothing.
  EXPECT_EQ(Render(4), (std::vector<size_t>{1, 1, 1, 0}));
}

}  // namespace
}  // namespace kwz::test
