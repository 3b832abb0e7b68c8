#include "platform/GlBatch.h"

#include <array>
#include <cstdint>

#include "platform/GlTexture.h"

namespace kwz::platform {

namespace {

// The streaming buffer holds several chunks, so that a chunk is written while the one
// before may still be read; when it wraps, its storage is orphaned, never waited for.
constexpr size_t kRingVertices = GlBatch::kChunkVertices * 8;

}  // namespace

GlBatch::GlBatch(const GlFunctions& gl, std::function<void()> makeCurrent)
    : gl_(gl),
      makeCurrent_(std::move(makeCurrent)),
      vertexArray_(MakeGlVertexArray(gl)),
      vertices_(MakeGlBuffer(gl)),
      indices_(MakeGlBuffer(gl)),
      staging_(kChunkVertices) {
  gl.BindVertexArray(vertexArray_.Name());
  gl.BindBuffer(GL_ARRAY_BUFFER, vertices_.Name());
  gl.BufferData(GL_ARRAY_BUFFER, kRingVertices * sizeof(GlVertex), nullptr, GL_STREAM_DRAW);
  // Split along the top-left to bottom-right diagonal, as the SDL batches split.
  std::vector<uint16_t> index(kChunkQuads * 6);
  constexpr std::array<uint16_t, 6> kQuad{0, 1, 3, 0, 3, 2};
  for (size_t q = 0; q < kChunkQuads; ++q) {
    for (size_t k = 0; k < 6; ++k) index[q * 6 + k] = static_cast<uint16_t>(q * 4 + kQuad[k]);
  }
  gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.Name());
  gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(index.size() * sizeof(uint16_t)),
                index.data(), GL_STATIC_DRAW);
  Bind();
}

void GlBatch::Bind() const {
  gl_.BindVertexArray(vertexArray_.Name());
  gl_.BindBuffer(GL_ARRAY_BUFFER, vertices_.Name());
  constexpr auto stride = static_cast<GLsizei>(sizeof(GlVertex));
  gl_.EnableVertexAttribArray(0);
  gl_.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GlVertex, X)));
  gl_.EnableVertexAttribArray(1);
  gl_.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GlVertex, U)));
  gl_.EnableVertexAttribArray(2);
  gl_.VertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(GlVertex, Color)));
}

void GlBatch::ForgetBindings() {
  boundTexture_ = 0;
  blendKnown_ = false;
}

void GlBatch::Switch(Kind kind, GLuint texture, const GlTexture* owner, BlendMode blend, bool nearest) {
  Flush();
  kind_ = kind;
  texture_ = texture;
  owner_ = owner;
  blend_ = blend;
  nearest_ = nearest;
}

void GlBatch::SetBlend(BlendMode blend) {
  if (blendKnown_ && boundBlend_ == blend) return;
  // Alpha as SDL keeps it in targets: blended over, or left as it was when adding.
  if (blend == BlendMode::Additive) {
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  } else {
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
  boundBlend_ = blend;
  blendKnown_ = true;
}

void GlBatch::Flush() {
  if (count_ == 0) return;
  makeCurrent_();
  if (boundTexture_ != texture_) {
    gl_.BindTexture(GL_TEXTURE_2D, texture_);
    boundTexture_ = texture_;
  }
  if (owner_ != nullptr) owner_->Sample(nearest_);
  SetBlend(blend_);
  if (ringOffset_ + count_ > kRingVertices) {
    gl_.BufferData(GL_ARRAY_BUFFER, kRingVertices * sizeof(GlVertex), nullptr, GL_STREAM_DRAW);
    ringOffset_ = 0;
  }
  gl_.BufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(ringOffset_ * sizeof(GlVertex)),
                    static_cast<GLsizeiptr>(count_ * sizeof(GlVertex)), staging_.data());
  const auto first = static_cast<GLint>(ringOffset_);
  if (kind_ == Kind::Quads) {
    gl_.DrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(count_ / 4 * 6), GL_UNSIGNED_SHORT,
                               nullptr, first);
  } else {
    constexpr std::array<GLenum, 4> kModes{GL_TRIANGLES, GL_TRIANGLES, GL_LINES, GL_POINTS};
    gl_.DrawArrays(kModes[static_cast<size_t>(kind_)], first, static_cast<GLsizei>(count_));
  }
  ringOffset_ += count_;
  // A full chunk goes to the rasteriser now, so that it works while the next fills.
  if (count_ == kChunkVertices) gl_.Flush();
  count_ = 0;
}

}  // namespace kwz::platform
