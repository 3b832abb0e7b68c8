#pragma once
// Inside the platform layer only: a file's bytes read through a caller's reader a chunk at
// a time, for the walks that look at a few bytes here and there of a file they do not load
// whole (an MP3's frame headers and tags, an Ogg file's page headers).
#include <cstdint>
#include <functional>
#include <vector>

namespace kwz::platform {

// Reads up to `count` bytes at `offset` into `into`; the bytes read (fewer only at the
// end, negative on an error).
using ByteReader = std::function<int64_t(int64_t offset, uint8_t* into, int64_t count)>;

// The bytes before end, a chunk held at a time; a view of a few bytes at a position is
// valid until the next one is asked for.
class ByteWindow {
 public:
  ByteWindow(const ByteReader& read, int64_t end) : read_(read), end_(end) {}

  int64_t End() const { return end_; }
  bool Failed() const { return failed_; }

  // `count` bytes at pos, or null when they run past the end (which a short read moves).
  // A chunk is read from pos on (what is held from pos on kept, not read again: a walk
  // forwards reads each byte once) or, when pos lies before what is held, one that ends
  // half a chunk past it: a walk backwards (over the tags at the back, each step looking a
  // little forward) reads each byte about twice at most, not a chunk a step.
  const uint8_t* At(int64_t pos, int64_t count);

 private:
  const ByteReader& read_;
  int64_t end_;
  int64_t held_ = 0;
  std::vector<uint8_t> bytes_;
  bool failed_ = false;
};

}  // namespace kwz::platform
