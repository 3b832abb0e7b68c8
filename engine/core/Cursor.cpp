// The engine-drawn mouse cursor: the first step of the frame end.
#include <kwz210/Error.h>
#include <kwz210/Numbers.h>
#include "core/CoreState.h"
#include "core/CursorAnimation.h"
#include "core/InputSetup.h"
#include "platform/Display.h"

namespace kwz {

void SetCursorCell(CursorRecord& c, int32_t texture, int32_t cellX, int32_t cellY) {
  c.Texture = texture;
  c.FrameX = cellX;
  c.FrameY = cellY;
  // Cells on a grid with a one-pixel gap.
  c.SrcX = CLng((static_cast<double>(c.Width) + 1) * cellX + c.SrcXOffset);
  c.SrcY = CLng((static_cast<double>(c.Height) + 1) * cellY + c.SrcYOffset);
}

namespace {
// Advances an animated cursor by the frame time and takes the cell of its frame. Played
// once, it stops past the last frame and keeps the cell it showed.
void StepCursorAnimation(CursorRecord& c) {
  if (c.AnimMode <= 0) return;
  const AnimRecord& anim = State().AnimTable[c.AnimIndex];
  if (c.AnimMode == 1 || c.AnimMode == 2) {
    c.Frame = c.Frame + State().Delta * c.AnimSpeed;
    if (Int(c.Frame) > anim.AnimLength) {
      c.Frame = 1.0f;
      if (c.AnimMode == 2) {
        c.AnimMode = 0;
        return;
      }
    }
  }
  const int32_t frame = IntL(c.Frame);
  SetCursorCell(c, anim.Texture[frame], anim.XFrame[frame], anim.YFrame[frame]);
}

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
  StepCursorAnimation(c);

  const platform::IntRect source{c.SrcX, c.SrcY, CLng(static_cast<double>(c.SrcX) + c.Width),
                                 CLng(static_cast<double>(c.SrcY) + c.Height)};
  s.AdditiveBlend = c.Blend;

  platform::Display* display = s.Display.get();
  const platform::GpuTexture* texture = SlotTexture(c.Texture);
  // An empty slot has nothing to draw.
  if (!display || !texture) return;

  platform::QuadDraw quad;
  quad.Texture = texture;
  quad.Source = source;
  quad.Blend = c.Blend ? platform::BlendMode::Additive : platform::BlendMode::Normal;
  const double x = Int(s.MouseX), y = Int(s.MouseY);
  if (c.Shadow) {
    quad.X = static_cast<float>(x + c.ShadowX);
    quad.Y = static_cast<float>(y + c.ShadowY);
    quad.Color = static_cast<uint32_t>(ARGB(c.ShadowAlpha, 0, 0, 0));
    display->Draw(quad);
  }
  quad.X = static_cast<float>(x);
  quad.Y = static_cast<float>(y);
  quad.Color = static_cast<uint32_t>(ARGB(c.Alpha, 255, 255, 255));
  display->Draw(quad);
}

}  // namespace kwz
