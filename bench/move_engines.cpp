// The movement engine step over a table of sprites that each run one of the engines,
// at 60 frames a second: the frame pass's per-sprite cost of moving things. The first
// benchmark is the straight-line, bouncing, wave and repeat mix; the second runs each
// other family of engines alone and then all of them mixed, and counts the
// allocations a frame makes (there should be none).
// The step is not public; Sprite.RenderEngine, the update pass that draws nothing, runs
// it. So the table holds the sprites twice, the first set running the engines and the
// second the same sprites standing still, and every frame times RenderEngine over each
// set. Reading a row: steps/s and ns_per_sprite are the engine step's own (pass minus
// baseline), pass_ns_per_sprite and baseline_ns_per_sprite are the two passes, and Time is
// both passes of a frame. The input family's key is held by a real key event, handled at
// the start of a frame as a game's would be; the mouse is placed through Mouse.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <array>

#include "AllocationCounter.h"
#include "HeldKey.h"
#include "PublicEngine.h"
#include <kwz210/Key.h>
#include <kwz210/Mouse.h>
#include <kwz210/Scene.h>
#include <kwz210/Sprite.h>
#include <kwz210/SpriteEngine.h>

namespace {

using namespace kwz;

constexpr int32_t kSprites = 4000;
constexpr float kFar = 1e7f;  // a box no sprite leaves during a run
constexpr int32_t kRightArrow = 0xCD;
constexpr float kDelta = 16.6f;

// A fresh table: sprites 1..kSprites to run the engines and kSprites+1..2 kSprites, the
// baseline, all on and spread over the screen.
void ResetTable(Sprite& sprite) {
  sprite.Init(2 * kSprites);
  for (int32_t s = 1; s <= 2 * kSprites; ++s) {
    sprite.Activate(s, static_cast<float>(s % 640), static_cast<float>(s % 480), 1, 0, 0, 0, 0, 32, 32);
  }
}

// Every sprite of the first set on, each with one of the engines in turn.
void BuildTable(Sprite& sprite, SpriteEngine& e) {
  ResetTable(sprite);
  for (int32_t s = 1; s <= kSprites; ++s) {
    switch (s % 12) {
      case 0: e.Move(s, 0.1f, -0.05f, -kFar, -kFar, kFar, kFar); break;
      case 1: e.Pong(s, 0.3f, 0.2f, 0, 0, 640, 480); break;
      case 2: e.Wrap(s, 0.3f, 0.2f, 0, 0, 640, 480); break;
      case 3: e.Thrust(s, 0, 0, 0.0001f, 0.0001f, -kFar, -kFar, kFar, kFar); break;
      case 4: e.Throttle(s, 0, 0.001f, 0, 0.5f, 0, 0.001f, 0, 0.3f, 0, 0, 640, 480, 0, true); break;
      case 5: e.BounceY(s, 0.002f, 0, 480, true); break;
      case 6: e.YCos(s, 0.1f, 40, 0.005f, -kFar, -kFar, kFar, kFar); break;
      case 7: e.XSin(s, 0.1f, 40, 0.005f, -kFar, -kFar, kFar, kFar); break;
      case 8: e.YCosRepeat(s, 0.2f, 40, 0.005f, 0, 0, 640, 480); break;
      case 9: e.MoveYRepeat(s, 0, 0.3f, 0, 0, 640, 480); break;
      case 10: e.YBounce(s, 0.1f, 0, 0, 0.001f, -kFar, 0, kFar, 480); break;
      default: e.MoveToXY(s, kFar, kFar, 0.2f); break;
    }
  }
}

// Holds the right arrow down by a key event that the start of a frame takes in (the
// frame's own Delta is then put back) and puts the mouse in the middle of the screen.
// False when the key did not reach the keyboard snapshot.
bool HoldRightArrowAndCentreMouse(bench::PublicEngine& kwazel) {
  if (!bench::PushKeyDown(SDL_SCANCODE_RIGHT)) return false;
  kwazel.BeginFrame();
  kwazel->Scene()->Render();
  kwazel->Delta(kDelta);
  kwazel->Mouse()->X(320);
  kwazel->Mouse()->Y(240);
  return kwazel->Key()->Pressed(kRightArrow);
}

// Runs frames of both passes; `rebuild` starts the table again every 2000 frames,
// untimed, so long runs keep every engine in play.
template <class Rebuild>
void StepFrames(benchmark::State& state, Sprite& sprite, Rebuild rebuild) {
  bench::PassPair passes;
  int frames = 0;
  long allocations = 0;
  for (auto _ : state) {
    const long before = bench::g_allocations.load();
    passes.Frame([&] { sprite.RenderEngine(1, kSprites); }, [&] { sprite.RenderEngine(kSprites + 1, 2 * kSprites); });
    allocations += bench::g_allocations.load() - before;
    if (++frames == 2000) {
      state.PauseTiming();
      rebuild();
      frames = 0;
      state.ResumeTiming();
    }
  }
  const double stepNs = passes.StepNs(kSprites);
  if (stepNs > 0) state.counters["steps/s"] = 1e9 / stepNs;
  state.counters["ns_per_sprite"] = stepNs;
  state.counters["pass_ns_per_sprite"] = passes.WithNs(kSprites);
  state.counters["baseline_ns_per_sprite"] = passes.BaselineNs(kSprites);
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void BM_EngineStepAllSprites(benchmark::State& state) {
  bench::PublicEngine kwazel(1, 640, 480);
  kwazel->Delta(kDelta);
  auto sprite = kwazel->Sprite();
  auto engine = kwazel->SpriteEngine();
  BuildTable(*sprite, *engine);
  StepFrames(state, *sprite, [&] { BuildTable(*sprite, *engine); });
}
BENCHMARK(BM_EngineStepAllSprites);

// The families of the engines built last, and all families mixed.
enum Family { kAllMixed, kTracking, kOrbits, kLatches, kInput, kScripted, kSplines, kFamilies };
constexpr std::array<const char*, kFamilies> kFamilyNames{"every family mixed", "tracking and chasing",
                                                          "orbits",            "latches and billboards",
                                                          "input-driven",      "scripted",
                                                          "splines"};

// The engine of sprite s in its family; `other` is the sprite it follows, where it
// follows one. Variant v picks among the family's engines.
void StartFamilyEngine(kwz::SpriteEngine& e, Family family, int32_t s, int32_t other, int32_t v) {
  switch (family) {
    case kTracking:
      switch (v % 7) {
        case 0: e.Track(s, other, 0.1f, 0.1f); break;
        case 1: e.TrackI(s, other, 0.0001f, 0.3f, 0.0001f, 0.3f); break;
        case 2: e.TrackIWrap(s, other, 0, 0.0001f, 0.3f, 0, 0.0001f, 0.3f, 0, 0, 640, 480); break;
        case 3: e.TrackIBoundry(s, other, 0, 0.0001f, 0.3f, 0, 0.0001f, 0.3f, -kFar, -kFar, kFar, kFar); break;
        case 4: e.Chase(s, other, 0.1f, -kFar, -kFar, kFar, kFar); break;
        case 5: e.ChaseC(s, other, 0.1f, 0.001f, 0.001f, 0.05f, 0.05f, -kFar, -kFar, kFar, kFar); break;
        default: e.ChaseCToXY(s, 320, 240, 0.1f, 0.001f, 0.001f, 0.05f, 0.05f, 0, 0, 640, 480, 0, true); break;
      }
      break;
    case kOrbits:
      switch (v % 6) {
        case 0: e.Orbit(s, other, 40, 0.005f, 0, 0, 0, true, 0, 1, 100); break;
        case 1: e.OrbitStill(s, 40, 0.005f); break;
        case 2: e.OrbitStillX(s, 40, 0.005f); break;
        case 3: e.OrbitStillY(s, 40, 0.005f); break;
        case 4: e.OrbitMove(s, 40, 0.005f, 0.01f, 0.01f, -kFar, -kFar, kFar, kFar); break;
        default: e.OrbitMoveXY(s, 0.1f, 0.005f, 0.01f, 0, 0, 0, 640, 480, true, 0, true, 500, 1500); break;
      }
      break;
    case kLatches:
      switch (v % 5) {
        case 0: e.Latch(s, other, 10, 10); break;
        case 1: e.LatchMove(s, 0.01f, 0, other, 10, 10); break;
        case 2: e.LatchRotate(s, other, 10, 10); break;
        case 3: e.BillboardX(s, 0.5f, 0, 0, 0, kFar, 0, -kFar, kFar); break;
        default: e.BillboardY(s, 0, 0.5f, 0, 0, kFar, 0, -kFar, kFar); break;
      }
      break;
    case kInput:
      switch (v % 3) {
        case 0: e.KeyMove(s, 0.2f, 0.2f, 0xCB, 0xC8, kRightArrow, 0xD0, 0, 0, 640, 480); break;
        case 1: e.Mouse(s, 0, 0, 0, 0, 640, 480); break;
        default: e.Button(s); break;
      }
      break;
    case kScripted:
      if (v % 2 == 0) {
        e.FrameMove(s, 0.2f, 0.2f, 100, 100, 500, 400);
      } else {
        e.RoboMove(s, 0.01f, 1, 1, 1, -kFar, -kFar, kFar, kFar);
      }
      break;
    case kSplines: e.Spline(s, 1 + v % 3, 3, 0.001f, 0, 0, true, true, v % 2 == 0, false); break;
    case kAllMixed:
    case kFamilies: break;
  }
}

// Every sprite of the first set runs an engine of the family; mixed, the families take
// turns, and one sprite in seven keeps its engine of the first benchmark.
void BuildFamilyTable(Sprite& sprite, SpriteEngine& e, Family family) {
  BuildTable(sprite, e);
  for (int32_t k = 1; k <= 3; ++k) e.SplineAdd(k, 0, 0, 200, 0, 400, 400, 200, 400);
  for (int32_t s = 1; s <= kSprites; ++s) {
    const int32_t other = s % kSprites + 1;
    if (family != kAllMixed) {
      StartFamilyEngine(e, family, s, other, s);
    } else if (s % 7 != 0) {
      StartFamilyEngine(e, static_cast<Family>(1 + s % (kFamilies - 1)), s, other, s / kFamilies);
    }
  }
}

void BM_EngineStepFamily(benchmark::State& state) {
  const auto family = static_cast<Family>(state.range(0));
  state.SetLabel(kFamilyNames[static_cast<size_t>(family)]);
  bench::PublicEngine kwazel(1, 640, 480);
  if (!HoldRightArrowAndCentreMouse(kwazel)) {
    state.SkipWithError("the held right arrow did not reach the keyboard snapshot");
    return;
  }
  auto sprite = kwazel->Sprite();
  auto engine = kwazel->SpriteEngine();
  BuildFamilyTable(*sprite, *engine, family);
  StepFrames(state, *sprite, [&] { BuildFamilyTable(*sprite, *engine, family); });
}
BENCHMARK(BM_EngineStepFamily)->DenseRange(0, kFamilies - 1);

}  // namespace

BENCHMARK_MAIN();
