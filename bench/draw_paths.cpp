// Quads per second of the engine's draw paths against bare SDL loops doing the same
// work on the same renderer: N 32x32 quads, turned by whole degrees, tinted, alpha
// blended, moved every frame, 640x480, vsync off. Engine paths go through the public
// API (Scene.Begin, the draws, Scene.Render): one Bob.Render per quad, one
// Texture.Render per quad, and a sprite table drawn by Sprite.Render. Bare loops draw
// straight to the window: one SDL_RenderCopyExF per quad, or one SDL_RenderGeometry for
// the frame, each with linear and with nearest sampling. Two more rows draw through the
// platform display alone with its quad path forced (one copy per quad, or triangle
// batches): the figures its choice of path for each renderer rests on.
//
// On the software renderer the display keeps a turned copy met again in the next frame
// ready-turned, so the engine rows draw plain copies of SDL's own turned pixels where the
// bare loop turns every quad anew; the display row whose turns are new every frame shows
// the cost of a turn never kept.
//
// Every path runs in turn within each of three rounds, and the medians are reported,
// so that the load of a shared machine falls on all of them alike. Each engine path is
// set against the fastest bare loop with its own sampling: linear, as turned quads are.
//
// Without arguments it runs the software renderer under SDL's dummy video driver and,
// when DISPLAY names an X server, the OpenGL renderer, each in a child process of its
// own (SDL picks its video driver once per process). The engine runs on the display it
// picks itself: KWZ_DISPLAY=sdl or KWZ_DISPLAY=gl chooses for the OpenGL run.
//   draw_paths [--renderer=software|opengl] [--rounds=3] [--sizes=1000,10000,50000]
// Stays on the engine's layers: it sets the platform display against bare SDL loops.
#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "QuadSequence.h"
#include "AllocationCounter.h"
#include <kwz210/Bob.h>
#include <kwz210/KwazelEngine.h>
#include <kwz210/Scene.h>
#include <kwz210/Sprite.h>
#include <kwz210/Texture.h>
#include "core/CoreState.h"
#include "platform/Display.h"
#include "platform/Image.h"
#include "platform/ImageCodec.h"
#include "platform/Paths.h"

namespace {

namespace fs = std::filesystem;
using kwz::platform::Image;

constexpr int kWidth = 640, kHeight = 480, kSize = 32;
constexpr double kMinSeconds = 0.5;
constexpr int kMinFrames = 3;
constexpr int kWarmFrames = 12;
// Frames warmed whatever they take: the software display keeps a turn it meets again in
// the next frame, so its kept turns are made by the third frame and not in the measured ones.
constexpr int kLeastWarmFrames = 3;
constexpr std::chrono::milliseconds kWarmTime{600};

// A 32x32 picture with a gradient, a see-through border and half-transparent corners.
Image Picture() {
  Image image(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const bool border = x == 0 || y == 0 || x == kSize - 1 || y == kSize - 1;
      const bool corner = (x < 6 || x >= kSize - 6) && (y < 6 || y >= kSize - 6);
      const uint32_t alpha = border ? 0 : corner ? 0x80 : 0xFF;
      image.At(x, y) = alpha << 24 | static_cast<uint32_t>(x * 8) << 16 | static_cast<uint32_t>(y * 8);
    }
  }
  return image;
}

// One quad: where it starts, how it moves each frame, its turn and its tint.
struct Quad {
  int x0, y0, dx, dy;
  int degrees;
  uint8_t a, r, g, b;
};

std::vector<Quad> MakeQuads(int n) {
  std::vector<Quad> quads(static_cast<size_t>(n));
  kwz::bench::QuadSequence sequence;
  auto next = [&sequence] { return sequence.Next(); };
  for (Quad& q : quads) {
    q.x0 = static_cast<int>(next() % (kWidth - kSize));
    q.y0 = static_cast<int>(next() % (kHeight - kSize));
    q.dx = static_cast<int>(next() % 7) - 3;
    q.dy = static_cast<int>(next() % 7) - 3;
    q.degrees = static_cast<int>(next() % 360);
    q.a = static_cast<uint8_t>(128 + next() % 128);
    q.r = static_cast<uint8_t>(next());
    q.g = static_cast<uint8_t>(next());
    q.b = static_cast<uint8_t>(next());
  }
  return quads;
}

// Where a quad is in a frame: whole pixels, wrapping inside the window.
inline int Wrap(int v, int range) { return ((v % range) + range) % range; }
inline float PosX(const Quad& q, int frame) { return static_cast<float>(Wrap(q.x0 + q.dx * frame, kWidth - kSize)); }
inline float PosY(const Quad& q, int frame) { return static_cast<float>(Wrap(q.y0 + q.dy * frame, kHeight - kSize)); }

// A way of drawing N quads a frame: Prepare builds what it needs for N, Frame draws one.
struct Path {
  std::string name;
  std::string sampling;  // "linear" or "nearest": what the fastest bare loop is chosen by
  bool engine = false;
  std::function<void(const std::vector<Quad>&)> prepare;
  std::function<void(const std::vector<Quad>&, int)> frame;
};

// The bare SDL side: a window of its own, drawn straight to.
class Bare {
 public:
  Bare() {
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    window_ = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight, 0);
    if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr) return;
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSize, kSize);
    const Image image = Picture();
    SDL_UpdateTexture(texture_, nullptr, image.Pixels().data(), kSize * 4);
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
  }
  ~Bare() {
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  Bare(const Bare&) = delete;
  Bare& operator=(const Bare&) = delete;
  bool Ok() const { return texture_ != nullptr; }

  void CopyFrame(const std::vector<Quad>& quads, int frame, SDL_ScaleMode sampling) {
    Begin(sampling);
    const SDL_Rect src{0, 0, kSize, kSize};
    const SDL_FPoint center{kSize / 2.0f, kSize / 2.0f};
    for (const Quad& q : quads) {
      SDL_SetTextureColorMod(texture_, q.r, q.g, q.b);
      SDL_SetTextureAlphaMod(texture_, q.a);
      const SDL_FRect dst{PosX(q, frame), PosY(q, frame), kSize, kSize};
      SDL_RenderCopyExF(renderer_, texture_, &src, &dst, q.degrees, &center, SDL_FLIP_NONE);
    }
    SDL_RenderPresent(renderer_);
  }

  void GeometryFrame(const std::vector<Quad>& quads, int frame, SDL_ScaleMode sampling) {
    Begin(sampling);
    vertices_.clear();
    indices_.clear();
    SDL_SetTextureColorMod(texture_, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture_, 255);
    const float h = kSize / 2.0f;
    for (const Quad& q : quads) {
      // Clockwise on screen (y down) by the quad's degrees, about its centre.
      const double turn = q.degrees * std::numbers::pi / 180.0;
      const auto c = static_cast<float>(std::cos(turn)), s = static_cast<float>(std::sin(turn));
      const float cx = PosX(q, frame) + h, cy = PosY(q, frame) + h;
      const SDL_Color color{q.r, q.g, q.b, q.a};
      const int base = static_cast<int>(vertices_.size());
      for (int corner = 0; corner < 4; ++corner) {
        const float u = static_cast<float>(corner & 1), v = static_cast<float>(corner >> 1);
        const float px = u * kSize - h, py = v * kSize - h;
        vertices_.push_back({{cx + px * c - py * s, cy + px * s + py * c}, color, {u, v}});
      }
      for (int i : {0, 1, 3, 0, 3, 2}) indices_.push_back(base + i);
    }
    SDL_RenderGeometry(renderer_, texture_, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    SDL_RenderPresent(renderer_);
  }

 private:
  void Begin(SDL_ScaleMode sampling) {
    SDL_PumpEvents();
    SDL_SetTextureScaleMode(texture_, sampling);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

// The platform display alone, with its quad path forced: the figures that choose the
// fastest path for each renderer.
class DisplayLoop {
 public:
  explicit DisplayLoop(kwz::platform::QuadPath path) {
    kwz::platform::DisplayConfig config;
    config.Width = kWidth;
    config.Height = kHeight;
    config.Vsync = false;
    config.Quads = path;
    try {
      display_ = kwz::platform::Display::Create(config);
      texture_ = display_->CreateTexture(Picture());
    } catch (const std::exception&) {
      display_.reset();
    }
  }
  bool Ok() const { return texture_ != nullptr; }

  // fresh: every quad a thousandth of a degree further turned each frame drawn so, off
  // whole degrees, so that no turn is ever met twice (the engine's own turns are whole
  // degrees).
  void Frame(const std::vector<Quad>& quads, int frame, bool fresh) {
    SDL_PumpEvents();
    display_->Clear(0xFF000000);
    kwz::platform::QuadDraw d;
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
  std::unique_ptr<kwz::platform::Display> display_;
  std::unique_ptr<kwz::platform::GpuTexture> texture_;
};

// The engine side, started through its public API in a scratch folder.
class Engine {
 public:
  explicit Engine(const fs::path& folder) : folder_(folder) {
    fs::create_directories(folder_);
    kwz::platform::WriteFileAtomic((folder_ / "quad.png").string(), kwz::platform::EncodePng(Picture()));
    engine_.Path(folder_.string() + "/");
    ok_ = engine_.Init(0, kWidth, kHeight, 32, true, 0, false, false, 80, false, false, 8, false) &&
          engine_.Texture()->Load(1, (folder_ / "quad.png").string(), 0, true);
    if (ok_) engine_.Scene()->FrameRate(0);
  }
  ~Engine() {
    engine_.Terminate();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  bool Ok() const { return ok_; }
  std::string DisplayName() const {
    const auto& display = kwz::State().Display;
    return display ? display->RendererName() : "none";
  }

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
  kwz::KwazelEngine engine_;
  bool ok_ = false;
  std::vector<kwz::Bob> bobs_;
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

struct Measured {
  double quadsPerSecond = 0;
  double quadsPerCpuSecond = 0;  // of the whole process: renderer threads included
  double allocationsPerFrame = 0;  // C++ allocations of the program, not SDL's own
};

// One path at one size: frames until enough time has passed.
Measured Measure(const Path& path, const std::vector<Quad>& quads) {
  path.prepare(quads);
  // Warm: textures uploaded, batches grown, and the engine's ring of the last ten frame
  // times filled with this workload's, so that its Delta stretch no longer pays for the
  // slower path before it.
  const auto warm = std::chrono::steady_clock::now();
  for (int f = 0; f < kWarmFrames && (f < kLeastWarmFrames || std::chrono::steady_clock::now() - warm < kWarmTime); ++f) {
    path.frame(quads, 0);
  }
  const long allocations = kwz::bench::g_allocations.load();
  const double cpuStart = ProcessCpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  int frames = 0;
  double seconds = 0;
  while (frames < kMinFrames || seconds < kMinSeconds) {
    path.frame(quads, ++frames);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double drawn = static_cast<double>(quads.size()) * frames;
  return {drawn / seconds, drawn / (ProcessCpuSeconds() - cpuStart),
          static_cast<double>(kwz::bench::g_allocations.load() - allocations) / frames};
}

std::string LoadAverage() {
  double load[3] = {0, 0, 0};
  if (getloadavg(load, 3) != 3) return "unknown";
  char text[64];
  std::snprintf(text, sizeof text, "%.2f %.2f %.2f", load[0], load[1], load[2]);
  return text;
}

// rates[path][size]: one figure a round.
using Rates = std::map<size_t, std::map<int, std::vector<double>>>;

// Medians, each engine path with its ratio to the fastest bare loop of its sampling.
void PrintTable(const char* title, const std::vector<Path>& paths, const std::vector<int>& sizes, Rates& rates) {
  std::printf("\n%s\n| path |", title);
  for (int n : sizes) std::printf(" N=%d |", n);
  std::printf("\n|---|");
  for (size_t i = 0; i < sizes.size(); ++i) std::printf("---|");
  std::printf("\n");
  for (size_t p = 0; p < paths.size(); ++p) {
    std::printf("| %s |", paths[p].name.c_str());
    for (int n : sizes) {
      const double rate = Median(rates[p][n]);
      if (!paths[p].engine) {
        std::printf(" %.0fk |", rate / 1000);
        continue;
      }
      double best = 0;
      for (size_t b = 0; b < paths.size(); ++b) {
        if (!paths[b].engine && paths[b].sampling == paths[p].sampling) best = std::max(best, Median(rates[b][n]));
      }
      std::printf(" %.0fk (%.2fx) |", rate / 1000, best > 0 ? rate / best : 0.0);
    }
    std::printf("\n");
  }
}

int RunRenderer(const std::string& renderer, int rounds, const std::vector<int>& sizes) {
  // The engine asks for vsync in a window; the hint turns it off, as for the bare loops.
  setenv("SDL_RENDER_VSYNC", "0", 1);
  setenv("SDL_RENDER_DRIVER", renderer.c_str(), 1);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Engine engine(fs::temp_directory_path() / ("kwz-draw-paths-" + std::to_string(::getpid())));
  Bare bare;
  DisplayLoop copies(kwz::platform::QuadPath::Copy), triangles(kwz::platform::QuadPath::Geometry);
  if (!engine.Ok() || !bare.Ok() || !copies.Ok() || !triangles.Ok()) {
    std::fprintf(stderr, "%s: the engine or the bare renderer could not start: %s\n", renderer.c_str(),
                 SDL_GetError());
    return 1;
  }
  // SDL's software triangle rasteriser samples nearest whatever the texture asks.
  const std::string triangleSampling = renderer == "software" ? "nearest" : "linear";
  std::vector<Path> paths = {
      {"engine, Bob.Render per quad", "linear", true,
       [&](const auto& q) { engine.PrepareBobs(q); }, [&](const auto& q, int f) { engine.BobFrame(q, f); }},
      {"engine, Texture.Render per quad", "linear", true, [](const auto&) {},
       [&](const auto& q, int f) { engine.TextureFrame(q, f); }},
      {"engine, sprite table + Sprite.Render", "linear", true,
       [&](const auto& q) { engine.PrepareSprites(q); }, [&](const auto& q, int f) { engine.SpriteFrame(q, f); }},
      {"display alone, forced to one copy per quad", "linear", true, [](const auto&) {},
       [&](const auto& q, int f) { copies.Frame(q, f, false); }},
      {"display alone, one copy per quad, every turn new each frame", "linear", true, [](const auto&) {},
       [&](const auto& q, int f) { copies.Frame(q, f, true); }},
      {"display alone, forced to triangle batches", triangleSampling, true, [](const auto&) {},
       [&](const auto& q, int f) { triangles.Frame(q, f, false); }},
      {"bare, SDL_RenderCopyExF per quad, linear", "linear", false, [](const auto&) {},
       [&](const auto& q, int f) { bare.CopyFrame(q, f, SDL_ScaleModeLinear); }},
      {"bare, one SDL_RenderGeometry, linear", triangleSampling, false,
       [](const auto&) {},
       [&](const auto& q, int f) { bare.GeometryFrame(q, f, SDL_ScaleModeLinear); }},
      {"bare, SDL_RenderCopyExF per quad, nearest", "nearest", false, [](const auto&) {},
       [&](const auto& q, int f) { bare.CopyFrame(q, f, SDL_ScaleModeNearest); }},
      {"bare, one SDL_RenderGeometry, nearest", "nearest", false, [](const auto&) {},
       [&](const auto& q, int f) { bare.GeometryFrame(q, f, SDL_ScaleModeNearest); }},
  };
  const std::string loadBefore = LoadAverage();
  Rates rates, cpuRates;
  double mostAllocations = 0;
  for (int round = 0; round < rounds; ++round) {
    for (int n : sizes) {
      const std::vector<Quad> quads = MakeQuads(n);
      for (size_t p = 0; p < paths.size(); ++p) {
        const Measured m = Measure(paths[p], quads);
        rates[p][n].push_back(m.quadsPerSecond);
        cpuRates[p][n].push_back(m.quadsPerCpuSecond);
        if (paths[p].engine) mostAllocations = std::max(mostAllocations, m.allocationsPerFrame);
      }
    }
  }
  std::printf("\n%s renderer (engine display: %s), medians of %d interleaved rounds\n", renderer.c_str(),
              engine.DisplayName().c_str(), rounds);
  std::printf("load average before: %s, after: %s\n", loadBefore.c_str(), LoadAverage().c_str());
  PrintTable("quads per second", paths, sizes, rates);
  PrintTable("quads per second of the process's processor time", paths, sizes, cpuRates);
  std::printf("most C++ allocations in an engine frame: %.1f\n", mostAllocations);
  std::printf("(x: against the fastest bare loop with the same sampling%s)\n",
              renderer == "software" ? "; the software renderer's triangles sample nearest whatever is asked" : "");
  std::fflush(stdout);
  return 0;
}

// Runs this program again for one renderer, with the environment that renderer needs.
int RunChild(const char* self, const std::string& renderer, const std::vector<std::string>& args) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (renderer == "software") {
      setenv("SDL_VIDEODRIVER", "dummy", 1);
    } else {
      unsetenv("SDL_VIDEODRIVER");
    }
    std::vector<std::string> own = {self, "--renderer=" + renderer};
    own.insert(own.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : own) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv("/proc/self/exe", argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string renderer;
  int rounds = 3;
  std::vector<int> sizes = {1000, 10000, 50000};
  std::vector<std::string> passOn;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--renderer=", 0) == 0) {
      renderer = arg.substr(11);
      continue;
    }
    if (arg.rfind("--rounds=", 0) == 0) {
      rounds = std::max(1, std::atoi(arg.c_str() + 9));
    } else if (arg.rfind("--sizes=", 0) == 0) {
      sizes.clear();
      for (size_t at = 8; at < arg.size();) {
        const size_t comma = std::min(arg.find(',', at), arg.size());
        sizes.push_back(std::max(1, std::atoi(arg.substr(at, comma - at).c_str())));
        at = comma + 1;
      }
    } else {
      std::fprintf(stderr, "usage: %s [--renderer=software|opengl] [--rounds=N] [--sizes=A,B,...]\n", argv[0]);
      return 2;
    }
    passOn.push_back(arg);
  }
  if (!renderer.empty()) return RunRenderer(renderer, rounds, sizes);
  int failed = RunChild(argv[0], "software", passOn);
  if (std::getenv("DISPLAY") != nullptr) failed |= RunChild(argv[0], "opengl", passOn);
  return failed;
}
