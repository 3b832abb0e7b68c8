#pragma once
// Inside the platform layer only: the display over an OpenGL 3.3 core context of its
// own in an SDL window. Every draw goes through one streaming vertex buffer into a
// target texture or the frame: straight into the window's back buffer while the
// window shows the frame as drawn, else into a framebuffer object that Present scales
// into the window with the gamma applied in its shader.
#include <SDL.h>

#include <memory>
#include <optional>

#include "platform/GlBatch.h"
#include "platform/GlFunctions.h"
#include "platform/GlShaders.h"
#include "platform/GlTexture.h"
#include "platform/QuadGeometry.h"
#include "platform/WindowedDisplay.h"

namespace kwz::platform {

class GlDisplay final : public WindowedDisplay {
 public:
  // Throws std::runtime_error when no window or OpenGL 3.3 core context can be had.
  explicit GlDisplay(const DisplayConfig& config);
  ~GlDisplay() override;

  std::string RendererName() const override { return "opengl-core"; }
  // Every quad goes into the batches.
  QuadPath Quads() const override { return QuadPath::Geometry; }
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

  // What the window showed after the last Present, as wide and high as the window.
  Image ReadPresented();
  // Whether the frame now being drawn goes straight into the window.
  bool DrawsToWindow() const { return direct_; }

 private:
  struct ContextDeleter {
    void operator()(void* c) const { SDL_GL_DeleteContext(c); }
  };
  // What lives in one context: made together, dropped together before the context.
  struct Renderer {
    Renderer(const GlFunctions& gl, std::function<void()> makeCurrent)
        : Sprite(MakeSpriteProgram(gl)), Present(MakePresentProgram(gl)), Batch(gl, std::move(makeCurrent)) {}
    GlSpriteProgram Sprite;
    GlPresentProgram Present;
    GlBatch Batch;
    std::unique_ptr<GlTexture> Frame;
    std::unique_ptr<GlTexture> White;  // stands for "no texture"
  };

  // The context and everything in it.
  bool CreateRenderer(std::string& why) override;
  void DestroyRenderer() override;
  bool HasRenderer() const override { return renderer_ != nullptr; }
  // Makes this display's context the current one: several displays may live at once.
  void MakeCurrent() const;
  // Draws the frame into the window's back buffer, scaled and with the gamma.
  void PresentPass();
  // Copies a frame drawn straight into the window into the frame target, which it
  // needs after all (gamma set, window resized, or read after its present). Both keep
  // their rows from the bottom, so the copy turns nothing over.
  void MoveFrameToTarget();
  // Whether a frame can go straight into a window of that size at that gamma.
  bool CanDrawStraight(int32_t outW, int32_t outH, float gamma) const;
  // The lowest h rows, w wide, of a framebuffer that keeps its rows from the bottom (the
  // window's back buffer: 0, or the frame target), top row first.
  Image ReadBottomUp(GLuint framebuffer, int32_t w, int32_t h);
  // Something was drawn into the frame: the frame is no longer the presented one.
  void FrameDrawn() {
    if (target_ == nullptr) presented_ = false;
  }
  // The texture when it was made in this context, else null.
  const GlTexture* Live(const GpuTexture* texture) const;
  GlTexture& Own(GpuTexture& texture, const char* what) const;
  void Forget(const GlTexture& texture);
  // Binds the current target, its viewport and its clip.
  void BindTarget();
  // Binds a texture on the unit the batches use, telling them.
  void BindTexture(const GlTexture& texture);
  bool Drawable() const { return renderer_ != nullptr && !clipEmpty_; }
  void AddQuad(const GlTexture& texture, BlendMode blend, const QuadCorners& corners,
               uint32_t argb, bool nearest = false);

  std::unique_ptr<void, ContextDeleter> context_;
  GlFunctions gl_;
  std::unique_ptr<Renderer> renderer_;
  std::shared_ptr<GlLife> life_;
  int32_t maxTextureSize_ = 0;
  GlTexture* target_ = nullptr;
  std::optional<IntRect> clip_;
  bool clipEmpty_ = false;
  float presentedGamma_ = 1.0f;
  // The frame goes straight into the window while nothing needs the frame target.
  bool direct_ = false;
  // The window holds the frame's colours exactly (8 bits a channel, double-buffered).
  bool windowHoldsFrame_ = false;
  // Between a Present and the next draw into the frame: reads of the frame read what
  // was presented, from the window when it was drawn straight there.
  bool presented_ = false;
  bool presentedStraight_ = false;
  // A frame was read after its present: the frame target keeps every frame from then
  // on, as OpenGL does not promise the back buffer's pixels after a swap.
  bool keepFrame_ = false;
};

}  // namespace kwz::platform
