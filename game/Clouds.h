#pragma once
// cCloud: the half-transparent cloud layer over the board: one 300 x 300 picture drawn
// as a 2 x 2 grid of tiles whose contents drift with wrap-around.
#include <cstdint>

#include <kwz210/Bob.h>
#include <kwz210/Object.h>

namespace vantorel {

class Game;

class cCloud {
 public:
  explicit cCloud(Game& game);
  void Render();
  // The offsets grow by DX, DY; one past 300 goes back to 0.
  void MoveClouds(int32_t DX, int32_t DY);
  int32_t OffsetX() const { return offsetX_; }
  int32_t OffsetY() const { return offsetY_; }

 private:
  void DrawCloudTile(int32_t X, int32_t Y);
  void DrawPiece(int32_t srcX, int32_t srcY, int32_t w, int32_t h, int32_t x, int32_t y);

  kwz::Ref<kwz::Bob> cloudBob_;
  int32_t offsetX_ = 0;
  int32_t offsetY_ = 0;
};

}  // namespace vantorel
