// What is not a file where one of an archive's files goes (a named pipe, a socket, a
// device, a link to a device) is neither replaced nor deleted: the unpack stops there, as
// for a folder, and errors.log names it with its cause. A link to a file is replaced, its
// target left alone.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#include "Game.h"
#include "Program.h"
#include "ProgramFixture.h"
#include "support/HangGuard.h"
#include "support/TestSupport.h"

namespace vantorel {
namespace {

using kwz::test::ReadFile;

// A socket bound at path, closed again: the name stays as a socket.
bool MakeSocket(const std::filesystem::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.string().size() >= sizeof address.sun_path) return false;
  std::strcpy(address.sun_path, path.c_str());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  if (fd >= 0) ::close(fd);
  return bound;
}

// The game run in order up to its first frame, whatever the unpack left it.
int RunToFirstFrame(const std::filesystem::path& folder) {
  Game game("Windowed=NO;", folder);
  game.SetStateMaker([](Game& g, int32_t code) -> std::unique_ptr<cBaseState> {
    return std::make_unique<WatchedState>(MakeGameState(g, code), [&g](WatchedState&, const char* what) {
      if (std::string(what) == "drawn") g.Running = false;
    });
  });
  // The game says on standard error too why it lacks its media.
  testing::internal::CaptureStderr();
  const int code = Main(game);
  testing::internal::GetCapturedStderr();
  return code;
}

using UnpackBlocked = ProgramFixture;

TEST_F(UnpackBlocked, WhatIsNotAFileWhereAnArchivesFileGoesIsKeptAndNamed) {
  const struct {
    const char* file;
    const char* kind;
    std::function<bool(const std::filesystem::path&)> make;
  } cases[] = {
      {"game/images/sprites.png", "a named pipe", [](const auto& p) { return ::mkfifo(p.c_str(), 0644) == 0; }},
      {"game/images/text.png", "a socket", MakeSocket},
      {"game/levels/level5.dat", "a character device",
       [](const auto& p) { return ::mknod(p.c_str(), S_IFCHR | 0644, makedev(1, 3)) == 0; }},
      {"game/sounds/shoot.wav", "a link to a character device",
       [](const auto& p) { return ::symlink("/dev/zero", p.c_str()) == 0; }},
  };
  std::string notMade;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::filesystem::path place = dir / c.file;
    if (!c.make(place)) {
      // Device nodes need root.
      notMade += std::string(c.file) + " (" + std::strerror(errno) + ") ";
      continue;
    }
    const auto kind = std::filesystem::symlink_status(place).type();
    std::filesystem::remove(dir / "game/errors.log");
    {
      // Nothing may wait on what stands there.
      const kwz::test::HangGuard guard(20, std::string("the game on ") + c.kind + " at " + c.file);
      RunToFirstFrame(dir.path());
    }
    EXPECT_EQ(std::filesystem::symlink_status(place).type(), kind) << "replaced or deleted";
    const std::string log = ReadFile(dir / "game/errors.log");
    EXPECT_NE(log.find("could not be unpacked: its files could not be written (not a regular file). " +
                       place.string() + " is " + c.kind + ", which the unpack leaves as it is."),
              std::string::npos)
        << log;
    // Of the media folder only its archive and what was there stay.
    const std::filesystem::path folder = place.parent_path();
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
      EXPECT_TRUE(e.path() == place || e.path().extension() == ".pak") << e.path();
    }
    std::filesystem::remove(place);
  }
  if (!notMade.empty()) GTEST_SKIP() << "not made, so not tried: " << notMade;
}

// A link at an unpacked file's name is replaced by the archive's file; what it points to
// stays as it was, and the file goes again at the end.
TEST_F(UnpackBlocked, ALinkToAFileIsReplacedAndItsTargetLeftAlone) {
  kwz::test::WriteFile(dir / "elsewhere.png", "the player's");
  std::filesystem::create_symlink(dir / "elsewhere.png", dir / "game/images/sprites.png");
  EXPECT_EQ(RunToFirstFrame(dir.path()), 0);
  EXPECT_EQ(ReadFile(dir / "elsewhere.png"), "the player's");
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir / "game/images/sprites.png")));
  EXPECT_EQ(ReadFile(dir / "game/errors.log"), "");
}

}  // namespace
}  // namespace vantorel
