#pragma once
// A VBR MP3 with no Xing header, as an encoder writing to a pipe makes it: its length is
// not in the file, and FFmpeg guesses it from the first frame's bit rate. The tune opens
// with loud noise (frames of a high bit rate) and goes on as a quiet tone (frames of a
// low one), so the guess falls far short of the sound.
#include <cmath>
#include <cstdint>
#include <string>

#include "support/EncodeMedia.h"

namespace kwz::test {

// Writes `seconds` of it at 44.1 kHz mono: `noiseSeconds` of noise, then the tone. With
// id3v1 an ID3v1 tag goes at the back (an ID3v2 tag is always at the front); with xing
// the Xing header is written after all. False when the encoder is missing.
inline bool EncodeVbrMp3(const std::string& path, double seconds, double noiseSeconds, bool id3v1, bool xing) {
  const AVCodec* encoder = avcodec_find_encoder_by_name("libmp3lame");
  if (encoder == nullptr) return false;
  constexpr int Rate = 44100;
  MediaWriter writer(path, "mp3");
  const int stream = writer.AddStream(encoder, [&](AVCodecContext& c) {
    c.sample_fmt = AV_SAMPLE_FMT_FLTP;
    c.sample_rate = Rate;
    av_channel_layout_default(&c.ch_layout, 1);
    c.flags |= AV_CODEC_FLAG_QSCALE;  // VBR by quality
    c.global_quality = 2 * FF_QP2LAMBDA;
    c.time_base = AVRational{1, Rate};
  });
  const std::string options = std::string(xing ? "write_xing=1" : "write_xing=0") + (id3v1 ? ":write_id3v1=1" : "");
  if (!writer.Begin(options.c_str())) return false;
  AVCodecContext& c = writer.Codec(stream);
  const int total = static_cast<int>(std::lround(seconds * Rate));
  const int noise = static_cast<int>(std::lround(noiseSeconds * Rate));
  uint32_t seed = 12345;
  for (int done = 0; writer.Ok() && done < total; done += c.frame_size) {
    AVFrame& frame = writer.Frame();
    frame.nb_samples = std::min(c.frame_size, total - done);
    frame.format = c.sample_fmt;
    frame.sample_rate = Rate;
    av_channel_layout_copy(&frame.ch_layout, &c.ch_layout);
    if (!writer.GetBuffer()) break;
    auto* out = reinterpret_cast<float*>(frame.extended_data[0]);
    for (int i = 0; i < frame.nb_samples; ++i) {
      const int at = done + i;
      seed = seed * 1664525u + 1013904223u;
      out[i] = at < noise ? static_cast<float>(seed >> 8) / float(1 << 24) - 0.5f
                          : static_cast<float>(0.05 * std::sin(2.0 * M_PI * 440.0 * at / Rate));
    }
    writer.Send(stream, done);
  }
  return writer.Finish();
}

inline bool EncodeVbrMp3WithoutXing(const std::string& path, double seconds, double noiseSeconds = 0.5,
                                    bool id3v1 = false) {
  return EncodeVbrMp3(path, seconds, noiseSeconds, id3v1, false);
}

// The same tune with the Xing header, which says its length.
inline bool EncodeVbrMp3WithXing(const std::string& path, double seconds) {
  return EncodeVbrMp3(path, seconds, 0.5, false, true);
}

}  // namespace kwz::test
