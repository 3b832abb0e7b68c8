#include "platform/DescriptorIo.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

extern "C" {
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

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

DescriptorIo::DescriptorIo(FileDescriptor fd) : fd_(std::move(fd)) {
  auto* buffer = static_cast<unsigned char*>(av_malloc(BufferBytes));
  if (buffer == nullptr) return;
  io_.reset(avio_alloc_context(buffer, BufferBytes, 0, this, Read, nullptr, Seek));
  if (!io_) av_free(buffer);
}

int DescriptorIo::Read(void* opaque, uint8_t* buffer, int size) {
  const int fd = static_cast<DescriptorIo*>(opaque)->fd_.get();
  ssize_t n = 0;
  do {
    n = ::read(fd, buffer, static_cast<size_t>(size));
  } while (n < 0 && errno == EINTR);
  if (n < 0) return AVERROR(errno);
  return n == 0 ? AVERROR_EOF : static_cast<int>(n);
}

int64_t DescriptorIo::Seek(void* opaque, int64_t offset, int whence) {
  const int fd = static_cast<DescriptorIo*>(opaque)->fd_.get();
  if (whence == AVSEEK_SIZE) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? static_cast<int64_t>(st.st_size) : AVERROR(errno);
  }
  const off_t at = ::lseek(fd, static_cast<off_t>(offset), whence & ~AVSEEK_FORCE);
  return at < 0 ? AVERROR(errno) : static_cast<int64_t>(at);
}

}  // namespace kwz::platform
