// Links planted at the names the game writes its files under before renaming them into
// place (name.tmp<pid>, for a game started with a known process id): the game writes
// nothing through them, so what they point to stays as it was and the files it writes
// are files of their own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "Game.h"
#include "Program.h"
#include "ProgramFixture.h"
#include "support/TestSupport.h"

namespace vantorel {
namespace {

using kwz::test::ReadFile;

using TempNameLink = ProgramFixture;

TEST_F(TempNameLink, LinksAtTheTemporaryNamesLeaveTheirTargetsUnchanged) {
  const std::string own = ".tmp" + std::to_string(::getpid());
  const struct {
    const char* file;    // written by the game: the settings at the end, a picture at the unpack
    const char* target;  // outside the game's folder
  } links[] = {{"game/data/game.dat", "outside/settings.txt"}, {"game/images/sprites.png", "outside/picture.png"}};
  std::filesystem::create_directory(dir / "outside");
  for (const auto& l : links) {
    kwz::test::WriteFile(dir / l.target, std::string("the player's ") + l.target);
    std::filesystem::create_symlink(dir / l.target, dir / (l.file + own));
  }
  Game game("Windowed=NO;", dir.path());
  game.SetStateMaker([](Game& g, int32_t code) -> std::unique_ptr<cBaseState> {
    return std::make_unique<WatchedState>(MakeGameState(g, code), [&g](WatchedState&, const char* what) {
      if (std::string(what) == "drawn") g.Running = false;
    });
  });
  EXPECT_EQ(Main(game), 0);
  for (const auto& l : links) {
    SCOPED_TRACE(l.file);
    // Compared whole, not printed: what was written through may be a whole picture.
    EXPECT_TRUE(ReadFile(dir / l.target) == std::string("the player's ") + l.target) << "written through the link";
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir / (l.file + own))));
  }
  EXPECT_EQ(std::filesystem::symlink_status(dir / "game/data/game.dat").type(), std::filesystem::file_type::regular);
  EXPECT_EQ(ReadFile(dir / "game/data/game.dat"), " 1 \r\n 80 \r\n 80 \r\n");
  // The picture was unpacked as a file of its own, and deleted again at the end.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir / "game/images/sprites.png")));
  EXPECT_EQ(ReadFile(dir / "game/errors.log"), "");
}

}  // namespace
}  // namespace vantorel
