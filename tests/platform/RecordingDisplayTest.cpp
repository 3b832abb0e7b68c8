// The recording wrapper: each draw is kept with the blend, clip and target in force, and
// every call still reaches the display inside.
#include "platform/RecordingDisplay.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/NullDisplay.h"

namespace kwz::platform {
namespace {

// Builds a recorder around a 200 x 100 NullDisplay for each test, so a test can compare what was
// recorded with what arrived inside.
class RecordingDisplayTest : public testing::Test {
 protected:
  RecordingDisplayTest() {
    auto null = std::make_unique<NullDisplay>(200, 100);
    // The address is taken before the move, which leaves null empty. The recorder owns the
    // display, so inner is valid only while display lives.
    inner = null.get();
    display = std::make_unique<RecordingDisplay>(std::move(null));
  }
  NullDisplay* inner = nullptr;
  std::unique_ptr<RecordingDisplay> display;
};

TEST_F(RecordingDisplayTest, RecordsEachDrawWithTheStateInForce) {
  auto texture = display->CreateTexture(Image(4, 4));
  auto target = display->CreateTargetTexture(16, 16);
  QuadDraw quad;
  quad.Texture = texture.get();
  quad.Blend = BlendMode::Additive;
  quad.X = 5;
  display->Draw(quad);
  display->SetClip(IntRect{1, 2, 3, 4});
  AffineDraw affine;
  affine.Texture = texture.get();
  affine.Dx = 7;
  display->Draw(affine);
  display->SetRenderTarget(target.get());  // lifts the clip
  const ScreenVertex line[2]{{0, 0, 0xFFFF0000u}, {10, 10, 0xFF00FF00u}};
  display->DrawLines(line, BlendMode::Normal);
  const ScreenVertex fan[4]{};
  display->DrawTriangles(fan, nullptr, BlendMode::Additive, Topology::Fan);

  // The asserted count guards the indexing below. Each record must show the state at its own draw:
  // the first has no clip or target although both were set later.
  ASSERT_EQ(display->draws.size(), 4u);
  const RecordedDraw& q = display->draws[0];
  EXPECT_EQ(q.Type, RecordedDraw::Kind::Quad);
  EXPECT_EQ(q.Texture, texture.get());
  EXPECT_EQ(q.Blend, BlendMode::Additive);
  EXPECT_FLOAT_EQ(q.Quad.X, 5);
  EXPECT_FALSE(q.Clip);
  EXPECT_EQ(q.Target, nullptr);
  const RecordedDraw& a = display->draws[1];
  EXPECT_EQ(a.Type, RecordedDraw::Kind::Affine);
  EXPECT_FLOAT_EQ(a.Affine.Dx, 7);
  ASSERT_TRUE(a.Clip);
  // Right is the third value of the rectangle, an edge and not a width.
  EXPECT_EQ(a.Clip->Right, 3);
  const RecordedDraw& l = display->draws[2];
  EXPECT_EQ(l.Type, RecordedDraw::Kind::Lines);
  ASSERT_EQ(l.Vertices.size(), 2u);
  EXPECT_EQ(l.Vertices[1].Color, 0xFF00FF00u);
  // The clip set before the affine draw is gone here because the change of target came in between.
  EXPECT_FALSE(l.Clip);
  EXPECT_EQ(l.Target, target.get());
  const RecordedDraw& t = display->draws[3];
  EXPECT_EQ(t.Type, RecordedDraw::Kind::Triangles);
  EXPECT_EQ(t.Shape, Topology::Fan);
  EXPECT_EQ(t.Vertices.size(), 4u);
  EXPECT_EQ(display->target, target.get());
  // Target textures count as created along with ordinary ones.
  EXPECT_EQ(display->created, 2);
}

TEST_F(RecordingDisplayTest, ClearsStartANewFrameOfQuads) {
  auto texture = display->CreateTexture(Image(4, 4));
  QuadDraw quad;
  quad.Texture = texture.get();
  display->Draw(quad);
  display->Clear(0xFF102030u);
  display->Draw(quad);
  // Clear empties quads but leaves draws, so after one quad on either side of it quads holds 1 and
  // draws holds 2.
  EXPECT_EQ(display->quads.size(), 1u);
  EXPECT_EQ(display->draws.size(), 2u);
  ASSERT_EQ(display->clears.size(), 1u);
  EXPECT_EQ(display->clears[0], 0xFF102030u);
}

TEST_F(RecordingDisplayTest, PassesEveryCallOnToTheDisplayInside) {
  auto texture = display->CreateTexture(Image(4, 4));
  display->UpdateTexture(*texture, Image(4, 4, 0xFF445566u));
  EXPECT_EQ(display->updated, 1);
  // Creating the texture added no entry to pictures; the single one comes from the update and
  // equals its fill colour.
  ASSERT_EQ(display->pictures.size(), 1u);
  EXPECT_EQ(display->pictures[0], 0xFF445566u);
  EXPECT_EQ(display->ReadPixels(texture.get()).At(0, 0), 0xFF445566u);

  QuadDraw quad;
  quad.Texture = texture.get();
  display->Draw(quad);
  // The count is read from the inner display, which shows that the draw was forwarded as well as
  // recorded.
  EXPECT_EQ(inner->SpriteDraws(), 1);

  int presented = 0;
  // The callback holds a reference to a local, so nothing may call Present on this display after
  // the test body returns.
  display->onPresent = [&] { ++presented; };
  display->Present();
  EXPECT_EQ(display->presents, 1);
  EXPECT_EQ(presented, 1);

  // Forced through the recorder and read from inside, so the state is not merely kept in the
  // wrapper.
  display->ForceStatus(DeviceStatus::NotReset);
  EXPECT_EQ(inner->Status(), DeviceStatus::NotReset);
  display->SetTitle("title");
  EXPECT_EQ(display->Config().Title, "title");
  EXPECT_EQ(display->Width(), 200);
  EXPECT_EQ(display->Height(), 100);
  EXPECT_EQ(&display->Inner(), inner);
}

// This has a suite name of its own because the fixture would first build a recorder with a valid
// display. The constructor itself must throw, so no recorder exists without something to forward
// to.
TEST(RecordingDisplayWithout, ADisplayInsideIsRefused) {
  EXPECT_THROW(RecordingDisplay(nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace kwz::platform
