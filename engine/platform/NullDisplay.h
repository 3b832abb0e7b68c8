#pragma once
// A display without a renderer, for tests and benchmarks: it draws nothing, its textures
// keep their pixels in memory (so sizes, updates and read-back behave), and it counts the
// sprite draws it is given so that a benchmark can report them.
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/Display.h"

namespace kwz::platform {

// A texture that is only its pixels.
class MemoryTexture final : public GpuTexture {
 public:
  explicit MemoryTexture(Image image) : image_(std::move(image)) {}
  int32_t Width() const override { return image_.Width(); }
  int32_t Height() const override { return image_.Height(); }
  Image& Pixels() { return image_; }
  const Image& Pixels() const { return image_; }

 private:
  Image image_;
};

class NullDisplay final : public Display {
 public:
  explicit NullDisplay(int32_t width = 640, int32_t height = 480);

  // The largest texture side to report (0: no limit).
  void SetMaxTextureSize(int32_t side) { maxTextureSize_ = side; }
  // Quad and affine draws that named a texture.
  int64_t SpriteDraws() const { return spriteDraws_; }
  void ResetSpriteDraws() { spriteDraws_ = 0; }

  int32_t Width() const override { return config_.Width; }
  int32_t Height() const override { return config_.Height; }
  bool Windowed() const override { return true; }
  std::string RendererName() const override { return "null"; }
  QuadPath Quads() const override { return QuadPath::Auto; }
  int32_t MaxTextureSize() const override { return maxTextureSize_; }

  std::unique_ptr<GpuTexture> CreateTexture(const Image& image) override;
  std::unique_ptr<GpuTexture> CreateStreamingTexture(int32_t width, int32_t height) override;
  std::unique_ptr<GpuTexture> CreateTargetTexture(int32_t width, int32_t height) override;
  void UpdateTexture(GpuTexture& texture, const Image& image) override;
  // A texture's own pixels; the frame target reads opaque black.
  Image ReadPixels(const GpuTexture* texture = nullptr) override;

  void SetRenderTarget(GpuTexture*) override {}
  void SetClip(const std::optional<IntRect>&) override {}
  void Clear(uint32_t) override {}
  void Draw(const QuadDraw& draw) override { spriteDraws_ += draw.Texture != nullptr; }
  void Draw(const AffineDraw& draw) override { spriteDraws_ += draw.Texture != nullptr; }
  void DrawTriangles(std::span<const ScreenVertex>, const GpuTexture*, BlendMode, Topology = Topology::List) override {}
  void DrawLines(std::span<const ScreenVertex>, BlendMode) override {}
  void Present(float = 1.0f) override {}

  DeviceStatus Status() override { return forced_.value_or(DeviceStatus::Ok); }
  void ForceStatus(std::optional<DeviceStatus> status) override { forced_ = status; }
  bool Reset() override;

  void SetTitle(const std::string& title) override { config_.Title = title; }
  void SetIcon(std::shared_ptr<const Image> icon) override { config_.Icon = std::move(icon); }
  DisplayConfig Config() const override { return config_; }
  bool Minimized() const override { return false; }
  void WindowToFrame(int32_t windowX, int32_t windowY, float& frameX, float& frameY) const override;

 private:
  DisplayConfig config_;
  int32_t maxTextureSize_ = 0;
  int64_t spriteDraws_ = 0;
  std::optional<DeviceStatus> forced_;
};

}  // namespace kwz::platform
