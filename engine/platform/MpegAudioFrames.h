#pragma once
// The length of an MPEG audio file (MP3, MP2) counted from its frame headers, without
// decoding. A VBR file without a Xing or VBRI header does not say how long it is, and
// FFmpeg's guess from the first frame's bit rate can be off by half; the headers say it
// exactly. One linear pass over the bytes between the tags: an ID3v2 tag at the front,
// ID3v1 and APE tags at the back are left out, and a byte that starts no frame moves the
// scan on by one until two frames follow each other again.
#include <cstdint>
#include <optional>

#include "platform/ByteWindow.h"

namespace kwz::platform {

struct MpegAudioFrames {
  int64_t frames = 0;
  double seconds = 0;          // each frame's samples at its own rate
  bool bitRateVaries = false;  // some frame's bit rate differs from the first's
};

// Scans `size` bytes. Nothing when no frame was found or the reader failed.
std::optional<MpegAudioFrames> CountMpegAudioFrames(const ByteReader& read, int64_t size);

}  // namespace kwz::platform
