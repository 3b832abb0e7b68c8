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
  double soundStart = 0, soundSeconds = 1;  // no sound stream for 0 seconds
  double hz = 440;
  // The pictures stamped after holdFrom and before holdUntil (seconds) are left out, so
  // the one at holdFrom is held until the one at holdUntil. 0: none.
  double holdFrom = 0, holdUntil = 0;
  // From this time on (in seconds, by each packet's decoding time) every stream's stamps
  // lie `jump` seconds later: a clock that jumps. 0: none.
  double jumpAt = 0, jump = 0;
};

// Writes a 32x24 video of the layout; picture i is filled with colourOf(i) (0xRRGGBB).
// False when an encoder is missing or the container refuses the streams.
inline bool EncodeSoundVideo(const std::string& path, const SoundVideoLayout& layout,
                             const std::function<uint32_t(int)>& colourOf) {
  const AVCodec* soundEncoder = avcodec_find_encoder_by_name(layout.soundEncoder);
  if (soundEncoder == nullptr) return false;
  MediaWriter writer(path, layout.container);
  const int pictures = AddPictureStream(writer, 32, 24, layout.fps);
  const int tone = layout.soundSeconds > 0 ? AddToneStream(writer, soundEncoder, layout.rate) : -1;
  if (layout.jump != 0) JumpStamps(writer, layout.jumpAt, layout.jump);
  if (!writer.Begin()) return false;
  // Pictures [0, held) and [resumed, count), counted from pictureStart.
  const int count = static_cast<int>(std::lround(layout.pictureSeconds * layout.fps));
  const int64_t first = std::lround(layout.pictureStart * layout.fps);
  const bool holds = layout.holdUntil > layout.holdFrom;
  const int held = holds ? static_cast<int>(std::lround(layout.holdFrom * layout.fps) - first) + 1 : count;
  const int resumed = holds ? static_cast<int>(std::lround(layout.holdUntil * layout.fps) - first) : count;
  SendPictures(writer, pictures, held, colourOf, first);
  SendPictures(
      writer, pictures, count - resumed, [&](int i) { return colourOf(resumed + i); }, first + resumed);
  if (tone >= 0) SendTone(writer, tone, layout.soundSeconds, layout.hz, std::lround(layout.soundStart * layout.rate));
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

// A Matroska file as written, with every cluster that starts at or after fromMs
// milliseconds moved byMs earlier or later: stamps that go back, which a muxer refuses to
// write. Each cluster's time keeps its width (a cluster's checksum, which the reader does
// not check, is left as it was). Empty when the file is not one the walk reads or no
// cluster moved.
inline std::string WithMatroskaClustersMoved(std::string file, int64_t fromMs, int64_t byMs) {
  size_t at = 0;
  // An element's ID or size: its length is marked by the first byte's leading zeros.
  const auto number = [&](bool keepMarker) -> int64_t {
    if (at >= file.size()) return -1;
    const auto first = static_cast<uint8_t>(file[at]);
    int length = 1;
    while (length <= 8 && (first & (0x80 >> (length - 1))) == 0) ++length;
    if (length > 8 || at + static_cast<size_t>(length) > file.size()) return -1;
    int64_t value = keepMarker ? first : first & (0xFF >> length);
    for (int i = 1; i < length; ++i) value = (value << 8) | static_cast<uint8_t>(file[at + static_cast<size_t>(i)]);
    at += static_cast<size_t>(length);
    return value;
  };
  constexpr int64_t Segment = 0x18538067, Cluster = 0x1F43B675, ClusterTime = 0xE7;
  number(true);  // the EBML header
  at += static_cast<size_t>(number(false));
  if (number(true) != Segment || number(false) < 0) return {};
  bool moved = false;
  while (at < file.size()) {
    const int64_t id = number(true);
    const int64_t size = number(false);
    if (id < 0 || size < 0) return {};
    const size_t end = at + static_cast<size_t>(size);
    // A cluster's time is among its first children (after its checksum, if any).
    while (id == Cluster && at < end) {
      const int64_t child = number(true);
      const int64_t width = number(false);
      if (child < 0 || width < 0) return {};
      if (child == ClusterTime) {
        int64_t time = 0;
        for (int64_t i = 0; i < width; ++i) time = (time << 8) | static_cast<uint8_t>(file[at + static_cast<size_t>(i)]);
        if (time >= fromMs) {
          time += byMs;
          moved = true;
        }
        for (int64_t i = width - 1; i >= 0; --i, time >>= 8) file[at + static_cast<size_t>(i)] = static_cast<char>(time & 0xFF);
        break;
      }
      at += static_cast<size_t>(width);
    }
    at = end;
  }
  if (!moved) return {};
  return file;
}

}  // namespace kwz::test
