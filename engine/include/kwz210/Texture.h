#pragma once
// Texture slots and texture drawing: loads image files into the numbered slots
// 1..MaxTextures, makes blank textures, saves slots to BMP or DDS files, and draws
// rectangles of a slot on the screen or into another slot.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include <kwz210/Export.h>
#include <kwz210/Object.h>
#include <kwz210/Types.h>

namespace kwz {

class KWZ_API Texture {
 public:
  explicit Texture(ServiceKey) {}

  // Loads an image file (PNG, JPEG, BMP, TGA, DDS) into slot Index. A key of -1 is opaque
  // magenta; 0 is no key; pixels of the key colour turn transparent.
  bool Load(int32_t Index, const std::string& FileNameOnly, int32_t ColorKeyValue = -1, bool UseFullPath = false);
  // Loads t1.<ext> .. t<Total>.<ext> of the media folder into slots 1..Total.
  bool LoadBatch(double Total, int32_t ColorKeyValue = -1, const std::string& ext = "png");
  // A blank square texture in slot Index (2..MaxTextures); slot Index - 1 must hold one.
  bool Create(int32_t Index, int32_t WidthAndHeight);
  bool Save(int32_t Index, const std::string& FileNameOnly, bool UseFullPath = false,
            KWZTextureSaveFormat Format = BMP);
  bool Flush();
  bool IsLoaded(int32_t Index);
  // The slot's texture when Index is in range and loaded, else null.
  std::shared_ptr<TextureObject> GetHandle(int32_t Index);
  int32_t GetWidth(int32_t Index);
  int32_t GetHeight(int32_t Index);
  int32_t GetMaxTextureWidth();
  int32_t GetMaxTextureHeight();
  int32_t GetAvailableTextureMemory();

  // Drawing, while the scene is open. Rotations are whole degrees clockwise.
  void Render(int32_t Index, int32_t SrcX, int32_t SrcY, int32_t Width, int32_t Height, float DstX, float DstY,
              float Alpha = 255, float R = 255, float G = 255, float B = 255, float Rotate = 0, float XScale = 1.0f,
              float YScale = 1.0f, bool OriginTopLeft = true, float ShadowAlpha = 0, float ShadowXOffset = 2.0f,
              float ShadowYOffset = 2.0f, float ShadowXScale = 1.0f, float ShadowYScale = 1.0f,
              float ShadowRotate = 0, bool Blend = false);
  void RenderFast(int32_t Index, int32_t SrcX, int32_t SrcY, int32_t Width, int32_t Height, float DestX, float DestY,
                  float Alpha = 255, float Rotate = 0, float Scaled = 1.0f, bool OriginTopLeft = true,
                  bool Blend = false, bool RotateAsRad = false);
  void RenderFaster(int32_t Index, int32_t SrcX, int32_t SrcY, int32_t Width, int32_t Height, float DestX,
                    float DestY, float Alpha = 255, float Rotate = 0);
  void RenderFastest(int32_t Index, int32_t SrcX, int32_t SrcY, int32_t Width, int32_t Height, float DestX,
                     float DestY);
  void RenderSkew(int32_t Index, int32_t SrcX, int32_t SrcY, int32_t Width, int32_t Height, float DstX, float DstY,
                  float XScale = 1.0f, float YScale = 1.0f, float XSkew = 0, float YSkew = 0, float Alpha = 255,
                  float R = 255, float G = 255, float B = 255, bool OriginTopLeft = true, bool Blend = false);
  // Matrix is row-major: m11 m12 m13 m14, m21 ..., m41 m42 m43 m44.
  void RenderTransform(int32_t Index, int32_t SrcX, int32_t SrcY, int32_t Width, int32_t Height,
                       const std::array<float, 16>& Matrix, float Alpha = 255, float R = 255, float G = 255,
                       float B = 255, bool Blend = false);
  // Draws a rectangle of one slot over the pixels of another slot.
  void RenderToTexture(int32_t SrcIndex, float SrcX, float SrcY, float SrcWidth, float SrcHeight, int32_t DstIndex,
                       float DstX, float DstY, float Alpha = 255, float Rotate = 0, float Scaled = 1.0f,
                       bool OriginTopLeft = true, bool Blend = false);
  // Copies a rectangle of one slot's pixels unchanged into another slot.
  void CopyToTexture(int32_t SrcIndex, float SrcX, float SrcY, float SrcWidth, float SrcHeight, int32_t DstIndex,
                     float DstX, float DstY);
};

}  // namespace kwz
