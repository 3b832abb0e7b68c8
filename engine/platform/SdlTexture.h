#pragma once
// Inside the platform layer only: a texture on an SDL renderer. The renderer may be
// re-created (device reset) or destroyed before the texture, so each texture holds a
// link to the renderer's life and touches its SDL texture only while that life lasts.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/Display.h"

namespace kwz::platform {

class SdlTexture;

// One life of a renderer: the display ends it (Renderer = null) when it destroys or
// re-creates the renderer, which frees every texture made on it. A texture that dies
// first tells the display through Forget, so that pending draws and the render target
// let go of it.
struct RendererLife {
  SDL_Renderer* Renderer = nullptr;
  std::function<void(const SdlTexture&)> Forget;
};

struct SdlRendererDeleter {
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};
struct SdlTextureDeleter {
  void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};

class SdlTexture final : public GpuTexture {
 public:
  enum class Kind : uint8_t { Static, Streaming, Target };

  // Throws std::runtime_error when the renderer refuses the texture.
  SdlTexture(std::shared_ptr<RendererLife> life, Kind kind, int32_t width, int32_t height);
  ~SdlTexture() override;
  SdlTexture(const SdlTexture&) = delete;
  SdlTexture& operator=(const SdlTexture&) = delete;

  int32_t Width() const override { return width_; }
  int32_t Height() const override { return height_; }
  Kind Access() const { return kind_; }

  // The SDL texture when it belongs to this life of the renderer, else null.
  SDL_Texture* Handle(const RendererLife* life) const {
    return life_.get() == life && life_->Renderer != nullptr ? texture_.get() : nullptr;
  }

  // Sets the colour, alpha and blend a copy draws with, calling SDL only for changes.
  void SetModulation(SDL_Texture* handle, uint32_t argb, SDL_BlendMode blend);
  // Sets how the texture is sampled. SDL reads a texture's scale mode when it runs its
  // queued draws, not when they are queued, so the queue is flushed before a change.
  void SetSampling(SDL_Renderer* renderer, SDL_Texture* handle, SDL_ScaleMode mode);

 private:
  std::shared_ptr<RendererLife> life_;
  std::unique_ptr<SDL_Texture, SdlTextureDeleter> texture_;
  Kind kind_;
  int32_t width_;
  int32_t height_;
  uint32_t color_ = 0xFFFFFFFF;
  SDL_BlendMode blend_ = SDL_BLENDMODE_BLEND;
  SDL_ScaleMode sampling_ = SDL_ScaleModeLinear;
};

}  // namespace kwz::platform
