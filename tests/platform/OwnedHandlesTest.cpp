// The owners of SDL and POSIX handles give each back exactly once: when they go, and
// never again from a moved-from owner.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "platform/FileDescriptor.h"
#include "platform/Mixer.h"
#include "platform/PadDevice.h"
#include "platform/SdlSubsystem.h"
#include "support/TestSupport.h"

namespace kwz::platform {
namespace {

bool AudioRuns() { return SDL_WasInit(SDL_INIT_AUDIO) != 0; }

TEST(SdlSubsystem, TheLastHoldGivesTheSubsystemBack) {
  ASSERT_FALSE(AudioRuns());
  {
    SdlSubsystem first(SDL_INIT_AUDIO);
    ASSERT_TRUE(first) << SDL_GetError();
    SdlSubsystem moved(std::move(first));
    EXPECT_FALSE(first);
    SdlSubsystem assigned;
    assigned = std::move(moved);
    EXPECT_TRUE(AudioRuns());
    {
      SdlSubsystem second(SDL_INIT_AUDIO);
      EXPECT_TRUE(second);
    }
    // One hold is left: the second one gave back only its own.
    EXPECT_TRUE(AudioRuns());
  }
  EXPECT_FALSE(AudioRuns());
}

TEST(SdlSubsystem, MixerDeviceHoldsAudioUntilTheMixerGoes) {
  ASSERT_FALSE(AudioRuns());
  {
    Mixer mixer;
    EXPECT_FALSE(AudioRuns());
    std::string error;
    ASSERT_TRUE(mixer.OpenDevice(error)) << error;
    ASSERT_TRUE(mixer.OpenDevice(error));  // a second open keeps the one device
    EXPECT_TRUE(AudioRuns());
  }
  EXPECT_FALSE(AudioRuns());
}

// A pad's handle is closed with the pad, whether SDL knows it as a controller or not.
TEST(PadDevice, ClosesItsJoystickWhenItGoes) {
  SdlSubsystem controllers(SDL_INIT_GAMECONTROLLER);
  ASSERT_TRUE(controllers) << SDL_GetError();
  struct Case {
    const char* what;
    SDL_JoystickType type;
    bool controller;
  } cases[] = {{"controller", SDL_JOYSTICK_TYPE_GAMECONTROLLER, true},
               {"plain joystick", SDL_JOYSTICK_TYPE_UNKNOWN, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int index = SDL_JoystickAttachVirtual(c.type, 6, 16, 1);
    ASSERT_GE(index, 0) << SDL_GetError();
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    EXPECT_EQ(SDL_IsGameController(index) == SDL_TRUE, c.controller);
    auto pad = PadDevice::Open(index);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    EXPECT_EQ(pad->Id(), id);
    EXPECT_TRUE(pad->Attached());
    EXPECT_NE(SDL_JoystickFromInstanceID(id), nullptr);
    pad.reset();
    EXPECT_EQ(SDL_JoystickFromInstanceID(id), nullptr);
    EXPECT_EQ(SDL_GameControllerFromInstanceID(id), nullptr);
    SDL_JoystickDetachVirtual(index);
  }
}

bool Open(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

TEST(FileDescriptor, ClosesOnceWhenItGoesOrWhenAsked) {
  test::TempDir dir;
  const std::string path = (dir / "f").string();
  int raw = -1;
  {
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    ASSERT_TRUE(fd);
    raw = fd.get();
    FileDescriptor moved(std::move(fd));
    EXPECT_FALSE(fd);
    EXPECT_TRUE(fd.Close());  // nothing open: nothing to fail
    EXPECT_TRUE(Open(raw));
  }
  EXPECT_FALSE(Open(raw));

  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  raw = fd.get();
  FileDescriptor other(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  const int otherRaw = other.get();
  fd = std::move(other);  // the one it held is closed, the other's is kept
  EXPECT_EQ(fd.get(), otherRaw);
  EXPECT_FALSE(Open(raw));
  EXPECT_TRUE(fd.Close());
  EXPECT_FALSE(fd);
  EXPECT_FALSE(Open(otherRaw));
}

}  // namespace
}  // namespace kwz::platform
