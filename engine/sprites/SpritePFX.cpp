/*
 * Sets up the explosion rings and switches each sprite's particle emitter on and off. Every
 * switch-on gathers its arguments into a look and a place, then one shared routine writes both
 * into the sprite record and clears the particle entries it will use. Numbered styles take their
 * image and motion from a built-in table, while the custom calls supply these themselves. The
 * texture used by numbered styles is shared effect state, so it must be set through Init or
 * Texture before ParticleOn copies it into a sprite.
 */
#include <kwz210/SpritePFX.h>

#include <algorithm>
#include <cmath>

#include <kwz210/Error.h>
#include <kwz210/Numbers.h>
#include "core/CoreState.h"
#include "sprites/ParticleSteps.h"
#include "sprites/SpriteLayer.h"

namespace kwz {

namespace {

constexpr const char* kSource = "SpritePFX";

// What a switch-on sets beside the settings every switch-on shares.
struct EmitterLook {
  // The defaults matter, because a switch-on sets only what it needs: Style 1 keeps a custom
  // emitter distinct from the 0 that ParticleOff writes, and the scales of 1 leave sizes
  // unchanged.
  float Style = 1;
  float Kind = 0;
  int32_t Texture = 0;
  float SrcX = 0, SrcY = 0, Width = 0, Height = 0;
  float AlphaStart = 0, AlphaDirection = 0, ScaleDirection = 0;
  float XSpeedStart = 0, XSpeedThrust = 0, YSpeedStart = 0, YSpeedThrust = 0;
  float XScale = 1, YScale = 1;
  bool RandomPlacement = false;
  float RandomPlacementScale = 1;
  bool RandomRotate = false;
  float RotateDir = 0;
  bool RandomRotateStartDir = false;
  bool RandomColor = false;
  bool LeaveOn = false;
};

// Filled by position at each call, so the order of these members must match the braces in the four
// switch-ons.
struct EmitterPlace {
  float XOffset, YOffset;
  bool OnTop;
  float ScaleSize, Total, Delay;
  bool Blend;
  float Red, Green, Blue;
};

// Restarts the block: settings stored, every entry in use invisible, the cursor before
// the first entry. The sprite's own fields are untouched.
void SwitchOn(SpriteRecord& r, const EmitterPlace& p, const EmitterLook& look) {
  r.ParticleTexture = static_cast<float>(look.Texture);
  r.ParticleXOffset = p.XOffset;
  r.ParticleYOffset = p.YOffset;
  r.ParticleOnTop = p.OnTop;
  r.ParticleBlend = p.Blend;
  r.ParticleRed = CLng(p.Red);
  r.ParticleGreen = CLng(p.Green);
  r.ParticleBlue = CLng(p.Blue);
  // The sprite's present position is the starting point, so a restarted emitter does not measure
  // movement from where it last ran.
  r.ParticleLastX = r.X;
  r.ParticleLastY = r.Y;
  r.ParticleScaleStart = p.ScaleSize;

  r.ParticleStyle = look.Style;
  r.ParticleKind = look.Kind;
  r.ParticleSrcX = look.SrcX;
  r.ParticleSrcY = look.SrcY;
  r.ParticleWidth = look.Width;
  r.ParticleHeight = look.Height;
  r.ParticleAlphaStart = look.AlphaStart;
  r.ParticleAlphaDirection = look.AlphaDirection;
  r.ParticleScaleDirection = look.ScaleDirection;
  r.ParticleXSpeedStart = look.XSpeedStart;
  r.ParticleXSpeedThrust = look.XSpeedThrust;
  r.ParticleYSpeedStart = look.YSpeedStart;
  r.ParticleYSpeedThrust = look.YSpeedThrust;
  r.ParticleXScale = look.XScale;
  r.ParticleYScale = look.YScale;
  r.ParticleRandomPlacement = look.RandomPlacement;
  r.ParticleRandomPlacementScale = look.RandomPlacementScale;
  r.ParticleRandomRotate = look.RandomRotate;
  r.ParticleRotateDir = look.RotateDir;
  r.ParticleRandomRotateStartDir = look.RandomRotateStartDir;
  r.ParticleRandomColor = look.RandomColor;
  r.ParticleLeaveOn = look.LeaveOn;

  // NaN compares false both ways and would slip through a plain clamp.
  const float total = std::isnan(p.Total) ? 1.0f : std::clamp(p.Total, 1.0f, 100.0f);
  // The total is stored unrounded but the entries are counted with CLng. The ParticleTotal getter
  // converts in the same way, so it reports the number cleared here. Totals of 0 and 250 become 1
  // and 100.
  const int32_t used = CLng(total);
  for (int32_t i = 1; i <= used; ++i) {
    ParticleEntry& e = r.Particles[i];
    // Particles from an earlier run would otherwise stay visible with the old colour. Entries
    // above the new count are not touched.
    KillParticle(e);
    e.Red = static_cast<float>(r.ParticleRed);
    e.Green = static_cast<float>(r.ParticleGreen);
    e.Blue = static_cast<float>(r.ParticleBlue);
  }
  r.ParticleTotal = total;
  r.ParticleDelay = p.Delay;
  // The countdown starts at the full delay instead of at what was left from the previous run.
  r.ParticleDelayLeft = p.Delay;
  r.ParticleCursor = 0;
}

// The image, start alpha, shrink factor, kind and spin of a built-in style. Returns false
// for a style that has no look of its own (the block keeps what it held).
struct StyleLook {
  // BuiltInStyle fills this by position, so the member order is part of its tables.
  float SrcX, SrcY, Width, Height;
  float AlphaStart;
  float Factor;
  float Kind;
  bool RandomRotate;
};

// Spin and random colour are cleared first, so they are valid even when false is returned; out is
// written only for a known style.
bool BuiltInStyle(int32_t style, StyleLook& out, bool& spin, bool& randomColor) {
  spin = false;
  randomColor = false;
  if (style >= 1 && style <= 8) {
    const bool second = style >= 5;
    // Styles 1 to 4 and 5 to 8 run through the same four variants with different images. Style 6
    // gives variant 1: the second image, factor -0.002 and kind 3.
    const int32_t variant = (style - 1) % 4;
    static constexpr float kKinds[4] = {0, 3, 1, 2};
    out = {second ? 155.0f : 67.0f, second ? 70.0f : 47.0f, 20, 20, 100, variant < 2 ? -0.002f : -0.0005f,
           kKinds[variant], true};
    return true;
  }
  switch (style) {
    case 9: out = {68, 70, 18, 27, 130, -0.0005f, 2, false}; return true;
    case 10: out = {68, 98, 18, 27, 130, -0.0005f, 2, false}; return true;
    case 11: out = {36, 95, 27, 18, 130, -0.0005f, 1, false}; return true;
    case 12: out = {36, 113, 27, 18, 130, -0.0005f, 1, false}; return true;
    // A plain trail of its own image: given the values of the plain trail styles, so that
    // it shows on a fresh block instead of taking over stale ones.
    case 45: out = {155, 92, 20, 20, 100, -0.002f, 0, false}; return true;
    case 46: out = {68, 70, 18, 27, 130, -0.0005f, 4, false}; return true;
    default: break;
  }
  // These 32 styles are eight looks of four kinds each. Style 27 gives n 14, look 3 and n % 4 = 2:
  // the first image, kind 1, with both spin and random colour. The second image starts at look 4,
  // which is style 29.
  if (style >= 13 && style <= 44) {
    const int32_t n = style - 13;
    static constexpr float kKinds[4] = {0, 3, 1, 2};
    const int32_t look = n / 4;
    if (look < 4)
      out = {180, 50, 40, 41, 255, -0.0015f, kKinds[n % 4], true};
    else
      out = {155, 48, 18, 18, 255, -0.0015f, kKinds[n % 4], true};
    // Odd looks spin, and the upper two of each group of four take random colours, so each image
    // comes in all four combinations.
    spin = look % 2 == 1;
    randomColor = look % 4 >= 2;
    return true;
  }
  return false;
}

}  // namespace

// Builds one ring per explosion index, each with the wrap count as its number of slots. Calling it
// again replaces every ring, so explosions still held in the old ones are dropped.
void SpritePFX::Init(int32_t Texture, int32_t HowManyExplosionsToWrap, int32_t HowManyExplosionIndexes) {
  if (HowManyExplosionsToWrap < 0 || HowManyExplosionIndexes < 0) Raise(err::InvalidProcedureCall, kSource);
  // The product is taken in 64 bits: 100000 times 100000 would not fit in 32. The limit is divided
  // by the record size instead of multiplying the count, so the check itself cannot overflow.
  const int64_t records = int64_t{HowManyExplosionsToWrap} * HowManyExplosionIndexes;
  if (records > kMaxTableBytes / static_cast<int64_t>(sizeof(ExplosionRecord)))
    Raise(err::InvalidProcedureCall, kSource);
  // The rings are built aside and moved in at the end, so a failed allocation leaves the present
  // rings and texture in use.
  IndexedTable<ExplosionRing> rings(HowManyExplosionIndexes);
  for (ExplosionRing& ring : rings) ring.Slots.Reset(HowManyExplosionsToWrap);
  EffectsState& fx = SpriteLayer().Effects;
  fx.Rings = std::move(rings);
  fx.Texture = Texture;
}

// Emitters already running keep the texture copied when they were switched on; a new value reaches
// them at their next ParticleOn.
void SpritePFX::Texture(int32_t value) { SpriteLayer().Effects.Texture = value; }
int32_t SpritePFX::Texture() const { return SpriteLayer().Effects.Texture; }

void SpritePFX::ParticleOn(int32_t Sprite, float Style, float XOffset, float YOffset, bool OnTop, float ScaleSize,
                           float Total, float Delay, bool Blend, float AlphaFadingScale, float ShrinkingScale,
                           float Red, float Green, float Blue, float XScale, float YScale, bool RandomPlacement,
                           float RandomPlacementScale, float XSpeedStart, float XSpeedThrust, float YSpeedStart,
                           float YSpeedThrust, bool LeaveOn) {
  SpriteRecord& r = SpriteLayer().SpriteTable[Sprite];
  // NaN and infinities become style 0, which has no built-in look. The clamp keeps huge values
  // within what an integer can hold, and both of its ends also lie outside the built-in styles.
  const int32_t style = std::isfinite(Style) ? CLng(std::clamp(Style, -1.0f, 1000.0f)) : 0;
  EmitterLook look;
  look.Style = Style;
  look.Texture = SpriteLayer().Effects.Texture;
  // A style without a look of its own keeps the image and fades the block held.
  look.Kind = r.ParticleKind;
  look.SrcX = r.ParticleSrcX;
  look.SrcY = r.ParticleSrcY;
  look.Width = r.ParticleWidth;
  look.Height = r.ParticleHeight;
  look.AlphaStart = r.ParticleAlphaStart;
  // The caller gives a fading strength and the block holds a signed change: a scale of 1 stores
  // -0.1, so positive values fade out.
  look.AlphaDirection = AlphaFadingScale * -0.1f;
  look.ScaleDirection = r.ParticleScaleDirection;
  // For a built-in style these values replace the ones just copied from the block. For any other
  // style the held values stand, ShrinkingScale has no effect and random rotation is off.
  StyleLook s{};
  bool spin = false, randomColor = false;
  if (BuiltInStyle(style, s, spin, randomColor)) {
    look.Kind = s.Kind;
    look.SrcX = s.SrcX;
    look.SrcY = s.SrcY;
    look.Width = s.Width;
    look.Height = s.Height;
    look.AlphaStart = s.AlphaStart;
    // The style's factor is negative, so a positive ShrinkingScale shrinks: 2 with a factor of
    // -0.002 gives -0.004.
    look.ScaleDirection = ShrinkingScale * s.Factor;
    look.RandomRotate = s.RandomRotate;
  }
  // Spinning styles share one fixed speed and take a random starting direction; the others get no
  // rotation speed.
  look.RotateDir = spin ? 0.5f : 0.0f;
  look.RandomRotateStartDir = spin;
  look.RandomColor = randomColor;
  look.XSpeedStart = XSpeedStart;
  look.XSpeedThrust = XSpeedThrust;
  look.YSpeedStart = YSpeedStart;
  look.YSpeedThrust = YSpeedThrust;
  look.XScale = XScale;
  look.YScale = YScale;
  look.RandomPlacement = RandomPlacement;
  look.RandomPlacementScale = RandomPlacementScale;
  look.LeaveOn = LeaveOn;
  // Style 46 mirrors the X offset, as the two rotate-with calls below do.
  const float xOffset = style == 46 ? -XOffset : XOffset;
  SwitchOn(r, {xOffset, YOffset, OnTop, ScaleSize, Total, Delay, Blend, Red, Green, Blue}, look);
}

void SpritePFX::ParticleOnCustom(int32_t Sprite, KWZCustomParticleDef Style, float XOffset, float YOffset, bool OnTop,
                                 float ScaleSize, float Total, float Delay, bool Blend, int32_t TextureIndex,
                                 int32_t SrcX, int32_t SrcY, int32_t Width, int32_t Height, float AlphaStart,
                                 float AlphaFadingDir, float ScalingDir, float Red, float Green, float Blue,
                                 float XScale, float YScale, bool RandomPlacement, float RandomPlacementScale,
                                 float XSpeedStart, float XSpeedThrust, float YSpeedStart, float YSpeedThrust,
                                 bool RandomColor, bool RandomRotate, float RotateDir, bool RandomRotateStartDir,
                                 bool LeaveOn) {
  SpriteRecord& r = SpriteLayer().SpriteTable[Sprite];
  EmitterLook look;
  // The enum value is used directly as the kind number, so its values must agree with the kinds
  // the particle step knows. Style is left at its default of 1.
  look.Kind = static_cast<float>(static_cast<int32_t>(Style));
  look.Texture = TextureIndex;
  look.SrcX = static_cast<float>(SrcX);
  look.SrcY = static_cast<float>(SrcY);
  look.Width = static_cast<float>(Width);
  look.Height = static_cast<float>(Height);
  look.AlphaStart = AlphaStart;
  // Taken as a signed change, unlike the strength in ParticleOn: a caller who wants a fade-out
  // passes a negative value here. The scaling direction is signed in the same way.
  look.AlphaDirection = AlphaFadingDir;
  look.ScaleDirection = ScalingDir;
  look.XSpeedStart = XSpeedStart;
  look.XSpeedThrust = XSpeedThrust;
  look.YSpeedStart = YSpeedStart;
  look.YSpeedThrust = YSpeedThrust;
  look.XScale = XScale;
  look.YScale = YScale;
  look.RandomPlacement = RandomPlacement;
  look.RandomPlacementScale = RandomPlacementScale;
  look.RandomRotate = RandomRotate;
  look.RotateDir = RotateDir;
  look.RandomRotateStartDir = RandomRotateStartDir;
  look.RandomColor = RandomColor;
  look.LeaveOn = LeaveOn;
  // Nothing is inherited from the block here, so the result does not depend on which style ran
  // before.
  SwitchOn(r, {XOffset, YOffset, OnTop, ScaleSize, Total, Delay, Blend, Red, Green, Blue}, look);
}

namespace {
// The two turning switch-ons: kind 5 holds the particles on rails behind the sprite,
// kind 6 throws them backwards.
EmitterLook TurningLook(float kind, int32_t textureIndex, int32_t srcX, int32_t srcY, int32_t width, int32_t height,
                        float alphaStart, float alphaFadingDir, float scalingDir, float movementSpeed,
                        bool randomColor, bool randomRotate, float rotateDir, bool randomRotateStartDir,
                        bool leaveOn) {
  EmitterLook look;
  look.Kind = kind;
  look.Texture = textureIndex;
  look.SrcX = static_cast<float>(srcX);
  look.SrcY = static_cast<float>(srcY);
  look.Width = static_cast<float>(width);
  look.Height = static_cast<float>(height);
  look.AlphaStart = alphaStart;
  look.AlphaDirection = alphaFadingDir;
  look.ScaleDirection = scalingDir;
  // The exact comparison holds because the two callers pass the literals 5 and 6, which a float
  // represents exactly.
  const bool rails = kind == 5;
  // The kind decides where the single speed goes. A MovementSpeed of 2 gives rails a start of 0
  // and a thrust of 2, and gives trails a start of 2 and a thrust of 0. The Y speeds stay at 0 for
  // both.
  look.XSpeedStart = rails ? 0.0f : movementSpeed;
  look.XSpeedThrust = rails ? movementSpeed : 0.0f;
  look.RandomPlacement = false;
  look.RandomPlacementScale = rails ? 0.0f : 1.0f;
  look.RandomRotate = randomRotate;
  look.RotateDir = rotateDir;
  look.RandomRotateStartDir = randomRotateStartDir;
  look.RandomColor = randomColor;
  look.LeaveOn = leaveOn;
  return look;
}
}  // namespace

// The X offset is negated before it is stored, so code that reads ParticleXOffset back sees the
// opposite sign from the argument.
void SpritePFX::ParticleOnCustomRotateWithRails(int32_t Sprite, float XOffset, float YOffset, bool OnTop,
                                                float ScaleSize, float Total, float Delay, bool Blend,
                                                int32_t TextureIndex, int32_t SrcX, int32_t SrcY, int32_t Width,
                                                int32_t Height, float AlphaStart, float AlphaFadingDir,
                                                float ScalingDir, float Red, float Green, float Blue,
                                                float MovementSpeed, bool RandomColor, bool RandomRotate,
                                                float RotateDir, bool RandomRotateStartDir, bool LeaveOn) {
  SpriteRecord& r = SpriteLayer().SpriteTable[Sprite];
  SwitchOn(r, {-XOffset, YOffset, OnTop, ScaleSize, Total, Delay, Blend, Red, Green, Blue},
           TurningLook(5, TextureIndex, SrcX, SrcY, Width, Height, AlphaStart, AlphaFadingDir, ScalingDir,
                       MovementSpeed, RandomColor, RandomRotate, RotateDir, RandomRotateStartDir, LeaveOn));
}

// Same arguments and offset rule as the rails call; only the kind differs, and with it the use of
// MovementSpeed and the placement scale.
void SpritePFX::ParticleOnCustomRotateWithTrails(int32_t Sprite, float XOffset, float YOffset, bool OnTop,
                                                 float ScaleSize, float Total, float Delay, bool Blend,
                                                 int32_t TextureIndex, int32_t SrcX, int32_t SrcY, int32_t Width,
                                                 int32_t Height, float AlphaStart, float AlphaFadingDir,
                                                 float ScalingDir, float Red, float Green, float Blue,
                                                 float MovementSpeed, bool RandomColor, bool RandomRotate,
                                                 float RotateDir, bool RandomRotateStartDir, bool LeaveOn) {
  SpriteRecord& r = SpriteLayer().SpriteTable[Sprite];
  SwitchOn(r, {-XOffset, YOffset, OnTop, ScaleSize, Total, Delay, Blend, Red, Green, Blue},
           TurningLook(6, TextureIndex, SrcX, SrcY, Width, Height, AlphaStart, AlphaFadingDir, ScalingDir,
                       MovementSpeed, RandomColor, RandomRotate, RotateDir, RandomRotateStartDir, LeaveOn));
}

// Only the style is cleared. The image, colours and entries stay in the block, which is why a
// later ParticleOn with a style that has no look of its own can still pick them up.
void SpritePFX::ParticleOff(int32_t Sprite) { SpriteLayer().SpriteTable[Sprite].ParticleStyle = 0; }

// Changes the count without a restart: going from 10 to 50 brings in entries 11 to 50 with
// whatever they last held, and the cursor stays where it is.
void SpritePFX::ParticleTotal(int32_t Sprite, int32_t value) {
  // Held to the block's 100 entries: a larger count would step entries it does not have.
  SpriteLayer().SpriteTable[Sprite].ParticleTotal = static_cast<float>(std::clamp(value, 1, 100));
}
int32_t SpritePFX::ParticleTotal(int32_t Sprite) const {
  return CLng(SpriteLayer().SpriteTable[Sprite].ParticleTotal);
}

// Takes the stored, signed value, not the strength passed to ParticleOn: to match a strength of 2,
// pass -0.2. The next switch-on overwrites it.
void SpritePFX::ParticleAlphaDirection(int32_t Sprite, float value) {
  SpriteLayer().SpriteTable[Sprite].ParticleAlphaDirection = value;
}
float SpritePFX::ParticleAlphaDirection(int32_t Sprite) const {
  return SpriteLayer().SpriteTable[Sprite].ParticleAlphaDirection;
}
// Also the stored value, with the style's factor already applied. It outlasts a ParticleOn whose
// style has no built-in look, since that call copies it from the block.
void SpritePFX::ParticleScaleDirection(int32_t Sprite, float value) {
  SpriteLayer().SpriteTable[Sprite].ParticleScaleDirection = value;
}
float SpritePFX::ParticleScaleDirection(int32_t Sprite) const {
  return SpriteLayer().SpriteTable[Sprite].ParticleScaleDirection;
}

}  // namespace kwz
