#pragma once
// Lines, rectangles and circles drawn straight on the display, plain or textured. A run
// of shape calls lies between ShapeStart and ShapeEnd, which close the shared sprite
// batch and open it again. Each object keeps its circle quality and texture settings.
#include <cstdint>
#include <memory>

#include <kwz210/Export.h>
#include <kwz210/Object.h>

namespace kwz {

class KWZ_API Shape {
 public:
  Shape();
  explicit Shape(ServiceKey);
  ~Shape();
  Shape(const Shape&) = delete;
  Shape& operator=(const Shape&) = delete;

  void ShapeStart();
  void ShapeEnd();
  // The texture slot and source rectangle a call that asks for a texture draws from.
  void SetTexture(int32_t TextureIndex, int32_t SrcX, int32_t SrcY, int32_t Width, int32_t Height);
  // 1..22: the higher, the coarser the circle (1: 360 segments, 5: 72, 22: a triangle).
  int32_t CircleQuality() const;
  void CircleQuality(int32_t value);

  // Coordinates are floored to whole pixels. A line of Width 1 is a thin line; any other
  // width draws a quad; a line whose ends share a pixel draws nothing then.
  void RenderLine(float x1, float y1, float x2, float Y2, float Width = 1.0f, float Alpha = 255, float R = 255,
                  float G = 255, float B = 255, bool UseTexture = false);
  void RenderLineC(float x1, float y1, float x2, float Y2, float Width, int32_t ARGBColor, bool UseTexture = false);
  // An outline is never textured.
  void RenderRectangle(float x1, float y1, float x2, float Y2, float Alpha = 255, float R = 255, float G = 255,
                       float B = 255, bool Filled = false, bool UseTexture = false);
  void RenderCircle(float x1, float y1, float Radius, float Alpha = 255, float R = 255.0f, float G = 255,
                    float B = 255, bool Filled = false, bool UseTexture = false);

 private:
  void DrawLine(float x1, float y1, float x2, float y2, float width, uint32_t color, bool useTexture);

  int32_t circleQuality_ = 5;
  int32_t textureIndex_ = 0, srcX_ = 0, srcY_ = 0, width_ = 0, height_ = 0;
  struct CirclePoints;
  std::unique_ptr<CirclePoints> circle_;  // scratch of the circle's points
};

}  // namespace kwz
