#include "core/TextureDraw.h"

#include "Error.h"

namespace kwz::draw {

TextureSlot& Slot(int32_t index, const char* source) {
  EngineState& s = State();
  if (index < 1 || index > s.MaxTextures || static_cast<size_t>(index) >= s.TextureSlots.size())
    Raise(err::SubscriptOutOfRange, source);
  return s.TextureSlots[static_cast<size_t>(index)];
}

const platform::GpuTexture& SlotTexture(int32_t index, const char* source) {
  const TextureSlot& slot = Slot(index, source);
  if (!slot.texture) Raise(err::ObjectNotSet, source);
  return *slot.texture;
}

platform::Display& CurrentDisplay(const char* source) {
  const auto& display = State().Display;
  if (!display) Raise(err::ObjectNotSet, source);
  return *display;
}

void DrawSprite(int32_t slot, const SpriteArgs& a, const char* source) {
  EngineState& s = State();
  const platform::GpuTexture& texture = SlotTexture(slot, source);
  platform::Display& display = CurrentDisplay(source);
  s.DrawSrcRect = {a.Left, a.Top, a.Right, a.Bottom};
  s.DrawScaling = {a.ScaleX, a.ScaleY};
  s.DrawRotationCenter = {a.CenterX, a.CenterY};
  s.DrawTranslation = {a.X, a.Y};
  platform::QuadDraw q;
  q.Texture = &texture;
  q.Source = {a.Left, a.Top, a.Right, a.Bottom};
  q.ScaleX = a.ScaleX;
  q.ScaleY = a.ScaleY;
  q.CenterX = a.CenterX;
  q.CenterY = a.CenterY;
  q.Angle = a.Angle;
  q.X = a.X;
  q.Y = a.Y;
  q.Color = a.Color;
  q.Blend = s.AdditiveBlend ? platform::BlendMode::Additive : platform::BlendMode::Normal;
  display.Draw(q);
}

}  // namespace kwz::draw
