// Text.Render and the overlay text draw over a test display: defaults, shadows and their
// rectangles, format values, rounding of the rectangle and bad input.
#include <gtest/gtest.h>

#include <algorithm>

#include <kwz210/Error.h>
#include <kwz210/Numbers.h>
#include <kwz210/Clock.h>
#include <kwz210/Scene.h>
#include <kwz210/Text.h>
#include "core/CoreState.h"
#include "core/Services.h"
#include "core/TextDraw.h"
#include "platform/FontCache.h"
#include "support/RecordingNull.h"

namespace kwz {
namespace {

using platform::QuadDraw;

// Gives the state a 640 x 480 recording display and keeps a second reference to it, so a test can
// read the recorded quads. Text and Scene find the display through the state, not through this
// fixture.
class TextTest : public testing::Test {
 protected:
  void SetUp() override {
    display = test::MakeRecordingDisplay(640, 480);
    State().Display = display;
  }
  // The state belongs to the thread and outlives the fixture, so fonts, display and the overlay
  // switch would otherwise carry over into the next test.
  void TearDown() override {
    State().Fonts.reset();
    State().Display.reset();
    State().SceneInfo = false;
  }

  // The quads of one plain draw of text, for comparing with shadowed ones.
  std::vector<QuadDraw> Plain(const std::string& s, int32_t style) {
    // Cleared before the draw so that only this text is returned, and again after it so that the
    // caller's next draw starts at index 0.
    display->quads.clear();
    text->Render(100, 100, 200, 100, s, style);
    std::vector<QuadDraw> quads = display->quads;
    display->quads.clear();
    return quads;
  }

  std::shared_ptr<test::RecordingDisplay> display;
  std::shared_ptr<Text> text = detail::MakeService<Text>();
};

TEST_F(TextTest, RequiredArgumentsDrawWhiteEightPointArialLeftAndTop) {
  // Set beforehand so that the checks below show the draw itself going back to normal blending and
  // leaving the flag off.
  State().AdditiveBlend = true;
  text->Render(10, 20, 300, 50, "Hello");
  ASSERT_EQ(display->quads.size(), 5u);
  for (const QuadDraw& q : display->quads) {
    EXPECT_EQ(q.Color, 0xFFFFFFFFu);
    EXPECT_EQ(q.Blend, platform::BlendMode::Normal);
  }
  EXPECT_FALSE(State().AdditiveBlend);
  EXPECT_EQ(State().TextFontDesc.Name, "Arial");
  EXPECT_EQ(State().TextFontDesc.Size, 8);
  EXPECT_EQ(State().TextFormat, 0);
  const auto m = State().Fonts->Metrics({"Arial", 8, false, false});
  const auto h = State().Fonts->Glyph({"Arial", 8, false, false}, U'H');
  // The pen starts at the rectangle's left edge, 10, and the glyph's own bearing is added.
  // Vertically the baseline lies one ascent below the top, 20, and the glyph begins BearingY above
  // it.
  EXPECT_EQ(display->quads[0].X, 10 + h.BearingX);
  EXPECT_EQ(display->quads[0].Y, 20 + m.Ascent - h.BearingY);
}

// The shadow's rectangle keeps its right and bottom edges. With offsets 4 and 6 the rectangle
// 100..300 by 100..200 becomes 104..300 by 106..200, so its middle goes from (200, 150) to (202,
// 153). Centred text therefore moves by 2 and 3.
TEST_F(TextTest, ShadowIsDrawnFirstWithOnlyLeftAndTopMoved) {
  struct Case {
    int32_t style;
    float sx, sy;
    float dx, dy;  // expected displacement of the shadow's glyphs
  } cases[] = {
      {AlignLeft, 2, 0, 2, 0},
      {AlignLeft, 3, 4, 3, 4},
      {AlignRight, 3, 4, 0, 4},  // the right edge stays, so the text does not move across
      {AlignCenter, 4, 6, 2, 3},  // both edges of a centred line: half of each offset
  };
  for (const Case& c : cases) {
    const std::vector<QuadDraw> plain = Plain("Score 100", c.style);
    // Counted from a plain draw and not from the string's length, because the space yields no
    // quad.
    const size_t n = plain.size();
    ASSERT_GT(n, 0u);
    text->Render(100, 100, 200, 100, "Score 100", c.style, ARGB(255, 255, 255, 0), "Arial", 8, false, false, c.sx,
                 c.sy, ARGB(128, 0, 0, 255));
    ASSERT_EQ(display->quads.size(), 2 * n) << c.style;
    for (size_t i = 0; i < n; ++i) {
      // The first n quads are the shadow and the next n the text, in the same glyph order, so i
      // and n + i are the same glyph.
      const QuadDraw& shadow = display->quads[i];
      const QuadDraw& main = display->quads[n + i];
      EXPECT_EQ(shadow.Color, static_cast<uint32_t>(ARGB(128, 0, 0, 255)));
      EXPECT_EQ(main.Color, 0xFFFFFF00u);
      EXPECT_EQ(main.X, plain[i].X);
      EXPECT_EQ(main.Y, plain[i].Y);
      EXPECT_EQ(shadow.X - main.X, c.dx) << c.style;
      EXPECT_EQ(shadow.Y - main.Y, c.dy) << c.style;
    }
    display->quads.clear();
  }
}

TEST_F(TextTest, ShadowNeedsAnOffsetAndItsColourZeroIsOpaqueBlack) {
  const size_t n = Plain("Hi", AlignLeft).size();
  // Both offsets are zero, so the red shadow colour has no effect and the count stays at n.
  text->Render(0, 0, 100, 40, "Hi", AlignLeft, -1, "Arial", 8, false, false, 0, 0, ARGB(255, 255, 0, 0));
  EXPECT_EQ(display->quads.size(), n);
  display->quads.clear();
  // One non-zero offset is enough for a shadow. Its colour is left out here and comes out as
  // opaque black.
  text->Render(0, 0, 100, 40, "Hi", AlignLeft, -1, "Arial", 8, false, false, 0, 1);
  ASSERT_EQ(display->quads.size(), 2 * n);
  EXPECT_EQ(display->quads[0].Color, 0xFF000000u);
  EXPECT_EQ(display->quads[n].Color, 0xFFFFFFFFu);
}

TEST_F(TextTest, FormatStylesAndRectangleRounding) {
  // Pairs of a style and the format it must give. The values 7 and -1 are no known style and fall
  // back to 0, the same as left alignment.
  const std::pair<int32_t, int32_t> styles[] = {{AlignLeft, 0}, {AlignRight, 2}, {AlignCenter, 5}, {7, 0}, {-1, 0}};
  for (auto [style, format] : styles) {
    text->Render(0, 0, 100, 40, "x", style);
    EXPECT_EQ(State().TextFormat, format) << style;
  }
  // Style 7 lays out exactly as left alignment.
  EXPECT_EQ(Plain("Hi", 7).front().X, Plain("Hi", AlignLeft).front().X);

  // Right and bottom are rounded from the unrounded sums, not from the rounded left and top. In
  // the last case -2.5 + 5 = 2.5 gives 2, while the rounded left plus the width would give -2 + 5
  // = 3.
  struct Case {
    float left, top, width, height;
    SourceRectLong rect;
  } cases[] = {
      {10.5f, 11.5f, 100, 50, {10, 12, 110, 62}},  // halves go to the even neighbour
      {0.4f, 0.6f, 10.2f, 10.2f, {0, 1, 11, 11}},
      {-2.5f, -3.5f, 5, 5, {-2, -4, 2, 2}},
  };
  for (const Case& c : cases) {
    text->Render(c.left, c.top, c.width, c.height, "x");
    EXPECT_EQ(State().TextRect.Left, c.rect.Left);
    EXPECT_EQ(State().TextRect.Top, c.rect.Top);
    EXPECT_EQ(State().TextRect.Right, c.rect.Right);
    EXPECT_EQ(State().TextRect.Bottom, c.rect.Bottom);
  }
}

TEST_F(TextTest, BadInputDrawsSafely) {
  // Empty text draws nothing; a missing family falls back to the default face.
  text->Render(0, 0, 100, 40, "");
  EXPECT_TRUE(display->quads.empty());
  text->Render(0, 0, 300, 40, "Fallback", AlignLeft, -1, "No Such Font At All");
  EXPECT_EQ(display->quads.size(), 8u);
  EXPECT_TRUE(State().Fonts->Metrics({"No Such Font At All", 8, false, false}).Fallback);
  // Huge and negative sizes draw within bounds.
  display->quads.clear();
  text->Render(0, 0, 640, 480, "W", AlignCenter, -1, "Arial", 1000000);
  ASSERT_EQ(display->quads.size(), 1u);
  // A size of 1000000 still has to give a glyph no wider than the display's 640 pixels.
  EXPECT_LE(display->quads[0].Source.Right - display->quads[0].Source.Left, 640);
  EXPECT_NO_THROW(text->Render(0, 0, 640, 480, "W", AlignCenter, -1, "Arial", -20));
  // A rectangle beyond the Long range is an automation error, not undefined behaviour.
  try {
    // 3e9 is above 2147483647, the largest 32-bit value, so the left edge cannot be converted.
    // FAIL leaves the test if no error comes.
    text->Render(3e9f, 0, 10, 10, "x");
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), err::Overflow);
  }
}

TEST_F(TextTest, WithoutADisplayTheDrawRaisesObjectNotSet) {
  // Only the state's reference goes. The fixture still owns the display, but the draw looks for it
  // in the state.
  State().Display.reset();
  try {
    DrawOverlayText(10, 10, 400, 50, "FPS=60", 0, -1, "Arial", 8, false, false, 0, 0, 0);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), err::ObjectNotSet);
  }
}

TEST_F(TextTest, SceneOverlayLineIsDrawnByTheSameTextDraw) {
  UseVirtualClock();
  State().SceneInfo = true;
  // Leaves a centred, bold, italic 20-point font behind, so the checks below pass only if the
  // overlay sets its own font and format.
  text->Render(0, 0, 100, 40, "x", AlignCenter, -1, "Times New Roman", 20, true, true, 1, 1);
  display->quads.clear();
  detail::MakeService<Scene>()->Render();
  const std::string& line = State().SceneInfoText;
  // A match at position 0 means that the line begins with this text.
  ASSERT_EQ(line.rfind("FPS=", 0), 0u) << line;
  // One quad for every character but the spaces, white, from (10, 10) in 8-point Arial.
  const auto visible = static_cast<size_t>(std::count_if(line.begin(), line.end(), [](char c) { return c != ' '; }));
  ASSERT_EQ(display->quads.size(), visible);
  for (const QuadDraw& q : display->quads) EXPECT_EQ(q.Color, 0xFFFFFFFFu);
  EXPECT_EQ(State().TextFormat, 0);
  EXPECT_EQ(State().TextFontDesc.Name, "Arial");
  EXPECT_EQ(State().TextFontDesc.Size, 8);
  EXPECT_FALSE(State().TextFontDesc.Bold);
  // The overlay's rectangle is 400 wide and 50 high from (10, 10), which puts its right edge at
  // 410 and its bottom at 60.
  EXPECT_EQ(State().TextRect.Left, 10);
  EXPECT_EQ(State().TextRect.Right, 410);
  EXPECT_EQ(State().TextRect.Bottom, 60);
  const auto f = State().Fonts->Glyph({"Arial", 8, false, false}, U'F');
  EXPECT_EQ(display->quads[0].X, 10 + f.BearingX);
  EXPECT_EQ(display->quads[0].Y, 10 + State().Fonts->Metrics({"Arial", 8, false, false}).Ascent - f.BearingY);
}

}  // namespace
}  // namespace kwz
