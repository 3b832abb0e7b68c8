// System-font text through Text.Render, as a game calls it: one centred line with its
// shadow on the null display (the text code's own cost; it was the tests' recording
// display, which also kept a copy of the draws), and a frame of 200 short lines on SDL's
// software renderer, presented by Scene.Render (which also clears the next frame in
// Scene.Begin). The glyph cache alone is measured by text_render.
#include <benchmark/benchmark.h>

#include <string>

#include "PublicEngine.h"
#include <kwz210/Scene.h>
#include <kwz210/Text.h>

namespace {

using kwz::bench::PublicEngine;

const std::string kLine = "Score 0001250  Level 07  Lives 3  The quick brown fox jumps.";

// The whole member: rectangle rounding, the shared state, a shadow and the main text.
void BM_TextRenderWithShadow(benchmark::State& state) {
  PublicEngine engine(1, 640, 480);
  auto text = engine->Text();
  for (auto _ : state) {
    text->Render(10, 10, 620, 40, kLine, kwz::AlignCenter, -1, "Arial", 10, true, false, 2, 2);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kLine.size()) * 2);
}
BENCHMARK(BM_TextRenderWithShadow);

// A frame of 200 Text.Render calls of 20 characters each on the software renderer.
void BM_TwoHundredTextRendersPerFrame(benchmark::State& state) {
  PublicEngine engine(1, 640, 480, PublicEngine::Renderer::Software);
  auto text = engine->Text();
  auto scene = engine->Scene();
  scene->FrameRate(0);
  const std::string twenty = "Score 0012345 Lv 07!";
  for (auto _ : state) {
    engine.BeginFrame();
    for (int32_t i = 0; i < 200; ++i) {
      const float x = static_cast<float>((i % 4) * 160);
      const float y = static_cast<float>((i / 4) * 9);
      text->Render(x, y, 160, 12, twenty, kwz::AlignLeft, -1, "Arial", 8);
    }
    scene->Render();
  }
  state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_TwoHundredTextRendersPerFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
