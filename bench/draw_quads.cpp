// Quads per second through Display::Draw against bare SDL loops doing the same work on
// the same renderer: N tinted, alpha-blended 32x32 quads (turned at random angles, or
// upright). The display draws straight to its window; the bare loops here still go
// through an off-screen target (draw_paths has bare loops that draw to the window).
//
// Runs the software renderer always and the OpenGL renderer when an X server is there
// (xvfb-run -a bench/draw_quads).
// Stays on the engine's layers: it measures the platform display's quad paths themselves.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "QuadSequence.h"
#include "platform/Display.h"

namespace {

using kwz::platform::Display;
using kwz::platform::DisplayConfig;
using kwz::platform::Image;
using kwz::platform::QuadDraw;
using kwz::platform::QuadPath;

// Positions are drawn modulo kWidth - kSize and kHeight - kSize, so an upright quad stays wholly
// in the frame: x runs 0 to 607 and y 0 to 447.
constexpr int kWidth = 640, kHeight = 480, kSize = 32;

// One frame's quads, fixed in advance so that every loop draws exactly the same.
struct Quad {
  // x and y are the top-left corner before turning; the turn is about the quad's centre, and a
  // positive angle turns counter-clockwise on screen.
  float x, y, radians;
  uint32_t argb;
};

// Turned quads at any angle, or upright ones (angle 0).
std::vector<Quad> MakeQuads(int n, bool turned) {
  std::vector<Quad> quads(static_cast<size_t>(n));
  // A new sequence for each call: the same n and turned give the same quads to whichever loop
  // asks.
  kwz::bench::QuadSequence sequence;
  auto next = [&sequence] { return sequence.Next(); };
  for (Quad& q : quads) {
    q.x = static_cast<float>(next() % (kWidth - kSize));
    q.y = static_cast<float>(next() % (kHeight - kSize));
    q.radians = static_cast<float>(next() % 360) * static_cast<float>(std::numbers::pi / 180);
    // The angle is drawn from the sequence even when it is then dropped, so upright runs keep the
    // positions and tints of the turned ones.
    if (!turned) q.radians = 0;
    // Alpha is fixed at 0x80 (128 of 255) and the low 24 bits are the random tint.
    q.argb = 0x80000000u | (next() & 0x00FFFFFFu);
  }
  return quads;
}

// An opaque gradient, red growing to the right and blue downwards. The factor 8 keeps the last
// step within a byte: 31 * 8 = 248, so the bottom-right pixel is 0xFFF800F8.
Image Sprite() {
  Image image(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      image.At(x, y) = 0xFF000000u | static_cast<uint32_t>(x * 8) << 16 | static_cast<uint32_t>(y * 8);
    }
  }
  return image;
}

void UseRenderer(const std::string& name) {
  // SDL reads these hints when a renderer is created, so this has to run before the display or the
  // bare renderer is made. Override priority beats an SDL_RENDER_DRIVER set in the environment.
  SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, name.c_str(), SDL_HINT_OVERRIDE);
  // SDL turns batching off by default when a render driver is named explicitly, as it is above, so
  // it is asked for again.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
}

void DisplayLoop(benchmark::State& state, const std::string& renderer, QuadPath path) {
  UseRenderer(renderer);
  DisplayConfig config;
  config.Width = kWidth;
  config.Height = kHeight;
  config.Vsync = false;
  config.Quads = path;
  std::unique_ptr<Display> display;
  try {
    // Create reports failure by throwing; caught here, it skips this one benchmark and lets the
    // others run.
    display = Display::Create(config);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  auto texture = display->CreateTexture(Sprite());
  // The first argument is the number of quads, the second is 1 for turned and 0 for upright.
  const auto quads = MakeQuads(static_cast<int>(state.range(0)), state.range(1) != 0);
  // One QuadDraw serves the whole run: texture, source and centre are set once, and the loop
  // changes only position, angle and colour. It holds a bare pointer, so the texture must outlive
  // the loop.
  QuadDraw d;
  d.Texture = texture.get();
  d.Source = {0, 0, kSize, kSize};
  d.CenterX = d.CenterY = kSize / 2.0f;
  for (auto _ : state) {
    display->Clear(0xFF000000);
    for (const Quad& q : quads) {
      d.X = q.x;
      d.Y = q.y;
      d.Angle = q.radians;
      d.Color = q.argb;
      display->Draw(d);
    }
    display->Present();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  // The label tells which path the display reports, which is how an Auto run shows what it settled
  // on.
  state.SetLabel(display->RendererName() + (display->Quads() == QuadPath::Copy ? " copy" : " geometry"));
}

// The same frame with SDL alone.
class BareFrame {
 public:
  // Each failed step returns early and leaves the later pointers null. Callers must check Ok()
  // before drawing.
  explicit BareFrame(const std::string& renderer) {
    UseRenderer(renderer);
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    window_ = SDL_CreateWindow("bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                               kHeight, 0);
    if (window_ == nullptr) return;
    // Target support is needed for frame_. Vsync is not requested, as the display's config does
    // not either.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE);
    if (renderer_ == nullptr) return;
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kWidth,
                               kHeight);
    sprite_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSize,
                                kSize);
    const Image image = Sprite();
    // The pitch is the bytes in one row: 32 pixels of 4 bytes, 128.
    SDL_UpdateTexture(sprite_, nullptr, image.Pixels().data(), kSize * 4);
    SDL_SetTextureBlendMode(sprite_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(sprite_, SDL_ScaleModeLinear);
    SDL_SetTextureScaleMode(frame_, SDL_ScaleModeLinear);
  }
  ~BareFrame() {
    // Destroying the renderer also frees its textures, so frame_ and sprite_ are not destroyed on
    // their own. The renderer goes before its window.
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  // Both textures can exist only if the window and renderer do, so these two checks cover all
  // four.
  bool Ok() const { return frame_ != nullptr && sprite_ != nullptr; }
  SDL_Renderer* Renderer() const { return renderer_; }
  SDL_Texture* SpriteTexture() const { return sprite_; }
  void Begin() {
    SDL_SetRenderTarget(renderer_, frame_);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  void End() {
    // The target goes back to the window first: frame_ cannot be the source of a copy while it is
    // still being drawn to.
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
  }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* frame_ = nullptr;
  SDL_Texture* sprite_ = nullptr;
};

void BareCopyLoop(benchmark::State& state, const std::string& renderer) {
  BareFrame bare(renderer);
  if (!bare.Ok()) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  const auto quads = MakeQuads(static_cast<int>(state.range(0)), state.range(1) != 0);
  const SDL_Rect src{0, 0, kSize, kSize};
  const SDL_FPoint center{kSize / 2.0f, kSize / 2.0f};
  for (auto _ : state) {
    bare.Begin();
    for (const Quad& q : quads) {
      // The casts keep the low byte of each shift: 0x80FF4020 gives red 255, green 64, blue 32
      // and, below, alpha 128.
      SDL_SetTextureColorMod(bare.SpriteTexture(), static_cast<uint8_t>(q.argb >> 16),
                             static_cast<uint8_t>(q.argb >> 8), static_cast<uint8_t>(q.argb));
      SDL_SetTextureAlphaMod(bare.SpriteTexture(), static_cast<uint8_t>(q.argb >> 24));
      const SDL_FRect dst{q.x, q.y, kSize, kSize};
      // SDL takes degrees clockwise, hence the minus sign: pi/2 radians becomes -90. The centre is
      // relative to the destination's corner.
      SDL_RenderCopyExF(bare.Renderer(), bare.SpriteTexture(), &src, &dst,
                        -q.radians * 180.0 / std::numbers::pi, &center, SDL_FLIP_NONE);
    }
    bare.End();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BareGeometryLoop(benchmark::State& state, const std::string& renderer) {
  BareFrame bare(renderer);
  if (!bare.Ok()) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  const auto quads = MakeQuads(static_cast<int>(state.range(0)), state.range(1) != 0);
  // Kept outside the loop: clear() leaves the capacity in place, so later frames fill the buffers
  // without allocating again.
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  for (auto _ : state) {
    bare.Begin();
    vertices.clear();
    indices.clear();
    for (const Quad& q : quads) {
      const float c = std::cos(q.radians), s = std::sin(q.radians), h = kSize / 2.0f;
      const SDL_Color color{static_cast<uint8_t>(q.argb >> 16), static_cast<uint8_t>(q.argb >> 8),
                            static_cast<uint8_t>(q.argb), static_cast<uint8_t>(q.argb >> 24)};
      // Index of this quad's first vertex; its four corners follow in the order top-left,
      // top-right, bottom-left, bottom-right.
      const int base = static_cast<int>(vertices.size());
      for (int corner = 0; corner < 4; ++corner) {
        const float u = static_cast<float>(corner & 1), v = static_cast<float>(corner >> 1);
        const float px = u * kSize - h, py = v * kSize - h;
        // The corner's offset from the centre (16 either way) is turned, then moved back. At angle
        // 0 corner 3 lands on x + 32, y + 32; at 90 degrees corner 0 lands on x, y + 32, the
        // counter-clockwise turn the copy loop makes.
        vertices.push_back(
            {{q.x + h + px * c + py * s, q.y + h - px * s + py * c}, color, {u, v}});
      }
      // Two triangles sharing the diagonal from corner 0 to 3. The second quad, with base 4, gets
      // 4, 5, 7 and 4, 7, 6.
      for (int i : {0, 1, 3, 0, 3, 2}) indices.push_back(base + i);
    }
    SDL_RenderGeometry(bare.Renderer(), bare.SpriteTexture(), vertices.data(),
                       static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
    bare.End();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Register(const std::string& renderer) {
  for (auto [name, path] : {std::pair{"Auto", QuadPath::Auto}, std::pair{"Copy", QuadPath::Copy},
                            std::pair{"Geometry", QuadPath::Geometry}}) {
    // RatioReporter takes these names apart at the slashes and looks for "Display/Auto" and the
    // prefix "Bare", so a renamed benchmark must be changed there too.
    benchmark::RegisterBenchmark(("Display/" + renderer + "/" + name).c_str(), DisplayLoop,
                                 renderer, path)
        ->ArgsProduct({{1000, 10000}, {1, 0}})->ArgNames({"quads", "turned"})->Unit(benchmark::kMillisecond)->UseRealTime();
  }
  benchmark::RegisterBenchmark(("BareCopyEx/" + renderer).c_str(), BareCopyLoop, renderer)
      ->ArgsProduct({{1000, 10000}, {1, 0}})->ArgNames({"quads", "turned"})->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark(("BareGeometry/" + renderer).c_str(), BareGeometryLoop, renderer)
      ->ArgsProduct({{1000, 10000}, {1, 0}})->ArgNames({"quads", "turned"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

// The console report, followed by each primitive's rate against the fastest bare loop
// for the same renderer and work (medians when repeated).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      // With repetitions only the median counts; without them the single run does. Failed runs are
      // left out.
      if (run.error_occurred || !(single || median)) continue;
      const auto rate = run.counters.find("items_per_second");
      if (rate == run.counters.end()) continue;
      // "Display/software/Auto" or "BareCopyEx/software".
      const std::string& name = run.run_name.function_name;
      const size_t first = name.find('/');
      const size_t second = name.find('/', first + 1);
      // "Display/software/Auto" splits at 7 and 16 into loop "Display/Auto" and renderer
      // "software". "BareCopyEx/software" has no second slash: the loop is "BareCopyEx", and the
      // oversized length below is cut at the string's end.
      std::string loop(name, 0, first);
      if (second != std::string::npos) loop.append(name, second, std::string::npos);
      std::string work(name, first + 1, second - first - 1);
      // With the arguments added, the key reads like "software quads:1000/turned:1", so only equal
      // work on the same renderer is compared.
      work.append(" ").append(run.run_name.args);
      rates_[work][loop] = rate->second.value;
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nDisplay::Draw against the fastest bare SDL loop (time ratio; 1.00 is even):\n");
    for (const auto& [work, loops] : rates_) {
      // Only the Auto path enters the summary; the forced Copy and Geometry runs appear in the
      // console report alone.
      const auto display = loops.find("Display/Auto");
      std::string best;
      double bestRate = 0;
      for (const auto& [loop, rate] : loops) {
        if (loop.rfind("Bare", 0) == 0 && rate > bestRate) {
          best = loop;
          bestRate = rate;
        }
      }
      // Work lacking either side, say because a filter left it out, gets no line, which also
      // avoids dividing by zero.
      if (display == loops.end() || bestRate <= 0 || display->second <= 0) continue;
      std::printf("  %-40s Display %8.1fk quads/s  %-12s %8.1fk quads/s  ratio %.2f\n",
                  work.c_str(), display->second / 1000, best.c_str(), bestRate / 1000,
                  bestRate / display->second);
    }
  }

 private:
  // Quads per second by work, then by loop; filled by ReportRuns and read in Finalize.
  std::map<std::string, std::map<std::string, double>> rates_;
};

}  // namespace

int main(int argc, char** argv) {
  // Without an X server the dummy driver offers the software renderer alone.
  const bool haveX = std::getenv("DISPLAY") != nullptr;
  // The last argument 0 keeps a video driver the caller has already set.
  if (!haveX) setenv("SDL_VIDEODRIVER", "dummy", 0);
  Register("software");
  if (haveX) Register("opengl");
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
