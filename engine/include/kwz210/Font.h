#pragma once
// Bitmap fonts: up to 16 fonts, each a table of character rectangles cut from one texture
// slot, read from a small text file. Text is UTF-8; each character is drawn by its
// Windows-1252 code, and characters without a code of 32..255 are skipped.
#include <cstdint>
#include <string>

#include <kwz210/Export.h>
#include <kwz210/Object.h>
#include <kwz210/Types.h>

namespace kwz {

class KWZ_API Font {
 public:
  explicit Font(ServiceKey) {}

  // Reads a font file of the media folder into font Index (1..16), drawn from slot
  // TextureIndex; XOffset and YOffset move every character rectangle.
  bool Init(int32_t Index, const std::string& FileNameOnly, int32_t TextureIndex, float XOffset = 0,
            float YOffset = 0);
  void Render(int32_t Index, const std::string& Text, float Xpos, float Ypos, float Spacing = 2.0f, float Alpha = 255,
              float Red = 255, float Green = 255, float Blue = 255, float Scaled = 1.0f, bool Blend = false,
              float XScaled = 1.0f, float YScaled = 1.0f);
  void RenderFast(int32_t Index, const std::string& Text, float Xpos, float Ypos, float Spacing = 2.0f);
  // Draws the text over the pixels of slot TextureIndex.
  void RenderToTexture(int32_t TextureIndex, int32_t Index, const std::string& Text, float Xpos, float Ypos,
                       float Spacing = 2.0f, float Alpha = 255, float Red = 255, float Green = 255, float Blue = 255,
                       float Scaled = 1.0f, bool Blend = false, float XScaled = 1.0f, float YScaled = 1.0f);
  // Copies the characters' pixels unchanged into slot TextureIndex.
  void CopyToTexture(int32_t TextureIndex, int32_t Index, const std::string& Text, float Xpos, float Ypos,
                     float Spacing = 2.0f);
  KWZFontCharRect GetCharRect(int32_t Index, int32_t CharAscii);
  float GetStringWidth(int32_t Index, const std::string& Text, float Spacing = 2.0f, float Scaled = 1.0f,
                       float XScaled = 1.0f);
  float GetHeight(int32_t Index, float Scaled = 1.0f, float YScaled = 1.0f);
  KWZFontStringSize GetStringSize(int32_t Index, const std::string& Text, float Spacing = 2.0f, float Scaled = 1.0f,
                                  float XScaled = 1.0f, float YScaled = 1.0f);

 private:
  uint32_t color_ = 0xFFFFFFFF;  // the colour last packed by Render
};

}  // namespace kwz
