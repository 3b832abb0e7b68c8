/*
 * Builds the board screen that the play state and the tutorial share, passes its input on and
 * draws it. BuildBoard fills the sprite list held by the game and creates the buttons, scores and
 * messages; it must run before input or drawing, which use them unchecked. The input steps run in
 * turn until m_Left reports a switch. Drawing comes in separate pieces, whose order is left to the
 * derived state.
 */
#include "BoardState.h"

#include <kwz210/ClassFactory.h>
#include <kwz210/Clock.h>
#include "Game.h"
#include "GameMouse.h"
#include <kwz210/KwazelEngine.h>
#include "MessagePanel.h"
#include "Button.h"
#include "Scores.h"
#include <kwz210/Sound.h>
#include "SoundCache.h"
#include "SpriteList.h"
#include <kwz210/Text.h>
#include "TextureCache.h"

namespace vantorel {

namespace {

kwz::Ref<kwz::Bob> SheetBob(Game& game, int32_t srcX, int32_t srcY, int32_t w, int32_t h, float x, float y) {
  auto bob = kwz::CreateObject<kwz::Bob>("Bob");
  bob->Texture(game.TextureCache->Texture("sprites.png"));
  bob->TextureRect(srcX, srcY, w, h);
  bob->Enabled(true);
  bob->OriginTopLeft(true);
  bob->X(x);
  bob->Y(y);
  return bob;
}

}  // namespace

cBoardState::cBoardState(Game& game) : game_(game) {}

// Defined here, where cScores, cMessage and cButton are complete: the header only declares them,
// and unique_ptr needs the full type to delete them.
cBoardState::~cBoardState() = default;

void cBoardState::BuildBoard(bool keepsScores) {
  game_.SpriteList = std::make_unique<cSprites>();
  game_.SpriteList->Add_Sprite(SheetBob(game_, 888, 512, 132, 480, 0, 0), "panel");
  game_.SpriteList->Add_Sprite(SheetBob(game_, 0, 0, 64, 96, 356, 0), "mossling");

  m_ExitButton = std::make_unique<cButton>(game_);
  m_ExitButton->Create(SheetBob(game_, 0, 790, 100, 40, 15, 322), "");
  m_ExitButton->AddDownAnimation(0, 830);
  m_ExitButton->AddDownAnimation(0, 870);
  m_ExitButton->OnButtonClick([this](int32_t) { m_ExitButton_ButtonClick(); });
  m_RestartButton = std::make_unique<cButton>(game_);
  m_RestartButton->Create(SheetBob(game_, 0, 670, 100, 40, 15, 372), "");
  m_RestartButton->AddDownAnimation(0, 710);
  m_RestartButton->AddDownAnimation(0, 750);
  m_RestartButton->OnButtonClick([this](int32_t) { m_RestartButton_ButtonClick(); });

  m_Scores = std::make_unique<cScores>(game_, keepsScores);
  m_Message = std::make_unique<cMessage>(game_);
  m_Board.Clear();
  m_MovingOrbs.Clear();
  m_BonusItems.clear();
  // The panel captions must fit boxes 90 pixels wide at 12 points bold: a narrow face
  // does, where the standard sans face would clip "Current Score".
  m_FontName = "Liberation Sans Narrow";

  const uint32_t now = kwz::TickCount();
  m_AnimTick = now;
  m_AnimFrame = 0;
  // Matches the Mossling's x of 356 set above: 140 + 9 * 24. If the two disagree, shots leave from
  // a column other than the one it stands over.
  m_Column = 9;
  m_BottomY = 450;
  m_FiredCount = 0;
  m_ScrollTick = now;
}

void cBoardState::ClearBoard() {
  const int32_t count = game_.SpriteList->Count();
  // Removing place 1 moves the others down, so the first is taken each time; count is read
  // beforehand because the list shrinks.
  for (int32_t i = 0; i < count; ++i) game_.SpriteList->Remove_Sprite(1);
  m_Board.Clear();
  m_MovingOrbs.Clear();
}

void cBoardState::HandleInput() {
  // Once the state has handed over to another, the rest of its frame belongs to that one.
  HandleKeys();
  if (!m_Left) HandleButtons();
  if (!m_Left) HandleMouse();
}

void cBoardState::TrackCursor() {
  cMouse& cursor = *game_.GameMouse;
  if (cursor.CursorOutsideWindow()) cursor.ShowDefaultCursor();
  if (!game_.Windowed) cursor.SetFullScreenPosition();
}

void cBoardState::DrawSpritesAndOrbs() {
  const int32_t count = game_.SpriteList->Count();
  for (int32_t i = 1; i <= count; ++i) {
    if (auto sprite = game_.SpriteList->Item(i)) sprite->Render();
    // Places count from 1, and the first two are the board images, so the hook draws over them but
    // under the panel and the Mossling.
    if (i == 2) DrawAboveBoard();
  }
  m_Board.ForEach([](const OrbRef& orb) { orb->Render(); });
  // While the game is over, won or starting, orbs in flight are not drawn; those on the board and
  // the items still are.
  if (!IsBusy()) m_MovingOrbs.ForEach([](const OrbRef& orb) { orb->Render(); });
  for (const BonusItem& item : m_BonusItems) item.second->Render();
}

void cBoardState::DrawPanelTexts(const std::string& levelValue) {
  auto text = game_.Engine->Text();
  const auto caption = [&](float y, const std::string& s) {
    text->Render(20, y, 90, 120, s, kwz::AlignLeft, -1, m_FontName, 12, true, false);
  };
  const auto value = [&](float y, const std::string& s) {
    text->Render(20, y, 90, 120, s, kwz::AlignRight, -1, "Arial", 8, true, false);
  };
  caption(22, "Top 5 Scores");
  // The rows fall at 40, 55, 70, 85 and 100.
  for (int32_t i = 1; i <= 5; ++i) value(static_cast<float>(25 + 15 * i), m_Scores->HighScore_Score(i));
  DrawScoreNames();
  caption(155, "Current Score");
  value(170, std::to_string(m_Scores->CurrentScore()));
  caption(190, "Current Level");
  value(205, levelValue);
  caption(235, "Next Orb");
}

void cBoardState::DrawButtonsAndCursor() {
  // -1 keeps each button where it stands.
  m_ExitButton->Render(-1, -1);
  m_RestartButton->Render(-1, -1);
  game_.GameMouse->Render();
}

kwz::Ref<kwz::Bob> cBoardState::Mossling() const { return game_.SpriteList->Item("mossling"); }

void cBoardState::PlaySound(const char* name) {
  game_.Engine->Sound()->Play(game_.SoundCache->Sound(name), false, 0);
}

// Shared ownership lets an orb pass between the waiting slots, m_MovingOrbs and m_Board, and stay
// alive while a step that removed it still uses it.
cBoardState::OrbRef cBoardState::MakeOrb() { return std::make_shared<cOrb>(game_); }

}  // namespace vantorel
