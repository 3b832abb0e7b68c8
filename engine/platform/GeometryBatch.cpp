#include "platform/GeometryBatch.h"

#include <algorithm>

namespace kwz::platform {

namespace {

// A frame of ten thousand sprites in one call; the cap only bounds the memory held.
constexpr size_t kMaxVertices = 65536;

SDL_Color ColorOf(uint32_t argb) {
  return SDL_Color{static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                   static_cast<uint8_t>(argb), static_cast<uint8_t>(argb >> 24)};
}

}  // namespace

void GeometryBatch::Prepare(SDL_Renderer* renderer, SdlTexture* texture, SDL_Texture* handle,
                            SDL_BlendMode blend, SDL_ScaleMode sampling, size_t more) {
  if (!indices_.empty() && (handle != texture_ || blend != blend_ || sampling != sampling_ ||
                            vertices_.size() + more > kMaxVertices)) {
    Flush(renderer);
  }
  owner_ = texture;
  texture_ = handle;
  blend_ = blend;
  sampling_ = sampling;
}

void GeometryBatch::AddQuad(SDL_Renderer* renderer, SdlTexture* texture, SDL_Texture* handle,
                            SDL_BlendMode blend, SDL_ScaleMode sampling, const QuadCorners& c,
                            uint32_t argb) {
  Prepare(renderer, texture, handle, blend, sampling, 4);
  const int base = static_cast<int>(vertices_.size());
  const SDL_Color color = ColorOf(argb);
  for (size_t i = 0; i < 4; ++i) {
    vertices_.push_back(SDL_Vertex{{c.X[i], c.Y[i]}, color, {c.U[i], c.V[i]}});
  }
  // Split along the top-left to bottom-right diagonal: SDL's software renderer takes
  // the other split of a quarter-turned quad for a plain copy and draws it transposed.
  for (int i : {0, 1, 3, 0, 3, 2}) indices_.push_back(base + i);
}

void GeometryBatch::AddTriangles(SDL_Renderer* renderer, SdlTexture* texture, SDL_Texture* handle,
                                 SDL_BlendMode blend, std::span<const ScreenVertex> vertices,
                                 Topology shape) {
  if (vertices.size() < 3) return;
  // A run larger than a batch goes on its own.
  Prepare(renderer, texture, handle, blend, SDL_ScaleModeLinear,
          std::min(vertices.size(), kMaxVertices));
  const int base = static_cast<int>(vertices_.size());
  for (const ScreenVertex& v : vertices) {
    vertices_.push_back(SDL_Vertex{{v.X, v.Y}, ColorOf(v.Color), {v.U, v.V}});
  }
  const int n = static_cast<int>(vertices.size());
  switch (shape) {
    case Topology::List:
      for (int i = 0; i + 2 < n; i += 3) {
        for (int k = 0; k < 3; ++k) indices_.push_back(base + i + k);
      }
      break;
    case Topology::Strip:
      for (int i = 0; i + 2 < n; ++i) {
        indices_.push_back(base + i);
        indices_.push_back(base + i + 1);
        indices_.push_back(base + i + 2);
      }
      break;
    case Topology::Fan:
      for (int i = 1; i + 1 < n; ++i) {
        indices_.push_back(base);
        indices_.push_back(base + i);
        indices_.push_back(base + i + 1);
      }
      break;
  }
}

void GeometryBatch::Flush(SDL_Renderer* renderer) {
  if (indices_.empty()) {
    vertices_.clear();
    return;
  }
  if (owner_ != nullptr) {
    owner_->SetSampling(renderer, texture_, sampling_);
    // The vertex colours carry the modulation; the texture's own must not add to it.
    owner_->SetModulation(texture_, 0xFFFFFFFF, blend_);
  } else {
    SDL_SetRenderDrawBlendMode(renderer, blend_);
  }
  SDL_RenderGeometry(renderer, texture_, vertices_.data(), static_cast<int>(vertices_.size()),
                     indices_.data(), static_cast<int>(indices_.size()));
  Drop();
}

void GeometryBatch::Drop() {
  owner_ = nullptr;
  texture_ = nullptr;
  vertices_.clear();
  indices_.clear();
}

}  // namespace kwz::platform
