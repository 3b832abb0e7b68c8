#pragma once
// The recording display of the texture tests, and a fixture
// that gives the texture drawers a fresh slot table, media folder and angle table.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "core/CoreState.h"
#include "core/Globals.h"
#include "core/Log.h"
#include "core/TextureSetup.h"
#include "platform/Display.h"
#include "support/DrawState.h"
#include "support/TestSupport.h"

namespace kwz::test {

// Puts a picture into a texture slot as a loaded texture.
inline void PutSlot(int32_t slot, const platform::Image& image) {
  detail::FillSlot(slot, image);
  State().TextureSlots[static_cast<size_t>(slot)].loaded = true;
}

// A w x h picture whose every pixel differs: opaque, blue and green from its index.
inline platform::Image Gradient(int32_t w, int32_t h) {
  platform::Image img(w, h);
  for (int32_t i = 0; i < w * h; ++i) img.Pixels()[static_cast<size_t>(i)] = 0xFF000000u | static_cast<uint32_t>(i);
  return img;
}

// Resets the parts of the engine state the texture drawers use.
class TextureFixture : public testing::Test {
 protected:
  void SetUp() override {
    CoreState& s = State();
    s.MediaPath = dir.str();
    s.LogState = true;
    recorder = PrepareDrawState(32);
  }
  void TearDown() override {
    CoreState& s = State();
    s.TextureSlots.clear();
    s.Display.reset();
    s.LogState = false;
    s.MediaPath.clear();
  }

  std::vector<std::string> Log() const { return ReadLines(dir / "data.log"); }
  const platform::GpuTexture* SlotTexture(int i) const { return State().TextureSlots[i].texture.get(); }

  TempDir dir;
  RecordingDisplay* recorder = nullptr;
};

// The log line without its date and time (lines that do not begin with "-").
inline std::string LogText(const std::string& line) {
  if (!line.empty() && line[0] == '-') return line;
  return line.size() > 20 ? line.substr(20) : line;
}

}  // namespace kwz::test
