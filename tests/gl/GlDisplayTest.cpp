// The OpenGL display's own behaviour: how a start chooses it, the state around the
// draws, device reset, long runs of quads and the window.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "gl/GlFixture.h"
#include "platform/Events.h"
#include "platform/Letterbox.h"
#include "platform/RecordingDisplay.h"

namespace kwz::test {
namespace {

using platform::BlendMode;
using platform::DeviceStatus;
using platform::GlDisplay;
using platform::IntRect;
using platform::RecordedDraw;
using platform::ScreenVertex;

class GlDisplayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { KeepVideoUp(); }
  void SetUp() override {
    display = Open(Path::OwnOpenGl, 64, 48);
    if (!display) GTEST_SKIP();
  }
  std::unique_ptr<Display> display;
};

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_.empty()) {
      unsetenv(name_);
    } else {
      setenv(name_, old_.c_str(), 1);
    }
  }

 private:
  const char* name_;
  std::string old_;
};

TEST_F(GlDisplayTest, StartChoosesOpenGlUnlessToldOtherwise) {
  display.reset();
  struct Case {
    const char* forced;       // KWZ_DISPLAY
    const char* renderHint;   // SDL_RENDER_DRIVER
    const char* renderer;
  };
  const Case cases[] = {{"", nullptr, "opengl-core"},
                        {"gl", nullptr, "opengl-core"},
                        {"sdl", nullptr, "opengl"},
                        {"", "software", "software"},
                        {"gl", "software", "opengl-core"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.forced) + "/" + (c.renderHint ? c.renderHint : "-"));
    ScopedEnv forced("KWZ_DISPLAY", c.forced);
    if (c.renderHint != nullptr) SDL_SetHint(SDL_HINT_RENDER_DRIVER, c.renderHint);
    auto chosen = Display::Create({64, 48, true, false, "choice"});
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    EXPECT_EQ(chosen->RendererName(), c.renderer);
  }
}

// More quads than a chunk and than the streaming buffer holds, over texture changes:
// every one lands, and later ones cover earlier ones.
TEST_F(GlDisplayTest, LongRunsKeepEveryQuadInOrder) {
  display = Open(Path::OwnOpenGl, 200, 100);
  ASSERT_TRUE(display);
  auto red = display->CreateTexture(Image(1, 1, 0xFFFF0000));
  auto blue = display->CreateTexture(Image(1, 1, 0xFF0000FF));
  auto green = display->CreateTexture(Image(1, 1, 0xFF00FF00));
  display->Clear(0xFF000000);
  for (int32_t layer = 0; layer < 2; ++layer) {
    for (int32_t i = 0; i < 20000; ++i) {
      // The first layer changes texture every 3000 quads; the second is all green.
      const auto& texture = layer == 1 ? *green : (i / 3000) % 2 == 0 ? *red : *blue;
      display->Draw(WholeOf(texture, static_cast<float>(i % 200), static_cast<float>(i / 200)));
    }
    const Image out = display->ReadPixels();
    int32_t wrong = 0;
    for (int32_t i = 0; i < 20000; ++i) {
      const uint32_t want = layer == 1 ? 0xFF00FF00u : (i / 3000) % 2 == 0 ? 0xFFFF0000u : 0xFF0000FFu;
      wrong += out.At(i % 200, i / 200) != want;
    }
    EXPECT_EQ(wrong, 0) << "layer " << layer;
  }
}

TEST_F(GlDisplayTest, RecorderCapturesDrawsWithClipAndTarget) {
  // The recording wrapper around the OpenGL display, clears kept in order among the draws.
  platform::RecordingDisplay recording(std::move(display));
  recording.clearsAmongDraws = true;
  auto texture = recording.CreateTexture(Quarters());
  auto target = recording.CreateTargetTexture(8, 8);
  const std::vector<RecordedDraw>& recorded = recording.draws;
  recording.SetClip(IntRect{1, 2, 30, 40});
  QuadDraw quad = WholeOf(*texture, 3.5f, 4.25f);
  quad.Blend = BlendMode::Additive;
  recording.Draw(quad);
  recording.SetRenderTarget(target.get());
  recording.Clear(0);
  recording.recording = false;
  recording.Draw(quad);
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_EQ(recorded[0].Type, RecordedDraw::Kind::Quad);
  EXPECT_EQ(recorded[0].Quad.X, 3.5f);
  EXPECT_EQ(recorded[0].Blend, BlendMode::Additive);
  ASSERT_TRUE(recorded[0].Clip);
  EXPECT_EQ(recorded[0].Clip->Bottom, 40);
  EXPECT_EQ(recorded[1].Type, RecordedDraw::Kind::Clear);
  EXPECT_EQ(recorded[1].Target, target.get());
  EXPECT_FALSE(recorded[1].Clip);
}

TEST_F(GlDisplayTest, RefusesWhatItCannotDo) {
  auto texture = display->CreateTexture(Quarters());
  EXPECT_THROW(display->UpdateTexture(*texture, Image(4, 8)), std::invalid_argument);
  EXPECT_THROW(display->ReadPixels(texture.get()), std::invalid_argument);
  EXPECT_THROW(display->SetRenderTarget(texture.get()), std::invalid_argument);
  EXPECT_THROW(display->CreateTexture(Image()), std::runtime_error);
  EXPECT_THROW(display->CreateTargetTexture(0, 5), std::runtime_error);
}

TEST_F(GlDisplayTest, UpdatesShowFromTheNextDrawOn) {
  auto texture = display->CreateTexture(Image(2, 2, 0xFFFF0000));
  auto stream = display->CreateStreamingTexture(2, 2);
  display->Draw(WholeOf(*texture, 0, 0));
  display->UpdateTexture(*texture, Image(2, 2, 0xFF00FF00));
  display->UpdateTexture(*stream, Image(2, 2, 0xFF0000FF));
  display->Draw(WholeOf(*texture, 4, 0));
  display->Draw(WholeOf(*stream, 8, 0));
  const Image out = display->ReadPixels();
  EXPECT_EQ(out.At(0, 0), 0xFFFF0000u);
  EXPECT_EQ(out.At(4, 0), 0xFF00FF00u);
  EXPECT_EQ(out.At(8, 0), 0xFF0000FFu);
}

TEST_F(GlDisplayTest, TargetGoneWhileBoundSendsDrawsToTheFrame) {
  auto white = display->CreateTexture(Image(2, 2, 0xFFFFFFFF));
  auto target = display->CreateTargetTexture(8, 8);
  display->SetRenderTarget(target.get());
  display->SetClip(IntRect{0, 0, 1, 1});
  target.reset();
  display->Clear(0xFF000000);
  display->Draw(WholeOf(*white, 3, 3));
  EXPECT_EQ(display->ReadPixels().At(3, 3), 0xFFFFFFFFu);  // and the clip went with it
}

TEST_F(GlDisplayTest, ResetStartsAFreshContext) {
  auto old = display->CreateTexture(Image(4, 4, 0xFFFF0000));
  display->Clear(0xFF00FF00);
  display->Draw(WholeOf(*old, 0, 0));  // still pending
  EXPECT_EQ(display->Status(), DeviceStatus::Ok);
  display->ForceStatus(DeviceStatus::Lost);
  EXPECT_EQ(display->Status(), DeviceStatus::Lost);
  display->ForceStatus(std::nullopt);

  SDL_Event event{};
  event.type = SDL_RENDER_DEVICE_RESET;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  platform::PumpEvents();
  EXPECT_EQ(display->Status(), DeviceStatus::NotReset);

  ASSERT_TRUE(display->Reset());
  EXPECT_EQ(display->Status(), DeviceStatus::Ok);
  EXPECT_EQ(display->ReadPixels().At(1, 1), 0xFF000000u);
  EXPECT_TRUE(dynamic_cast<GlDisplay&>(*display).DrawsToWindow());  // black there too
  display->Draw(WholeOf(*old, 0, 0));  // made before the reset: draws nothing
  EXPECT_THROW(display->UpdateTexture(*old, Image(4, 4)), std::invalid_argument);
  EXPECT_EQ(display->ReadPixels().At(1, 1), 0xFF000000u);
  old.reset();

  auto fresh = display->CreateTexture(Image(4, 4, 0xFF0000FF));
  display->Draw(WholeOf(*fresh, 0, 0));
  EXPECT_EQ(display->ReadPixels().At(1, 1), 0xFF0000FFu);
}

TEST_F(GlDisplayTest, TexturesMayOutliveTheirDisplay) {
  auto texture = display->CreateTexture(Quarters());
  auto target = display->CreateTargetTexture(4, 4);
  display.reset();
  EXPECT_EQ(texture->Width(), 8);
}

TEST_F(GlDisplayTest, LinesReachBothEnds) {
  display->Clear(0xFF000000);
  const std::vector<ScreenVertex> points{{5, 5, 0xFFFF0000}, {15, 5, 0xFF00FF00}, {15, 15, 0xFF00FF00}};
  display->DrawLines(points, BlendMode::Normal);
  const Image out = display->ReadPixels();
  EXPECT_EQ(out.At(5, 5), 0xFFFF0000u);
  EXPECT_EQ(out.At(10, 5), 0xFFFF0000u);
  EXPECT_EQ(out.At(15, 10), 0xFF00FF00u);
  EXPECT_EQ(out.At(15, 15), 0xFF00FF00u);
  EXPECT_EQ(out.At(10, 10), 0xFF000000u);
}

// A wide frame in a square window: centred between black bars, and the mouse mapped
// through the same placement.
TEST_F(GlDisplayTest, WiderFrameIsLetterboxedAndTheMouseFollows) {
  display = Open(Path::OwnOpenGl, 64, 16);
  ASSERT_TRUE(display);
  auto& gl = dynamic_cast<GlDisplay&>(*display);
  SDL_SetWindowSize(gl.Window(), 128, 128);
  platform::PumpEvents();
  display->Clear(0xFFFFFFFF);
  // The window system hands the new size to the context at the frame's end.
  display->Present();
  display->Present();
  const Image shown = gl.ReadPresented();
  ASSERT_EQ(shown.Width(), 128);
  ASSERT_EQ(shown.Height(), 128);
  EXPECT_EQ(shown.At(0, 49), 0xFFFFFFFFu);
  EXPECT_EQ(shown.At(127, 78), 0xFFFFFFFFu);
  EXPECT_EQ(shown.At(64, 46), 0xFF000000u);
  EXPECT_EQ(shown.At(64, 81), 0xFF000000u);
  float x = 0, y = 0;
  display->WindowToFrame(64, 64, x, y);
  EXPECT_EQ(x, 32);
  EXPECT_EQ(y, 8);
  display->WindowToFrame(3, 10, x, y);  // above the frame: held at its edge
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 0);
}

// A frame of 64x48 with the top-left quarter in one colour (cleared through a clip),
// the rest in another, and the quarters texture at (40, 28): upside down, or with the
// clip in the wrong place, it shows at once.
void DrawQuarterFrame(Display& d, const platform::GpuTexture& quarters, uint32_t rest, uint32_t corner) {
  d.Clear(rest);
  d.SetClip(IntRect{0, 0, 32, 24});
  d.Clear(corner);
  d.SetClip(std::nullopt);
  d.Draw(WholeOf(quarters, 40, 28));
}

// Where frame pixel (x, y) of a 64x48 frame shows in the window, at its letterbox.
uint32_t ShownAt(const Image& shown, int32_t x, int32_t y) {
  const platform::Letterbox box = platform::FitFrame(64, 48, shown.Width(), shown.Height());
  return shown.At(box.X + x * box.Width / 64, box.Y + y * box.Height / 48);
}

uint32_t Scaled(uint32_t argb, float gamma) {
  uint32_t out = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const float c = std::min(255.0f, static_cast<float>((argb >> shift) & 0xFF) * gamma);
    out |= static_cast<uint32_t>(std::lround(c)) << shift;
  }
  return out;
}

// The frame goes straight into the window while the window shows it as drawn, and
// through the frame target while a gamma or a letterbox needs it; every switch, either
// way, gives the right frame and the right picture in the window.
TEST_F(GlDisplayTest, SwitchesBetweenWindowAndFrameTargetAsGammaAndWindowChange) {
  auto& gl = dynamic_cast<GlDisplay&>(*display);
  auto quarters = display->CreateTexture(Quarters());
  struct Step {
    int32_t windowW, windowH;
    float gamma;
    bool straight;  // where the next frame goes
  };
  const Step steps[] = {
      {64, 48, 1.0f, true},    {64, 48, 0.5f, false},  {64, 48, 1.0f, true},  {160, 96, 1.0f, false},
      {64, 48, 1.0f, true},    {64, 48, 2.0f, false},  {128, 96, 1.0f, false}, {64, 48, 1.0f, true},
  };
  ASSERT_TRUE(gl.DrawsToWindow());
  uint32_t rest = 0xFF204080, corner = 0xFFC08040;
  int32_t windowW = 64, windowH = 48;
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << step.windowW << "x" << step.windowH << " gamma " << step.gamma);
    const bool resized = step.windowW != windowW || step.windowH != windowH;
    windowW = step.windowW;
    windowH = step.windowH;
    SDL_SetWindowSize(gl.Window(), windowW, windowH);
    platform::PumpEvents();
    for (int frame = 0; frame < 2; ++frame) {
      SCOPED_TRACE(frame);
      std::swap(rest, corner);  // each frame differs from the one before
      DrawQuarterFrame(*display, *quarters, rest, corner);
      const Image drawn = display->ReadPixels();
      EXPECT_EQ(drawn.At(4, 4), corner);
      EXPECT_EQ(drawn.At(60, 44), rest);
      EXPECT_EQ(drawn.At(41, 29), 0xFFFF0000u);
      EXPECT_EQ(drawn.At(46, 34), 0xFFFFFFFFu);
      display->Present(step.gamma);
      // The window system hands a new size to the context at a frame's end: the first
      // frame after a resize may still see the old one. A gamma counts at once.
      if (resized && frame == 0) continue;
      const Image shown = gl.ReadPresented();
      ASSERT_EQ(shown.Width(), windowW);
      ASSERT_EQ(shown.Height(), windowH);
      EXPECT_TRUE(NearArgb(ShownAt(shown, 4, 4), Scaled(corner, step.gamma), 1));
      EXPECT_TRUE(NearArgb(ShownAt(shown, 60, 44), Scaled(rest, step.gamma), 1));
      EXPECT_TRUE(NearArgb(ShownAt(shown, 41, 29), Scaled(0xFFFF0000u, step.gamma), 1));
      EXPECT_TRUE(NearArgb(ShownAt(shown, 46, 34), Scaled(0xFFFFFFFFu, step.gamma), 1));
      if (windowW == 160) {
        EXPECT_EQ(shown.At(8, 48), 0xFF000000u);  // a bar
      }
    }
    EXPECT_EQ(gl.DrawsToWindow(), step.straight);
  }
}

// A frame drawn straight into the window reads back right while it is drawn and after
// its present; a caller that reads frames after presenting them gets the frame target
// from then on, gamma 1 and a frame-sized window notwithstanding.
TEST_F(GlDisplayTest, FramesReadAfterTheirPresentKeepTheFrameTarget) {
  auto& gl = dynamic_cast<GlDisplay&>(*display);
  auto quarters = display->CreateTexture(Quarters());
  DrawQuarterFrame(*display, *quarters, 0xFF204080, 0xFFC08040);
  EXPECT_EQ(display->ReadPixels().At(4, 4), 0xFFC08040u);
  EXPECT_TRUE(gl.DrawsToWindow());  // a read while drawing needs no frame target
  display->Present();
  ASSERT_TRUE(gl.DrawsToWindow());
  const Image presented = display->ReadPixels();
  EXPECT_EQ(presented.At(4, 4), 0xFFC08040u);
  EXPECT_EQ(presented.At(60, 44), 0xFF204080u);
  EXPECT_EQ(presented.At(41, 29), 0xFFFF0000u);
  EXPECT_FALSE(gl.DrawsToWindow());
  EXPECT_EQ(gl.ReadPresented().At(4, 4), 0xFFC08040u);

  for (const uint32_t corner : {0xFF10E010u, 0xFFE01010u}) {
    DrawQuarterFrame(*display, *quarters, 0xFF000000, corner);
    display->Present();
    EXPECT_FALSE(gl.DrawsToWindow());
    EXPECT_EQ(display->ReadPixels().At(4, 4), corner);
    EXPECT_EQ(gl.ReadPresented().At(4, 4), corner);
  }
}

TEST_F(GlDisplayTest, WindowStateFollowsTheWindow) {
  display->SetTitle("Vantorel");
  EXPECT_EQ(std::string(SDL_GetWindowTitle(dynamic_cast<GlDisplay&>(*display).Window())), "Vantorel");
  EXPECT_FALSE(display->Minimized());
  EXPECT_TRUE(display->Windowed());
  EXPECT_EQ(display->Quads(), QuadPath::Geometry);
  EXPECT_GE(display->MaxTextureSize(), 2048);
}

}  // namespace
}  // namespace kwz::test
