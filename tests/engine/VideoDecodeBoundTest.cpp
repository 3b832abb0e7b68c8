// What one step of a video costs: a file that makes many pictures due at once is decoded
// a few pictures per step, so that the frame between steps reads its keys and its end.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/VideoStream.h"
#include "support/EncodeSoundVideo.h"
#include "support/TestSupport.h"
#include "VideoFixture.h"

namespace kwz {
namespace {

// 300 pictures all stamped 0, the last ten blue: every one is due at once. One step
// decoded them all (6,000 such pictures of 2048x1152 held the frame for 22 s); now the
// first step shows an early one, and the steps that follow reach the last.
TEST(VideoStream, OneStepDecodesAFewPicturesWhateverFallsDue) {
  test::TempDir dir;
  constexpr int Pictures = 300;
  const auto path = (dir / "stamped0.mkv").string();
  ASSERT_TRUE(test::EncodeSameStampVideo(path, 32, 24, Pictures,
                                         [](int i) { return i < Pictures - 10 ? 0xFF0000u : 0x0000FFu; }));
  std::string error;
  auto video = platform::VideoStream::Open(path, 640, 480, error);
  ASSERT_TRUE(video) << error;
  ASSERT_TRUE(video->Advance(0));
  EXPECT_TRUE(Reddish(video->Picture().At(16, 12))) << "the first step stops short of the last picture";
  EXPECT_FALSE(video->Ended());
  EXPECT_TRUE(video->Behind()) << "the player goes on at once with the pictures still due";
  int steps = 1;
  while (!video->Ended() && steps < 10 * Pictures) {
    video->Advance(0);
    ++steps;
  }
  EXPECT_TRUE(video->Ended());
  EXPECT_FALSE(video->Behind()) << "nothing is due once the last picture shows";
  EXPECT_TRUE(Bluish(video->Picture().At(16, 12))) << "every picture is still decoded";
  EXPECT_GE(steps, Pictures / 16) << "a step decodes a few pictures";
}

// Pictures all stamped 0, each a grey of its own: every step goes on from the last
// picture decoded (the first, at Open) by one to four pictures, never more, whatever
// falls due.
TEST(VideoStream, NoStepDecodesMoreThanFourPictures) {
  test::TempDir dir;
  constexpr int Pictures = 40;
  const auto greyOf = [](int i) { return static_cast<uint32_t>(20 + 5 * i) * 0x010101u; };
  const auto numberOf = [](uint32_t argb) { return static_cast<int>(std::lround((((argb >> 8) & 0xFF) - 20) / 5.0)); };
  const auto path = (dir / "greys0.mkv").string();
  ASSERT_TRUE(test::EncodeSameStampVideo(path, 32, 24, Pictures, greyOf));
  std::string error;
  auto video = platform::VideoStream::Open(path, 640, 480, error);
  ASSERT_TRUE(video) << error;
  int shown = 0;
  for (int step = 0; step < Pictures && !video->Ended(); ++step) {
    ASSERT_TRUE(video->Advance(0)) << "step " << step;
    const int now = numberOf(video->Picture().At(16, 12));
    EXPECT_GT(now, shown) << "step " << step;
    EXPECT_LE(now - shown, 4) << "step " << step << " went from picture " << shown << " to " << now;
    shown = now;
  }
  EXPECT_EQ(shown, Pictures - 1) << "the steps reach the last picture";
}

}  // namespace
}  // namespace kwz
