#pragma once
// Videos of the MPEG family made with FFmpeg's encoders: MPEG-1, MPEG-2 or H.264 pictures
// with MP2 sound, in an MPEG program stream ("mpeg", "vob") or a transport stream.
extern "C" {
#include <libavutil/opt.h>
}

#include <functional>
#include <string>

#include "support/EncodeMedia.h"

namespace kwz::test {

// Writes `frames` pictures of width x height at `fps` coded by the named video encoder
// ("mpeg1video", "mpeg2video", "libx264") with B-pictures, picture i filled with
// colourOf(i) (0xRRGGBB), and as long a tone of toneHz in MP2 at 22050 Hz, into the
// container. False when an encoder is missing.
inline bool EncodeMpegVideo(const std::string& path, const char* container, const char* videoEncoder, int width,
                            int height, int fps, int frames, const std::function<uint32_t(int)>& colourOf,
                            double toneHz) {
  const AVCodec* encoder = avcodec_find_encoder_by_name(videoEncoder);
  if (encoder == nullptr) return false;
  MediaWriter writer(path, container);
  const int pictures = AddPictureStream(writer, encoder, width, height, fps, [&](AVCodecContext& c) {
    c.gop_size = 12;
    c.max_b_frames = 2;
    if (encoder->id == AV_CODEC_ID_H264) av_opt_set(c.priv_data, "preset", "ultrafast", 0);
  });
  const int tone = AddToneStream(writer, avcodec_find_encoder(AV_CODEC_ID_MP2), 22050);
  if (!writer.Begin()) return false;
  SendPictures(writer, pictures, frames, colourOf);
  SendTone(writer, tone, static_cast<double>(frames) / fps, toneHz);
  return writer.Finish();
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
