#pragma once
// A display around any other that records what it is asked to do, for exact tests and
// for benchmarks that look at the draws: every draw with its arguments and the blend,
// clip and target in force, then passes each call on to the display inside. The
// displays themselves record nothing: a test wraps the one it looks at in this.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Display.h"

namespace kwz::platform {

// One recorded call: a draw with all its arguments, or a clear with its colour, and the
// blend, the clip and the target in force (null target: the frame target).
struct RecordedDraw {
  enum class Kind { Quad, Affine, Triangles, Lines, Clear } Type = Kind::Quad;
  QuadDraw Quad;
  AffineDraw Affine;
  std::vector<ScreenVertex> Vertices;
  Topology Shape = Topology::List;
  const GpuTexture* Texture = nullptr;
  BlendMode Blend = BlendMode::Normal;
  uint32_t ClearColor = 0;
  std::optional<IntRect> Clip;
  const GpuTexture* Target = nullptr;
};

class RecordingDisplay final : public Display {
 public:
  // The display inside may be shared: a test can wrap the display an engine already holds.
  explicit RecordingDisplay(std::shared_ptr<Display> inner);

  Display& Inner() { return *inner_; }
  const std::shared_ptr<Display>& SharedInner() const { return inner_; }

  // Off: calls pass on unrecorded (draws, quads and clears stay as they are).
  bool recording = true;
  // On: clears are kept in draws too, in order among the draws, with the colour the
  // target takes (the frame target is opaque).
  bool clearsAmongDraws = false;

  // What was recorded, open to the test that reads it and clears it between steps.
  // Every draw in order (clears are kept apart, in clears, unless clearsAmongDraws).
  std::vector<RecordedDraw> draws;
  // The quads drawn since the last Clear.
  std::vector<QuadDraw> quads;
  std::vector<uint32_t> clears;
  // The top-left pixel of every texture update.
  std::vector<uint32_t> pictures;
  // The render target in force (null: the frame).
  const GpuTexture* target = nullptr;
  int32_t created = 0;
  int32_t updated = 0;
  int32_t presents = 0;
  // Runs at each Present, after the display inside has presented.
  std::function<void()> onPresent;

  int32_t Width() const override { return inner_->Width(); }
  int32_t Height() const override { return inner_->Height(); }
  bool Windowed() const override { return inner_->Windowed(); }
  std::string RendererName() const override { return inner_->RendererName(); }
  QuadPath Quads() const override { return inner_->Quads(); }
  int32_t MaxTextureSize() const override { return inner_->MaxTextureSize(); }

  std::unique_ptr<GpuTexture> CreateTexture(const Image& image) override;
  std::unique_ptr<GpuTexture> CreateStreamingTexture(int32_t width, int32_t height) override;
  std::unique_ptr<GpuTexture> CreateTargetTexture(int32_t width, int32_t height) override;
  void UpdateTexture(GpuTexture& texture, const Image& image) override;
  Image ReadPixels(const GpuTexture* texture = nullptr) override { return inner_->ReadPixels(texture); }

  void SetRenderTarget(GpuTexture* target) override;
  void SetClip(const std::optional<IntRect>& clip) override;
  void Clear(uint32_t argb) override;
  void Draw(const QuadDraw& draw) override;
  void Draw(const AffineDraw& draw) override;
  void DrawTriangles(std::span<const ScreenVertex> vertices, const GpuTexture* texture, BlendMode blend,
                     Topology shape = Topology::List) override;
  void DrawLines(std::span<const ScreenVertex> points, BlendMode blend) override;
  void Present(float gamma = 1.0f) override;

  DeviceStatus Status() override { return inner_->Status(); }
  void ForceStatus(std::optional<DeviceStatus> status) override { inner_->ForceStatus(status); }
  bool Reset() override { return inner_->Reset(); }

  void SetTitle(const std::string& title) override { inner_->SetTitle(title); }
  void SetIcon(std::shared_ptr<const Image> icon) override { inner_->SetIcon(std::move(icon)); }
  DisplayConfig Config() const override { return inner_->Config(); }
  bool Minimized() const override { return inner_->Minimized(); }
  std::optional<IntRect> FrameOnDesktop() const override { return inner_->FrameOnDesktop(); }
  void WindowToFrame(int32_t windowX, int32_t windowY, float& frameX, float& frameY) const override {
    inner_->WindowToFrame(windowX, windowY, frameX, frameY);
  }

 private:
  RecordedDraw& Record(RecordedDraw::Kind kind, const GpuTexture* texture, BlendMode blend);

  std::shared_ptr<Display> inner_;
  std::optional<IntRect> clip_;
};

}  // namespace kwz::platform
