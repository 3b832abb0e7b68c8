#pragma once
// Placeholder until the text service lands.
#include <cstdint>
#include <string>

namespace kwz {
void DrawOverlayText(float Left, float Top, float Width, float Height, const std::string& Text, int32_t FormatStyle,
                     int32_t Color, const std::string& FontName, float FontSize, bool Bold, bool Italic,
                     float ShadowX, float ShadowY, int32_t ShadowColor);
}  // namespace kwz
