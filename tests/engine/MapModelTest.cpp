// The map model: Init's geometry and defaults, tile sources, accessors and plane copies.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include <kwz210/Map.h>
#include "core/CoreState.h"
#include "core/Services.h"
#include "engine/RaisedError.h"
#include "maps/MapLayer.h"

namespace kwz {
namespace {

using test::RaisedNumber;

// Drives the map service through its public calls and checks the outcome both through its getters
// and directly in the MapState that MapLayer() holds. That state lives outside the service object,
// so SetUp and TearDown replace it around each test to stop one map leaking into the next. Most
// tests then call Init, which sizes the tile layers and buffer planes that the accessors and plane
// copies work on. Refusals come in two forms: a raised error number, read with RaisedNumber, or a
// false return that leaves the grids alone.
class MapModelTest : public testing::Test {
 protected:
  void SetUp() override {
    MapLayer().Map = MapState{};
    // Init divides the screen size by the tile size to get the tiles to draw, so both must be set
    // before a test calls it.
    State().ScreenWidth = 640;
    State().ScreenHeight = 480;
    map = detail::MakeService<Map>();
  }
  void TearDown() override {
    MapLayer().Map = MapState{};
    State().ScreenWidth = State().ScreenHeight = 0;
  }
  // Direct access to the stored state, for what the accessors hide, such as the number kept under
  // a pending removal, or what they do not report, such as TileCount.
  MapState& M() { return MapLayer().Map; }
  // A 4 x 3 map of 32 x 16 tiles from two textures of 3 x 2 tiles.
  void InitSmall(int32_t planes = 2, int32_t layers = 2) { map->Init(32, 16, 4, 3, 128, 64, 3, 2, 2, planes, layers); }
  std::shared_ptr<Map> map;
};

TEST_F(MapModelTest, InitSetsGeometryCameraAndDrawArea) {
  map->SetDrawArea(5, 6, 7, 8);  // Init starts the draw area afresh
  // A camera position other than zero, so that the later check for 0 proves that Init resets it.
  map->X(99);
  InitSmall();
  EXPECT_TRUE(M().MapInitialized);
  EXPECT_EQ(map->GetWidth(), 4);
  EXPECT_EQ(map->GetHeight(), 3);
  EXPECT_EQ(map->GetPixelWidth(), 128);
  // 3 rows of 16 pixels. The map's pixel size comes from its own tiles and is separate from the
  // 128 x 64 texture size passed in.
  EXPECT_EQ(map->GetPixelHeight(), 48);
  EXPECT_EQ(map->GetSourceTileWidth(), 32);
  EXPECT_EQ(map->GetSourceTileHeight(), 16);
  EXPECT_EQ(map->GetSourceTextureWidth(), 128);
  EXPECT_EQ(map->GetSourceTextureHeight(), 64);
  EXPECT_EQ(map->GetSourceTilesAcross(), 3);
  EXPECT_EQ(map->GetSourceTilesDown(), 2);
  EXPECT_EQ(map->GetHowManyTextures(), 2);
  EXPECT_EQ(map->GetHowManyIndexes(), 2);
  EXPECT_EQ(map->GetHowManyLayers(), 2);
  // 3 across x 2 down gives 6 tiles per texture, and two textures give 12 in all.
  EXPECT_EQ(M().TilesPerTexture, 6);
  EXPECT_EQ(M().TileCount, 12);
  EXPECT_EQ(map->X(), 0.0f);
  EXPECT_EQ(map->Y(), 0.0f);
  EXPECT_EQ(map->ScreenX(), 0);
  EXPECT_EQ(map->ScreenY(), 0);
  EXPECT_EQ(M().CameraSprite, -1);
  EXPECT_EQ(M().TilesAcrossToDraw, 20);  // 640 / 32
  EXPECT_EQ(M().TilesDownToDraw, 30);    // 480 / 16
}

TEST_F(MapModelTest, TilesOnScreenRoundHalvesToEven) {
  struct Case {
    int32_t tile, across;
  };
  // The screen is 640 wide: 640 / 48 = 13.33 gives 13, while the exact halves go to the even
  // neighbour, so 640 / 256 = 2.5 gives 2 and 640 / 1280 = 0.5 gives 0.
  for (Case c : {Case{48, 13}, Case{256, 2}, Case{640, 1}, Case{1280, 0}, Case{3, 213}}) {
    SCOPED_TRACE(c.tile);
    map->Init(c.tile, c.tile, 2, 2, 0, 0, 1, 1, 1);
    EXPECT_EQ(M().TilesAcrossToDraw, c.across);
  }
}

TEST_F(MapModelTest, BufferPlanesAreAtLeastOne) {
  for (int32_t planes : {0, -4}) {
    // Zero or negative plane counts are raised to one instead of being refused, unlike a layer
    // count of 0, which raises. Planes count from 1, so plane 1 works and plane 2 does not exist.
    map->Init(8, 8, 2, 2, 0, 0, 1, 1, 1, planes);
    EXPECT_EQ(map->GetHowManyIndexes(), 1);
    EXPECT_TRUE(map->MapToBuffer(1));
    EXPECT_FALSE(map->MapToBuffer(2));
  }
}

TEST_F(MapModelTest, FreshTilesAreNeutralAndTheSpareEdgeIsZero) {
  InitSmall();
  for (int32_t layer = 1; layer <= 2; ++layer) {
    // The bounds are inclusive on purpose: each layer has one column and one row more than the 4 x
    // 3 map, and column 4 and row 3 are that spare edge.
    for (int32_t row = 0; row <= 3; ++row) {
      for (int32_t column = 0; column <= 4; ++column) {
        // The stored grids are indexed layer, column, row, while the accessors take x, y, layer.
        const MapTile& tile = M().Tiles(layer, column, row);
        const bool spare = column == 4 || row == 3;
        EXPECT_EQ(tile.Value, 0);
        EXPECT_EQ(tile.Scaled, spare ? 0.0f : 1.0f) << column << "," << row;
        EXPECT_EQ(tile.Alpha, spare ? 0.0f : 255.0f) << column << "," << row;
        EXPECT_EQ(tile.Rotate, 0.0f);
        EXPECT_FALSE(tile.IsScaling || tile.IsAlphaFading || tile.IsRotating || tile.RemovePending);
        EXPECT_EQ(M().Buffer(layer, column, row), 0);
      }
    }
  }
}

TEST_F(MapModelTest, TileSourcesRunByTextureRowAndColumnWithAOnePixelGap) {
  InitSmall();
  struct Case {
    float value;
    KWZMapTileRect rect;
  };
  // Numbers count from 1. For tile 12, 11 / 6 gives texture 2 with 5 left over, which is row 1,
  // column 2; each step is a tile plus the gap, so SrcX = 2 x 33 = 66 and SrcY = 1 x 17 = 17. The
  // value 0.9 would round to 1 yet gets the empty answer, so the test for values below 1 looks at
  // the unrounded number.
  const std::vector<Case> cases = {
      {1, {1, 0, 0, 32, 16}},   {2, {1, 33, 0, 32, 16}}, {3, {1, 66, 0, 32, 16}},
      {4, {1, 0, 17, 32, 16}},  {7, {2, 0, 0, 32, 16}},  {12, {2, 66, 17, 32, 16}},
      {1.4f, {1, 0, 0, 32, 16}}, {2.5f, {1, 33, 0, 32, 16}},  // nearest, halves to even
      {0, {-1, -1, -1, -1, -1}}, {-5, {-1, -1, -1, -1, -1}}, {0.9f, {-1, -1, -1, -1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const KWZMapTileRect r = map->GetTileRect(c.value);
    EXPECT_EQ(r.Texture, c.rect.Texture);
    EXPECT_EQ(r.SrcX, c.rect.SrcX);
    EXPECT_EQ(r.SrcY, c.rect.SrcY);
    EXPECT_EQ(r.Width, c.rect.Width);
    EXPECT_EQ(r.Height, c.rect.Height);
  }
  EXPECT_EQ(RaisedNumber([&] { map->GetTileRect(13); }), err::SubscriptOutOfRange);
  // Far beyond a 32-bit integer: it must raise like any other number past the last tile, not wrap
  // into a valid one.
  EXPECT_EQ(RaisedNumber([&] { map->GetTileRect(3e12f); }), err::SubscriptOutOfRange);
}

TEST_F(MapModelTest, AccessorsRoundPositionsAndValues) {
  InitSmall();
  // Halves go to the even neighbour: 2.5 is stored as 2, and 3.5 below as 4.
  map->Value(1, 2, 1, 2.5f);
  EXPECT_EQ(map->Value(1, 2), 2.0f);
  map->Value(1.5f, 2, 2, 3.5f);  // column 1.5 rounds to 2
  EXPECT_EQ(map->Value(2, 2, 2), 4.0f);
  // The same cell on layer 1 is still 0, so the write to layer 2 stayed in its own layer.
  EXPECT_EQ(map->Value(2, 2, 1), 0.0f);
  map->Alpha(0, 0, 1, 12.5f);
  map->Rotate(0, 0, 1, 370);
  map->Scaled(0, 0, 1, -2);
  map->ID1(0.4f, 0, 1, 7);
  map->ID2(0, 0, 2, 8);
  EXPECT_EQ(map->Alpha(0, 0), 12.5f);
  EXPECT_EQ(map->Rotate(0, 0), 370.0f);  // stored as given
  EXPECT_EQ(map->Scaled(0, 0), -2.0f);
  EXPECT_EQ(map->ID1(0, 0), 7);
  EXPECT_EQ(map->ID2(0, 0, 2), 8);
  EXPECT_FALSE(map->IsScaling(0, 0));  // writing a value starts no effect

  // While removal is pending the getter answers 0, although the number stays in the tile.
  M().Tiles(1, 1, 2).RemovePending = true;
  EXPECT_EQ(map->Value(1, 2), 0.0f);
  EXPECT_EQ(M().Tiles(1, 1, 2).Value, 2);  // still holds its number

  // The buffer accessors take the plane first, then x and y, unlike the tile accessors, where the
  // layer comes last.
  map->Buffer(2, 3, 1, 6.5f);
  EXPECT_EQ(map->Buffer(2, 3, 1), 6.0f);
  EXPECT_EQ(map->GetBuffer(2, 3, 1), 6.0f);
  map->SetCameraOnSprite(-3);
  EXPECT_EQ(M().CameraSprite, -3);
}

TEST_F(MapModelTest, PositionsOutsideTheGridsRaiseNine) {
  EXPECT_EQ(RaisedNumber([&] { map->Value(0, 0); }), err::SubscriptOutOfRange);  // before Init
  EXPECT_EQ(RaisedNumber([&] { map->GetTileRect(1); }), err::SubscriptOutOfRange);
  InitSmall();
  // The spare column and row are inside; one further is not.
  EXPECT_EQ(map->Value(4, 3), 0.0f);
  // Positions are rounded before the range check, so -0.6 becomes -1 and falls outside. Columns
  // 0..4 and rows 0..3 exist, which makes 5 and 4 the first ones beyond, and layers run from 1 to
  // 2.
  for (auto [x, y, layer] : {std::tuple{-1.0f, 0.0f, 1}, {5.0f, 0.0f, 1}, {0.0f, 4.0f, 1}, {0.0f, -0.6f, 1},
                             {0.0f, 0.0f, 0}, {0.0f, 0.0f, 3}, {1e20f, 0.0f, 1}}) {
    SCOPED_TRACE(testing::Message() << x << "," << y << " layer " << layer);
    EXPECT_EQ(RaisedNumber([&] { map->Value(x, y, layer); }), err::SubscriptOutOfRange);
    EXPECT_EQ(RaisedNumber([&] { map->Alpha(x, y, layer, 1); }), err::SubscriptOutOfRange);
  }
  EXPECT_EQ(RaisedNumber([&] { map->Buffer(0, 0, 0); }), err::SubscriptOutOfRange);
  EXPECT_EQ(RaisedNumber([&] { map->Buffer(3, 0, 0, 1); }), err::SubscriptOutOfRange);
}

TEST_F(MapModelTest, MapToBufferCopiesTheMapCellsOfOneLayer) {
  EXPECT_FALSE(map->MapToBuffer(1));  // no map yet
  EXPECT_FALSE(map->BufferToMap(1));
  InitSmall();
  for (int32_t row = 0; row < 3; ++row)
    for (int32_t column = 0; column < 4; ++column) M().Tiles(2, column, row).Value = 10 * row + column + 1;
  M().Tiles(2, 4, 0).Value = 77;  // the spare column is not copied
  // With two planes, 0 and 3 lie just outside the range. A bad plane returns false, whereas a bad
  // layer raises an error.
  EXPECT_FALSE(map->MapToBuffer(0, 2));
  EXPECT_FALSE(map->MapToBuffer(3, 2));
  EXPECT_TRUE(map->MapToBuffer(2, 2));
  for (int32_t row = 0; row < 3; ++row)
    for (int32_t column = 0; column < 4; ++column) EXPECT_EQ(M().Buffer(2, column, row), 10 * row + column + 1);
  EXPECT_EQ(M().Buffer(2, 4, 0), 0);
  EXPECT_EQ(M().Buffer(1, 0, 0), 0);  // other planes untouched
}

TEST_F(MapModelTest, BufferToMapSetsValuesAndResetsTheTiles) {
  InitSmall();
  for (int32_t row = 0; row < 3; ++row) {
    for (int32_t column = 0; column < 4; ++column) {
      // Each cell gets its own number, 0 to 11, so a copy that swapped rows and columns would
      // show.
      M().Buffer(1, column, row) = row * 4 + column;
      MapTile& tile = M().Tiles(1, column, row);
      tile.Alpha = 3, tile.Rotate = 4, tile.Scaled = 5;
      tile.IsScaling = tile.IsAlphaFading = tile.IsRotating = tile.IsShaking = tile.IsAnimating = true;
      tile.RemovePending = true;
      tile.ID1 = tile.ID2 = 6;
      tile.ScaleDir = 0.5f;
      tile.AnimEnd = 9;
    }
  }
  M().Buffer(1, 4, 3) = 88;
  EXPECT_FALSE(map->BufferToMap(0));
  // Plane 1 holds 1 at this cell, so a 0 here shows that the refused call copied nothing.
  EXPECT_EQ(M().Tiles(1, 1, 0).Value, 0);
  EXPECT_TRUE(map->BufferToMap(1));
  for (int32_t row = 0; row < 3; ++row) {
    for (int32_t column = 0; column < 4; ++column) {
      const MapTile& tile = M().Tiles(1, column, row);
      EXPECT_EQ(tile.Value, row * 4 + column);
      EXPECT_EQ(tile.Alpha, 255.0f);
      EXPECT_EQ(tile.Rotate, 0.0f);
      EXPECT_EQ(tile.Scaled, 1.0f);
      EXPECT_FALSE(tile.IsScaling || tile.IsAlphaFading || tile.IsRotating || tile.IsShaking ||
                   tile.IsAnimating || tile.RemovePending);
      EXPECT_EQ(tile.ID1 + tile.ID2, 0);
      EXPECT_EQ(tile.ScaleDir, 0.5f);  // effect parameters stay, inert
      EXPECT_EQ(tile.AnimEnd, 9.0f);
    }
  }
  // The 88 placed in the plane's spare corner must not reach the layer, since the copy covers the
  // map's own cells.
  EXPECT_EQ(M().Tiles(1, 4, 3).Value, 0);
  EXPECT_EQ(M().Tiles(2, 1, 0).Value, 0);
  // A layer outside the map raises before anything is written.
  M().Buffer(2, 0, 0) = 5;
  EXPECT_EQ(RaisedNumber([&] { map->BufferToMap(2, 3); }), err::SubscriptOutOfRange);
  EXPECT_EQ(RaisedNumber([&] { map->MapToBuffer(2, 0); }), err::SubscriptOutOfRange);
  // The 5 survives the failed copy into this plane, so the layer was checked before the first
  // write.
  EXPECT_EQ(M().Buffer(2, 0, 0), 5);
}

// The tile sources follow from the geometry: a map may declare textures of hundreds of
// millions of tiles (a small map file can) without the engine holding a row for each.
TEST_F(MapModelTest, TileSourcesOfHugeTexturesAreWorkedOutNotStored) {
  // 20000 x 20000 x 3 gives 1.2 billion tiles, which still fits a signed 32-bit count.
  map->Init(32, 16, 4, 3, 1, 1, 20000, 20000, 3, 1, 1);
  EXPECT_EQ(M().TileSrc.Count(), 1'200'000'000);
  struct Case {
    int32_t tile, texture, srcX, srcY;
  };
  // Tile 20001 is the first of the second row, hence SrcY 17. Tile 400,000,000 is the last of
  // texture 1, at row and column 19999, and the next number starts texture 2 at its origin.
  for (const Case c : {Case{1, 1, 0, 0}, Case{2, 1, 33, 0}, Case{20001, 1, 0, 17},
                       Case{400'000'000, 1, 33 * 19999, 17 * 19999}, Case{400'000'001, 2, 0, 0},
                       Case{1'200'000'000, 3, 33 * 19999, 17 * 19999}}) {
    SCOPED_TRACE(c.tile);
    const TileSource src = M().TileSrc[c.tile];
    EXPECT_EQ(src.Texture, c.texture);
    EXPECT_EQ(src.SrcX, c.srcX);
    EXPECT_EQ(src.SrcY, c.srcY);
  }
  const KWZMapTileRect r = map->GetTileRect(20001);
  EXPECT_EQ(r.SrcY, 17);
  EXPECT_EQ(r.Width, 32);
  EXPECT_EQ(RaisedNumber([&] { (void)M().TileSrc[1'200'000'001]; }), err::SubscriptOutOfRange);
}

TEST_F(MapModelTest, BadSizesRaiseAndLeaveTheMapAsItWas) {
  InitSmall();
  map->Value(1, 1, 1, 5);
  map->X(40);
  struct Case {
    const char* what;
    int32_t tw, th, w, h, across, down, textures, planes, layers;
  };
  // The last rows overflow 32 bits in different products: 65536 x 65536 x 2 tiles is 2^33, and
  // 100000 x 30000 pixels is 3 billion. In the final row the map itself is one tile and fits, but
  // the third source tile would start beyond the range.
  const std::vector<Case> cases = {
      {"zero tile width", 0, 16, 4, 3, 3, 2, 2, 1, 1},
      {"negative tile height", 32, -1, 4, 3, 3, 2, 2, 1, 1},
      {"zero map width", 32, 16, 0, 3, 3, 2, 2, 1, 1},
      {"negative map height", 32, 16, 4, -2, 3, 2, 2, 1, 1},
      {"no layer", 32, 16, 4, 3, 3, 2, 2, 1, 0},
      {"negative textures", 32, 16, 4, 3, 3, 2, -1, 1, 1},
      {"negative source tiles", 32, 16, 4, 3, -3, 2, 2, 1, 1},
      {"gigabytes of tiles", 32, 16, 50000, 50000, 3, 2, 2, 1, 1},
      {"gigabytes of planes", 32, 16, 1000, 1000, 3, 2, 2, 1000, 1},
      {"gigabytes of layers", 32, 16, 100, 100, 3, 2, 2, 1, INT_MAX},
      {"tile count beyond a Long", 32, 16, 4, 3, 65536, 65536, 2, 1, 1},
      {"pixel width beyond a Long", 100000, 16, 30000, 3, 3, 2, 2, 1, 1},
      {"source pixels beyond a Long", INT_MAX, 16, 1, 1, 3, 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RaisedNumber([&] {
                map->Init(c.tw, c.th, c.w, c.h, 1, 1, c.across, c.down, c.textures, c.planes, c.layers);
              }),
              err::InvalidProcedureCall);
    // Checked after every refused call, so a partial change is pinned to the case that made it.
    // The old geometry, tile value and camera must all survive, which requires Init to validate
    // everything before it changes the state.
    EXPECT_EQ(map->GetWidth(), 4);
    EXPECT_EQ(map->GetHeight(), 3);
    EXPECT_EQ(map->GetSourceTileWidth(), 32);
    EXPECT_EQ(map->GetHowManyLayers(), 2);
    EXPECT_EQ(map->GetHowManyIndexes(), 2);
    EXPECT_EQ(M().TileCount, 12);
    EXPECT_EQ(M().TileSrc.Count(), 12);
    EXPECT_EQ(map->Value(1, 1), 5.0f);
    EXPECT_EQ(map->X(), 40.0f);
  }
}

TEST_F(MapModelTest, ReInitReplacesEveryLayerAndPlane) {
  InitSmall();
  map->Value(1, 1, 2, 5);
  map->Buffer(1, 1, 1, 6);
  // Zero source tiles and zero textures are accepted, unlike negative ones, and give a map with no
  // tile pictures. The layer count is left to its default of one, so layer 2 of the earlier map
  // must be gone.
  map->Init(16, 16, 2, 2, 0, 0, 0, 0, 0);
  EXPECT_EQ(map->GetHowManyLayers(), 1);
  EXPECT_EQ(map->Value(1, 1), 0.0f);
  EXPECT_EQ(map->Buffer(1, 1, 1), 0.0f);
  EXPECT_EQ(M().TileCount, 0);
  EXPECT_EQ(RaisedNumber([&] { map->Value(1, 1, 2); }), err::SubscriptOutOfRange);
}

}  // namespace
}  // namespace kwz
