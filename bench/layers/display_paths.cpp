// The platform's displays alone against the bare SDL loops of the same work on the same
// renderer: the SDL renderer's display with its quad path forced (one copy per quad, or
// triangle batches), the figures its choice of path for each renderer rests on; on
// OpenGL, the engine's own OpenGL display too. One more row draws copies whose turns are
// new every frame, so that the software display never meets a turn it has kept: the
// cost of a turn made anew.
//   display_paths [--renderer=software|opengl] [--rounds=3] [--sizes=1000,10000,50000]
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "../QuadWorkload.h"
#include "platform/Display.h"
#include "platform/Image.h"

namespace {

using namespace kwz::bench;
namespace platform = kwz::platform;

class DisplayLoop {
 public:
  // kind: "sdl" or "gl", as KWZ_DISPLAY names them.
  DisplayLoop(const char* kind, platform::QuadPath path) {
    setenv("KWZ_DISPLAY", kind, 1);
    platform::DisplayConfig config;
    config.Width = kWidth;
    config.Height = kHeight;
    config.Vsync = false;
    config.Quads = path;
    try {
      display_ = platform::Display::Create(config);
      platform::Image picture(kSize, kSize);
      const std::vector<uint32_t> argb = QuadPicture();
      for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) picture.At(x, y) = argb[static_cast<size_t>(y * kSize + x)];
      }
      texture_ = display_->CreateTexture(picture);
    } catch (const std::exception&) {
      display_.reset();
    }
  }
  bool Ok() const { return texture_ != nullptr; }
  std::string Name() const { return display_ ? display_->RendererName() : "none"; }

  // fresh: every quad a thousandth of a degree further turned each frame drawn so, off
  // whole degrees, so that no turn is ever met twice.
  void Frame(const std::vector<Quad>& quads, int frame, bool fresh) {
    SDL_PumpEvents();
    display_->Clear(0xFF000000);
    platform::QuadDraw d;
    d.Texture = texture_.get();
    d.Source = {0, 0, kSize, kSize};
    d.CenterX = d.CenterY = kSize / 2.0f;
    for (const Quad& q : quads) {
      d.X = PosX(q, frame);
      d.Y = PosY(q, frame);
      const double degrees = q.degrees + (fresh ? 0.5 + 0.001 * static_cast<double>(freshFrames_) : 0.0);
      d.Angle = static_cast<float>(-degrees * std::numbers::pi / 180.0);  // counter-clockwise
      d.Color = static_cast<uint32_t>(q.a) << 24 | static_cast<uint32_t>(q.r) << 16 |
                static_cast<uint32_t>(q.g) << 8 | q.b;
      display_->Draw(d);
    }
    display_->Present();
    freshFrames_ += fresh;
  }

 private:
  int64_t freshFrames_ = 0;
  std::unique_ptr<platform::Display> display_;
  std::unique_ptr<platform::GpuTexture> texture_;
};

int RunRenderer(const std::string& renderer, int rounds, const std::vector<int>& sizes) {
  BareQuads bare;
  DisplayLoop copies("sdl", platform::QuadPath::Copy), triangles("sdl", platform::QuadPath::Geometry);
  std::unique_ptr<DisplayLoop> own;
  if (renderer != "software") own = std::make_unique<DisplayLoop>("gl", platform::QuadPath::Auto);
  if (!bare.Ok() || !copies.Ok() || !triangles.Ok() || (own && !own->Ok())) {
    std::fprintf(stderr, "%s: a display or the bare renderer could not start: %s\n", renderer.c_str(),
                 SDL_GetError());
    return 1;
  }
  const std::string triangleSampling = renderer == "software" ? "nearest" : "linear";
  std::vector<Path> paths = {
      {"display alone, forced to one copy per quad", "linear", true, [](const auto&) {},
       [&](const auto& q, int f) { copies.Frame(q, f, false); }},
      {"display alone, one copy per quad, every turn new each frame", "linear", true, [](const auto&) {},
       [&](const auto& q, int f) { copies.Frame(q, f, true); }},
      {"display alone, forced to triangle batches", triangleSampling, true, [](const auto&) {},
       [&](const auto& q, int f) { triangles.Frame(q, f, false); }},
  };
  if (own) {
    paths.push_back({"display alone, the engine's own OpenGL display", "linear", true, [](const auto&) {},
                     [&](const auto& q, int f) { own->Frame(q, f, false); }});
  }
  for (Path& p : bare.Paths(renderer)) paths.push_back(std::move(p));
  MeasurePaths(renderer + " renderer (SDL display: " + copies.Name() + ")", paths, rounds, sizes,
               renderer == "software" ? "; the software renderer's triangles sample nearest whatever is asked" : "");
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return RunQuadBenchmark(argc, argv, RunRenderer); }
