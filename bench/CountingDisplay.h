#pragma once
// A display for the benchmarks that only counts the draws it receives, and its textures
// that hold nothing, so a benchmark measures the engine's own cost of filling its draws.
#include <cstdint>
#include <memory>

#include "core/EngineState.h"
#include "core/Globals.h"
#include "platform/Display.h"

namespace kwz::bench {

class NullTexture final : public platform::GpuTexture {
 public:
  int32_t Width() const override { return 256; }
  int32_t Height() const override { return 256; }
};

class CountingDisplay final : public platform::Display {
 public:
  int64_t draws = 0;
  int32_t Width() const override { return 1024; }
  int32_t Height() const override { return 768; }
  bool Windowed() const override { return true; }
  std::string RendererName() const override { return "test"; }
  platform::QuadPath Quads() const override { return platform::QuadPath::Auto; }
  std::unique_ptr<platform::GpuTexture> CreateTexture(const platform::Image&) override {
    return std::make_unique<NullTexture>();
  }
  std::unique_ptr<platform::GpuTexture> CreateStreamingTexture(int32_t, int32_t) override {
    return std::make_unique<NullTexture>();
  }
  std::unique_ptr<platform::GpuTexture> CreateTargetTexture(int32_t, int32_t) override {
    return std::make_unique<NullTexture>();
  }
  void UpdateTexture(platform::GpuTexture&, const platform::Image&) override {}
  platform::Image ReadPixels(const platform::GpuTexture*) override { return platform::Image(1, 1); }
  void SetRenderTarget(platform::GpuTexture*) override {}
  void SetClip(const std::optional<platform::IntRect>&) override {}
  void Clear(uint32_t) override {}
  void Draw(const platform::QuadDraw& d) override { draws += d.Texture != nullptr; }
  void Draw(const platform::AffineDraw&) override { ++draws; }
  void DrawTriangles(std::span<const platform::ScreenVertex>, const platform::GpuTexture*,
                     platform::BlendMode, platform::Topology) override {}
  void DrawLines(std::span<const platform::ScreenVertex>, platform::BlendMode) override {}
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
};

// Puts a counting display and `textures` empty texture slots into the engine state,
// with the angle tables, Delta 16 and a seeded random sequence: a frame of sprites
// drawn against nothing.
inline CountingDisplay* UseCountingDisplay(int32_t textures) {
  EngineState& s = State();
  s.MaxTextures = textures;
  s.Pi = 3.14159265358979;
  BuildTrigTables();
  BuildAngleTables();
  auto display = std::make_shared<CountingDisplay>();
  CountingDisplay* counter = display.get();
  s.Display = display;
  s.TextureSlots.assign(static_cast<size_t>(textures) + 1, TextureSlot{});
  for (int32_t t = 1; t <= textures; ++t) {
    s.TextureSlots[static_cast<size_t>(t)].texture = std::make_shared<NullTexture>();
    s.TextureSlots[static_cast<size_t>(t)].loaded = true;
  }
  s.Delta = 16;
  SeedRandom(1);
  return counter;
}

}  // namespace kwz::bench
