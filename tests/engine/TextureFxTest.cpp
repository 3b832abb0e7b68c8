// Texture effects: oscillator styles, limits and the draws of a slot.
#include <kwz210/Error.h>
#include <kwz210/TextureFx.h>
#include "core/Services.h"
#include "core/TextureSetup.h"
#include "engine/RaisedError.h"
#include "engine/TextureFixture.h"

namespace kwz::test {
namespace {

// Every test starts with effect 1 at (100, 50), drawing a 20 x 10 piece of texture 2 with no
// oscillator set. A test sets Delta, the milliseconds one Render advances, and then reads the
// slot's values and the recorded draws.
class TextureFxTest : public TextureFixture {
 protected:
  void SetUp() override {
    // This has to come first: PutSlot indexes the slot table, which the base fixture prepares. The
    // base does not touch the effect slots, so they are emptied here as well.
    TextureFixture::SetUp();
    State().TextureFxSlots = {};
    PutSlot(2, platform::Image(64, 64));
    fx->Configure(1, 100, 50, 2, 0, 0, 20, 10);
  }
  TextureFxSlot& Slot(int i = 1) { return State().TextureFxSlots[static_cast<size_t>(i)]; }
  size_t Draws() const { return recorder->draws.size(); }
  std::shared_ptr<TextureFx> fx = detail::MakeService<TextureFx>();
};

TEST_F(TextureFxTest, WrapStylesJumpToTheOtherEnd) {
  State().Delta = 120;
  fx->SetScaling(1, 1.0f, 0.001f, 0.5f, 1.5f, 0, 0);
  for (int i = 0; i < 4; ++i) fx->Render(1);
  EXPECT_NEAR(Slot().Scaling.Value, 1.48f, 1e-5);
  EXPECT_FLOAT_EQ(recorder->draws.back().Quad.ScaleX, Slot().Scaling.Value);
  fx->Render(1);  // passes 1.5
  EXPECT_FLOAT_EQ(Slot().Scaling.Value, 0.5f);
  fx->SetScaling(1, 0.55f, -0.001f, 0.5f, 1.5f, 0, 0);
  fx->Render(1);
  EXPECT_FLOAT_EQ(Slot().Scaling.Value, 1.5f);
  EXPECT_EQ(Draws(), 6u);
}

TEST_F(TextureFxTest, BounceFlipsTheSpeedAndStepsBack) {
  State().Delta = 10;
  fx->SetAlphaFading(1, 250, 1, 0, 255, 0, 3);
  fx->Render(1);  // 260 is past 255: speed -1, back to 250
  EXPECT_FLOAT_EQ(Slot().Alpha.Value, 250);
  EXPECT_FLOAT_EQ(Slot().Alpha.Speed, -1);
  fx->Render(1);
  EXPECT_FLOAT_EQ(Slot().Alpha.Value, 240);
  // The value is advanced before the draw, and alpha 240 is 0xF0 in the colour's top byte.
  EXPECT_EQ(recorder->draws.back().Quad.Color, 0xF0FFFFFFu);
}

TEST_F(TextureFxTest, TimedStylesRestOrDisable) {
  State().Delta = 20;
  // The limit is 500 and each render adds 20. After 24 renders 480 have passed; the 25th reaches
  // 500 exactly, which already counts as over, and that call draws nothing.
  fx->SetRotating(1, 0, 0.1f, 0, 719, 500, 2);
  for (int i = 0; i < 24; ++i) fx->Render(1);
  EXPECT_TRUE(fx->Enabled(1));
  EXPECT_EQ(Draws(), 24u);
  fx->Render(1);  // the 25th call
  EXPECT_FALSE(fx->Enabled(1));
  EXPECT_EQ(Draws(), 24u);
  fx->Render(1);
  EXPECT_EQ(Draws(), 24u);

  // Style 4 rests at the rest value: scale 1.0.
  fx->Configure(3, 0, 0, 2, 0, 0, 8, 8);
  // With a limit of 30, the first render (20) still moves the scale by 0.01 * 20 to 2.2. The
  // second (40) is over the limit and ends the oscillator, but the effect stays enabled.
  fx->SetScaling(3, 2, 0.01f, 0, 5, 30, 4);
  fx->Render(3);
  EXPECT_FLOAT_EQ(Slot(3).Scaling.Value, 2.2f);
  fx->Render(3);
  EXPECT_FLOAT_EQ(Slot(3).Scaling.Value, 1.0f);
  EXPECT_FALSE(Slot(3).Scaling.Active);
  EXPECT_TRUE(fx->Enabled(3));
}

TEST_F(TextureFxTest, LeavingStylesClampRestOrDisable) {
  State().Delta = 10;
  struct Case {
    int32_t style;
    float value;
    bool active, enabled;
  };
  // A step takes alpha from 250 to 260, past 255. Styles 6 and 7 end at 255 with only the
  // oscillator off; style 8 keeps 260 and disables the whole effect.
  for (const Case c : {Case{6, 255, false, true}, Case{7, 255, false, true}, Case{8, 260, false, false}}) {
    SCOPED_TRACE(c.style);
    // Configure has to come before the setter, because it switches the slot's oscillators off.
    fx->Configure(4, 0, 0, 2, 0, 0, 8, 8, 200);
    fx->SetAlphaFading(4, 250, 1, 0, 255, 0, static_cast<float>(c.style));
    fx->Render(4);
    EXPECT_FLOAT_EQ(Slot(4).Alpha.Value, c.value);
    EXPECT_EQ(Slot(4).Alpha.Active, c.active);
    EXPECT_EQ(fx->Enabled(4), c.enabled);
  }
  // An unknown style holds still.
  fx->Configure(4, 0, 0, 2, 0, 0, 8, 8, 200);
  fx->SetAlphaFading(4, 100, 1, 0, 255, 0, 9);
  fx->Render(4);
  EXPECT_FLOAT_EQ(Slot(4).Alpha.Value, 100);
}

TEST_F(TextureFxTest, ADisablingScaleStopsTheOtherOscillators) {
  State().Delta = 10;
  // 1.45 + 0.1 = 1.55 passes the maximum, and style 8 disables the effect. Scaling is stepped
  // first, so rotation and alpha keep their start values and nothing is drawn.
  fx->SetScaling(1, 1.45f, 0.01f, 0.5f, 1.5f, 0, 8);
  fx->SetRotating(1, 10, 1, 0, 719, 0, 0);
  fx->SetAlphaFading(1, 100, 1, 0, 255, 0, 0);
  fx->Render(1);
  EXPECT_FALSE(fx->Enabled(1));
  EXPECT_FLOAT_EQ(Slot().Rotation.Value, 10);
  EXPECT_FLOAT_EQ(Slot().Alpha.Value, 100);
  EXPECT_EQ(Draws(), 0u);
}

TEST_F(TextureFxTest, SettersKeepValuesAndClampLimits) {
  fx->Configure(1, 0, 0, 2, 0, 0, 8, 8, 77);
  // A start value of -1 keeps the 77 given to Configure. Alpha limits are held to 0..255 and
  // rotation limits to 0..719, but scale limits are taken as given.
  fx->SetAlphaFading(1, -1, 1, -20, 300, 0, 0);
  EXPECT_FLOAT_EQ(Slot().Alpha.Value, 77);
  EXPECT_FLOAT_EQ(Slot().Alpha.Min, 0);
  EXPECT_FLOAT_EQ(Slot().Alpha.Max, 255);
  fx->SetRotating(1, 5, 1, -10, 800, 0, 0);
  EXPECT_FLOAT_EQ(Slot().Rotation.Min, 0);
  EXPECT_FLOAT_EQ(Slot().Rotation.Max, 719);
  fx->SetScaling(1, 2, 1, -3, 9, 0, 2.5f);  // style rounds to even: 2
  EXPECT_FLOAT_EQ(Slot().Scaling.Min, -3);
  EXPECT_EQ(Slot().Scaling.Style, 2);

  // Configure moves an index outside the table to the nearest end, 0 to 1 and 99 to 64. X and
  // Render raise error 9 for such an index instead.
  fx->Configure(0, 1, 2, 2, 0, 0, 8, 8);
  EXPECT_FLOAT_EQ(fx->X(1), 1);
  fx->Configure(99, 3, 4, 2, 0, 0, 8, 8);
  EXPECT_FLOAT_EQ(fx->GetXY(64).Y, 4);
  EXPECT_FALSE(Slot().Alpha.Active);  // Configure switched them off
  EXPECT_EQ(RaisedNumber([&] { fx->X(0); }), 9);
  EXPECT_EQ(RaisedNumber([&] { fx->Render(65); }), 9);
}

TEST_F(TextureFxTest, DrawsShadowThenQuad) {
  fx->Configure(1, 100.5f, 50.5f, 2, 4, 6, 21, 10, 200, 2, 1.5f, 1, 90, false, true);
  fx->SetShadow(1, 40, 2.5f, 3.5f);
  EXPECT_EQ(Slot().ShadowXOffset, 2);
  EXPECT_EQ(Slot().ShadowYOffset, 4);
  fx->Render(1);
  ASSERT_EQ(Draws(), 2u);
  const auto& shadow = recorder->draws[0].Quad;
  const auto& main = recorder->draws[1].Quad;
  // Extents: CLng(1.5 * 21 * 2) = 63 \ 2 = 31, CLng(10 * 2) \ 2 = 10.
  EXPECT_FLOAT_EQ(main.X, 69);
  EXPECT_FLOAT_EQ(main.Y, 40);
  EXPECT_FLOAT_EQ(shadow.X, 71);
  EXPECT_FLOAT_EQ(shadow.Y, 44);
  EXPECT_EQ(shadow.Color, 0x28000000u);
  EXPECT_EQ(main.Color, 0xC8FFFFFFu);
  EXPECT_FLOAT_EQ(main.ScaleX, 3);
  EXPECT_FLOAT_EQ(main.ScaleY, 2);
  EXPECT_FLOAT_EQ(main.CenterX, 10 * 1.5f * 2);
  EXPECT_FLOAT_EQ(main.CenterY, 10);
  EXPECT_FLOAT_EQ(main.Angle, State().RadianTable[90]);
  EXPECT_EQ(main.Source.Right, 25);
  EXPECT_EQ(main.Blend, platform::BlendMode::Additive);

  recorder->draws.clear();
  fx->Blend(1, false);
  fx->SetXY(1, 10.5f, 20.5f);
  // This effect is placed by its corner, so no half extent is taken off: 10.5 draws at 10.
  fx->Configure(2, 10.5f, 20.5f, 2, 0, 0, 8, 8);
  fx->SetShadow(2, 40, 2.5f, 3.5f);
  fx->Render(2);
  EXPECT_FLOAT_EQ(recorder->draws[0].Quad.X, 12);  // Int(2 + 10.5)
  EXPECT_FLOAT_EQ(recorder->draws[0].Quad.Y, 24);
  EXPECT_FLOAT_EQ(recorder->draws[1].Quad.X, 10);
  EXPECT_FALSE(State().AdditiveBlend);
}

}  // namespace
}  // namespace kwz::test
