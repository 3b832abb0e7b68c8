#pragma once
// The engine-wide values of the particle and explosion service: the default particle
// texture and the explosion rings. Explosions are not tied to sprites; each ring is a
// fixed set of records that new explosions overwrite oldest first.
#include <cstdint>

#include "core/Bool16.h"
#include "core/IndexedTable.h"

namespace kwz {

// One textured piece of an explosion.
struct ExplosionNode {
  int32_t NodeKind = 0;  // 0 plain, 1 plays an animation
  float SrcX = 0, SrcY = 0, Width = 0, Height = 0;
  float X = 0, Y = 0;  // centre, world pixels
  float XSpeed = 0, XThrust = 0, YSpeed = 0, YThrust = 0;
  float Scale = 0, ScaleDir = 0;
  float Rotation = 0, RotationDir = 0;
  float Alpha = 0, AlphaDir = 0;
  float Life = 0;   // ms left once started (plain nodes)
  float Delay = 0;  // ms before the node starts
  int32_t Red = 0, Green = 0, Blue = 0;
  float AnimIndex = 0, AnimPosition = 0, AnimSpeed = 0;
  float XFrame = 0, YFrame = 0;
  Bool16 Active;
};

inline constexpr int32_t kMaxExplosionNodes = 200;

struct ExplosionRecord {
  float NodeCount = 0;  // nodes 1..NodeCount are in use
  IndexedArray<ExplosionNode, 0, kMaxExplosionNodes> Nodes;  // node 0 is never used
  float StartDelay = 0;
  Bool16 Active;
  float TimeLeft = 0;
  Bool16 Blend;
  int32_t Texture = 0;
  float FrameGap = 0;  // pixels between animation cells
};

// One explosion index: its ring of records and the slot used last (0: none yet).
struct ExplosionRing {
  IndexedTable<ExplosionRecord> Slots;
  int32_t WrapCounter = 0;
};

struct EffectsState {
  int32_t Texture = 0;  // default particle texture slot; 0 until SpritePFX.Init
  IndexedTable<ExplosionRing> Rings;  // 1..HowManyExplosionIndexes
};

}  // namespace kwz
