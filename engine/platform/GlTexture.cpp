/*
 * Allocates 8-bit RGBA storage in the display's context, with a framebuffer around it for a
 * target, and later takes new pixels or another filter. The shared life decides how a texture
 * ends: its names are deleted while the table is set and merely let go once it is null. Upload and
 * Sample use the table unchecked, so they need a live context.
 */
#include "platform/GlTexture.h"

#include <stdexcept>
#include <string>

namespace kwz::platform {

GlTexture::GlTexture(std::shared_ptr<GlLife> life, Kind kind, int32_t width, int32_t height,
                     int32_t maxSize)
    : life_(std::move(life)), kind_(kind), width_(width), height_(height) {
  if (!life_ || life_->Gl == nullptr) throw std::runtime_error("No renderer for the texture");
  if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
    throw std::runtime_error("Texture size " + std::to_string(width) + "x" +
                             std::to_string(height) + " is not drawable");
  }
  const GlFunctions& gl = *life_->Gl;
  texture_ = MakeGlTexture(gl);
  gl.BindTexture(GL_TEXTURE_2D, texture_.Name());
  // BGRA in reversed 32-bit words matches pixels held as 0xAARRGGBB: 0x80FF0000 arrives as red at
  // half alpha.
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA,
                GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  // A throw from the constructor skips this class's destructor, but the members already made still
  // delete their names.
  if (gl.GetError() != GL_NO_ERROR) throw std::runtime_error("Texture not created");
  if (kind != Kind::Target) return;
  framebuffer_ = MakeGlFramebuffer(gl);
  gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_.Name());
  gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_.Name(), 0);
  if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    throw std::runtime_error("Render target not created");
  }
}

GlTexture::~GlTexture() {
  // A context that has gone took its objects with it.
  if (life_->Gl == nullptr) {
    texture_.Abandon();
    framebuffer_.Abandon();
    return;
  }
  // Told while the GL names still exist, as the members delete them after this body.
  if (life_->Forget) life_->Forget(*this);
}

void GlTexture::Upload(const Image& image) const {
  life_->Gl->TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_BGRA,
                           GL_UNSIGNED_INT_8_8_8_8_REV, image.Pixels().data());
}

void GlTexture::Sample(bool nearest) const {
  // The flag starts false, in step with the linear filters set by the constructor.
  if (nearest == nearest_) return;
  const GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
  life_->Gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  life_->Gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  nearest_ = nearest;
}

}  // namespace kwz::platform
