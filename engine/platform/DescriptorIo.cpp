#include "platform/DescriptorIo.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>

extern "C" {
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include "platform/HeldRead.h"

namespace kwz::platform {

namespace {

// FFmpeg's own reading size for a file.
constexpr int BufferBytes = 32 * 1024;

}  // namespace

void DescriptorIo::IoCloser::operator()(AVIOContext* io) const {
  // FFmpeg may have replaced the buffer it was given: the one it holds now is freed.
  av_freep(&io->buffer);
  avio_context_free(&io);
}

DescriptorIo::DescriptorIo(FileDescriptor fd, int64_t base, std::optional<int64_t> length)
    : fd_(std::move(fd)), base_(std::max<int64_t>(base, 0)), at_(base_) {
  if (length) end_ = base_ + std::clamp<int64_t>(*length, 0, std::numeric_limits<int64_t>::max() - base_);
  if (::lseek(fd_.get(), static_cast<off_t>(base_), SEEK_SET) != static_cast<off_t>(base_)) return;
  auto* buffer = static_cast<unsigned char*>(av_malloc(BufferBytes));
  if (buffer == nullptr) return;
  io_.reset(avio_alloc_context(buffer, BufferBytes, 0, this, Read, nullptr, Seek));
  if (!io_) av_free(buffer);
}

void DescriptorIo::StopAfter(std::optional<int64_t> bytes) {
  LiftEnd();
  stopAt_.reset();
  if (bytes) stopAt_ = read_ + std::max<int64_t>(*bytes, 0);
}

void DescriptorIo::LiftEnd() {
  // FFmpeg keeps an end it met until the reader is moved: the one the bound made is lifted.
  if (stopped_ && io_) {
    io_->eof_reached = 0;
    io_->error = 0;
  }
  stopped_ = false;
}

void DescriptorIo::Resume() { StopAfter(std::nullopt); }

int DescriptorIo::Read(void* opaque, uint8_t* buffer, int size) {
  auto& self = *static_cast<DescriptorIo*>(opaque);
  // Held, the read goes on once more is allowed, or with no bound left.
  while (self.stopAt_ && *self.stopAt_ <= self.read_) {
    if (self.hold_ == nullptr || !self.hold_->WaitForMore()) {
      self.stopped_ = true;
      return AVERROR_EOF;
    }
  }
  if (self.stopAt_) size = static_cast<int>(std::min<int64_t>(size, *self.stopAt_ - self.read_));
  if (self.end_) size = static_cast<int>(std::clamp<int64_t>(*self.end_ - self.at_, 0, size));
  if (size == 0) return AVERROR_EOF;
  ssize_t n = 0;
  do {
    n = ::read(self.fd_.get(), buffer, static_cast<size_t>(size));
  } while (n < 0 && errno == EINTR);
  if (n < 0) return AVERROR(errno);
  self.at_ += n;
  self.read_ += n;
  return n == 0 ? AVERROR_EOF : static_cast<int>(n);
}

int64_t DescriptorIo::EndOfFile(int64_t size) const { return end_ ? std::min(size, *end_) : size; }

// Positions are the reader's, counted from the base; none lies before it.
int64_t DescriptorIo::Seek(void* opaque, int64_t offset, int whence) {
  auto& self = *static_cast<DescriptorIo*>(opaque);
  const int fd = self.fd_.get();
  const int how = whence & ~AVSEEK_FORCE;
  int64_t from = self.base_;  // SEEK_SET
  if (how == AVSEEK_SIZE || how == SEEK_END) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return AVERROR(errno);
    const int64_t end = self.EndOfFile(st.st_size);
    if (how == AVSEEK_SIZE) return std::max<int64_t>(end - self.base_, 0);
    from = end;
  } else if (how == SEEK_CUR) {
    from = self.at_;
  } else if (how != SEEK_SET) {
    return AVERROR(EINVAL);
  }
  if (offset > std::numeric_limits<int64_t>::max() - from || from + offset < self.base_) return AVERROR(EINVAL);
  const off_t at = ::lseek(fd, static_cast<off_t>(from + offset), SEEK_SET);
  if (at < 0) return AVERROR(errno);
  self.at_ = at;
  return static_cast<int64_t>(at) - self.base_;
}

}  // namespace kwz::platform
