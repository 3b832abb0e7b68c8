#pragma once
// Gives every test of a program the process as a fresh one would: the engine state and
// the window system's event queue are put back before each test, and each test starts in
// an empty working folder of the program's own, so a test passes or fails alike whether
// it runs alone, first, or after any other. A test that leaves files in the working
// folder fails: under ctest the programs share one.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/Events.h"
#include "root/EngineState.h"

namespace kwz::test {

class FreshStateListener final : public testing::EmptyTestEventListener {
 public:
  // Made only when tests run: a listing of the tests runs none and ends no program.
  void OnTestProgramStart(const testing::UnitTest&) override {
    folder_ = std::filesystem::temp_directory_path() / ("kwz-work-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }

  void OnTestProgramEnd(const testing::UnitTest&) override {
    std::error_code ec;
    std::filesystem::current_path(folder_.parent_path(), ec);
    std::filesystem::remove_all(folder_, ec);
  }

  void OnTestStart(const testing::TestInfo&) override {
    ResetEngineState();
    // Input a test pushed and never pumped would reach the next one.
    if (SDL_WasInit(SDL_INIT_EVENTS) != 0) SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // So would a close request that no handler heard.
    platform::ForgetKeptClose();
    std::filesystem::current_path(folder_);
  }

  void OnTestEnd(const testing::TestInfo&) override {
    std::string left;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      left += " " + entry.path().filename().string();
    }
    if (left.empty()) return;
    ADD_FAILURE() << "the test left files in the working folder:" << left;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) std::filesystem::remove_all(entry.path());
  }

 private:
  std::filesystem::path folder_;
};

}  // namespace kwz::test
