#pragma once
// Inside the platform layer only: triangles gathered while they share a texture and a
// blend, handed to SDL in one call, so that a run of quads costs one draw.
#include <SDL.h>

#include <span>
#include <vector>

#include "platform/Display.h"
#include "platform/QuadGeometry.h"
#include "platform/SdlTexture.h"

namespace kwz::platform {

class GeometryBatch {
 public:
  // Starts a new batch first when the texture (null: none), blend or sampling differs
  // from the pending one. handle is the texture's SDL texture on this renderer.
  void AddQuad(SDL_Renderer* renderer, SdlTexture* texture, SDL_Texture* handle,
               SDL_BlendMode blend, SDL_ScaleMode sampling, const QuadCorners& corners,
               uint32_t argb);
  // Raw triangles sample linearly.
  void AddTriangles(SDL_Renderer* renderer, SdlTexture* texture, SDL_Texture* handle,
                    SDL_BlendMode blend, std::span<const ScreenVertex> vertices, Topology shape);
  // Draws what is pending; every other renderer call must come after it.
  void Flush(SDL_Renderer* renderer);
  // Forgets what is pending (its renderer is gone).
  void Drop();
  bool Empty() const { return indices_.empty(); }
  bool Uses(const SdlTexture* texture) const { return !indices_.empty() && owner_ == texture; }

 private:
  void Prepare(SDL_Renderer* renderer, SdlTexture* texture, SDL_Texture* handle,
               SDL_BlendMode blend, SDL_ScaleMode sampling, size_t more);

  SdlTexture* owner_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_BlendMode blend_ = SDL_BLENDMODE_BLEND;
  SDL_ScaleMode sampling_ = SDL_ScaleModeLinear;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace kwz::platform
