// Quads per second on OpenGL through the engine's public drawing (Bob.Render per quad)
// with each display, against bare SDL loops on SDL's OpenGL renderer: a copy per quad
// (SDL_RenderCopyExF) and one SDL_RenderGeometry call per frame. N tinted, half
// transparent 32x32 quads at whole-degree turns, drawn into an off-screen frame that
// is then presented; vsync off. The contenders take turns, round after round, and each
// reports its median, so that a noisy machine weighs on all of them alike.
//
// Needs an X server with OpenGL: xvfb-run -a -s "-screen 0 1024x768x24" bin/gl_quads [N [name]]
// Stays on the engine's layers: it measures the platform's OpenGL display itself.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include <kwz210/Bob.h>
#include "core/CoreState.h"
#include "core/Globals.h"
#include "core/TextureSetup.h"
#include "platform/Display.h"

namespace {

using kwz::platform::Display;
using kwz::platform::DisplayConfig;
using kwz::platform::Image;

constexpr int kWidth = 640, kHeight = 480, kSize = 32;
constexpr int kRounds = 7, kFrames = 12;

struct Quad {
  float x, y;
  int degrees;
  uint32_t argb;
};

std::vector<Quad> MakeQuads(int n) {
  std::vector<Quad> quads(static_cast<size_t>(n));
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (Quad& q : quads) {
    q.x = static_cast<float>(next() % (kWidth - kSize));
    q.y = static_cast<float>(next() % (kHeight - kSize));
    q.degrees = static_cast<int>(next() % 360);
    q.argb = 0x80000000u | (next() & 0x00FFFFFFu);
  }
  return quads;
}

Image MakeSprite() {
  Image image(kSize, kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      image.At(x, y) = 0xFF000000u | static_cast<uint32_t>(x * 8) << 16 | static_cast<uint32_t>(y * 8);
  return image;
}

double CpuSeconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// What the main thread and all threads spent per quad in the last Rate, in
// microseconds: on llvmpipe the vertex path runs in the main thread, the rasteriser in
// threads of its own.
double lastMainMicros = 0, lastAllMicros = 0;
// C++ allocations per frame in the last Rate (the drivers allocate in C, unseen).
double lastAllocations = 0;

// Quads per second over kFrames frames after one to warm up.
double Rate(int n, const std::function<void()>& frame) {
  frame();
  const auto start = std::chrono::steady_clock::now();
  const double main = CpuSeconds(CLOCK_THREAD_CPUTIME_ID), all = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
  const long allocations = kwz::bench::g_allocations.load();
  for (int i = 0; i < kFrames; ++i) frame();
  lastAllocations = static_cast<double>(kwz::bench::g_allocations.load() - allocations) / kFrames;
  lastMainMicros = (CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - main) * 1e6 / (n * kFrames);
  lastAllMicros = (CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - all) * 1e6 / (n * kFrames);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return n * kFrames / took.count();
}

// The engine through Bob.Render with the display KWZ_DISPLAY picks.
double EngineRate(const std::vector<Quad>& quads, const char* which, std::string& name) {
  setenv("KWZ_DISPLAY", which, 1);
  kwz::CoreState& s = kwz::State();
  DisplayConfig config;
  config.Width = kWidth;
  config.Height = kHeight;
  config.Vsync = false;
  s.Display = Display::Create(config);
  name = s.Display->RendererName();
  s.MaxTextures = 4;
  s.TextureSlots.assign(5, kwz::TextureSlot{});
  kwz::detail::FillSlot(1, MakeSprite());
  std::vector<kwz::Bob> bobs(quads.size());
  for (size_t i = 0; i < quads.size(); ++i) {
    kwz::Bob& b = bobs[i];
    b.Texture(1);
    b.TextureRect(0, 0, kSize, kSize);
    b.X(quads[i].x);
    b.Y(quads[i].y);
    b.RotateAsDegree(true);
    b.Rotate(static_cast<float>(quads[i].degrees));
    b.Alpha(static_cast<float>(quads[i].argb >> 24));
    b.Red(static_cast<float>((quads[i].argb >> 16) & 0xFF));
    b.Green(static_cast<float>((quads[i].argb >> 8) & 0xFF));
    b.Blue(static_cast<float>(quads[i].argb & 0xFF));
  }
  const double rate = Rate(static_cast<int>(quads.size()), [&] {
    s.Display->Clear(0xFF000000);
    for (kwz::Bob& b : bobs) b.Render();
    s.Display->Present();
  });
  s.TextureSlots.clear();
  s.Display.reset();
  return rate;
}

// SDL's OpenGL renderer alone, with its frame target.
class BareFrame {
 public:
  BareFrame() {
    window_ = SDL_CreateWindow("bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight, 0);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE);
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
    sprite_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSize, kSize);
    const Image image = MakeSprite();
    SDL_UpdateTexture(sprite_, nullptr, image.Pixels().data(), kSize * 4);
    SDL_SetTextureBlendMode(sprite_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(sprite_, SDL_ScaleModeLinear);
  }
  ~BareFrame() {
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
  }
  BareFrame(const BareFrame&) = delete;
  BareFrame& operator=(const BareFrame&) = delete;
  SDL_Renderer* Renderer() const { return renderer_; }
  SDL_Texture* SpriteTexture() const { return sprite_; }
  void Begin() {
    SDL_SetRenderTarget(renderer_, frame_);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  void End() {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
  }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* frame_ = nullptr;
  SDL_Texture* sprite_ = nullptr;
};

double BareCopyRate(const std::vector<Quad>& quads) {
  BareFrame bare;
  const SDL_Rect src{0, 0, kSize, kSize};
  const SDL_FPoint center{kSize / 2.0f, kSize / 2.0f};
  return Rate(static_cast<int>(quads.size()), [&] {
    bare.Begin();
    for (const Quad& q : quads) {
      SDL_SetTextureColorMod(bare.SpriteTexture(), static_cast<uint8_t>(q.argb >> 16), static_cast<uint8_t>(q.argb >> 8),
                             static_cast<uint8_t>(q.argb));
      SDL_SetTextureAlphaMod(bare.SpriteTexture(), static_cast<uint8_t>(q.argb >> 24));
      const SDL_FRect dst{q.x, q.y, kSize, kSize};
      SDL_RenderCopyExF(bare.Renderer(), bare.SpriteTexture(), &src, &dst, q.degrees, &center, SDL_FLIP_NONE);
    }
    bare.End();
  });
}

double BareGeometryRate(const std::vector<Quad>& quads) {
  BareFrame bare;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  return Rate(static_cast<int>(quads.size()), [&] {
    bare.Begin();
    vertices.clear();
    indices.clear();
    for (const Quad& q : quads) {
      const double turn = q.degrees * std::numbers::pi / 180;
      const auto c = static_cast<float>(std::cos(turn)), s = static_cast<float>(std::sin(turn));
      const float h = kSize / 2.0f;
      const SDL_Color color{static_cast<uint8_t>(q.argb >> 16), static_cast<uint8_t>(q.argb >> 8),
                            static_cast<uint8_t>(q.argb), static_cast<uint8_t>(q.argb >> 24)};
      const int base = static_cast<int>(vertices.size());
      for (int corner = 0; corner < 4; ++corner) {
        const float u = static_cast<float>(corner & 1), v = static_cast<float>(corner >> 1);
        const float px = u * kSize - h, py = v * kSize - h;
        vertices.push_back({{q.x + h + px * c - py * s, q.y + h + px * s + py * c}, color, {u, v}});
      }
      for (int i : {0, 1, 3, 0, 3, 2}) indices.push_back(base + i);
    }
    SDL_RenderGeometry(bare.Renderer(), bare.SpriteTexture(), vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
    bare.End();
  });
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("DISPLAY") == nullptr) {
    std::fprintf(stderr, "gl_quads needs an X server (xvfb-run -a)\n");
    return 1;
  }
  const int n = argc > 1 ? std::atoi(argv[1]) : 10000;
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  // Video stays up across the turns; windows come and go within it.
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  kwz::State().Pi = std::numbers::pi;
  kwz::BuildTrigTables();
  const auto quads = MakeQuads(n);

  struct Contender {
    std::string name;
    std::function<double()> run;
    std::vector<double> rates;
    std::vector<double> mainMicros;
    std::vector<double> allMicros;
    double allocations = 0;
  };
  std::string glName, sdlName;
  std::vector<Contender> contenders{
      {"engine, KWZ_DISPLAY=gl", [&] { return EngineRate(quads, "gl", glName); }, {}, {}, {}, 0},
      {"engine, KWZ_DISPLAY=sdl", [&] { return EngineRate(quads, "sdl", sdlName); }, {}, {}, {}, 0},
      {"bare SDL_RenderCopyExF", [&] { return BareCopyRate(quads); }, {}, {}, {}, 0},
      {"bare SDL_RenderGeometry", [&] { return BareGeometryRate(quads); }, {}, {}, {}, 0},
  };
  // A second argument keeps the contenders whose name holds it (to profile one alone).
  if (argc > 2) {
    std::erase_if(contenders, [&](const Contender& c) { return c.name.find(argv[2]) == std::string::npos; });
    if (contenders.empty()) return 1;
  }
  for (int round = 0; round < kRounds; ++round) {
    for (Contender& c : contenders) {
      c.rates.push_back(c.run());
      c.mainMicros.push_back(lastMainMicros);
      c.allMicros.push_back(lastAllMicros);
      c.allocations = std::max(c.allocations, lastAllocations);
    }
  }
  std::printf("N = %d quads, %d rounds of %d frames, medians (renderers: gl display \"%s\", sdl display \"%s\")\n",
              n, kRounds, kFrames, glName.c_str(), sdlName.c_str());
  double bestBare = 0;
  for (const Contender& c : contenders) {
    if (c.name.rfind("bare", 0) == 0) bestBare = std::max(bestBare, Median(c.rates));
  }
  for (const Contender& c : contenders) {
    const double median = Median(c.rates);
    std::printf("  %-26s %9.1fk quads/s  (min %.1fk, max %.1fk)  x%.2f of the faster bare loop;"
                " CPU us/quad: main thread %.2f, all %.2f; allocations/frame %.0f\n",
                c.name.c_str(), median / 1000, *std::min_element(c.rates.begin(), c.rates.end()) / 1000,
                *std::max_element(c.rates.begin(), c.rates.end()) / 1000, bestBare > 0 ? median / bestBare : 0.0,
                Median(c.mainMicros), Median(c.allMicros), c.allocations);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return 0;
}
