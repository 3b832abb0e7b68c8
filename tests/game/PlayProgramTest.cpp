// The play state in the real program, headless: the engine's device on SDL's dummy
// driver, real pictures, a level won and the next one lost, the initials entered by key
// events, and the score table saved at the end.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>

#include "BaseState.h"
#include <kwz210/ClassFactory.h>
#include <kwz210/Clock.h>
#include <kwz210/Device.h>
#include "Game.h"
#include <kwz210/KwazelEngine.h>
#include "PlayState.h"
#include "Program.h"
#include "Scores.h"
#include "platform/Image.h"
#include "platform/ImageCodec.h"
#include "support/AudioFixtures.h"
#include "support/TestSupport.h"

namespace vantorel {
namespace {

using kwz::test::ReadFile;
using kwz::test::ReadLines;
using kwz::test::TempDir;
using kwz::test::WriteFile;

void PushKey(SDL_Scancode code, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = code;
  SDL_PushEvent(&e);
}

void WritePicture(const std::filesystem::path& file, int32_t w, int32_t h) {
  kwz::platform::Image image(w, h, 0xFF336699u);
  WriteFile(file, kwz::platform::EncodePng(image));
}

// The play state, with a look after each frame it draws.
class ScriptedPlay final : public cBaseState {
 public:
  ScriptedPlay(Game& game, std::function<void(cPlayState&, int)> script)
      : play_(std::make_unique<cPlayState>(game)), script_(std::move(script)) {}
  void InitializeGraphics() override {}
  void HandleInput() override { play_->HandleInput(); }
  void ProcessState() override { play_->ProcessState(); }
  void DrawState() override {
    play_->DrawState();
    script_(*play_, ++frames_);
  }
  void Destroy() override { play_->Destroy(); }

 private:
  std::unique_ptr<cPlayState> play_;
  std::function<void(cPlayState&, int)> script_;
  int frames_ = 0;
};

// Whether the engine offers the game's display mode here. The engine logs to `folder`.
bool DisplayModeAvailable(const TempDir& folder) {
  auto engine = kwz::CreateObject<kwz::KwazelEngine>("KwazelEngine");
  engine->Path(folder.str());
  engine->Initialize();
  const bool available = engine->Device()->IsDisplayModeAvailable(640, 480, 16);
  engine->Terminate();
  return available;
}

TEST(PlayProgramTest, LevelWonAndNextLostInTheRealProgram) {
  TempDir dir;
  if (!DisplayModeAvailable(dir)) GTEST_SKIP() << "the engine offers no 640x480 display mode here";
  std::filesystem::create_directories(dir / "game/images");
  std::filesystem::create_directories(dir / "game/levels");
  std::filesystem::create_directories(dir / "game/data");
  WritePicture(dir / "game/images/sprites.png", 1024, 1024);
  WritePicture(dir / "game/images/text.png", 512, 512);
  WritePicture(dir / "game/images/clouds.png", 300, 300);
  WritePicture(dir / "game/images/sky.png", 510, 960);
  // The tunes of play: a tune that does not load is an entry in the error log.
  std::filesystem::create_directories(dir / "game/sounds");
  const std::string tune = kwz::test::MakeWav(1, 16, 22050, kwz::test::Sine(22050, 0.1, 440, 0.5f));
  for (const char* name : {"puzzle1.mp3", "puzzle2.mp3", "puzzle3.mp3", "puzzlel.mp3", "puzzlew.mp3"}) {
    WriteFile(dir / "game/sounds" / name, tune);
  }
  // Level 1 holds no colour orb: it is won once its start message ends. Level 2 has an
  // orb at the top: it is lost at once.
  WriteFile(dir / "game/levels/level1.dat", "50\r\n2\r\nsky\r\nYES\r\n..2222...\r\n1111.WXZI\r\n");
  std::string level2 = "50\r\n20\r\nsky\r\nNO\r\nR\r\n";
  for (int row = 18; row >= 0; --row) level2 += "\r\n";
  WriteFile(dir / "game/levels/level2.dat", level2);
  auto clock = kwz::UseVirtualClock(5000);
  clock->SetFrameStep(16);

  Game game("Windowed=NO;", dir.path());
  int lostAtFrame = 0;
  bool sawWin = false;
  game.SetStateMaker([&](Game& g, int32_t code) -> std::unique_ptr<cBaseState> {
    if (code != TitleStateCode) return nullptr;
    g.CurrentLevel = 1;
    return std::make_unique<ScriptedPlay>(g, [&](cPlayState& play, int frame) {
      sawWin = sawWin || play.LevelComplete();
      if (play.GameOver() && lostAtFrame == 0) lostAtFrame = frame;
      if (lostAtFrame == 0) return;
      // After the loss: the first letter up once, then Escape.
      const int since = frame - lostAtFrame;
      if (since == 2) PushKey(SDL_SCANCODE_UP, true);
      if (since == 4) PushKey(SDL_SCANCODE_UP, false);
      if (since == 6) PushKey(SDL_SCANCODE_ESCAPE, true);
      if (frame > 5000) PushKey(SDL_SCANCODE_ESCAPE, true);
    });
  });

  EXPECT_EQ(Main(game), 0);
  kwz::UseVirtualClock();
  EXPECT_TRUE(sawWin);
  EXPECT_GT(lostAtFrame, 0);
  for (const std::string& line : ReadLines(dir / "game/errors.log")) {
    EXPECT_EQ(line.find("Handled Error"), std::string::npos) << line;
  }
  EXPECT_EQ(game.HighestLevel, 2);
  const auto scores = ReadLines(dir / "game/data/scores.dat");
  ASSERT_EQ(scores.size(), 10u);
  EXPECT_EQ(scores[0], "\"BAA\",1000");
}

}  // namespace
}  // namespace vantorel
