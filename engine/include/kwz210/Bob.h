#pragma once
// A free-standing textured quad: position, a frame of a strip in a texture slot, scale,
// rotation, mirror and flip, colour and blend, with ten user numbers and texts. A client
// makes as many as it needs and calls Render on each while the scene is open. Everything
// that does not depend on the position is worked out when a property changes, so Render
// only places the quad and draws it.
#include <array>
#include <cstdint>
#include <string>

#include <kwz210/Export.h>

namespace kwz {

class KWZ_API Bob {
 public:
  Bob() = default;

  float X() const { return x_; }
  void X(float value) { x_ = value; }
  float Y() const { return y_; }
  void Y(float value) { y_ = value; }
  int32_t Texture() const { return texture_; }
  void Texture(int32_t value) { texture_ = value; }

  int32_t SourceX() const { return sourceX_; }
  void SourceX(int32_t value);
  int32_t SourceY() const { return sourceY_; }
  void SourceY(int32_t value);
  int32_t Width() const { return width_; }
  void Width(int32_t value);
  int32_t Height() const { return height_; }
  void Height(int32_t value);
  int32_t XFrame() const { return xFrame_; }
  void XFrame(int32_t value);
  int32_t YFrame() const { return yFrame_; }
  void YFrame(int32_t value);
  float Scaled() const { return scaled_; }
  void Scaled(float value);
  bool Mirror() const { return mirrorSign_ == -1; }
  void Mirror(bool value);
  bool Flip() const { return flipSign_ == -1; }
  void Flip(bool value);

  float Alpha() const { return alpha_; }
  void Alpha(float value);
  float Red() const { return red_; }
  void Red(float value);
  float Green() const { return green_; }
  void Green(float value);
  float Blue() const { return blue_; }
  void Blue(float value);

  // Degrees (whole, clockwise) when RotateAsDegree is True, else radians.
  float Rotate() const { return rotate_; }
  void Rotate(float value);
  bool RotateAsDegree() const { return rotateAsDegree_; }
  void RotateAsDegree(bool value);

  bool OriginTopLeft() const { return originTopLeft_; }
  void OriginTopLeft(bool value) { originTopLeft_ = value; }
  bool Blend() const { return blend_; }
  void Blend(bool value) { blend_ = value; }
  bool Enabled() const { return enabled_; }
  void Enabled(bool value) { enabled_ = value; }
  int32_t ID1() const { return id1_; }
  void ID1(int32_t value) { id1_ = value; }
  int32_t ID2() const { return id2_; }
  void ID2(int32_t value) { id2_ = value; }

  // User values 1..10; another index raises error 9.
  float Data(int32_t id) const;
  void Data(int32_t id, float value);
  std::string DataString(int32_t id) const;
  void DataString(int32_t id, const std::string& value);

  // X (Y) grows by value x Delta; Sprite is not used.
  void XAdd(int32_t Sprite, float value);
  void YAdd(int32_t Sprite, float value);

  // SourceX, SourceY, Width and Height at once.
  void TextureRect(int32_t SrcX, int32_t SrcY, int32_t SrcWidth, int32_t SrcHeight);
  void Render();
  void AddToPos(float XDir, float YDir, bool WithDelta = false);
  // Moves, then holds X in XMin..XMax and Y in YMin..YMax.
  void AddToPosLimit(float XDir, float YDir, float XMin, float YMin, float XMax, float YMax, bool WithDelta = false);
  // Moves, then a coordinate past one end goes to the other end.
  void AddToPosWrap(float XDir, float YDir, float XMin, float YMin, float XMax, float YMax, bool WithDelta = false);

 private:
  void UpdateGeometry();
  void UpdateColor();
  void UpdateRotation();

  int32_t xFrame_ = 0, yFrame_ = 0;
  float x_ = 0, y_ = 0;
  int32_t texture_ = 0;
  int32_t sourceX_ = 0, sourceY_ = 0, width_ = 0, height_ = 0;
  float alpha_ = 255;
  float drawRotation_ = 0;
  bool rotateAsDegree_ = false;
  float rotate_ = 0;
  bool blend_ = false;
  float scaled_ = 1.0f;
  bool enabled_ = true;
  float red_ = 255, green_ = 255, blue_ = 255;
  uint32_t color_ = 0xFFFFFFFF;
  int32_t id1_ = 0, id2_ = 0;
  int32_t mirrorSign_ = 1, flipSign_ = 1;
  bool originTopLeft_ = true;
  // Derived when a geometry property is set; all zero before.
  int32_t left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
  float scaleX_ = 0, scaleY_ = 0;
  float centerX_ = 0, centerY_ = 0;
  std::array<float, 11> data_{};
  std::array<std::string, 11> dataString_;
};

}  // namespace kwz
