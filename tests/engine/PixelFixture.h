#pragma once
// A real display on the software renderer in the engine state, with the slot table and
// the tables the drawers read, for tests of the pixels the engine's drawers make.
#include <gtest/gtest.h>

#include "core/CoreState.h"
#include "core/Globals.h"
#include "platform/Display.h"
#include "support/TestSupport.h"

namespace kwz::test {

class PixelFixture : public testing::Test {
 protected:
  PixelFixture(int32_t width, int32_t height) : width_(width), height_(height) {}

  void SetUp() override {
    CoreState& s = State();
    try {
      platform::DisplayConfig config;
      config.Width = width_;
      config.Height = height_;
      config.Vsync = false;
      s.Display = platform::Display::Create(config);
    } catch (const std::exception& e) {
      GTEST_SKIP() << "no display: " << e.what();
    }
    s.MediaPath = dir.str();
    s.MaxTextures = 32;
    s.TextureSlots.assign(33, TextureSlot{});
    s.WhiteColor = -1;
    s.Pi = 3.14159265358979;
    s.AdditiveBlend = false;
    BuildTrigTables();
  }
  void TearDown() override {
    CoreState& s = State();
    s.TextureSlots.clear();
    s.Display.reset();
    s.MediaPath.clear();
  }
  platform::Display& D() { return *State().Display; }
  platform::Image Frame() { return D().ReadPixels(nullptr); }

  TempDir dir;

 private:
  int32_t width_, height_;
};

}  // namespace kwz::test
