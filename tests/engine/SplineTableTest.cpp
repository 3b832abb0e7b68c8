// The spline table: the spline file, segments added one at a time, and files that must
// change nothing.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include <kwz210/SpriteEngine.h>
#include "core/CoreState.h"
#include "core/Services.h"
#include "engine/RaisedError.h"
#include "sprites/SpriteLayer.h"
#include "support/TestSupport.h"

namespace kwz {
namespace {

using test::RaisedNumber;
using Segment = std::array<float, 8>;

// Lists the fields in the order of the spline file and of the SplineAdd arguments: the stop point
// comes before the second bend point, so this is not the order along the curve.
Segment Values(const SplineSegmentRecord& s) {
  return {s.StartX, s.StartY, s.Bend1X, s.Bend1Y, s.StopX, s.StopY, s.Bend2X, s.Bend2Y};
}

// The sprite layer and CoreState are global, so the table is reset both before and after each
// test.
class SplineTableTest : public testing::Test {
 protected:
  void SetUp() override {
    SpriteLayer() = SpriteState{};
    State().MediaPath = dir.str();
    State().LogState = true;
  }
  void TearDown() override {
    SpriteLayer() = SpriteState{};
    State().MediaPath.clear();
    State().LogState = false;
  }
  SpriteState& S() { return SpriteLayer(); }
  void Write(const std::string& name, const std::string& text) { test::WriteFile(dir / name, text); }

  test::TempDir dir;
  std::shared_ptr<SpriteEngine> engine = detail::MakeService<SpriteEngine>();
};

TEST_F(SplineTableTest, FileFillsSlotsFromOneWithFlooredValues) {
  // The first number is the count, followed by eight numbers a segment. Commas, blanks and either
  // kind of line end separate them, so the second segment may spread over several lines. Values
  // are floored, not truncated: -0.5 becomes -1 and 4.99 becomes 4. Slot 0 stays zero.
  Write("path.txt", "2\r\n0, 0, 100, 0, 100, 100, 100, 100\r\n10.7 -0.5\n-3 4.99,\n\n5 6 7 8\n");
  ASSERT_TRUE(engine->SplineLoad("path.txt"));
  ASSERT_EQ(S().SplineTotal(), 2);
  EXPECT_EQ(Values(S().SplineTable[0]), Segment{});
  EXPECT_EQ(Values(S().SplineTable[1]), (Segment{0, 0, 100, 0, 100, 100, 100, 100}));
  EXPECT_EQ(Values(S().SplineTable[2]), (Segment{10, -1, -3, 4, 5, 6, 7, 8}));
  EXPECT_TRUE(test::ReadFile(dir / "data.log").empty());

  Write("none.txt", "0\n");
  // A count of 0 is a valid file and empties the table loaded before.
  ASSERT_TRUE(engine->SplineLoad("none.txt"));
  EXPECT_EQ(S().SplineTotal(), 0);
}

TEST_F(SplineTableTest, BadFilesLogOneLineAndLeaveTheTableAsItWas) {
  // Eight different values, so a rejected file that overwrote even one field would show.
  engine->SplineAdd(1, 1, 2, 3, 4, 5, 6, 7, 8);
  // The oversized count would need 800 million numbers, and 1e40 is beyond the float limit of
  // about 3.4e38.
  const std::vector<std::pair<const char*, std::string>> files = {
      {"fewer numbers than announced", "2\n0 0 1 1 2 2 3 3\n4 4 5\n"},
      {"an item that is no number", "1\n0 0 1 1 2 2 3 x\n"},
      {"an infinity", "1\n0 0 1 1 2 2 3 inf\n"},
      {"a value beyond a Single", "1\n0 0 1 1 2 2 3 1e40\n"},
      {"negative count", "-1\n"},
      {"count the file cannot hold", "100000000\n0 0 1 1 2 2 3 3\n"},
      {"empty file", ""},
  };
  for (const auto& [what, text] : files) {
    Write("bad.txt", text);
    std::filesystem::remove(dir / "data.log");
    EXPECT_FALSE(engine->SplineLoad("bad.txt")) << what;
    // An ASSERT, because the next check indexes slot 1.
    ASSERT_EQ(S().SplineTotal(), 1) << what;
    EXPECT_EQ(Values(S().SplineTable[1]), (Segment{1, 2, 3, 4, 5, 6, 7, 8})) << what;
    const auto log = test::ReadLines(dir / "data.log");
    ASSERT_EQ(log.size(), 1u) << what;
    // The first 20 characters are the prefix of the log line.
    EXPECT_EQ(log[0].substr(20), "Error: (SplineLoad)");
  }
  EXPECT_FALSE(engine->SplineLoad("missing.txt"));
}

TEST_F(SplineTableTest, AddGrowsOrOverwritesAndFloors) {
  for (int32_t i = 1; i <= 3; ++i) engine->SplineAdd(i, 1, 1, 1, 1, 1, 1, 1, 1);
  // Slot 5 follows slot 3, so the table grows by two: slot 4 is filled with zeros and slots 1 to 3
  // keep their values.
  engine->SplineAdd(5, 0.5f, -0.5f, 10.7f, -10.7f, 2, 3, 4, 5);
  ASSERT_EQ(S().SplineTotal(), 5);
  EXPECT_EQ(Values(S().SplineTable[4]), Segment{});
  EXPECT_EQ(Values(S().SplineTable[5]), (Segment{0, -1, 10, -11, 2, 3, 4, 5}));
  EXPECT_EQ(Values(S().SplineTable[3]), (Segment{1, 1, 1, 1, 1, 1, 1, 1}));

  engine->SplineAdd(2, 9, 9, 9, 9, 9, 9, 9, 9);
  EXPECT_EQ(S().SplineTotal(), 5);
  EXPECT_EQ(Values(S().SplineTable[2]), (Segment{9, 9, 9, 9, 9, 9, 9, 9}));
  // Slot 0 may be written too and does not change the total; the first index refused is -1.
  engine->SplineAdd(0, 1, 2, 3, 4, 5, 6, 7, 8);
  EXPECT_EQ(S().SplineTable[0].Bend2Y, 8.0f);
  EXPECT_EQ(RaisedNumber([&] { engine->SplineAdd(-1, 0, 0, 0, 0, 0, 0, 0, 0); }), 9);
  EXPECT_EQ(S().SplineTotal(), 5);
}

}  // namespace
}  // namespace kwz
