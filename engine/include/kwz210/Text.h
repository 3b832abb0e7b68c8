#pragma once
// System-font text: a string in an installed font, drawn inside a rectangle of the
// screen while the scene is open, optionally over a drop shadow.
#include <cstdint>
#include <string>

#include <kwz210/Export.h>
#include <kwz210/Object.h>
#include <kwz210/Types.h>

namespace kwz {

class KWZ_API Text {
 public:
  explicit Text(ServiceKey) {}

  // Draws text in the rectangle (Left, Top, Width, Height) in screen pixels, aligned by
  // FormatStyle (a KWZTextFormat; any other value aligns left), in Color (ARGB; -1 is
  // opaque white) and the font FontStr at FontSize points. A shadow in ShadowColor (0 is
  // opaque black) is drawn first when either shadow offset is not 0; it moves only the
  // rectangle's left and top edges. A family that is not installed is drawn in the
  // default face (Arial's).
  void Render(float Left, float Top, float Width, float Height, const std::string& text,
              int32_t FormatStyle = AlignLeft, int32_t Color = -1, const std::string& FontStr = "Arial",
              int32_t FontSize = 8, bool FontBold = false, bool FontItalic = false, float ShadowXOffset = 0,
              float ShadowYOffset = 0, int32_t ShadowColor = 0);
};

}  // namespace kwz
