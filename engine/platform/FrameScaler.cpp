/*
 * Scales a decoded frame into a padded canvas, then copies the rows into the caller's image. The
 * swscale context and the canvas are kept between calls, so frames of unchanged size and format
 * reuse both. The image is written only after scaling succeeds, so a false return leaves its
 * pixels as they were.
 */
#include "platform/FrameScaler.h"

extern "C" {
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

#include <cstring>

namespace kwz::platform {

namespace {

constexpr int Block = 64;  // the widest vector store, and the canvas's alignment

}  // namespace

ScaleCanvasLayout ScaleCanvasFor(int32_t width, int32_t height) {
  ScaleCanvasLayout layout;
  // Rounds up to whole blocks: width 100 needs 400 bytes, (400 + 63) / 64 is 7, so the stride is
  // 448.
  layout.stride = (width * 4 + Block - 1) / Block * Block;
  layout.bytes = static_cast<size_t>(layout.stride) * static_cast<size_t>(height) + Block;
  return layout;
}

void FrameScaler::ContextCloser::operator()(SwsContext* s) const { sws_freeContext(s); }
void FrameScaler::BufferFreer::operator()(uint8_t* p) const { av_free(p); }

FrameScaler::FrameScaler() = default;
FrameScaler::~FrameScaler() = default;

bool FrameScaler::Scale(const AVFrame& frame, Image& out) {
  const int32_t width = out.Width(), height = out.Height();
  // libswscale asserts (ending the program) on a format it has no description of.
  const auto format = static_cast<AVPixelFormat>(frame.format);
  if (frame.width <= 0 || frame.height <= 0 || width <= 0 || height <= 0 || sws_isSupportedInput(format) <= 0) {
    return false;
  }
  // The call either returns the old context or frees it, so ownership is given up first to avoid a
  // double free.
  context_.reset(sws_getCachedContext(context_.release(), frame.width, frame.height,
                                      format, width, height, AV_PIX_FMT_RGB32,
                                      SWS_BILINEAR, nullptr, nullptr, nullptr));
  if (!context_) return false;
  const ScaleCanvasLayout layout = ScaleCanvasFor(width, height);
  if (canvasBytes_ != layout.bytes) {
    canvas_.reset(static_cast<uint8_t*>(av_malloc(layout.bytes)));
    // Zero after a failed allocation makes the next call try again.
    canvasBytes_ = canvas_ ? layout.bytes : 0;
    if (!canvas_) return false;
  }
  uint8_t* dst[4] = {canvas_.get(), nullptr, nullptr, nullptr};
  const int dstStride[4] = {layout.stride, 0, 0, 0};
  if (sws_scale(context_.get(), frame.data, frame.linesize, 0, frame.height, dst, dstStride) <= 0) return false;
  uint32_t* pixels = out.Pixels().data();
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  // Canvas rows are padded and image rows are packed, so each is copied separately.
  for (int32_t y = 0; y < height; ++y) {
    std::memcpy(pixels + static_cast<size_t>(y) * static_cast<size_t>(width),
                canvas_.get() + static_cast<size_t>(y) * static_cast<size_t>(layout.stride), rowBytes);
  }
  return true;
}

}  // namespace kwz::platform
