// Polygon sprites: a frame of 50 textured polygons at quality 10 (5,000 cell strips),
// through the null display, which takes the vertices and draws nothing (the polygon
// code's own cost; it was the tests' recording display, which also kept a copy of them),
// and through SDL's software renderer (the cost a headless frame pays, presented by
// Scene.Render, which also clears the next frame in Scene.Begin).
#include <benchmark/benchmark.h>

#include "PublicEngine.h"
#include <kwz210/PolySprite.h>
#include <kwz210/Scene.h>

namespace {

constexpr int32_t kPolygons = 50;

// A table of skewed polygons spread over the screen, each showing 64 x 64 of slot 1.
kwz::Ref<kwz::PolySprite> MakePolygons(kwz::bench::PublicEngine& engine, int32_t quality) {
  auto poly = engine->PolySprite();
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

void BM_RenderAllNull(benchmark::State& state) {
  kwz::bench::PublicEngine engine(1, 640, 480);
  auto poly = MakePolygons(engine, static_cast<int32_t>(state.range(0)));
  for (auto _ : state) poly->RenderAll();
  state.SetItemsProcessed(state.iterations() * kPolygons);
}
BENCHMARK(BM_RenderAllNull)->Arg(1)->Arg(10);

void BM_RenderAllSoftwareRenderer(benchmark::State& state) {
  kwz::bench::PublicEngine engine(1, 640, 480, kwz::bench::PublicEngine::Renderer::Software);
  auto poly = MakePolygons(engine, static_cast<int32_t>(state.range(0)));
  auto scene = engine->Scene();
  scene->FrameRate(0);
  for (auto _ : state) {
    engine.BeginFrame();
    poly->RenderAll();
    scene->Render();
  }
  state.SetItemsProcessed(state.iterations() * kPolygons);
}
BENCHMARK(BM_RenderAllSoftwareRenderer)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
