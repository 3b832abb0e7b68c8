// The map camera: placing and moving it within the map, the edges it reports, and the
// follow of a sprite at the start of drawing.
#include "engine/MapDrawFixture.h"

namespace kwz {
namespace {

class MapCameraTest : public test::MapDrawFixture {};

void ExpectEdges(const KWZRect& r, float top, float right, float bottom, float left) {
  EXPECT_EQ(r.Top, top);
  EXPECT_EQ(r.Right, right);
  EXPECT_EQ(r.Bottom, bottom);
  EXPECT_EQ(r.Left, left);
}

TEST_F(MapCameraTest, SetXYKeepsTheViewOnTheMap) {
  InitMap(40, 30, 20, 15);  // 1280 x 960 pixels, a 640 x 480 view
  ExpectEdges(map->SetXY(-5, 10), 0, 0, 0, 1);
  EXPECT_EQ(map->X(), 0);
  EXPECT_EQ(map->Y(), 10);
  ExpectEdges(map->SetXY(700, 500), 0, 1, 1, 0);
  EXPECT_EQ(map->X(), 640);
  EXPECT_EQ(map->Y(), 480);
  ExpectEdges(map->SetXY(640, 480), 0, 0, 0, 0);  // exactly at the far limit is inside
  ExpectEdges(map->SetXY(-0.5f, -0.25f), 1, 0, 0, 1);
  EXPECT_EQ(map->X(), 0);
  EXPECT_EQ(map->Y(), 0);
  ExpectEdges(map->SetXY(640.5f, 12.75f), 0, 0, 0, 0);  // judged by the floored 640, which fits
  EXPECT_EQ(map->X(), 640.5f);
  EXPECT_EQ(map->Y(), 12.75f);
}

TEST_F(MapCameraTest, MapNarrowerThanTheViewClampsDifferentlyBySetAndMove) {
  InitMap(10, 10, 20, 15);  // 320 x 320 pixels under a 640 x 480 view
  ExpectEdges(map->SetXY(5, 5), 0, 1, 1, 0);
  EXPECT_EQ(map->X(), -320);
  EXPECT_EQ(map->Y(), -160);
  ExpectEdges(map->SetXY(-5, -5), 1, 1, 1, 1);
  EXPECT_EQ(map->X(), -320);
  map->X(0);
  map->Y(0);
  // Top is judged before the bottom limit pulls Y below 0; the left edge is judged last.
  ExpectEdges(map->MoveBy(5, 5), 0, 1, 1, 1);
  EXPECT_EQ(map->X(), 0);
  EXPECT_EQ(map->Y(), -160);
}

TEST_F(MapCameraTest, MoveByWithDeltaAndEdges) {
  InitMap(40, 30, 20, 15);
  State().Delta = 16;
  ExpectEdges(map->MoveBy(3, 0, true), 0, 0, 0, 0);
  EXPECT_EQ(map->X(), 48);
  ExpectEdges(map->MoveBy(3, 1), 0, 0, 0, 0);
  EXPECT_EQ(map->X(), 51);
  EXPECT_EQ(map->Y(), 1);
  ExpectEdges(map->MoveBy(-100, -2), 1, 0, 0, 1);
  EXPECT_EQ(map->X(), 0);
  EXPECT_EQ(map->Y(), 0);
  ExpectEdges(map->MoveBy(1000, 1000), 0, 1, 1, 0);
  EXPECT_EQ(map->X(), 640);
  EXPECT_EQ(map->Y(), 480);
}

TEST_F(MapCameraTest, CameraFollowsASpriteWhenDrawing) {
  InitMap(40, 30, 20, 15);
  SpriteRecord& s = Sprite(2);
  s.X = 500.7f;
  s.Y = 400;
  s.OriginTopLeft = false;
  map->RenderFast();  // CameraSprite is -1 after Init: no follow
  EXPECT_EQ(map->X(), 0);
  map->SetCameraOnSprite(0);
  map->Render();
  EXPECT_EQ(map->X(), 0);
  map->SetCameraOnSprite(2);
  map->Render();
  EXPECT_FLOAT_EQ(map->X(), 180.7f);  // 500.7 - 320
  EXPECT_EQ(map->Y(), 160);

  // Placed by its corner: the centre of the scaled cell, each half floored.
  s.OriginTopLeft = true;
  s.Width = 33;
  s.Height = 20;
  s.XScaled = 1;
  s.YScaled = 0.5f;
  s.Scaled = 1;
  map->RenderFast();
  EXPECT_EQ(map->X(), 500 + 16 - 320);
  EXPECT_EQ(map->Y(), 400 + 5 - 240);

  // Far past the map's corner the follow is clamped like SetXY.
  s.X = 5000;
  s.Y = 5000;
  map->RenderAll();
  EXPECT_EQ(map->X(), 640);
  EXPECT_EQ(map->Y(), 480);

  // RenderFastFrom never moves the camera.
  s.X = 0;
  map->RenderFastFrom(0, 0);
  EXPECT_EQ(map->X(), 640);
}

TEST_F(MapCameraTest, FollowingASpriteOutsideTheTableRaisesError9) {
  InitMap(40, 30, 20, 15);
  map->SetCameraOnSprite(5);
  EXPECT_EQ(test::RaisedNumber([&] { map->Render(); }), 9);
}

}  // namespace
}  // namespace kwz
