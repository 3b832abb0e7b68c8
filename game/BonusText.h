#pragma once
// cBonus: one floating "BONUS +" text where a chain of falling orbs burned. It rises one
// pixel per step of more than 50 ms; its owner drops it when it is old enough.
#include <cstdint>
#include <string>

namespace vantorel {

class Game;

class cBonus {
 public:
  explicit cBonus(Game& game) : game_(game) {}
  const std::string& ID() const { return id_; }
  uint32_t StartTime() const { return startTime_; }
  void Create(int32_t Points, int32_t X, int32_t Y, const std::string& ID);
  void Render();
  void Process();

  std::string Caption() const { return "BONUS +" + std::to_string(points_); }
  int32_t X() const { return x_; }
  int32_t Y() const { return y_; }

 private:
  Game& game_;
  std::string id_;
  int32_t points_ = 0;
  int32_t x_ = 0;
  int32_t y_ = 0;
  uint32_t startTime_ = 0;
  uint32_t lastRise_ = 0;
};

}  // namespace vantorel
