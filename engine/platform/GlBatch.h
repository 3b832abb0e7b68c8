#pragma once
// Inside the platform layer only: the OpenGL display's vertex stream. Vertices gather
// in memory while they share a texture, a blend and a kind (quads, free triangles,
// lines or points);
// a change, a full chunk or a read of the target sends them in one draw call through
// one streaming vertex buffer, quads through a fixed index buffer.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Display.h"
#include "platform/GlFunctions.h"

namespace kwz::platform {

class GlTexture;

// A vertex as the sprite program reads it: frame pixels, texture coordinates and the
// ARGB colour as its bytes lie in memory (B, G, R, A), which GL takes as they are.
struct GlVertex {
  float X, Y, U, V;
  uint32_t Color;
};

class GlBatch {
 public:
  enum class Kind : uint8_t { Quads, Triangles, Lines, Points };

  // Makes the buffers and the vertex layout; leaves them bound. makeCurrent is called
  // before sending, as another display may have made its own context current since.
  GlBatch(const GlFunctions& gl, std::function<void()> makeCurrent);

  // Room for count vertices (whole quads, triangles or lines, at most a chunk), after sending what is pending when it differs or the chunk is full. owner
  // is only remembered for Uses.
  // nearest: the vertices may sample the nearest texel, as they sit where it gives the
  // same pixels as linear filtering and costs the rasteriser less. A run that samples
  // linearly takes them as they are, for the same pixels: breaking the run would cost
  // more than the sampling saves.
  GlVertex* Reserve(Kind kind, GLuint texture, const GlTexture* owner, BlendMode blend,
                    size_t count, bool nearest = false) {
    const bool sameRun = count_ != 0 && texture == texture_ && blend == blend_ && kind == kind_ &&
                         (nearest == nearest_ || !nearest_);
    if (count_ + count > kChunkVertices || !sameRun) {
      Switch(kind, texture, owner, blend, nearest);
    }
    GlVertex* at = staging_.data() + count_;
    count_ += count;
    return at;
  }
  void Flush();
  // Forgets what is pending (its context is gone).
  void Drop() { count_ = 0; }
  bool Uses(const GlTexture* texture) const { return count_ != 0 && owner_ == texture; }
  // The texture and blend last set on the context, which others may have changed.
  void ForgetBindings();
  // Binds the vertex layout again after a pass that used its own.
  void Bind() const;

  // Quads per draw call at most: the rasteriser starts on a chunk while the next fills.
  static constexpr size_t kChunkQuads = 2048;
  static constexpr size_t kChunkVertices = kChunkQuads * 4;

 private:
  void Switch(Kind kind, GLuint texture, const GlTexture* owner, BlendMode blend, bool nearest);
  void SetBlend(BlendMode blend);

  const GlFunctions& gl_;
  std::function<void()> makeCurrent_;
  GlObject vertexArray_;
  GlObject vertices_;
  GlObject indices_;
  std::vector<GlVertex> staging_;
  size_t count_ = 0;
  size_t ringOffset_ = 0;  // in vertices, into the streaming buffer
  Kind kind_ = Kind::Quads;
  GLuint texture_ = 0;
  const GlTexture* owner_ = nullptr;
  BlendMode blend_ = BlendMode::Normal;
  bool nearest_ = false;
  GLuint boundTexture_ = 0;
  bool blendKnown_ = false;
  BlendMode boundBlend_ = BlendMode::Normal;
};

}  // namespace kwz::platform
