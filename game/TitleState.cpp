#include "TitleState.h"

#include <string>

#include <kwz210/Bob.h>
#include "Button.h"
#include <kwz210/ClassFactory.h>
#include <kwz210/Clock.h>
#include "Fade.h"
#include "Game.h"
#include "GameMouse.h"
#include <kwz210/GamePad.h>
#include <kwz210/Key.h>
#include <kwz210/KwazelEngine.h>
#include "MessagePanel.h"
#include <kwz210/Mouse.h>
#include <kwz210/Music.h>
#include <kwz210/Numbers.h>
#include <kwz210/Sound.h>
#include "SoundCache.h"
#include "SpriteList.h"
#include "TextureCache.h"

namespace vantorel {

namespace {

// A pad held in one direction moves the selection at most once per this many ms.
constexpr int32_t PadMoveGapMs = 200;
constexpr int32_t FadeMs = 1000;

struct Cell {
  const char* Texture;
  int32_t SrcX, SrcY, Width, Height;
  int32_t X, Y;
};

constexpr Cell Background{"titlescreen.png", 0, 0, 640, 480, 0, 0};
constexpr Cell LevelSelectHeading{"buttons2b.png", 236, 216, 200, 64, 227, 180};
constexpr Cell NewGameCell{"buttons1b.png", 252, 72, 162, 62, 240, 182};
constexpr Cell TutorialCell{"buttons1b.png", 268, 145, 132, 54, 255, 235};
constexpr Cell LevelSelectCell{"buttons1b.png", 236, 216, 200, 64, 222, 285};
constexpr Cell ExitCell{"buttons1b.png", 242, 282, 182, 64, 230, 335};
constexpr Cell BackCell{"backok1.png", 272, 228, 132, 64, 20, 150};
constexpr Cell OKCell{"backok1.png", 294, 336, 90, 58, 530, 150};

// The menu pictures; "buttons2b.png" holds the same ones highlighted.
constexpr const char* MenuPicture = "buttons1b.png";
constexpr const char* HighlightPicture = "buttons2b.png";

kwz::Ref<kwz::Bob> MakeBob(Game& game, const Cell& cell, bool enabled) {
  auto bob = kwz::CreateObject<kwz::Bob>("Bob");
  bob->Texture(game.TextureCache->Texture(cell.Texture));
  bob->TextureRect(cell.SrcX, cell.SrcY, cell.Width, cell.Height);
  bob->Enabled(enabled);
  bob->OriginTopLeft(true);
  bob->X(static_cast<float>(cell.X));
  bob->Y(static_cast<float>(cell.Y));
  return bob;
}

}  // namespace

cTitleState::cTitleState(Game& game) : game_(game) { InitializeGraphics(); }

cTitleState::~cTitleState() = default;

template <class Fn>
void cTitleState::ForEachButton(Fn fn) {
  for (cButton* button : {m_NewGame.get(), m_Tutorial.get(), m_Exit.get(), m_LevelSelect.get(), m_Back.get(),
                          m_OK.get()}) {
    fn(*button);
  }
}

void cTitleState::InitializeGraphics() {
  game_.SpriteList->Add_Sprite(MakeBob(game_, Background, true), "bg");
  game_.SpriteList->Add_Sprite(MakeBob(game_, LevelSelectHeading, false), "levelselect");

  auto newGame = MakeBob(game_, NewGameCell, true);
  auto tutorial = MakeBob(game_, TutorialCell, true);
  auto levelSelect = MakeBob(game_, LevelSelectCell, true);
  auto exitBob = MakeBob(game_, ExitCell, true);
  auto back = MakeBob(game_, BackCell, true);
  auto ok = MakeBob(game_, OKCell, true);

  auto make = [this](std::unique_ptr<cButton>& button, kwz::Ref<kwz::Bob> bob, TitleAction action) {
    button = std::make_unique<cButton>(game_);
    button->Create(std::move(bob), "");
    button->OnButtonClick([this, action](int32_t) { DoMenuAction(action); });
  };
  make(m_NewGame, newGame, ActionNewGame);
  make(m_Tutorial, tutorial, ActionTutorial);
  make(m_Exit, exitBob, ActionExit);
  make(m_LevelSelect, levelSelect, ActionLevelSelect);
  make(m_Back, back, ActionBack);
  make(m_OK, ok, ActionOK);

  LevelPanel = std::make_unique<cMessage>(game_);
  m_Fader = std::make_unique<cFade>(game_);
  m_Fader->OnFadeDone([this] { FadeDone(); });

  menuSelection_ = ActionNewGame;
  levelPanelOpen_ = false;

  auto music = game_.Engine->Music();
  game_.LoadMusic("game\\sounds\\puzzle3.mp3");
  // The title tune follows the player's music volume like every other tune of the game.
  music->Volume(static_cast<float>(game_.MusicVolume));
  music->Play(true, 0);
}

bool cTitleState::IsFading() const { return m_Fader && m_Fader->IsFading(); }

// ---- input ----

void cTitleState::HandleInput() {
  // Once the leaving fade runs the choice is made: nothing may change it any more.
  if (IsFading()) return;
  HandleTitleKeys();
  HandleTitleMouse();
  HandleTitlePad();
}

void cTitleState::HandleTitleKeys() {
  auto key = game_.Engine->Key();
  if (!levelPanelOpen_) {
    if (key->PressedOnce(kwz::keys::Up)) MoveMenuSelection(-1);
    if (key->PressedOnce(kwz::keys::Down)) MoveMenuSelection(+1);
    if (key->PressedOnce(kwz::keys::Return)) DoMenuAction(menuSelection_);
  } else {
    if (key->PressedOnce(kwz::keys::Up)) ChangeSelectedLevel(+1);
    if (key->PressedOnce(kwz::keys::Down)) ChangeSelectedLevel(-1);
    if (key->PressedOnce(kwz::keys::Right)) ChangeSelectedLevel(+1);
    if (key->PressedOnce(kwz::keys::Left)) ChangeSelectedLevel(-1);
    if (key->PressedOnce(kwz::keys::Return)) {
      menuSelection_ = ActionOK;
      DoMenuAction(ActionOK);
    }
  }
}

void cTitleState::HandleTitleMouse() {
  cMouse& mouse = *game_.GameMouse;
  // In a window the window's own mouse events keep the buttons; in full screen the
  // engine's mouse does.
  if (!game_.Windowed) {
    auto engineMouse = game_.Engine->Mouse();
    if (engineMouse->Button1Pressed()) {
      mouse.Button_Down(1);
    } else {
      mouse.Button_Up(1);
    }
    if (engineMouse->Button2Pressed()) {
      mouse.Button_Down(2);
    } else {
      mouse.Button_Up(2);
    }
  }
  const float x = mouse.CursorX();
  const float y = mouse.CursorY();
  cursorActive_ = x != lastCursorX_ || y != lastCursorY_ || mouse.IsButtonPressed(1);
  lastCursorX_ = x;
  lastCursorY_ = y;
  ForEachButton([&](cButton& b) { b.CheckMouseMove(x, y); });
  ForEachButton([&](cButton& b) { b.CheckMouseDown(1, x, y); });
  // A click may start the fade; the buttons after it still finish their press.
  ForEachButton([&](cButton& b) { b.CheckMouseUp(1, x, y); });
}

bool cTitleState::PadMoveDue() {
  const uint32_t now = kwz::TickCount();
  if (kwz::TickDiff(now, lastPadMove_) <= PadMoveGapMs) return false;
  lastPadMove_ = now;
  return true;
}

void cTitleState::HandleTitlePad() {
  auto pad = game_.Engine->GamePad();
  pad->Poll();
  const int32_t x = pad->X(kwz::pad::Pad1);
  const int32_t y = pad->Y(kwz::pad::Pad1);
  if (!levelPanelOpen_) {
    if (y >= 1 && PadMoveDue()) MoveMenuSelection(+1);
    if (y < 0 && PadMoveDue()) MoveMenuSelection(-1);
    if (pad->ButtonPressedOnce(kwz::pad::Pad1, kwz::pad::Button1)) DoMenuAction(menuSelection_);
    return;
  }
  if (y >= 1 && PadMoveDue()) ChangeSelectedLevel(-1);
  if (y < 0 && PadMoveDue()) ChangeSelectedLevel(+1);
  if (x >= 1 && PadMoveDue()) ChangeSelectedLevel(+1);
  if (x < 0 && PadMoveDue()) ChangeSelectedLevel(-1);
  if (pad->ButtonPressedOnce(kwz::pad::Pad1, kwz::pad::Button4)) {
    menuSelection_ = ActionBack;
    DoMenuAction(ActionBack);
  }
  // Read every frame so that its latch follows the button; it starts a level only while
  // the panel is still open (button 3 in the same frame may have closed it).
  if (pad->ButtonPressedOnce(kwz::pad::Pad1, kwz::pad::Button1) && levelPanelOpen_) {
    menuSelection_ = ActionOK;
    DoMenuAction(ActionOK);
  }
}

// ---- frame ----

void cTitleState::ProcessState() {
  cMouse& mouse = *game_.GameMouse;
  if (mouse.CursorOutsideWindow()) mouse.ShowDefaultCursor();
  if (!game_.Windowed) mouse.SetFullScreenPosition();
  UpdateMenuHover();
  UpdateMenuHighlight();
}

void cTitleState::UpdateMenuHover() {
  // Only a cursor that moves or presses chooses: one resting on a button would otherwise
  // undo every move of the keys and the pad in the next frame.
  if (IsFading() || !cursorActive_) return;
  if (levelPanelOpen_) {
    if (m_Back->IsMouseOver()) menuSelection_ = ActionBack;
    if (m_OK->IsMouseOver()) menuSelection_ = ActionOK;
    return;
  }
  // Where two buttons overlap the later one in this order wins.
  if (m_NewGame->IsMouseOver()) menuSelection_ = ActionNewGame;
  if (m_Exit->IsMouseOver()) menuSelection_ = ActionExit;
  if (m_Tutorial->IsMouseOver()) menuSelection_ = ActionTutorial;
  if (m_LevelSelect->IsMouseOver()) menuSelection_ = ActionLevelSelect;
}

void cTitleState::UpdateMenuHighlight() {
  const int32_t plain = game_.TextureCache->Texture(MenuPicture);
  const int32_t highlighted = game_.TextureCache->Texture(HighlightPicture);
  auto mark = [&](cButton& button, TitleAction action) {
    button.ChangeTexture(menuSelection_ == action ? highlighted : plain);
  };
  mark(*m_NewGame, ActionNewGame);
  mark(*m_Tutorial, ActionTutorial);
  mark(*m_LevelSelect, ActionLevelSelect);
  mark(*m_Exit, ActionExit);
}

void cTitleState::DrawState() {
  cSprites& sprites = *game_.SpriteList;
  for (int32_t i = 1; i <= sprites.Count(); ++i) {
    if (auto bob = sprites.Item(i)) bob->Render();
  }
  if (!levelPanelOpen_) {
    m_NewGame->Render(-1, -1);
    m_Tutorial->Render(-1, -1);
    m_Exit->Render(-1, -1);
    m_LevelSelect->Render(-1, -1);
  } else {
    LevelPanel->DrawLevel(210, 260, 255);
    int32_t x = 380;
    LevelPanel->DrawNumber(std::to_string(selectedLevel_), x, 270, 255);
    m_Back->Render(-1, -1);
    m_OK->Render(-1, -1);
  }
  game_.GameMouse->Render();
  // One step of the fade per frame, over everything; its end may switch the state.
  if (m_Fader->IsFading()) m_Fader->Render();
}

// ---- menu ----

void cTitleState::MoveMenuSelection(int16_t step) {
  if (IsFading()) return;
  menuSelection_ = static_cast<int16_t>(menuSelection_ + step);
  if (menuSelection_ < ActionNewGame) menuSelection_ = ActionExit;
  if (menuSelection_ > ActionExit) menuSelection_ = ActionNewGame;
}

void cTitleState::ChangeSelectedLevel(int16_t step) {
  if (IsFading()) return;
  // A settings file that offers no level still offers the first.
  const int32_t highest = game_.HighestLevel < 1 ? 1 : game_.HighestLevel;
  selectedLevel_ += step;
  if (selectedLevel_ < 1) selectedLevel_ = highest;
  if (selectedLevel_ > highest) selectedLevel_ = 1;
}

void cTitleState::DoMenuAction(int16_t ID) {
  if (IsFading() || ID != menuSelection_) return;
  const bool fits = ID == ActionBack || ID == ActionOK ? levelPanelOpen_ : !levelPanelOpen_;
  if (!fits || ID < ActionNewGame || ID > ActionOK) return;
  game_.Engine->Sound()->Play(game_.SoundCache->Sound("buttonclick.wav"), false, 0);
  auto leave = [this] {
    m_Fader->StartFade(FadeIn, FadeMs);
    game_.Engine->Music()->StopMusic();
  };
  switch (ID) {
    case ActionNewGame:
    case ActionTutorial:
    case ActionOK: leave(); break;
    case ActionLevelSelect:
      levelPanelOpen_ = true;
      game_.SpriteList->Item("levelselect")->Enabled(true);
      selectedLevel_ = 1;
      break;
    case ActionExit: game_.Running = false; break;
    case ActionBack:
      levelPanelOpen_ = false;
      game_.SpriteList->Item("levelselect")->Enabled(false);
      menuSelection_ = ActionNewGame;
      break;
    default: break;
  }
}

void cTitleState::FadeDone() {
  if (menuSelection_ == ActionNewGame && !levelPanelOpen_) {
    // CurrentLevel stays: 0 at the start of the run (the play state makes it level 1),
    // or the level last reached.
    Destroy();
    game_.ChangeState(PlayStateCode);
  } else if (menuSelection_ == ActionTutorial && !levelPanelOpen_) {
    Destroy();
    game_.ChangeState(TutorialStateCode);
  } else if (menuSelection_ == ActionOK && levelPanelOpen_) {
    Destroy();
    game_.CurrentLevel = selectedLevel_;
    game_.ChangeState(PlayStateCode);
  }
}

void cTitleState::Destroy() {
  cSprites& sprites = *game_.SpriteList;
  for (int32_t n = sprites.Count(); n > 0; --n) sprites.Remove_Sprite(1);
}

}  // namespace vantorel
