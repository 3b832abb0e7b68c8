/*
 * Text::Render hands its arguments unchanged and in the same order to DrawOverlayText, so
 * rounding, the shadow, the display check and error handling all happen there.
 */
#include <kwz210/Text.h>

#include "core/TextDraw.h"

namespace kwz {

void Text::Render(float Left, float Top, float Width, float Height, const std::string& text, int32_t FormatStyle,
                  int32_t Color, const std::string& FontStr, int32_t FontSize, bool FontBold, bool FontItalic,
                  float ShadowXOffset, float ShadowYOffset, int32_t ShadowColor) {
  DrawOverlayText(Left, Top, Width, Height, text, FormatStyle, Color, FontStr, FontSize, FontBold, FontItalic,
                  ShadowXOffset, ShadowYOffset, ShadowColor);
}

}  // namespace kwz
