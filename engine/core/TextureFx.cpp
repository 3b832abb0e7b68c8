/*
 * Draws up to 64 configured quads held in the shared engine state, moving scale, angle and opacity
 * through one oscillator each. Configure fills a slot and switches its oscillators and shadow off,
 * so SetScaling, SetAlphaFading, SetRotating and SetShadow have to follow it. The oscillators
 * advance only inside Render, by the frame time, in the order scaling, rotation, alpha. A slot
 * that is not rendered therefore holds still, and one rendered twice in a frame moves twice.
 */
#include <kwz210/TextureFx.h>

#include <algorithm>

#include <kwz210/Error.h>
#include <kwz210/Numbers.h>
#include "core/CoreState.h"
#include "core/TextureDraw.h"

namespace kwz {

namespace {

// Slots count from 1 and the index is used as it is, so element 0 stays unused and the table needs
// an element 64.
TextureFxSlot& FxSlot(int32_t index) {
  if (index < 1 || index > 64) Raise(err::SubscriptOutOfRange, "TextureFx");
  return State().TextureFxSlots[static_cast<size_t>(index)];
}

void SetOscillator(FxOscillator& o, float start, float speed, float min, float max, float length, int32_t style) {
  // A start of -1 or lower keeps the present value, so a new movement can go on from where the
  // last one stood.
  if (start > -1) o.Value = start;
  o.Speed = speed;
  o.Length = length;
  o.Style = style;
  o.Min = min;
  o.Max = max;
  // Only the oscillator is switched on. A slot that an earlier style disabled also needs
  // Enabled(Index, true) before it draws again.
  o.Active = true;
}

// One step of an oscillator by the frame time; false when the step disabled the quad.
bool Step(FxOscillator& o, float rest, TextureFxSlot& slot) {
  const double delta = State().Delta;
  const auto advance = [&] { o.Value = static_cast<float>(o.Value + double{o.Speed} * delta); };
  const auto outside = [&] { return o.Value > o.Max || o.Value < o.Min; };
  const auto disable = [&] {
    o.Active = false;
    slot.Enabled = false;
    return false;
  };
  // Styles 1, 2, 4 and 5 run for a length of time, then rest or disable.
  const auto countDown = [&](bool thenDisable) {
    o.Length = static_cast<float>(o.Length - delta);
    // The run ends once less than 1 is left. With Length 100 and a delta of 16, six steps leave 4
    // and the seventh ends it; a Length of 0 ends on the first step.
    if (o.Length < 1) {
      if (thenDisable) return disable();
      o.Value = rest;
      o.Active = false;
    }
    return true;
  };
  switch (o.Style) {
    case 0:
    case 1:
    case 2:
      advance();
      // Wrapping drops the overshoot: with limits 0 and 360, a step from 358 to 363 continues at
      // 0, not at 3.
      if (o.Value > o.Max) {
        o.Value = o.Min;
      } else if (o.Value < o.Min) {
        o.Value = o.Max;
      }
      return o.Style == 0 ? true : countDown(o.Style == 2);
    case 3:
    case 4:
    case 5:
      advance();
      if (outside()) {
        // Stepping again with the reversed speed takes back the overshoot: with Max 255, 250 goes
        // to 260 and returns to 250, ready to fall on the next frame.
        o.Speed = -o.Speed;
        advance();
      }
      return o.Style == 3 ? true : countDown(o.Style == 5);
    case 6:
      advance();
      if (o.Value > o.Max) {
        // Style 6 stays at the limit it passed, while style 7 below jumps to the rest value.
        o.Value = o.Max;
        o.Active = false;
      } else if (o.Value < o.Min) {
        o.Value = o.Min;
        o.Active = false;
      }
      return true;
    case 7:
      advance();
      if (outside()) {
        o.Value = rest;
        o.Active = false;
      }
      return true;
    case 8:
      advance();
      return outside() ? disable() : true;
    default:
      return true;  // an unknown style holds still
  }
}

}  // namespace

void TextureFx::Configure(int32_t Index, float Xpos, float Ypos, int32_t Texture, int32_t SrcX, int32_t SrcY,
                          int32_t Width, int32_t Height, float Alpha, float Scaled, float XScale, float YScale,
                          float Rotate, bool OriginTopLeft, bool Blend, bool Enabled) {
  // Unlike the other methods, which raise on a bad index, this one clamps it: 0 configures slot 1
  // and 70 configures slot 64.
  TextureFxSlot& f = FxSlot(std::clamp(Index, 1, 64));
  f.X = Xpos;
  f.Y = Ypos;
  f.Texture = Texture;
  f.SrcX = SrcX;
  f.SrcY = SrcY;
  f.Width = Width;
  f.Height = Height;
  f.Alpha.Value = Alpha;
  f.Scaling.Value = Scaled;
  f.XScale = XScale;
  f.YScale = YScale;
  f.Rotation.Value = Rotate;
  f.OriginTopLeft = OriginTopLeft;
  f.Blend = Blend;
  f.Enabled = Enabled;
  f.Scaling.Active = f.Alpha.Active = f.Rotation.Active = false;
  f.ShadowEnabled = false;
}

void TextureFx::SetScaling(int32_t Index, float StartingScale, float StartingDir, float Min, float Max, float Length,
                           float Style) {
  SetOscillator(FxSlot(Index).Scaling, StartingScale, StartingDir, Min, Max, Length, CLng(Style));
}

void TextureFx::SetAlphaFading(int32_t Index, float StartingAlpha, float StartingDir, float Min, float Max,
                               float Length, float Style) {
  // The limits are narrowed to 0 to 255, but the starting value is stored unchecked.
  SetOscillator(FxSlot(Index).Alpha, StartingAlpha, StartingDir, std::max(Min, 0.0f), std::min(Max, 255.0f), Length,
                CLng(Style));
}

void TextureFx::SetRotating(int32_t Index, float StartingRotate, float StartingDir, float Min, float Max,
                            float Length, int32_t Style) {
  // Limits below 0 are cut off, so a swing asked for as -45 to 45 runs from 0 to 45.
  SetOscillator(FxSlot(Index).Rotation, StartingRotate, StartingDir, std::max(Min, 0.0f), std::min(Max, 719.0f),
                Length, Style);
}

void TextureFx::SetShadow(int32_t Index, float Alpha, float XOffset, float YOffset, bool Enabled) {
  TextureFxSlot& f = FxSlot(Index);
  f.ShadowAlpha = Alpha;
  f.ShadowXOffset = CLng(XOffset);
  f.ShadowYOffset = CLng(YOffset);
  f.ShadowEnabled = Enabled;
}

float TextureFx::X(int32_t Index) { return FxSlot(Index).X; }
void TextureFx::X(int32_t Index, float value) { FxSlot(Index).X = value; }
float TextureFx::Y(int32_t Index) { return FxSlot(Index).Y; }
void TextureFx::Y(int32_t Index, float value) { FxSlot(Index).Y = value; }

void TextureFx::SetXY(int32_t Index, float Xpos, float Ypos) {
  TextureFxSlot& f = FxSlot(Index);
  f.X = Xpos;
  f.Y = Ypos;
}

KWZXY TextureFx::GetXY(int32_t Index) {
  const TextureFxSlot& f = FxSlot(Index);
  return KWZXY{f.X, f.Y};
}

bool TextureFx::Enabled(int32_t Index) { return FxSlot(Index).Enabled; }
void TextureFx::Enabled(int32_t Index, bool value) { FxSlot(Index).Enabled = value; }
bool TextureFx::Blend(int32_t Index) { return FxSlot(Index).Blend; }
void TextureFx::Blend(int32_t Index, bool value) { FxSlot(Index).Blend = value; }

void TextureFx::Render(int32_t Index) {
  TextureFxSlot& f = FxSlot(Index);
  if (!f.Enabled) return;
  // A false from Step means the slot has just been disabled, so nothing is drawn this frame and
  // the remaining oscillators are not stepped. The second argument is the rest value: full size,
  // no rotation or full opacity.
  if (f.Scaling.Active && !Step(f.Scaling, 1.0f, f)) return;
  if (f.Rotation.Active && !Step(f.Rotation, 0.0f, f)) return;
  if (f.Alpha.Active && !Step(f.Alpha, 255.0f, f)) return;
  draw::UseBlend(f.Blend);
  const double s = f.Scaling.Value;
  draw::SpriteArgs a;
  a.Left = f.SrcX;
  a.Top = f.SrcY;
  a.Right = f.SrcX + f.Width;
  a.Bottom = f.SrcY + f.Height;
  a.ScaleX = static_cast<float>(s * f.XScale);
  a.ScaleY = static_cast<float>(s * f.YScale);
  // The pivot is in scaled pixels, and the halving is done on integers: a Width of 33 at a total
  // scale of 2 gives 32, not 33.
  a.CenterX = static_cast<float>((f.Width / 2) * double{f.XScale} * s);
  a.CenterY = static_cast<float>((f.Height / 2) * double{f.YScale} * s);
  a.Angle = draw::TableRadians(f.Rotation.Value);
  const double extentX = f.XScale * static_cast<double>(f.Width) * s, extentY = f.YScale * static_cast<double>(f.Height) * s;
  // The shadow goes first so that the quad covers it. It reuses the same scale, angle and pivot
  // and changes only colour and position.
  if (f.ShadowEnabled) {
    a.Color = draw::PackColor(f.ShadowAlpha, 0, 0, 0);
    if (f.OriginTopLeft) {
      a.X = draw::Floor(static_cast<double>(f.ShadowXOffset) + f.X);
      a.Y = draw::Floor(static_cast<double>(f.ShadowYOffset) + f.Y);
    } else {
      a.X = draw::CentredPos(f.X, extentX) + static_cast<float>(f.ShadowXOffset);
      a.Y = draw::CentredPos(f.Y, extentY) + static_cast<float>(f.ShadowYOffset);
    }
    draw::DrawSprite(f.Texture, a, "TextureFx.Render");
  }
  a.Color = draw::PackColor(f.Alpha.Value, 255, 255, 255);
  draw::Place(a, f.OriginTopLeft, f.X, f.Y, extentX, extentY);
  draw::DrawSprite(f.Texture, a, "TextureFx.Render");
}

}  // namespace kwz
