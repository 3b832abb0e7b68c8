#pragma once
// Inside the platform layer only: FFmpeg's reader (an AVIOContext) over a file already
// open, so that FFmpeg reads the very file that was checked and never opens a name: a
// name may be given to a named pipe between a check and an open, and an open of a pipe
// waits for good.
extern "C" {
#include <libavformat/avio.h>
}

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/FileDescriptor.h"

namespace kwz::platform {

class HeldRead;

class DescriptorIo {
 public:
  // Takes the descriptor; Context() is null when the reader could not be allocated. The
  // reader sees the file's bytes from `base` on as a file of its own: its reads, seeks and
  // size are counted from there (a part of a chained Ogg opened as the file it was). With a
  // length, only that many of them: a read meets the end there, and the size and the end a
  // seek counts from are there (one part of a chain alone, which FFmpeg positions as a file
  // of one stream).
  explicit DescriptorIo(FileDescriptor fd, int64_t base = 0, std::optional<int64_t> length = std::nullopt);
  DescriptorIo(const DescriptorIo&) = delete;
  DescriptorIo& operator=(const DescriptorIo&) = delete;

  // For AVFormatContext::pb; it stays this object's (FFmpeg does not close a reader it
  // was given), so this must outlive the format context that reads it.
  AVIOContext* Context() const { return io_.get(); }

  // The bytes read from the file so far. A demuxer passes over what it does not play (a
  // stream of no interest, damage) inside one read of a packet, so only the input itself
  // sees every byte that a read costs.
  int64_t BytesRead() const { return read_; }
  // Lets `bytes` more be read, then FFmpeg meets the end of the file (nothing: no bound),
  // unless the read runs held (HoldAtBound). What it read stays where it was, and an end
  // met at the last bound is lifted, so that reading goes on from the byte after the last
  // one read.
  void StopAfter(std::optional<int64_t> bytes);
  bool Bounded() const { return stopAt_.has_value(); }
  // What StopAfter still lets be read (nothing: no bound).
  std::optional<int64_t> BytesAllowed() const {
    if (!stopAt_) return std::nullopt;
    return std::max<int64_t>(*stopAt_ - read_, 0);
  }
  // True when a read met that bound as an end since it was set.
  bool Stopped() const { return stopped_; }
  // No bound, and the end met at the last one lifted.
  void Resume();
  // The end met at the bound lifted, the bound kept.
  void LiftEnd();
  // A read that meets the bound on the held read's thread waits there until more bytes
  // are allowed and goes on (HeldRead), rather than meet the end; anywhere else, and at
  // the end of a read held, it meets the end. Null: none.
  void HoldAtBound(HeldRead* hold) { hold_ = hold; }

 private:
  struct IoCloser {
    void operator()(AVIOContext* io) const;
  };
  static int Read(void* opaque, uint8_t* buffer, int size);
  static int64_t Seek(void* opaque, int64_t offset, int whence);

  // The file's size, or where the bytes shown end when that is before it.
  int64_t EndOfFile(int64_t size) const;

  FileDescriptor fd_;
  int64_t base_ = 0;
  std::optional<int64_t> end_;  // one past the last byte shown, when a length was given
  int64_t at_ = 0;              // the descriptor's position in the file
  int64_t read_ = 0;
  std::optional<int64_t> stopAt_;  // in BytesRead's count
  bool stopped_ = false;
  HeldRead* hold_ = nullptr;
  std::unique_ptr<AVIOContext, IoCloser> io_;
};

}  // namespace kwz::platform
