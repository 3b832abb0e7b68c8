/*
 * Creates an SDL texture tied to one renderer life and shadows its colour, blend and scale mode in
 * fields, so that the setters reach SDL only when a value differs. The shadows hold only while
 * every change to those settings goes through these setters. On destruction the life decides
 * whether the SDL texture is still there to be freed.
 */
#include "platform/SdlTexture.h"

#include <stdexcept>
#include <string>

namespace kwz::platform {

namespace {

int AccessOf(SdlTexture::Kind kind) {
  switch (kind) {
    case SdlTexture::Kind::Streaming: return SDL_TEXTUREACCESS_STREAMING;
    case SdlTexture::Kind::Target: return SDL_TEXTUREACCESS_TARGET;
    case SdlTexture::Kind::Static: break;
  }
  return SDL_TEXTUREACCESS_STATIC;
}

}  // namespace

SdlTexture::SdlTexture(std::shared_ptr<RendererLife> life, Kind kind, int32_t width,
                       int32_t height)
    : life_(std::move(life)), kind_(kind), width_(width), height_(height) {
  if (!life_ || life_->Renderer == nullptr) throw std::runtime_error("No renderer for the texture");
  if (width <= 0 || height <= 0) {
    throw std::runtime_error("Texture size " + std::to_string(width) + "x" +
                             std::to_string(height) + " is not drawable");
  }
  texture_.reset(SDL_CreateTexture(life_->Renderer, SDL_PIXELFORMAT_ARGB8888, AccessOf(kind), width, height));
  if (texture_ == nullptr) {
    throw std::runtime_error(std::string("Texture not created: ") + SDL_GetError());
  }
  // Brings SDL in line with the fields' starting values; colour needs no call, as a new SDL
  // texture starts opaque white, 0xFFFFFFFF.
  SDL_SetTextureScaleMode(texture_.get(), sampling_);
  SDL_SetTextureBlendMode(texture_.get(), blend_);
}

SdlTexture::~SdlTexture() {
  // A renderer that has gone took its textures with it.
  if (life_->Renderer == nullptr) {
    (void)texture_.release();
    return;
  }
  // Runs before the members are destroyed, so the SDL texture still exists while the callback lets
  // go of it.
  if (life_->Forget) life_->Forget(*this);
}

// Colour and alpha are compared apart: going from 0xFFFFFFFF to 0x80FFFFFF sets only the alpha, to
// 128.
void SdlTexture::SetModulation(SDL_Texture* handle, uint32_t argb, SDL_BlendMode blend) {
  if ((argb & 0x00FFFFFF) != (color_ & 0x00FFFFFF)) {
    SDL_SetTextureColorMod(handle, static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                           static_cast<uint8_t>(argb));
  }
  if ((argb >> 24) != (color_ >> 24)) SDL_SetTextureAlphaMod(handle, static_cast<uint8_t>(argb >> 24));
  color_ = argb;
  if (blend != blend_) {
    SDL_SetTextureBlendMode(handle, blend);
    blend_ = blend;
  }
}

void SdlTexture::SetSampling(SDL_Renderer* renderer, SDL_Texture* handle, SDL_ScaleMode mode) {
  // Leaving here also spares an unchanged mode the flush, which would split the batch.
  if (mode == sampling_) return;
  SDL_RenderFlush(renderer);
  SDL_SetTextureScaleMode(handle, mode);
  sampling_ = mode;
}

}  // namespace kwz::platform
