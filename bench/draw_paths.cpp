// Quads per second of the engine's draw paths against bare SDL loops doing the same
// work on the same renderer (the workload and the bare loops are in QuadWorkload.h).
// The engine paths go through the public API (Scene.Begin, the draws, Scene.Render): one
// Bob.Render per quad, one Texture.Render per quad, and a sprite table drawn by
// Sprite.Render. Each is set against the fastest bare loop with its own sampling: linear,
// as turned quads are.
//
// On the software renderer the engine keeps a turned copy met again in the next frame
// ready-turned, so its rows draw plain copies of SDL's own turned pixels where the bare
// loop turns every quad anew (display_paths shows the cost of a turn never kept).
//
// The engine runs on the virtual clock, each frame 16 ms after the last, as the other
// engine benchmarks do. On the system clock its Delta stretch sleeps away a frame faster
// than the average of the last ten, and the sleep counts here as drawing: the first
// engine row after a slower size (Bob.Render at N=1,000) read as much as a quarter below
// the same quads through Texture.Render, and whichever row came first paid it.
//
// Without arguments it runs the software renderer under SDL's dummy video driver and,
// when DISPLAY names an X server, the OpenGL renderer, each in a child process of its
// own. On OpenGL the engine runs on its own OpenGL display unless KWZ_DISPLAY names
// another (KWZ_DISPLAY=sdl: SDL's OpenGL renderer).
//   draw_paths [--renderer=software|opengl] [--rounds=3] [--sizes=1000,10000,50000]
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "PictureFile.h"
#include "QuadWorkload.h"
#include <kwz210/Bob.h>
#include <kwz210/Clock.h>
#include <kwz210/KwazelEngine.h>
#include <kwz210/Scene.h>
#include <kwz210/Sprite.h>
#include <kwz210/Texture.h>

namespace {

namespace fs = std::filesystem;
using namespace kwz::bench;

// The engine side, started through its public API in a scratch folder.
class Engine {
 public:
  explicit Engine(const fs::path& folder) : folder_(folder) {
    fs::create_directories(folder_);
    WriteTga(folder_ / "quad.tga", kSize, kSize, QuadPicture());
    clock_->SetFrameStep(16);
    engine_.Path(folder_.string() + "/");
    ok_ = engine_.Init(0, kWidth, kHeight, 32, true, 0, false, false, 80, false, false, 8, false) &&
          engine_.Texture()->Load(1, (folder_ / "quad.tga").string(), 0, true);
    if (ok_) engine_.Scene()->FrameRate(0);
  }
  ~Engine() {
    engine_.Terminate();
    kwz::UseClock(nullptr);
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  bool Ok() const { return ok_; }

  void PrepareBobs(const std::vector<Quad>& quads) {
    bobs_.assign(quads.size(), kwz::Bob());
    for (size_t i = 0; i < quads.size(); ++i) {
      const Quad& q = quads[i];
      kwz::Bob& b = bobs_[i];
      b.Texture(1);
      int32_t x = 0, y = 0, w = kSize, h = kSize;
      b.TextureRect(x, y, w, h);
      b.RotateAsDegree(true);
      b.Rotate(static_cast<float>(q.degrees));
      b.Alpha(q.a);
      b.Red(q.r);
      b.Green(q.g);
      b.Blue(q.b);
    }
  }
  void BobFrame(const std::vector<Quad>& quads, int frame) {
    auto scene = engine_.Scene();
    scene->Begin();
    for (size_t i = 0; i < quads.size(); ++i) {
      kwz::Bob& b = bobs_[i];
      b.X(PosX(quads[i], frame));
      b.Y(PosY(quads[i], frame));
      b.Render();
    }
    scene->Render();
  }

  void TextureFrame(const std::vector<Quad>& quads, int frame) {
    auto scene = engine_.Scene();
    auto texture = engine_.Texture();
    scene->Begin();
    for (const Quad& q : quads) {
      texture->Render(1, 0, 0, kSize, kSize, PosX(q, frame), PosY(q, frame), q.a, q.r, q.g, q.b,
                      static_cast<float>(q.degrees));
    }
    scene->Render();
  }

  void PrepareSprites(const std::vector<Quad>& quads) {
    auto sprite = engine_.Sprite();
    sprite->Init(static_cast<int32_t>(quads.size()));
    for (size_t i = 0; i < quads.size(); ++i) {
      const Quad& q = quads[i];
      const auto s = static_cast<int32_t>(i + 1);
      sprite->Activate(s, PosX(q, 0), PosY(q, 0), 1, 0, 0, 0, 0, kSize, kSize, true);
      sprite->Rotate(s, static_cast<float>(q.degrees));
      sprite->SetRGB(s, q.r, q.g, q.b);
      sprite->Alpha(s, q.a);
    }
  }
  void SpriteFrame(const std::vector<Quad>& quads, int frame) {
    auto scene = engine_.Scene();
    auto sprite = engine_.Sprite();
    scene->Begin();
    // Sprite 1 is drawn in front, so the table is filled back to front.
    for (size_t i = 0; i < quads.size(); ++i) {
      const auto s = static_cast<int32_t>(quads.size() - i);
      sprite->X(s, PosX(quads[i], frame));
      sprite->Y(s, PosY(quads[i], frame));
    }
    sprite->Render();
    scene->Render();
  }

 private:
  fs::path folder_;
  // Installed before the engine starts.
  std::shared_ptr<kwz::VirtualClock> clock_ = kwz::UseVirtualClock(1000);
  kwz::KwazelEngine engine_;
  bool ok_ = false;
  std::vector<kwz::Bob> bobs_;
};

int RunRenderer(const std::string& renderer, int rounds, const std::vector<int>& sizes) {
  if (renderer != "software") setenv("KWZ_DISPLAY", "gl", 0);
  const char* display = std::getenv("KWZ_DISPLAY");
  Engine engine(fs::temp_directory_path() / ("kwz-draw-paths-" + std::to_string(::getpid())));
  BareQuads bare;
  if (!engine.Ok() || !bare.Ok()) {
    std::fprintf(stderr, "%s: the engine or the bare renderer could not start: %s\n", renderer.c_str(),
                 SDL_GetError());
    return 1;
  }
  std::vector<Path> paths = {
      {"engine, Bob.Render per quad", "linear", true,
       [&](const auto& q) { engine.PrepareBobs(q); }, [&](const auto& q, int f) { engine.BobFrame(q, f); }},
      {"engine, Texture.Render per quad", "linear", true, [](const auto&) {},
       [&](const auto& q, int f) { engine.TextureFrame(q, f); }},
      {"engine, sprite table + Sprite.Render", "linear", true,
       [&](const auto& q) { engine.PrepareSprites(q); }, [&](const auto& q, int f) { engine.SpriteFrame(q, f); }},
  };
  for (Path& p : bare.Paths(renderer)) paths.push_back(std::move(p));
  const std::string chosen = display != nullptr ? display : "sdl";
  MeasurePaths(renderer + " renderer (engine display: " + chosen + ")",
               paths, rounds, sizes,
               renderer == "software" ? "; the software renderer's triangles sample nearest whatever is asked" : "");
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return RunQuadBenchmark(argc, argv, RunRenderer); }
