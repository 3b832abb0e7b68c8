// The engine's own cost of drawing a full screen of map tiles each frame: the window
// walk, the effect steps and the filling of every tile's draw, against a display that only
// counts the draws it receives.
#include <benchmark/benchmark.h>

#include <memory>

#include "Map.h"
#include "core/EngineState.h"
#include "core/Globals.h"
#include "core/Services.h"
#include "platform/Display.h"

namespace {

using namespace kwz;

class NullTexture final : public platform::GpuTexture {
 public:
  int32_t Width() const override { return 256; }
  int32_t Height() const override { return 256; }
};

class CountingDisplay final : public platform::Display {
 public:
  int64_t draws = 0;
  int32_t Width() const override { return 1024; }
  int32_t Height() const override { return 768; }
  bool Windowed() const override { return true; }
  std::string RendererName() const override { return "test"; }
  platform::QuadPath Quads() const override { return platform::QuadPath::Auto; }
  std::unique_ptr<platform::GpuTexture> CreateTexture(const platform::Image&) override {
    return std::make_unique<NullTexture>();
  }
  std::unique_ptr<platform::GpuTexture> CreateStreamingTexture(int32_t, int32_t) override {
    return std::make_unique<NullTexture>();
  }
  std::unique_ptr<platform::GpuTexture> CreateTargetTexture(int32_t, int32_t) override {
    return std::make_unique<NullTexture>();
  }
  void UpdateTexture(platform::GpuTexture&, const platform::Image&) override {}
  platform::Image ReadPixels(const platform::GpuTexture*) override { return platform::Image(1, 1); }
  void SetRenderTarget(platform::GpuTexture*) override {}
  void SetClip(const std::optional<platform::IntRect>&) override {}
  void Clear(uint32_t) override {}
  void Draw(const platform::QuadDraw& d) override { draws += d.Texture != nullptr; }
  void Draw(const platform::AffineDraw&) override { ++draws; }
  void DrawTriangles(std::span<const platform::ScreenVertex>, const platform::GpuTexture*,
                     platform::BlendMode, platform::Topology) override {}
  void DrawLines(std::span<const platform::ScreenVertex>, platform::BlendMode) override {}
  void Present(float) override {}
  platform::DeviceStatus Status() override { return platform::DeviceStatus::Ok; }
  void ForceStatus(std::optional<platform::DeviceStatus>) override {}
  bool Reset() override { return true; }
  void SetTitle(const std::string&) override {}
  bool Minimized() const override { return false; }
  void WindowToFrame(int32_t x, int32_t y, float& fx, float& fy) const override {
    fx = static_cast<float>(x);
    fy = static_cast<float>(y);
  }
  void SetRecorder(std::vector<platform::RecordedDraw>*) override {}
};

// A 200 x 200 map of tileSize tiles from 4 textures of 7 x 7 tiles, every tile set, on a
// 1024 x 768 screen; with effects, every tenth tile fades and every seventh turns.
std::shared_ptr<Map> BuildMap(CountingDisplay*& counter, int32_t tileSize, bool effects) {
  EngineState& s = State();
  s.ScreenWidth = 1024;
  s.ScreenHeight = 768;
  s.MaxTextures = 4;
  s.Pi = 3.14159265358979;
  BuildTrigTables();
  auto display = std::make_shared<CountingDisplay>();
  counter = display.get();
  s.Display = display;
  s.TextureSlots.assign(5, TextureSlot{});
  for (int32_t t = 1; t <= 4; ++t) {
    s.TextureSlots[static_cast<size_t>(t)].texture = std::make_shared<NullTexture>();
    s.TextureSlots[static_cast<size_t>(t)].loaded = true;
  }
  s.Delta = 16;
  auto map = detail::MakeService<Map>();
  map->Init(tileSize, tileSize, 200, 200, 256, 256, 7, 7, 4);
  for (int32_t r = 0; r < 200; ++r) {
    for (int32_t c = 0; c < 200; ++c) {
      const auto x = static_cast<float>(c), y = static_cast<float>(r);
      map->Value(x, y, 1, static_cast<float>(1 + (r * 200 + c) % 196));
      if (effects && (r * 200 + c) % 10 == 0) map->SetAlphaFading(x, y, 128, 0.01f, 64, 255, 0, 3);
      if (effects && (r * 200 + c) % 7 == 0) map->SetRotating(x, y, 0, 0.05f, 0, 359, 0, 0);
    }
  }
  map->SetXY(1000.5f, 700.25f);
  return map;
}

void MapRender(benchmark::State& state) {
  CountingDisplay* counter = nullptr;
  auto map = BuildMap(counter, static_cast<int32_t>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) {
    if (state.range(2) != 0)
      map->RenderFast();
    else
      map->Render();
  }
  state.counters["tiles/frame"] = static_cast<double>(counter->draws) / static_cast<double>(state.iterations());
  state.counters["tiles/s"] = benchmark::Counter(static_cast<double>(counter->draws), benchmark::Counter::kIsRate);
  State().Display.reset();
  State().TextureSlots.clear();
  State().Maps = MapState{};
}

}  // namespace

// Args: tile size, effects on, RenderFast.
BENCHMARK(MapRender)
    ->ArgNames({"tile", "effects", "fast"})
    ->Args({32, 0, 0})
    ->Args({32, 1, 0})
    ->Args({32, 0, 1})
    ->Args({16, 1, 0})
    ->Args({16, 0, 1});

BENCHMARK_MAIN();
