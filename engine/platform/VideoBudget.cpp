#include "platform/VideoBudget.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/mem.h>
}

#include <algorithm>

#include "platform/MediaFormats.h"

namespace kwz::platform {

namespace {

// One counted picture buffer: the decoder's own, and what it adds to the count.
struct Counted {
  AVBufferRef* inner;
  std::atomic<int64_t>* held;
  int64_t bytes;
};

std::string MiB(int64_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

}  // namespace

void VideoBudget::Attach(AVCodecContext& codec) {
  codec.opaque = this;
  codec.get_buffer2 = GetBuffer;
}

std::string VideoBudget::Refusal() const { return refused_ ? refusal_ : std::string(); }

int VideoBudget::GetBuffer(AVCodecContext* codec, AVFrame* frame, int flags) {
  auto& self = *static_cast<VideoBudget*>(codec->opaque);
  const int bytes = av_image_get_buffer_size(static_cast<AVPixelFormat>(frame->format), frame->width, frame->height, 1);
  if (bytes < 0) return bytes;
  // The pictures the stream's header says it keeps: its references, the pictures it
  // delays for reordering, one per decoding thread and the one handed out.
  const int64_t claimed = int64_t{std::max(codec->refs, 1)} + std::max(codec->has_b_frames, 0) +
                          std::max(codec->thread_count, 1) + 1;
  const int64_t wanted = self.held_ + bytes;
  if (claimed * bytes > VideoDecoderBytes || wanted > VideoDecoderBytes) {
    if (!self.refused_) {
      self.refusal_ = "the video's decoder would hold " +
                      (claimed * bytes > VideoDecoderBytes
                           ? std::to_string(claimed) + " pictures of " + std::to_string(frame->width) + "x" +
                                 std::to_string(frame->height) + " (" + MiB(claimed * bytes) + ")"
                           : MiB(wanted) + " of pictures") +
                      ", more than the " + MiB(VideoDecoderBytes) + " a video may";
      self.refused_ = true;
    }
    return AVERROR(ENOMEM);
  }
  const int r = avcodec_default_get_buffer2(codec, frame, flags);
  if (r < 0) return r;
  // Each plane's buffer is wrapped in one that takes it off the count when the last
  // reference to it goes, whoever holds it.
  for (AVBufferRef*& buffer : frame->buf) {
    if (buffer == nullptr) continue;
    auto* counted = static_cast<Counted*>(av_mallocz(sizeof(Counted)));  // freed by Release
    AVBufferRef* wrapper = counted == nullptr ? nullptr
                                              : av_buffer_create(buffer->data, buffer->size, Release, counted, 0);
    if (wrapper == nullptr) {
      av_free(counted);
      av_frame_unref(frame);
      return AVERROR(ENOMEM);
    }
    *counted = Counted{buffer, &self.held_, static_cast<int64_t>(buffer->size)};
    self.held_ += counted->bytes;
    buffer = wrapper;
  }
  return 0;
}

void VideoBudget::Release(void* opaque, uint8_t*) {
  auto* counted = static_cast<Counted*>(opaque);
  *counted->held -= counted->bytes;
  av_buffer_unref(&counted->inner);
  av_free(counted);
}

}  // namespace kwz::platform
