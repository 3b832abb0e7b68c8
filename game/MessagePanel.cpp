#include "MessagePanel.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "ClassFactory.h"
#include "Game.h"
#include "TextureCache.h"

namespace vantorel {

namespace {

struct DigitCell {
  char Digit;
  int32_t SrcX, Width, Height, SrcY;
};

// Cells of "text.png"; each digit's advance is its width. "2" alone sits two pixels lower.
constexpr std::array<DigitCell, 10> Digits{{{'1', 30, 32, 57, 228},
                                            {'2', 62, 41, 55, 230},
                                            {'3', 104, 43, 55, 228},
                                            {'4', 148, 45, 53, 228},
                                            {'5', 192, 43, 54, 228},
                                            {'6', 234, 43, 54, 228},
                                            {'7', 278, 43, 55, 228},
                                            {'8', 321, 43, 55, 228},
                                            {'9', 364, 42, 57, 228},
                                            {'0', 408, 42, 57, 228}}};

// Whether text reads as a number whose nearest whole value fits a Long.
bool IsLongNumber(const std::string& text) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  size_t start = i;
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  }
  if (digits == 0) return false;
  const size_t end = i;
  while (i < n && text[i] == ' ') ++i;
  if (i != n) return false;
  const double value = std::nearbyint(std::strtod(text.substr(start, end - start).c_str(), nullptr));
  return value >= -2147483648.0 && value <= 2147483647.0;
}

}  // namespace

cMessage::cMessage(Game& game) : game_(game) {
  panelBob_ = kwz::CreateObject<kwz::Bob>("Bob");
  panelBob_->Texture(game.TextureCache->Texture("text.png"));
  panelBob_->Enabled(true);
  panelBob_->OriginTopLeft(true);
  panelBob_->X(0);
  panelBob_->Y(0);
}

void cMessage::DrawCell(int32_t SrcX, int32_t SrcY, int32_t Width, int32_t Height, int32_t X, int32_t Y) {
  panelBob_->TextureRect(SrcX, SrcY, Width, Height);
  panelBob_->X(static_cast<float>(X));
  panelBob_->Y(static_cast<float>(Y));
  panelBob_->Render();
}

void cMessage::DrawLevel(int32_t X, int32_t Y, int16_t Alpha) {
  panelBob_->Alpha(Alpha);
  DrawCell(170, 72, 140, 70, X, Y);
}

void cMessage::DrawNumber(const std::string& Number, int32_t& X, int32_t Y, int16_t Alpha) {
  if (!IsLongNumber(Number)) {
    game_.HandleError(13, "cMessage", "DrawNumber", "Could not convert " + Number + " to a numeric value.", true,
                      true, true);
    return;
  }
  panelBob_->Alpha(Alpha);
  for (char c : Number) {
    for (const DigitCell& cell : Digits) {
      if (cell.Digit != c) continue;
      DrawCell(cell.SrcX, cell.SrcY, cell.Width, cell.Height, X, Y);
      X += cell.Width;
    }
  }
}

}  // namespace vantorel
