#include "platform/SdlDisplay.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/Letterbox.h"
#include "platform/QuadGeometry.h"

namespace kwz::platform {

namespace {

SDL_BlendMode SdlBlend(BlendMode blend) {
  return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

void SetDrawColor(SDL_Renderer* renderer, uint32_t argb) {
  SDL_SetRenderDrawColor(renderer, static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                         static_cast<uint8_t>(argb), static_cast<uint8_t>(argb >> 24));
}

// Measured with bench/layers/display_paths (SDL 2.26): on the software renderer one copy per quad
// is about 1.7 times as fast as its triangle rasteriser; elsewhere batched triangles
// save the renderer a command per quad.
QuadPath FastestPath(const std::string& renderer) {
  return renderer == "software" ? QuadPath::Copy : QuadPath::Geometry;
}

SDL_ScaleMode Sampling(bool pixelExact) {
  return pixelExact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
}

// The index of SDL's render driver of that name, or -1.
int RenderDriver(std::string_view name) {
  const int count = SDL_GetNumRenderDrivers();
  for (int i = 0; i < count; ++i) {
    SDL_RendererInfo info{};
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name != nullptr && name == info.name) return i;
  }
  return -1;
}

// A hint set for the life of the object, then as it was (one the environment sets
// stays as it says).
class ScopedHint {
 public:
  ScopedHint(const char* name, const char* value) : name_(name) {
    if (const char* old = SDL_GetHint(name)) old_ = old;
    SDL_SetHint(name, value);
  }
  ~ScopedHint() {
    SDL_ResetHint(name_);
    if (old_) SDL_SetHint(name_, old_->c_str());
  }
  ScopedHint(const ScopedHint&) = delete;
  ScopedHint& operator=(const ScopedHint&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace

SdlDisplay::SdlDisplay(const DisplayConfig& config, SdlRenderers renderers)
    : WindowedDisplay(config), renderers_(renderers) {
  OpenWindow(0);
  Start();
}

SdlDisplay::~SdlDisplay() { DestroyRenderer(); }

bool SdlDisplay::CreateRenderer(std::string& why) {
  Uint32 flags = SDL_RENDERER_TARGETTEXTURE;
  if (config_.Vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
  int driver = -1;
  std::optional<ScopedHint> withoutOpenGl;
  if (renderers_ == SdlRenderers::SoftwareOnly) {
    driver = RenderDriver("software");
    if (driver < 0) {
      why = "SDL has no software renderer";
      return false;
    }
    // SDL would show the software renderer's pixels through an OpenGL renderer of its
    // own where it can (it decides once for the video's life, at the first window whose
    // pixels it shows).
    withoutOpenGl.emplace(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  renderer_.reset(SDL_CreateRenderer(window_->get(), driver, flags));
  if (renderer_ == nullptr) {
    why = SdlFailure("Renderer not created");
    return false;
  }
  // A renderer may make the window anew under the hood (X11 does for OpenGL): what the
  // window loses with it is set again before its size is measured below.
  window_->Reapply(config_);
  frame_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                 config_.Width, config_.Height));
  if (frame_ == nullptr) {
    why = SdlFailure("Frame target not created");
    renderer_.reset();
    return false;
  }
  SDL_SetTextureScaleMode(frame_.get(), SDL_ScaleModeLinear);
  SDL_SetTextureBlendMode(frame_.get(), SDL_BLENDMODE_NONE);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_.get(), &info);
  rendererName_ = info.name != nullptr ? info.name : "";
  maxTextureSize_ = std::min(info.max_texture_width, info.max_texture_height);
  path_ = config_.Quads == QuadPath::Auto ? FastestPath(rendererName_) : config_.Quads;
  windowKeepsFrame_ = rendererName_ == "software";
  keepTurns_ = rendererName_ == "software";

  life_ = std::make_shared<RendererLife>();
  life_->Renderer = renderer_.get();
  life_->Forget = [this](const SdlTexture& texture) { Forget(texture); };
  target_ = nullptr;
  clip_.reset();
  presented_ = false;
  // Both places a frame may go start black.
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
  SDL_SetRenderTarget(renderer_.get(), frame_.get());
  SDL_RenderClear(renderer_.get());
  SDL_SetRenderTarget(renderer_.get(), nullptr);
  SDL_RenderClear(renderer_.get());
  direct_ = ShowsAsDrawn(PlaceFrame(), 1.0f) && !keepFrame_;
  BindTarget();
  return true;
}

void SdlDisplay::DestroyRenderer() {
  turns_.Clear();
  batch_.Drop();
  if (life_) {
    life_->Renderer = nullptr;
    life_->Forget = nullptr;
    life_.reset();
  }
  // The frame goes before the renderer, which would free it with every other texture.
  frame_.reset();
  renderer_.reset();
  target_ = nullptr;
}

SDL_Texture* SdlDisplay::HandleOf(const GpuTexture* texture, SdlTexture** owner) const {
  auto* own = dynamic_cast<const SdlTexture*>(texture);
  if (own == nullptr || !life_) return nullptr;
  if (owner != nullptr) *owner = const_cast<SdlTexture*>(own);
  return own->Handle(life_.get());
}

SdlTexture& SdlDisplay::Own(GpuTexture& texture, const char* what) const {
  SdlTexture* own = nullptr;
  if (HandleOf(&texture, &own) == nullptr) {
    throw std::invalid_argument(std::string(what) + ": the texture is not on this renderer");
  }
  return *own;
}

void SdlDisplay::Forget(const SdlTexture& texture) {
  if (batch_.Uses(&texture)) Flush();
  if (texture.Access() != SdlTexture::Kind::Target) turns_.Forget(&texture);
  if (target_ == &texture) {
    target_ = nullptr;
    clip_.reset();
    BindTarget();
  }
}

void SdlDisplay::BindTarget() {
  SDL_SetRenderTarget(renderer_.get(), target_ != nullptr ? target_->Handle(life_.get()) : FrameHandle());
  const int32_t w = target_ != nullptr ? target_->Width() : config_.Width;
  const int32_t h = target_ != nullptr ? target_->Height() : config_.Height;
  clipEmpty_ = false;
  if (!clip_) {
    SDL_RenderSetClipRect(renderer_.get(), nullptr);
    return;
  }
  // SDL takes an empty rectangle for no clip at all, so an empty clip is kept here.
  const int32_t left = std::clamp(clip_->Left, 0, w), right = std::clamp(clip_->Right, 0, w);
  const int32_t top = std::clamp(clip_->Top, 0, h), bottom = std::clamp(clip_->Bottom, 0, h);
  clipEmpty_ = right <= left || bottom <= top;
  const SDL_Rect rect{left, top, std::max(0, right - left), std::max(0, bottom - top)};
  SDL_RenderSetClipRect(renderer_.get(), clipEmpty_ ? nullptr : &rect);
}

std::unique_ptr<GpuTexture> SdlDisplay::CreateTexture(const Image& image) {
  auto texture = std::make_unique<SdlTexture>(life_, SdlTexture::Kind::Static, image.Width(),
                                              image.Height());
  UpdateTexture(*texture, image);
  return texture;
}

std::unique_ptr<GpuTexture> SdlDisplay::CreateStreamingTexture(int32_t width, int32_t height) {
  auto texture = std::make_unique<SdlTexture>(life_, SdlTexture::Kind::Streaming, width, height);
  UpdateTexture(*texture, Image(width, height));
  return texture;
}

std::unique_ptr<GpuTexture> SdlDisplay::CreateTargetTexture(int32_t width, int32_t height) {
  auto texture = std::make_unique<SdlTexture>(life_, SdlTexture::Kind::Target, width, height);
  // A new target starts transparent, whatever the renderer left in its memory.
  Flush();
  SDL_SetRenderTarget(renderer_.get(), texture->Handle(life_.get()));
  SDL_RenderSetClipRect(renderer_.get(), nullptr);
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 0);
  SDL_RenderClear(renderer_.get());
  BindTarget();
  return texture;
}

void SdlDisplay::UpdateTexture(GpuTexture& texture, const Image& image) {
  SdlTexture& own = Own(texture, "UpdateTexture");
  if (image.Width() != own.Width() || image.Height() != own.Height()) {
    throw std::invalid_argument("UpdateTexture: a " + std::to_string(image.Width()) + "x" +
                                std::to_string(image.Height()) + " image for a " +
                                std::to_string(own.Width()) + "x" + std::to_string(own.Height()) +
                                " texture");
  }
  // Draws given before the update show the old pixels.
  if (batch_.Uses(&own)) Flush();
  turns_.Forget(&own);
  if (SDL_UpdateTexture(own.Handle(life_.get()), nullptr, image.Pixels().data(),
                        own.Width() * 4) != 0) {
    throw std::runtime_error(SdlFailure("UpdateTexture"));
  }
}

Image SdlDisplay::ReadPixels(const GpuTexture* texture) {
  if (renderer_ == nullptr) throw std::runtime_error("ReadPixels: no renderer");
  SdlTexture* own = nullptr;
  if (texture != nullptr) {
    own = &Own(*const_cast<GpuTexture*>(texture), "ReadPixels");
    if (own->Access() != SdlTexture::Kind::Target) {
      throw std::invalid_argument("ReadPixels: only target textures can be read");
    }
  }
  Flush();
  Image image(own != nullptr ? own->Width() : config_.Width,
              own != nullptr ? own->Height() : config_.Height);
  SDL_Texture* source = own != nullptr ? own->Handle(life_.get())
                        : presented_    ? presentedFrom_
                                        : FrameHandle();
  // This renderer loses the window's pixels on present: a caller that reads frames
  // after presenting them gets the frame target from the next frame on.
  if (own == nullptr && presented_ && source == nullptr && !windowKeepsFrame_) keepFrame_ = true;
  SDL_SetRenderTarget(renderer_.get(), source);
  const SDL_Rect all{0, 0, image.Width(), image.Height()};
  const int rc = SDL_RenderReadPixels(renderer_.get(), &all, SDL_PIXELFORMAT_ARGB8888,
                                      image.Pixels().data(), image.Width() * 4);
  BindTarget();
  if (rc != 0) throw std::runtime_error(SdlFailure("ReadPixels"));
  if (own == nullptr) {
    for (uint32_t& p : image.Pixels()) p |= 0xFF000000u;
  }
  return image;
}

void SdlDisplay::SetRenderTarget(GpuTexture* target) {
  SdlTexture* own = nullptr;
  if (target != nullptr) {
    own = &Own(*target, "SetRenderTarget");
    if (own->Access() != SdlTexture::Kind::Target) {
      throw std::invalid_argument("SetRenderTarget: not a target texture");
    }
  }
  if (renderer_ == nullptr) return;
  Flush();
  presented_ = false;
  target_ = own;
  clip_.reset();
  BindTarget();
}

void SdlDisplay::SetClip(const std::optional<IntRect>& clip) {
  if (renderer_ == nullptr) return;
  Flush();
  clip_ = clip;
  BindTarget();
}

void SdlDisplay::Clear(uint32_t argb) {
  // The frame target stands for an opaque back buffer.
  if (target_ == nullptr) argb |= 0xFF000000u;
  presented_ = false;
  if (!Drawable()) return;
  Flush();
  SetDrawColor(renderer_.get(), argb);
  if (!clip_) {
    SDL_RenderClear(renderer_.get());
    return;
  }
  // A clear stays inside the clip, which SDL's own clear ignores.
  SDL_Rect rect;
  SDL_RenderGetClipRect(renderer_.get(), &rect);
  SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_NONE);
  SDL_RenderFillRect(renderer_.get(), &rect);
}

void SdlDisplay::Draw(const QuadDraw& draw) {
  presented_ = false;
  if (!Drawable()) return;
  SdlTexture* own = nullptr;
  SDL_Texture* handle = HandleOf(draw.Texture, &own);
  if (handle == nullptr) return;
  const SDL_ScaleMode sampling = Sampling(PixelExact(draw));
  if (path_ == QuadPath::Geometry) {
    batch_.AddQuad(renderer_.get(), own, handle, SdlBlend(draw.Blend), sampling,
                   CornersOf(draw, own->Width(), own->Height()), draw.Color);
    return;
  }
  Flush();
  const CopyPlacement p = PlaceCopy(draw);
  const SDL_Rect src{draw.Source.Left, draw.Source.Top, draw.Source.Right - draw.Source.Left,
                     draw.Source.Bottom - draw.Source.Top};
  const SDL_FRect dst{p.X, p.Y, p.W, p.H};
  if (p.Degrees == 0 && !p.FlipX && !p.FlipY) {
    own->SetSampling(renderer_.get(), handle, sampling);
    own->SetModulation(handle, draw.Color, SdlBlend(draw.Blend));
    SDL_RenderCopyF(renderer_.get(), handle, &src, &dst);
    return;
  }
  const int flip = (p.FlipX ? SDL_FLIP_HORIZONTAL : 0) | (p.FlipY ? SDL_FLIP_VERTICAL : 0);
  if (keepTurns_ && own->Access() != SdlTexture::Kind::Target) {
    const TurnKey key{own, src, p.W, p.H, p.CenterX, p.CenterY, p.Degrees, flip, sampling};
    if (const TurnedPicture* turned = TurnedCopy(key, *own, handle)) {
      // SDL places a turned copy from its corner truncated to whole pixels.
      const SDL_Rect at{static_cast<int>(p.X) + turned->OffsetX, static_cast<int>(p.Y) + turned->OffsetY,
                        turned->Box.w, turned->Box.h};
      if (at.w <= 0) return;  // nothing but transparent pixels
      SDL_Texture* picture = turned->Texture->Handle(life_.get());
      turned->Texture->SetModulation(picture, draw.Color, SdlBlend(draw.Blend));
      SDL_RenderCopy(renderer_.get(), picture, &turned->Box, &at);
      return;
    }
  }
  own->SetSampling(renderer_.get(), handle, sampling);
  own->SetModulation(handle, draw.Color, SdlBlend(draw.Blend));
  const SDL_FPoint center{p.CenterX, p.CenterY};
  SDL_RenderCopyExF(renderer_.get(), handle, &src, &dst, p.Degrees, &center,
                    static_cast<SDL_RendererFlip>(flip));
}

const TurnedPicture* SdlDisplay::TurnedCopy(const TurnKey& key, SdlTexture& own, SDL_Texture* handle) {
  bool again = false;
  if (const TurnedPicture* turned = turns_.Find(key, again)) return turned;
  if (!again) return nullptr;
  TurnedPicture turned = Turn(key, own, handle);
  if (!turned.Texture) return nullptr;
  return turns_.Keep(key, std::move(turned));
}

TurnedPicture SdlDisplay::Turn(const TurnKey& key, SdlTexture& own, SDL_Texture* handle) {
  // The turned copy lies within the reach of the copy's farthest corner from its centre
  // (a pixel more for rounding): a square target about that centre holds all of it.
  const int w = static_cast<int>(key.W), h = static_cast<int>(key.H);
  if (w <= 0 || h <= 0) return {};
  const double reach = std::hypot(std::max<double>(std::abs(key.CenterX), std::abs(w - key.CenterX)),
                                  std::max<double>(std::abs(key.CenterY), std::abs(h - key.CenterY)));
  const double wanted = 2 * std::ceil(reach) + 4;
  if (!(wanted <= 2048) || (maxTextureSize_ > 0 && wanted > maxTextureSize_)) return {};
  const int side = static_cast<int>(wanted);
  if (!turns_.Room(int64_t{side} * side)) return {};
  const int ox = side / 2 - static_cast<int>(std::floor(key.CenterX));
  const int oy = side / 2 - static_cast<int>(std::floor(key.CenterY));
  TurnedPicture turned;
  try {
    turned.Texture = std::make_unique<SdlTexture>(life_, SdlTexture::Kind::Target, side, side);
  } catch (const std::runtime_error&) {
    return {};
  }
  SDL_Texture* canvas = turned.Texture->Handle(life_.get());
  SDL_SetRenderTarget(renderer_.get(), canvas);
  SDL_RenderSetClipRect(renderer_.get(), nullptr);
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 0);
  SDL_RenderClear(renderer_.get());
  // Copied without blending or tint onto transparent pixels, the turn leaves exactly the
  // turned pixels SDL blits from for a blended copy.
  own.SetSampling(renderer_.get(), handle, key.Sampling);
  own.SetModulation(handle, 0xFFFFFFFF, SDL_BLENDMODE_NONE);
  const SDL_FRect dst{static_cast<float>(ox), static_cast<float>(oy), key.W, key.H};
  const SDL_FPoint center{key.CenterX, key.CenterY};
  SDL_RenderCopyExF(renderer_.get(), handle, &key.Source, &dst, key.Degrees, &center,
                    static_cast<SDL_RendererFlip>(key.Flip));
  std::vector<uint32_t>& pixels = turnPixels_;
  pixels.resize(static_cast<size_t>(side) * side);
  const SDL_Rect all{0, 0, side, side};
  const int rc = SDL_RenderReadPixels(renderer_.get(), &all, SDL_PIXELFORMAT_ARGB8888, pixels.data(), side * 4);
  BindTarget();
  if (rc != 0) return {};
  // Only pixels with some alpha change a blended target.
  int left = side, top = side, right = 0, bottom = 0;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      if ((pixels[static_cast<size_t>(y) * side + x] >> 24) == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x + 1);
      top = std::min(top, y);
      bottom = std::max(bottom, y + 1);
    }
  }
  turned.Box = right > left ? SDL_Rect{left, top, right - left, bottom - top} : SDL_Rect{0, 0, 0, 0};
  turned.OffsetX = turned.Box.x - ox;
  turned.OffsetY = turned.Box.y - oy;
  return turned;
}

void SdlDisplay::Draw(const AffineDraw& draw) {
  presented_ = false;
  if (!Drawable()) return;
  SdlTexture* own = nullptr;
  SDL_Texture* handle = HandleOf(draw.Texture, &own);
  if (handle == nullptr) return;
  // A skew needs free corners, which only triangles give.
  batch_.AddQuad(renderer_.get(), own, handle, SdlBlend(draw.Blend), Sampling(PixelExact(draw)),
                 CornersOf(draw, own->Width(), own->Height()), draw.Color);
}

void SdlDisplay::DrawTriangles(std::span<const ScreenVertex> vertices, const GpuTexture* texture,
                               BlendMode blend, Topology shape) {
  presented_ = false;
  if (!Drawable()) return;
  SdlTexture* own = nullptr;
  SDL_Texture* handle = nullptr;
  if (texture != nullptr) {
    handle = HandleOf(texture, &own);
    if (handle == nullptr) return;
  }
  batch_.AddTriangles(renderer_.get(), own, handle, SdlBlend(blend), vertices, shape);
}

void SdlDisplay::DrawLines(std::span<const ScreenVertex> points, BlendMode blend) {
  presented_ = false;
  if (!Drawable() || points.size() < 2) return;
  Flush();
  SDL_SetRenderDrawBlendMode(renderer_.get(), SdlBlend(blend));
  // Runs of segments in one colour go in one call.
  std::vector<SDL_FPoint>& run = linePoints_;
  size_t start = 0;
  while (start + 1 < points.size()) {
    const uint32_t color = points[start].Color;
    size_t end = start + 1;
    while (end + 1 < points.size() && points[end].Color == color) ++end;
    run.clear();
    for (size_t i = start; i <= end; ++i) run.push_back({points[i].X, points[i].Y});
    SetDrawColor(renderer_.get(), color);
    SDL_RenderDrawLinesF(renderer_.get(), run.data(), static_cast<int>(run.size()));
    start = end;
  }
}

SdlDisplay::Placement SdlDisplay::PlaceFrame() const {
  Placement p;
  SDL_GetRendererOutputSize(renderer_.get(), &p.OutW, &p.OutH);
  p.Box = FitFrame(config_.Width, config_.Height, p.OutW, p.OutH);
  return p;
}

bool SdlDisplay::ShowsAsDrawn(const Placement& place, float gamma) const {
  return FrameShowsAsDrawn(config_.Width, config_.Height, place.OutW, place.OutH, gamma);
}

void SdlDisplay::MoveFrameToTarget() {
  SDL_SetRenderTarget(renderer_.get(), nullptr);
  SDL_RenderSetClipRect(renderer_.get(), nullptr);
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &outW, &outH);
  // A window that shrank during the frame holds only part of it; the rest is black.
  Image frame(config_.Width, config_.Height, 0xFF000000u);
  const SDL_Rect kept{0, 0, std::min(outW, config_.Width), std::min(outH, config_.Height)};
  if (kept.w > 0 && kept.h > 0) {
    SDL_RenderReadPixels(renderer_.get(), &kept, SDL_PIXELFORMAT_ARGB8888, frame.Pixels().data(),
                         config_.Width * 4);
  }
  SDL_UpdateTexture(frame_.get(), nullptr, frame.Pixels().data(), config_.Width * 4);
  direct_ = false;
}

void SdlDisplay::ShowFrameTarget(const Placement& place, float gamma) {
  SDL_SetRenderTarget(renderer_.get(), nullptr);
  SDL_RenderSetClipRect(renderer_.get(), nullptr);
  // Black bars only where the frame leaves room; a frame that fills the window covers it.
  const Letterbox& box = place.Box;
  if (box.Width < place.OutW || box.Height < place.OutH) {
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer_.get());
  }
  // Whole multiples stay crisp; any other scale is smoothed.
  SDL_SetTextureScaleMode(frame_.get(), box.WholeScale ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  const SDL_FRect dst{static_cast<float>(box.X), static_cast<float>(box.Y), static_cast<float>(box.Width),
                      static_cast<float>(box.Height)};
  // One pass scales the colours down to gamma; above 1 (rare: brightening) further
  // passes add the frame onto itself, which the blend clamps at full.
  auto pass = [&](float amount, SDL_BlendMode blend) {
    if (box.Empty()) return;  // a window with no room (minimised) shows nothing
    const auto mod = static_cast<uint8_t>(std::lround(std::min(amount, 1.0f) * 255.0f));
    SDL_SetTextureBlendMode(frame_.get(), blend);
    SDL_SetTextureColorMod(frame_.get(), mod, mod, mod);
    SDL_RenderCopyF(renderer_.get(), frame_.get(), nullptr, &dst);
  };
  pass(gamma, SDL_BLENDMODE_NONE);
  for (float more = gamma - 1.0f; more > 0; more -= 1.0f) pass(more, SDL_BLENDMODE_ADD);
  SDL_SetTextureBlendMode(frame_.get(), SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(frame_.get(), 255, 255, 255);
}

void SdlDisplay::Present(float gamma) {
  if (renderer_ == nullptr) return;
  Flush();
  if (!std::isfinite(gamma)) gamma = 1.0f;
  gamma = std::clamp(gamma, 0.0f, MaxGamma);
  // The renderer's output is the bound target's while one is bound: the window is
  // measured with none.
  SDL_SetRenderTarget(renderer_.get(), nullptr);
  const Placement place = PlaceFrame();
  const bool asDrawn = ShowsAsDrawn(place, gamma);
  // A frame drawn straight to the window that needs the frame target after all (gamma
  // set or the window resized during it) moves there first.
  if (direct_ && !asDrawn) MoveFrameToTarget();
  if (!direct_) ShowFrameTarget(place, gamma);
  SDL_RenderPresent(renderer_.get());
  presented_ = true;
  presentedFrom_ = FrameHandle();
  // The next frame goes straight to the window unless something needs the frame target.
  direct_ = asDrawn && !keepFrame_;
  BindTarget();
  turns_.NextFrame();
}

Image SdlDisplay::ReadPresented() {
  if (renderer_ == nullptr) throw std::runtime_error("ReadPresented: no renderer");
  Flush();
  // The output size is the bound target's while one is bound.
  SDL_SetRenderTarget(renderer_.get(), nullptr);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
  Image image(w, h);
  const SDL_Rect all{0, 0, w, h};
  const int rc = SDL_RenderReadPixels(renderer_.get(), &all, SDL_PIXELFORMAT_ARGB8888,
                                      image.Pixels().data(), w * 4);
  BindTarget();
  if (rc != 0) throw std::runtime_error(SdlFailure("ReadPresented"));
  return image;
}

}  // namespace kwz::platform
