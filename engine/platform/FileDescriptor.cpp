#include "platform/FileDescriptor.h"

#include <unistd.h>

namespace kwz::platform {

bool FileDescriptor::Close() { return fd_ < 0 || ::close(std::exchange(fd_, -1)) == 0; }

}  // namespace kwz::platform
