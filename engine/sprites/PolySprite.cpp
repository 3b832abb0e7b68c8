/*
 * Keeps a table of textured four-cornered polygons and draws them straight to the display, outside
 * the sprite batch. Setters change one entry, found by an index from 1, and keep its derived
 * values, the floored corners and the packed colour, in step with the exact ones. Drawing reads
 * only the derived values. Render, RenderAll and RenderQuad all end in DrawPolygon, which turns
 * the source rectangle into texture coordinates and has the quad cut into cells, while a
 * DirectDrawing object holds the batch closed.
 */
#include <kwz210/PolySprite.h>

#include <cmath>
#include <string>

#include "core/CoreState.h"
#include "core/IndexedTable.h"
#include "core/TextureDraw.h"
#include "platform/Display.h"

namespace kwz {

namespace {

using platform::ScreenVertex;

constexpr const char* kSource = "PolySprite";

// Corner q (1..4) or data id (1..10) as an array offset; anything else raises error 9.
size_t Slot(int32_t n, int32_t last) {
  if (n < 1 || n > last) Raise(err::SubscriptOutOfRange, kSource);
  return static_cast<size_t>(n - 1);
}

// Only the upper limit is checked, because the work grows with the square of the quality: 10 means
// 100 strips. Zero and negative values pass and make DrawPolygon return without drawing.
void CheckQuality(int32_t quality) {
  if (quality > PolySprite::kMostPolyQuality) {
    Raise(err::InvalidProcedureCall, kSource,
          "Polygon quality " + std::to_string(quality) + " is above " + std::to_string(PolySprite::kMostPolyQuality));
  }
}

float Lerp(float a, float b, float s) { return a + (b - a) * s; }

// The point at (s, t) of the bilinear patch of the four corners: s along the top and
// bottom edges, t from the top edge to the bottom one.
ScreenVertex PatchPoint(const std::array<ScreenVertex, 4>& v, float s, float t, uint32_t color) {
  ScreenVertex p;
  // For corner X values 0, 100, 20 and 80 with s 0.25 and t 0.5, the top edge gives 25, the bottom
  // edge 35, and the result is 30.
  p.X = Lerp(Lerp(v[0].X, v[1].X, s), Lerp(v[2].X, v[3].X, s), t);
  p.Y = Lerp(Lerp(v[0].Y, v[1].Y, s), Lerp(v[2].Y, v[3].Y, s), t);
  p.U = Lerp(Lerp(v[0].U, v[1].U, s), Lerp(v[2].U, v[3].U, s), t);
  p.V = Lerp(Lerp(v[0].V, v[1].V, s), Lerp(v[2].V, v[3].V, s), t);
  p.Color = color;
  return p;
}

// Cuts the quad into quality x quality cells and draws each as a two-triangle strip.
void DrawPolyQuad(const std::array<ScreenVertex, 4>& v, uint32_t color, int32_t quality,
                  const platform::GpuTexture& texture, bool additive) {
  platform::Display& display = draw::CurrentDisplay(kSource);
  const platform::BlendMode blend = draw::UseBlend(additive);
  const auto q = static_cast<float>(quality);
  // Two triangles over the whole quad would bend the texture along their shared diagonal whenever
  // the shape is not a parallelogram; smaller cells come closer to the smooth patch.
  for (int32_t i = 0; i < quality; ++i) {
    // Neighbouring cells work out their common edge from the same fraction, so no gap opens
    // between them. At quality 4, cell 1 ends at 2/4 and cell 2 starts there.
    const float s0 = static_cast<float>(i) / q, s1 = static_cast<float>(i + 1) / q;
    for (int32_t j = 0; j < quality; ++j) {
      const float t0 = static_cast<float>(j) / q, t1 = static_cast<float>(j + 1) / q;
      // Corners go top left, top right, bottom left, bottom right, the order a strip needs for its
      // two triangles to fill the cell.
      const std::array<ScreenVertex, 4> cell = {PatchPoint(v, s0, t0, color), PatchPoint(v, s1, t0, color),
                                                PatchPoint(v, s0, t1, color), PatchPoint(v, s1, t1, color)};
      display.DrawTriangles(cell, &texture, blend, platform::Topology::Strip);
    }
  }
}

// One polygon: corners as drawn, the source rectangle of a texture slot, packed colour.
void DrawPolygon(int32_t slot, int32_t srcX, int32_t srcY, int32_t width, int32_t height,
                 const std::array<float, 8>& corners, uint32_t color, int32_t quality, bool additive) {
  if (quality < 1) return;  // no cells: nothing to draw and no texture needed
  const platform::GpuTexture& texture = draw::SlotTexture(slot, kSource);
  const auto texW = static_cast<float>(texture.Width()), texH = static_cast<float>(texture.Height());
  // Texture pixels become fractions of the texture size: with a width of 256, SrcX 64 and Width 64
  // give left 0.25 and right 0.5.
  const float left = static_cast<float>(srcX) / texW, top = static_cast<float>(srcY) / texH;
  // Summed wide: a hostile rectangle must not overflow.
  const float right = static_cast<float>(int64_t{srcX} + width) / texW;
  const float bottom = static_cast<float>(int64_t{srcY} + height) / texH;
  const std::array<float, 4> u = {left, right, left, right}, v = {top, top, bottom, bottom};
  std::array<ScreenVertex, 4> vertices;
  for (size_t k = 0; k < 4; ++k) vertices[k] = {corners[2 * k], corners[2 * k + 1], color, u[k], v[k]};
  DrawPolyQuad(vertices, color, quality, texture, additive);
}

// Closes the sprite batch for direct drawing; on the way out, however it ends, reopens
// it as it was and leaves the normal blend in force.
class DirectDrawing {
 public:
  // The old flag is saved in the initialiser, before the body clears it.
  DirectDrawing() : wasOpen_(State().SpriteOpen) { State().SpriteOpen = false; }
  ~DirectDrawing() {
    State().AdditiveBlend = false;
    State().SpriteOpen = wasOpen_;
  }
  // A copy would restore the batch flag a second time, at the end of its own life.
  DirectDrawing(const DirectDrawing&) = delete;
  DirectDrawing& operator=(const DirectDrawing&) = delete;

 private:
  bool wasOpen_;
};

// Rounds down on both sides of zero, so -0.5 becomes -1; a cast to integer would give 0 and make
// pixel 0 twice as wide for a moving corner.
float Floor(float v) { return std::floor(v); }

}  // namespace

PolySprite::PolyRecord& PolySprite::Entry(int32_t Index) {
  // Shares the range check of the const overload. Casting const away is allowed because this
  // object is not const here.
  return const_cast<PolyRecord&>(static_cast<const PolySprite&>(*this).Entry(Index));
}

const PolySprite::PolyRecord& PolySprite::Entry(int32_t Index) const {
  // The test for below 1 comes first, so a negative index never reaches the unsigned conversion.
  if (Index < 1 || static_cast<size_t>(Index) > table_.size()) Raise(err::SubscriptOutOfRange, kSource);
  return table_[static_cast<size_t>(Index - 1)];
}

// Replaces the whole table, so earlier settings are lost and references into the old entries no
// longer hold. A total below 1 is raised to 1.
void PolySprite::Init(int32_t Total) {
  if (Total < 1) Total = 1;
  // Dividing the limit avoids a product that could overflow.
  if (Total > kMaxTableBytes / static_cast<int64_t>(sizeof(PolyRecord))) {
    Raise(err::InvalidProcedureCall, kSource, "Polygon count " + std::to_string(Total) + " is too large to hold");
  }
  // Built aside and then swapped in, so a failed allocation leaves the old table as it was.
  std::vector<PolyRecord> fresh(static_cast<size_t>(Total));
  table_.swap(fresh);
}

void PolySprite::SetTexture(int32_t Index, int32_t SrcTexture, int32_t SrcX, int32_t SrcY, int32_t Width,
                            int32_t Height, int32_t PolyQuality, bool Enabled) {
  PolyRecord& p = Entry(Index);
  // Both checks come before the first write, so a bad index or quality leaves the entry unchanged.
  // The texture slot is looked up only when drawing.
  CheckQuality(PolyQuality);
  p.Texture = SrcTexture;
  p.SrcX = SrcX;
  p.SrcY = SrcY;
  p.Width = Width;
  p.Height = Height;
  p.PolyQuality = PolyQuality;
  p.Enabled = Enabled;
}

void PolySprite::SetXY(int32_t Index, int32_t Quad, float Xpos, float Ypos) {
  X(Index, Quad, Xpos);
  Y(Index, Quad, Ypos);
}

// Stores the exact value for reading back and for later moves, and its floor for drawing.
void PolySprite::X(int32_t Index, int32_t Quad, float value) {
  PolyRecord& p = Entry(Index);
  const size_t q = Slot(Quad, 4);
  p.X[q] = value;
  p.Corner[q].X = Floor(value);
}

void PolySprite::Y(int32_t Index, int32_t Quad, float value) {
  PolyRecord& p = Entry(Index);
  const size_t q = Slot(Quad, 4);
  p.Y[q] = value;
  p.Corner[q].Y = Floor(value);
}

float PolySprite::X(int32_t Index, int32_t Quad) const { return Entry(Index).X[Slot(Quad, 4)]; }
float PolySprite::Y(int32_t Index, int32_t Quad) const { return Entry(Index).Y[Slot(Quad, 4)]; }

void PolySprite::AddToPos(int32_t Index, float XDir, float YDir, bool WithDelta) {
  PolyRecord& p = Entry(Index);
  if (WithDelta) {
    XDir *= State().Delta;
    YDir *= State().Delta;
  }
  for (size_t q = 0; q < 4; ++q) {
    p.X[q] += XDir;
    p.Y[q] += YDir;
    // Movement adds up in the exact values and is floored afresh. Three steps of 0.4 from 10 give
    // 10.4, 10.8 and 11.2, drawn at 10, 10 and 11; adding to the floored corner would keep it at
    // 10 for good.
    p.Corner[q] = {Floor(p.X[q]), Floor(p.Y[q])};
  }
}

void PolySprite::SetRGB(int32_t Index, float Red, float Green, float Blue) {
  PolyRecord& p = Entry(Index);
  p.Red = Red;
  p.Green = Green;
  p.Blue = Blue;
  // Packed here, not at each draw, with the alpha already stored; the Alpha setter does the same
  // with the stored colours.
  p.PackedColor = static_cast<int32_t>(draw::PackUnitColor(p.Alpha, Red, Green, Blue));
}

void PolySprite::Alpha(int32_t Index, float value) {
  PolyRecord& p = Entry(Index);
  p.Alpha = value;
  p.PackedColor = static_cast<int32_t>(draw::PackUnitColor(value, p.Red, p.Green, p.Blue));
}

float PolySprite::Alpha(int32_t Index) const { return Entry(Index).Alpha; }

void PolySprite::PolyQuality(int32_t Index, int32_t value) {
  PolyRecord& p = Entry(Index);
  CheckQuality(value);
  p.PolyQuality = value;
}

int32_t PolySprite::PolyQuality(int32_t Index) const { return Entry(Index).PolyQuality; }
void PolySprite::Enabled(int32_t Index, bool value) { Entry(Index).Enabled = value; }
bool PolySprite::Enabled(int32_t Index) const { return Entry(Index).Enabled; }
void PolySprite::Blend(int32_t Index, bool value) { Entry(Index).Blend = value; }
bool PolySprite::Blend(int32_t Index) const { return Entry(Index).Blend; }

// Ten values for the caller's own use; drawing does not read them.
void PolySprite::Data(int32_t Index, int32_t id, float value) { Entry(Index).Data[Slot(id, 10)] = value; }
float PolySprite::Data(int32_t Index, int32_t id) const { return Entry(Index).Data[Slot(id, 10)]; }

// Does not test Enabled or close the batch; the caller does both first.
void PolySprite::Draw(const PolyRecord& p) {
  std::array<float, 8> corners;
  for (size_t q = 0; q < 4; ++q) {
    corners[2 * q] = p.Corner[q].X;
    corners[2 * q + 1] = p.Corner[q].Y;
  }
  DrawPolygon(p.Texture, p.SrcX, p.SrcY, p.Width, p.Height, corners, static_cast<uint32_t>(p.PackedColor),
              p.PolyQuality, p.Blend);
}

void PolySprite::Render(int32_t Index) {
  const PolyRecord& p = Entry(Index);
  // Tested before the batch is closed, so a disabled polygon leaves the batch and blend state
  // untouched.
  if (!p.Enabled) return;
  DirectDrawing direct;
  Draw(p);
}

void PolySprite::RenderAll() {
  // One closing serves the whole table, and the blend is reset at the end even if no polygon is
  // enabled. Table order is drawing order, so later entries land on top.
  DirectDrawing direct;
  for (const PolyRecord& p : table_) {
    if (p.Enabled) Draw(p);
  }
}

void PolySprite::RenderQuad(int32_t TextureIndex, int32_t TextureSrcX, int32_t TextureSrcY, int32_t TextureWidth,
                            int32_t TextureHeight, float x1, float y1, float x2, float Y2, float X3, float Y3,
                            float X4, float Y4, float Alpha, float R, float G, float B, bool Blend,
                            int32_t PolyQuality) {
  // Draws without touching the table, so it repeats the quality check and corner flooring that the
  // setters do for stored polygons.
  CheckQuality(PolyQuality);
  const std::array<float, 8> corners = {Floor(x1), Floor(y1), Floor(x2), Floor(Y2),
                                        Floor(X3), Floor(Y3), Floor(X4), Floor(Y4)};
  DirectDrawing direct;
  DrawPolygon(TextureIndex, TextureSrcX, TextureSrcY, TextureWidth, TextureHeight, corners,
              draw::PackUnitColor(Alpha, R, G, B), PolyQuality, Blend);
}

}  // namespace kwz
