#pragma once
// The pictures of one video file decoded by FFmpeg and scaled to ARGB images, handed
// out by time: the caller asks for the picture that shows at a moment, and the stream
// decodes up to it. The video's sound, if any, is played separately as a MusicStream.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Image.h"

namespace kwz::platform {

struct VideoDecoder;

// Seconds. Time stamps further apart than this are damage (a wrapped clock, a stray
// stamp), not a wait, so that no file holds the screen: between the first stamps of a
// video's streams, which then start at once, and between one picture and the next, where
// the pictures go on from the jump, unless the video's sound, still playing, vouches for
// the picture's time (a picture held on purpose).
inline constexpr double MaxStampGap = 10.0;

class VideoStream {
 public:
  // Opens a file and decodes its first picture. Every picture is scaled to the first
  // frame's size held to maxWidth x maxHeight (the size the pictures show at), so that
  // nothing is allocated for the size the file claims, and only the decoder's frame for
  // the size of a frame it holds. Null with a reason when the file cannot be read, is not
  // on the video list (MediaFormats), claims a frame larger than a video's
  // (MaxVideoPixels) or more pictures than its decoder may hold (VideoDecoderBytes), or
  // holds no picture that decodes, or when the size given is not one of a picture.
  static std::unique_ptr<VideoStream> Open(std::string_view path, int32_t maxWidth, int32_t maxHeight,
                                           std::string& error);

  explicit VideoStream(std::unique_ptr<VideoDecoder> decoder);
  ~VideoStream();
  VideoStream(const VideoStream&) = delete;
  VideoStream& operator=(const VideoStream&) = delete;

  // The size of the pictures handed out.
  int32_t Width() const;
  int32_t Height() const;
  // Seconds; 0 when the file does not say.
  double Duration() const;
  // Where the first picture lies on the file's time line, in seconds (the time stamps
  // all its streams share); empty when its pictures carry none.
  std::optional<double> StartSeconds() const;
  // True when the file also holds a sound stream, whether or not it plays.
  bool HasSound() const;

  // Moves to the picture that shows `seconds` after the first picture's time (each
  // picture's stamp, held to follow the one before: see MaxStampGap). True when
  // the picture changed (the first call gives the first picture). A call decodes a few
  // pictures at most: where more are due at once, the next calls go on with them.
  // soundLead: while the video's sound plays (or is yet to), how far its stamps lie ahead
  // of these seconds (MusicStream::StampLead); a picture whose stamp jumps further than
  // MaxStampGap waits for the sound's stamps to reach it. None: no sound vouches for it.
  bool Advance(double seconds, std::optional<double> soundLead = std::nullopt);
  // True when the last Advance stopped at its limit with more pictures due: the caller
  // goes on at once rather than wait for the next picture's time.
  bool Behind() const;
  const Image& Picture() const;
  // True once the last picture is showing and nothing more can be decoded.
  bool Ended() const;
  // Back to the first picture. False when the file cannot be positioned.
  bool Rewind();

 private:
  std::unique_ptr<VideoDecoder> decoder_;
};

}  // namespace kwz::platform
