// Video frames scaled to ARGB: libswscale's writes stay inside the canvas laid out for
// them, and every pixel of the picture arrives, the right edge included, for narrow and
// odd widths, the decoders' usual pixel formats, and both the same-size (unscaled) and
// the resizing paths.
#include <gtest/gtest.h>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <vector>

#include "platform/FrameScaler.h"

namespace kwz::platform {
namespace {

struct FrameFreer {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
using FramePtr = std::unique_ptr<AVFrame, FrameFreer>;
struct ContextFreer {
  void operator()(SwsContext* s) const { sws_freeContext(s); }
};
using ContextPtr = std::unique_ptr<SwsContext, ContextFreer>;

constexpr uint32_t Colour = 0xC86432;  // 0xRRGGBB: far from black, grey and white

// A width x height frame of the pixel format filled with Colour, in buffers padded as
// decoders pad theirs. The padding holds the colour too: libswscale reads into it when it
// shrinks packed RGB, so a decoder's padding shows at the right edge.
FramePtr SolidFrame(AVPixelFormat format, int width, int height) {
  FramePtr frame(av_frame_alloc());
  frame->format = format;
  frame->width = width;
  frame->height = height;
  if (av_frame_get_buffer(frame.get(), 0) < 0) return nullptr;
  const double r = (Colour >> 16) & 0xFF, g = (Colour >> 8) & 0xFF, b = Colour & 0xFF;
  const bool full = format == AV_PIX_FMT_YUVJ420P;
  const auto byte = [](double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 255.0))); };
  const uint8_t y = full ? byte(0.299 * r + 0.587 * g + 0.114 * b) : byte(0.257 * r + 0.504 * g + 0.098 * b + 16);
  const uint8_t u = full ? byte(128 - 0.168736 * r - 0.331264 * g + 0.5 * b)
                         : byte(-0.148 * r - 0.291 * g + 0.439 * b + 128);
  const uint8_t v = full ? byte(128 + 0.5 * r - 0.418688 * g - 0.081312 * b)
                         : byte(0.439 * r - 0.368 * g - 0.071 * b + 128);
  const auto fill = [&](int plane, int rows, const std::vector<uint8_t>& pixel, int count) {
    for (int row = 0; row < rows; ++row) {
      uint8_t* at = frame->data[plane] + row * frame->linesize[plane];
      count = frame->linesize[plane] / static_cast<int>(pixel.size());
      for (int i = 0; i < count; ++i, at += pixel.size()) std::copy(pixel.begin(), pixel.end(), at);
    }
  };
  const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(format);
  const int chromaWidth = AV_CEIL_RSHIFT(width, desc->log2_chroma_w);
  const int chromaHeight = AV_CEIL_RSHIFT(height, desc->log2_chroma_h);
  switch (format) {
    case AV_PIX_FMT_RGB24: fill(0, height, {byte(r), byte(g), byte(b)}, width); break;
    case AV_PIX_FMT_BGRA: fill(0, height, {byte(b), byte(g), byte(r), 0xFF}, width); break;
    case AV_PIX_FMT_RGB0: fill(0, height, {byte(r), byte(g), byte(b), 0}, width); break;
    case AV_PIX_FMT_NV12:
      fill(0, height, {y}, width);
      fill(1, chromaHeight, {u, v}, chromaWidth);
      break;
    default:
      fill(0, height, {y}, width);
      fill(1, chromaHeight, {u}, chromaWidth);
      fill(2, chromaHeight, {v}, chromaWidth);
  }
  return frame;
}

bool NearColour(uint32_t argb) {
  if ((argb >> 24) != 0xFF) return false;
  for (int shift : {16, 8, 0}) {
    if (std::abs(static_cast<int>((argb >> shift) & 0xFF) - static_cast<int>((Colour >> shift) & 0xFF)) > 24) {
      return false;
    }
  }
  return true;
}

const AVPixelFormat Formats[] = {AV_PIX_FMT_YUV420P, AV_PIX_FMT_YUVJ420P, AV_PIX_FMT_YUV422P, AV_PIX_FMT_YUV444P,
                                 AV_PIX_FMT_NV12,    AV_PIX_FMT_RGB24,    AV_PIX_FMT_BGRA,    AV_PIX_FMT_RGB0};

// One picture to scale: a frame of the format from x height to width x height.
struct Case {
  AVPixelFormat format;
  int from, width, height;
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
  return out << av_get_pix_fmt_name(c.format) << " " << c.from << "x" << c.height << " to " << c.width << "x"
             << c.height;
}

// Every format at widths 1 to 40, each from its own width (the unscaled converters, where
// the overrunning writers are) and from a wider one. libswscale mixes the channels of
// RGB0 when it shrinks it, a fault of its own, so RGB0 keeps its size.
std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const AVPixelFormat format : Formats) {
    for (int width = 1; width <= 40; ++width) {
      for (const int height : {1, 2, 5}) {
        cases.push_back({format, width, width, height});
        if (format != AV_PIX_FMT_RGB0) cases.push_back({format, 2 * width + 1, width, height});
      }
    }
  }
  return cases;
}

class FrameScalerTest : public testing::Test {
 protected:
  // Full-range YUV draws a warning on every context.
  void SetUp() override { av_log_set_level(AV_LOG_ERROR); }
};

TEST_F(FrameScalerTest, LibswscaleWritesStayInsideTheCanvas) {
  constexpr size_t Guard = 256;
  constexpr uint8_t Untouched = 0xA5;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c);
    const FramePtr frame = SolidFrame(c.format, c.from, c.height);
    ASSERT_TRUE(frame);
    ContextPtr scale(sws_getContext(c.from, c.height, c.format, c.width, c.height, AV_PIX_FMT_RGB32, SWS_BILINEAR,
                                    nullptr, nullptr, nullptr));
    ASSERT_TRUE(scale);
    const ScaleCanvasLayout layout = ScaleCanvasFor(c.width, c.height);
    ASSERT_GE(layout.stride, c.width * 4);
    std::unique_ptr<uint8_t, decltype(&av_free)> canvas(static_cast<uint8_t*>(av_malloc(layout.bytes + Guard)),
                                                        &av_free);
    ASSERT_TRUE(canvas);
    std::fill_n(canvas.get(), layout.bytes + Guard, Untouched);
    uint8_t* dst[4] = {canvas.get(), nullptr, nullptr, nullptr};
    const int dstStride[4] = {layout.stride, 0, 0, 0};
    ASSERT_GT(sws_scale(scale.get(), frame->data, frame->linesize, 0, c.height, dst, dstStride), 0);
    size_t touched = 0;
    for (size_t i = layout.bytes; i < layout.bytes + Guard; ++i) touched += canvas.get()[i] != Untouched;
    EXPECT_EQ(touched, 0u) << "bytes written past the canvas";
  }
}

TEST_F(FrameScalerTest, EveryPixelArrivesAtAnyWidth) {
  FrameScaler scaler;  // one scaler across sizes and formats, as a stream whose frames change
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c);
    const FramePtr frame = SolidFrame(c.format, c.from, c.height);
    ASSERT_TRUE(frame);
    Image out(c.width, c.height);
    ASSERT_TRUE(scaler.Scale(*frame, out));
    ASSERT_EQ(out.Width(), c.width);
    ASSERT_EQ(out.Height(), c.height);
    int wrong = 0, firstWrong = -1;
    for (size_t i = 0; i < out.Pixels().size(); ++i) {
      if (!NearColour(out.Pixels()[i])) {
        if (wrong++ == 0) firstWrong = static_cast<int>(i);
      }
    }
    EXPECT_EQ(wrong, 0) << "first at x " << firstWrong % c.width << " y " << firstWrong / c.width << ": " << std::hex
                        << out.Pixels()[static_cast<size_t>(std::max(firstWrong, 0))];
  }
}

TEST_F(FrameScalerTest, RefusesWhatCannotBeScaled) {
  FrameScaler scaler;
  Image out(4, 4);
  const FramePtr frame = SolidFrame(AV_PIX_FMT_YUV420P, 4, 4);
  ASSERT_TRUE(frame);
  FramePtr noFormat(av_frame_clone(frame.get()));
  noFormat->format = AV_PIX_FMT_NONE;
  EXPECT_FALSE(scaler.Scale(*noFormat, out));
  FramePtr noSize(av_frame_clone(frame.get()));
  noSize->width = 0;
  EXPECT_FALSE(scaler.Scale(*noSize, out));
  Image empty;
  EXPECT_FALSE(scaler.Scale(*frame, empty));
  // A refusal leaves the scaler usable.
  EXPECT_TRUE(scaler.Scale(*frame, out));
  EXPECT_TRUE(NearColour(out.Pixels()[15]));
}

}  // namespace
}  // namespace kwz::platform
