#pragma once
// Inside the platform layer only: a texture of the OpenGL display, with a framebuffer
// of its own when it is a target. The display's context may be re-created (reset) or
// destroyed before the texture, so each texture holds a link to the context's life and
// touches its GL objects only while that life lasts.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/Display.h"
#include "platform/GlFunctions.h"

namespace kwz::platform {

class GlTexture;

// One life of a GL context: the display ends it (Gl = null) when it destroys the
// context, which frees every object made in it. A texture that dies first tells the
// display through Forget, so that pending draws and the render target let go of it.
struct GlLife {
  const GlFunctions* Gl = nullptr;
  std::function<void(const GlTexture&)> Forget;
};

class GlTexture final : public GpuTexture {
 public:
  enum class Kind : uint8_t { Static, Streaming, Target };

  // Leaves the texture bound on the active unit (and a target's framebuffer bound).
  // Throws std::runtime_error when the size cannot be had.
  GlTexture(std::shared_ptr<GlLife> life, Kind kind, int32_t width, int32_t height,
            int32_t maxSize);
  ~GlTexture() override;
  GlTexture(const GlTexture&) = delete;
  GlTexture& operator=(const GlTexture&) = delete;

  int32_t Width() const override { return width_; }
  int32_t Height() const override { return height_; }
  Kind Access() const { return kind_; }

  // Whether the texture was made in this life of the context.
  bool LivesIn(const GlLife* life) const { return life_.get() == life && life_->Gl != nullptr; }
  GLuint Name() const { return texture_.Name(); }
  GLuint Framebuffer() const { return framebuffer_.Name(); }
  // Replaces every pixel; the texture must be bound on the active unit.
  void Upload(const Image& image) const;
  // Samples the nearest texel or filters linearly; the texture must be bound on the
  // active unit. Only a change reaches GL.
  void Sample(bool nearest) const;

 private:
  std::shared_ptr<GlLife> life_;
  GlObject texture_;
  GlObject framebuffer_;
  Kind kind_;
  int32_t width_;
  int32_t height_;
  mutable bool nearest_ = false;
};

}  // namespace kwz::platform
