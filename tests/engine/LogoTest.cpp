// The engine logo: the file a client asks for, and the fade-in, hold and fade-out at
// start-up on the virtual clock, leaving the client's slot, cursor and files as they were.
#include <algorithm>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <kwz210/Clock.h>
#include <kwz210/KwazelEngine.h>
#include <kwz210/Mouse.h>
#include <kwz210/Numbers.h>
#include <kwz210/Scene.h>
#include <kwz210/Texture.h>
#include "TextureFixture.h"
#include "platform/ImageCodec.h"
#include "platform/RecordingDisplay.h"

namespace kwz::test {
namespace {

constexpr uint32_t kFrameMs = 20;

// A virtual clock that takes kFrameMs for every presented frame and tells the test.
class FrameClock final : public Clock {
 public:
  std::function<void()> onFrame;
  int frames = 0;

  uint32_t Now() override { return now_; }
  void WaitUntil(uint32_t target, const std::function<void()>& poll) override {
    if (poll) poll();
    if (TickDiff(target, now_) > 0) now_ = target;
  }
  void Sleep(uint32_t ms) override { now_ += ms; }
  void FramePresented() override {
    now_ += kFrameMs;
    ++frames;
    if (onFrame) onFrame();
  }

 private:
  uint32_t now_ = 1000;
};

// One presented frame: when, the alpha of the logo drawn in it (-1: none), and whether
// a logo file was on disk meanwhile.
struct Frame {
  uint32_t time;
  int alpha;
  bool fileOnDisk;
};

class LogoTest : public TextureFixture {
 protected:
  void SetUp() override {
    TextureFixture::SetUp();
    const char* tmp = std::getenv("TMPDIR");
    oldTmp_ = tmp ? tmp : "";
    hadTmp_ = tmp != nullptr;
    std::filesystem::create_directories(scratch);
    setenv("TMPDIR", scratch.c_str(), 1);
    clock = std::make_shared<FrameClock>();
    UseClock(clock);
    engine.Initialize();
    CoreState& s = State();
    s.LogState = false;
    s.ScreenWidth = 640;
    s.ScreenHeight = 480;
    s.TextureSlots.assign(33, TextureSlot{});
    s.Delta = 1.0f;
    InitDeltaTable(50);
  }
  void TearDown() override {
    UseClock(nullptr);
    // The overlay and the cursor the tests switched on stay with the thread's engine.
    State().SceneInfo = false;
    State().Cursor = CursorRecord{};
    if (hadTmp_) {
      setenv("TMPDIR", oldTmp_.c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
    TextureFixture::TearDown();
  }

  bool ScratchHoldsFiles() const {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(scratch)) {
      if (entry.is_regular_file()) return true;
    }
    return false;
  }

  // Shows the logo and returns every frame it presented.
  std::vector<Frame> ShowLogo() {
    std::vector<Frame> frames;
    size_t seen = recorder->draws.size();
    clock->onFrame = [&] {
      int alpha = -1;
      if (recorder->draws.size() > seen) alpha = static_cast<int>(recorder->draws.back().Quad.Color >> 24);
      seen = recorder->draws.size();
      frames.push_back({clock->Now(), alpha, ScratchHoldsFiles()});
    };
    engine.KWZShowLogo();
    clock->onFrame = nullptr;
    return frames;
  }

  // The temporary folder the engine sees.
  std::filesystem::path scratch = dir / "tmp";
  std::shared_ptr<FrameClock> clock;
  KwazelEngine engine;

 private:
  std::string oldTmp_;
  bool hadTmp_ = false;
};

TEST_F(LogoTest, SavedLogoIsA256SquareJpegAndNeverOverwritesAFile) {
  engine.KWZSaveLogo(dir.str());
  const std::string bytes = ReadFile(dir / "kwz.jpg");
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xD8");
  EXPECT_NE(bytes.find("JFIF"), std::string::npos);
  platform::Image image;
  std::string error;
  ASSERT_TRUE(platform::DecodeImage(bytes, image, error)) << error;
  EXPECT_EQ(image.Width(), 256);
  EXPECT_EQ(image.Height(), 256);

  std::filesystem::create_directories(dir / "sub");
  WriteFile(dir / "sub" / "kwz.jpg", "the client's own file");
  // A path written with backslashes names the same folder.
  std::string backslashed = (dir / "sub").string() + "\\";
  for (char& c : backslashed) c = c == '/' ? '\\' : c;
  engine.KWZSaveLogo(backslashed);
  EXPECT_EQ(ReadFile(dir / "sub" / "kwz.jpg"), "the client's own file");

  // No separator is added: the name follows the text as given.
  engine.KWZSaveLogo((dir / "pre").string());
  EXPECT_EQ(ReadFile(dir / "prekwz.jpg"), bytes);
  // A folder that does not exist is no failure to the caller.
  EXPECT_NO_THROW(engine.KWZSaveLogo((dir / "missing").string() + "/"));
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

TEST_F(LogoTest, FadesInHoldsAndFadesOutOnTheEngineClock) {
  const std::vector<Frame> frames = ShowLogo();
  // The logo frames, then the 25 warm-up frames with nothing drawn.
  size_t logoFrames = 0;
  while (logoFrames < frames.size() && frames[logoFrames].alpha >= 0) ++logoFrames;
  ASSERT_EQ(frames.size(), logoFrames + 25);
  ASSERT_GT(logoFrames, 3u);

  EXPECT_EQ(frames.front().alpha, 0);
  size_t firstFull = 0;
  while (firstFull < logoFrames && frames[firstFull].alpha < 255) ++firstFull;
  size_t lastFull = firstFull;
  while (lastFull + 1 < logoFrames && frames[lastFull + 1].alpha == 255) ++lastFull;
  ASSERT_LT(firstFull, logoFrames);
  for (size_t i = 1; i < logoFrames; ++i) {
    if (i <= firstFull) {
      EXPECT_GE(frames[i].alpha, frames[i - 1].alpha) << "frame " << i;
    } else if (i > lastFull) {
      EXPECT_LT(frames[i].alpha, frames[i - 1].alpha) << "frame " << i;
    }
  }
  EXPECT_LT(frames[logoFrames - 1].alpha, 8);

  // 255 / 0.12 ms to fade each way and 2500 ms held, each to within a frame or two.
  const auto ms = [&](size_t from, size_t to) { return static_cast<int>(frames[to].time - frames[from].time); };
  EXPECT_NEAR(ms(0, firstFull), 2125, 2 * kFrameMs);
  EXPECT_NEAR(ms(firstFull, lastFull), 2500, 2 * kFrameMs);
  EXPECT_NEAR(ms(lastFull, logoFrames - 1), 2125, 2 * kFrameMs);

  // Centred on the 640 x 480 screen, the whole 256 x 256 picture at its own size.
  const platform::QuadDraw& q = recorder->draws.front().Quad;
  EXPECT_FLOAT_EQ(q.X, 192.0f);
  EXPECT_FLOAT_EQ(q.Y, 112.0f);
  EXPECT_EQ(q.Source.Right - q.Source.Left, 256);
  EXPECT_EQ(q.Source.Bottom - q.Source.Top, 256);
  EXPECT_FLOAT_EQ(q.ScaleX, 1.0f);

  // The file was on disk while the logo showed and is gone afterwards.
  EXPECT_TRUE(frames.front().fileOnDisk);
  EXPECT_FALSE(frames.back().fileOnDisk);
  EXPECT_TRUE(std::filesystem::is_empty(scratch));
}

TEST_F(LogoTest, LeavesTheClientsSlotCursorAndOverlayAsTheyWere) {
  for (const bool cursor : {true, false}) {
    SCOPED_TRACE(cursor ? "cursor on" : "cursor off");
    // The client's texture in the logo's slot, and a software cursor from another slot.
    PutSlot(1, Gradient(4, 4));
    PutSlot(2, Gradient(8, 8));
    const platform::GpuTexture* clientTexture = SlotTexture(1);
    const platform::GpuTexture* cursorTexture = SlotTexture(2);
    State().Cursor.Texture = 2;
    State().Cursor.Width = State().Cursor.Height = 8;
    engine.Mouse()->Enabled(cursor);
    bool info = true;
    engine.Scene()->SceneInfo(info);

    EXPECT_GT(ShowLogo().size(), 25u);
    for (const platform::RecordedDraw& d : recorder->draws) {
      EXPECT_NE(d.Texture, clientTexture);
      EXPECT_NE(d.Texture, cursorTexture) << "no cursor during the logo";
    }
    EXPECT_EQ(SlotTexture(1), clientTexture);
    EXPECT_TRUE(State().TextureSlots[1].loaded);
    EXPECT_EQ(engine.Mouse()->Enabled(), cursor);
    EXPECT_TRUE(engine.Scene()->SceneInfo());

    // The next frame draws the cursor again when it was on.
    recorder->draws.clear();
    engine.Scene()->Begin();
    engine.Scene()->Render();
    const bool cursorDrawn = std::any_of(recorder->draws.begin(), recorder->draws.end(),
                                         [&](const platform::RecordedDraw& d) { return d.Texture == cursorTexture; });
    EXPECT_EQ(cursorDrawn, cursor);
    recorder->draws.clear();
  }
}

TEST_F(LogoTest, ALogoThatCannotBeWrittenStillRunsItsFramesWithNothingDrawn) {
  // No temporary folder to write in: the sequence runs unseen and leaves nothing.
  setenv("TMPDIR", (scratch / "absent").c_str(), 1);
  const std::vector<Frame> frames = ShowLogo();
  EXPECT_GT(frames.size(), 300u);
  EXPECT_TRUE(recorder->draws.empty());
  EXPECT_FALSE(std::filesystem::exists(scratch / "absent"));
  EXPECT_TRUE(State().TextureSlots[1].texture == nullptr);
}

TEST_F(LogoTest, BeforeStartUpTheSequenceRunsWithoutSlotsOrDisplay) {
  // A root whose services are made on the spot, with no texture table and no display.
  State().TextureSlots.clear();
  State().Display.reset();
  KwazelEngine fresh;
  EXPECT_NO_THROW(fresh.KWZShowLogo());
  EXPECT_GT(clock->frames, 300);
  EXPECT_TRUE(std::filesystem::is_empty(scratch));
  EXPECT_TRUE(State().TextureSlots.empty());
}

}  // namespace
}  // namespace kwz::test

namespace kwz::test {
namespace {

// Start-up through the real display: the 25 warm-up frames always run, and the logo
// with its own warm-up follows only when asked for.
class LogoStartUpTest : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(scratch);
    setenv("TMPDIR", scratch.c_str(), 1);
    UseClock(clock);
  }
  void TearDown() override {
    engine.Terminate();
    UseClock(nullptr);
    unsetenv("TMPDIR");
  }

  TempDir dir;
  std::filesystem::path scratch = dir / "tmp";
  std::shared_ptr<FrameClock> clock = std::make_shared<FrameClock>();
  KwazelEngine engine;
};

TEST_P(LogoStartUpTest, WarmUpFramesRunWithOrWithoutTheLogo) {
  const bool showLogo = GetParam();
  // Which frames drew a picture: the real display, wrapped in a recording one at the
  // first frame, until the start is over.
  std::shared_ptr<platform::RecordingDisplay> recording;
  std::vector<std::pair<uint32_t, bool>> frames;  // time, drew a picture
  clock->onFrame = [&] {
    if (frames.empty() && State().Display) {
      recording = std::make_shared<platform::RecordingDisplay>(State().Display);
      State().Display = recording;
    }
    bool drew = false;
    if (recording) {
      for (const platform::RecordedDraw& d : recording->draws) drew = drew || d.Type == platform::RecordedDraw::Kind::Quad;
      recording->draws.clear();
    }
    frames.emplace_back(clock->Now(), drew);
  };
  const bool started = engine.Init(0, 640, 480, 32, true, 0, false, false, 80, false, false, 64, showLogo);
  clock->onFrame = nullptr;
  if (recording && State().Display == recording) State().Display = recording->SharedInner();
  if (!started) GTEST_SKIP() << "no display can be opened in this build";

  ASSERT_GE(frames.size(), 25u);
  // The first frame only starts the record.
  for (size_t i = 1; i < 25; ++i) EXPECT_FALSE(frames[i].second) << "warm-up frame " << i;
  if (!showLogo) {
    EXPECT_EQ(frames.size(), 25u);
  } else {
    ASSERT_GT(frames.size(), 50u);
    const size_t logoEnd = frames.size() - 25;
    for (size_t i = 25; i < logoEnd; ++i) EXPECT_TRUE(frames[i].second) << "logo frame " << i;
    for (size_t i = logoEnd; i < frames.size(); ++i) EXPECT_FALSE(frames[i].second) << "warm-up frame " << i;
    // About 2125 ms in, 2500 ms held and 2125 ms out, whatever the frames take.
    EXPECT_NEAR(static_cast<int>(frames[logoEnd - 1].first - frames[25].first), 6750, 150);
  }
  EXPECT_TRUE(std::filesystem::is_empty(scratch));
  EXPECT_FALSE(engine.Texture()->IsLoaded(1));
}

INSTANTIATE_TEST_SUITE_P(ShowLogo, LogoStartUpTest, testing::Bool());

}  // namespace
}  // namespace kwz::test
