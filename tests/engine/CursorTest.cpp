// The engine-drawn cursor of the frame end: where it lands, its shadow, colours and blend.
#include <gtest/gtest.h>

#include <vector>

#include <kwz210/Error.h>
#include <kwz210/Clock.h>
#include <kwz210/Mouse.h>
#include <kwz210/Scene.h>
#include "core/CoreState.h"
#include "core/InputSetup.h"
#include "core/Services.h"
#include "InputFixture.h"
#include "RaisedError.h"
#include "platform/Display.h"
#include "support/RecordingNull.h"

namespace kwz::test {
namespace {

// Has a size but no pixels; the tests only need its address, to tell which slot a quad was drawn
// from.
struct FakeTexture final : platform::GpuTexture {
  int32_t Width() const override { return 64; }
  int32_t Height() const override { return 64; }
};


// Points the shared engine state at a display that records quads, so tests can read what
// DrawCursor asked for. The state is global, so TearDown clears what a test set up before the next
// one runs.
class CursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CoreState& s = State();
    auto display = MakeRecordingDisplay();
    display_ = display.get();
    // The state keeps the display alive after SetUp returns, so the raw display_ pointer stays
    // valid until TearDown resets it.
    s.Display = display;
    // Slots 0 to 4 exist, but only slot 2 has a texture. Slot 3 serves as the empty slot, and 5 is
    // the first index past the end.
    s.TextureSlots.assign(5, TextureSlot{});
    s.TextureSlots[2].texture = std::make_shared<FakeTexture>();
    s.TextureSlots[2].loaded = true;
    s.Cursor = CursorRecord{};
    // Fractions, one of them negative, tell flooring from truncation: -0.5 floors to -1 but
    // truncates to 0.
    s.MouseX = 100.7f;
    s.MouseY = -0.5f;
  }
  void TearDown() override {
    State().AnimTable.Reset(0);
    State().Display.reset();
    State().TextureSlots.clear();
    State().Cursor = CursorRecord{};
  }

  RecordingDisplay* display_ = nullptr;
  std::shared_ptr<Mouse> mouse_ = detail::MakeService<Mouse>();
};

TEST_F(CursorTest, DrawsAtTheFlooredMousePosition) {
  mouse_->Activate(2, 24, 333, 24, 20, 1.0f, 200);
  DrawCursor();
  ASSERT_EQ(display_->quads.size(), 1u);
  const platform::QuadDraw& q = display_->quads[0];
  EXPECT_EQ(q.Texture, State().TextureSlots[2].texture.get());
  EXPECT_EQ(q.Source.Left, 24);
  EXPECT_EQ(q.Source.Top, 333);
  // Right and bottom are start plus size: 24 + 24 = 48 and 333 + 20 = 353. The rectangle is passed
  // on unclipped, although the fake texture is only 64 high.
  EXPECT_EQ(q.Source.Right, 48);
  EXPECT_EQ(q.Source.Bottom, 353);
  EXPECT_FLOAT_EQ(q.X, 100.0f);
  EXPECT_FLOAT_EQ(q.Y, -1.0f) << "floored, not truncated";
  EXPECT_FLOAT_EQ(q.ScaleX, 1.0f);
  EXPECT_FLOAT_EQ(q.ScaleY, 1.0f);
  EXPECT_FLOAT_EQ(q.Angle, 0.0f);
  EXPECT_FLOAT_EQ(q.CenterX, 0.0f);
  // The alpha of 200 is 0xC8 in the top byte; the white below it leaves the texture's colours
  // unchanged.
  EXPECT_EQ(q.Color, 0xC8FFFFFFu);
  EXPECT_EQ(q.Blend, platform::BlendMode::Normal);
  EXPECT_FALSE(State().AdditiveBlend);
}

TEST_F(CursorTest, TheShadowGoesFirstInBlackAtItsOffset) {
  mouse_->Activate(2, 0, 0, 16, 16, 1.0f, 255, true, 2.5f, -3.0f, 30, true);
  DrawCursor();
  ASSERT_EQ(display_->quads.size(), 2u);
  const platform::QuadDraw& shadow = display_->quads[0];
  const platform::QuadDraw& cursor = display_->quads[1];
  // The offset is added after flooring: 100 + 2.5 = 102.5. Flooring the sum would give 103.
  EXPECT_FLOAT_EQ(shadow.X, 102.5f);
  EXPECT_FLOAT_EQ(shadow.Y, -4.0f);
  EXPECT_EQ(shadow.Color, 0x1E000000u);
  EXPECT_FLOAT_EQ(cursor.X, 100.0f);
  EXPECT_EQ(cursor.Color, 0xFFFFFFFFu);
  EXPECT_EQ(shadow.Blend, platform::BlendMode::Additive);
  EXPECT_EQ(cursor.Blend, platform::BlendMode::Additive);
  EXPECT_TRUE(State().AdditiveBlend) << "the blend stays set for the next drawer";
}

TEST_F(CursorTest, NothingIsDrawnWhileDisabledOrFromAnEmptySlot) {
  // The last argument disables the cursor, so nothing is drawn although slot 2 has a texture.
  mouse_->Activate(2, 0, 0, 16, 16, 1.0f, 255, false, 2, 2, 30, false, false);
  DrawCursor();
  EXPECT_TRUE(display_->quads.empty());
  mouse_->Activate(3, 0, 0, 16, 16, 1.0f);
  DrawCursor();
  EXPECT_TRUE(display_->quads.empty());
}

TEST_F(CursorTest, ATextureIndexOutsideTheSlotsRaisesError9) {
  // Slot 0 exists in the vector but is refused like 5 and -1, so valid indexes run from 1 to 4.
  // Activate accepts the bad index; the error comes only when the cursor is drawn.
  for (int32_t bad : {0, 5, -1}) {
    mouse_->Activate(bad, 0, 0, 16, 16, 1.0f);
    EXPECT_EQ(RaisedNumber(DrawCursor), 9) << bad;
  }
  EXPECT_TRUE(display_->quads.empty());
}

TEST_F(CursorTest, TheFrameMovesTheMouseFromEventsAndDrawsTheCursorThere) {
  UseVirtualClock(1000);
  CoreState& s = State();
  s.Windowed = true;
  ASSERT_TRUE(init_di());
  // Drops events already queued, so that the motion pushed below is the only one the frame sees.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  s.MouseX = 100;
  s.MouseY = 100;
  s.MouseMinX = s.MouseMinY = 0;
  s.MouseMaxX = 639;
  s.MouseMaxY = 479;
  mouse_->Activate(2, 0, 0, 16, 16, 2.0f, 255, true);
  auto scene = detail::MakeService<Scene>();
  PushMotion(5, -3);
  scene->Begin();
  scene->Render();
  // Runs before the assertion, because a failed ASSERT leaves the test at once and would skip the
  // release.
  ReleaseDirectInput();
  ASSERT_EQ(display_->quads.size(), 2u);
  EXPECT_FLOAT_EQ(display_->quads[0].X, 112.0f) << "shadow";
  EXPECT_FLOAT_EQ(display_->quads[0].Y, 96.0f);
  // The speed of 2 doubles the motion: 100 + 5 * 2 = 110 across and 100 - 3 * 2 = 94 down. The
  // shadow lies 2 further on both axes by default.
  EXPECT_FLOAT_EQ(display_->quads[1].X, 110.0f);
  EXPECT_FLOAT_EQ(display_->quads[1].Y, 94.0f);
}

// An animation of three cells on a 16x16 grid at (8, 4): frame 1 on texture 2 cell
// (0, 0), frame 2 cell (1, 0), frame 3 on texture 4 cell (0, 2).
void DefineCursorAnimation(int32_t index) {
  // Sizes the table so that index is its last valid entry; the test of Animate relies on this when
  // it expects error 9 for index 3 after defining 2.
  State().AnimTable.Reset(index);
  AnimRecord& a = State().AnimTable[index];
  a.Defined = true;
  a.SrcX = 8;
  a.SrcY = 4;
  a.FrameWidth = 16;
  a.FrameHeight = 16;
  a.AnimLength = 3;
  const int32_t textures[] = {2, 2, 4}, xs[] = {0, 1, 0}, ys[] = {0, 0, 2};
  // Frames count from 1 while the local arrays count from 0, hence f - 1.
  for (int32_t f = 1; f <= 3; ++f) {
    a.Texture[f] = textures[f - 1];
    a.XFrame[f] = xs[f - 1];
    a.YFrame[f] = ys[f - 1];
  }
}

TEST_F(CursorTest, AnimateTakesTheFirstFrameOfTheAnimation) {
  DefineCursorAnimation(2);
  // Texture 1 and the 1x1 size are there to be overwritten, so the checks below show that Animate
  // took its values from the animation.
  mouse_->Activate(1, 0, 0, 1, 1, 1.0f);
  mouse_->Animate(2, 0.05f);
  const CursorRecord& c = State().Cursor;
  EXPECT_EQ(c.AnimMode, 1);
  EXPECT_EQ(c.AnimIndex, 2);
  EXPECT_FLOAT_EQ(c.AnimSpeed, 0.05f);
  EXPECT_FLOAT_EQ(c.Frame, 1.0f);
  EXPECT_EQ(c.Texture, 2);
  EXPECT_EQ(c.Width, 16);
  EXPECT_EQ(c.Height, 16);
  EXPECT_EQ(c.SrcX, 8);
  EXPECT_EQ(c.SrcY, 4);
  mouse_->Animate(2, 0.05f, false);
  EXPECT_EQ(c.AnimMode, 2);
  EXPECT_EQ(RaisedNumber([&] { mouse_->Animate(3, 0.05f); }), 9);
}

// The source cell and texture of each drawn cursor, frame by frame.
struct Cell {
  int32_t texture, left, top;
  bool operator==(const Cell&) const = default;
};

// Draws the cursor the given number of times and turns each recorded texture pointer back into its
// slot number, or 0 if no slot matches. The cursor must have no shadow and a loaded texture,
// because exactly one quad per draw is expected.
std::vector<Cell> DrawFrames(RecordingDisplay& display, int frames) {
  std::vector<Cell> cells;
  for (int i = 0; i < frames; ++i) {
    display.quads.clear();
    DrawCursor();
    EXPECT_EQ(display.quads.size(), 1u);
    const auto& slots = State().TextureSlots;
    int32_t texture = 0;
    for (size_t t = 0; t < slots.size(); ++t) {
      if (slots[t].texture.get() == display.quads[0].Texture) texture = static_cast<int32_t>(t);
    }
    cells.push_back({texture, display.quads[0].Source.Left, display.quads[0].Source.Top});
  }
  return cells;
}

TEST_F(CursorTest, ARepeatingCursorStepsThroughItsFramesOnDelta) {
  // Frame 3 uses slot 4, which SetUp leaves empty; without a texture there, that frame would draw
  // nothing.
  State().TextureSlots[4].texture = std::make_shared<FakeTexture>();
  DefineCursorAnimation(1);
  mouse_->Activate(2, 0, 0, 16, 16, 1.0f);
  mouse_->Animate(1, 0.025f);
  State().Delta = 20;  // half a frame per draw
  // Frame positions 1.5, 2, 2.5, 3, 3.5, then past 3 back to 1, ...
  const Cell f1{2, 8, 4}, f2{2, 25, 4}, f3{4, 8, 38};
  EXPECT_EQ(DrawFrames(*display_, 7), (std::vector<Cell>{f1, f2, f2, f3, f3, f1, f1}));
  EXPECT_EQ(State().Cursor.AnimMode, 1);
}

TEST_F(CursorTest, ACursorPlayedOnceStopsOnItsLastCell) {
  State().TextureSlots[4].texture = std::make_shared<FakeTexture>();
  DefineCursorAnimation(1);
  mouse_->Activate(2, 0, 0, 16, 16, 1.0f);
  mouse_->Animate(1, 0.05f, false);
  State().Delta = 20;  // a frame per draw
  const Cell f2{2, 25, 4}, f3{4, 8, 38};
  // Positions 2, 3, then 4: past the end the cursor stays on the last cell drawn.
  EXPECT_EQ(DrawFrames(*display_, 5), (std::vector<Cell>{f2, f3, f3, f3, f3}));
  EXPECT_EQ(State().Cursor.AnimMode, 0);
  // The position goes back to 1 while the source cell stays on frame 3. With the mode at 0, later
  // draws no longer step, so the picture holds.
  EXPECT_FLOAT_EQ(State().Cursor.Frame, 1.0f);
}

}  // namespace
}  // namespace kwz::test
