#pragma once
// Inside the platform layer only: holds a video decoder's pictures to VideoDecoderBytes.
// A picture's size bounds one picture, not how many the decoder keeps (references,
// pictures delayed for reordering, one per decoding thread), so every picture buffer the
// decoder asks for is counted while it lives. A stream whose own header claims more
// pictures than fit is refused at its first picture, before any is decoded; one that
// merely keeps more than it claimed is refused the picture that would pass the budget.
extern "C" {
#include <libavcodec/avcodec.h>
}

#include <atomic>
#include <cstdint>
#include <string>

namespace kwz::platform {

class VideoBudget {
 public:
  VideoBudget() = default;
  VideoBudget(const VideoBudget&) = delete;
  VideoBudget& operator=(const VideoBudget&) = delete;

  // Counts the decoder's pictures from now on; call before the decoder opens. The budget
  // must outlive the decoder and every frame it handed out.
  void Attach(AVCodecContext& codec);
  // Why a picture was refused; empty while none was.
  std::string Refusal() const;

 private:
  static int GetBuffer(AVCodecContext* codec, AVFrame* frame, int flags);
  static void Release(void* opaque, uint8_t* data);

  std::atomic<int64_t> held_{0};
  std::atomic<bool> refused_{false};
  std::string refusal_;  // written once, before refused_ is set
};

}  // namespace kwz::platform
