// The movement engine step over a table of sprites that each run one of the engines,
// at 60 frames a second: the frame pass's per-sprite cost of moving things. The first
// benchmark is the straight-line, bouncing, wave and repeat mix; the second runs each
// other family of engines alone and then all of them mixed, and counts the
// allocations a frame makes (there should be none).
// Stays on the engine's layers: the per-sprite movement step is not public (only
// Sprite.Render reaches it, and it draws too).
#include <benchmark/benchmark.h>

#include <array>
#include <memory>

#include "AllocationCounter.h"
#include <kwz210/SpriteEngine.h>
#include "core/CoreState.h"
#include "core/Globals.h"
#include "core/Services.h"
#include "sprites/EngineSteps.h"
#include "sprites/SpriteLayer.h"
#include "sprites/SpriteRecords.h"

namespace {

constexpr int32_t kSprites = 4000;
constexpr float kFar = 1e7f;  // a box no sprite leaves during a run
constexpr int32_t kRightArrow = 0xCD;

kwz::SpriteRecord& Record(int32_t s) { return kwz::SpriteLayer().SpriteTable[s]; }

// A fresh table of sprites that are on, spread over the screen.
void ResetTable() {
  kwz::SpriteLayer() = kwz::SpriteState{};
  kwz::SpriteLayer().SpriteTable.Reset(kSprites);
  kwz::SpriteLayer().SpriteData.Reset(kSprites);
  for (int32_t s = 1; s <= kSprites; ++s) {
    kwz::SpriteRecord& r = Record(s);
    r.Width = r.Height = 32;
    r.X = static_cast<float>(s % 640);
    r.Y = static_cast<float>(s % 480);
    kwz::ResetSpriteRecord(s);
    r.Enabled = 1;
  }
}

// Every sprite on, each with one of the engines in turn.
void BuildTable(kwz::SpriteEngine& e) {
  ResetTable();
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

void SetUpEngineState() {
  kwz::CoreState& s = kwz::State();
  s.Pi = 3.14159265358979;
  s.TwoPi = 6.28318530717958;
  s.Delta = 16.6f;
  s.ScreenWidth = 640;
  s.ScreenHeight = 480;
  kwz::BuildTrigTables();
  kwz::BuildAngleTables();
}

// Runs frames of every sprite's engine step; `rebuild` starts the table again every
// 2000 frames, untimed, so long runs keep every engine in play.
template <class Rebuild>
void StepFrames(benchmark::State& state, Rebuild rebuild) {
  int frames = 0;
  long allocations = 0;
  for (auto _ : state) {
    const long before = kwz::bench::g_allocations.load();
    for (int32_t sprite = 1; sprite <= kSprites; ++sprite) benchmark::DoNotOptimize(kwz::StepSpriteEngine(sprite));
    allocations += kwz::bench::g_allocations.load() - before;
    if (++frames == 2000) {
      state.PauseTiming();
      rebuild();
      frames = 0;
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations() * kSprites);
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void BM_EngineStepAllSprites(benchmark::State& state) {
  SetUpEngineState();
  auto engine = kwz::detail::MakeService<kwz::SpriteEngine>();
  BuildTable(*engine);
  StepFrames(state, [&] { BuildTable(*engine); });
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

// Every sprite runs an engine of the family; mixed, the families take turns, and one
// sprite in seven keeps its engine of the first benchmark.
void BuildFamilyTable(kwz::SpriteEngine& e, Family family) {
  BuildTable(e);
  kwz::CoreState& st = kwz::State();
  for (int32_t k = 1; k <= 3; ++k) e.SplineAdd(k, 0, 0, 200, 0, 400, 400, 200, 400);
  st.KeyboardState[kRightArrow] = 0x80;
  st.MouseX = 320;
  st.MouseY = 240;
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
  SetUpEngineState();
  auto engine = kwz::detail::MakeService<kwz::SpriteEngine>();
  BuildFamilyTable(*engine, family);
  StepFrames(state, [&] { BuildFamilyTable(*engine, family); });
  kwz::State().KeyboardState = {};
}
BENCHMARK(BM_EngineStepFamily)->DenseRange(0, kFamilies - 1);

}  // namespace

BENCHMARK_MAIN();
