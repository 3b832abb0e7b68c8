#pragma once
// The display: a window (or desktop full screen), the off-screen frame target of
// ScreenWidth x ScreenHeight that every draw goes into, and its presentation scaled to
// the window with the aspect kept. This is the engine's whole view of the graphics
// system; nothing above the platform layer sees the library behind it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <kwz210/Types.h>
#include "platform/Image.h"

namespace kwz::platform {

enum class BlendMode : uint8_t {
  Normal,    // source alpha, inverse source alpha
  Additive,  // source alpha, one
};

// A texture on the renderer. Static textures are made from an Image; streaming ones are
// rewritten every frame (video); target ones can be drawn into.
// Clients see it as the public TextureObject (its size).
class GpuTexture : public TextureObject {};

struct IntRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// The one sprite draw: the source rectangle of a texture, scaled about the rectangle's
// top-left corner (a negative scale mirrors), rotated by Angle radians about Center (in
// scaled pixels from that corner; a positive angle turns counter-clockwise on screen, so
// 3*pi/2 is a quarter turn clockwise), then moved by (X, Y). Color modulates colour and
// alpha.
struct QuadDraw {
  const GpuTexture* Texture = nullptr;
  IntRect Source;
  float ScaleX = 1, ScaleY = 1;
  float CenterX = 0, CenterY = 0;
  float Angle = 0;
  float X = 0, Y = 0;
  uint32_t Color = 0xFFFFFFFF;
  BlendMode Blend = BlendMode::Normal;
};

// A draw through a 2x3 affine matrix: a point (u, v) of the source rectangle, counted
// in pixels from its top-left corner, lands at (M11 u + M21 v + Dx, M12 u + M22 v + Dy).
struct AffineDraw {
  const GpuTexture* Texture = nullptr;
  IntRect Source;
  float M11 = 1, M12 = 0, M21 = 0, M22 = 1, Dx = 0, Dy = 0;
  uint32_t Color = 0xFFFFFFFF;
  BlendMode Blend = BlendMode::Normal;
};

// A pre-transformed vertex: screen position, ARGB colour and texture coordinates 0..1.
struct ScreenVertex {
  float X = 0, Y = 0;
  uint32_t Color = 0xFFFFFFFF;
  float U = 0, V = 0;
};

// How a run of vertices makes triangles: every three (List), each vertex with the two
// before it (Strip), or each pair of neighbours with the first vertex (Fan).
enum class Topology : uint8_t { List, Strip, Fan };

enum class DeviceStatus { Ok, Lost, NotReset };

// How quads reach the renderer: one copy call each, or gathered into triangle batches.
// Auto takes whichever measured faster on the renderer in use.
enum class QuadPath : uint8_t { Auto, Copy, Geometry };

struct DisplayConfig {
  int32_t Width = 640;
  int32_t Height = 480;
  bool Windowed = true;
  bool Vsync = true;
  std::string Title = "kwz210";
  QuadPath Quads = QuadPath::Auto;
  // The window's icon; none: the system's own.
  std::shared_ptr<const Image> Icon{};
  // Windowed: where the window's client area lies on the desktop, and whether it is
  // maximised; no place: centred at the frame's size.
  std::optional<IntRect> Place{};
  bool Maximized = false;
};

// A display made in place of another (a device restore, a second start) takes over the
// window as the player left it: title and icon always, place and maximising when both
// are windowed with frames of one size.
void CarryWindowOver(const DisplayConfig& before, DisplayConfig& next);

// A mode the display offers for full screen.
struct DisplayMode {
  int32_t Width = 0, Height = 0, BitDepth = 0, RefreshRate = 0;
  bool operator==(const DisplayMode&) const = default;
};

// The classic modes (640x480, 800x600, 1024x768 at 16, 24 and 32 bits) followed by the
// desktop's own, each with the desktop's refresh rate (60 when it is unknown).
std::vector<DisplayMode> ListDisplayModes();

class Display {
 public:
  // Opens the window and its renderer. Throws std::runtime_error with the reason when
  // no display can be had. A choice that could not be had as asked (the OpenGL display
  // failing, an unknown KWZ_DISPLAY) is said on standard error and, one line each, to
  // warn for the caller's own log.
  static std::unique_ptr<Display> Create(const DisplayConfig& config,
                                         const std::function<void(const std::string&)>& warn = {});
  virtual ~Display() = default;

  virtual int32_t Width() const = 0;   // of the frame target
  virtual int32_t Height() const = 0;
  virtual bool Windowed() const = 0;
  // The renderer in use ("software", "opengl", ...) and the quad path chosen for it.
  virtual std::string RendererName() const = 0;
  virtual QuadPath Quads() const = 0;
  // The largest texture side the renderer takes; 0 when it sets no limit of its own.
  virtual int32_t MaxTextureSize() const { return 0; }

  // Textures: 32-bit ARGB, filtered linearly. Creation throws std::runtime_error when
  // the renderer refuses; an image of another size than the texture throws
  // std::invalid_argument in UpdateTexture.
  virtual std::unique_ptr<GpuTexture> CreateTexture(const Image& image) = 0;
  virtual std::unique_ptr<GpuTexture> CreateStreamingTexture(int32_t width, int32_t height) = 0;
  virtual std::unique_ptr<GpuTexture> CreateTargetTexture(int32_t width, int32_t height) = 0;
  virtual void UpdateTexture(GpuTexture& texture, const Image& image) = 0;
  // The pixels of a target texture, or of the frame target when texture is null. The
  // frame target is opaque: its pixels always read with alpha 255.
  virtual Image ReadPixels(const GpuTexture* texture = nullptr) = 0;

  // Where draws go: a target texture, or the frame target when null. Changing the target
  // lifts the clip.
  virtual void SetRenderTarget(GpuTexture* target) = 0;
  // Limits draws and clears to a rectangle of the current target (in its own pixels,
  // right and bottom excluded); nullopt: all of it.
  virtual void SetClip(const std::optional<IntRect>& clip) = 0;
  // Fills the clip (or the whole target) with the colour, blending nothing.
  virtual void Clear(uint32_t argb) = 0;

  // Draws, kept in the order they are given. A texture made before the last Reset, or by
  // another display, draws nothing.
  virtual void Draw(const QuadDraw& draw) = 0;
  virtual void Draw(const AffineDraw& draw) = 0;
  // Triangles in screen pixels, untextured when texture is null (the colour alone).
  virtual void DrawTriangles(std::span<const ScreenVertex> vertices, const GpuTexture* texture,
                             BlendMode blend, Topology shape = Topology::List) = 0;
  // A line through the points in turn (two points: one line), each segment in the
  // colour of its first point.
  virtual void DrawLines(std::span<const ScreenVertex> points, BlendMode blend) = 0;

  // Shows the frame target in the window, scaled with the aspect kept (the letterbox of
  // Letterbox.h: centred on whole pixels, nearest sampling at a whole scale), every colour
  // multiplied by gamma: 1 leaves the frame as it is, 0 shows black, above 1 brightens
  // with each channel clamped at full (gamma is taken in 0..8; not a number counts as 1).
  virtual void Present(float gamma = 1.0f) = 0;

  // Device loss: after the renderer reports its targets or device reset the display is
  // Lost while the window is minimized and NotReset once it can be re-created; a test
  // may force a state (nullopt ends the forcing).
  virtual DeviceStatus Status() = 0;
  virtual void ForceStatus(std::optional<DeviceStatus> status) = 0;
  // Re-creates the renderer and the frame target (cleared to black) after a loss and
  // ends the loss; every texture must then be made again. False when no renderer could
  // be had.
  virtual bool Reset() = 0;

  // Window.
  virtual void SetTitle(const std::string& title) = 0;
  virtual void SetIcon(std::shared_ptr<const Image> /*icon*/) {}
  // The settings the display was made with, the window's as they are now (title, icon,
  // place, maximised).
  virtual DisplayConfig Config() const { return {}; }
  virtual bool Minimized() const = 0;
  // Where the frame shows on the desktop, in screen pixels (right and bottom excluded):
  // the window's client area less the letterbox's bars. None without a window.
  virtual std::optional<IntRect> FrameOnDesktop() const { return std::nullopt; }
  // A window position in frame pixels, through the scaling and borders of Present.
  virtual void WindowToFrame(int32_t windowX, int32_t windowY, float& frameX, float& frameY) const = 0;
};

}  // namespace kwz::platform
