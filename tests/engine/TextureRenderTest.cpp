// Texture drawing: the exact draw each member issues.
#include <kwz210/Error.h>
#include <kwz210/Texture.h>
#include "core/Services.h"
#include "core/TextureDraw.h"
#include "core/TextureSetup.h"
#include "engine/RaisedError.h"
#include "engine/TextureFixture.h"

namespace kwz::test {
namespace {

using platform::BlendMode;
using platform::QuadDraw;

// The drawing members run against a display that records each draw, and the tests check the
// recorded values. Slot 1 holds a 64 x 64 gradient, so a copy from the wrong place shows; slot 2
// is plain opaque blue, 16 x 16.
class TextureRender : public TextureFixture {
 protected:
  void SetUp() override {
    TextureFixture::SetUp();
    PutSlot(1, Gradient(64, 64));
    PutSlot(2, platform::Image(16, 16, 0xFF0000FF));
  }
  const QuadDraw& Quad(size_t i) {
    // This only notes the failure and goes on; at() then throws for a missing draw, so nothing is
    // read past the end.
    EXPECT_LT(i, recorder->draws.size());
    return recorder->draws.at(i).Quad;
  }
  // Expected angles come from the engine's own table, so a test checks which entry was picked and
  // not how exact it is.
  float Rad(int deg) { return State().RadianTable[static_cast<size_t>(deg)]; }
  std::shared_ptr<Texture> tex = detail::MakeService<Texture>();
};

// Compares everything in a quad but its texture, which tests check apart. The source is given as
// edges, so its right is left plus width.
void ExpectQuad(const QuadDraw& q, platform::IntRect src, float sx, float sy, float cx, float cy, float angle, float x,
                float y, uint32_t color, BlendMode blend) {
  EXPECT_EQ(q.Source.Left, src.Left);
  EXPECT_EQ(q.Source.Top, src.Top);
  EXPECT_EQ(q.Source.Right, src.Right);
  EXPECT_EQ(q.Source.Bottom, src.Bottom);
  EXPECT_FLOAT_EQ(q.ScaleX, sx);
  EXPECT_FLOAT_EQ(q.ScaleY, sy);
  EXPECT_FLOAT_EQ(q.CenterX, cx);
  EXPECT_FLOAT_EQ(q.CenterY, cy);
  EXPECT_FLOAT_EQ(q.Angle, angle);
  EXPECT_FLOAT_EQ(q.X, x);
  EXPECT_FLOAT_EQ(q.Y, y);
  EXPECT_EQ(q.Color, color);
  EXPECT_EQ(q.Blend, blend);
}

TEST_F(TextureRender, RenderFastPlacesTopLeftAndCentredQuads) {
  // The position is floored, and the centre (16, 16) is half the 32 x 32 size.
  tex->RenderFast(1, 0, 0, 32, 32, 100.7f, 50.2f);
  ExpectQuad(Quad(0), {0, 0, 32, 32}, 1, 1, 16, 16, Rad(0), 100, 50, 0xFFFFFFFF, BlendMode::Normal);
  EXPECT_EQ(Quad(0).Texture, SlotTexture(1));

  // Centred at scale 1.5: CLng(48) \ 2 = 24.
  tex->RenderFast(1, 4, 8, 32, 32, 100.7f, 50.2f, 128, 90, 1.5f, false, true);
  // The half extent comes off before the floor: 100.7 - 24 = 76.7 gives 76, and 50.2 - 24 = 26.2
  // gives 26. Alpha 128 is 0x80.
  ExpectQuad(Quad(1), {4, 8, 36, 40}, 1.5f, 1.5f, 24, 24, Rad(90), 76, 26, 0x80FFFFFF, BlendMode::Additive);
  EXPECT_TRUE(State().AdditiveBlend);  // left set

  // A 31-pixel quad centred at scale 1: CLng(31) \ 2 = 15; halves round to even: 12.5 -> 12.
  tex->RenderFast(1, 0, 0, 31, 25, 100, 100, 255, 0, 1.0f, false);
  EXPECT_FLOAT_EQ(Quad(2).X, 85);
  EXPECT_FLOAT_EQ(Quad(2).Y, 88);
  EXPECT_FALSE(State().AdditiveBlend);
  tex->RenderFast(1, 0, 0, 5, 5, 10, 10, 255, 0, 2.5f, false);  // CLng(12.5) = 12, \ 2 = 6
  EXPECT_FLOAT_EQ(Quad(3).X, 4);

  // Radians pass through unchanged.
  tex->RenderFast(1, 0, 0, 8, 8, 0, 0, 255, 1.25f, 1.0f, true, false, true);
  EXPECT_FLOAT_EQ(Quad(4).Angle, 1.25f);
  EXPECT_EQ(Quad(4).Source.Right, 8);
}

TEST_F(TextureRender, RotationsReadTheTableAndWrap) {
  struct Case {
    float rotate;
    int entry;
  };
  // Angles are floored first, so -0.5 becomes -1 and wraps to 359. 720 has an entry of its own,
  // while 725 wraps to 5. 1e9 leaves 280 after whole turns of 360, and -725 + 1080 = 355.
  const Case cases[] = {{359.9f, 359}, {720, 720}, {0.5f, 0}, {-1, 359}, {-0.5f, 359}, {725, 5}, {1e9f, 280}, {-725, 355}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rotate);
    // Emptied each time so that Quad(0) is this case's draw.
    recorder->draws.clear();
    tex->RenderFaster(1, 0, 0, 8, 8, 0, 0, 255, c.rotate);
    EXPECT_FLOAT_EQ(Quad(0).Angle, Rad(c.entry));
  }
  // NaN has no whole degree to look up and reads entry 0.
  EXPECT_FLOAT_EQ(draw::TableRadians(std::nan("")), Rad(0));
}

TEST_F(TextureRender, RenderDrawsItsShadowFirst) {
  // With the shadow arguments left out there is just the one draw.
  tex->Render(1, 0, 0, 20, 10, 50.5f, 60.5f);
  ASSERT_EQ(recorder->draws.size(), 1u);

  recorder->draws.clear();
  // The centre (20, 15) is half the main quad's scaled size, 20 * 2 by 10 * 3. The shadow lands at
  // 50 + 4.5 and 60 + 5.5. Alphas 200 and 40 become 0xC8 and 0x28.
  tex->Render(1, 2, 3, 20, 10, 50.5f, 60.5f, 200, 10, 20, 30, 45, 2, 3, true, 40, 4.5f, 5.5f, 1.5f, 0.5f, 30, true);
  ASSERT_EQ(recorder->draws.size(), 2u);
  // Shadow: black, own scale and rotation, main centre, offset added after the floor.
  ExpectQuad(Quad(0), {2, 3, 22, 13}, 1.5f, 0.5f, 20, 15, Rad(30), 54.5f, 65.5f, 0x28000000, BlendMode::Additive);
  ExpectQuad(Quad(1), {2, 3, 22, 13}, 2, 3, 20, 15, Rad(45), 50, 60, 0xC80A141E, BlendMode::Additive);

  // Centred: the shadow's offset goes inside the floor and its extent uses its own scale.
  recorder->draws.clear();
  tex->Render(1, 0, 0, 20, 10, 50.5f, 60.5f, 255, 255, 255, 255, 0, 2, 3, false, 40, 4.5f, 5.5f, 1.5f, 0.5f);
  EXPECT_FLOAT_EQ(Quad(0).X, 40);  // Int(50.5 - 30 \ 2 + 4.5) = 40
  EXPECT_FLOAT_EQ(Quad(0).Y, 64);  // Int(60.5 - 5 \ 2 + 5.5)
  EXPECT_FLOAT_EQ(Quad(1).X, 30);  // Int(50.5 - 40 \ 2)
  EXPECT_FLOAT_EQ(Quad(1).Y, 45);  // Int(60.5 - 30 \ 2)
  EXPECT_FALSE(State().AdditiveBlend);
}

TEST_F(TextureRender, FasterAndFastestAlwaysBlendNormally) {
  // Set beforehand to show that these members override the flag and don't take it over.
  State().AdditiveBlend = true;
  // Alpha 100.9 floors to 100, which is 0x64.
  tex->RenderFaster(1, 1, 2, 10, 12, 5.9f, 6.1f, 100.9f, 90);
  ExpectQuad(Quad(0), {1, 2, 11, 14}, 1, 1, 5, 6, Rad(90), 5, 6, 0x64FFFFFF, BlendMode::Normal);
  // Set again so that the last check holds for RenderFastest, whatever RenderFaster left in the
  // flag.
  State().AdditiveBlend = true;
  State().WhiteColor = static_cast<int32_t>(0xFFFFFFFE);  // the engine's white, whatever it is
  // -0.5 goes down to -1; cutting off the fraction would give 0.
  tex->RenderFastest(1, 1, 2, 10, 12, -0.5f, 6.1f);
  ExpectQuad(Quad(1), {1, 2, 11, 14}, 1, 1, 0, 0, 0, -1, 6, 0xFFFFFFFE, BlendMode::Normal);
  EXPECT_FALSE(State().AdditiveBlend);
}

TEST_F(TextureRender, ColourPartsAreFlooredAndHeldInRange) {
  // 127.9 floors to 0x7F, 300 is held at 255, and -5 and 0.99 both give 0.
  tex->Render(1, 0, 0, 8, 8, 0, 0, 127.9f, 300, -5, 0.99f);
  EXPECT_EQ(Quad(0).Color, 0x7FFF0000u);
  // 256 is held at 255; kept to its low byte it would become 0, fully transparent.
  tex->RenderFaster(1, 0, 0, 8, 8, 0, 0, 256);
  EXPECT_EQ(Quad(1).Color, 0xFFFFFFFFu);
}

TEST_F(TextureRender, SkewAndTransformDrawThroughTheMatrix) {
  // The scales 2 and 3 go to M11 and M22. The first skew, 0.5, goes to M21 and moves x with y; the
  // second, 0.25, goes to M12 and moves y with x.
  tex->RenderSkew(1, 0, 0, 20, 10, 100.5f, 50.5f, 2, 3, 0.5f, 0.25f, 255, 255, 0, 0, true, true);
  auto& d = recorder->draws.at(0);
  ASSERT_EQ(d.Type, platform::RecordedDraw::Kind::Affine);
  EXPECT_FLOAT_EQ(d.Affine.M11, 2);
  EXPECT_FLOAT_EQ(d.Affine.M12, 0.25f);
  EXPECT_FLOAT_EQ(d.Affine.M21, 0.5f);
  EXPECT_FLOAT_EQ(d.Affine.M22, 3);
  EXPECT_FLOAT_EQ(d.Affine.Dx, 100);
  EXPECT_FLOAT_EQ(d.Affine.Dy, 50);
  EXPECT_EQ(d.Affine.Color, 0xFFFF0000u);
  EXPECT_EQ(d.Affine.Blend, BlendMode::Additive);
  EXPECT_EQ(d.Affine.Source.Right, 20);
  EXPECT_FLOAT_EQ(State().SpriteTransform[15], 1.0f);  // untouched

  // Centred: the quad's middle (10, 5) lands on the given point, less what the floor of
  // the corner takes (77.5 -> 77, 32.5 -> 32).
  tex->RenderSkew(1, 0, 0, 20, 10, 100, 50, 2, 3, 0.5f, 0.25f, 255, 255, 255, 255, false);
  const auto& c = recorder->draws.at(1).Affine;
  EXPECT_FLOAT_EQ(c.Dx, 77);
  EXPECT_FLOAT_EQ(c.Dy, 32);
  EXPECT_FLOAT_EQ(c.M11 * 10 + c.M21 * 5 + c.Dx, 99.5f);
  EXPECT_FLOAT_EQ(c.M12 * 10 + c.M22 * 5 + c.Dy, 49.5f);

  // Elements 0, 1, 4 and 5 hold the 2 x 2 part, 12 and 13 the offset. The others stay zero, even
  // the last, and the offset keeps its fraction.
  std::array<float, 16> m{};
  m[0] = 1.5f;
  m[1] = 0.1f;
  m[4] = 0.2f;
  m[5] = 2.5f;
  m[12] = 7.25f;
  m[13] = 8.75f;
  tex->RenderTransform(2, 1, 1, 4, 4, m, 10);
  const auto& t = recorder->draws.at(2).Affine;
  EXPECT_FLOAT_EQ(t.M11, 1.5f);
  EXPECT_FLOAT_EQ(t.M12, 0.1f);
  EXPECT_FLOAT_EQ(t.M21, 0.2f);
  EXPECT_FLOAT_EQ(t.M22, 2.5f);
  EXPECT_FLOAT_EQ(t.Dx, 7.25f);
  EXPECT_FLOAT_EQ(t.Dy, 8.75f);
  EXPECT_EQ(t.Color, 0x0AFFFFFFu);
  EXPECT_EQ(t.Texture, SlotTexture(2));
}

TEST_F(TextureRender, BadSlotsRaiseInsteadOfDrawing) {
  struct Case {
    int32_t slot;
    int32_t error;
  };
  // 0, 33 and -4 are no slot numbers and raise 9. Slot 5 is a valid number with nothing in it,
  // which raises 91.
  for (const Case c : {Case{0, 9}, Case{33, 9}, Case{-4, 9}, Case{5, 91}}) {
    SCOPED_TRACE(c.slot);
    EXPECT_EQ(RaisedNumber([&] { tex->RenderFast(c.slot, 0, 0, 8, 8, 0, 0); }), c.error);
  }
  // Slot 1 is filled, so the error can only come from the missing display. This stays last, as no
  // draw works after it.
  State().Display.reset();
  EXPECT_EQ(RaisedNumber([&] { tex->RenderFastest(1, 0, 0, 8, 8, 0, 0); }), 91);  // no display
}

TEST_F(TextureRender, CopyToTextureCopiesPixelsUnchanged) {
  // Halves round to even, 1.5 to 2 and 0.5 to 0, and the width is added after rounding: 2 + 3 = 5,
  // where rounding 4.5 would give 4.
  tex->CopyToTexture(1, 1.5f, 0.5f, 3, 2, 2, 4.4f, 5.6f);  // left 2, top 0, right 5, bottom 2 -> (4, 6)
  const platform::Image& dst = *State().TextureSlots[2].pixels;
  const platform::Image& src = *State().TextureSlots[1].pixels;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const bool inside = x >= 4 && x < 7 && y >= 6 && y < 8;
      EXPECT_EQ(dst.At(x, y), inside ? src.At(x - 4 + 2, y - 6) : 0xFF0000FFu) << x << "," << y;
    }
  }
  // The renderer's texture was updated with them.
  EXPECT_EQ(static_cast<const MemoryTexture*>(SlotTexture(2))->Pixels().Pixels(), dst.Pixels());

  // A copy, not a reference, as dst keeps showing the slot's live pixels.
  const auto before = dst.Pixels();
  tex->CopyToTexture(2, 0, 0, 4, 4, 2, 8, 8);  // same slot: nothing
  EXPECT_EQ(dst.Pixels(), before);
  // Each pair breaks one bound: 62 + 3 passes the source's 64, 14 + 3 passes the destination's 16,
  // and -1 starts before the source.
  for (auto [sx, dx] : {std::pair{62.f, 0.f}, std::pair{0.f, 14.f}, std::pair{-1.f, 0.f}}) {
    EXPECT_EQ(RaisedNumber([&] { tex->CopyToTexture(1, sx, 0, 3, 3, 2, dx, 0); }), 5);
  }
  // The failing calls raised before they wrote a single pixel.
  EXPECT_EQ(dst.Pixels(), before);
}

TEST_F(TextureRender, RenderToTextureDrawsIntoATargetAndKeepsTheResult) {
  State().AdditiveBlend = true;
  tex->RenderToTexture(1, 0.5f, 1.5f, 8, 8, 2, 3.7f, 4.2f, 200, 90, 1.0f, true, true);
  ASSERT_EQ(recorder->draws.size(), 1u);
  // The draw went to a target, not to the frame; RenderFast's arguments with the
  // rounded source.
  EXPECT_NE(recorder->draws[0].Target, nullptr);
  // The source corner rounds to even, (0.5, 1.5) to (0, 2), while the place is floored, (3.7, 4.2)
  // to (3, 4).
  ExpectQuad(Quad(0), {0, 2, 8, 10}, 1, 1, 4, 4, Rad(90), 3, 4, 0xC8FFFFFF, BlendMode::Additive);
  EXPECT_EQ(recorder->target, nullptr);  // back on the frame
  // Unlike RenderFast, which leaves the flag as it drew, this ends with it off even after an
  // additive draw.
  EXPECT_FALSE(State().AdditiveBlend);
  // The slot holds what the target held: here the old pixels, as this display only records.
  EXPECT_EQ(State().TextureSlots[2].pixels->At(0, 0), 0xFF0000FFu);
  EXPECT_EQ(RaisedNumber([&] { tex->RenderToTexture(1, 0, 0, 8, 8, 9, 0, 0); }), 91);  // empty slot
  // The error must not leave a texture as the target, or later draws would miss the frame.
  EXPECT_EQ(recorder->target, nullptr);
}

}  // namespace
}  // namespace kwz::test
