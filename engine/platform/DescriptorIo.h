#pragma once
// Inside the platform layer only: FFmpeg's reader (an AVIOContext) over a file already
// open, so that FFmpeg reads the very file that was checked and never opens a name: a
// name may be given to a named pipe between a check and an open, and an open of a pipe
// waits for good.
extern "C" {
#include <libavformat/avio.h>
}

#include <memory>

#include "platform/FileDescriptor.h"

namespace kwz::platform {

class DescriptorIo {
 public:
  // Takes the descriptor; Context() is null when the reader could not be allocated.
  explicit DescriptorIo(FileDescriptor fd);
  DescriptorIo(const DescriptorIo&) = delete;
  DescriptorIo& operator=(const DescriptorIo&) = delete;

  // For AVFormatContext::pb; it stays this object's (FFmpeg does not close a reader it
  // was given), so this must outlive the format context that reads it.
  AVIOContext* Context() const { return io_.get(); }

 private:
  struct IoCloser {
    void operator()(AVIOContext* io) const;
  };
  static int Read(void* opaque, uint8_t* buffer, int size);
  static int64_t Seek(void* opaque, int64_t offset, int whence);

  FileDescriptor fd_;
  std::unique_ptr<AVIOContext, IoCloser> io_;
};

}  // namespace kwz::platform
