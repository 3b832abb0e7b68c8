#pragma once
// Polygon sprites: textured four-corner quads whose corners lie anywhere on the screen,
// tinted, faded and optionally drawn additively. Each object keeps its own table of
// polygons. A polygon is cut into PolyQuality x PolyQuality cells on the bilinear patch of
// its corners, so the texture follows the patch instead of kinking along one diagonal.
// Corners: 1 top-left, 2 top-right, 3 bottom-left, 4 bottom-right of the source rectangle.
// An index outside the table, a corner outside 1..4 or a data id outside 1..10 raises
// error 9. Members stand in their interface slot order.
#include <array>
#include <cstdint>
#include <vector>

#include <kwz210/Export.h>
#include <kwz210/Object.h>

namespace kwz {

class KWZ_API PolySprite {
 public:
  explicit PolySprite(ServiceKey) {}

  // The most cells per side a polygon may ask for: it costs the square of it in strips.
  static constexpr int32_t kMostPolyQuality = 256;

  // A fresh table 1..Total (below 1 gives 1); earlier polygons are lost. A table too large
  // to hold raises error 5 and leaves the old one.
  void Init(int32_t Total);
  // The texture slot, source rectangle, quality and Enabled. A quality above
  // kMostPolyQuality raises error 5 and changes nothing.
  void SetTexture(int32_t Index, int32_t SrcTexture, int32_t SrcX, int32_t SrcY, int32_t Width, int32_t Height,
                  int32_t PolyQuality = 10, bool Enabled = true);
  void SetXY(int32_t Index, int32_t Quad, float Xpos, float Ypos);
  // A corner coordinate as set; it is drawn floored.
  void X(int32_t Index, int32_t Quad, float value);
  void Y(int32_t Index, int32_t Quad, float value);
  float X(int32_t Index, int32_t Quad) const;
  float Y(int32_t Index, int32_t Quad) const;
  // Moves all four corners; by the frame time in milliseconds times the step when WithDelta.
  void AddToPos(int32_t Index, float XDir, float YDir, bool WithDelta = false);
  // Colour parts 0..255; each repacks the polygon's colour with the others.
  void SetRGB(int32_t Index, float Red, float Green, float Blue);
  void Alpha(int32_t Index, float value);
  float Alpha(int32_t Index) const;
  // Below 1 the polygon draws nothing; above kMostPolyQuality raises error 5.
  void PolyQuality(int32_t Index, int32_t value);
  int32_t PolyQuality(int32_t Index) const;
  void Enabled(int32_t Index, bool value);
  bool Enabled(int32_t Index) const;
  void Blend(int32_t Index, bool value);
  bool Blend(int32_t Index) const;
  // Ten free values per polygon, id 1..10.
  void Data(int32_t Index, int32_t id, float value);
  float Data(int32_t Index, int32_t id) const;

  // Drawing closes the shared sprite batch, draws straight on the display and reopens the
  // batch, leaving the normal blend in force. A polygon's texture slot must hold a texture
  // (error 9 outside the slots, 91 for an empty one) when it has cells to draw.
  void Render(int32_t Index);
  // Every enabled polygon in index order.
  void RenderAll();
  // One polygon from the arguments, without the table; corners floored first.
  void RenderQuad(int32_t TextureIndex, int32_t TextureSrcX, int32_t TextureSrcY, int32_t TextureWidth,
                  int32_t TextureHeight, float x1, float y1, float x2, float Y2, float X3, float Y3, float X4,
                  float Y4, float Alpha = 255, float R = 255, float G = 255, float B = 255, bool Blend = false,
                  int32_t PolyQuality = 10);

 private:
  struct Point {
    float X = 0, Y = 0;
  };
  struct PolyRecord {
    int32_t Texture = 0;
    int32_t SrcX = 0, SrcY = 0;
    int32_t Width = 0, Height = 0;
    float Alpha = 255;
    float Red = 255, Green = 255, Blue = 255;
    int32_t PackedColor = -1;  // opaque white
    int32_t PolyQuality = 0;
    bool Blend = false;
    bool Enabled = false;
    std::array<float, 4> X{}, Y{};  // corners 1..4 as set
    std::array<Point, 4> Corner{};  // the corners as drawn, floored
    std::array<float, 10> Data{};
  };

  PolyRecord& Entry(int32_t Index);
  const PolyRecord& Entry(int32_t Index) const;
  static void Draw(const PolyRecord& poly);

  std::vector<PolyRecord> table_;  // entry i at i - 1
};

}  // namespace kwz
