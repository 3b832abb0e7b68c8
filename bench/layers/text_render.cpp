// System-font text: glyphs per second for a 60-character line once its glyphs are cached,
// through the glyph cache alone over the tests' display, which only records draws, and
// through SDL's software renderer (the cost a headless frame pays). Text.Render itself is
// measured by text_calls.
// Stays on the engine's layers: it measures the platform's glyph cache (FontCache)
// itself, which the public API does not reach.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <exception>
#include <string>

#include "../../tests/support/RecordingNull.h"
#include "platform/FontCache.h"

namespace {

using kwz::platform::FontCache;
using kwz::platform::FontRequest;
namespace text_format = kwz::platform::text_format;

const std::string kLine = "Score 0001250  Level 07  Lives 3  The quick brown fox jumps.";
static_assert(sizeof("Score 0001250  Level 07  Lives 3  The quick brown fox jumps.") == 61);

void BM_LayoutCached(benchmark::State& state) {
  FontCache fonts;
  kwz::test::RecordingDisplay display(std::make_unique<kwz::platform::NullDisplay>(640, 480));
  const FontRequest font{"Arial", static_cast<int32_t>(state.range(0)), false, false};
  const uint32_t format = static_cast<uint32_t>(state.range(1));
  fonts.Layout(display, font, kLine, {0, 0, 640, 100}, format);
  for (auto _ : state) {
    auto placed = fonts.Layout(display, font, kLine, {0, 0, 640, 100}, format);
    benchmark::DoNotOptimize(placed.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kLine.size()));
}
BENCHMARK(BM_LayoutCached)->Args({8, text_format::Left})->Args({8, text_format::Center | text_format::VCenter})
    ->Args({20, text_format::Left});

void BM_DrawTextCached(benchmark::State& state) {
  FontCache fonts;
  kwz::test::RecordingDisplay display(std::make_unique<kwz::platform::NullDisplay>(640, 480));
  const FontRequest font{"Arial", 8, false, false};
  fonts.DrawText(display, font, kLine, {0, 0, 640, 100}, text_format::Left, 0xFFFFFFFFu);
  for (auto _ : state) {
    display.quads.clear();
    fonts.DrawText(display, font, kLine, {0, 0, 640, 100}, text_format::Left, 0xFFFFFFFFu);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kLine.size()));
}
BENCHMARK(BM_DrawTextCached);

// The first draw of an engine: the font configuration, the face and every glyph of the
// line rendered and uploaded.
void BM_FirstDrawCold(benchmark::State& state) {
  kwz::test::RecordingDisplay display(std::make_unique<kwz::platform::NullDisplay>(640, 480));
  for (auto _ : state) {
    FontCache fonts;
    fonts.DrawText(display, {"Arial", 8, false, false}, kLine, {0, 0, 640, 100}, text_format::Left, 0xFFFFFFFFu);
    display.quads.clear();
  }
}
BENCHMARK(BM_FirstDrawCold)->Unit(benchmark::kMillisecond);

// Ten lines a frame, then the frame is presented so that the renderer's queue is spent.
void BM_DrawTextSoftwareRenderer(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_RENDER_DRIVER", "software", 0);
  std::unique_ptr<kwz::platform::Display> display;
  try {
    display = kwz::platform::Display::Create({640, 480, true, false, "text_render"});
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  FontCache fonts;
  const FontRequest font{"Arial", 8, false, false};
  for (auto _ : state) {
    for (int32_t line = 0; line < 10; ++line)
      fonts.DrawText(*display, font, kLine, {0, line * 16, 640, line * 16 + 16}, text_format::Left, 0xFFFFFFFFu);
    display->Present();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kLine.size()) * 10);
}
BENCHMARK(BM_DrawTextSoftwareRenderer);

}  // namespace

BENCHMARK_MAIN();
