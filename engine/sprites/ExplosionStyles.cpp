// The built-in explosion styles, each a row of building blocks: how many nodes, which
// image, how they fade, grow, launch, spread, spin and are coloured, and their timing.
#include "sprites/ExplosionStyles.h"

#include <array>

#include <kwz210/Numbers.h>
#include "core/CoreState.h"
#include "core/Globals.h"

namespace kwz {

namespace {

// Still leaves the speeds at zero. Angles and RandomAngle take their speed from the style's table,
// by node. The two bursts draw both angle and speed at random, and only Burst adds a downward
// pull.
enum class Launch { Still, Angles, RandomAngle, Burst, BurstNoGravity };
enum class Placing { Exact, Jitter, Spread };
enum class StartTurn { Random, Zero, LaunchAngle, Fixed };
enum class Colouring { Fixed, Grey, Random };

// One row of building blocks, before the caller's size and speed scales are applied. Lookup
// overwrites only what differs from these defaults, so changing a default changes each style that
// doesn't set that field.
struct Style {
  int32_t nodesLow = 1, nodesHigh = 1;  // a count drawn at random when they differ
  float srcX = 0, srcY = 0, width = 0, height = 0;
  int32_t srcXSteps = 0;  // > 0: SrcX + srcXStride x RandomRange(0, srcXSteps - 1) per node
  float srcXStride = 0;
  float alpha = 255, fade = 0.2f;
  float scale = 1, scaleDir = 0;
  Launch launch = Launch::Still;
  // Angles and speeds are both picked by node number modulo 4, so a style with two nodes uses only
  // the first two entries.
  std::array<float, 4> angles{45, 135, 225, 315};
  std::array<float, 4> speeds{};
  Placing place = Placing::Exact;
  float spread = 0;
  StartTurn turn = StartTurn::Random;
  float fixedTurn = 0, fixedSpin = 0;  // StartTurn::Fixed: start angle, degrees per ms (x P)
  int32_t spinMax = 0;                 // 0: no spin
  float spinStep = 0;
  Colouring colouring = Colouring::Fixed;
  int32_t colour = 255, greyLow = 0;
  float step = 0, life = 2000, duration = 2000;
};

// Two nodes leave at 45 and 135 degrees, four on all the diagonals. At speed scale 1 the fade ends
// a node before its life does: alpha 240 at 0.3 per ms is gone after 800 of the 1000 ms.
Style Diagonal(float srcX, float srcY, float w, float h, int32_t nodes, float alpha, int32_t colour) {
  Style s;
  s.nodesLow = s.nodesHigh = nodes;
  s.srcX = srcX;
  s.srcY = srcY;
  s.width = w;
  s.height = h;
  s.alpha = alpha;
  s.fade = 0.3f;
  s.scaleDir = 0.001f;
  s.launch = Launch::Angles;
  s.speeds = {0.01f, 0.01f, 0.01f, 0.01f};
  s.place = Placing::Jitter;
  s.colour = colour;
  s.step = 10;
  s.life = 1000;
  s.duration = 1500;
  return s;
}

// One node that grows or shrinks and fades where it was started.
Style Still(float srcX, float srcY, float w, float h, float fade, float scale, float scaleDir, float time) {
  Style s;
  s.srcX = srcX;
  s.srcY = srcY;
  s.width = w;
  s.height = h;
  s.fade = fade;
  s.scale = scale;
  s.scaleDir = scaleDir;
  s.turn = StartTurn::Zero;
  s.life = s.duration = time;
  return s;
}

// The three crowd sizes of the many-node styles, by the style's place in its family.
void Crowd(Style& s, int32_t variant) {
  static constexpr int32_t kLow[3] = {10, 30, 70}, kHigh[3] = {30, 50, 100};
  // Variants 3 to 5 repeat the sizes of 0 to 2, so variant 4 gives 30 to 50 nodes. The largest
  // size, 100, stays within kMaxExplosionNodes.
  s.nodesLow = kLow[variant % 3];
  s.nodesHigh = kHigh[variant % 3];
}

// Single styles are matched in the switch, families by number range after it. A number that
// matches nothing, such as 0, 7 or 91, returns false and leaves s as it was. No random numbers are
// drawn here, so a lookup can be repeated freely.
bool Lookup(int32_t style, Style& s) {
  switch (style) {
    case 1: s = Diagonal(0, 0, 32, 29, 2, 240, 80); return true;
    case 2: s = Diagonal(0, 0, 32, 29, 4, 250, 80); return true;
    case 3: s = Diagonal(0, 0, 32, 29, 2, 200, 255); return true;
    case 4: s = Diagonal(0, 0, 32, 29, 4, 200, 255); return true;
    case 5: s = Diagonal(34, 2, 20, 21, 2, 200, 255); return true;
    case 6: s = Diagonal(34, 2, 20, 21, 4, 200, 255); return true;
    case 8: s = Still(90, 0, 60, 65, 0.2f, 0.25f, 0.002f, 2000); return true;
    case 9:
      s = Still(90, 65, 64, 64, 0.2f, 0.25f, 0.002f, 2000);
      s.turn = StartTurn::Random;
      return true;
    case 18: s = Still(58, 1, 32, 32, 0.15f, 2, -0.005f, 2000); return true;
    case 19: s = Still(58, 1, 32, 32, 0.15f, 0.5f, 0.005f, 2000); return true;
    case 46: s = Still(50, 150, 86, 46, 0.2f, 0.25f, 0.002f, 2000); return true;
    case 49: s = Still(135, 150, 87, 49, 0.2f, 0.25f, 0.002f, 2000); return true;
    // This case has to come before the 52 to 84 range below, which also contains 72. There it
    // would give n = -1 and index the image table below its start.
    case 72: s = Still(204, 0, 31, 31, 0.2f, 0.25f, 0.002f, 2000); return true;
    default: break;
  }
  // Even styles start at half size and grow, odd ones start at full size and shrink. 10 and 11
  // have two nodes in random directions, 12 and 13 four nodes on the diagonals.
  if (style == 10 || style == 11 || style == 12 || style == 13) {
    const bool four = style >= 12;
    s = Still(154, 0, 50, 45, 0.5f, style % 2 == 0 ? 0.5f : 1.0f, style % 2 == 0 ? 0.001f : -0.001f,
              four ? 4000.0f : 2000.0f);
    s.nodesLow = s.nodesHigh = four ? 4 : 2;
    s.launch = four ? Launch::Angles : Launch::RandomAngle;
    s.speeds = four ? std::array<float, 4>{0.02f, 0.02f, 0.02f, 0.01f} : std::array<float, 4>{0.01f, 0.01f, 0, 0};
    s.turn = StartTurn::Random;
    s.spinMax = four ? 11 : 9;
    s.spinStep = 0.02f;
    return true;
  }
  if (style >= 14 && style <= 17) {
    const bool grows = style % 2 == 0;
    s = Still(0, style <= 15 ? 32.0f : 96.0f, style <= 15 ? 64.0f : 32.0f, style <= 15 ? 64.0f : 32.0f, 0.2f,
              grows ? 0.5f : 1.5f, grows ? 0.0005f : -0.001f, 4000);
    s.nodesLow = s.nodesHigh = 4;
    s.launch = Launch::Angles;
    const float v = style == 15 ? 0.0055f : (style == 14 ? 0.01f : 0.005f);
    s.speeds = {v, v, v, v};
    // The same four diagonals in another order, which changes only which node takes which.
    if (style == 15) s.angles = {225, 315, 45, 135};
    s.turn = StartTurn::Random;
    s.spinMax = 16;
    s.spinStep = 0.02f;
    return true;
  }
  if (style >= 20 && style <= 37) {
    // Three groups of six share this block, each with three shrinking crowds and then three
    // growing ones. Style 29 gives 9 % 6 = 3, so it grows, has 10 to 30 nodes and, being at most
    // 31, is grey.
    const int32_t inFamily = (style - 20) % 6;
    const bool shrinks = inFamily < 3;
    // The zeros are placeholders: the image, scale and scale rate are filled in by the branches
    // below.
    s = Still(0, 0, 0, 0, 0.2f, 0, 0, 4000);
    Crowd(s, inFamily);
    s.launch = Launch::Burst;
    s.turn = StartTurn::Random;
    s.spinMax = 32;
    if (style <= 25) {
      s.srcY = 130;
      s.width = s.height = 16;
      s.srcXSteps = 16;
      s.srcXStride = 16;
      s.scale = shrinks ? 2.0f : 1.0f;
      s.scaleDir = shrinks ? -0.001f : 0.001f;
      s.spinStep = 0.01f;
    } else {
      s.srcX = 155;
      s.srcY = 48;
      s.width = s.height = 18;
      s.scale = shrinks ? 2.0f : 0.5f;
      s.scaleDir = shrinks ? -0.0015f : 0.0015f;
      s.spinStep = 0.02f;
      if (style <= 31) {
        s.colouring = Colouring::Grey;
        s.greyLow = 190;
      } else {
        s.colouring = Colouring::Random;
      }
    }
    return true;
  }
  // Nodes appear 30 ms apart around the point and shrink away in 500 ms (2 / 0.004). The 100th
  // node starts at 2970 ms and is gone by about 3470, so the 4000 ms duration leaves room for the
  // largest crowd.
  if (style >= 38 && style <= 43) {
    const int32_t inFamily = style - 38;
    s = Still(180, 50, 40, 41, 0.2f, 2, -0.004f, 4000);
    Crowd(s, inFamily);
    s.place = Placing::Spread;
    s.spread = 40.0f + 10.0f * static_cast<float>(inFamily % 3);
    s.step = 30;
    if (inFamily < 3) {
      s.colouring = Colouring::Grey;
      s.greyLow = 200;
    } else {
      s.colouring = Colouring::Random;
    }
    return true;
  }
  if (style == 44 || style == 45) {
    const bool out = style == 44;
    s = Still(0, 150, 50, 50, 0.2f, out ? 1.0f : 1.5f, out ? 0.001f : -0.001f, 2000);
    s.nodesLow = s.nodesHigh = 4;
    s.launch = Launch::Angles;
    const float v = out ? 0.01f : -0.004f;  // inwards: the speeds negated
    s.speeds = {v, v, v, v};
    s.place = Placing::Jitter;
    s.turn = StartTurn::Random;
    s.spinMax = 32;
    s.spinStep = 0.005f;
    return true;
  }
  if (style == 47 || style == 48 || style == 50 || style == 51) {
    s = style <= 48 ? Still(50, 150, 86, 46, 0.2f, 0.25f, 0.002f, 2000) : Still(135, 150, 87, 49, 0.2f, 0.25f, 0.002f, 2000);
    // The first of each pair starts at 315 degrees and turns forwards, the second starts at 45 and
    // turns back. During the 1275 ms that the fade takes, 0.08 degrees per ms adds up to 102
    // degrees.
    const bool clockwise = style == 47 || style == 50;
    s.turn = StartTurn::Fixed;
    s.fixedTurn = clockwise ? 315.0f : 45.0f;
    s.fixedSpin = clockwise ? 0.08f : -0.08f;
    return true;
  }
  if (style >= 52 && style <= 84) {
    // Each row is the source x, source y, width and height of one image.
    static constexpr float kSmall[5][4] = {
        {1, 202, 18, 18}, {21, 202, 18, 18}, {41, 201, 21, 19}, {65, 197, 29, 29}, {99, 197, 27, 26}};
    static constexpr float kLarge[3][4] = {{129, 199, 32, 33}, {165, 202, 32, 30}, {200, 202, 32, 33}};
    const bool small = style <= 71;
    const int32_t looks = small ? 5 : 3;
    // The remainder picks the image and the quotient the variant. Style 66 gives n = 14, so image
    // 4 and variant 2, which spins in a fixed colour. Both ranges hold exactly four variants: 20
    // styles of 5 images and 12 of 3.
    const int32_t n = style - (small ? 52 : 73);
    const float* img = small ? kSmall[n % looks] : kLarge[n % looks];
    s = Still(img[0], img[1], img[2], img[3], 0.15f, 0.5f, 0.005f, 2500);
    // Four variants of each image: plain, random colour, spinning, both.
    const int32_t variant = n / looks;
    if (variant >= 2) {
      s.spinMax = 32;
      s.spinStep = 0.005f;
    }
    if (variant % 2 == 1) s.colouring = Colouring::Random;
    return true;
  }
  if (style >= 85 && style <= 90) {
    static constexpr int32_t kNodes[3] = {40, 70, 100};
    s = Still(200, 95, 3, 20, 0.2f, 1, 0, 4000);
    s.nodesLow = s.nodesHigh = kNodes[(style - 85) % 3];
    s.srcXSteps = 8;
    s.srcXStride = 4;
    // The image is turned to the launch angle once and never spins, so the flight must stay
    // straight for it to keep pointing along its path; gravity would bend the path away from it.
    s.launch = Launch::BurstNoGravity;
    s.turn = StartTurn::LaunchAngle;
    if (style >= 88) s.colouring = Colouring::Random;
    return true;
  }
  return false;
}

}  // namespace

bool IsExplosionStyle(int32_t style) {
  Style s;
  return Lookup(style, s);
}

// S scales sizes, offsets and speeds. P multiplies the rates and divides the times: at P = 2,
// style 1 fades twice as fast and its nodes live 500 ms instead of 1000. Active, Blend, Texture
// and StartDelay are not set here and remain the caller's job.
void BuildExplosionStyle(ExplosionRecord& x, int32_t style, float xpos, float ypos, float S, float P) {
  Style st;
  if (!Lookup(style, st)) return;
  const CoreState& e = State();
  const int32_t count = st.nodesLow == st.nodesHigh ? st.nodesLow : RandomRange(st.nodesLow, st.nodesHigh);
  x.NodeCount = static_cast<float>(count);
  for (int32_t k = 0; k < count; ++k) {
    ExplosionNode& n = x.Nodes[k + 1];
    // The slot may still hold an older explosion. Fields that only some styles write, such as
    // YThrust, rely on this reset to be zero.
    n = ExplosionNode{};
    n.Active = true;
    n.SrcX = st.srcXSteps > 0 ? st.srcX + st.srcXStride * static_cast<float>(RandomRange(0, st.srcXSteps - 1)) : st.srcX;
    n.SrcY = st.srcY;
    n.Width = st.width;
    n.Height = st.height;

    float launchAngle = 0;
    switch (st.launch) {
      case Launch::Still: break;
      case Launch::Angles:
      case Launch::RandomAngle: {
        launchAngle = st.launch == Launch::Angles ? st.angles[static_cast<size_t>(k % 4)]
                                                  : static_cast<float>(RandomRange(0, 360));
        // The call leaves its result in the engine state, which e refers to, so DirectionX and
        // DirectionY have to be read before another call replaces them.
        SetDirectionVector(launchAngle, st.speeds[static_cast<size_t>(k % 4)]);
        n.XSpeed = P * e.DirectionX * S;
        n.YSpeed = P * e.DirectionY * S;
        break;
      }
      case Launch::Burst:
      case Launch::BurstNoGravity: {
        launchAngle = static_cast<float>(RandomRange(0, 360));
        // The random part gives speeds from 0.02525 to 0.1 pixels per ms.
        SetDirectionVector(launchAngle, static_cast<float>(RandomRange(1, 300)) * 0.00025f + 0.025f);
        n.XSpeed = P * e.DirectionX * S;
        n.YSpeed = P * e.DirectionY * S;
        // At scale 1 this adds 0.1 pixels per ms to the Y speed over each second.
        if (st.launch == Launch::Burst) n.YThrust = P * 0.0001f * S;
        break;
      }
    }

    switch (st.place) {
      case Placing::Exact:
        n.X = xpos;
        n.Y = ypos;
        break;
      case Placing::Jitter:
        // At S = 1 the draw is 1 to 8, which puts the node between 3 pixels before and 4 pixels
        // past the point on each axis.
        n.X = xpos - 4 * S + static_cast<float>(RandomRange(1, CLng(8 * S)));
        n.Y = ypos - 4 * S + static_cast<float>(RandomRange(1, CLng(8 * S)));
        break;
      case Placing::Spread: {
        // Drawing 0 to 2w and taking w off centres the range on the point: a spread of 40 gives
        // offsets from -40 to 40, which S then scales.
        const int32_t w = CLng(st.spread);
        n.X = xpos + static_cast<float>(RandomRange(0, 2 * w) - w) * S;
        n.Y = ypos + static_cast<float>(RandomRange(0, 2 * w) - w) * S;
        break;
      }
    }

    switch (st.turn) {
      case StartTurn::Random: n.Rotation = static_cast<float>(RandomRange(0, 360)); break;
      case StartTurn::Zero: n.Rotation = 0; break;
      case StartTurn::LaunchAngle: n.Rotation = launchAngle; break;
      case StartTurn::Fixed:
        n.Rotation = st.fixedTurn;
        n.RotationDir = st.fixedSpin * P;
        break;
    }
    // This runs after the turn is set and would replace the spin of StartTurn::Fixed, so the rows
    // that use Fixed keep spinMax at 0.
    if (st.spinMax > 0) {
      n.RotationDir = static_cast<float>(RandomRange(1, st.spinMax)) * st.spinStep * P;
      if (ChanceRoll(50)) n.RotationDir = -n.RotationDir;
    }

    switch (st.colouring) {
      case Colouring::Fixed: n.Red = n.Green = n.Blue = st.colour; break;
      // One draw shared by the three channels keeps the node grey; Random below draws each channel
      // separately.
      case Colouring::Grey: n.Red = n.Green = n.Blue = RandomRange(st.greyLow, 255); break;
      case Colouring::Random:
        n.Red = RandomRange(10, 255);
        n.Green = RandomRange(10, 255);
        n.Blue = RandomRange(10, 255);
        break;
    }

    n.Alpha = st.alpha;
    n.AlphaDir = -st.fade * P;
    n.Scale = st.scale * S;
    n.ScaleDir = st.scaleDir * S * P;
    // Node k waits k steps, so the first node starts at once.
    n.Delay = static_cast<float>(k) * st.step / P;
    n.Life = st.life / P;
  }
  // This limits the whole explosion, staggered starts included, and ends it even if nodes are
  // still alive.
  x.TimeLeft = st.duration / P;
}

}  // namespace kwz
