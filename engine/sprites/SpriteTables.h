#pragma once
// The sprite system's engine-wide tables: the sprite table and its user data, the
// template and spline tables, the zones and the draw order (the animations it plays live
// with the core). Every sprite service, the map and the mouse tests work on these; none
// keeps sprite data of its own.
#include <cstdint>
#include <string>

#include "core/Bool16.h"
#include <kwz210/Types.h>
#include "core/IndexedTable.h"
#include "sprites/EffectTables.h"

namespace kwz {

// One particle of a sprite's emitter: 15 Singles.
struct ParticleEntry {
  float X = 0, Y = 0;
  float TravelX = 0, TravelY = 0;
  float XSpeed = 0, YSpeed = 0;
  float Scale = 0, ScaleDir = 0;
  float Rotation = 0, RotationDir = 0;
  float Alpha = 0, AlphaDir = 0;
  float Red = 0, Green = 0, Blue = 0;
};

// One cubic segment, in stored order: the stop point comes before its control point.
struct SplineSegmentRecord {
  float StartX = 0, StartY = 0;
  float Bend1X = 0, Bend1Y = 0;
  float StopX = 0, StopY = 0;
  float Bend2X = 0, Bend2Y = 0;
};

// One sprite. The fields keep their documented order and widths; a fresh record is all
// zero (so a sprite switched on without being activated draws nothing visible) and gets
// its working defaults from ResetSpriteRecord when it is activated.
struct SpriteRecord {
  // Identity, position and look.
  int32_t Enabled = 0;      // 1 on, 0 off
  int32_t EngineState = 0;  // per-engine state word
  float X = 0, Y = 0;
  int32_t Zorder = 0;  // layer: 1 front, SpriteTotal back
  Bool16 OriginTopLeft;
  Bool16 Blend;
  uint8_t UpSFXChannel = 0, OverSFXChannel = 0, DownSFXChannel = 0;
  Bool16 ButtonOverPlayed;
  Bool16 ButtonDownPlayed;
  float Red = 0, Green = 0, Blue = 0;
  float BaseRed = 0, BaseGreen = 0, BaseBlue = 0;
  float FlashRed = 0, FlashGreen = 0, FlashBlue = 0;
  Bool16 ShadowState;
  float ShadowAlpha = 0;
  int32_t ShadowXOffset = 0, ShadowYOffset = 0;
  float ShadowRed = 0, ShadowGreen = 0, ShadowBlue = 0;
  float ShadowRotation = 0;
  float ShadowXScale = 0, ShadowYScale = 0;
  float ShadowScaling = 0;
  float XScaled = 0, YScaled = 0;
  float Scaled = 0;
  int32_t Mirror = 0;  // -1 mirrored, 1 not
  int32_t Flip = 0;    // -1 flipped, 1 not

  // Property timers.
  Bool16 ScaleActive;
  float ScaleDir = 0, ScaleMin = 0, ScaleMax = 0, ScaleLength = 0;
  int32_t ScaleStyle = 0;
  Bool16 XScaleActive;
  float XScaleDir = 0;
  float XScaleStartDir = 0;
  float XScaleRandomStep = 0;
  float XScaleMin = 0, XScaleMax = 0, XScaleLength = 0;
  int32_t XScaleStyle = 0;
  Bool16 YScaleActive;
  float YScaleDir = 0, YScaleStartDir = 0, YScaleRandomStep = 0;
  float YScaleMin = 0, YScaleMax = 0, YScaleLength = 0;
  int32_t YScaleStyle = 0;
  float Alpha = 0;
  Bool16 AlphaActive;
  float AlphaDir = 0, AlphaMin = 0, AlphaMax = 0, AlphaLength = 0;
  int32_t AlphaStyle = 0;
  float Rotate = 0;  // degrees
  Bool16 RotateActive;
  float RotateDir = 0, RotateMin = 0, RotateMax = 0, RotateLength = 0;
  int32_t RotateStyle = 0;
  int32_t RotateTargetSprite = 0;
  float RotateLastX = 0, RotateLastY = 0;
  int32_t RotateUpdateStep = 0;

  // Movement engine.
  int32_t EngineType = 0;
  int32_t PendingEngineType = 0;
  int32_t Delay = 0;  // ms before the sprite switches itself on
  float XDir = 0, YDir = 0;
  float EngineCounter = 0;
  float Length = 0;
  float XMin = 0, XMax = 0, YMin = 0, YMax = 0;
  float EngineParam1 = 0, EngineParam2 = 0, EngineParam3 = 0;
  float EngineParam4 = 0, EngineParam5 = 0, EngineParam6 = 0;
  float EngineParam7 = 0, EngineParam8 = 0, EngineParam9 = 0;
  Bool16 EngineFlag;
  Bool16 EngineWrap;
  float TargetX = 0, TargetY = 0;
  int32_t FrameMoveState = 0;
  IndexedArray<int32_t, 0, 8> DirectionAnimIndex;
  IndexedArray<int32_t, 0, 8> DirectionAnimSpeed;
  int32_t DirectionCode = 0;
  int32_t LastDirectionCode = 0;
  float EngineXOffset = 0, EngineYOffset = 0;
  float AnchorX = 0, AnchorY = 0;
  int32_t LatchSprite = 0;
  float LatchXOffset = 0, LatchYOffset = 0;

  // Cell, texture and animation.
  int32_t Texture = 0;
  int32_t SrcX = 0, SrcY = 0;
  int32_t XFrame = 0, YFrame = 0;
  int32_t Width = 0, Height = 0;
  int32_t AnimMode = 0;
  int32_t PausedAnimMode = 0;
  int32_t AnimIndex = 0;
  float Position = 0;  // frame position, 1-based
  float Speed = 0;     // frames per ms
  int32_t NextAnimIndex = 0;
  float NextAnimSpeed = 0;

  // Targets and orbits.
  int32_t TargetSprite = 0;
  float OrbitAngle = 0;
  float OrbitRadius = 0;
  float OrbitRadiusSpeed = 0;
  int32_t OrbitDir = 0;
  float OrbitXOffset = 0, OrbitYOffset = 0;
  int32_t OrbitStyle = 0;
  Bool16 TurnOffWithTarget;

  // Collision and the map's movement box.
  Bool16 CollideEnabled;
  float CollideXOffset = 0, CollideYOffset = 0;
  float CollideWidth = 0, CollideHeight = 0;
  float CollideRadius = 0;
  Bool16 CollideAsCircle;
  float MoveAreaXOffset = 0, MoveAreaYOffset = 0, MoveAreaWidth = 0, MoveAreaHeight = 0;

  // Input engines, identity and hit count.
  Bool16 BillboardWaiting;
  int32_t KeyUp = 0, KeyDown = 0, KeyLeft = 0, KeyRight = 0;
  int32_t ButtonPressed = 0;
  Bool16 ButtonClicked;
  int32_t ID1 = 0, ID2 = 0;
  int32_t Hits = 0;

  // Shake.
  float ShakeVelocity = 0;
  float ShakeSpeed = 0;
  float ShakeTimer = 0;
  float ShakeLength = 0;
  Bool16 Shaking;

  // Particle emitter; its entries live in the record so a sprite needs no other storage.
  float ParticleStyle = 0;  // 0 = emitter off
  float ParticleKind = 0;
  Bool16 ParticleRandomRotate;
  Bool16 ParticleRandomPlacement;
  float ParticleTotal = 0;
  float ParticleCursor = 0;
  float ParticleDelay = 0;
  float ParticleDelayLeft = 0;
  IndexedArray<ParticleEntry, 0, 100> Particles;  // entry 0 is never used
  float ParticleLastX = 0, ParticleLastY = 0;
  float ParticleTexture = 0;
  float ParticleSrcX = 0, ParticleSrcY = 0, ParticleWidth = 0, ParticleHeight = 0;
  int32_t ParticleRed = 0, ParticleGreen = 0, ParticleBlue = 0;
  Bool16 ParticleBlend;
  float ParticleXSpeedStart = 0, ParticleXSpeedThrust = 0;
  float ParticleYSpeedStart = 0, ParticleYSpeedThrust = 0;
  float ParticleScaleStart = 0;
  float ParticleScaleDirection = 0;
  float ParticleRotateDir = 0;
  float ParticleAlphaStart = 0;
  float ParticleAlphaDirection = 0;
  float ParticleXOffset = 0, ParticleYOffset = 0;
  Bool16 ParticleOnTop;
  float ParticleXScale = 0, ParticleYScale = 0;
  float ParticleRandomPlacementScale = 0;
  Bool16 ParticleRandomRotateStartDir;
  Bool16 ParticleRandomColor;
  Bool16 ParticleLeaveOn;

  // Spline cursor.
  SplineSegmentRecord SplineSegment;
  float SplineSpeed = 0;
  float SplineStep = 0;
  Bool16 SplineRepeat;
  Bool16 SplineLeaveOn;
  int32_t SplineFirst = 0, SplineLast = 0, SplineIndex = 0;
  Bool16 SplineMirror;
  Bool16 SplineFlip;
};

// The caller's own values of one sprite, beside its record.
struct SpriteDataRecord {
  IndexedArray<float, 1, 10> Data;
  IndexedArray<std::string, 1, 10> DataString;
};

// A named sprite template.
struct DefineRecord {
  std::string name;
  int32_t Texture = 0;
  int32_t SrcX = 0, SrcY = 0;
  int32_t Width = 0, Height = 0;
  Bool16 OriginTopLeft;
  Bool16 CollideAsBox;
  float CollideXOffset = 0, CollideYOffset = 0;
  int32_t CollideWidth = 0, CollideHeight = 0;
  int32_t CollideRadius = 0;
};

struct SpriteState {
  SpriteState() : DefineTable(0), SplineTable(0) {}

  IndexedTable<SpriteRecord> SpriteTable;    // 1..SpriteTotal
  IndexedTable<SpriteDataRecord> SpriteData;  // same index as SpriteTable
  IndexedTable<int32_t> ZList;               // sprite indexes, drawn from 1 to SpriteTotal
  IndexedTable<DefineRecord, 0> DefineTable;  // 0..DefineTotal, entry 0 unused
  IndexedTable<SplineSegmentRecord, 0> SplineTable;  // 0..SplineTotal, slot 0 never loaded
  // 0..TotalZones; empty until Zone.Init. Zones belong to no sprite, so Sprite.Init keeps them.
  IndexedTable<KWZZoneInfo, 0> ZoneTable;

  // Where the incremental draw-order sort stands; start-up sets it to 1.
  int32_t SortCursor = 1;

  // The drift, pixels per ms, that SpriteEngine.SetMiscAddXY sets and that the direction
  // of travel of a turning sprite, the particles and the explosions add.
  float MiscAddX = 0, MiscAddY = 0;
  // The default particle texture and the explosion rings.
  EffectsState Effects;

  // The counts are the tables' own sizes, so a count can never disagree with its table.
  int32_t SpriteTotal() const { return SpriteTable.Last(); }
  int32_t DefineTotal() const { return DefineTable.Last(); }
  int32_t SplineTotal() const { return SplineTable.Last(); }
  int32_t TotalZones() const { return ZoneTable.Last(); }
};

}  // namespace kwz
