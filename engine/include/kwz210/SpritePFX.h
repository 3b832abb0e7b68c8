#pragma once
// Particle emitters and explosions. Every sprite carries one emitter inside its record;
// explosions live in engine-wide rings, apart from sprites. The class keeps nothing of its
// own: every object sees the same emitters, rings and default particle texture.
#include <cstdint>

#include <kwz210/Export.h>
#include <kwz210/Object.h>
#include <kwz210/Types.h>

namespace kwz {

class KWZ_API SpritePFX {
 public:
  explicit SpritePFX(ServiceKey) {}

  // Stores the default particle texture and builds the explosion rings afresh, each ring
  // holding HowManyExplosionsToWrap slots. A size below 0, or a pool too large to hold,
  // raises error 5 and leaves the rings as they were.
  void Init(int32_t Texture = 1, int32_t HowManyExplosionsToWrap = 50, int32_t HowManyExplosionIndexes = 2);
  void Texture(int32_t value);
  int32_t Texture() const;

  // Switches the emitter on with built-in style 1..46; a Style of 0 or below leaves it off.
  void ParticleOn(int32_t Sprite, float Style, float XOffset, float YOffset, bool OnTop, float ScaleSize,
                  float Total, float Delay, bool Blend = false, float AlphaFadingScale = 1.0f,
                  float ShrinkingScale = 1.0f, float Red = 255.0f, float Green = 255.0f, float Blue = 255.0f,
                  float XScale = 1.0f, float YScale = 1.0f, bool RandomPlacement = false,
                  float RandomPlacementScale = 1.0f, float XSpeedStart = 0, float XSpeedThrust = 0,
                  float YSpeedStart = 0, float YSpeedThrust = 0, bool LeaveOn = false);
  void ParticleOnCustom(int32_t Sprite, KWZCustomParticleDef Style, float XOffset, float YOffset, bool OnTop,
                        float ScaleSize, float Total, float Delay, bool Blend, int32_t TextureIndex, int32_t SrcX,
                        int32_t SrcY, int32_t Width, int32_t Height, float AlphaStart, float AlphaFadingDir,
                        float ScalingDir, float Red = 255.0f, float Green = 255.0f, float Blue = 255.0f,
                        float XScale = 1.0f, float YScale = 1.0f, bool RandomPlacement = false,
                        float RandomPlacementScale = 1.0f, float XSpeedStart = 0, float XSpeedThrust = 0,
                        float YSpeedStart = 0, float YSpeedThrust = 0, bool RandomColor = false,
                        bool RandomRotate = false, float RotateDir = 0, bool RandomRotateStartDir = false,
                        bool LeaveOn = false);
  // Particles held behind the sprite, turning with it.
  void ParticleOnCustomRotateWithRails(int32_t Sprite, float XOffset, float YOffset, bool OnTop, float ScaleSize,
                                       float Total, float Delay, bool Blend, int32_t TextureIndex, int32_t SrcX,
                                       int32_t SrcY, int32_t Width, int32_t Height, float AlphaStart,
                                       float AlphaFadingDir, float ScalingDir, float Red = 255.0f,
                                       float Green = 255.0f, float Blue = 255.0f, float MovementSpeed = 1.0f,
                                       bool RandomColor = false, bool RandomRotate = false, float RotateDir = 0,
                                       bool RandomRotateStartDir = false, bool LeaveOn = false);
  // Particles thrown backwards from the sprite's heading, then left to move freely.
  void ParticleOnCustomRotateWithTrails(int32_t Sprite, float XOffset, float YOffset, bool OnTop, float ScaleSize,
                                        float Total, float Delay, bool Blend, int32_t TextureIndex, int32_t SrcX,
                                        int32_t SrcY, int32_t Width, int32_t Height, float AlphaStart,
                                        float AlphaFadingDir, float ScalingDir, float Red = 255.0f,
                                        float Green = 255.0f, float Blue = 255.0f, float MovementSpeed = 1.0f,
                                        bool RandomColor = false, bool RandomRotate = false, float RotateDir = 0,
                                        bool RandomRotateStartDir = false, bool LeaveOn = false);
  // The emitter off; its particles vanish at once.
  void ParticleOff(int32_t Sprite);
  // Entries in use, held to 1..100 (the block has 100).
  void ParticleTotal(int32_t Sprite, int32_t value);
  int32_t ParticleTotal(int32_t Sprite) const;
  void ParticleAlphaDirection(int32_t Sprite, float value);
  float ParticleAlphaDirection(int32_t Sprite) const;
  void ParticleScaleDirection(int32_t Sprite, float value);
  float ParticleScaleDirection(int32_t Sprite) const;

  // Starts an explosion of built-in style 1..90 in the next slot of ring Index. A Red,
  // Green or Blue above -1 replaces that channel of every node.
  void Explosion(int32_t Style, float Xpos, float Ypos, float SizeScale = 1.0f, float SpeedScale = 1.0f,
                 float StartDelay = 0, bool Blend = false, int32_t Red = -1, int32_t Green = -1, int32_t Blue = -1,
                 int32_t Index = 1);
  // An explosion of the caller's own image: TotalNodes (held to 1..200) random cells of a
  // horizontal strip of SrcFrames cells.
  void ExplosionCustom(float Xpos, float Ypos, int32_t TextureIndex, int32_t SrcX, int32_t SrcY, int32_t SrcWidth,
                       int32_t SrcHeight, int32_t SrcFrames, int32_t TotalNodes, int32_t RandomPosWidth,
                       int32_t RandomPosHeight, bool RotateTowardLaunch, bool NoMovement, float YGravityScale,
                       float FadeDir, float ScalingDir, float SizeScale, float SpeedScale,
                       float RotateSpeed, bool Blend, int32_t Red = 255, int32_t Green = 255,
                       int32_t Blue = 255, float StartDelay = 0, int32_t NodeStartDelay = 0,
                       int32_t NodeDuration = 4000, int32_t ExplosionDuration = 4000, int32_t Index = 1);
  // One node that plays animation AnimIndex of the animation table.
  void ExplosionCustomAnim(float Xpos, float Ypos, float AnimIndex, float AnimSpeed, float ScaleStart = 1.0f,
                           float ScaleDir = 0, float AlphaStart = 255.0f, float AlphaDir = 0, bool Blend = true,
                           int32_t Red = 255, int32_t Green = 255, int32_t Blue = 255, bool RandomRotateStart = false,
                           float RotateDir = 0, float StartDelay = 0, float BorderOffset = 0, int32_t Index = 1);
  // Steps and draws every explosion of ring Index; once a frame per ring in use.
  void RenderExplosions(int32_t Index = 1);
  // Ends every explosion of ring Index at once.
  void ExplosionsOff(int32_t Index = 1);
};

}  // namespace kwz
