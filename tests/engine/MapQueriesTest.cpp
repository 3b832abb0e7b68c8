// Map queries by tile, map pixel, screen pixel, mouse and sprite; placement; and the
// may-move tests at the map's edges.
#include "engine/MapDrawFixture.h"
#include "maps/MapLayer.h"

namespace kwz {
namespace {

class MapQueriesTest : public test::MapDrawFixture {
 protected:
  void SetUp() override {
    MapDrawFixture::SetUp();
    InitMap(8, 6, 4, 3);  // 256 x 192 pixels
    map->SetDrawArea(100, 50, 4, 3);  // screen 100..227 x 50..145
    // Tile numbers 1 + column + 8 x row... kept small: column + 1 on row 0, 9 + column below.
    for (int r = 0; r < 6; ++r)
      for (int c = 0; c < 8; ++c) map->Value(static_cast<float>(c), static_cast<float>(r), 1, r == 0 ? 1 : 2);
  }
  float NotX() { return map->NotOkToMoveX(); }
  float NotY() { return map->NotOkToMoveY(); }
};

TEST_F(MapQueriesTest, PixelQueriesAnswerMinusOneOffTheMapAndRecordTheTile) {
  map->Value(7, 5, 1, 9);
  EXPECT_EQ(map->GetAtPixelXY(255.5f, 191), -1);  // above PixelWidth - 1
  EXPECT_EQ(map->GetAtPixelXY(255, 191.0f), 9);
  EXPECT_EQ(NotX(), 7);
  EXPECT_EQ(NotY(), 5);
  EXPECT_EQ(map->GetAtPixelXY(-0.5f, 10), -1);
  EXPECT_EQ(map->GetAtPixelXY(256 - 0.5f, 0), -1);  // above PixelWidth - 1
  EXPECT_EQ(map->GetAtPixelXY(0, 192), -1);
  EXPECT_EQ(NotX(), 7);  // a miss leaves the last tile
  EXPECT_EQ(map->GetAtXY(6.5f, 0.5f), 1);  // (6, 0)
  EXPECT_EQ(test::RaisedNumber([&] { map->GetAtXY(9, 0); }), 9);
  EXPECT_EQ(test::RaisedNumber([&] { map->GetAtPixelXY(0, 0, 2); }), 9);
}

TEST_F(MapQueriesTest, ScreenAndMouseQueriesGoThroughTheCamera) {
  map->Value(3, 1, 1, 7);
  map->SetXY(40.9f, 10);  // screen (100, 50) shows map pixel (40, 10)
  EXPECT_EQ(map->GetAtScreenXY(100 + 56, 50 + 22), 7);  // map pixel (96, 32)
  EXPECT_EQ(map->GetAtScreenXY(99, 60), -1);
  EXPECT_EQ(map->GetAtScreenXY(228, 60), -1);  // one beyond the right edge
  EXPECT_EQ(map->GetAtScreenXY(227, 145), 2);
  EXPECT_EQ(map->GetAtScreenXY(150, 146), -1);
  State().MouseX = 156.4f;
  State().MouseY = 72;
  EXPECT_EQ(map->GetAtMouse(), 7);
  KWZXY xy = map->GetMouseToXY();
  EXPECT_EQ(xy.X, 3);
  EXPECT_EQ(xy.Y, 1);
  xy = map->GetMouseToXYPixel();
  EXPECT_EQ(xy.X, 96);
  EXPECT_EQ(xy.Y, 32);
  State().MouseX = 99.4f;  // rounds to 99, left of the area
  xy = map->GetMouseToXY();
  EXPECT_EQ(xy.X, -1);
  EXPECT_EQ(xy.Y, 0);
  EXPECT_EQ(map->GetMouseToXYPixel().X, -1);
  // A camera set off the map shows no tile there.
  map->X(-100);
  EXPECT_EQ(map->GetAtScreenXY(100, 50), -1);
  EXPECT_FALSE(map->PutAtScreenXY(100, 50, 3));
}

TEST_F(MapQueriesTest, SpriteQueriesUseItsFlooredPositionPlusOffsets) {
  SpriteRecord& s = Sprite(1);
  s.X = 70.9f;
  s.Y = 40;
  map->Value(2, 1, 1, 5);
  EXPECT_EQ(map->GetAtSprite(1), 5);
  EXPECT_EQ(map->GetAtSprite(1, 30, 0), 2);  // 100 -> column 3
  EXPECT_EQ(map->GetAtSprite(1, -71, 0), -1);
  KWZXY xy = map->GetSpriteToXY(1, 0.2f);
  EXPECT_EQ(xy.X, 2);
  EXPECT_EQ(xy.Y, 1);
  xy = map->GetSpriteToXYPixel(1);
  EXPECT_EQ(xy.X, 64);
  EXPECT_EQ(xy.Y, 32);
  xy = map->GetSpriteToXY(1, 0, 200);
  EXPECT_EQ(xy.X, -1);
  EXPECT_EQ(xy.Y, 0);
  EXPECT_EQ(map->GetSpriteToXPixel(1), 64);
  EXPECT_EQ(map->GetSpriteToXPixel(1, 190), -1);
  EXPECT_EQ(map->GetSpriteToYPixel(1, -8.5f), 0);
  EXPECT_EQ(map->GetSpriteToYPixel(1, -40.5f), -1);
  EXPECT_EQ(test::RaisedNumber([&] { map->GetAtSprite(5); }), 9);
}

TEST_F(MapQueriesTest, PlacementsResetTheLookAndStopEffectsButKeepPendingRemoval) {
  map->SetScaling(2, 2, 0.5f, 0.01f, 0, 1, 100, 5);  // pending removal
  map->ID2(2, 2, 1, 4);
  map->PutAtXY(2, 2, 6.5f, 100, 45);
  const MapTile& t = MapLayer().Map.Tiles(1, 2, 2);
  EXPECT_EQ(t.Value, 6);
  EXPECT_EQ(t.Alpha, 100);
  EXPECT_EQ(t.Rotate, 45);
  EXPECT_EQ(t.Scaled, 1);
  EXPECT_FALSE(t.IsScaling);
  EXPECT_TRUE(t.RemovePending);
  EXPECT_EQ(map->GetAtXY(2, 2), 0);  // still reads empty until FxOff
  EXPECT_EQ(t.ID2, 4);
  map->FxOff(2, 2);
  EXPECT_EQ(map->GetAtXY(2, 2), 6);

  map->PutAtPixelXY(255, 191, 8);  // the bottom-right tile
  EXPECT_EQ(map->GetAtXY(7, 5), 8);
  map->PutAtPixelXY(256, 0, 8);  // off the map: nothing
  EXPECT_EQ(map->GetAtXY(7, 0), 1);

  // Screen and mouse placement, optionally aiming the tile at a sprite.
  EXPECT_FALSE(map->PutAtScreenXY(228, 50, 3));
  EXPECT_TRUE(map->PutAtScreenXY(227, 50, 3, 255, 0, 2));
  EXPECT_EQ(map->GetAtXY(3, 0), 3);
  EXPECT_EQ(MapLayer().Map.Tiles(1, 3, 0).RotateStyle, 9);
  EXPECT_EQ(MapLayer().Map.Tiles(1, 3, 0).RotateLength, 2);
  EXPECT_TRUE(map->IsRotating(3, 0));
  State().MouseX = 100;
  State().MouseY = 50;
  EXPECT_TRUE(map->PutAtMouse(4));
  EXPECT_EQ(map->GetAtXY(0, 0), 4);
  EXPECT_FALSE(map->IsRotating(0, 0));

  Sprite(2).X = 40;
  Sprite(2).Y = 70;
  map->PutAtSprite(2, 5, 0, 0, 200, 0, 1);
  EXPECT_EQ(map->GetAtXY(1, 2), 5);
  EXPECT_EQ(map->Alpha(1, 2), 200);
  EXPECT_TRUE(map->IsRotating(1, 2));
  map->PutAtSprite(2, 5, -41);  // off the map: nothing
}

TEST_F(MapQueriesTest, OkToMoveTestsCornersThenMidpointsAndStopsAtTheFirstFailure) {
  // Row 0 holds 1, the rest 2: a box on row 1 fits 2..2, one touching row 0 does not.
  EXPECT_TRUE(map->OkToMove(32, 32, 32, 32, 2, 2));
  EXPECT_EQ(NotX(), 1);  // the last tile tested: the bottom-right corner (63, 63)
  EXPECT_EQ(NotY(), 1);
  EXPECT_FALSE(map->OkToMove(40, 31, 32, 32, 2, 2));
  EXPECT_EQ(NotX(), 1);  // the first corner failed
  EXPECT_EQ(NotY(), 0);
  // Outside the map reads -1: free only when -1 is in range.
  EXPECT_FALSE(map->OkToMove(-1, 40, 4, 4, 0, 2));
  EXPECT_TRUE(map->OkToMove(-1, 40, 4, 4, -1, 2));
  EXPECT_TRUE(map->OkToMove(250, 180, 32, 32, -1, 2));
  // A box wider than a tile also tests its edge midpoints: tile (2, 2) blocks only the
  // middle of the top edge of a 96-wide box spanning columns 1..3.
  map->Value(2, 2, 1, 9);
  EXPECT_FALSE(map->OkToMove(40, 70, 32, 32, 2, 2));
  EXPECT_FALSE(map->OkToMove(33, 64, 95, 20, 2, 2));
  EXPECT_EQ(NotX(), 2);  // the top midpoint (80.5, 64)
  EXPECT_TRUE(map->OkToMove(32, 64, 32, 20, 2, 2));  // four corners within column 1
  // A box of one pixel tests one pixel.
  EXPECT_FALSE(map->OkToMove(64, 64, 1, 1, 2, 2));
  EXPECT_TRUE(map->OkToMove(63, 64, 1, 1, 2, 2));
  // A tile waiting to be removed counts as 0.
  map->SetAlphaFading(1, 3, 255, 0, 0, 255, 1000, 8);
  EXPECT_FALSE(map->OkToMove(32, 96, 4, 4, 1, 2));
  EXPECT_TRUE(map->OkToMove(32, 96, 4, 4, 0, 0));
}

TEST_F(MapQueriesTest, SpriteMoveTestsUseTheScaledMoveAreaAfterTheMove) {
  SpriteRecord& s = Sprite(3);
  s.X = 30;
  s.Y = 30;
  s.XScaled = 1;
  s.YScaled = 2;
  s.Scaled = 0.5f;
  map->SetOkToMoveSprite(3, 2, 4, 20, 16);
  const KWZArea area = map->GetOkToMoveSprite(3);
  EXPECT_EQ(area.XOffset, 2);
  EXPECT_EQ(area.YOffset, 4);
  EXPECT_EQ(area.Width, 20);
  EXPECT_EQ(area.Height, 16);
  // Box after moving (0, 0): x 32..41, y 34..49: all on row 1.
  EXPECT_TRUE(map->OkToMoveSprite(3, 0, 0, 2, 2));
  EXPECT_TRUE(map->OkToMoveSpriteFast(3, 0, 0, 2, 2));
  // Moving 3 up reaches row 0 (y 31).
  EXPECT_FALSE(map->OkToMoveSprite(3, 0, -3, 2, 2));
  EXPECT_FALSE(map->OkToMoveSpriteFast(3, 0, -3, 2, 2));
  EXPECT_EQ(NotY(), 0);
  // Off the map the checked test answers -1, the fast one reaches no memory beyond the
  // grids (the spare column reads 0, further out raises error 9).
  EXPECT_FALSE(map->OkToMoveSprite(3, -40, 0, 2, 2));
  EXPECT_TRUE(map->OkToMoveSprite(3, -40, 0, -1, 2));
  EXPECT_EQ(test::RaisedNumber([&] { map->OkToMoveSpriteFast(3, -40, 0, -1, 2); }), 9);
  EXPECT_FALSE(map->OkToMoveSpriteFast(3, 226, 0, 2, 2));  // column 8: the spare, 0
  EXPECT_EQ(test::RaisedNumber([&] { map->OkToMoveSpriteFast(3, 300, 0, -1, 2); }), 9);
}

TEST_F(MapQueriesTest, QueriesBeforeInitFindNothing) {
  MapLayer().Map = MapState{};
  EXPECT_EQ(map->GetAtPixelXY(0, 0), -1);
  EXPECT_EQ(map->GetAtScreenXY(100, 50), -1);
  EXPECT_EQ(map->GetMouseToXY().X, -1);
  EXPECT_FALSE(map->OkToMove(0, 0, 4, 4, 0, 5));
  EXPECT_FALSE(map->PutAtMouse(1));
  EXPECT_EQ(test::RaisedNumber([&] { map->GetAtXY(0, 0); }), 9);
}

}  // namespace
}  // namespace kwz
