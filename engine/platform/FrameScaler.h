#pragma once
// Inside the platform layer only: decoded video frames of any size and pixel format
// scaled into ARGB images of a fixed size with libswscale.
extern "C" {
#include <libavutil/frame.h>
}

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/Image.h"

struct SwsContext;

namespace kwz::platform {

// Where libswscale may write a width x height ARGB picture. Its SIMD row writers store
// whole vector blocks, up to 64 bytes past a row's last pixel, and when a row's stride
// leaves no room for that they skip the row's last pixels instead; so rows are padded to
// 64 bytes and a spare block follows the last row.
struct ScaleCanvasLayout {
  int stride = 0;    // bytes from one row to the next
  size_t bytes = 0;  // the whole canvas
};
ScaleCanvasLayout ScaleCanvasFor(int32_t width, int32_t height);

class FrameScaler {
 public:
  FrameScaler();
  ~FrameScaler();
  FrameScaler(const FrameScaler&) = delete;
  FrameScaler& operator=(const FrameScaler&) = delete;

  // Scales the frame to the image's size (the image keeps its size). False when the
  // frame's size or pixel format cannot be scaled.
  bool Scale(const AVFrame& frame, Image& out);

 private:
  struct ContextCloser {
    void operator()(SwsContext* s) const;
  };
  struct BufferFreer {
    void operator()(uint8_t* p) const;
  };
  std::unique_ptr<SwsContext, ContextCloser> context_;
  std::unique_ptr<uint8_t, BufferFreer> canvas_;
  size_t canvasBytes_ = 0;
};

}  // namespace kwz::platform
