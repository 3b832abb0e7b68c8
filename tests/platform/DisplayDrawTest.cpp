// Pixel tests of the draw primitives on the software renderer, through both quad paths.
#include <gtest/gtest.h>

#include <numbers>

#include "platform/DisplayFixture.h"

namespace kwz::test {
namespace {

using platform::AffineDraw;
using platform::BlendMode;
using platform::IntRect;
using platform::ScreenVertex;
using platform::Topology;

// Draws small pictures through a Display and checks single pixels of what it reads back, running
// each test once per quad path with a fresh display. A test typically fills the background with a
// known colour, draws, reads the frame and probes pixels just inside and just outside the expected
// edges. Colours are 0xAARRGGBB. Results are compared exactly where no rounding enters and through
// NearArgb where a blend or tint rounds. Textures are locals of the test bodies, so they are gone
// before the display that made them, which the fixture owns.
class DisplayDrawTest : public ::testing::TestWithParam<QuadPath> {
 protected:
  std::unique_ptr<Display> display = MakeDisplay(GetParam());
};

INSTANTIATE_TEST_SUITE_P(Paths, DisplayDrawTest, ::testing::Values(QuadPath::Copy, QuadPath::Geometry),
                         [](const auto& info) {
                           // Names the runs by path instead of by index. A further path in the
                           // list would need a name of its own here: it would otherwise be called
                           // Geometry too, and gtest rejects duplicate names.
                           return info.param == QuadPath::Copy ? std::string("Copy")
                                                               : std::string("Geometry");
                         });

// Without this, a display that quietly settled on another path would let both runs of the suite
// test the same code.
TEST_P(DisplayDrawTest, ChosenPathIsTheOneAsked) { EXPECT_EQ(display->Quads(), GetParam()); }

TEST_P(DisplayDrawTest, NormalBlendMixesBySourceAlpha) {
  Image image(4, 1);
  image.At(0, 0) = 0xFF102030;  // opaque: replaces
  image.At(1, 0) = 0x00FFFFFF;  // transparent: leaves the background
  image.At(2, 0) = 0x80FF0000;  // half: mixes
  image.At(3, 0) = 0xFF0000FF;
  auto texture = display->CreateTexture(image);
  display->Clear(0xFF00FF00);
  // Four texels from x = 5 land on pixels 5 to 8 of row 7, so 4, 9 and row 8 must keep the
  // background.
  display->Draw(WholeOf(*texture, 5, 7));
  const Image out = display->ReadPixels();
  EXPECT_EQ(out.At(5, 7), 0xFF102030u);
  EXPECT_EQ(out.At(6, 7), 0xFF00FF00u);
  // Alpha 0x80 is 128/255: red gives 255 * 128/255 = 0x80, and the green behind keeps 255 *
  // 127/255 = 0x7F.
  EXPECT_TRUE(NearArgb(out.At(7, 7), 0xFF807F00u, 2));
  EXPECT_EQ(out.At(8, 7), 0xFF0000FFu);
  EXPECT_EQ(out.At(4, 7), 0xFF00FF00u);
  EXPECT_EQ(out.At(9, 7), 0xFF00FF00u);
  EXPECT_EQ(out.At(5, 8), 0xFF00FF00u);
}

TEST_P(DisplayDrawTest, AdditiveBlendAddsAndSaturates) {
  Image image(3, 1);
  image.At(0, 0) = 0xFF102030;
  image.At(1, 0) = 0xFFF0F0F0;  // saturates
  image.At(2, 0) = 0x00FFFFFF;  // no alpha: adds nothing
  auto texture = display->CreateTexture(image);
  display->Clear(0xFF203040);
  QuadDraw d = WholeOf(*texture, 2, 2);
  d.Blend = BlendMode::Additive;
  display->Draw(d);
  const Image out = display->ReadPixels();
  // Channel by channel: 0x10 + 0x20 = 0x30, 0x20 + 0x30 = 0x50, 0x30 + 0x40 = 0x70.
  EXPECT_EQ(out.At(2, 2), 0xFF305070u);
  // 0xF0 + 0x20 is 0x110, which must stop at 0xFF and not wrap to 0x10.
  EXPECT_EQ(out.At(3, 2), 0xFFFFFFFFu);
  EXPECT_EQ(out.At(4, 2), 0xFF203040u);
}

// The engine passes a rotation of 90 whole degrees as 3*pi/2 radians; on screen it
// must be a quarter turn clockwise: the red top-left quarter ends top-right.
TEST_P(DisplayDrawTest, ThreeHalvesPiTurnsClockwise) {
  auto texture = display->CreateTexture(Quarters());
  display->Clear(0xFF000000);
  QuadDraw d = WholeOf(*texture, 10, 10);
  // The centre is counted from the quad's own corner, so the pivot is (14, 14), the middle of the
  // picture, and the turned picture covers the same pixels 10 to 17.
  d.CenterX = d.CenterY = 4;
  d.Angle = static_cast<float>(3 * std::numbers::pi / 2);
  display->Draw(d);
  const Image out = display->ReadPixels();
  EXPECT_EQ(out.At(11, 11), 0xFF0000FFu);  // top-left: was bottom-left (blue)
  EXPECT_EQ(out.At(16, 11), 0xFFFF0000u);  // top-right: was top-left (red)
  EXPECT_EQ(out.At(16, 16), 0xFF00FF00u);  // bottom-right: was top-right (green)
  EXPECT_EQ(out.At(11, 16), 0xFFFFFFFFu);  // bottom-left: was bottom-right (white)
}

TEST_P(DisplayDrawTest, RotationTurnsAboutTheCentreGiven) {
  auto texture = display->CreateTexture(Quarters());
  display->Clear(0xFF000000);
  // A half turn about the top-left corner puts the picture up and to the left of it.
  QuadDraw d = WholeOf(*texture, 20, 20);
  // The centre stays at its default, the corner (20, 20). The half turn moves the picture to
  // pixels 12 to 19: pixel 18 has its middle at 18.5, which mirrors to 21.5, texel 1.
  d.Angle = static_cast<float>(std::numbers::pi);
  display->Draw(d);
  const Image out = display->ReadPixels();
  EXPECT_EQ(out.At(18, 18), 0xFFFF0000u);  // red now nearest the corner
  EXPECT_EQ(out.At(13, 13), 0xFFFFFFFFu);
  EXPECT_EQ(out.At(13, 18), 0xFF00FF00u);
  // Where the picture would lie without the turn.
  EXPECT_EQ(out.At(21, 21), 0xFF000000u);
}

TEST_P(DisplayDrawTest, NegativeScaleMirrorsBackFromTheCorner) {
  auto texture = display->CreateTexture(Quarters());
  display->Clear(0xFF000000);
  QuadDraw d = WholeOf(*texture, 30, 10);
  // The quad runs left from X, over pixels 22 to 29. Pixel 28 lies 1.5 from the corner and shows
  // texel 1; pixel 23 lies 6.5 away and shows texel 6.
  d.ScaleX = -1;
  display->Draw(d);
  d.X = 30;
  d.Y = 30;
  d.ScaleX = 1;
  // Eight rows doubled reach up from y = 30 over rows 14 to 29, clear of the first picture's
  // columns. Row 27 shows texel (30 - 27.5) / 2 = 1.25, still in the red quarter.
  d.ScaleY = -2;  // mirrored upwards and doubled
  display->Draw(d);
  const Image out = display->ReadPixels();
  // Mirrored left of x = 30: red on the right now.
  EXPECT_EQ(out.At(28, 11), 0xFFFF0000u);
  EXPECT_EQ(out.At(23, 11), 0xFF00FF00u);
  EXPECT_EQ(out.At(23, 16), 0xFFFFFFFFu);
  EXPECT_EQ(out.At(30, 11), 0xFF000000u);
  // Mirrored above y = 30 at double height: blue-white on top.
  EXPECT_EQ(out.At(31, 16), 0xFF0000FFu);
  EXPECT_EQ(out.At(31, 27), 0xFFFF0000u);
  EXPECT_EQ(out.At(36, 27), 0xFF00FF00u);
  EXPECT_EQ(out.At(31, 13), 0xFF000000u);
}

TEST_P(DisplayDrawTest, ScaleGrowsFromTheTopLeftCorner) {
  auto texture = display->CreateTexture(Quarters());
  display->Clear(0xFF000000);
  QuadDraw d = WholeOf(*texture, 4, 4);
  // Eight texels become 16 pixels, 4 to 19, so 20 is the first one outside.
  d.ScaleX = d.ScaleY = 2;
  display->Draw(d);
  const Image out = display->ReadPixels();
  EXPECT_EQ(out.At(5, 5), 0xFFFF0000u);
  EXPECT_EQ(out.At(18, 5), 0xFF00FF00u);
  EXPECT_EQ(out.At(18, 18), 0xFFFFFFFFu);
  EXPECT_EQ(out.At(20, 20), 0xFF000000u);
  EXPECT_EQ(out.At(3, 3), 0xFF000000u);
}

TEST_P(DisplayDrawTest, ColorModulatesColourAndAlpha) {
  Image image(2, 1);
  image.At(0, 0) = 0xFFFFFFFF;
  image.At(1, 0) = 0xFF8040C0;
  auto texture = display->CreateTexture(image);
  display->Clear(0xFF000000);
  QuadDraw d = WholeOf(*texture, 1, 1);
  d.Color = 0xFF80FF40;  // opaque tint
  display->Draw(d);
  d.Y = 3;
  d.Color = 0x80FFFFFF;  // half alpha over black
  display->Draw(d);
  const Image out = display->ReadPixels();
  EXPECT_TRUE(NearArgb(out.At(1, 1), 0xFF80FF40u, 1));
  // The tint multiplies each channel: 0x80 * 0x80 / 0xFF is about 0x40, 0x40 * 0xFF / 0xFF stays
  // 0x40, and 0xC0 * 0x40 / 0xFF is about 0x30.
  EXPECT_TRUE(NearArgb(out.At(2, 1), 0xFF404030u, 1));
  EXPECT_TRUE(NearArgb(out.At(1, 3), 0xFF808080u, 2));
  // Half alpha over black halves each channel: 0x80, 0x40, 0xC0 become 0x40, 0x20, 0x60.
  EXPECT_TRUE(NearArgb(out.At(2, 3), 0xFF402060u, 2));
}

TEST_P(DisplayDrawTest, SourceRectangleSelectsPartOfTheTexture) {
  auto texture = display->CreateTexture(Quarters());
  display->Clear(0xFF000000);
  QuadDraw d = WholeOf(*texture, 2, 2);
  // The last two numbers are the right and bottom edges, not a size: this is 4 x 4 texels, drawn
  // on pixels 2 to 5.
  d.Source = {4, 4, 8, 8};  // the white quarter alone
  display->Draw(d);
  const Image out = display->ReadPixels();
  EXPECT_EQ(out.At(2, 2), 0xFFFFFFFFu);
  EXPECT_EQ(out.At(5, 5), 0xFFFFFFFFu);
  EXPECT_EQ(out.At(6, 6), 0xFF000000u);
}

TEST_P(DisplayDrawTest, ClipLimitsDrawsAndClears) {
  Image white(16, 16, 0xFFFFFFFF);
  auto texture = display->CreateTexture(white);
  display->Clear(0xFF000000);
  // Right and bottom are exclusive: columns 4 to 7 and rows 4 to 9 are open to drawing.
  display->SetClip(IntRect{4, 4, 8, 10});
  display->Draw(WholeOf(*texture, 0, 0));
  display->SetClip(IntRect{20, 20, 22, 22});
  display->Clear(0xFF0000FF);
  // Zero width means that nothing may be drawn; lifting the clip is what std::nullopt does. Both
  // the draw and the clear below would otherwise colour (30, 30).
  display->SetClip(IntRect{30, 30, 30, 40});  // empty: nothing at all
  display->Draw(WholeOf(*texture, 26, 26));
  display->Clear(0xFFFF0000);
  display->SetClip(std::nullopt);
  const Image out = display->ReadPixels();
  EXPECT_EQ(out.At(4, 4), 0xFFFFFFFFu);
  EXPECT_EQ(out.At(7, 9), 0xFFFFFFFFu);
  EXPECT_EQ(out.At(8, 9), 0xFF000000u);
  EXPECT_EQ(out.At(7, 10), 0xFF000000u);
  EXPECT_EQ(out.At(3, 4), 0xFF000000u);
  EXPECT_EQ(out.At(21, 21), 0xFF0000FFu);
  EXPECT_EQ(out.At(22, 21), 0xFF000000u);
  EXPECT_EQ(out.At(0, 0), 0xFF000000u);
  EXPECT_EQ(out.At(30, 30), 0xFF000000u);
  EXPECT_EQ(out.At(40, 40), 0xFF000000u);
}

TEST_P(DisplayDrawTest, AffineDrawSkews) {
  Image white(4, 4, 0xFFFFFFFF);
  auto texture = display->CreateTexture(white);
  display->Clear(0xFF000000);
  // A source point (u, v) lands at x = Dx + M11 * u + M21 * v, y = Dy + M22 * v. Pixel row 16 has
  // v = 6.5 / 2 = 3.25, so it spans x from 16.5 to 24.5, while row 10 spans 10.5 to 18.5.
  AffineDraw d;
  d.Texture = texture.get();
  d.Source = {0, 0, 4, 4};
  d.M11 = 2;  // twice as wide
  d.M21 = 2;  // each row down moves two right
  d.M22 = 2;
  d.Dx = 10;
  d.Dy = 10;
  display->Draw(d);
  const Image out = display->ReadPixels();
  EXPECT_EQ(out.At(11, 10), 0xFFFFFFFFu);
  EXPECT_EQ(out.At(11, 16), 0xFF000000u);  // the bottom rows moved right
  EXPECT_EQ(out.At(20, 16), 0xFFFFFFFFu);
  EXPECT_EQ(out.At(20, 10), 0xFF000000u);
}

TEST_P(DisplayDrawTest, TrianglesInEveryTopologyFillTheSameSquare) {
  const ScreenVertex tl{10, 10, 0xFFFF0000}, tr{20, 10, 0xFFFF0000};
  const ScreenVertex bl{10, 20, 0xFFFF0000}, br{20, 20, 0xFFFF0000};
  struct Case {
    Topology shape;
    std::vector<ScreenVertex> vertices;
  };
  // The strip zigzags between top and bottom while the fan goes round the edge, so the fan splits
  // the square along the other diagonal. The four inner probes lie near all four corners, so a
  // missing triangle shows whichever way the square is split.
  const Case cases[] = {{Topology::List, {tl, tr, bl, tr, br, bl}},
                        {Topology::Strip, {tl, tr, bl, br}},
                        {Topology::Fan, {tl, tr, br, bl}}};
  for (const Case& c : cases) {
    // Cleared for each shape, or the square of the one before would hide a missing triangle.
    display->Clear(0xFF000000);
    display->DrawTriangles(c.vertices, nullptr, BlendMode::Normal, c.shape);
    const Image out = display->ReadPixels();
    SCOPED_TRACE(static_cast<int>(c.shape));
    EXPECT_EQ(out.At(11, 11), 0xFFFF0000u);
    EXPECT_EQ(out.At(18, 12), 0xFFFF0000u);
    EXPECT_EQ(out.At(12, 18), 0xFFFF0000u);
    EXPECT_EQ(out.At(18, 18), 0xFFFF0000u);
    EXPECT_EQ(out.At(21, 15), 0xFF000000u);
    EXPECT_EQ(out.At(9, 15), 0xFF000000u);
  }
}

TEST_P(DisplayDrawTest, TexturedTrianglesSampleTheTexture) {
  auto texture = display->CreateTexture(Quarters());
  display->Clear(0xFF000000);
  // The last two numbers of a vertex are texture coordinates from 0 to 1, not texels. The picture
  // is stretched to 16 x 16, and the probes stay well away from the seams at 8.
  const std::vector<ScreenVertex> strip{{0, 0, 0xFFFFFFFF, 0, 0},
                                        {16, 0, 0xFFFFFFFF, 1, 0},
                                        {0, 16, 0xFFFFFFFF, 0, 1},
                                        {16, 16, 0xFFFFFFFF, 1, 1}};
  display->DrawTriangles(strip, texture.get(), BlendMode::Normal, Topology::Strip);
  const Image out = display->ReadPixels();
  EXPECT_EQ(out.At(2, 2), 0xFFFF0000u);
  EXPECT_EQ(out.At(13, 2), 0xFF00FF00u);
  EXPECT_EQ(out.At(2, 13), 0xFF0000FFu);
  EXPECT_EQ(out.At(13, 13), 0xFFFFFFFFu);
}

TEST_P(DisplayDrawTest, LinesJoinThePointsInTurn) {
  display->Clear(0xFF000000);
  const std::vector<ScreenVertex> points{
      {5, 5, 0xFFFF0000}, {15, 5, 0xFF00FF00}, {15, 15, 0xFF00FF00}};
  display->DrawLines(points, BlendMode::Normal);
  const Image out = display->ReadPixels();
  EXPECT_EQ(out.At(10, 5), 0xFFFF0000u);  // the first segment takes its first colour
  EXPECT_EQ(out.At(15, 10), 0xFF00FF00u);
  // On the straight line from the last point back to the first: the path must not be closed.
  EXPECT_EQ(out.At(10, 10), 0xFF000000u);
}

// Draws keep their order, also when quads are gathered into batches.
TEST_P(DisplayDrawTest, LaterDrawsCoverEarlierOnes) {
  auto red = display->CreateTexture(Image(8, 8, 0xFFFF0000));
  auto blue = display->CreateTexture(Image(8, 8, 0xFF0000FF));
  display->Clear(0xFF000000);
  display->Draw(WholeOf(*red, 0, 0));
  display->Draw(WholeOf(*blue, 4, 0));
  // Red comes back after blue on purpose: gathering quads by texture alone would put both reds
  // under the blue, and (9, 1) would turn blue.
  display->Draw(WholeOf(*red, 8, 0));
  const std::vector<ScreenVertex> tri{{0, 4, 0xFF00FF00}, {20, 4, 0xFF00FF00}, {0, 8, 0xFF00FF00}};
  display->DrawTriangles(tri, nullptr, BlendMode::Normal);
  // Covers the triangle's lower left part, so quads drawn after triangles must not join the batch
  // from before them.
  display->Draw(WholeOf(*blue, 0, 6));
  const Image out = display->ReadPixels();
  EXPECT_EQ(out.At(5, 1), 0xFF0000FFu);
  EXPECT_EQ(out.At(9, 1), 0xFFFF0000u);
  EXPECT_EQ(out.At(1, 4), 0xFF00FF00u);
  EXPECT_EQ(out.At(1, 7), 0xFF0000FFu);
}

TEST_P(DisplayDrawTest, TargetTextureTakesDrawsAndIsDrawnInTurn) {
  auto source = display->CreateTexture(Quarters());
  auto target = display->CreateTargetTexture(16, 16);
  EXPECT_EQ(display->ReadPixels(target.get()).At(3, 3), 0u);  // starts transparent
  display->SetRenderTarget(target.get());
  display->Draw(WholeOf(*source, 8, 8));
  // Back to the frame before the target is used as a source, or it would be drawn into itself.
  display->SetRenderTarget(nullptr);
  const Image inside = display->ReadPixels(target.get());
  EXPECT_EQ(inside.At(8, 8), 0xFFFF0000u);
  EXPECT_EQ(inside.At(15, 15), 0xFFFFFFFFu);
  EXPECT_EQ(inside.At(7, 7), 0u);

  display->Clear(0xFF000000);
  display->Draw(WholeOf(*target, 20, 20));
  const Image out = display->ReadPixels();
  // The target's pixel (8, 8), moved by 20.
  EXPECT_EQ(out.At(28, 28), 0xFFFF0000u);
  EXPECT_EQ(out.At(24, 24), 0xFF000000u);  // its transparent part shows the frame

  // A target can be loaded with exact pixels (half-transparent ones untouched by any
  // blend) and then drawn over.
  Image exact(16, 16, 0x40806040);
  display->UpdateTexture(*target, exact);
  display->SetRenderTarget(target.get());
  display->Draw(WholeOf(*source, 0, 0));
  display->SetRenderTarget(nullptr);
  const Image loaded = display->ReadPixels(target.get());
  // Outside the 8 x 8 picture drawn at the corner, so it must hold the loaded value bit for bit,
  // alpha included.
  EXPECT_EQ(loaded.At(10, 10), 0x40806040u);
  EXPECT_EQ(loaded.At(1, 1), 0xFFFF0000u);
}

TEST_P(DisplayDrawTest, TextureGoneBeforeItsDrawReachedTheRendererStillShows) {
  display->Clear(0xFF000000);
  {
    auto texture = display->CreateTexture(Image(4, 4, 0xFF00FF00));
    // The draw may still be waiting when the texture's owner goes at the end of this block, and
    // the read below must show it all the same.
    display->Draw(WholeOf(*texture, 1, 1));
  }
  EXPECT_EQ(display->ReadPixels().At(2, 2), 0xFF00FF00u);
}

}  // namespace
}  // namespace kwz::test
