#pragma once
// The quad workload the draw benchmarks share, and its bare SDL loops: N 32x32 quads,
// turned by whole degrees, tinted, alpha blended, moved every frame, 640x480, vsync off.
// A benchmark lists its own paths beside the bare ones; RunQuadBenchmark runs them in
// turn within each round (so that the load of a shared machine falls on all of them
// alike), on the software renderer under SDL's dummy video driver and, when DISPLAY names
// an X server, on OpenGL, each in a child process (SDL picks its video driver once per
// process), and prints medians with each measured path set against the fastest bare loop
// of its own sampling.
#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "QuadSequence.h"

namespace kwz::bench {

constexpr int kWidth = 640, kHeight = 480, kSize = 32;

// A 32x32 picture, ARGB rows top to bottom: a gradient, a see-through border and
// half-transparent corners.
inline std::vector<uint32_t> QuadPicture() {
  std::vector<uint32_t> pixels(static_cast<size_t>(kSize * kSize));
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const bool border = x == 0 || y == 0 || x == kSize - 1 || y == kSize - 1;
      const bool corner = (x < 6 || x >= kSize - 6) && (y < 6 || y >= kSize - 6);
      const uint32_t alpha = border ? 0 : corner ? 0x80 : 0xFF;
      pixels[static_cast<size_t>(y * kSize + x)] =
          alpha << 24 | static_cast<uint32_t>(x * 8) << 16 | static_cast<uint32_t>(y * 8);
    }
  }
  return pixels;
}

// One quad: where it starts, how it moves each frame, its turn and its tint.
struct Quad {
  int x0, y0, dx, dy;
  int degrees;
  uint8_t a, r, g, b;
};

inline std::vector<Quad> MakeQuads(int n) {
  std::vector<Quad> quads(static_cast<size_t>(n));
  QuadSequence sequence;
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

// A way of drawing N quads a frame: prepare builds what it needs for N, frame draws one.
// A measured path is set against the fastest bare one of the same sampling.
struct Path {
  std::string name;
  std::string sampling;  // "linear" or "nearest"
  bool measured = false;
  std::function<void(const std::vector<Quad>&)> prepare;
  std::function<void(const std::vector<Quad>&, int)> frame;
};

// The bare SDL side: a window of its own, drawn straight to.
class BareQuads {
 public:
  BareQuads() {
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    window_ = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight, 0);
    if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr) return;
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSize, kSize);
    const std::vector<uint32_t> picture = QuadPicture();
    SDL_UpdateTexture(texture_, nullptr, picture.data(), kSize * 4);
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
  }
  ~BareQuads() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  BareQuads(const BareQuads&) = delete;
  BareQuads& operator=(const BareQuads&) = delete;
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

  // The four bare loops: a copy per quad and one geometry call, each linear and nearest.
  // SDL's software triangle rasteriser samples nearest whatever the texture asks.
  std::vector<Path> Paths(const std::string& renderer) {
    const std::string triangles = renderer == "software" ? "nearest" : "linear";
    return {
        {"bare, SDL_RenderCopyExF per quad, linear", "linear", false, [](const auto&) {},
         [this](const auto& q, int f) { CopyFrame(q, f, SDL_ScaleModeLinear); }},
        {"bare, one SDL_RenderGeometry, linear", triangles, false, [](const auto&) {},
         [this](const auto& q, int f) { GeometryFrame(q, f, SDL_ScaleModeLinear); }},
        {"bare, SDL_RenderCopyExF per quad, nearest", "nearest", false, [](const auto&) {},
         [this](const auto& q, int f) { CopyFrame(q, f, SDL_ScaleModeNearest); }},
        {"bare, one SDL_RenderGeometry, nearest", "nearest", false, [](const auto&) {},
         [this](const auto& q, int f) { GeometryFrame(q, f, SDL_ScaleModeNearest); }},
    };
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

namespace quads_detail {

constexpr double kMinSeconds = 0.5;
constexpr int kMinFrames = 3;
// Frames warmed whatever they take: the software display keeps a turn it meets again in
// the next frame, so its kept turns are made by the third frame and not in the measured ones.
constexpr int kLeastWarmFrames = 3;
// Time warmed whatever the frames, so that nothing the path before left weighs on this
// one. An engine here runs on the virtual clock: on the system clock its Delta stretch
// sleeps away a frame faster than the average of the last ten, and after a slower
// workload that average falls only over a few hundred milliseconds, or never settles on a
// loaded machine whose sleeps overrun.
constexpr std::chrono::milliseconds kWarmTime{600};

inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

inline double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

struct Measured {
  double quadsPerSecond = 0;
  double quadsPerCpuSecond = 0;    // of the whole process: renderer threads included
  double allocationsPerFrame = 0;  // C++ allocations of the program, not SDL's own
};

// One path at one size: frames until enough time has passed.
inline Measured Measure(const Path& path, const std::vector<Quad>& quads) {
  path.prepare(quads);
  // Warm: textures uploaded, batches grown, kept turns made.
  const auto warm = std::chrono::steady_clock::now();
  for (int f = 0; f < kLeastWarmFrames || std::chrono::steady_clock::now() - warm < kWarmTime; ++f) {
    path.frame(quads, 0);
  }
  const long allocations = g_allocations.load();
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
          static_cast<double>(g_allocations.load() - allocations) / frames};
}

inline std::string LoadAverage() {
  double load[3] = {0, 0, 0};
  if (getloadavg(load, 3) != 3) return "unknown";
  char text[64];
  std::snprintf(text, sizeof text, "%.2f %.2f %.2f", load[0], load[1], load[2]);
  return text;
}

// rates[path][size]: one figure a round.
using Rates = std::map<size_t, std::map<int, std::vector<double>>>;

// Medians, each measured path with its ratio to the fastest bare loop of its sampling.
inline void PrintTable(const char* title, const std::vector<Path>& paths, const std::vector<int>& sizes,
                       Rates& rates) {
  std::printf("\n%s\n| path |", title);
  for (int n : sizes) std::printf(" N=%d |", n);
  std::printf("\n|---|");
  for (size_t i = 0; i < sizes.size(); ++i) std::printf("---|");
  std::printf("\n");
  for (size_t p = 0; p < paths.size(); ++p) {
    std::printf("| %s |", paths[p].name.c_str());
    for (int n : sizes) {
      const double rate = Median(rates[p][n]);
      if (!paths[p].measured) {
        std::printf(" %.0fk |", rate / 1000);
        continue;
      }
      double best = 0;
      for (size_t b = 0; b < paths.size(); ++b) {
        if (!paths[b].measured && paths[b].sampling == paths[p].sampling) best = std::max(best, Median(rates[b][n]));
      }
      std::printf(" %.0fk (%.2fx) |", rate / 1000, best > 0 ? rate / best : 0.0);
    }
    std::printf("\n");
  }
}

// Runs this program again for one renderer, with the environment that renderer needs.
inline int RunChild(const std::string& renderer, const std::vector<std::string>& args) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (renderer == "software") {
      setenv("SDL_VIDEODRIVER", "dummy", 1);
    } else {
      unsetenv("SDL_VIDEODRIVER");
    }
    std::vector<std::string> own = {"quads", "--renderer=" + renderer};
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

}  // namespace quads_detail

// Measures `paths` round after round for each size on one renderer and prints the tables.
// `heading` names what ran (the renderer and, for instance, the engine's display).
inline void MeasurePaths(const std::string& heading, const std::vector<Path>& paths, int rounds,
                         const std::vector<int>& sizes, const char* note) {
  using namespace quads_detail;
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
        if (paths[p].measured) mostAllocations = std::max(mostAllocations, m.allocationsPerFrame);
      }
    }
  }
  std::printf("\n%s, medians of %d interleaved rounds\n", heading.c_str(), rounds);
  std::printf("load average before: %s, after: %s\n", loadBefore.c_str(), LoadAverage().c_str());
  PrintTable("quads per second", paths, sizes, rates);
  PrintTable("quads per second of the process's processor time", paths, sizes, cpuRates);
  std::printf("most C++ allocations in a measured frame: %.1f\n", mostAllocations);
  std::printf("(x: against the fastest bare loop with the same sampling%s)\n", note);
  std::fflush(stdout);
}

// The program's main: parses [--renderer=software|opengl] [--rounds=N] [--sizes=A,B,...]
// and calls run(renderer, rounds, sizes) for one renderer, or for each in a child of its own.
using RendererRun = std::function<int(const std::string&, int, const std::vector<int>&)>;

inline int RunQuadBenchmark(int argc, char** argv, const RendererRun& run) {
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
  if (!renderer.empty()) {
    // Vsync off for every side, and the renderer asked for by name.
    setenv("SDL_RENDER_VSYNC", "0", 1);
    setenv("SDL_RENDER_DRIVER", renderer.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return run(renderer, rounds, sizes);
  }
  int failed = quads_detail::RunChild("software", passOn);
  if (std::getenv("DISPLAY") != nullptr) failed |= quads_detail::RunChild("opengl", passOn);
  return failed;
}

}  // namespace kwz::bench
