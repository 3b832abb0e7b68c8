// Starting explosions into the rings, and stepping and drawing one ring a frame.
#include <algorithm>
#include <cmath>

#include <kwz210/Error.h>
#include <kwz210/Numbers.h>
#include <kwz210/SpritePFX.h>
#include "core/CoreState.h"
#include "core/Globals.h"
#include "core/TextureDraw.h"
#include "sprites/ExplosionStyles.h"
#include "sprites/ParticleSteps.h"
#include "sprites/SpriteLayer.h"

namespace kwz {

namespace {

constexpr const char* kSource = "SpritePFX";

ExplosionRing& Ring(int32_t index) { return SpriteLayer().Effects.Rings[index]; }

// The next slot of ring `index`, taken whatever it holds: a full ring overwrites its oldest.
ExplosionRecord& TakeSlot(int32_t index, bool blend, int32_t texture) {
  // WrapCounter holds the slot used last, so it moves on before it is used. From 0, a ring whose
  // last slot is 3 hands out 1, 2, 3, 1. An empty ring has no slot to give and raises an error
  // instead.
  ExplosionRing& ring = Ring(index);
  if (ring.Slots.Count() == 0) Raise(err::SubscriptOutOfRange, kSource);
  ring.WrapCounter += 1;
  if (ring.WrapCounter > ring.Slots.Last()) ring.WrapCounter = 1;
  ExplosionRecord& x = ring.Slots[ring.WrapCounter];
  // Only these three fields are renewed. The nodes, node count, delay and running time still
  // belong to the slot's previous explosion until the caller overwrites them.
  x.Active = true;
  x.Blend = blend;
  x.Texture = texture;
  return x;
}

void Spin(ExplosionNode& n, float d) { SpinDegrees(n.Rotation, n.RotationDir * d); }

// Turns a node's world position, cell and scale into one draw call. Nothing is advanced here, so
// the step functions decide whether a frame shows the state before or after the move.
void DrawNode(const ExplosionRecord& x, const ExplosionNode& n) {
  const MapViewRecord& view = State().MapView;
  draw::SpriteArgs a;
  if (n.NodeKind == 1) {
    // The gap counts once per cell: with a width of 32, a gap of 1 and SrcX 0, column 2 starts at
    // 66. FrameGap is read only for animation nodes, so plain explosions need not reset it.
    a.Left = CLng((n.Width + x.FrameGap) * n.XFrame + n.SrcX);
    a.Top = CLng((n.Height + x.FrameGap) * n.YFrame + n.SrcY);
  } else {
    a.Left = CLng(n.SrcX);
    a.Top = CLng(n.SrcY);
  }
  a.Right = CLng(a.Left + n.Width);
  a.Bottom = CLng(a.Top + n.Height);
  a.ScaleX = a.ScaleY = n.Scale;
  // The size is halved as a whole number before scaling, so a 29 pixel cell turns about pixel 14.
  a.CenterX = static_cast<float>(CLng(n.Width) / 2) * n.Scale;
  a.CenterY = static_cast<float>(CLng(n.Height) / 2) * n.Scale;
  a.Angle = draw::TableRadians(n.Rotation);
  // The view position is floored, so scrolling shifts the nodes by whole pixels.
  a.X = draw::CentredPos(n.X, double{n.Scale} * n.Width) - draw::Floor(view.X) + static_cast<float>(view.ScreenX);
  a.Y = draw::CentredPos(n.Y, double{n.Scale} * n.Height) - draw::Floor(view.Y) + static_cast<float>(view.ScreenY);
  a.Color = draw::PackColor(n.Alpha, n.Red, n.Green, n.Blue);
  draw::DrawSprite(x.Texture, a, kSource);
}

// A plain node moves, fades, grows and spins, is drawn and lives out its life. One whose
// fade or shrink ran out dies unseen: it would be drawn invisibly.
void StepPlainNode(const ExplosionRecord& x, ExplosionNode& n, float d) {
  const SpriteState& sprites = SpriteLayer();
  // The position moves with the speed from before this frame's thrust. The MiscAdd drift is added
  // to the movement only and never builds up in the node's speed.
  n.X += (sprites.MiscAddX + n.XSpeed) * d;
  n.XSpeed += n.XThrust * d;
  n.Y += (sprites.MiscAddY + n.YSpeed) * d;
  n.YSpeed += n.YThrust * d;
  n.Alpha += n.AlphaDir * d;
  if (n.Alpha < 0) {
    n.Alpha = 0;
    n.Active = false;
  }
  n.Scale += n.ScaleDir * d;
  if (n.Scale < 0) {
    n.Scale = 0;
    n.Active = false;
  }
  Spin(n, d);
  if (!n.Active) return;
  DrawNode(x, n);
  // Life is counted after drawing, so a node is still shown in the frame in which its life runs
  // out.
  n.Life -= d;
  if (n.Life < 0) n.Active = false;
}

// An animation node drifts, is drawn, then grows, spins, fades and moves on its frames;
// its explosion ends when it fades out or passes either end of its animation.
void StepAnimNode(ExplosionRecord& x, ExplosionNode& n, float d) {
  const SpriteState& sprites = SpriteLayer();
  n.X += sprites.MiscAddX * d;
  n.Y += sprites.MiscAddY * d;
  // Drawing comes before all changes except the drift, so the starting scale, alpha and first cell
  // are really shown once.
  DrawNode(x, n);
  n.Scale += n.ScaleDir * d;
  Spin(n, d);
  n.Alpha += n.AlphaDir * d;
  if (n.Alpha < 0) {
    x.Active = false;
    return;
  }
  n.AnimPosition += n.AnimSpeed * d;
  const AnimRecord& anim = State().AnimTable[CLng(n.AnimIndex)];
  // Frames count from 1. From position 1 at a speed of 0.01 per ms, frame 2 comes after 100 ms. A
  // negative speed falls below 1 and ends the explosion just as running past AnimLength does. The
  // test is negated so that a position that is not a number ends it too.
  const double frame = std::floor(n.AnimPosition);
  if (!(frame >= 1 && frame <= anim.AnimLength)) {
    x.Active = false;
    return;
  }
  const auto f = static_cast<int32_t>(frame);
  n.XFrame = static_cast<float>(anim.XFrame[f]);
  n.YFrame = static_cast<float>(anim.YFrame[f]);
  // The texture belongs to the record, not the node, which works because an animation explosion
  // has a single node.
  x.Texture = anim.Texture[f];
}

}  // namespace

void SpritePFX::Explosion(int32_t Style, float Xpos, float Ypos, float SizeScale, float SpeedScale, float StartDelay,
                          bool Blend, int32_t Red, int32_t Green, int32_t Blue, int32_t Index) {
  // A number that is no style starts nothing, rather than showing the slot's old nodes again.
  Ring(Index);
  // The check comes before TakeSlot, so an unknown style neither moves the ring on nor overwrites
  // an explosion that is still running.
  if (!IsExplosionStyle(Style)) return;
  ExplosionRecord& x = TakeSlot(Index, Blend, SpriteLayer().Effects.Texture);
  x.StartDelay = StartDelay;
  BuildExplosionStyle(x, Style, Xpos, Ypos, SizeScale, SpeedScale);
  const int32_t count = CLng(x.NodeCount);
  for (int32_t k = 1; k <= count; ++k) {
    ExplosionNode& n = x.Nodes[k];
    // Each channel is overridden separately: -1 keeps the style's own value, while 0 is a real
    // colour value and replaces it.
    if (Red > -1) n.Red = Red;
    if (Green > -1) n.Green = Green;
    if (Blue > -1) n.Blue = Blue;
    n.NodeKind = 0;
  }
}

void SpritePFX::ExplosionCustom(float Xpos, float Ypos, int32_t TextureIndex, int32_t SrcX, int32_t SrcY,
                                int32_t SrcWidth, int32_t SrcHeight, int32_t SrcFrames, int32_t TotalNodes,
                                int32_t RandomPosWidth, int32_t RandomPosHeight, bool RotateTowardLaunch,
                                bool NoMovement, float YGravityScale, float FadeDir, float ScalingDir,
                                float SizeScale, float SpeedScale, float RotateSpeed, bool Blend, int32_t Red,
                                int32_t Green, int32_t Blue, float StartDelay, int32_t NodeStartDelay,
                                int32_t NodeDuration, int32_t ExplosionDuration, int32_t Index) {
  ExplosionRecord& x = TakeSlot(Index, Blend, TextureIndex);
  // The count is held to 1..200, so k + 1 stays inside Nodes: a request for 0 gives one node, one
  // for 500 gives 200.
  const int32_t count = std::clamp(TotalNodes, 1, kMaxExplosionNodes);
  // Unlike in the built-in styles, the speed scale affects only launch speed and gravity; fade,
  // growth, spin and times are used as passed.
  const float P = SpeedScale;
  const CoreState& s = State();
  x.NodeCount = static_cast<float>(count);
  x.StartDelay = StartDelay;
  x.TimeLeft = static_cast<float>(ExplosionDuration);
  for (int32_t k = 0; k < count; ++k) {
    ExplosionNode& n = x.Nodes[k + 1];
    // Drawn once, so that the image angle and the flight direction below can share it.
    const float launch = static_cast<float>(RandomRange(0, 360));
    n.Active = true;
    n.Alpha = count <= 2 ? 255.0f : static_cast<float>(RandomRange(150, 255));
    n.AlphaDir = FadeDir;
    n.Rotation = RotateTowardLaunch ? launch : static_cast<float>(RandomRange(0, 360));
    // Without a rotation speed the nodes stay upright, even when RotateTowardLaunch is set.
    if (RotateSpeed == 0) n.Rotation = 0;
    n.Scale = SizeScale;
    n.ScaleDir = ScalingDir;
    // SrcFrames below 1 means the one cell at SrcX.
    n.SrcX = static_cast<float>(RandomRange(0, std::max(SrcFrames, 1) - 1) * (static_cast<double>(SrcWidth) + 1) + SrcX);
    n.SrcY = static_cast<float>(SrcY);
    n.Width = static_cast<float>(SrcWidth);
    n.Height = static_cast<float>(SrcHeight);
    if (NoMovement) {
      // The zeros must be written because these nodes are not reset first and may hold the speeds
      // of an older explosion.
      n.XSpeed = n.YSpeed = n.XThrust = n.YThrust = 0;
    } else {
      SetDirectionVector(launch, static_cast<float>(RandomRange(1, 300)) * 0.00025f + 0.025f);
      n.XSpeed = P * s.DirectionX;
      n.YSpeed = P * s.DirectionY;
      n.XThrust = 0;
      n.YThrust = P * 0.0001f * YGravityScale;
    }
    n.X = Xpos;
    n.Y = Ypos;
    if (RandomPosWidth > 0)
      n.X = Xpos - static_cast<float>(RandomPosWidth) / 2 + static_cast<float>(RandomRange(0, RandomPosWidth));
    if (RandomPosHeight > 0)
      n.Y = Ypos - static_cast<float>(RandomPosHeight) / 2 + static_cast<float>(RandomRange(0, RandomPosHeight));
    n.Delay = static_cast<float>(k) * static_cast<float>(NodeStartDelay);
    n.Life = static_cast<float>(NodeDuration);
    n.Red = Red;
    n.Green = Green;
    n.Blue = Blue;
    // At a RotateSpeed of 1 this gives 0.01 to 0.32 degrees per ms, and the roll below picks the
    // direction.
    n.RotationDir = static_cast<float>(RandomRange(1, 32)) * 0.01f * RotateSpeed;
    if (ChanceRoll(50)) n.RotationDir = -n.RotationDir;
    // The slot may have held an animation before. Marking the node plain keeps its leftover
    // animation fields from being read.
    n.NodeKind = 0;
  }
}

void SpritePFX::ExplosionCustomAnim(float Xpos, float Ypos, float AnimIndex, float AnimSpeed,
                                    float ScaleStart, float ScaleDir, float AlphaStart, float AlphaDir, bool Blend,
                                    int32_t Red, int32_t Green, int32_t Blue, bool RandomRotateStart,
                                    float RotateDir, float StartDelay, float BorderOffset, int32_t Index) {
  // The animation is looked up before the slot is taken, so a bad index costs no slot.
  const AnimRecord& anim = State().AnimTable[CLng(AnimIndex)];
  Ring(Index);
  ExplosionRecord& x = TakeSlot(Index, Blend, anim.Texture[1]);
  x.NodeCount = 1;
  x.StartDelay = StartDelay;
  // A cap of 20 seconds; the explosion normally ends sooner, when it fades out or its animation
  // runs past an end.
  x.TimeLeft = 20000;
  x.FrameGap = BorderOffset;
  ExplosionNode& n = x.Nodes[1];
  n = ExplosionNode{};
  n.Active = true;
  n.NodeKind = 1;
  n.SrcX = static_cast<float>(anim.SrcX);
  n.SrcY = static_cast<float>(anim.SrcY);
  n.Width = static_cast<float>(anim.FrameWidth);
  n.Height = static_cast<float>(anim.FrameHeight);
  n.XFrame = static_cast<float>(anim.XFrame[1]);
  n.YFrame = static_cast<float>(anim.YFrame[1]);
  n.AnimIndex = static_cast<float>(CLng(AnimIndex));
  // Has to agree with the first cell and texture loaded above, since the node is drawn once before
  // its position moves.
  n.AnimPosition = 1.0f;
  n.AnimSpeed = AnimSpeed;
  n.X = Xpos;
  n.Y = Ypos;
  n.Scale = ScaleStart;
  n.ScaleDir = ScaleDir;
  n.Alpha = AlphaStart;
  n.AlphaDir = AlphaDir;
  n.Red = Red;
  n.Green = Green;
  n.Blue = Blue;
  n.Rotation = RandomRotateStart ? static_cast<float>(RandomRange(0, 360)) : 0.0f;
  n.RotationDir = RotateDir;
  n.Delay = 0;
}

void SpritePFX::RenderExplosions(int32_t Index) {
  ExplosionRing& ring = Ring(Index);
  const float d = State().Delta;
  // Blending is switched on for the whole loop and off only around records that don't want it, so
  // each record must leave it on for the next.
  draw::UseBlend(true);
  for (ExplosionRecord& x : ring.Slots) {
    if (!x.Active) continue;
    // While the start delay runs, neither node delays nor TimeLeft count down. The frame that
    // reaches zero still draws nothing: at 16 ms a frame, a delay of 40 goes 24, 8, 0 and drawing
    // starts in the fourth.
    if (x.StartDelay > 0) {
      x.StartDelay = std::max(x.StartDelay - d, 0.0f);
      continue;
    }
    if (!x.Blend) draw::UseBlend(false);
    const int32_t count = CLng(x.NodeCount);
    // Active is tested again for each node because an animation node can end the whole explosion.
    for (int32_t k = 1; k <= count && x.Active; ++k) {
      ExplosionNode& n = x.Nodes[k];
      if (!n.Active) continue;
      if (n.Delay > 0) {
        n.Delay = std::max(n.Delay - d, 0.0f);
        continue;
      }
      if (n.NodeKind == 1)
        StepAnimNode(x, n, d);
      else
        StepPlainNode(x, n, d);
    }
    if (!x.Blend) draw::UseBlend(true);
    x.TimeLeft -= d;
    // A record whose nodes have all died keeps its Active flag until this time runs out.
    if (x.TimeLeft < 0) x.Active = false;
  }
  // Later drawing expects the normal blend back rather than an additive one left behind.
  draw::UseBlend(false);
}

void SpritePFX::ExplosionsOff(int32_t Index) {
  // The wrap counter is left alone, so the next explosion takes the following slot rather than
  // starting again at 1.
  for (ExplosionRecord& x : Ring(Index).Slots) x.Active = false;
}

}  // namespace kwz
