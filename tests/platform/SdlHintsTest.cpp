// SDL's list of hints is not guarded, and an audio device's thread reads it as it starts:
// once a device may be playing, starting the input or a display sets no hint of the
// engine's. (Under ThreadSanitizer the input's hint, set while the device's thread read
// the list, showed as two races.)
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "platform/DisplayFixture.h"
#include "platform/Input.h"
#include "platform/Mixer.h"

namespace kwz::platform {
namespace {

constexpr const char* EngineHintNames[] = {SDL_HINT_NO_SIGNAL_HANDLERS, SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS,
                                           SDL_HINT_RENDER_BATCHING};

void CountChange(void* changes, const char*, const char* oldValue, const char* newValue) {
  const std::string before = oldValue != nullptr ? oldValue : "", after = newValue != nullptr ? newValue : "";
  if (before != after) ++*static_cast<int*>(changes);
}

TEST(SdlHints, NoneIsSetOnceAnAudioDeviceRuns) {
  // As a fresh process has them: none set yet.
  for (const char* name : EngineHintNames) SDL_ResetHint(name);
  Mixer mixer;
  std::string error;
  ASSERT_TRUE(mixer.OpenDevice(error)) << error;
  int changes = 0;
  for (const char* name : EngineHintNames) {
    EXPECT_STREQ(SDL_GetHint(name), "1") << name << " is given before the device starts";
    SDL_AddHintCallback(name, CountChange, &changes);
  }
  {
    Input input;
    const auto display = test::MakeDisplay();
    ASSERT_TRUE(display);
  }
  for (const char* name : EngineHintNames) SDL_DelHintCallback(name, CountChange, &changes);
  EXPECT_EQ(changes, 0) << "hints set while the device's thread may read them";
}

}  // namespace
}  // namespace kwz::platform
