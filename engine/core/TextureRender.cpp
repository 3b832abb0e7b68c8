// Texture drawing: the sprite family, drawing into a slot and copying between slots.
#include <kwz210/Error.h>
#include <kwz210/Numbers.h>
#include <kwz210/Texture.h>
#include "core/CoreState.h"
#include "core/TextureDraw.h"
#include "platform/Display.h"

namespace kwz {

using draw::SpriteArgs;

namespace {
// Fields not set here keep the defaults of SpriteArgs. RenderFaster and RenderFastest depend on
// that for their scale, and RenderFastest for its pivot and angle too.
SpriteArgs Source(int32_t x, int32_t y, int32_t w, int32_t h) {
  SpriteArgs a;
  a.Left = x;
  a.Top = y;
  a.Right = x + w;
  a.Bottom = y + h;
  return a;
}

}  // namespace

// Draws up to two sprites from one SpriteArgs: a black shadow when ShadowAlpha is above 0, then
// the picture over it. Scale, angle, colour and position are all written again for the second
// draw, so nothing of the shadow carries over.
void Texture::Render(int32_t Index, int32_t SrcX, int32_t SrcY, int32_t Width, int32_t Height, float DstX,
                     float DstY, float Alpha, float R, float G, float B, float Rotate, float XScale, float YScale,
                     bool OriginTopLeft, float ShadowAlpha, float ShadowXOffset, float ShadowYOffset,
                     float ShadowXScale, float ShadowYScale, float ShadowRotate, bool Blend) {
  draw::UseBlend(Blend);
  SpriteArgs a = Source(SrcX, SrcY, Width, Height);
  // Dividing by 2.0 keeps the half pixel of an odd size: a Width of 33 at scale 1 gives 16.5.
  a.CenterX = static_cast<float>(Width / 2.0 * XScale);
  a.CenterY = static_cast<float>(Height / 2.0 * YScale);
  if (ShadowAlpha > 0) {
    a.ScaleX = ShadowXScale;
    a.ScaleY = ShadowYScale;
    a.Angle = draw::TableRadians(ShadowRotate);
    a.Color = draw::PackColor(ShadowAlpha, 0, 0, 0);
    if (OriginTopLeft) {
      // The offset is added after the floor, so its fraction survives: DstX 10.7 with an offset of
      // 2.5 gives 12.5. The centred branch floors the whole sum instead.
      a.X = static_cast<float>(std::floor(DstX) + ShadowXOffset);
      a.Y = static_cast<float>(std::floor(DstY) + ShadowYOffset);
    } else {
      // The scaled size is made a whole number and then halved as an integer. For Width 33, scale
      // 1, DstX 100 and offset 3 this is 100 - 16 + 3 = 87.
      a.X = draw::Floor(DstX - static_cast<double>(CLng(static_cast<double>(Width) * ShadowXScale) / 2) + ShadowXOffset);
      a.Y = draw::Floor(DstY - static_cast<double>(CLng(static_cast<double>(Height) * ShadowYScale) / 2) + ShadowYOffset);
    }
    draw::DrawSprite(Index, a, "Texture.Render");
  }
  a.ScaleX = XScale;
  a.ScaleY = YScale;
  a.Angle = draw::TableRadians(Rotate);
  a.Color = draw::PackColor(Alpha, R, G, B);
  draw::Place(a, OriginTopLeft, DstX, DstY, static_cast<double>(Width) * XScale, static_cast<double>(Height) * YScale);
  draw::DrawSprite(Index, a, "Texture.Render");
}

// One factor scales both axes, and the tint is fixed at white with only Alpha varying.
void Texture::RenderFast(int32_t Index, int32_t SrcX, int32_t SrcY, int32_t Width, int32_t Height, float DestX,
                         float DestY, float Alpha, float Rotate, float Scaled, bool OriginTopLeft, bool Blend,
                         bool RotateAsRad) {
  draw::UseBlend(Blend);
  SpriteArgs a = Source(SrcX, SrcY, Width, Height);
  a.ScaleX = a.ScaleY = Scaled;
  a.CenterX = static_cast<float>(Width / 2.0 * Scaled);
  a.CenterY = static_cast<float>(Height / 2.0 * Scaled);
  draw::Place(a, OriginTopLeft, DestX, DestY, static_cast<double>(Width) * Scaled,
              static_cast<double>(Height) * Scaled);
  // With RotateAsRad the angle is handed on untouched, skipping the conversion.
  a.Angle = RotateAsRad ? Rotate : draw::TableRadians(Rotate);
  a.Color = draw::PackColor(Alpha, 255, 255, 255);
  draw::DrawSprite(Index, a, "Texture.RenderFast");
}

// DestX and DestY give the unrotated quad's top left corner, as there is no centring option; the
// rotation still turns about the middle through the pivot. Blending is switched off explicitly so
// that an earlier draw's setting does not carry over.
void Texture::RenderFaster(int32_t Index, int32_t SrcX, int32_t SrcY, int32_t Width, int32_t Height, float DestX,
                           float DestY, float Alpha, float Rotate) {
  draw::UseBlend(false);
  SpriteArgs a = Source(SrcX, SrcY, Width, Height);
  a.CenterX = static_cast<float>(Width / 2.0);
  a.CenterY = static_cast<float>(Height / 2.0);
  a.X = draw::Floor(DestX);
  a.Y = draw::Floor(DestY);
  a.Angle = draw::TableRadians(Rotate);
  a.Color = draw::PackColor(Alpha, 255, 255, 255);
  draw::DrawSprite(Index, a, "Texture.RenderFaster");
}

void Texture::RenderFastest(int32_t Index, int32_t SrcX, int32_t SrcY, int32_t Width, int32_t Height, float DestX,
                            float DestY) {
  draw::UseBlend(false);
  SpriteArgs a = Source(SrcX, SrcY, Width, Height);
  a.X = draw::Floor(DestX);
  a.Y = draw::Floor(DestY);
  // The ready-made colour from the state saves packing one on each call.
  a.Color = static_cast<uint32_t>(State().WhiteColor);
  draw::DrawSprite(Index, a, "Texture.RenderFastest");
}

void Texture::RenderSkew(int32_t Index, int32_t SrcX, int32_t SrcY, int32_t Width, int32_t Height, float DstX,
                         float DstY, float XScale, float YScale, float XSkew, float YSkew, float Alpha, float R,
                         float G, float B, bool OriginTopLeft, bool Blend) {
  draw::UseBlend(Blend);
  // This is a reference to the shared matrix, not a copy. Only six elements are written below; the
  // other ten keep what the state holds, so code that changes them also changes this draw.
  auto& m = State().SpriteTransform;
  m[0] = XScale;
  m[1] = YSkew;
  m[4] = XSkew;
  m[5] = YScale;
  if (OriginTopLeft) {
    m[12] = draw::Floor(DstX);
    m[13] = draw::Floor(DstY);
  } else {
    // The quad's centre (Width / 2, Height / 2) lands on (DstX, DstY): the x skew moves
    // points by their height and the y skew by their width.
    m[12] = draw::Floor(DstX - Width * double{XScale} / 2 - Height * double{XSkew} / 2);
    // For Width 64, Height 32, YScale 1, YSkew 0.25 and DstY 100 this gives 100 - 16 - 8 = 76, and
    // the centre comes out at 76 + 16 + 8 = 100.
    m[13] = draw::Floor(DstY - Height * double{YScale} / 2 - Width * double{YSkew} / 2);
  }
  draw::DrawTransform(Index, SrcX, SrcY, Width, Height, m, draw::PackColor(Alpha, R, G, B), "Texture.RenderSkew");
}

// The matrix is used exactly as given, so position and origin have to be in it already, and
// nothing is floored to whole pixels.
void Texture::RenderTransform(int32_t Index, int32_t SrcX, int32_t SrcY, int32_t Width, int32_t Height,
                              const std::array<float, 16>& Matrix, float Alpha, float R, float G, float B, bool Blend) {
  draw::UseBlend(Blend);
  draw::DrawTransform(Index, SrcX, SrcY, Width, Height, Matrix, draw::PackColor(Alpha, R, G, B),
                      "Texture.RenderTransform");
}

void Texture::RenderToTexture(int32_t SrcIndex, float SrcX, float SrcY, float SrcWidth, float SrcHeight,
                              int32_t DstIndex, float DstX, float DstY, float Alpha, float Rotate, float Scaled,
                              bool OriginTopLeft, bool Blend) {
  constexpr const char* kSource = "Texture.RenderToTexture";
  // The result is dropped. Looking the source up first lets a failed lookup raise under this
  // method's name before the target slot is touched.
  draw::SlotTexture(SrcIndex, kSource);
  draw::DrawIntoSlot(
      DstIndex,
      [&] {
        // The source rectangle is converted to whole pixels, while the destination keeps its
        // fractions until RenderFast places it. The final false means Rotate is not in radians.
        RenderFast(SrcIndex, CLng(SrcX), CLng(SrcY), CLng(SrcWidth), CLng(SrcHeight), DstX, DstY, Alpha, Rotate,
                   Scaled, OriginTopLeft, Blend, false);
      },
      kSource);
}

void Texture::CopyToTexture(int32_t SrcIndex, float SrcX, float SrcY, float SrcWidth, float SrcHeight,
                            int32_t DstIndex, float DstX, float DstY) {
  // Copying a slot onto itself does nothing and raises no error, even for a bad index.
  if (SrcIndex == DstIndex) return;
  draw::PixelCopy c;
  c.Left = CLng(SrcX);
  c.Top = CLng(SrcY);
  // The right edge starts from the converted Left, not from SrcX, so the fraction of SrcX cannot
  // change the width: SrcX 10.4 with SrcWidth 20.4 hands 30.4 to CLng, not 30.8.
  c.Right = CLng(static_cast<double>(c.Left) + SrcWidth);
  c.Bottom = CLng(static_cast<double>(c.Top) + SrcHeight);
  c.X = CLng(DstX);
  c.Y = CLng(DstY);
  draw::CopyPixels(SrcIndex, DstIndex, std::span(&c, 1), "Texture.CopyToTexture");
}

}  // namespace kwz
