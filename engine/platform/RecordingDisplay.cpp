/*
 * Notes drawing calls, then hands them with the same arguments to the display inside. Target and
 * clip are followed even while recording is off, so draws recorded after it is turned on again
 * carry the right state; the counters and pictures ignore that switch too. Notes are taken before
 * the call goes on, so a call that throws inside has already been noted.
 */
#include "platform/RecordingDisplay.h"

#include <stdexcept>

namespace kwz::platform {

RecordingDisplay::RecordingDisplay(std::shared_ptr<Display> inner) : inner_(std::move(inner)) {
  if (!inner_) throw std::invalid_argument("a recording display needs a display to pass its calls on to");
}

std::unique_ptr<GpuTexture> RecordingDisplay::CreateTexture(const Image& image) {
  ++created;
  return inner_->CreateTexture(image);
}

std::unique_ptr<GpuTexture> RecordingDisplay::CreateStreamingTexture(int32_t width, int32_t height) {
  ++created;
  return inner_->CreateStreamingTexture(width, height);
}

std::unique_ptr<GpuTexture> RecordingDisplay::CreateTargetTexture(int32_t width, int32_t height) {
  ++created;
  return inner_->CreateTargetTexture(width, height);
}

void RecordingDisplay::UpdateTexture(GpuTexture& texture, const Image& image) {
  ++updated;
  // An empty image has no pixel to read, so pictures can grow more slowly than the updated count.
  if (!image.Empty()) pictures.push_back(image.At(0, 0));
  inner_->UpdateTexture(texture, image);
}

void RecordingDisplay::SetRenderTarget(GpuTexture* newTarget) {
  target = newTarget;
  clip_.reset();  // a new target lifts the clip
  inner_->SetRenderTarget(newTarget);
}

void RecordingDisplay::SetClip(const std::optional<IntRect>& clip) {
  clip_ = clip;
  inner_->SetClip(clip);
}

void RecordingDisplay::Clear(uint32_t argb) {
  if (recording) {
    clears.push_back(argb);
    // A recorded clear empties quads even when it is clipped or goes to another target; draws
    // keeps its earlier entries.
    quads.clear();
    if (clearsAmongDraws) {
      // A clear with 0x00112233 on the frame target is kept here as 0xFF112233, while clears holds
      // the value as given.
      Record(RecordedDraw::Kind::Clear, nullptr, BlendMode::Normal).ClearColor =
          target == nullptr ? argb | 0xFF000000u : argb;
    }
  }
  inner_->Clear(argb);
}

void RecordingDisplay::Draw(const QuadDraw& draw) {
  if (recording) {
    Record(RecordedDraw::Kind::Quad, draw.Texture, draw.Blend).Quad = draw;
    quads.push_back(draw);
  }
  inner_->Draw(draw);
}

void RecordingDisplay::Draw(const AffineDraw& draw) {
  if (recording) Record(RecordedDraw::Kind::Affine, draw.Texture, draw.Blend).Affine = draw;
  inner_->Draw(draw);
}

void RecordingDisplay::DrawTriangles(std::span<const ScreenVertex> vertices, const GpuTexture* texture,
                                     BlendMode blend, Topology shape) {
  if (recording) {
    RecordedDraw& r = Record(RecordedDraw::Kind::Triangles, texture, blend);
    r.Shape = shape;
    // Copied, since a span only borrows the caller's vertices.
    r.Vertices.assign(vertices.begin(), vertices.end());
  }
  inner_->DrawTriangles(vertices, texture, blend, shape);
}

void RecordingDisplay::DrawLines(std::span<const ScreenVertex> points, BlendMode blend) {
  if (recording) Record(RecordedDraw::Kind::Lines, nullptr, blend).Vertices.assign(points.begin(), points.end());
  inner_->DrawLines(points, blend);
}

void RecordingDisplay::Present(float gamma) {
  ++presents;
  inner_->Present(gamma);
  if (onPresent) onPresent();
}

RecordedDraw& RecordingDisplay::Record(RecordedDraw::Kind kind, const GpuTexture* texture, BlendMode blend) {
  // The reference holds only until draws next grows or is cleared, so callers fill in their own
  // fields at once.
  RecordedDraw& r = draws.emplace_back();
  r.Type = kind;
  r.Texture = texture;
  r.Blend = blend;
  r.Clip = clip_;
  r.Target = target;
  return r;
}

}  // namespace kwz::platform
