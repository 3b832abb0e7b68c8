// The engine-drawn mouse cursor: the first step of the frame end.
#include "Numbers.h"
#include "Error.h"
#include "core/EngineState.h"
#include "core/InputSetup.h"
#include "platform/Display.h"

namespace kwz {

namespace {

const platform::GpuTexture* SlotTexture(int32_t index) {
  const auto& slots = State().TextureSlots;
  if (index < 1 || index >= static_cast<int32_t>(slots.size())) Raise(err::SubscriptOutOfRange, "kwz210.Scene");
  return slots[static_cast<size_t>(index)].texture.get();
}

}  // namespace

void DrawCursor() {
  auto& s = State();
  CursorRecord& c = s.Cursor;
  if (!c.Enabled) return;

  s.DrawSrcRect = {c.SrcX, c.SrcY, c.SrcX + c.Width, c.SrcY + c.Height};
  s.DrawRotationCenter = {0, 0};
  s.DrawScaling = {1, 1};
  s.AdditiveBlend = c.Blend;

  platform::Display* display = s.Display.get();
  const platform::GpuTexture* texture = SlotTexture(c.Texture);
  // An empty slot has nothing to draw.
  if (!display || !texture) return;

  platform::QuadDraw quad;
  quad.Texture = texture;
  quad.Source = {s.DrawSrcRect.Left, s.DrawSrcRect.Top, s.DrawSrcRect.Right, s.DrawSrcRect.Bottom};
  quad.Blend = c.Blend ? platform::BlendMode::Additive : platform::BlendMode::Normal;
  const double x = Int(s.MouseX), y = Int(s.MouseY);
  if (c.Shadow) {
    quad.X = static_cast<float>(x + c.ShadowX);
    quad.Y = static_cast<float>(y + c.ShadowY);
    quad.Color = static_cast<uint32_t>(ARGB(c.ShadowAlpha, 0, 0, 0));
    s.DrawTranslation = {quad.X, quad.Y};
    display->Draw(quad);
  }
  quad.X = static_cast<float>(x);
  quad.Y = static_cast<float>(y);
  quad.Color = static_cast<uint32_t>(ARGB(c.Alpha, 255, 255, 255));
  s.DrawTranslation = {quad.X, quad.Y};
  display->Draw(quad);
}

}  // namespace kwz
