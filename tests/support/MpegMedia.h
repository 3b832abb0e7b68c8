#pragma once
// Videos of the MPEG family made with FFmpeg's encoders: MPEG-1, MPEG-2 or H.264 pictures
// with MP2 sound, in an MPEG program stream ("mpeg", "vob") or a transport stream.
extern "C" {
#include <libavutil/opt.h>
}

#include <cstdint>
#include <functional>
#include <string>

#include "support/EncodeMedia.h"

namespace kwz::test {

// An MPEG-family video and its MP2 sound, as a game's cut scene is made.
struct MpegLayout {
  const char* container = "mpeg";  // "mpeg", "vob", "mpegts"
  const char* videoEncoder = "mpeg1video";  // "mpeg1video", "mpeg2video", "libx264"
  int width = 32, height = 24, fps = 25, frames = 25;
  int gop = 12;  // pictures from one key picture to the next, two B-pictures between others
  int64_t bitRate = 400000;
  double toneHz = 440;  // as long a tone in MP2 at 22050 Hz
  // From this time on (seconds, by decoding time) every stream's stamps lie `jump`
  // seconds later (JumpStamps). 0: none.
  double jumpAt = 0, jump = 0;
};

// Writes the video; paint(i, frame) fills picture i. False when an encoder is missing.
inline bool EncodeMpeg(const std::string& path, const MpegLayout& layout,
                       const std::function<void(int, AVFrame&)>& paint) {
  const AVCodec* encoder = avcodec_find_encoder_by_name(layout.videoEncoder);
  if (encoder == nullptr) return false;
  MediaWriter writer(path, layout.container);
  const int pictures = AddPictureStream(writer, encoder, layout.width, layout.height, layout.fps, [&](AVCodecContext& c) {
    c.gop_size = layout.gop;
    c.max_b_frames = 2;
    c.bit_rate = layout.bitRate;
    if (encoder->id == AV_CODEC_ID_H264) av_opt_set(c.priv_data, "preset", "ultrafast", 0);
  });
  const int tone = AddToneStream(writer, avcodec_find_encoder(AV_CODEC_ID_MP2), 22050);
  if (layout.jump != 0) JumpStamps(writer, layout.jumpAt, layout.jump);
  if (!writer.Begin()) return false;
  SendPaintedPictures(writer, pictures, layout.frames, paint);
  SendTone(writer, tone, static_cast<double>(layout.frames) / layout.fps, layout.toneHz);
  return writer.Finish();
}

// The same with picture i filled with colourOf(i) (0xRRGGBB).
inline bool EncodeMpeg(const std::string& path, const MpegLayout& layout, const std::function<uint32_t(int)>& colourOf) {
  return EncodeMpeg(path, layout, [&](int i, AVFrame& frame) {
    FillYuv(frame, 0, 0, frame.width, frame.height, ToYuv(colourOf(i)));
  });
}

// Writes `frames` pictures of width x height at `fps` coded by the named video encoder
// ("mpeg1video", "mpeg2video", "libx264") with B-pictures, picture i filled with
// colourOf(i) (0xRRGGBB), and as long a tone of toneHz in MP2 at 22050 Hz, into the
// container. False when an encoder is missing.
inline bool EncodeMpegVideo(const std::string& path, const char* container, const char* videoEncoder, int width,
                            int height, int fps, int frames, const std::function<uint32_t(int)>& colourOf,
                            double toneHz) {
  const MpegLayout layout{.container = container,
                          .videoEncoder = videoEncoder,
                          .width = width,
                          .height = height,
                          .fps = fps,
                          .frames = frames,
                          .toneHz = toneHz};
  return EncodeMpeg(path, layout, colourOf);
}

// The MPEG-1 or MPEG-2 video with every sequence header claiming width x height (each
// below 4096), the rest of its bytes kept.
inline std::string WithClaimedPictureSize(std::string file, int width, int height) {
  const std::string sequence("\0\0\1\xB3", 4);
  for (size_t at = file.find(sequence); at != std::string::npos && at + 7 <= file.size();
       at = file.find(sequence, at + 4)) {
    file[at + 4] = static_cast<char>(width >> 4);
    file[at + 5] = static_cast<char>(((width & 0xF) << 4) | (height >> 8));
    file[at + 6] = static_cast<char>(height & 0xFF);
  }
  return file;
}

}  // namespace kwz::test
