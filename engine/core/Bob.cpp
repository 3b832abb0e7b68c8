/*
 * Draws one textured sprite from fields that are prepared ahead of time. The setters here store
 * the raw value and at once rebuild what depends on it: the source cell and scale, the packed
 * colour, or the drawing angle. Render then copies those results and works out only the placement,
 * so moving the sprite needs no rebuild. Code that changes a raw field directly must call the
 * matching Update method, or Render goes on drawing the old values.
 */
#include <kwz210/Bob.h>

#include <cmath>

#include <kwz210/Error.h>
#include <kwz210/Numbers.h>
#include "core/CoreState.h"
#include "core/TextureDraw.h"

namespace kwz {

namespace {
// The id is used as the index itself, without shifting to 0, so ids run from 1 to 10 and 0 is
// refused.
size_t DataIndex(int32_t id) {
  if (id < 1 || id > 10) Raise(err::SubscriptOutOfRange, "Bob");
  return static_cast<size_t>(id);
}
}  // namespace

void Bob::SourceX(int32_t value) {
  sourceX_ = value;
  UpdateGeometry();
}
void Bob::SourceY(int32_t value) {
  sourceY_ = value;
  UpdateGeometry();
}
void Bob::Width(int32_t value) {
  width_ = value;
  UpdateGeometry();
}
void Bob::Height(int32_t value) {
  height_ = value;
  UpdateGeometry();
}
void Bob::XFrame(int32_t value) {
  xFrame_ = value;
  UpdateGeometry();
}
void Bob::YFrame(int32_t value) {
  yFrame_ = value;
  UpdateGeometry();
}
void Bob::Scaled(float value) {
  scaled_ = value;
  UpdateGeometry();
}
void Bob::Mirror(bool value) {
  mirrorSign_ = value ? -1 : 1;
  UpdateGeometry();
}
void Bob::Flip(bool value) {
  flipSign_ = value ? -1 : 1;
  UpdateGeometry();
}

void Bob::Alpha(float value) {
  alpha_ = value;
  UpdateColor();
}
void Bob::Red(float value) {
  red_ = value;
  UpdateColor();
}
void Bob::Green(float value) {
  green_ = value;
  UpdateColor();
}
void Bob::Blue(float value) {
  blue_ = value;
  UpdateColor();
}

// The angle is kept as given and converted separately, so Rotate and RotateAsDegree may be called
// in either order.
void Bob::Rotate(float value) {
  rotate_ = value;
  UpdateRotation();
}
void Bob::RotateAsDegree(bool value) {
  rotateAsDegree_ = value;
  UpdateRotation();
}

float Bob::Data(int32_t id) const { return data_[DataIndex(id)]; }
void Bob::Data(int32_t id, float value) { data_[DataIndex(id)] = value; }
std::string Bob::DataString(int32_t id) const { return dataString_[DataIndex(id)]; }
void Bob::DataString(int32_t id, const std::string& value) { dataString_[DataIndex(id)] = value; }

// The first argument is ignored. The sum is made in double and rounded to float once; a value of
// 0.5 with a Delta of 16 moves the sprite by 8.
void Bob::XAdd(int32_t, float value) { x_ = static_cast<float>(x_ + double{value} * State().Delta); }
void Bob::YAdd(int32_t, float value) { y_ = static_cast<float>(y_ + double{value} * State().Delta); }

// Stores all four values before a single rebuild, where the separate setters would rebuild four
// times.
void Bob::TextureRect(int32_t SrcX, int32_t SrcY, int32_t SrcWidth, int32_t SrcHeight) {
  sourceX_ = SrcX;
  sourceY_ = SrcY;
  width_ = SrcWidth;
  height_ = SrcHeight;
  UpdateGeometry();
}

void Bob::UpdateGeometry() {
  draw::SpriteArgs a;
  draw::GridCell(a, sourceX_, sourceY_, width_, height_, xFrame_, yFrame_);
  draw::CellTransform(a, width_, height_, scaled_, scaled_, mirrorSign_, flipSign_);
  left_ = a.Left;
  top_ = a.Top;
  right_ = a.Right;
  bottom_ = a.Bottom;
  centerX_ = a.CenterX;
  centerY_ = a.CenterY;
  scaleX_ = a.ScaleX;
  scaleY_ = a.ScaleY;
}

void Bob::UpdateColor() { color_ = draw::PackColor(alpha_, red_, green_, blue_); }

void Bob::UpdateRotation() { drawRotation_ = rotateAsDegree_ ? draw::TableRadians(rotate_) : rotate_; }

void Bob::Render() {
  if (!enabled_) return;
  draw::UseBlend(blend_);
  const double s = scaled_;
  draw::SpriteArgs a;
  a.Left = left_;
  a.Top = top_;
  a.Right = right_;
  a.Bottom = bottom_;
  a.ScaleX = scaleX_;
  a.ScaleY = scaleY_;
  a.CenterX = centerX_;
  a.CenterY = centerY_;
  a.Angle = drawRotation_;
  a.Color = color_;
  // Placement takes the scaled size: a width of 32 at scale 1.5 is passed as 48.
  draw::Place(a, originTopLeft_, x_, y_, width_ * s, height_ * s);
  draw::CoverPlainCell(a, width_, height_, s, s, mirrorSign_, flipSign_);
  draw::DrawSprite(texture_, a, "Bob.Render");
}

void Bob::AddToPos(float XDir, float YDir, bool WithDelta) {
  const double d = WithDelta ? State().Delta : 1.0;
  x_ = static_cast<float>(x_ + XDir * d);
  y_ = static_cast<float>(y_ + YDir * d);
}

// The maximum is tested last, so it wins if the limits are reversed.
void Bob::AddToPosLimit(float XDir, float YDir, float XMin, float YMin, float XMax, float YMax, bool WithDelta) {
  AddToPos(XDir, YDir, WithDelta);
  if (x_ < XMin) x_ = XMin;
  if (x_ > XMax) x_ = XMax;
  if (y_ < YMin) y_ = YMin;
  if (y_ > YMax) y_ = YMax;
}

// The overshoot is dropped: with limits 0 and 100, a position of 103 becomes 0, not 3. A position
// exactly on a limit stays.
void Bob::AddToPosWrap(float XDir, float YDir, float XMin, float YMin, float XMax, float YMax, bool WithDelta) {
  AddToPos(XDir, YDir, WithDelta);
  if (x_ < XMin) {
    x_ = XMax;
  } else if (x_ > XMax) {
    x_ = XMin;
  }
  if (y_ < YMin) {
    y_ = YMax;
  } else if (y_ > YMax) {
    y_ = YMin;
  }
}

}  // namespace kwz
