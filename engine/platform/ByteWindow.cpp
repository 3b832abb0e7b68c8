#include "platform/ByteWindow.h"

#include <algorithm>
#include <cstring>

namespace kwz::platform {

namespace {

// Bytes read at a time: more than an MP3 frame and the next one's header, or an Ogg
// page's header and its lacing values.
constexpr int64_t ChunkBytes = 64 * 1024;

}  // namespace

const uint8_t* ByteWindow::At(int64_t pos, int64_t count) {
  if (pos < 0 || pos + count > end_) return nullptr;
  const int64_t heldEnd = held_ + static_cast<int64_t>(bytes_.size());
  if (pos < held_ || pos + count > heldEnd) {
    const bool back = pos < held_;
    const int64_t want = std::min(std::max(ChunkBytes, count), back ? end_ : end_ - pos);
    const int64_t from =
        back ? std::max<int64_t>(0, std::min({pos, end_ - want, pos + count + ChunkBytes / 2 - want})) : pos;
    const int64_t kept = back ? 0 : std::max<int64_t>(heldEnd - pos, 0);
    if (kept > 0) std::memmove(bytes_.data(), bytes_.data() + (pos - held_), static_cast<size_t>(kept));
    bytes_.resize(static_cast<size_t>(want));
    const int64_t got = read_(from + kept, bytes_.data() + kept, want - kept);
    if (got < 0) failed_ = true;
    bytes_.resize(static_cast<size_t>(kept + std::clamp<int64_t>(got, 0, want - kept)));
    held_ = from;
    if (got < want - kept) end_ = from + static_cast<int64_t>(bytes_.size());
    if (pos + count > end_) return nullptr;
  }
  return bytes_.data() + (pos - held_);
}

}  // namespace kwz::platform
