// Sprite activation, copying, switching off and the per-sprite property accessors.
#include <cmath>
#include <string>

#include <kwz210/Numbers.h>
#include <kwz210/Sprite.h>
#include "core/CoreState.h"
#include "core/Globals.h"
#include "sprites/DirectionCodes.h"
#include "sprites/MapTiles.h"
#include "sprites/SpriteLayer.h"
#include "sprites/SpriteRecords.h"
#include "sprites/SpriteTables.h"

namespace kwz {

namespace {

// The record of a sprite; an index outside the table raises error 9.
SpriteRecord& Rec(int32_t sprite) { return SpriteLayer().SpriteTable[sprite]; }

// User values sit in a table of their own under the same sprite number, so whatever duplicates a
// sprite has to carry both records, as Copy does.
SpriteDataRecord& UserSlots(int32_t sprite) { return SpriteLayer().SpriteData[sprite]; }

}  // namespace

KWZXY Sprite::GetOffsetPosition(int32_t Sprite, float XOffset, float YOffset, bool LatchRotate) const {
  const SpriteRecord& r = Rec(Sprite);
  KWZXY point{r.X, r.Y};
  // Unlatched, the offset runs along the world axes whatever the rotation: a sprite at (100, 50)
  // with offset (8, -4) gives (108, 46). The sprite itself is not moved.
  if (!LatchRotate) {
    point.X += XOffset;
    point.Y += YOffset;
    return point;
  }
  // The offset's X runs along the sprite's right-hand side, its Y along its facing.
  AddTurnedOffset(point.X, point.Y, r.Rotate, XOffset, YOffset);
  return point;
}

void Sprite::Hits(int32_t Sprite, int32_t value) { Rec(Sprite).Hits = value; }

int32_t Sprite::Hits(int32_t Sprite) const { return Rec(Sprite).Hits; }

// Subtracts in double because the int32_t difference could overflow before CLng saw it:
// -2147483648 less 1 is held exactly as -2147483649. A negative Amount adds hits.
bool Sprite::HitsDecrement(int32_t Sprite, int32_t Amount) {
  SpriteRecord& r = Rec(Sprite);
  // A count pushed past the Long range overflows instead of wrapping around.
  r.Hits = CLng(static_cast<double>(r.Hits) - static_cast<double>(Amount));
  // True at 0 or below, so 3 hits less 3 answers true, and so does each later call until the count
  // is raised again.
  return r.Hits < 1;
}

void Sprite::Copy(int32_t CopyFrom, int32_t CopyStart, int32_t CopyEnd) {
  SpriteState& s = kwz::SpriteLayer();
  const SpriteRecord& from = s.SpriteTable[CopyFrom];
  const SpriteDataRecord& fromData = s.SpriteData[CopyFrom];
  // Checked before the first write, so a rejected range leaves no sprite half copied over.
  CheckSpriteRange(CopyStart, CopyEnd);
  for (int32_t t = CopyStart; t <= CopyEnd; ++t) {
    // The source may lie inside the range: copying 3 over 1 to 5 writes 1, 2, 4 and 5.
    if (t == CopyFrom) continue;
    // Takes the whole record, including position, on state and Delay, so a copy of a sprite that
    // is on is on at once. The drawing order in ZList is not touched.
    s.SpriteTable[t] = from;
    s.SpriteData[t] = fromData;
  }
}

float Sprite::Data(int32_t Sprite, int32_t id) const { return UserSlots(Sprite).Data[id]; }

std::string Sprite::DataString(int32_t Sprite, int32_t id) const { return UserSlots(Sprite).DataString[id]; }

// Numbers and strings are separate arrays: writing Data under an id leaves DataString under the
// same id as it was.
void Sprite::Data(int32_t Sprite, int32_t id, float value) { UserSlots(Sprite).Data[id] = value; }

void Sprite::DataString(int32_t Sprite, int32_t id, const std::string& value) {
  UserSlots(Sprite).DataString[id] = value;
}

bool Sprite::Enabled(int32_t Sprite) const { return Rec(Sprite).Enabled != 0; }

int32_t Sprite::SrcY(int32_t Sprite) const { return Rec(Sprite).SrcY; }
int32_t Sprite::YFrame(int32_t Sprite) const { return Rec(Sprite).YFrame; }
void Sprite::YFrame(int32_t Sprite, int32_t value) { Rec(Sprite).YFrame = value; }
void Sprite::XFrame(int32_t Sprite, int32_t value) { Rec(Sprite).XFrame = value; }
int32_t Sprite::XFrame(int32_t Sprite) const { return Rec(Sprite).XFrame; }
int32_t Sprite::SrcX(int32_t Sprite) const { return Rec(Sprite).SrcX; }
int32_t Sprite::Height(int32_t Sprite) const { return Rec(Sprite).Height; }
// Changes the drawn cell only. The default boxes that Activate derives from the cell size are not
// worked out again here.
void Sprite::Height(int32_t Sprite, int32_t value) { Rec(Sprite).Height = value; }
void Sprite::Width(int32_t Sprite, int32_t value) { Rec(Sprite).Width = value; }
int32_t Sprite::Width(int32_t Sprite) const { return Rec(Sprite).Width; }
void Sprite::SrcY(int32_t Sprite, int32_t value) { Rec(Sprite).SrcY = value; }
void Sprite::SrcX(int32_t Sprite, int32_t value) { Rec(Sprite).SrcX = value; }

void Sprite::TurnOff(int32_t Sprite, bool ClearEngineDelay, bool TurnOffParticle) {
  SpriteRecord& r = Rec(Sprite);
  r.Enabled = 0;
  // A Delay left standing keeps counting while the sprite is off and switches it on again when it
  // runs out, so clear it for a sprite that must stay off.
  if (ClearEngineDelay) r.Delay = 0;
  // Style 0 stops both the step and the draw, so live particles vanish at once. Left alone, they
  // can fade out while the sprite is off.
  if (TurnOffParticle) r.ParticleStyle = 0;
}

// Touches neither Delay nor the particles, unlike TurnOff with its flags set.
void Sprite::Enabled(int32_t Sprite, bool value) { Rec(Sprite).Enabled = value ? 1 : 0; }

void Sprite::SetMapTileToSprite(float MapTile, int32_t Sprite, float Xpos, float Ypos) {
  // Read before the sprite is touched, so a tile outside the table changes nothing.
  const KWZMapTileRect tile = MapTileImage(CLng(MapTile));
  // The tile's rectangle already names its cell, so both frames are 0. This is a full activation:
  // whatever the sprite showed before is replaced and it is switched on.
  Activate(Sprite, Xpos, Ypos, tile.Texture, tile.SrcX, tile.SrcY, 0, 0, tile.Width, tile.Height, true, true);
}

void Sprite::Activate(int32_t Sprite, float Xpos, float Ypos, int32_t Texture, int32_t SrcX, int32_t SrcY,
                      int32_t XFrame, int32_t YFrame, int32_t FrameWidth, int32_t FrameHeight, bool OriginTopLeft,
                      bool Enabled) {
  // A bad index is raised here, before any field is written.
  SpriteRecord& r = Rec(Sprite);
  r.Y = Ypos;
  r.X = Xpos;
  r.Texture = Texture;
  r.SrcX = SrcX;
  r.SrcY = SrcY;
  r.XFrame = XFrame;
  r.YFrame = YFrame;
  r.Width = FrameWidth;
  r.Height = FrameHeight;
  r.Enabled = Enabled ? 1 : 0;
  r.OriginTopLeft = OriginTopLeft;
  // After the cell is stored, so the default collision and movement boxes take its size.
  ResetSpriteRecord(Sprite);
}

void Sprite::SetFrameAndTexture(int32_t Sprite, int32_t SrcX, int32_t SrcY, int32_t Width, int32_t Height,
                                int32_t Texture) {
  SetFrame(Sprite, SrcX, SrcY, Width, Height);
  Rec(Sprite).Texture = Texture;
}

// XFrame and YFrame stay as they are, unlike in Activate, so a sprite on a later frame keeps that
// frame with the new rectangle. SetFrameAndTexture goes through here and behaves the same.
void Sprite::SetFrame(int32_t Sprite, int32_t SrcX, int32_t SrcY, int32_t Width, int32_t Height) {
  SpriteRecord& r = Rec(Sprite);
  r.SrcX = SrcX;
  r.SrcY = SrcY;
  r.Width = Width;
  r.Height = Height;
}

void Sprite::SetShadow(int32_t Sprite, float Alpha, float XOffset, float YOffset, bool State, float Red, float Green,
                       float Blue, float Rotation, float Scaling, float XScale, float YScale) {
  SpriteRecord& r = Rec(Sprite);
  // Rounded first: an offset beyond the Long range overflows before anything is stored.
  const int32_t xOffset = CLng(XOffset);
  const int32_t yOffset = CLng(YOffset);
  r.ShadowState = State;
  r.ShadowAlpha = Alpha;
  // Whole pixels along the screen axes, added after placement; they do not turn with the sprite or
  // its shadow.
  r.ShadowXOffset = xOffset;
  r.ShadowYOffset = yOffset;
  r.ShadowRed = Red;
  r.ShadowGreen = Green;
  r.ShadowBlue = Blue;
  r.ShadowRotation = Rotation;
  // Multiplied with each axis scale when drawn: Scaling 0.5 with XScale 2 gives width factor 1.
  // The sprite's own scale and rotation do not enter, so a shadow that should follow them has to
  // be set again.
  r.ShadowScaling = Scaling;
  r.ShadowXScale = XScale;
  r.ShadowYScale = YScale;
}

void Sprite::SetRGB(int32_t Sprite, float R, float G, float B) {
  SpriteRecord& r = Rec(Sprite);
  // Sets the current and the base colour together, so the two agree after this call. GetRGB
  // reports only the current one.
  r.Red = r.BaseRed = R;
  r.Green = r.BaseGreen = G;
  r.Blue = r.BaseBlue = B;
}

KWZRGB Sprite::GetRGB(int32_t Sprite) const {
  const SpriteRecord& r = Rec(Sprite);
  return KWZRGB{r.Red, r.Green, r.Blue};
}

void Sprite::Alpha(int32_t Sprite, float value) { Rec(Sprite).Alpha = value; }
// Kept as a sign, not a flag: -1 is mirrored, and any other value, 0 included, reads as false.
// Flip follows the same rule.
bool Sprite::Mirror(int32_t Sprite) const { return Rec(Sprite).Mirror == -1; }
bool Sprite::Flip(int32_t Sprite) const { return Rec(Sprite).Flip == -1; }
void Sprite::Mirror(int32_t Sprite, bool value) { Rec(Sprite).Mirror = value ? -1 : 1; }
void Sprite::Flip(int32_t Sprite, bool value) { Rec(Sprite).Flip = value ? -1 : 1; }
float Sprite::Alpha(int32_t Sprite) const { return Rec(Sprite).Alpha; }
void Sprite::Blend(int32_t Sprite, bool value) { Rec(Sprite).Blend = value; }
bool Sprite::Blend(int32_t Sprite) const { return Rec(Sprite).Blend; }
int32_t Sprite::Texture(int32_t Sprite) const { return Rec(Sprite).Texture; }
void Sprite::Texture(int32_t Sprite, int32_t value) { Rec(Sprite).Texture = value; }

void Sprite::SetXY(int32_t Sprite, float Xpos, float Ypos) {
  SpriteRecord& r = Rec(Sprite);
  r.X = Xpos;
  r.Y = Ypos;
}

void Sprite::Y(int32_t Sprite, float value) { Rec(Sprite).Y = value; }
float Sprite::Y(int32_t Sprite) const { return Rec(Sprite).Y; }

KWZXY Sprite::GetXY(int32_t Sprite) const {
  const SpriteRecord& r = Rec(Sprite);
  return KWZXY{r.X, r.Y};
}

float Sprite::X(int32_t Sprite) const { return Rec(Sprite).X; }
void Sprite::X(int32_t Sprite, float value) { Rec(Sprite).X = value; }
float Sprite::XScaled(int32_t Sprite) const { return Rec(Sprite).XScaled; }
float Sprite::YScaled(int32_t Sprite) const { return Rec(Sprite).YScaled; }
void Sprite::YScaled(int32_t Sprite, float value) { Rec(Sprite).YScaled = value; }
void Sprite::XScaled(int32_t Sprite, float value) { Rec(Sprite).XScaled = value; }
float Sprite::GetScale(int32_t Sprite) const { return Rec(Sprite).Scaled; }
void Sprite::Scaled(int32_t Sprite, float value) { Rec(Sprite).Scaled = value; }
float Sprite::Scaled(int32_t Sprite) const { return Rec(Sprite).Scaled; }
// Stored as given, without wrapping: 450 reads back as 450.
void Sprite::Rotate(int32_t Sprite, float value) { Rec(Sprite).Rotate = value; }
float Sprite::Rotate(int32_t Sprite) const { return Rec(Sprite).Rotate; }
// The size of the unscaled cell, the same value as Width; XScaled and Scaled are not applied.
int32_t Sprite::GetWidth(int32_t Sprite) const { return Rec(Sprite).Width; }
int32_t Sprite::GetHeight(int32_t Sprite) const { return Rec(Sprite).Height; }
void Sprite::ID2(int32_t Sprite, int32_t value) { Rec(Sprite).ID2 = value; }
void Sprite::ID1(int32_t Sprite, int32_t value) { Rec(Sprite).ID1 = value; }
int32_t Sprite::ID2(int32_t Sprite) const { return Rec(Sprite).ID2; }
int32_t Sprite::ID1(int32_t Sprite) const { return Rec(Sprite).ID1; }

void Sprite::SetAllToIntPixel() {
  for (SpriteRecord& r : kwz::SpriteLayer().SpriteTable) {
    // Rounds down, not towards zero, so -1.5 becomes -2 and sprites shift the same way on both
    // sides of the origin. The loop takes the whole table, sprites that are off included.
    r.X = std::floor(r.X);
    r.Y = std::floor(r.Y);
  }
}

}  // namespace kwz
