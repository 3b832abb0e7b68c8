#pragma once
// The system-font text draw shared by Text.Render and the scene's information overlay.
#include <cstdint>
#include <string>

namespace kwz {

// Draws text in the rectangle (Left, Top)-(Left + Width, Top + Height), edges taken to
// the nearest whole number: FormatStyle 1 right-aligned, 2 centred both ways, anything
// else left and top. When ShadowX or ShadowY is not 0 the text is first drawn in
// ShadowColor (0 is opaque black) with the rectangle's left and top edges moved by them.
// Raises error 91 when there is no display.
void DrawOverlayText(float Left, float Top, float Width, float Height, const std::string& Text,
                     int32_t FormatStyle, int32_t Color, const std::string& FontName, int32_t FontSize,
                     bool Bold, bool Italic, float ShadowX, float ShadowY, int32_t ShadowColor);

// Drops the text font and its glyph textures; called before the display they live on
// goes away.
void ReleaseTextFont();

}  // namespace kwz
