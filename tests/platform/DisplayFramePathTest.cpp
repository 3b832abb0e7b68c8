// Where the frame is drawn: straight to the window while nothing needs more, else into
// the frame target, which is then presented with the gamma applied. Both give the same
// picture, and a frame that turns out to need the target on its present moves there.
#include <gtest/gtest.h>

#include <numbers>

#include "platform/DisplayFixture.h"
#include "platform/Events.h"
#include "platform/SdlDisplay.h"

namespace kwz::test {
namespace {

using platform::AffineDraw;
using platform::BlendMode;
using platform::ScreenVertex;

constexpr uint32_t kBack = 0xFF203040;

// Every kind of draw: plain, tinted over it, additive, a quarter turn, a free turn,
// mirrored, a skew, coloured triangles and a line.
void DrawScene(Display& d, const platform::GpuTexture& t) {
  d.Clear(kBack);
  QuadDraw q = WholeOf(t, 2, 2);
  d.Draw(q);
  q = WholeOf(t, 6, 4);
  q.Color = 0xA0FF8040;
  d.Draw(q);
  q = WholeOf(t, 9, 2);
  q.Blend = BlendMode::Additive;
  d.Draw(q);
  q = WholeOf(t, 20, 2);
  q.CenterX = q.CenterY = 4;
  q.Angle = static_cast<float>(3 * std::numbers::pi / 2);
  d.Draw(q);
  q.X = 32;
  q.Angle = 0.5f;
  d.Draw(q);
  q = WholeOf(t, 10, 20);
  q.ScaleX = -1;
  d.Draw(q);
  AffineDraw a;
  a.Texture = &t;
  a.Source = {0, 0, 8, 8};
  a.M21 = 0.5f;
  a.M12 = 0.25f;
  a.Dx = 14;
  a.Dy = 12;
  d.Draw(a);
  const ScreenVertex tri[] = {{40, 20, 0x80FF0000}, {47, 20, 0x8000FF00}, {40, 31, 0x800000FF}};
  d.DrawTriangles(tri, nullptr, BlendMode::Normal);
  const ScreenVertex line[] = {{0, 31, 0xFFFFFFFF}, {30, 31, 0xFFFFFFFF}};
  d.DrawLines(line, BlendMode::Additive);
}

TEST(DisplayFramePath, StraightToTheWindowOrThroughTheTargetTheFrameIsTheSame) {
  auto display = MakeDisplay();
  auto& sdl = dynamic_cast<platform::SdlDisplay&>(*display);
  auto texture = display->CreateTexture(SeeThroughGradient());

  // A window of the frame's size at gamma 1: drawn straight to it, shown as drawn.
  EXPECT_TRUE(sdl.DrawsToWindow());
  DrawScene(*display, *texture);
  const Image frame = display->ReadPixels();
  EXPECT_EQ(frame.At(3, 3) >> 24, 0xFFu);
  display->Present(1.0f);
  ExpectSamePicture(sdl.ReadPresented(), frame);
  ExpectSamePicture(display->ReadPixels(), frame);  // read after its present: still that frame

  // Gamma asked for only at the present: the frame moves to the target to be shown.
  DrawScene(*display, *texture);
  display->Present(0.5f);
  const Image halfShown = sdl.ReadPresented();
  ExpectSamePicture(display->ReadPixels(), frame);
  for (int32_t y = 0; y < frame.Height(); ++y) {
    for (int32_t x = 0; x < frame.Width(); ++x) {
      const uint32_t p = frame.At(x, y);
      const uint32_t half = 0xFF000000u | ((p >> 17) & 0x7F) << 16 | ((p >> 9) & 0x7F) << 8 | ((p >> 1) & 0x7F);
      ASSERT_TRUE(NearArgb(halfShown.At(x, y), half, 1)) << x << "," << y;
    }
  }

  // While gamma stays the frame is drawn into the target from the start: same pixels.
  EXPECT_FALSE(sdl.DrawsToWindow());
  DrawScene(*display, *texture);
  ExpectSamePicture(display->ReadPixels(), frame);
  display->Present(0.5f);
  ExpectSamePicture(sdl.ReadPresented(), halfShown);

  // Back at gamma 1 the target's frame is shown as drawn, and the window takes the next.
  DrawScene(*display, *texture);
  display->Present(1.0f);
  ExpectSamePicture(sdl.ReadPresented(), frame);
  ExpectSamePicture(display->ReadPixels(), frame);
  EXPECT_TRUE(sdl.DrawsToWindow());
}

TEST(DisplayFramePath, AWindowResizedDuringAFrameShowsItScaled) {
  auto display = MakeDisplay(QuadPath::Auto, 64, 16);
  auto& sdl = dynamic_cast<platform::SdlDisplay&>(*display);
  ASSERT_TRUE(sdl.DrawsToWindow());
  display->Clear(0xFFFFFFFF);
  SDL_SetWindowSize(sdl.Window(), 128, 128);
  platform::PumpEvents();
  display->Present();
  const Image shown = sdl.ReadPresented();
  ASSERT_EQ(shown.Width(), 128);
  // 128 x 32 in the middle, black bars above and below.
  EXPECT_EQ(shown.At(0, 49), 0xFFFFFFFFu);
  EXPECT_EQ(shown.At(127, 78), 0xFFFFFFFFu);
  EXPECT_EQ(shown.At(64, 46), 0xFF000000u);
  EXPECT_EQ(shown.At(64, 81), 0xFF000000u);
  // A scaled window keeps the frame target.
  EXPECT_FALSE(sdl.DrawsToWindow());
  EXPECT_EQ(display->ReadPixels().At(63, 15), 0xFFFFFFFFu);
}

// Upright quads that land texel on pixel give one picture whether copied or gathered
// into triangles.
TEST(DisplayFramePath, CopiesAndTrianglesDrawExactQuadsAlike) {
  Image pictures[2];
  const QuadPath paths[] = {QuadPath::Copy, QuadPath::Geometry};
  for (size_t i = 0; i < 2; ++i) {
    auto display = MakeDisplay(paths[i]);
    auto texture = display->CreateTexture(SeeThroughGradient());
    display->Clear(kBack);
    QuadDraw q = WholeOf(*texture, 2, 2);
    display->Draw(q);
    q = WholeOf(*texture, 6, 4);
    q.Color = 0xA0FF8040;
    display->Draw(q);
    q = WholeOf(*texture, 9, 2);
    q.Blend = BlendMode::Additive;
    display->Draw(q);
    // (Not a quarter turn: SDL's software triangles sample those off by a texel.)
    q = WholeOf(*texture, 10, 20);
    q.ScaleX = -1;
    q.ScaleY = -1;
    display->Draw(q);
    pictures[i] = display->ReadPixels();
  }
  EXPECT_NE(pictures[0].At(3, 3), kBack);
  ExpectSamePicture(pictures[1], pictures[0]);
}

}  // namespace
}  // namespace kwz::test
