#include "platform/GlDisplay.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/Letterbox.h"
#include "platform/QuadGeometry.h"

namespace kwz::platform {

namespace {

void SetClearColor(const GlFunctions& gl, uint32_t argb) {
  auto channel = [argb](int shift) { return static_cast<float>((argb >> shift) & 0xFF) / 255.0f; };
  gl.ClearColor(channel(16), channel(8), channel(0), channel(24));
}

// Lines and points land on pixel centres, where the software renderer puts them.
GlVertex AtCentre(const ScreenVertex& p, uint32_t color) {
  return GlVertex{p.X + 0.5f, p.Y + 0.5f, 0, 0, color};
}

// What the context is asked for; process-wide in SDL, so reset once the context exists
// lest SDL's own renderer inherit it.
void AskForCoreContext() {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

}  // namespace

GlDisplay::GlDisplay(const DisplayConfig& config) : WindowedDisplay(config) {
  AskForCoreContext();
  try {
    OpenWindow(SDL_WINDOW_OPENGL);
  } catch (...) {
    SDL_GL_ResetAttributes();
    throw;
  }
  Start();
}

GlDisplay::~GlDisplay() { DestroyRenderer(); }

bool GlDisplay::CreateRenderer(std::string& why) {
  AskForCoreContext();
  context_.reset(SDL_GL_CreateContext(window_->get()));
  SDL_GL_ResetAttributes();
  if (!context_) {
    why = SdlFailure("OpenGL 3.3 core context not created");
    return false;
  }
  SDL_GL_MakeCurrent(window_->get(), context_.get());
  std::string missing;
  if (!gl_.Load(missing)) {
    why = "OpenGL function missing: " + missing;
    context_.reset();
    return false;
  }
  GLint major = 0, minor = 0;
  gl_.GetIntegerv(GL_MAJOR_VERSION, &major);
  gl_.GetIntegerv(GL_MINOR_VERSION, &minor);
  if (major * 10 + minor < 33) {
    why = "OpenGL " + std::to_string(major) + "." + std::to_string(minor) + " is below 3.3";
    context_.reset();
    return false;
  }
  SDL_GL_SetSwapInterval(config_.Vsync ? 1 : 0);
  gl_.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
  // Blends in a window of other depths would round otherwise than in the frame target.
  int red = 0, green = 0, blue = 0, doubleBuffer = 0;
  SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &red);
  SDL_GL_GetAttribute(SDL_GL_GREEN_SIZE, &green);
  SDL_GL_GetAttribute(SDL_GL_BLUE_SIZE, &blue);
  SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &doubleBuffer);
  windowHoldsFrame_ = red == 8 && green == 8 && blue == 8 && doubleBuffer == 1;
  try {
    life_ = std::make_shared<GlLife>();
    life_->Gl = &gl_;
    life_->Forget = [this](const GlTexture& texture) { Forget(texture); };
    renderer_ = std::make_unique<Renderer>(gl_, [this] { MakeCurrent(); });
    renderer_->White = std::make_unique<GlTexture>(life_, GlTexture::Kind::Static, 1, 1, maxTextureSize_);
    renderer_->White->Upload(Image(1, 1, 0xFFFFFFFF));
    renderer_->Frame =
        std::make_unique<GlTexture>(life_, GlTexture::Kind::Target, config_.Width, config_.Height, maxTextureSize_);
  } catch (const std::exception& e) {
    why = e.what();
    DestroyRenderer();
    return false;
  }
  gl_.Enable(GL_BLEND);
  gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  gl_.PixelStorei(GL_PACK_ALIGNMENT, 4);
  gl_.UseProgram(renderer_->Sprite.Program.Name());
  renderer_->Batch.ForgetBindings();
  target_ = nullptr;
  clip_.reset();
  presented_ = presentedStraight_ = false;
  // Both places a frame may go start black.
  SetClearColor(gl_, 0xFF000000);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, renderer_->Frame->Framebuffer());
  gl_.Clear(GL_COLOR_BUFFER_BIT);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl_.Clear(GL_COLOR_BUFFER_BIT);
  window_->Reapply(config_);
  int outW = 0, outH = 0;
  SDL_GL_GetDrawableSize(window_->get(), &outW, &outH);
  direct_ = CanDrawStraight(outW, outH, 1.0f);
  BindTarget();
  return true;
}

void GlDisplay::MakeCurrent() const {
  if (context_ && SDL_GL_GetCurrentContext() != context_.get()) {
    SDL_GL_MakeCurrent(window_->get(), context_.get());
  }
}

void GlDisplay::DestroyRenderer() {
  MakeCurrent();
  if (renderer_) {
    renderer_->Batch.Drop();
    target_ = nullptr;
    renderer_.reset();
  }
  if (life_) {
    life_->Gl = nullptr;
    life_->Forget = nullptr;
    life_.reset();
  }
  context_.reset();  // frees every object made in it
  target_ = nullptr;
}

const GlTexture* GlDisplay::Live(const GpuTexture* texture) const {
  auto* own = dynamic_cast<const GlTexture*>(texture);
  return own != nullptr && own->LivesIn(life_.get()) ? own : nullptr;
}

GlTexture& GlDisplay::Own(GpuTexture& texture, const char* what) const {
  if (Live(&texture) == nullptr) {
    throw std::invalid_argument(std::string(what) + ": the texture is not on this renderer");
  }
  return static_cast<GlTexture&>(texture);
}

void GlDisplay::Forget(const GlTexture& texture) {
  if (!renderer_) return;
  MakeCurrent();
  if (renderer_->Batch.Uses(&texture)) renderer_->Batch.Flush();
  renderer_->Batch.ForgetBindings();
  if (target_ == &texture) {
    target_ = nullptr;
    clip_.reset();
    BindTarget();
  }
}

void GlDisplay::BindTexture(const GlTexture& texture) {
  MakeCurrent();
  gl_.BindTexture(GL_TEXTURE_2D, texture.Name());
  renderer_->Batch.ForgetBindings();
}

void GlDisplay::BindTarget() {
  MakeCurrent();
  const bool frame = target_ == nullptr;
  const GlTexture& target = frame ? *renderer_->Frame : *target_;
  const int32_t w = target.Width(), h = target.Height();
  gl_.BindFramebuffer(GL_FRAMEBUFFER, frame && direct_ ? 0 : target.Framebuffer());
  gl_.Viewport(0, 0, w, h);
  // The frame's rows count from the bottom, as the window's do, so there y turns over.
  const float scaleY = 2.0f / static_cast<float>(h);
  gl_.Uniform2f(renderer_->Sprite.Scale, 2.0f / static_cast<float>(w), frame ? -scaleY : scaleY);
  gl_.Uniform2f(renderer_->Sprite.Origin, -1.0f, frame ? 1.0f : -1.0f);
  clipEmpty_ = false;
  if (!clip_) {
    gl_.Disable(GL_SCISSOR_TEST);
    return;
  }
  const int32_t left = std::clamp(clip_->Left, 0, w), right = std::clamp(clip_->Right, 0, w);
  const int32_t top = std::clamp(clip_->Top, 0, h), bottom = std::clamp(clip_->Bottom, 0, h);
  clipEmpty_ = right <= left || bottom <= top;
  gl_.Enable(GL_SCISSOR_TEST);
  // Targets keep their rows top first, so the clip's top is the scissor's first row;
  // in the frame it is the bottom's.
  gl_.Scissor(left, frame ? h - bottom : top, std::max(0, right - left), std::max(0, bottom - top));
}

std::unique_ptr<GpuTexture> GlDisplay::CreateTexture(const Image& image) {
  MakeCurrent();
  auto texture = std::make_unique<GlTexture>(life_, GlTexture::Kind::Static, image.Width(),
                                             image.Height(), maxTextureSize_);
  renderer_->Batch.ForgetBindings();
  texture->Upload(image);
  return texture;
}

std::unique_ptr<GpuTexture> GlDisplay::CreateStreamingTexture(int32_t width, int32_t height) {
  MakeCurrent();
  auto texture = std::make_unique<GlTexture>(life_, GlTexture::Kind::Streaming, width, height,
                                             maxTextureSize_);
  renderer_->Batch.ForgetBindings();
  texture->Upload(Image(width, height));
  return texture;
}

std::unique_ptr<GpuTexture> GlDisplay::CreateTargetTexture(int32_t width, int32_t height) {
  MakeCurrent();
  if (renderer_) renderer_->Batch.Flush();
  auto texture = std::make_unique<GlTexture>(life_, GlTexture::Kind::Target, width, height,
                                             maxTextureSize_);
  renderer_->Batch.ForgetBindings();
  // A new target starts transparent, whatever the driver left in its memory.
  gl_.Disable(GL_SCISSOR_TEST);
  SetClearColor(gl_, 0);
  gl_.Clear(GL_COLOR_BUFFER_BIT);
  BindTarget();
  return texture;
}

void GlDisplay::UpdateTexture(GpuTexture& texture, const Image& image) {
  GlTexture& own = Own(texture, "UpdateTexture");
  if (image.Width() != own.Width() || image.Height() != own.Height()) {
    throw std::invalid_argument("UpdateTexture: a " + std::to_string(image.Width()) + "x" +
                                std::to_string(image.Height()) + " image for a " +
                                std::to_string(own.Width()) + "x" + std::to_string(own.Height()) +
                                " texture");
  }
  // Draws given before the update show the old pixels; a target may hold draws too.
  if (renderer_->Batch.Uses(&own) || own.Access() == GlTexture::Kind::Target) renderer_->Batch.Flush();
  BindTexture(own);
  own.Upload(image);
}

Image GlDisplay::ReadPixels(const GpuTexture* texture) {
  if (!renderer_) throw std::runtime_error("ReadPixels: no renderer");
  MakeCurrent();
  const GlTexture* own = renderer_->Frame.get();
  if (texture != nullptr) {
    own = &Own(*const_cast<GpuTexture*>(texture), "ReadPixels");
    if (own->Access() != GlTexture::Kind::Target) {
      throw std::invalid_argument("ReadPixels: only target textures can be read");
    }
  }
  renderer_->Batch.Flush();
  // A frame drawn straight into the window is read from its back buffer, also after
  // its present: OpenGL leaves the back buffer undefined after a swap, and of the
  // drivers at hand Mesa's keeps it while reading the front gives black. So such a
  // frame moves into the frame target, which keeps every frame from then on, and a
  // caller that reads frames after presenting them relies on the driver only once.
  if (texture == nullptr && presented_ && presentedStraight_) {
    MoveFrameToTarget();
    presentedStraight_ = false;
    keepFrame_ = true;
  }
  Image image;
  if (texture == nullptr) {
    image = ReadBottomUp(direct_ ? 0 : own->Framebuffer(), config_.Width, config_.Height);
    for (uint32_t& p : image.Pixels()) p |= 0xFF000000u;
  } else {
    image = Image(own->Width(), own->Height());
    gl_.BindFramebuffer(GL_FRAMEBUFFER, own->Framebuffer());
    gl_.ReadPixels(0, 0, image.Width(), image.Height(), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                   image.Pixels().data());
  }
  BindTarget();
  return image;
}

void GlDisplay::SetRenderTarget(GpuTexture* target) {
  GlTexture* own = nullptr;
  if (target != nullptr) {
    own = &Own(*target, "SetRenderTarget");
    if (own->Access() != GlTexture::Kind::Target) {
      throw std::invalid_argument("SetRenderTarget: not a target texture");
    }
  }
  if (!renderer_) return;
  renderer_->Batch.Flush();
  target_ = own;
  clip_.reset();
  BindTarget();
}

void GlDisplay::SetClip(const std::optional<IntRect>& clip) {
  if (!renderer_) return;
  renderer_->Batch.Flush();
  clip_ = clip;
  BindTarget();
}

void GlDisplay::Clear(uint32_t argb) {
  // The frame target stands for an opaque back buffer.
  if (target_ == nullptr) argb |= 0xFF000000u;
  if (!Drawable()) return;
  FrameDrawn();
  renderer_->Batch.Flush();
  MakeCurrent();
  SetClearColor(gl_, argb);
  gl_.Clear(GL_COLOR_BUFFER_BIT);  // the scissor keeps it inside the clip
}

void GlDisplay::AddQuad(const GlTexture& texture, BlendMode blend, const QuadCorners& c, uint32_t argb,
                        bool nearest) {
  FrameDrawn();
  GlVertex* v = renderer_->Batch.Reserve(GlBatch::Kind::Quads, texture.Name(), &texture, blend, 4, nearest);
  for (size_t i = 0; i < 4; ++i) v[i] = GlVertex{c.X[i], c.Y[i], c.U[i], c.V[i], argb};
}

void GlDisplay::Draw(const QuadDraw& draw) {
  if (!Drawable()) return;
  const GlTexture* own = Live(draw.Texture);
  if (own == nullptr) return;
  AddQuad(*own, draw.Blend, CornersOf(draw, own->Width(), own->Height()), draw.Color, PixelExact(draw));
}

void GlDisplay::Draw(const AffineDraw& draw) {
  if (!Drawable()) return;
  const GlTexture* own = Live(draw.Texture);
  if (own == nullptr) return;
  AddQuad(*own, draw.Blend, CornersOf(draw, own->Width(), own->Height()), draw.Color, PixelExact(draw));
}

void GlDisplay::DrawTriangles(std::span<const ScreenVertex> vertices, const GpuTexture* texture,
                              BlendMode blend, Topology shape) {
  if (!Drawable() || vertices.size() < 3) return;
  FrameDrawn();
  const GlTexture* own = renderer_->White.get();
  if (texture != nullptr) {
    own = Live(texture);
    if (own == nullptr) return;
  }
  auto triangle = [&](size_t a, size_t b, size_t c) {
    GlVertex* v = renderer_->Batch.Reserve(GlBatch::Kind::Triangles, own->Name(), own, blend, 3);
    for (size_t i : {a, b, c}) {
      const ScreenVertex& s = vertices[i];
      *v++ = GlVertex{s.X, s.Y, s.U, s.V, s.Color};
    }
  };
  const size_t n = vertices.size();
  switch (shape) {
    case Topology::List:
      for (size_t i = 0; i + 2 < n; i += 3) triangle(i, i + 1, i + 2);
      break;
    case Topology::Strip:
      for (size_t i = 0; i + 2 < n; ++i) triangle(i, i + 1, i + 2);
      break;
    case Topology::Fan:
      for (size_t i = 1; i + 1 < n; ++i) triangle(0, i, i + 1);
      break;
  }
}

void GlDisplay::DrawLines(std::span<const ScreenVertex> points, BlendMode blend) {
  if (!Drawable() || points.size() < 2) return;
  FrameDrawn();
  const GlTexture& white = *renderer_->White;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    GlVertex* v = renderer_->Batch.Reserve(GlBatch::Kind::Lines, white.Name(), &white, blend, 2);
    v[0] = AtCentre(points[i], points[i].Color);
    v[1] = AtCentre(points[i + 1], points[i].Color);
  }
  // A line ends on its last point, which the rasteriser's rule leaves out.
  GlVertex* end = renderer_->Batch.Reserve(GlBatch::Kind::Points, white.Name(), &white, blend, 1);
  *end = AtCentre(points.back(), points[points.size() - 2].Color);
}

void GlDisplay::Present(float gamma) {
  if (!renderer_) return;
  MakeCurrent();
  renderer_->Batch.Flush();
  if (!std::isfinite(gamma)) gamma = 1.0f;
  presentedGamma_ = std::clamp(gamma, 0.0f, MaxGamma);
  int outW = 0, outH = 0;
  SDL_GL_GetDrawableSize(window_->get(), &outW, &outH);
  const bool straight = CanDrawStraight(outW, outH, presentedGamma_);
  // A frame drawn straight into the window that needs the frame target after all
  // (gamma set or the window resized during it) moves there first.
  if (direct_ && !straight) MoveFrameToTarget();
  if (!direct_) PresentPass();
  SDL_GL_SwapWindow(window_->get());
  presented_ = true;
  presentedStraight_ = direct_;
  // The next frame goes straight into the window unless something needs the frame target.
  direct_ = straight;
  BindTarget();
}

bool GlDisplay::CanDrawStraight(int32_t outW, int32_t outH, float gamma) const {
  return windowHoldsFrame_ && !keepFrame_ && FrameShowsAsDrawn(config_.Width, config_.Height, outW, outH, gamma);
}

void GlDisplay::MoveFrameToTarget() {
  int outW = 0, outH = 0;
  SDL_GL_GetDrawableSize(window_->get(), &outW, &outH);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, renderer_->Frame->Framebuffer());
  gl_.Disable(GL_SCISSOR_TEST);
  // A window that shrank during the frame holds only part of it; the rest is black.
  SetClearColor(gl_, 0xFF000000);
  gl_.Clear(GL_COLOR_BUFFER_BIT);
  const int32_t w = std::min(outW, config_.Width), h = std::min(outH, config_.Height);
  gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  if (w > 0 && h > 0) gl_.BlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  direct_ = false;
}

void GlDisplay::PresentPass() {
  int outW = 0, outH = 0;
  SDL_GL_GetDrawableSize(window_->get(), &outW, &outH);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl_.Disable(GL_SCISSOR_TEST);
  gl_.Viewport(0, 0, outW, outH);
  const Letterbox box = FitFrame(config_.Width, config_.Height, outW, outH);
  // Black bars only where the frame leaves room; a frame that fills the window covers it.
  if (box.Width < outW || box.Height < outH) {
    SetClearColor(gl_, 0xFF000000);
    gl_.Clear(GL_COLOR_BUFFER_BIT);
  }
  if (box.Empty()) return;  // a window with no room (minimised) shows nothing
  // The window's rows count from the bottom.
  gl_.Viewport(box.X, outH - box.Y - box.Height, box.Width, box.Height);
  gl_.Disable(GL_BLEND);
  gl_.UseProgram(renderer_->Present.Program.Name());
  gl_.Uniform1f(renderer_->Present.Gamma, presentedGamma_);
  BindTexture(*renderer_->Frame);
  // Whole multiples stay crisp; any other scale is smoothed.
  renderer_->Frame->Sample(box.WholeScale);
  gl_.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  gl_.Enable(GL_BLEND);
  gl_.UseProgram(renderer_->Sprite.Program.Name());
}

Image GlDisplay::ReadPresented() {
  if (!renderer_) throw std::runtime_error("ReadPresented: no renderer");
  MakeCurrent();
  renderer_->Batch.Flush();
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_->get(), &w, &h);
  // The front buffer is the window system's to keep: where the frame target holds what
  // was shown, the last pass is made again in the back buffer, which the next Present
  // overwrites anyway. Otherwise the back buffer is read as the swap left it (see
  // ReadPixels), so right after the Present.
  if (!presentedStraight_ && !direct_) PresentPass();
  Image image = ReadBottomUp(0, w, h);
  BindTarget();
  return image;
}

Image GlDisplay::ReadBottomUp(GLuint framebuffer, int32_t w, int32_t h) {
  gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  Image bottomUp(w, h);
  gl_.ReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, bottomUp.Pixels().data());
  Image image(w, h);
  for (int32_t y = 0; y < h; ++y) std::copy_n(bottomUp.Row(h - 1 - y), w, image.Row(y));
  return image;
}

}  // namespace kwz::platform
