#pragma once
// The game's one set of globals, owned by Main for the whole run: the engine root, the
// caches, the current state, the cursor, the run flags and the settings. Its procedures
// are the frame loop, the state switch, the error handler and the two exits.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ErrorLog.h"
#include "FolderLock.h"
#include <kwz210/HostWindow.h>
#include "Media.h"
#include <kwz210/Object.h>

namespace kwz {
class KwazelEngine;
}

namespace vantorel {

class cBaseState;
class cMouse;
class cSound;
class cSprites;
class cTextures;

// Thrown by ShutDown and FatalError: it unwinds every running game procedure (a state's
// operation included) back to Main, which then ends the program in order.
struct ProgramEnd {
  int ExitCode = 0;
};

// What restoring the minimised window leaves behind: play stays paused when the player
// had paused it (a pause that deactivation set does not count) or while the game is still
// inactive, and the music resumes where it stopped unless the player's pause holds it.
struct MinimizeEnd {
  bool Paused;
  bool ResumeMusic;
};
MinimizeEnd AfterMinimize(bool pausedBefore, bool inactiveBefore, bool inactiveNow);

class Game {
 public:
  // Builds a state for a code of ChangeState; empty for an unknown code.
  using StateMaker = std::function<std::unique_ptr<cBaseState>(Game&, int32_t Code)>;

  // The game writes its files under writeFolder, in the layout of the program's folder.
  Game(std::string commandLine, std::filesystem::path programFolder, std::filesystem::path writeFolder);
  Game(std::string commandLine, std::filesystem::path programFolder);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // The globals.
  kwz::Ref<kwz::KwazelEngine> Engine;
  std::unique_ptr<cSound> SoundCache;
  std::unique_ptr<cTextures> TextureCache;
  std::unique_ptr<cSprites> SpriteList;
  std::unique_ptr<cBaseState> CurrentState;
  std::unique_ptr<cMouse> GameMouse;
  bool Running = false;
  bool Windowed = false;
  // Non-zero: every level draws its orbs from this seed instead of the time of day, so
  // that a run of the game can be repeated exactly.
  int32_t LevelSeed = 0;
  bool Paused = false;
  bool Inactive = false;
  int32_t HighestLevel = 0;
  int32_t CurrentLevel = 0;
  int32_t MusicVolume = 0;
  int32_t EffectsVolume = 0;

  const std::string& CommandLine() const { return commandLine_; }
  // The program's folder: the archives and the files shipped with the game.
  const std::filesystem::path& ProgramFolder() const { return programFolder_; }
  // The folder of the files the game writes and of its unpacked media: the program's own
  // folder, or the user's data folder when the program's is not writable.
  const std::filesystem::path& WriteFolder() const { return writeFolder_; }
  // A path under the write folder ("game/data/game.dat").
  std::filesystem::path FilePath(const std::string& relative) const { return writeFolder_ / relative; }
  // A file to read that the game also writes: its own copy under the write folder, else
  // the one shipped in the program's folder (a first run of an installed game).
  std::filesystem::path ReadPath(const std::string& relative) const;
  // The write folder's game folders, made where they are missing.
  void MakeWriteFolders();

  // Start-up step 2: the caches and the cursor, bound to this game's engine.
  void CreateObjects();
  // The frame loop, until Running turns False: EnterGame, then RunFrame while Running
  // (StartUp sets it before the window can be closed).
  void RunGame();
  // Before the first frame: the settings, the title state, the screen and the cursor.
  // Running is left as start-up and the window's events made it.
  void EnterGame();
  // One pass of the frame loop.
  void RunFrame();
  // Ends the program in order from anywhere: never returns.
  [[noreturn]] void ShutDown(int exitCode = 0);
  // Ends the program in order once an ending signal has come (start-up asks between its
  // steps, which each take well under a second).
  void EndOnSignal();
  // Shows "The following error occurred: " and Message in a message box titled "ERROR"
  // (on standard error when there is no display), then ShutDown.
  [[noreturn]] void FatalError(const std::string& Message);
  // No display to show the game on: logged, then ShutDown as after a fatal error.
  [[noreturn]] void EndWithoutDisplay();
  // While the window is minimised: sounds and music paused, play paused.
  void CheckMinimized();
  // A lost device that cannot be restored is fatal.
  void CheckDeviceLost();

  // Replaces the current state by a new one of Code (0 title, 1 play, 2 tutorial). Called
  // from a state's own operation, the old state lives on until that operation returns.
  void ChangeState(int32_t Code);
  // HandleInput, ProcessState and DrawState of the current state, each reaching the
  // state that is current when it is called.
  void RunStateFrame();
  // For tests: the states that ChangeState builds.
  void SetStateMaker(StateMaker maker) { stateMaker_ = std::move(maker); }

  // Reports an error of a game class: handled when currentError equals ErrNumber or when
  // HandleAnyError is set; then logged (LogIt) and, with EndProgram, the program ends.
  // currentError is the number of the error being handled, 0 when there is none.
  void HandleError(int32_t ErrNumber, const std::string& ClassName, const std::string& ProcName,
                   const std::string& ErrText, bool LogIt, bool HandleAnyError, bool EndProgram,
                   int32_t currentError = 0);
  ErrorLog& Log() { return errorLog_; }
  void OpenErrorLog();

  // Settings: read before the first state, written at the end (only once read).
  void LoadGameData();
  void SaveGameData();
  void UnpackMedia();
  // Music.Load of a tune under the program's folder; a tune that will not load leaves the
  // game silent, so errors.log says so, once for each file.
  bool LoadMusic(const std::string& file);
  // Holds the write folder's game folder for this run; when another game holds it, says
  // so and ends (FatalError) before anything is written.
  void LockWriteFolder();
  // Temporary files that a killed run left in game/ and game/data/ (the unpack removes
  // those of the media folders, and a killed run's unpacked media).
  void RemoveLeftovers();
  void DeleteUnpackedMedia();

  // Window events: closing, activation, mouse buttons and moves.
  void HookWindow();
  void UnhookWindow();
  void WindowEvent(const kwz::WindowEvent& event);

  // InitDevice succeeded: the window exists (the exit picture needs it).
  void DeviceStarted() { deviceStarted_ = true; }

  // The orderly end that ShutDown starts, run by Main once the stack has unwound. A
  // second call does nothing.
  void FinishShutDown();

 private:
  cBaseState& State();
  void ReleaseRetiredStates();
  void ReleaseCurrentState();
  // One step of the orderly end; its failure is logged and the end goes on.
  void EndStep(const char* step, const std::function<void()>& run);

  std::string commandLine_;
  std::filesystem::path programFolder_;
  std::filesystem::path writeFolder_;
  // Declared before the files it guards, so that it is released after their last use.
  FolderLock folderLock_;
  ErrorLog errorLog_;
  UnpackedMedia media_;
  kwz::WindowSubscription windowHook_;
  StateMaker stateMaker_;
  // States replaced while one of their own operations still runs.
  std::vector<std::unique_ptr<cBaseState>> retired_;
  std::set<std::string> silentTunes_;
  int stateCallDepth_ = 0;
  bool settingsLoaded_ = false;
  bool shutDownDone_ = false;
  bool deviceStarted_ = false;
};

}  // namespace vantorel
