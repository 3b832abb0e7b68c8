// Polygon sprites: a frame of 50 textured polygons at quality 10 (5,000 cell strips),
// through the tests' display, which only records the vertices (the polygon code's own
// cost), and through SDL's software renderer (the cost a headless frame pays).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <exception>
#include <memory>

#include "../tests/support/RecordingNull.h"
#include <kwz210/PolySprite.h>
#include "core/CoreState.h"
#include "core/Services.h"
#include "core/TextureSetup.h"

namespace {

constexpr int32_t kPolygons = 50;

// A 64 x 64 texture in slot 1 and a table of skewed polygons spread over the screen.
std::shared_ptr<kwz::PolySprite> MakePolygons(int32_t quality) {
  kwz::CoreState& s = kwz::State();
  s.MaxTextures = 4;
  s.TextureSlots.assign(5, kwz::TextureSlot{});
  kwz::detail::FillSlot(1, kwz::platform::Image(64, 64, 0xFF8040C0u));
  auto poly = kwz::detail::MakeService<kwz::PolySprite>();
  poly->Init(kPolygons);
  for (int32_t i = 1; i <= kPolygons; ++i) {
    const auto x = static_cast<float>((i % 10) * 60), y = static_cast<float>((i / 10) * 80);
    poly->SetTexture(i, 1, 0, 0, 64, 64, quality);
    poly->SetXY(i, 1, x + 10, y);
    poly->SetXY(i, 2, x + 60, y + 5);
    poly->SetXY(i, 3, x, y + 64);
    poly->SetXY(i, 4, x + 50, y + 70);
    poly->Alpha(i, 200);
  }
  return poly;
}

void Release() {
  kwz::State().TextureSlots.clear();
  kwz::State().Display.reset();
}

void BM_RenderAllRecorded(benchmark::State& state) {
  auto display = kwz::test::MakeRecordingDisplay(640, 480);
  kwz::State().Display = display;
  auto poly = MakePolygons(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    display->draws.clear();
    poly->RenderAll();
  }
  state.SetItemsProcessed(state.iterations() * kPolygons);
  Release();
}
BENCHMARK(BM_RenderAllRecorded)->Arg(1)->Arg(10);

void BM_RenderAllSoftwareRenderer(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_RENDER_DRIVER", "software", 0);
  try {
    kwz::State().Display = kwz::platform::Display::Create({640, 480, true, false, "poly_sprite"});
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  auto poly = MakePolygons(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    poly->RenderAll();
    kwz::State().Display->Present();
  }
  state.SetItemsProcessed(state.iterations() * kPolygons);
  Release();
}
BENCHMARK(BM_RenderAllSoftwareRenderer)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
