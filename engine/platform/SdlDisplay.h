#pragma once
// Inside the platform layer only: the display over an SDL window and renderer.
#include <SDL.h>

#include <memory>
#include <optional>

#include "platform/GeometryBatch.h"
#include "platform/Letterbox.h"
#include "platform/SdlTexture.h"
#include "platform/TurnedCopies.h"
#include "platform/WindowedDisplay.h"

namespace kwz::platform {

// Which of SDL's renderers a display takes.
enum class SdlRenderers : uint8_t {
  AsSdlChooses,  // SDL's pick (or the one SDL_RENDER_DRIVER names): OpenGL where it has it
  SoftwareOnly,  // the software renderer, its pixels shown without OpenGL
};

class SdlDisplay final : public WindowedDisplay {
 public:
  // Throws std::runtime_error when no window or renderer can be had.
  explicit SdlDisplay(const DisplayConfig& config, SdlRenderers renderers = SdlRenderers::AsSdlChooses);
  ~SdlDisplay() override;

  std::string RendererName() const override { return rendererName_; }
  QuadPath Quads() const override { return path_; }
  int32_t MaxTextureSize() const override { return maxTextureSize_; }

  std::unique_ptr<GpuTexture> CreateTexture(const Image& image) override;
  std::unique_ptr<GpuTexture> CreateStreamingTexture(int32_t width, int32_t height) override;
  std::unique_ptr<GpuTexture> CreateTargetTexture(int32_t width, int32_t height) override;
  void UpdateTexture(GpuTexture& texture, const Image& image) override;
  Image ReadPixels(const GpuTexture* texture = nullptr) override;

  void SetRenderTarget(GpuTexture* target) override;
  void SetClip(const std::optional<IntRect>& clip) override;
  void Clear(uint32_t argb) override;

  void Draw(const QuadDraw& draw) override;
  void Draw(const AffineDraw& draw) override;
  void DrawTriangles(std::span<const ScreenVertex> vertices, const GpuTexture* texture,
                     BlendMode blend, Topology shape = Topology::List) override;
  void DrawLines(std::span<const ScreenVertex> points, BlendMode blend) override;

  void Present(float gamma = 1.0f) override;

  // What the window showed after the last Present; kept by the software renderer,
  // whose window surface holds the presented pixels.
  Image ReadPresented();
  // Whether the frame now being drawn goes straight to the window (no frame target).
  bool DrawsToWindow() const { return direct_; }
  // How many turned copies are kept ready-turned.
  size_t KeptTurns() const { return turns_.Pictures(); }

 private:
  // The renderer and the frame target.
  bool CreateRenderer(std::string& why) override;
  void DestroyRenderer() override;
  bool HasRenderer() const override { return renderer_ != nullptr; }
  // The texture's SDL texture on the current renderer, or null (none, stale, foreign).
  SDL_Texture* HandleOf(const GpuTexture* texture, SdlTexture** owner = nullptr) const;
  SdlTexture& Own(GpuTexture& texture, const char* what) const;
  void Flush() { batch_.Flush(renderer_.get()); }
  // Binds the current target and its clip on the renderer.
  void BindTarget();
  // The turned copy of a key, turned now when the key was met before; null: copy as is.
  const TurnedPicture* TurnedCopy(const TurnKey& key, SdlTexture& own, SDL_Texture* handle);
  TurnedPicture Turn(const TurnKey& key, SdlTexture& own, SDL_Texture* handle);
  void Forget(const SdlTexture& texture);
  // Whether draws can reach anything: a renderer and a clip that is not empty.
  bool Drawable() const { return renderer_ != nullptr && !clipEmpty_; }

  // Where the frame goes in the window: the letterbox in the renderer's output.
  struct Placement {
    int32_t OutW = 0, OutH = 0;
    Letterbox Box;
  };
  Placement PlaceFrame() const;
  // Whether the window shows the frame pixel for pixel: no scaling, no gamma.
  bool ShowsAsDrawn(const Placement& place, float gamma) const;
  // What draws to the frame bind: the window itself, or the off-screen frame target.
  SDL_Texture* FrameHandle() const { return direct_ ? nullptr : frame_.get(); }
  // Moves a frame drawn straight to the window into the frame target.
  void MoveFrameToTarget();
  // Draws the frame target into the window with the gamma applied.
  void ShowFrameTarget(const Placement& place, float gamma);

  SdlRenderers renderers_;
  std::unique_ptr<SDL_Renderer, SdlRendererDeleter> renderer_;
  std::unique_ptr<SDL_Texture, SdlTextureDeleter> frame_;  // after the renderer: goes first
  // The frame is drawn straight to the window while nothing needs the frame target.
  bool direct_ = false;
  // Between a Present and the next frame's first draw or clear: reads of the frame read
  // what was presented, from wherever it was drawn.
  bool presented_ = false;
  SDL_Texture* presentedFrom_ = nullptr;
  // The window keeps its pixels after a present (the software renderer's surface); on
  // other renderers a frame read after its present needs the frame target from then on.
  bool windowKeepsFrame_ = false;
  bool keepFrame_ = false;
  std::vector<SDL_FPoint> linePoints_;
  std::shared_ptr<RendererLife> life_;
  std::string rendererName_;
  int32_t maxTextureSize_ = 0;
  QuadPath path_ = QuadPath::Copy;
  GeometryBatch batch_;
  // Turned copies kept ready-turned: on the software renderer only, which turns on the
  // processor for every copy.
  bool keepTurns_ = false;
  TurnedCopies turns_;
  std::vector<uint32_t> turnPixels_;  // read back from each turn, kept for the next
  SdlTexture* target_ = nullptr;
  std::optional<IntRect> clip_;
  bool clipEmpty_ = false;
};

}  // namespace kwz::platform
