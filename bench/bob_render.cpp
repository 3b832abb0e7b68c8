// Frames of N Bob quads (32x32, rotated by whole degrees, tinted, half transparent)
// through Bob.Render, presented in a window of the frame's size. The bare SDL figure to
// compare with is draw_quads' BareCopy loop: the same quads, the same renderer.
//
// Runs the software renderer; with an X server (xvfb-run -a bench/bob_render) the
// OpenGL renderer too.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <kwz210/Bob.h>
#include "QuadSequence.h"
#include "core/CoreState.h"
#include "core/Globals.h"
#include "core/TextureSetup.h"
#include "platform/Display.h"

namespace {

using kwz::Bob;
using kwz::CoreState;
using kwz::State;
using kwz::platform::Display;
using kwz::platform::DisplayConfig;
using kwz::platform::Image;

constexpr int kWidth = 640, kHeight = 480, kSize = 32;

Image Sprite() {
  Image image(kSize, kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      image.At(x, y) = 0xFF000000u | static_cast<uint32_t>(x * 8) << 16 | static_cast<uint32_t>(y * 8);
  return image;
}

// The same pseudo-random quads as the bare loop: position, angle and tint.
std::vector<Bob> MakeBobs(int n, float scale) {
  std::vector<Bob> bobs(static_cast<size_t>(n));
  kwz::bench::QuadSequence sequence;
  auto next = [&sequence] { return sequence.Next(); };
  for (Bob& b : bobs) {
    b.Texture(1);
    b.TextureRect(0, 0, kSize, kSize);
    b.Scaled(scale);
    b.X(static_cast<float>(next() % (kWidth - kSize)));
    b.Y(static_cast<float>(next() % (kHeight - kSize)));
    b.RotateAsDegree(true);
    b.Rotate(static_cast<float>(next() % 360));
    const uint32_t rgb = next() & 0x00FFFFFFu;
    b.Alpha(128);
    b.Red(static_cast<float>(rgb >> 16));
    b.Green(static_cast<float>((rgb >> 8) & 0xFF));
    b.Blue(static_cast<float>(rgb & 0xFF));
  }
  return bobs;
}

void BobFrames(benchmark::State& state, const std::string& renderer, float scale) {
  SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, renderer.c_str(), SDL_HINT_OVERRIDE);
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  CoreState& s = State();
  DisplayConfig config;
  config.Width = kWidth;
  config.Height = kHeight;
  config.Vsync = false;
  try {
    s.Display = Display::Create(config);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  s.MaxTextures = 32;
  s.TextureSlots.assign(33, kwz::TextureSlot{});
  s.Pi = 3.14159265358979;
  kwz::BuildTrigTables();
  kwz::detail::FillSlot(1, Sprite());
  std::vector<Bob> bobs = MakeBobs(static_cast<int>(state.range(0)), scale);
  for (auto _ : state) {
    s.Display->Clear(0xFF000000);
    for (Bob& b : bobs) b.Render();
    s.Display->Present();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetLabel(renderer);
  s.TextureSlots.clear();
  s.Display.reset();
}

void BobSoftware(benchmark::State& state) { BobFrames(state, "software", 1.0f); }
void BobSoftwareScaled(benchmark::State& state) { BobFrames(state, "software", 1.25f); }
void BobOpenGl(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("no X server");
    return;
  }
  BobFrames(state, "opengl", 1.0f);
}

BENCHMARK(BobSoftware)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BobSoftwareScaled)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BobOpenGl)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
