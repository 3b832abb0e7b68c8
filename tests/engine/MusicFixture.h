#pragma once
// The engine's music over a device-less mixer at the tests' rate, its files in a fresh
// media folder: the tests pull the mixer to move the music.
#include <gtest/gtest.h>

#include <memory>

#include "core/AudioSetup.h"
#include "core/CoreState.h"
#include "core/Globals.h"
#include "engine/MixRate.h"
#include "platform/Mixer.h"
#include "support/TestSupport.h"

namespace kwz {

class MusicFixture : public testing::Test {
 protected:
  void SetUp() override {
    CoreState& s = State();
    s.MediaPath = dir_.str();
    s.Mixer = std::make_shared<platform::Mixer>(Rate);
    s.MusicMute = false;
    init_dm();
  }
  void TearDown() override {
    MusicStreamRelease();
    CoreState& s = State();
    s.Mixer.reset();
    s.MediaPath.clear();
  }

  test::TempDir dir_;
};

}  // namespace kwz
