#include "PlayState.h"

#include "BonusText.h"
#include "ClassFactory.h"
#include "Clock.h"
#include "Clouds.h"
#include "Game.h"
#include "GameMouse.h"
#include "KwazelEngine.h"
#include "MessagePanel.h"
#include "Numbers.h"
#include "Button.h"
#include "Scores.h"
#include "Sound.h"
#include "SoundCache.h"
#include "SpriteList.h"
#include "Text.h"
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

cPlayState::cPlayState(Game& game) : game_(game) { InitializeGraphics(); }

cPlayState::~cPlayState() = default;

void cPlayState::InitializeGraphics() {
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

  m_Scores = std::make_unique<cScores>(game_);
  m_Message = std::make_unique<cMessage>(game_);
  m_Clouds = std::make_unique<cCloud>(game_);
  m_Board.Clear();
  m_MovingOrbs.Clear();
  m_BonusItems.clear();
  m_BonusTexts.clear();
  m_FontName = "Brivvel";

  const uint32_t now = kwz::TickCount();
  m_AnimTick = now;
  m_AnimFrame = 0;
  m_Column = 9;
  m_BottomY = 450;
  m_FiredCount = 0;
  m_ScrollTick = now;

  CreateLevel();

  m_LevelStarting = true;
  m_LevelStartTick = kwz::TickCount();
  m_CompleteBonus = 0;
  m_BonusCount = 0;
}

void cPlayState::Destroy() {
  const int32_t count = game_.SpriteList->Count();
  for (int32_t i = 0; i < count; ++i) game_.SpriteList->Remove_Sprite(1);
  m_Board.Clear();
  m_MovingOrbs.Clear();
  m_Scores->SaveScores();
}

void cPlayState::HandleInput() {
  // Once the state has handed over to another, the rest of its frame belongs to that one.
  HandleKeys();
  if (!m_Left) HandleButtons();
  if (!m_Left) HandleMouse();
}

void cPlayState::ProcessState() {
  if (m_Left) return;
  cMouse& cursor = *game_.GameMouse;
  if (cursor.CursorOutsideWindow()) cursor.ShowDefaultCursor();
  if (!game_.Windowed) cursor.SetFullScreenPosition();
  if (game_.Paused) return;

  ScrollBoard();
  if (m_HasClouds) MoveClouds();
  if (!IsBusy()) MoveMossling();
  AnimateMossling();
  if (m_Firing && kwz::TickDiff(kwz::TickCount(), m_FireTick) >= 201) m_Firing = false;
  UpdateMusic();

  // Texts are dropped after the walk, so the walk sees every text once.
  for (const auto& text : std::vector<std::shared_ptr<cBonus>>(m_BonusTexts)) text->Process();
  std::erase_if(m_BonusTexts, [](const std::shared_ptr<cBonus>& text) {
    return kwz::TickDiff(kwz::TickCount(), text->StartTime()) > 1500;
  });

  UpdateWaitingOrbs();
  if (IsBusy()) return;

  m_MovingOrbs.ForEach([this](const OrbRef& orb) {
    MoveOrb(orb);
    if (FiredOrbExists(orb->Key())) CheckCollision(orb);
  });

  bool row0Seen = false;
  int32_t derivedBottom = m_BottomY;
  bool anyResting = false;
  m_Board.ForEach([&](const OrbRef& ref) {
    cOrb& orb = *ref;
    MoveOrb(ref);
    if (OrbExists(orb.PositionX(), orb.PositionY()) && orb.OrbType() != FixedOrb) CheckForFall(ref);
    if (m_Board.Holds(&orb)) {
      if (orb.PositionY() == 0) {
        m_BottomY = orb.PixelY();
        row0Seen = true;
      } else if (!orb.IsFalling()) {
        // Every resting orb rises in step with the bottom row: its place gives the
        // bottom row's place even when row 0 is empty.
        derivedBottom = orb.PixelY() + 24 * orb.PositionY();
        anyResting = true;
      }
    }
    CheckLevelLost(orb);
  });
  if (!row0Seen && anyResting) m_BottomY = derivedBottom;

  for (const BonusItem& item : std::vector<BonusItem>(m_BonusItems)) ProcessBonusItems(item);
  if (!m_LevelComplete) CheckLevelWon();
}

void cPlayState::DrawState() {
  if (m_Left) return;
  const int32_t count = game_.SpriteList->Count();
  for (int32_t i = 1; i <= count; ++i) {
    if (auto sprite = game_.SpriteList->Item(i)) sprite->Render();
    if (i == 2 && m_HasClouds) m_Clouds->Render();
  }
  m_Board.ForEach([](const OrbRef& orb) { orb->Render(); });
  if (!IsBusy()) m_MovingOrbs.ForEach([](const OrbRef& orb) { orb->Render(); });
  for (const BonusItem& item : m_BonusItems) item.second->Render();
  for (const auto& text : m_BonusTexts) text->Render();
  DrawItemNotice();
  if (game_.Paused) m_Message->DrawPause(300, 178, 255);
  if (m_GameOver && !m_GameFinished) ShowGameOver();
  if (m_LevelComplete) ShowLevelComplete();
  if (m_LevelStarting) ShowLevelStart();
  DrawPanelTexts();
  if (m_CurrentOrb) m_CurrentOrb->Render();
  if (m_NextOrb) m_NextOrb->Render();
  // -1 keeps each button where it stands.
  m_ExitButton->Render(-1, -1);
  m_RestartButton->Render(-1, -1);
  game_.GameMouse->Render();
}

void cPlayState::DrawPanelTexts() {
  auto text = game_.Engine->Text();
  const auto caption = [&](float y, const std::string& s) {
    text->Render(20, y, 90, 120, s, kwz::AlignLeft, -1, m_FontName, 12, true, false);
  };
  const auto value = [&](float y, const std::string& s) {
    text->Render(20, y, 90, 120, s, kwz::AlignRight, -1, "Arial", 8, true, false);
  };
  caption(22, "Top 5 Scores");
  for (int32_t i = 1; i <= 5; ++i) value(static_cast<float>(25 + 15 * i), m_Scores->HighScore_Score(i));
  DrawHighScoreInitials();
  caption(155, "Current Score");
  value(170, std::to_string(m_Scores->CurrentScore()));
  caption(190, "Current Level");
  value(205, std::to_string(game_.CurrentLevel));
  caption(235, "Next Orb");
}

kwz::Ref<kwz::Bob> cPlayState::Mossling() const { return game_.SpriteList->Item("mossling"); }

void cPlayState::PlaySound(const char* name) {
  game_.Engine->Sound()->Play(game_.SoundCache->Sound(name), false, 0);
}

cPlayState::OrbRef cPlayState::MakeOrb() { return std::make_shared<cOrb>(game_); }

}  // namespace vantorel
