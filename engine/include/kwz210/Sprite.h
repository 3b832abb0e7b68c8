#pragma once
// The sprite table: the public face of the engine-wide sprites. The class keeps nothing
// of its own; every member works on the shared table, so all Sprite objects see the
// same sprites. Members stand in their interface slot order.
//
// Every member takes sprite indexes 1..SpriteTotal and user slots 1..10; an index outside
// raises error 9 before anything is written (Zorder (let) alone ignores a bad index).
// Ranges StartSprite..EndSprite are inclusive and walked upward; a range whose start lies
// past its end is empty and checks nothing.
#include <cstdint>
#include <string>

#include <kwz210/Export.h>
#include <kwz210/Object.h>
#include <kwz210/Types.h>

namespace kwz {

class KWZ_API Sprite {
 public:
  explicit Sprite(ServiceKey) {}

  // A point at an offset from the sprite's position; with LatchRotate the offset turns
  // with the sprite's rotation (clockwise on screen).
  KWZXY GetOffsetPosition(int32_t Sprite, float XOffset, float YOffset, bool LatchRotate = false) const;
  void Hits(int32_t Sprite, int32_t value);
  int32_t Hits(int32_t Sprite) const;
  // Takes Amount off the hit count; True when fewer than 1 remain.
  bool HitsDecrement(int32_t Sprite, int32_t Amount);
  // Copies CopyFrom's whole record and user slots over every sprite of CopyStart..CopyEnd.
  // The draw order list is left alone, so the targets keep their places in it.
  void Copy(int32_t CopyFrom, int32_t CopyStart, int32_t CopyEnd);
  float Data(int32_t Sprite, int32_t id) const;
  std::string DataString(int32_t Sprite, int32_t id) const;
  void Data(int32_t Sprite, int32_t id, float value);
  void DataString(int32_t Sprite, int32_t id, const std::string& value);
  bool Enabled(int32_t Sprite) const;
  // The frame passes, called once a frame between Scene.Begin and Scene.Render. Sprites
  // are visited in draw order (the ZList) unless said otherwise; an off sprite counts
  // down its Delay, an on sprite takes its movement, animation and timer steps and is
  // drawn (particles under it, shadow, the sprite with its shake, particles over it) at
  // its position minus the map camera plus the map's draw-area origin.
  // Updates StartingSprite..EndingSprite in index order and draws nothing but the
  // particles of a sprite that goes off.
  void RenderEngine(int32_t StartingSprite, int32_t EndingSprite);
  int32_t SrcY(int32_t Sprite) const;
  int32_t YFrame(int32_t Sprite) const;
  void YFrame(int32_t Sprite, int32_t value);
  void XFrame(int32_t Sprite, int32_t value);
  int32_t XFrame(int32_t Sprite) const;
  int32_t SrcX(int32_t Sprite) const;
  int32_t Height(int32_t Sprite) const;
  // The cell size alone: the collision box keeps its size.
  void Height(int32_t Sprite, int32_t value);
  void Width(int32_t Sprite, int32_t value);
  int32_t Width(int32_t Sprite) const;
  void SrcY(int32_t Sprite, int32_t value);
  void SrcX(int32_t Sprite, int32_t value);
  // Switches the sprite off. ClearEngineDelay cancels a pending delayed start;
  // TurnOffParticle stops its emitter. The movement engine stays selected.
  void TurnOff(int32_t Sprite, bool ClearEngineDelay = true, bool TurnOffParticle = true);
  // Flips the on flag only: no reset, the delay untouched.
  void Enabled(int32_t Sprite, bool value);
  // Moves by the step and carries the orbit and wave anchor along.
  void AddToPos(int32_t Sprite, float XDir, float YDir, bool WithDelta = false);
  void AddToPosWrapRange(int32_t StartSprite, int32_t EndSprite, float XDir, float YDir, float XMin, float YMin,
                         float XMax, float YMax, bool WithDelta = false);
  // Activates the sprite showing map tile MapTile (rounded) at its top-left (Xpos, Ypos).
  void SetMapTileToSprite(float MapTile, int32_t Sprite, float Xpos, float Ypos);
  void AddToPosRange(int32_t StartSprite, int32_t EndSprite, float XDir, float YDir, bool WithDelta = false);
  // Moves by the step, then clamps X and Y into the box.
  void AddToPosLimit(int32_t Sprite, float XDir, float YDir, float XMin, float YMin, float XMax, float YMax,
                     bool WithDelta = false);
  void AddToPosLimitRange(int32_t StartSprite, int32_t EndSprite, float XDir, float YDir, float XMin, float YMin,
                          float XMax, float YMax, bool WithDelta = false);
  // One random index of the range: it when on and passing the ID filters, else 0.
  int32_t Get1OnRandomRange(int32_t StartSprite, int32_t EndSprite, int32_t WithID1 = -1, int32_t WithID2 = -1) const;
  // The lowest sprite of the range that is off, not waiting to come on and passes the
  // ID filters (below 0 matches all); 0 when none.
  int32_t Get1AvailableRange(int32_t StartSprite, int32_t EndSprite, int32_t WithID1 = -1,
                             int32_t WithID2 = -1) const;
  int32_t Get1Available(int32_t WithID1 = -1, int32_t WithID2 = -1) const;
  // Between the sprites' centres (unscaled cells).
  float GetDistanceBetweenSprites(int32_t Sprite1, int32_t Sprite2) const;

  // Builds the sprite state anew: `SpriteTotal` empty sprites with their user slots, an
  // animation table of one empty entry and the initial draw order. A count below 1 or
  // one too large to hold raises error 5 and leaves the state as it was.
  void Init(int32_t SpriteTotal = 100);
  // Initial draw order: sprite 1 in front, sprite SpriteTotal at the back.
  void ResetZorder();
  // Stores the position and cell, switches the sprite on (or leaves it off) and resets
  // every other property; the collision box takes the new cell size.
  void Activate(int32_t Sprite, float Xpos, float Ypos, int32_t Texture, int32_t SrcX, int32_t SrcY, int32_t XFrame,
                int32_t YFrame, int32_t FrameWidth, int32_t FrameHeight, bool OriginTopLeft = true,
                bool Enabled = true);
  // One more copy of the sprite (and its shadow) at screen position (Xpos, Ypos): no
  // camera, no shake, no particles.
  void RenderCopyOf(int32_t Sprite, float Xpos, float Ypos);
  // Draws every sprite that is on, stepping nothing but their particles and shake. The
  // argument is accepted for compatibility: the particles are always drawn.
  void RenderFast(bool RenderParticles = true);
  // The sprites StartingSprite..EndingSprite (by index, in draw order): update, then
  // draw; a Delay that runs out shows the sprite in this same frame.
  void RenderSprites(int32_t StartingSprite, int32_t EndingSprite);
  void RenderSprite(int32_t Sprite);
  // Render: the full pass. A sprite whose Delay runs out is on from the next frame.
  void Render();
  // The cell (and texture); frame numbers and collision box stay.
  void SetFrameAndTexture(int32_t Sprite, int32_t SrcX, int32_t SrcY, int32_t Width, int32_t Height,
                          int32_t Texture);
  void SetFrame(int32_t Sprite, int32_t SrcX, int32_t SrcY, int32_t Width, int32_t Height);
  // howmanysorts steps of the incremental sort by the key that sortmethod selects (0..7).
  void Sort(int32_t sortmethod, int32_t howmanysorts);
  // Complete sort by Scaled, smallest at the back; equal scales keep their order.
  void SortScaled();
  // Moves Sprite to layer `layer` (1 = front); an index or layer outside the table is ignored.
  void Zorder(int32_t Sprite, int32_t layer);
  int32_t Zorder(int32_t Sprite) const;
  // Offsets are rounded to whole pixels.
  void SetShadow(int32_t Sprite, float Alpha, float XOffset, float YOffset, bool State = true, float Red = 0,
                 float Green = 0, float Blue = 0, float Rotation = 0, float Scaling = 1.0f, float XScale = 1,
                 float YScale = 1);
  // Sets the colour drawn and the base copy that colour effects restore.
  void SetRGB(int32_t Sprite, float R, float G, float B);
  // The colour drawn (which a running effect may have changed), not the base copy.
  KWZRGB GetRGB(int32_t Sprite) const;
  void Alpha(int32_t Sprite, float value);
  bool Mirror(int32_t Sprite) const;
  bool Flip(int32_t Sprite) const;
  void Mirror(int32_t Sprite, bool value);
  void Flip(int32_t Sprite, bool value);
  float Alpha(int32_t Sprite) const;
  void Blend(int32_t Sprite, bool value);
  bool Blend(int32_t Sprite) const;
  int32_t Texture(int32_t Sprite) const;
  void Texture(int32_t Sprite, int32_t value);
  void SetXY(int32_t Sprite, float Xpos, float Ypos);
  void Y(int32_t Sprite, float value);
  float Y(int32_t Sprite) const;
  // Moves by the step, then wraps: past a bound the sprite lands exactly on the other one.
  void AddToPosWrap(int32_t Sprite, float XDir, float YDir, float XMin, float YMin, float XMax, float YMax,
                    bool WithDelta = false);
  KWZXY GetXY(int32_t Sprite) const;
  float X(int32_t Sprite) const;
  void X(int32_t Sprite, float value);
  // Y (X) += value x Delta; the anchor stays.
  void YAdd(int32_t Sprite, float value);
  void XAdd(int32_t Sprite, float value);
  float XScaled(int32_t Sprite) const;
  float YScaled(int32_t Sprite) const;
  void YScaled(int32_t Sprite, float value);
  void XScaled(int32_t Sprite, float value);
  float GetScale(int32_t Sprite) const;
  void Scaled(int32_t Sprite, float value);
  float Scaled(int32_t Sprite) const;
  void Rotate(int32_t Sprite, float value);
  float Rotate(int32_t Sprite) const;
  int32_t GetInitializedTotal() const;
  int32_t GetHowManyOn() const;
  // The sprites on whose ID2 (ID1) is exactly id; -1 here is an ordinary value.
  int32_t GetHowManyOnWithID2(int32_t id) const;
  int32_t GetHowManyOnWithID1(int32_t id) const;
  // Whole compass degrees from Sprite1's centre toward Sprite2's: 90 right, 360 up.
  float GetAngleBetweenSprites(int32_t Sprite1, int32_t Sprite2) const;
  // WithEngineDelay: a sprite waiting out its delay counts as on.
  bool IsAnyOfTheseOn(int32_t StartSprite, int32_t EndSprite, bool WithEngineDelay = false) const;
  bool IsAllOfTheseOn(int32_t StartSprite, int32_t EndSprite, bool WithEngineDelay = false) const;
  int32_t GetWidth(int32_t Sprite) const;
  int32_t GetHeight(int32_t Sprite) const;
  void ID2(int32_t Sprite, int32_t value);
  void ID1(int32_t Sprite, int32_t value);
  int32_t ID2(int32_t Sprite) const;
  int32_t ID1(int32_t Sprite) const;
  void TurnOffAll(bool ClearEngineDelay = true, bool TurnOffParticle = true);
  // Floors every sprite's position to whole pixels, on or off.
  void SetAllToIntPixel();

};

}  // namespace kwz
