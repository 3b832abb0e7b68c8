#pragma once
// The whole program in the test's process, headless: the real engine, a copy of the
// generated archives and shipped data files in a scratch folder, the virtual clock; and a
// look at what the frame loop does to the game's states.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BaseState.h"
#include <kwz210/Clock.h>
#include "support/TestSupport.h"

namespace vantorel {

inline void PushQuit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
}

inline void PushClick(int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEBUTTONDOWN;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.state = SDL_PRESSED;
  event.button.x = x;
  event.button.y = y;
  SDL_PushEvent(&event);
}

// The game's own state with a look at what the frame loop does to it.
class WatchedState final : public cBaseState {
 public:
  WatchedState(std::unique_ptr<cBaseState> inner, std::function<void(WatchedState&, const char*)> watch)
      : inner_(std::move(inner)), watch_(std::move(watch)) {
    watch_(*this, "entered");
  }
  void InitializeGraphics() override { inner_->InitializeGraphics(); }
  void HandleInput() override { inner_->HandleInput(); }
  void ProcessState() override { inner_->ProcessState(); }
  void DrawState() override {
    inner_->DrawState();
    ++draws;
    watch_(*this, "drawn");
  }
  void Destroy() override {
    inner_->Destroy();
    watch_(*this, "destroyed");
  }
  int draws = 0;

 private:
  std::unique_ptr<cBaseState> inner_;
  std::function<void(WatchedState&, const char*)> watch_;
};

struct ProgramFixture : testing::Test {
  void SetUp() override {
    const std::filesystem::path built = std::filesystem::path(KWZ_PROGRAM_DIR) / "game";
    if (built.empty() || !std::filesystem::exists(built / "images/vtgfx.pak")) {
      GTEST_SKIP() << "the generated archives are not in the build tree";
    }
    std::filesystem::copy(built, dir / "game", std::filesystem::copy_options::recursive);
    // Only the archives and the data files: no media unpacked by an earlier run.
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir / "game")) {
      const auto ext = e.path().extension();
      if (e.is_regular_file() && ext != ".pak" && e.path().parent_path().filename() != "data") {
        std::filesystem::remove(e.path());
      }
    }
    // Every presented frame takes 16 ms of virtual time.
    kwz::UseVirtualClock()->SetFrameStep(16);
  }

  // Files left in the media folders.
  std::vector<std::string> MediaFiles() {
    std::vector<std::string> names;
    for (const char* folder : {"game/images", "game/levels", "game/sounds"}) {
      for (const auto& e : std::filesystem::directory_iterator(dir / folder)) {
        names.push_back(e.path().lexically_relative(dir.path()).string());
      }
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  kwz::test::TempDir dir;
};

}  // namespace vantorel
