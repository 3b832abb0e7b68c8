/*
 * Draws one block of text, after its shadow if it has one, through a font cache kept in the engine
 * state. A draw leaves its font, format and last rectangle in that state and turns additive
 * blending off for later draws too. The cache is made by the first draw that needs it and dropped
 * by ReleaseTextFont, after which the next draw makes a new one.
 */
#include "core/TextDraw.h"

#include <stdexcept>

#include <kwz210/Error.h>
#include <kwz210/Numbers.h>
#include "core/CoreState.h"
#include "platform/FontCache.h"

namespace kwz {

namespace {

constexpr const char* kSource = "kwz210";

platform::IntRect ToIntRect(const SourceRectLong& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }

}  // namespace

void DrawOverlayText(float Left, float Top, float Width, float Height, const std::string& Text,
                     int32_t FormatStyle, int32_t Color, const std::string& FontName, int32_t FontSize,
                     bool Bold, bool Italic, float ShadowX, float ShadowY, int32_t ShadowColor) {
  CoreState& s = State();
  if (!s.Display) Raise(err::ObjectNotSet, kSource);
  s.AdditiveBlend = false;
  if (ShadowColor == 0) ShadowColor = ARGB(255, 0, 0, 0);
  s.TextFontDesc = {FontName, FontSize, Bold, Italic};
  s.TextFormat = FormatStyle == 1   ? static_cast<int32_t>(platform::text_format::Right)
                 : FormatStyle == 2 ? static_cast<int32_t>(platform::text_format::Center |
                                                           platform::text_format::VCenter)
                                    : static_cast<int32_t>(platform::text_format::Left);
  // The edges are Singles summed as Singles, then rounded.
  const float right = Left + Width, bottom = Top + Height;
  try {
    if (!s.Fonts) s.Fonts = std::make_shared<platform::FontCache>();
    const platform::FontRequest font{FontName, FontSize, Bold, Italic};
    const auto format = static_cast<uint32_t>(s.TextFormat);
    if (ShadowX != 0 || ShadowY != 0) {
      // Only the left and top edges move: Left 10, Width 100 and ShadowX 2 give 12 to 110, so
      // centred text shifts by half the offset.
      s.TextRect = {CLng(static_cast<float>(Left + ShadowX)), CLng(static_cast<float>(Top + ShadowY)),
                    CLng(right), CLng(bottom)};
      s.Fonts->DrawText(*s.Display, font, Text, ToIntRect(s.TextRect), format,
                        static_cast<uint32_t>(ShadowColor));
    }
    // Drawn second so that the text lies over its shadow.
    s.TextRect = {CLng(Left), CLng(Top), CLng(right), CLng(bottom)};
    s.Fonts->DrawText(*s.Display, font, Text, ToIntRect(s.TextRect), format, static_cast<uint32_t>(Color));
  } catch (const Error&) {
    // An engine error keeps its own number; other standard exceptions become error 5 below.
    throw;
  } catch (const std::exception& e) {
    Raise(err::InvalidProcedureCall, kSource, e.what());
  }
}

void ReleaseTextFont() { State().Fonts.reset(); }

}  // namespace kwz
