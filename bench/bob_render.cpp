// Frames of N Bob quads (32x32, rotated by whole degrees, tinted, half transparent)
// through Bob.Render, presented by Scene.Render in a window of the frame's size (the
// scene's Begin clears the frame, as the bare loop's Clear did). The bare SDL figure to
// compare with is draw_paths' copy-per-quad loop: the same quads, the same renderer.
//
// Runs the software renderer; with an X server (xvfb-run -a bench/bob_render) the
// OpenGL renderer too. Through the public API only: the sprite is 32 x 32 of slot 1's
// plain 256 x 256 texture in place of a gradient of its own.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "PublicEngine.h"
#include "QuadSequence.h"
#include <kwz210/Bob.h>
#include <kwz210/Scene.h>

namespace {

using kwz::Bob;
using kwz::bench::PublicEngine;

constexpr int kWidth = 640, kHeight = 480, kSize = 32;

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
  // SDL reads its render driver and batching from the environment when the display opens.
  setenv("SDL_RENDER_DRIVER", renderer.c_str(), 1);
  setenv("SDL_RENDER_BATCHING", "1", 1);
  // OpenGL: the engine's own choice, its OpenGL display where it can be had.
  PublicEngine engine(1, kWidth, kHeight,
                      renderer == "software" ? PublicEngine::Renderer::Software : PublicEngine::Renderer::Chosen);
  auto scene = engine->Scene();
  scene->FrameRate(0);
  std::vector<Bob> bobs = MakeBobs(static_cast<int>(state.range(0)), scale);
  auto frame = [&] {
    engine.BeginFrame();
    for (Bob& b : bobs) b.Render();
    scene->Render();
  };
  // Warm, as draw_paths does: the software renderer keeps a turn met in the frame before,
  // so the first two frames turn every quad anew (the second keeps the turns as well) and
  // cost several frames of a game that goes on drawing the same Bobs. Untimed, they made
  // most of the few frames a run holds.
  for (int f = 0; f < 3; ++f) frame();
  for (auto _ : state) frame();
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetLabel(renderer);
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
