// Tables numbered from their own first index: checked access, growth and the size limit.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/IndexedTable.h"
#include "engine/RaisedError.h"

namespace kwz {
namespace {

using test::RaisedNumber;

TEST(IndexedTableTest, CountFollowsTheEntriesFromTheFirstIndex) {
  IndexedTable<int32_t, 0> fromZero(0);
  EXPECT_EQ(fromZero.Last(), 0);
  EXPECT_EQ(fromZero.Count(), 1);
  IndexedTable<std::string> fromOne;
  EXPECT_EQ(fromOne.Last(), 0);
  EXPECT_FALSE(fromOne.Contains(0));
  EXPECT_EQ(RaisedNumber([&] { fromOne[1] = "x"; }), err::SubscriptOutOfRange);

  fromOne.Resize(3);
  fromOne[3] = "c";
  fromOne.Resize(5);  // grows, keeping entries
  EXPECT_EQ(fromOne[3], "c");
  EXPECT_EQ(fromOne[5], "");
  fromOne.Resize(2);  // shrinks, dropping the entries beyond
  EXPECT_EQ(fromOne.Last(), 2);
  EXPECT_EQ(RaisedNumber([&] { fromOne[3] = "x"; }), err::SubscriptOutOfRange);
  fromOne[2] = "b";
  fromOne.Reset(2);  // fresh entries
  EXPECT_EQ(fromOne[2], "");
  fromOne.Reset(-7);
  EXPECT_EQ(fromOne.Count(), 0);
}

TEST(IndexedTableTest, ATableTooLargeToHoldRaisesAndStaysAsItWas) {
  struct Big {
    char bytes[4096];
  };
  IndexedTable<Big> table(2);
  table[2].bytes[0] = 'k';
  for (int32_t last : {INT_MAX, 1 << 20}) {
    EXPECT_EQ(RaisedNumber([&] { table.Reset(last); }), err::InvalidProcedureCall);
    EXPECT_EQ(RaisedNumber([&] { table.Resize(last); }), err::InvalidProcedureCall);
    EXPECT_EQ(table.Last(), 2);
    EXPECT_EQ(table[2].bytes[0], 'k');
  }
}

TEST(IndexedTableTest, FixedArraysCheckBothEnds) {
  IndexedArray<int32_t, 0, 8> directions;
  directions[0] = 1;
  directions[8] = 2;
  EXPECT_EQ(RaisedNumber([&] { directions[-1] = 0; }), err::SubscriptOutOfRange);
  EXPECT_EQ(RaisedNumber([&] { directions[9] = 0; }), err::SubscriptOutOfRange);
  directions.Fill(7);
  for (int32_t v : directions) EXPECT_EQ(v, 7);
}

}  // namespace
}  // namespace kwz
