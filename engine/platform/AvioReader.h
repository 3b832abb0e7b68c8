#pragma once
// Inside the platform layer only: the bytes of a file as FFmpeg's demuxer reads them, for
// the walks over a file's headers (ByteWindow.h) at the open.
extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
}

#include <algorithm>
#include <cstdint>

#include "platform/ByteWindow.h"

namespace kwz::platform {

// Reads through the demuxer's reader, moving it: the caller puts it back, or opens the
// file again.
inline ByteReader ReaderOf(AVIOContext* io) {
  return [io](int64_t offset, uint8_t* into, int64_t count) -> int64_t {
    if (avio_seek(io, offset, SEEK_SET) < 0) return -1;
    int64_t done = 0;
    while (done < count) {
      const int n = avio_read(io, into + done, static_cast<int>(std::min<int64_t>(count - done, 1 << 20)));
      if (n == AVERROR_EOF || n == 0) break;
      if (n < 0) return -1;
      done += n;
    }
    return done;
  };
}

}  // namespace kwz::platform
