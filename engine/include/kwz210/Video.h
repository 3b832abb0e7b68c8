#pragma once
// Video playback over the engine's screen: blocks until the video ends or is skipped.
// Videos play from MPEG program streams (.mpg: MPEG-1 or MPEG-2), Matroska/WebM (H.264,
// VP8, VP9), AVI (MPEG-4 Visual, H.264), MPEG-TS (H.264, MPEG-2) and YUV4MPEG2 files of
// pictures up to 2048 x 1152 pixels' worth, with Vorbis, Opus, AAC, MP3, MP2 or PCM sound;
// any other is refused and the engine log says why. FFmpeg decodes them, and the engine
// routes its messages (see Music.h).
#include <cstdint>
#include <string>

#include <kwz210/Export.h>
#include <kwz210/Object.h>

namespace kwz {

class KWZ_API Video {
 public:
  explicit Video(ServiceKey) {}

  // Plays MediaPath & FileNameOnly fitted into the screen with the aspect of VideoWidth
  // x VideoHeight at ScreenScale percent, centred. Escape, Space or Return end it when
  // CanSkip. True when it played to its end or was skipped; False when it cannot play.
  // Pictures and sound each start where the file places them and it ends with the
  // longer, the last picture staying while the sound goes on. A sound that cannot play
  // leaves the pictures silent, and the engine log says why.
  bool Play(const std::string& FileNameOnly, bool Repeat = false, bool CanSkip = true, int32_t VideoWidth = 320,
            int32_t VideoHeight = 240, int32_t ScreenScale = 100);
};

}  // namespace kwz
