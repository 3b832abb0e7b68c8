#pragma once
// Videos made with FFmpeg's encoders for the player's tests: coloured pictures and a tone,
// each stream placed where the test puts it in the file, and pictures that all carry one
// time stamp.
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "support/EncodeMedia.h"

namespace kwz::test {

// Where a video's two streams lie in the file and what they hold; times in seconds.
struct SoundVideoLayout {
  const char* container = "matroska";
  const char* soundEncoder = "mp2";  // an encoder's name ("libmp3lame", "ac3", "pcm_s16le")
  int rate = 22050;
  int fps = 10;
  double pictureStart = 0, pictureSeconds = 1;
  double soundStart = 0, soundSeconds = 1;
  double hz = 440;
};

// Writes a 32x24 video of the layout; picture i is filled with colourOf(i) (0xRRGGBB).
// False when an encoder is missing or the container refuses the streams.
inline bool EncodeSoundVideo(const std::string& path, const SoundVideoLayout& layout,
                             const std::function<uint32_t(int)>& colourOf) {
  const AVCodec* soundEncoder = avcodec_find_encoder_by_name(layout.soundEncoder);
  if (soundEncoder == nullptr) return false;
  MediaWriter writer(path, layout.container);
  const int pictures = AddPictureStream(writer, 32, 24, layout.fps);
  const int tone = AddToneStream(writer, soundEncoder, layout.rate);
  if (!writer.Begin()) return false;
  SendPictures(writer, pictures, static_cast<int>(std::lround(layout.pictureSeconds * layout.fps)), colourOf,
               std::lround(layout.pictureStart * layout.fps));
  SendTone(writer, tone, layout.soundSeconds, layout.hz, std::lround(layout.soundStart * layout.rate));
  return writer.Finish();
}

// Writes `frames` pictures of width x height into Matroska, every one stamped 0 (its
// muxer takes equal times); picture i is filled with colourOf(i).
inline bool EncodeSameStampVideo(const std::string& path, int width, int height, int frames,
                                 const std::function<uint32_t(int)>& colourOf) {
  MediaWriter writer(path, "matroska");
  const int pictures = AddPictureStream(writer, width, height, 10);
  writer.restamp = [](AVPacket& packet) { packet.pts = packet.dts = 0; };
  if (!writer.Begin()) return false;
  SendPictures(writer, pictures, frames, colourOf);
  return writer.Finish();
}

}  // namespace kwz::test
