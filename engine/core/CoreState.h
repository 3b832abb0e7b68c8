#pragma once
// The core's part of the shared engine state. The engine's classes hold almost nothing of
// their own: they are views over the state, which every service reads and writes. The
// root puts the one state of each thread together from the core's, the sprites' and the
// maps' parts; the core reaches only its own, through State().
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <kwz210/Clock.h>
#include <kwz210/Types.h>
#include "core/AnimationTable.h"
#include "core/DrawTables.h"
#include "core/IndexedTable.h"
#include "core/UpperLayers.h"

namespace kwz {

namespace platform {
class Display;
struct DisplayConfig;
class GpuTexture;
class Image;
class Input;
class Mixer;
class SoundVoice;
class FontCache;
class MusicStream;
class VideoStream;
}  // namespace platform

// A texture slot: the texture, whether it holds one, its file name and colour key, and
// the CPU copy of its pixels (for saving, read-back, copies and device-loss recovery).
struct TextureSlot {
  std::shared_ptr<platform::GpuTexture> texture;
  bool loaded = false;
  std::string fileName;
  int32_t colorKey = 0;
  std::shared_ptr<platform::Image> pixels;
};

struct ClipViewportRecord {
  int32_t X = 0, Y = 0, Width = 0, Height = 0;
  float MinZ = 0, MaxZ = 1;
};

struct SourceRectLong {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// The software cursor drawn by Scene.Render, set by Mouse.Activate and Mouse.Animate.
struct CursorRecord {
  bool Enabled = false;
  int32_t Texture = 0;
  int32_t SrcX = 0, SrcY = 0;
  int32_t Width = 0, Height = 0;
  int32_t SrcXOffset = 0, SrcYOffset = 0;  // the animation's source origin
  int32_t FrameX = 0, FrameY = 0;          // the animation frame's grid column and row
  int32_t AnimIndex = 0;
  float Frame = 1.0f;
  float AnimSpeed = 0;
  int32_t AnimMode = 0;  // 0 still, 1 repeat, 2 play once
  int32_t Alpha = 255;
  bool Blend = false;
  bool Shadow = false;
  int32_t ShadowAlpha = 0;
  float ShadowX = 0, ShadowY = 0;
};

// The font the last system-font text draw asked for.
struct TextFontRecord {
  std::string Name;
  int32_t Size = 0;
  bool Bold = false;
  bool Italic = false;
};

struct TimerEntry {
  int32_t Elapsed = 0;
  int32_t Enabled = 0;
  int32_t Interval = 0;
};

// A sound slot: its buffer and what a pause saved of it.
struct SoundSlot {
  std::shared_ptr<platform::SoundVoice> Buffer;
  int32_t Position = 0;  // bytes, saved by a pause
  bool Looping = false;  // the last play looped
  bool Loaded = false;
  int32_t Volume = 0;  // 0..100 as last set
  int32_t Pan = 0;     // 0..100 as last set
};

// A copy of the duplicate ring.
struct SoundCopy {
  std::shared_ptr<platform::SoundVoice> Buffer;
  int32_t Position = 0;  // bytes, saved by a pause
  bool InUse = false;    // started at least once
};

inline constexpr int32_t SoundSlotCount = 64;

// The map's camera and where its draw area lies on screen. The map writes it; the
// sprites, particles and explosions draw relative to it and the mouse's sprite tests
// look through it, so it lives here, below them all.
struct MapViewRecord {
  float X = 0, Y = 0;                // the map pixel at the draw area's top-left
  int32_t ScreenX = 0, ScreenY = 0;  // the screen pixel where the draw area begins
};

// The core's part of the state: settings, device, frame timing, input, sound, text and
// the tables the core services keep.
struct CoreState {
  // The layers above, as the overlay sees them; null when the core runs without them.
  // Set by the root, and kept by the core's reset: it is how the state is put together.
  const UpperLayers* Above = nullptr;

  // The clock in force (null: the default one, made on first use) and the engine's one
  // random sequence.
  std::shared_ptr<Clock> ClockInForce;
  uint32_t RandomState = 0x2545F491u;

  // Settings.
  std::string MediaPath;
  bool LogState = false;
  int32_t ScreenWidth = 0, ScreenHeight = 0;
  int32_t ColorBitDepth = 0;
  int32_t RefreshRate = 0;
  bool Windowed = false;
  int32_t FocusWindow = 0;
  int32_t DeviceWindow = 0;
  bool EnableDepthStencil = false;
  int32_t DepthStencilFormat = 0;
  bool TripleBuffered = false;
  bool FlipImmediate = false;
  bool ExclusiveMouse = false;
  int32_t MaxTextures = 0;
  bool ShowLogo = false;

  // The device: the window, its off-screen frame target and its renderer.
  std::shared_ptr<platform::Display> Display;
  // The window's settings between the release of a display and the making of the next
  // in a device restore, so that the player gets the window back as it was.
  std::shared_ptr<platform::DisplayConfig> KeptWindow;
  bool SceneOpen = false;  // between Scene.Begin and Scene.Render
  bool SpriteOpen = false; // the sprite batch is open (HookStart closes it)
  bool AdditiveBlend = false;  // the destination blend left set by the last drawer
  int32_t ClearFlags = 0;
  int32_t ClearColor = 0;
  ClipViewportRecord ClipViewport;
  int32_t WhiteColor = 0;
  double Pi = 0, TwoPi = 0;

  // The transform of transformed draws.
  std::array<float, 16> SpriteTransform{};

  // Texture slots 1..MaxTextures (index 0 unused).
  std::vector<TextureSlot> TextureSlots;

  // Frame and timing.
  float Delta = 0;
  std::array<int32_t, 11> FrameTimeRing{};  // 1..10
  int32_t FrameRingIndex = 0;
  int32_t FrameTime = 0;
  uint32_t LastFrameTime = 0;
  int32_t FrameCount = 0;
  uint32_t LastFpsTime = 0;
  int32_t FramesPerSecond = 0;
  int32_t FrameRateLimit = 0, FrameInterval = 0;
  uint32_t NextFrameTime = 0;
  bool SceneInfo = false;
  std::string SceneInfoText;
  bool GammaFading = false;
  float GammaFadeValue = 0, GammaFadeEnd = 0, GammaFadeSpeed = 0;
  float GammaFactor = 1.0f;  // the ramp applied when the frame is presented
  bool FlashOn = false;
  float FlashSpeed = 0, FlashRed = 0, FlashGreen = 0, FlashBlue = 0;

  // Interval timers 0..100.
  std::array<TimerEntry, 101> TimerTable{};
  int32_t TimerCount = 0;
  uint32_t TimerLastTick = 0;
  int32_t TimerElapsed = 0;

  // Input.
  std::shared_ptr<platform::Input> InputDevices;
  std::array<uint8_t, 256> KeyboardState{};
  float MouseX = 0, MouseY = 0;
  float MouseSpeed = 0;
  int32_t MouseDeltaX = 0, MouseDeltaY = 0, MouseDeltaZ = 0;
  int32_t MouseButtons = 0;
  float MouseMinX = 0, MouseMaxX = 0, MouseMinY = 0, MouseMaxY = 0;
  CursorRecord Cursor;
  std::array<bool, 2> GamePadPresent{};
  int32_t GamePadCount = 0;
  std::array<int32_t, 3> GamePadButtonCount{};  // 1..2

  // Sound and music.
  std::shared_ptr<platform::Mixer> Mixer;
  bool SoundOn = false;
  bool SoundMute = false;
  std::array<SoundSlot, SoundSlotCount + 1> SoundSlots;  // 1..64
  std::vector<SoundCopy> SoundCopies;                    // 1..CopyCount
  int32_t CopyCount = 0, CopyCursor = 0;
  std::shared_ptr<platform::MusicStream> Music;
  std::string MusicName;  // as Music.Load was given it, for the log
  float MusicLength = 0;
  float MusicStartPosition = 0;
  bool MusicPlaying = false, MusicLooping = false, MusicMute = false;
  float MusicVolumeSetting = 0;
  float MusicBalanceSetting = 0;
  float MusicRate = 0;
  bool AutoPlayOn = false;
  int32_t PlaylistCurrent = 0, PlaylistFirst = 0, PlaylistLast = 0;
  std::string PlaylistExtension, PlaylistFile;

  // System-font text: the glyph cache (made by the first draw), the font, rectangle and
  // format of the last draw.
  std::shared_ptr<platform::FontCache> Fonts;
  TextFontRecord TextFontDesc;
  SourceRectLong TextRect;
  int32_t TextFormat = 0;

  // Lookup tables.
  std::array<float, 721> RadianTable{};
  std::array<float, 721> HeadingTable{};
  std::array<int32_t, 361> DirectionIndexTable{};
  std::array<int32_t, 721> DegreeWrapTable{};
  float DirectionX = 0, DirectionY = 0;

  // Animations 1..AnimTotal, loaded by the sprite system and played by sprites and the
  // cursor. The count is the table's own size.
  IndexedTable<AnimRecord> AnimTable;
  int32_t AnimTotal() const { return AnimTable.Last(); }

  MapViewRecord MapView;

  // Bitmap fonts 1..16 and texture effects 1..64 (index 0 unused).
  std::array<FontRecord, 17> FontTable{};
  std::array<TextureFxSlot, 65> TextureFxSlots{};

  // High scores 1..10.
  std::array<std::string, 11> HighScoreNames;
  std::array<int32_t, 11> HighScoreValues{};

  // Files extracted by FileUnPack and Pak.UnPack, deleted by Terminate.
  std::vector<std::string> TempFileList;

  // Screenshots taken since the library was loaded.
  int32_t ScreenShotCount = 0;
};

// The core's part of the calling thread's engine state. Defined by the root, which holds
// the whole.
CoreState& State();

}  // namespace kwz
