// The draw order: placing a sprite on a layer, the incremental sort and the scale sort.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include <kwz210/Sprite.h>
#include "core/CoreState.h"
#include "core/Services.h"
#include "sprites/SpriteLayer.h"

namespace kwz {
namespace {

class DrawOrderTest : public testing::Test {
 protected:
  void SetUp() override {
    SpriteLayer() = SpriteState{};
    sprite = detail::MakeService<Sprite>();
  }
  void TearDown() override { SpriteLayer() = SpriteState{}; }
  SpriteState& S() { return SpriteLayer(); }
  std::vector<int32_t> List() {
    return std::vector<int32_t>(S().ZList.begin(), S().ZList.end());
  }
  // Puts the sprites at list positions 1.. in the given order.
  void SetList(const std::vector<int32_t>& order) {
    for (size_t p = 0; p < order.size(); ++p) S().ZList[static_cast<int32_t>(p + 1)] = order[p];
  }
  std::vector<float> YAlongList() {
    std::vector<float> ys;
    for (int32_t s : S().ZList) ys.push_back(S().SpriteTable[s].Y);
    return ys;
  }
  std::shared_ptr<Sprite> sprite;
};

struct ZorderCase {
  int32_t sprite, layer;
  std::vector<int32_t> list;
};

TEST_F(DrawOrderTest, ZorderMovesOneSpriteAndShiftsTheOthers) {
  const std::vector<ZorderCase> cases = {
      {5, 1, {4, 3, 2, 1, 5}},  // to the front
      {1, 5, {1, 5, 4, 3, 2}},  // to the back
      {4, 2, {5, 3, 2, 4, 1}},
      {3, 3, {5, 4, 3, 2, 1}},  // already there
      {2, 0, {5, 4, 3, 2, 1}},  // layers and sprites outside the table are ignored
      {2, 6, {5, 4, 3, 2, 1}},
      {0, 1, {5, 4, 3, 2, 1}},
      {6, 1, {5, 4, 3, 2, 1}},
  };
  for (const ZorderCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "Zorder(" << c.sprite << ") = " << c.layer);
    sprite->Init(5);
    sprite->Zorder(c.sprite, c.layer);
    EXPECT_EQ(List(), c.list);
    // Every layer field follows the sprite's place in the list.
    for (int32_t p = 1; p <= 5; ++p) EXPECT_EQ(sprite->Zorder(S().ZList[p]), 5 - p + 1);
  }
}

TEST_F(DrawOrderTest, SortStepsOnePairAFrameAndWraps) {
  sprite->Init(3);  // list 3, 2, 1
  S().SpriteTable[3].Y = 30;
  S().SpriteTable[2].Y = 20;
  S().SpriteTable[1].Y = 10;
  S().SortCursor = 1;

  sprite->Sort(1, 1);
  EXPECT_EQ(YAlongList(), (std::vector<float>{20, 30, 10}));
  EXPECT_EQ(S().SortCursor, 2);
  sprite->Sort(1, 1);
  EXPECT_EQ(YAlongList(), (std::vector<float>{20, 10, 30}));
  EXPECT_EQ(S().SortCursor, 3);
  sprite->Sort(1, 1);  // wraps to positions 1 and 2
  EXPECT_EQ(YAlongList(), (std::vector<float>{10, 20, 30}));
  EXPECT_EQ(S().SortCursor, 2);
  // The sorts never rewrite the layer fields.
  EXPECT_EQ(sprite->Zorder(3), 3);
}

TEST_F(DrawOrderTest, RepeatedSortStepsConvergeOverFrames) {
  const int32_t n = 40;
  sprite->Init(n);
  for (int32_t i = 1; i <= n; ++i) S().SpriteTable[i].X = static_cast<float>((i * 17) % n);
  // Descending X: one sweep of n - 1 steps a frame; n frames settle any order.
  for (int32_t frame = 0; frame < n; ++frame) sprite->Sort(4, n - 1);
  const std::vector<int32_t> list = List();
  for (int32_t p = 1; p < n; ++p) {
    EXPECT_GE(S().SpriteTable[list[p - 1]].X, S().SpriteTable[list[p]].X) << "position " << p;
  }
}

struct MethodCase {
  int32_t method;
  bool exchanged;  // with the first sprite's key below the second's
};

TEST_F(DrawOrderTest, EachMethodOrdersByItsKey) {
  // Sprite 2 at position 1 has the smaller keys: Y + Height 10 + 30 = 40 against 35 + 0 = 35
  // for method 0, so method 0 exchanges although Y alone would not.
  const std::vector<MethodCase> cases = {{0, true},  {1, false}, {2, true},  {3, false},
                                         {4, true},  {5, false}, {6, false}, {7, true}};
  for (const MethodCase& c : cases) {
    SCOPED_TRACE(c.method);
    sprite->Init(2);  // list 2, 1
    SpriteRecord& back = S().SpriteTable[2];
    SpriteRecord& front = S().SpriteTable[1];
    back.Y = 10, back.Height = 30, back.X = 1, back.ID1 = 1, back.Scaled = 0.5f;
    front.Y = 35, front.Height = 0, front.X = 2, front.ID1 = 2, front.Scaled = 1.5f;
    S().SortCursor = 1;
    sprite->Sort(c.method, 1);
    EXPECT_EQ(List(), c.exchanged ? (std::vector<int32_t>{1, 2}) : (std::vector<int32_t>{2, 1}));
  }
}

TEST_F(DrawOrderTest, EqualKeysAndBadArgumentsChangeNothing) {
  sprite->Init(4);
  S().SortCursor = 3;
  for (int32_t method : {1, 2}) {
    sprite->Sort(method, 10);
    EXPECT_EQ(List(), (std::vector<int32_t>{4, 3, 2, 1}));
  }
  const int32_t cursor = S().SortCursor;
  S().SpriteTable[1].Y = -5;
  for (auto [method, steps] : {std::pair{8, 100}, {-1, 100}, {1, 0}, {1, -3}}) {
    sprite->Sort(method, steps);
    EXPECT_EQ(List(), (std::vector<int32_t>{4, 3, 2, 1}));
    EXPECT_EQ(S().SortCursor, cursor);
  }
}

TEST_F(DrawOrderTest, OneSpriteHasNothingToSort) {
  sprite->Init(1);
  S().SortCursor = 1;
  sprite->Sort(1, 5);
  EXPECT_EQ(List(), (std::vector<int32_t>{1}));
  EXPECT_EQ(S().SortCursor, 1);
  sprite->SortScaled();
  EXPECT_EQ(List(), (std::vector<int32_t>{1}));
  sprite->Zorder(1, 1);
  EXPECT_EQ(sprite->Zorder(1), 1);
}

TEST_F(DrawOrderTest, SortScaledSortsWholeAndStablyThenRestartsTheCursor) {
  sprite->Init(5);
  SetList({1, 2, 3, 4, 5});
  const float scales[] = {0, 2.0f, 1.0f, 0.5f, 1.0f, 0.5f};  // by sprite
  for (int32_t i = 1; i <= 5; ++i) S().SpriteTable[i].Scaled = scales[i];
  sprite->SortScaled();
  EXPECT_EQ(List(), (std::vector<int32_t>{3, 5, 2, 4, 1}));  // equal scales keep their order
  EXPECT_EQ(sprite->Zorder(1), 1);  // layer fields unchanged
  EXPECT_EQ(S().SortCursor, 6);

  // The next step compares positions 1 and 2.
  S().SpriteTable[3].Y = 9;
  S().SpriteTable[5].Y = 1;
  sprite->Sort(1, 1);
  EXPECT_EQ(List(), (std::vector<int32_t>{5, 3, 2, 4, 1}));
}

TEST_F(DrawOrderTest, SortScaledWithAnUnorderedScaleMatchesPairwisePasses) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  sprite->Init(4);
  SetList({1, 2, 3, 4});
  const float scales[] = {0, nan, 3.0f, 1.0f, 2.0f};
  for (int32_t i = 1; i <= 4; ++i) S().SpriteTable[i].Scaled = scales[i];
  sprite->SortScaled();
  // NaN compares false both ways, so it stays first and blocks nothing behind it.
  EXPECT_EQ(List(), (std::vector<int32_t>{1, 3, 4, 2}));
  EXPECT_TRUE(std::isnan(S().SpriteTable[List()[0]].Scaled));
}

}  // namespace
}  // namespace kwz
