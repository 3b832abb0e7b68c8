#pragma once
// A display for tests that need no renderer: textures keep their pixels in memory and
// every draw is recorded. Compose() paints the recorded unrotated quads onto a frame of
// the display's size with ordinary alpha blending, for pixel checks.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Display.h"

namespace kwz::test {

class FakeTexture : public platform::GpuTexture {
 public:
  explicit FakeTexture(platform::Image image) : image(std::move(image)) {}
  int32_t Width() const override { return image.Width(); }
  int32_t Height() const override { return image.Height(); }
  platform::Image image;
};

class FakeDisplay : public platform::Display {
 public:
  FakeDisplay(int32_t width = 640, int32_t height = 480) : width_(width), height_(height) {}

  int32_t Width() const override { return width_; }
  int32_t Height() const override { return height_; }
  bool Windowed() const override { return true; }
  std::string RendererName() const override { return "test"; }
  platform::QuadPath Quads() const override { return platform::QuadPath::Auto; }

  std::unique_ptr<platform::GpuTexture> CreateTexture(const platform::Image& image) override {
    ++created;
    return std::make_unique<FakeTexture>(image);
  }
  std::unique_ptr<platform::GpuTexture> CreateStreamingTexture(int32_t w, int32_t h) override {
    ++created;
    return std::make_unique<FakeTexture>(platform::Image(w, h));
  }
  std::unique_ptr<platform::GpuTexture> CreateTargetTexture(int32_t w, int32_t h) override {
    ++created;
    return std::make_unique<FakeTexture>(platform::Image(w, h));
  }
  void UpdateTexture(platform::GpuTexture& texture, const platform::Image& image) override {
    ++updated;
    static_cast<FakeTexture&>(texture).image = image;
  }
  platform::Image ReadPixels(const platform::GpuTexture* = nullptr) override { return Compose(); }
  void SetRenderTarget(platform::GpuTexture*) override {}
  void SetClip(const std::optional<platform::IntRect>&) override {}
  void Clear(uint32_t) override { quads.clear(); }
  void Draw(const platform::QuadDraw& draw) override { quads.push_back(draw); }
  void Draw(const platform::AffineDraw&) override {}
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

  // The recorded quads painted onto an opaque black frame (scale and angle are ignored).
  platform::Image Compose() const {
    platform::Image frame(width_, height_, 0xFF000000u);
    for (const platform::QuadDraw& q : quads) {
      const auto& src = static_cast<const FakeTexture*>(q.Texture)->image;
      for (int32_t sy = q.Source.Top; sy < q.Source.Bottom; ++sy) {
        for (int32_t sx = q.Source.Left; sx < q.Source.Right; ++sx) {
          const int32_t x = static_cast<int32_t>(q.X) + sx - q.Source.Left;
          const int32_t y = static_cast<int32_t>(q.Y) + sy - q.Source.Top;
          if (x < 0 || y < 0 || x >= width_ || y >= height_) continue;
          frame.At(x, y) = Blend(frame.At(x, y), Modulate(src.At(sx, sy), q.Color));
        }
      }
    }
    return frame;
  }

  int32_t created = 0;
  int32_t updated = 0;
  std::vector<platform::QuadDraw> quads;

 private:
  static uint32_t Channel(uint32_t c, int shift) { return (c >> shift) & 0xFF; }
  static uint32_t Modulate(uint32_t texel, uint32_t color) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
      out |= (Channel(texel, shift) * Channel(color, shift) / 255) << shift;
    return out;
  }
  static uint32_t Blend(uint32_t dst, uint32_t src) {
    const uint32_t a = Channel(src, 24);
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
      out |= ((Channel(src, shift) * a + Channel(dst, shift) * (255 - a)) / 255) << shift;
    return out;
  }

  int32_t width_, height_;
};

}  // namespace kwz::test
