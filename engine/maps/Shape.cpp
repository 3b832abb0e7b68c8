/*
 * Turns lines, rectangles and circles into coloured vertices and hands them to the current display
 * as triangles or as joined lines. SetTexture only stores a slot and a source rectangle; a later
 * filled shape or wide line that asks for a texture turns them into texture coordinates. Every
 * shape floors its position to whole pixels first. The blend mode comes from the shared core state
 * at each submission, and ShapeStart and ShapeEnd both reset it to normal. Circles are built in a
 * buffer that the object keeps between calls.
 */
#include <kwz210/Shape.h>

#include <cmath>
#include <memory>
#include <span>
#include <vector>

#include "core/CoreState.h"
#include "core/TextureDraw.h"
#include "platform/Display.h"

namespace kwz {

namespace {

using platform::ScreenVertex;

// Degrees between the points of a circle, by quality 1..22; each divides 360.
constexpr std::array<int32_t, 23> kDegreeSteps = {0,  1,  2,  3,  4,  5,  6,  8,  9,  10, 12, 15,
                                                  18, 20, 24, 30, 36, 40, 45, 60, 72, 90, 120};
// Degrees to radians with pi / 180 held at single precision.
constexpr double kDegreeToRadian = 0.01745329238474369;
// The longest case is a filled circle at 1 degree steps: the centre plus rim points 1 to 361 make
// 362. An outline at that step needs 361, for 0 to 360.
constexpr int32_t kMostCirclePoints = 362;

platform::BlendMode CurrentBlend() {
  return State().AdditiveBlend ? platform::BlendMode::Additive : platform::BlendMode::Normal;
}

// Texture coordinates of the source rectangle's corners (or the unit square).
struct Corners {
  float Left = 0, Top = 0, Right = 1, Bottom = 1;
};

void DrawTriangles(std::span<const ScreenVertex> list, const platform::GpuTexture* texture) {
  draw::CurrentDisplay("Shape").DrawTriangles(list, texture, CurrentBlend());
}

// Four vertices in strip order (top-left, top-right, bottom-left, bottom-right) as two
// triangles.
void DrawStrip4(const std::array<ScreenVertex, 4>& v, const platform::GpuTexture* texture) {
  // The two triangles share the diagonal from top-right to bottom-left and wind the same way
  // round.
  const std::array<ScreenVertex, 6> list = {v[0], v[1], v[2], v[2], v[1], v[3]};
  DrawTriangles(list, texture);
}

// Successive points are joined and nothing closes the figure, so a closed outline must repeat its
// first point at the end.
void DrawPolyline(std::span<const ScreenVertex> points) {
  draw::CurrentDisplay("Shape").DrawLines(points, CurrentBlend());
}

ScreenVertex Vertex(double x, double y, uint32_t color, float u, float v) {
  ScreenVertex s;
  s.X = static_cast<float>(x);
  s.Y = static_cast<float>(y);
  s.Color = color;
  s.U = u;
  s.V = v;
  return s;
}

}  // namespace

// RenderCircle writes these entries by index and never grows the vector, so it must have its full
// size from the start. Each circle overwrites the one before.
struct Shape::CirclePoints {
  std::vector<ScreenVertex> points = std::vector<ScreenVertex>(kMostCirclePoints);
};

Shape::Shape() : circle_(std::make_unique<CirclePoints>()) {}
Shape::Shape(ServiceKey) : Shape() {}
// Defined here, where CirclePoints is complete, because unique_ptr needs the full type to delete
// it.
Shape::~Shape() = default;

void Shape::ShapeStart() {
  CoreState& s = State();
  s.SpriteOpen = false;
  s.AdditiveBlend = false;
}

void Shape::ShapeEnd() {
  CoreState& s = State();
  s.AdditiveBlend = false;
  s.SpriteOpen = true;
}

// Nothing is checked or looked up here. The slot and the texture's size are read when a shape is
// drawn, so the rectangle applies to whatever the slot holds by then.
void Shape::SetTexture(int32_t TextureIndex, int32_t SrcX, int32_t SrcY, int32_t Width, int32_t Height) {
  textureIndex_ = TextureIndex;
  srcX_ = SrcX;
  srcY_ = SrcY;
  width_ = Width;
  height_ = Height;
}

int32_t Shape::CircleQuality() const { return circleQuality_; }
// The value indexes kDegreeSteps directly, so it has to stay within 1..22. Entry 0 holds a step of
// 0, with which the angle loops of RenderCircle would never end. Quality 7 gives 8 degree steps;
// 22 gives 120, a triangle.
void Shape::CircleQuality(int32_t value) { circleQuality_ = value < 1 ? 1 : value > 22 ? 22 : value; }

namespace {

// The texture a call draws with and its corners, or none and the unit square.
const platform::GpuTexture* UseTextureOf(bool useTexture, int32_t slot, int32_t x, int32_t y, int32_t w, int32_t h,
                                         Corners& corners) {
  corners = Corners{};
  if (!useTexture) return nullptr;
  const platform::GpuTexture& texture = draw::SlotTexture(slot, "Shape");
  const auto texW = static_cast<float>(texture.Width()), texH = static_cast<float>(texture.Height());
  // Pixels become fractions of the texture's size: x 64 and width 32 in a texture 256 wide give
  // Left 0.25 and Right 0.375.
  corners.Left = static_cast<float>(x) / texW;
  corners.Top = static_cast<float>(y) / texH;
  corners.Right = static_cast<float>(x + w) / texW;
  corners.Bottom = static_cast<float>(y + h) / texH;
  return &texture;
}

}  // namespace

void Shape::DrawLine(float x1, float y1, float x2, float y2, float width, uint32_t color, bool useTexture) {
  // Floor rather than a cast, so negative positions also move left and up: -0.5 becomes -1, not 0.
  const double p1x = std::floor(x1), p1y = std::floor(y1), p2x = std::floor(x2), p2y = std::floor(y2);
  Corners c;
  const platform::GpuTexture* texture = UseTextureOf(useTexture, textureIndex_, srcX_, srcY_, width_, height_, c);
  // Just a width of exactly 1 goes out as a line; 0.5 or 1.5 is built as a quad below.
  if (width == 1.0f) {
    // A thin line spans the whole texture, not the source rectangle.
    const std::array<ScreenVertex, 2> line = {Vertex(p1x, p1y, color, 0, 0), Vertex(p2x, p2y, color, 1, 1)};
    DrawPolyline(line);
    return;
  }
  const double dx = p2x - p1x, dy = p2y - p1y;
  const double length = std::hypot(dx, dy);
  if (length == 0) return;  // no direction to give the line a width
  // The normal (dy, -dx): for a line running right it points up the screen.
  const double half = width / 2.0;
  // From (0, 0) to (10, 0) with width 4, half is 2 and the offset is (0, -2), so the quad reaches
  // from y -2 to y 2 around the line.
  const double ax = dy / length * half, ay = -dx / length * half;
  const std::array<ScreenVertex, 4> quad = {
      Vertex(p1x + ax, p1y + ay, color, c.Left, c.Top), Vertex(p2x + ax, p2y + ay, color, c.Right, c.Top),
      Vertex(p1x - ax, p1y - ay, color, c.Left, c.Bottom), Vertex(p2x - ax, p2y - ay, color, c.Right, c.Bottom)};
  DrawStrip4(quad, texture);
}

void Shape::RenderLine(float x1, float y1, float x2, float Y2, float Width, float Alpha, float R, float G, float B,
                       bool UseTexture) {
  DrawLine(x1, y1, x2, Y2, Width, draw::PackUnitColor(Alpha, R, G, B), UseTexture);
}

// A colour with alpha 128 or more is negative as an int32_t; the cast keeps its bits, so -1
// becomes 0xFFFFFFFF.
void Shape::RenderLineC(float x1, float y1, float x2, float Y2, float Width, int32_t ARGBColor, bool UseTexture) {
  DrawLine(x1, y1, x2, Y2, Width, static_cast<uint32_t>(ARGBColor), UseTexture);
}

void Shape::RenderRectangle(float x1, float y1, float x2, float Y2, float Alpha, float R, float G, float B,
                            bool Filled, bool UseTexture) {
  const uint32_t color = draw::PackUnitColor(Alpha, R, G, B);
  // The corners are not sorted. With x2 below x1 the source's left edge still goes to x1, which
  // mirrors the image.
  const double left = std::floor(x1), top = std::floor(y1), right = std::floor(x2), bottom = std::floor(Y2);
  if (!Filled) {
    const std::array<ScreenVertex, 5> outline = {Vertex(left, top, color, 0, 0), Vertex(right, top, color, 0, 0),
                                                 Vertex(right, bottom, color, 0, 0), Vertex(left, bottom, color, 0, 0),
                                                 Vertex(left, top, color, 0, 0)};
    DrawPolyline(outline);
    return;
  }
  Corners c;
  const platform::GpuTexture* texture = UseTextureOf(UseTexture, textureIndex_, srcX_, srcY_, width_, height_, c);
  const std::array<ScreenVertex, 4> quad = {
      Vertex(left, top, color, c.Left, c.Top), Vertex(right, top, color, c.Right, c.Top),
      Vertex(left, bottom, color, c.Left, c.Bottom), Vertex(right, bottom, color, c.Right, c.Bottom)};
  DrawStrip4(quad, texture);
}

void Shape::RenderCircle(float x1, float y1, float Radius, float Alpha, float R, float G, float B, bool Filled,
                         bool UseTexture) {
  const uint32_t color = draw::PackUnitColor(Alpha, R, G, B);
  std::vector<ScreenVertex>& circle = circle_->points;
  const double cx = std::floor(x1), cy = std::floor(y1);
  const int32_t step = kDegreeSteps[static_cast<size_t>(circleQuality_)];
  // Sets position and colour but leaves U and V alone, so each caller has to fill those itself. As
  // y grows downwards, rising angles run clockwise on screen.
  auto point = [&](int32_t degrees, ScreenVertex& v) {
    const double a = degrees * kDegreeToRadian;
    v.X = static_cast<float>(cx + Radius * std::cos(a));
    v.Y = static_cast<float>(cy + Radius * std::sin(a));
    v.Color = color;
  };
  if (!Filled) {
    // 0 to 360 degrees: the last point closes the ring.
    size_t n = 0;
    // Each step divides 360, so the loop lands exactly on 360. A step of 120 gives 0, 120, 240 and
    // 360: four points for three sides.
    for (int32_t a = 0; a <= 360; a += step) {
      circle[n] = Vertex(0, 0, color, 0, 0);
      point(a, circle[n++]);
    }
    DrawPolyline(std::span<const ScreenVertex>(circle.data(), n));
    return;
  }
  Corners c;
  const platform::GpuTexture* texture = UseTextureOf(UseTexture, textureIndex_, srcX_, srcY_, width_, height_, c);
  circle[0] = Vertex(cx, cy, color, 0.5f, 0.5f);
  if (texture) {
    // The middle of the source rectangle, which the rim's coordinates below are spread around.
    circle[0].U = c.Left + (c.Right - c.Left) / 2;
    circle[0].V = c.Top + (c.Bottom - c.Top) / 2;
  }
  // The fan starts at 1 degree; its last point (361) repeats the first.
  size_t n = 1;
  for (int32_t a = 1; a <= 361; a += step) {
    ScreenVertex& v = circle[n++];
    point(a, v);
    if (texture) {
      const double angle = a * kDegreeToRadian;
      // Maps the unit circle from -1..1 to 0..1, so the rim touches the edges of the source
      // rectangle and its corners are left out.
      const auto cu = static_cast<float>(std::cos(angle) * 0.5 + 0.5);
      const auto cv = static_cast<float>(std::sin(angle) * 0.5 + 0.5);
      v.U = c.Left + (c.Right - c.Left) * cu;
      v.V = c.Top + (c.Bottom - c.Top) * cv;
    }
  }
  // The fan as a list: the centre with each pair of neighbouring rim points.
  std::vector<ScreenVertex> list;
  // n counts the centre and the rim points, and each pair of neighbours makes one triangle. A step
  // of 120 gives rim points 1, 121, 241 and 361, so n is 5 and the list holds 3 triangles, 9
  // vertices.
  list.reserve((n - 2) * 3);
  for (size_t i = 1; i + 1 < n; ++i) {
    list.push_back(circle[0]);
    list.push_back(circle[i]);
    list.push_back(circle[i + 1]);
  }
  DrawTriangles(list, texture);
}

}  // namespace kwz
