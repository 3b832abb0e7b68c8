#pragma once
// A Lib (and Pak) over a fresh engine state whose media folder is a temporary folder,
// with logging on so that error blocks can be read back.
#include <memory>
#include <string>

#include <kwz210/Lib.h>
#include <kwz210/Pak.h>
#include "core/CoreState.h"
#include "core/Globals.h"
#include "core/Services.h"
#include "support/TestSupport.h"

namespace kwz::test {

class LibFixture : public testing::Test {
 protected:
  LibFixture() {
    std::filesystem::create_directories(dir / "media");
    CoreState& s = State();
    s.MediaPath = media();
    s.LogState = true;
    s.Pi = 3.14159265358979;
    s.TwoPi = 6.28318530717958;
    s.ScreenWidth = 640;
    s.ScreenHeight = 480;
    s.ColorBitDepth = 16;
    s.Delta = 1.0f;
    s.DirectionX = s.DirectionY = 0;
    s.TempFileList.clear();
    s.HighScoreNames = {};
    s.HighScoreValues = {};
    BuildTrigTables();
    BuildAngleTables();
  }
  ~LibFixture() override {
    State().LogState = false;
    State().MediaPath.clear();
  }

  std::string media() const { return (dir / "media").string() + "/"; }
  std::filesystem::path mediaFile(const std::string& name) const { return dir / "media" / name; }
  std::string log() const { return ReadFile(dir / "media" / "data.log"); }
  // The names in the media folder (the engine log left out), sorted.
  std::vector<std::string> mediaNames() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir / "media")) {
      if (e.path().filename() != "data.log") names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  // The names in the folder around the media folder: only "media" should be there.
  std::vector<std::string> outerNames() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Writes a file into the source folder beside the media folder and gives its path.
  std::string source(const std::string& name, const std::string& data) {
    std::filesystem::create_directories(dir / "src");
    WriteFile(dir / "src" / name, data);
    return (dir / "src" / name).string();
  }

  TempDir dir;
  std::shared_ptr<Lib> lib = detail::MakeService<Lib>();
  std::shared_ptr<Pak> pak = detail::MakeService<Pak>();
};

}  // namespace kwz::test
