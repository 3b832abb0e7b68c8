/*
 * Tests a list of bobs that are reached by position, counted from 1, or by a key in any case.
 * Adding may name the position to insert before; lookup and removal take a number or a key. A
 * lookup that finds nothing gives an empty reference, while position 0 and a key already in use
 * raise errors.
 */
#include "SpriteList.h"

#include <gtest/gtest.h>

#include <kwz210/ClassFactory.h>
#include "engine/RaisedError.h"

namespace vantorel {
namespace {

kwz::Ref<kwz::Bob> NewBob() { return kwz::CreateObject<kwz::Bob>("Bob"); }

TEST(SpriteList, PositionsFollowInsertionAndBefore) {
  cSprites list;
  auto a = NewBob(), b = NewBob(), c = NewBob(), d = NewBob();
  list.Add_Sprite(a, "bg", 0);       // before 0 appends
  list.Add_Sprite(b, "panel", 5);    // before past the end appends
  list.Add_Sprite(c, "front", 1);    // before 1 inserts at the front
  // The list is c, a, b by now, so d lands ahead of b: c, a, d, b.
  list.Add_Sprite(d, "middle", 3);   // before position 3
  ASSERT_EQ(list.Count(), 4);
  EXPECT_TRUE(list.Item(1) == c);
  EXPECT_TRUE(list.Item(2) == a);
  EXPECT_TRUE(list.Item(3) == d);
  EXPECT_TRUE(list.Item(4) == b);
}

TEST(SpriteList, KeysAreFoundInAnyCaseAndMissingOnesGiveNothing) {
  cSprites list;
  auto bg = NewBob();
  list.Add_Sprite(bg, "LevelSelect");
  EXPECT_TRUE(list.Item("levelselect") == bg);
  EXPECT_TRUE(list.SpriteKeyExists("LEVELSELECT"));
  EXPECT_FALSE(list.SpriteKeyExists("bg"));
  EXPECT_FALSE(list.Item("bg"));
  EXPECT_FALSE(list.Item(2));  // past the end and no key "2"
  EXPECT_EQ(kwz::test::RaisedNumber([&] { list.Item(0); }), 9);
  // Differs from the stored key in case only, so it is a duplicate, and the refused bob leaves the
  // count at 1.
  EXPECT_EQ(kwz::test::RaisedNumber([&] { list.Add_Sprite(NewBob(), "levelSELECT"); }), 457);
  EXPECT_EQ(list.Count(), 1);
}

TEST(SpriteList, NumberPastTheEndIsLookedUpAsAKey) {
  cSprites list;
  auto first = NewBob(), keyed = NewBob();
  list.Add_Sprite(first, "a");
  list.Add_Sprite(keyed, "7");
  // With two entries 7 is no position, so the key "7" is tried and finds the second one.
  EXPECT_TRUE(list.Item(7) == keyed);
  list.Remove_Sprite(7);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_TRUE(list.Item(1) == first);
}

TEST(SpriteList, RemoveByPositionOrKeyAndIgnoresMissing) {
  cSprites list;
  auto a = NewBob(), b = NewBob(), c = NewBob();
  list.Add_Sprite(a, "a");
  list.Add_Sprite(b, "b");
  list.Add_Sprite(c, "c");
  list.Remove_Sprite("B");
  // Removal closes the gap: c moves from position 3 to 2.
  EXPECT_TRUE(list.Item(2) == c);
  list.Remove_Sprite("nothing");
  list.Remove_Sprite(9);
  EXPECT_EQ(list.Count(), 2);
  // Emptying by the first entry, as a state's Destroy does.
  for (int32_t n = list.Count(); n > 0; --n) list.Remove_Sprite(1);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_FALSE(list.SpriteKeyExists("a"));
}

}  // namespace
}  // namespace vantorel
