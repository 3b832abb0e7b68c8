#include "Game.h"

#include <cerrno>
#include <cstring>

#include "BaseState.h"
#include <kwz210/Clock.h>
#include "EndSignals.h"
#include <kwz210/Error.h>
#include "GameMouse.h"
#include <kwz210/HostWindow.h>
#include <kwz210/KwazelEngine.h>
#include <kwz210/Music.h>
#include <kwz210/OwnFiles.h>
#include <kwz210/Pak.h>
#include "PlayState.h"
#include <kwz210/Scene.h>
#include "Scores.h"
#include "Settings.h"
#include <kwz210/Sound.h>
#include "SoundCache.h"
#include "SpriteList.h"
#include <kwz210/Texture.h>
#include "TextureCache.h"
#include "TitleState.h"
#include "TutorialState.h"
#include "UnpackReport.h"

namespace vantorel {

std::unique_ptr<cBaseState> MakeGameState(Game& game, int32_t Code) {
  switch (Code) {
    case TitleStateCode: return std::make_unique<cTitleState>(game);
    case PlayStateCode: return std::make_unique<cPlayState>(game);
    case TutorialStateCode: return std::make_unique<cTutorialState>(game);
    default: return nullptr;
  }
}

namespace {

// Counts the state operations in progress, so that a state replaced inside one of them
// is kept until they have all returned.
class StateCall {
 public:
  explicit StateCall(int& depth) : depth_(depth) { ++depth_; }
  ~StateCall() { --depth_; }
  StateCall(const StateCall&) = delete;
  StateCall& operator=(const StateCall&) = delete;

 private:
  int& depth_;
};

}  // namespace

Game::Game(std::string commandLine, std::filesystem::path programFolder, std::filesystem::path writeFolder)
    : commandLine_(std::move(commandLine)),
      programFolder_(std::move(programFolder)),
      writeFolder_(std::move(writeFolder)),
      media_(programFolder_, writeFolder_),
      stateMaker_(MakeGameState) {}

Game::Game(std::string commandLine, std::filesystem::path programFolder)
    : Game(std::move(commandLine), programFolder, programFolder) {}

Game::~Game() = default;

void Game::CreateObjects() {
  SoundCache = std::make_unique<cSound>(
      [this](int32_t index, const std::string& file) { return Engine->Sound()->Load(index, file); },
      [this](int32_t index) { Engine->Sound()->Volume(index, EffectsVolume); },
      [this](int32_t number, const std::string& text) {
        HandleError(number, "cSounds", "GetSound", text, true, true, true);
      });
  TextureCache = std::make_unique<cTextures>(
      [this](int32_t index, const std::string& file) { return Engine->Texture()->Load(index, file, -1, false); },
      [this](int32_t number, const std::string& text) {
        HandleError(number, "cTextures", "GetTexture", text, true, true, true);
      });
  SpriteList = std::make_unique<cSprites>();
  GameMouse = std::make_unique<cMouse>(*this);
}

// ---- states ----

cBaseState& Game::State() {
  if (!CurrentState) kwz::Raise(kwz::err::ObjectNotSet, "Vantorel");
  return *CurrentState;
}

void Game::ChangeState(int32_t Code) {
  // The old state goes first; when one of its operations is still running it is kept
  // aside until that operation has returned.
  if (CurrentState) {
    if (stateCallDepth_ > 0) {
      retired_.push_back(std::move(CurrentState));
    } else {
      CurrentState.reset();
    }
  }
  CurrentState = stateMaker_(*this, Code);
}

void Game::ReleaseRetiredStates() {
  if (stateCallDepth_ == 0) retired_.clear();
}

void Game::RunStateFrame() {
  {
    StateCall call(stateCallDepth_);
    State().HandleInput();
  }
  ReleaseRetiredStates();
  {
    StateCall call(stateCallDepth_);
    State().ProcessState();
  }
  ReleaseRetiredStates();
  {
    StateCall call(stateCallDepth_);
    State().DrawState();
  }
  ReleaseRetiredStates();
}

void Game::ReleaseCurrentState() {
  // The state that is current when the program ends saves what it holds (the play state
  // its scores) while the engine and the error log are still there.
  auto state = std::move(CurrentState);
  retired_.clear();
  if (state) state->Destroy();
}

// ---- errors ----

void Game::OpenErrorLog() { errorLog_.OpenErrorLog(FilePath("game/errors.log")); }

void Game::HandleError(int32_t ErrNumber, const std::string& ClassName, const std::string& ProcName,
                       const std::string& ErrText, bool LogIt, bool HandleAnyError, bool EndProgram,
                       int32_t currentError) {
  if (currentError != ErrNumber && !HandleAnyError) return;
  if (LogIt) {
    errorLog_.WriteErrorLog(HandledErrorEntry(CurrentDateTimeText(), ClassName, ProcName, ErrNumber, ErrText));
  }
  if (EndProgram) ShutDown(1);
}

void Game::ShutDown(int exitCode) { throw ProgramEnd{exitCode}; }

void Game::EndWithoutDisplay() {
  errorLog_.WriteErrorLog(HandledErrorEntry(CurrentDateTimeText(), "Vantorel", "Main", kwz::err::InvalidProcedureCall,
                                            "No display was found: the game has no window to show."));
  ShutDown(1);
}

void Game::EndOnSignal() {
  if (EndSignalReceived()) ShutDown(0);
}

void Game::FatalError(const std::string& Message) {
  kwz::ShowMessageBox("ERROR", "The following error occurred: \n" + Message, true);
  ShutDown(1);
}

// ---- settings and media ----

std::filesystem::path Game::ReadPath(const std::string& relative) const {
  const auto own = FilePath(relative);
  std::error_code ec;
  if (writeFolder_ == programFolder_ || std::filesystem::exists(own, ec)) return own;
  return programFolder_ / relative;
}

void Game::MakeWriteFolders() {
  for (const char* folder : {"game/data", "game/images", "game/levels", "game/sounds"}) {
    std::error_code ec;
    // A folder that cannot be made shows when its first file cannot be written.
    std::filesystem::create_directories(FilePath(folder), ec);
  }
}

void Game::LoadGameData() {
  const SettingsRead read = ReadSettings(ReadPath("game/data/game.dat"));
  if (!read.Problem.empty()) errorLog_.WriteErrorLog(read.Problem);
  HighestLevel = read.Values.HighestLevel;
  MusicVolume = read.Values.MusicVolume;
  EffectsVolume = read.Values.EffectsVolume;
  settingsLoaded_ = true;
}

void Game::SaveGameData() {
  // Before the settings were read there is nothing of this run to keep, and the file on
  // disk must not be replaced by empty values.
  if (!settingsLoaded_) return;
  const GameSettings values{HighestLevel, MusicVolume, EffectsVolume};
  const auto file = FilePath("game/data/game.dat");
  if (!WriteSettings(file, values)) {
    errorLog_.WriteErrorLog("Settings file " + file.string() + " could not be written: " + kwz::OwnFileErrorText(errno) +
                            ".");
  }
}

void Game::UnpackMedia() {
  const auto entries = [this](const std::filesystem::path& folder, const std::string& archive) {
    Engine->Path(folder.string() + "/");
    auto names = Engine->Pak()->EntryNames(archive, MediaPassword, MediaKeyString, false);
    Engine->Path(writeFolder_.string() + "/");
    return names;
  };
  media_.UnpackMedia(entries, [this, &entries](const std::filesystem::path& folder, const std::string& archive) {
    // What the archives before unpacked is recorded by now and goes again at the end.
    EndOnSignal();
    UnpackLogCatch engineLog(folder);
    Engine->Path(folder.string() + "/");
    const bool unpacked = Engine->Pak()->UnPack(archive, MediaPassword, MediaKeyString, false, "");
    const int cause = unpacked ? 0 : errno;
    Engine->Path(writeFolder_.string() + "/");
    const std::string engineText = engineLog.Take(FilePath("data.log"));
    // Without its archive a folder's loose files serve, and a file that is then lacking is
    // reported by the cache that asks for it; an archive that is there must unpack. Its
    // failure (a full disk, say) is the likely reason why the game ends soon after.
    if (!unpacked && ArchivePresent(folder / archive)) {
      // A folder, a pipe or a device where one of the archive's files goes stops the
      // unpack there: the player learns which.
      const std::string blocked = cause != 0 ? BlockedEntryText(folder, entries(folder, archive)) : "";
      errorLog_.WriteErrorLog(HandledErrorEntry(CurrentDateTimeText(), "Vantorel", "UnpackMedia",
                                                kwz::err::PathFileAccessError,
                                                UnpackFailureText(folder, archive, cause, engineText, blocked)),
                              true);
    }
  });
  Engine->Path(writeFolder_.string() + "/");
  if (!media_.RecordProblem().empty()) errorLog_.WriteErrorLog(media_.RecordProblem(), true);
}

bool Game::LoadMusic(const std::string& file) {
  if (Engine->Music()->Load(file, false)) return true;
  if (silentTunes_.insert(file).second) {
    errorLog_.WriteErrorLog(HandledErrorEntry(CurrentDateTimeText(), "Vantorel", "LoadMusic", kwz::err::FileNotFound,
                                              "Music: " + file + " failed to load; the game goes on without it."));
  }
  return false;
}

void Game::LockWriteFolder() {
  // A second game on the same files would take the first one's unpacked media for a
  // killed run's and delete them, and both would write the same logs: it ends before it
  // has written anything. Where no lock can be taken at all the game runs as before.
  if (folderLock_.Take(FilePath("game")) == FolderLock::Outcome::Busy) {
    FatalError("Vantorel is already running with the files in " + writeFolder_.string() +
               "; this second game ends and leaves them to it.");
  }
}

void Game::RemoveLeftovers() {
  // Only the temporary names of what the game itself writes in these folders: a file of
  // the player's stays, however it is named. The media folders' go with the unpack, which
  // knows the archives' names.
  kwz::RemoveStaleTempFiles(FilePath("game").string(), {"unpacking.lst"});
  std::vector<std::string> data{"game.dat", "scores.dat"};
  for (int i = 0; i < KeptCopies; ++i) data.push_back(KeptCopyName("scores.dat", i));
  kwz::RemoveStaleTempFiles(FilePath("game/data").string(), data);
}

void Game::DeleteUnpackedMedia() { media_.DeleteUnpackedMedia(); }

// ---- window ----

void Game::HookWindow() {
  windowHook_ = kwz::OnWindowEvent([this](const kwz::WindowEvent& event) { WindowEvent(event); });
}

void Game::UnhookWindow() { windowHook_.Reset(); }

void Game::WindowEvent(const kwz::WindowEvent& event) {
  using kwz::WindowEventType;
  switch (event.Type) {
    case WindowEventType::CloseRequested: Running = false; break;
    case WindowEventType::Deactivated:
      Paused = true;
      Inactive = true;
      break;
    case WindowEventType::Activated:
      Paused = false;
      Inactive = false;
      break;
    case WindowEventType::MouseDown:
      if (GameMouse) GameMouse->Button_Down(event.Button);
      break;
    case WindowEventType::MouseUp:
      if (GameMouse) GameMouse->Button_Up(event.Button);
      break;
    case WindowEventType::MouseMove:
      if (GameMouse) {
        GameMouse->CursorX(event.X);
        GameMouse->CursorY(event.Y);
        GameMouse->HideDefaultCursor();
      }
      break;
    case WindowEventType::Minimized:
    case WindowEventType::Restored: break;  // CheckMinimized asks the window itself
  }
}

// ---- frame loop ----

MinimizeEnd AfterMinimize(bool pausedBefore, bool inactiveBefore, bool inactiveNow) {
  const bool playerPaused = pausedBefore && !inactiveBefore;
  return {playerPaused || inactiveNow, !playerPaused};
}

void Game::CheckMinimized() {
  if (!kwz::WindowMinimized()) return;
  const bool pausedBefore = Paused;
  const bool inactiveBefore = Inactive;
  Engine->Sound()->PauseSound();
  Engine->Music()->Pause();
  Paused = true;
  // Closing the window from the task bar ends the wait too.
  while (kwz::WindowMinimized() && Running && !EndSignalReceived()) {
    kwz::DoEvents();
    // A short rest between checks keeps a minimised game from spinning a core.
    kwz::CurrentClock().Sleep(10);
  }
  const MinimizeEnd end = AfterMinimize(pausedBefore, inactiveBefore, Inactive);
  Paused = end.Paused;
  Engine->Sound()->ResumeSound();
  if (end.ResumeMusic) Engine->Music()->UnPause();
}

void Game::CheckDeviceLost() {
  if (Engine->Scene()->Lost()) FatalError("Engine failed. Device is lost.");
}

void Game::RunGame() {
  EnterGame();
  while (Running && !EndSignalReceived()) RunFrame();
}

void Game::EnterGame() {
  LoadGameData();
  EndOnSignal();
  ChangeState(TitleStateCode);
  EndOnSignal();
  // The window shows its first frame after one pass of the message pump.
  kwz::DoEvents();
  GameMouse->Create_Mouse("sprites.png", 0, 333, 24, 24, 0, 0);
  // The window's icon: the Mossling standing, as the play state draws it.
  kwz::WindowIcon(TextureCache->Texture("sprites.png"), 0, 0, 64, 96);
}

void Game::RunFrame() {
  CheckMinimized();
  CheckDeviceLost();
  auto scene = Engine->Scene();
  scene->Begin();
  RunStateFrame();
  if (GameMouse) GameMouse->EndFrame();
  scene->Render();
  kwz::DoEvents();
}

}  // namespace vantorel
