#pragma once
// Gives every test of a program the process as a fresh one would: the engine state, the
// window system's event queue and the working folder are put back before each test, so
// a test passes or fails alike whether it runs alone, first, or after any other.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <system_error>

#include "core/StateReset.h"

namespace kwz::test {

class FreshStateListener final : public testing::EmptyTestEventListener {
 public:
  FreshStateListener() : folder_(std::filesystem::current_path()) {}

  void OnTestStart(const testing::TestInfo&) override {
    ResetEngineState();
    // Input a test pushed and never pumped would reach the next one.
    if (SDL_WasInit(SDL_INIT_EVENTS) != 0) SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    std::error_code ec;
    std::filesystem::current_path(folder_, ec);
  }

 private:
  std::filesystem::path folder_;
};

}  // namespace kwz::test
