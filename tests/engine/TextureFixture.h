#pragma once
// A display that records every draw and keeps texture pixels in memory, and a fixture
// that gives the texture drawers a fresh slot table, media folder and angle table.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "core/EngineState.h"
#include "core/Globals.h"
#include "core/Log.h"
#include "core/TextureSetup.h"
#include "platform/Display.h"
#include "support/TestSupport.h"

namespace kwz::test {

class MemoryTexture final : public platform::GpuTexture {
 public:
  explicit MemoryTexture(platform::Image image) : image_(std::move(image)) {}
  int32_t Width() const override { return image_.Width(); }
  int32_t Height() const override { return image_.Height(); }
  platform::Image& Pixels() { return image_; }
  const platform::Image& Pixels() const { return image_; }

 private:
  platform::Image image_;
};

class RecordingDisplay final : public platform::Display {
 public:
  std::vector<platform::RecordedDraw> draws;
  const platform::GpuTexture* target = nullptr;
  int32_t texturesMade = 0;

  int32_t Width() const override { return 640; }
  int32_t Height() const override { return 480; }
  bool Windowed() const override { return true; }
  std::string RendererName() const override { return "test"; }
  platform::QuadPath Quads() const override { return platform::QuadPath::Auto; }
  std::unique_ptr<platform::GpuTexture> CreateTexture(const platform::Image& image) override {
    ++texturesMade;
    return std::make_unique<MemoryTexture>(image);
  }
  std::unique_ptr<platform::GpuTexture> CreateStreamingTexture(int32_t w, int32_t h) override {
    return std::make_unique<MemoryTexture>(platform::Image(w, h));
  }
  std::unique_ptr<platform::GpuTexture> CreateTargetTexture(int32_t w, int32_t h) override {
    return std::make_unique<MemoryTexture>(platform::Image(w, h));
  }
  void UpdateTexture(platform::GpuTexture& texture, const platform::Image& image) override {
    static_cast<MemoryTexture&>(texture).Pixels() = image;
  }
  platform::Image ReadPixels(const platform::GpuTexture* texture) override {
    return texture ? static_cast<const MemoryTexture*>(texture)->Pixels() : platform::Image(640, 480);
  }
  void SetRenderTarget(platform::GpuTexture* t) override { target = t; }
  void SetClip(const std::optional<platform::IntRect>&) override {}
  void Clear(uint32_t) override {}
  void Draw(const platform::QuadDraw& d) override {
    platform::RecordedDraw r;
    r.Type = platform::RecordedDraw::Kind::Quad;
    r.Quad = d;
    Record(r, d.Texture, d.Blend);
  }
  void Draw(const platform::AffineDraw& d) override {
    platform::RecordedDraw r;
    r.Type = platform::RecordedDraw::Kind::Affine;
    r.Affine = d;
    Record(r, d.Texture, d.Blend);
  }
  void DrawTriangles(std::span<const platform::ScreenVertex> vertices, const platform::GpuTexture* texture,
                     platform::BlendMode blend, platform::Topology shape) override {
    platform::RecordedDraw r;
    r.Shape = shape;
    r.Type = platform::RecordedDraw::Kind::Triangles;
    r.Vertices.assign(vertices.begin(), vertices.end());
    Record(r, texture, blend);
  }
  void DrawLines(std::span<const platform::ScreenVertex> points, platform::BlendMode blend) override {
    platform::RecordedDraw r;
    r.Type = platform::RecordedDraw::Kind::Lines;
    r.Vertices.assign(points.begin(), points.end());
    Record(r, nullptr, blend);
  }
  void Present(float) override {}
  platform::DeviceStatus Status() override { return platform::DeviceStatus::Ok; }
  void ForceStatus(std::optional<platform::DeviceStatus>) override {}
  bool Reset() override { return true; }
  void SetTitle(const std::string&) override {}
  bool Minimized() const override { return false; }
  void WindowToFrame(int32_t x, int32_t y, float& fx, float& fy) const override {
    fx = static_cast<float>(x);
    fy = static_cast<float>(y);
  }
  void SetRecorder(std::vector<platform::RecordedDraw>*) override {}

  // The target each draw went to (null: the frame).
  std::vector<const platform::GpuTexture*> drawTargets;

 private:
  void Record(platform::RecordedDraw& r, const platform::GpuTexture* texture, platform::BlendMode blend) {
    r.Texture = texture;
    r.Blend = blend;
    draws.push_back(r);
    drawTargets.push_back(target);
  }
};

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
    EngineState& s = State();
    s.MediaPath = dir.str();
    s.LogState = true;
    s.MaxTextures = 32;
    s.TextureSlots.assign(33, TextureSlot{});
    auto display = std::make_shared<RecordingDisplay>();
    recorder = display.get();
    s.Display = display;
    s.AdditiveBlend = false;
    s.WhiteColor = -1;
    s.Delta = 1.0f;
    s.Pi = 3.14159265358979;
    BuildTrigTables();
    s.SpriteTransform = {};
    s.SpriteTransform[15] = 1.0f;
  }
  void TearDown() override {
    EngineState& s = State();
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
