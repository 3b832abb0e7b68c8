#pragma once
// A benchmark's engine as a game programmer makes it, through the public headers only:
// from the class factory, started headless on the null display (KWZ_DISPLAY=null: draws
// cost nothing) or on SDL's software renderer under its dummy video driver, on the
// virtual clock (a frame never waits to even out Delta: Frame() advances it), 1024 x 768, with `textures` 256 x 256 texture slots loaded, Delta 16 and
// a seeded random sequence. What a frame costs is then the engine's own work. PassPair
// times a step that only a pass reaches, as that pass against one without the step.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include <kwz210/ClassFactory.h>
#include <kwz210/Clock.h>
#include <kwz210/Device.h>
#include <kwz210/KwazelEngine.h>
#include <kwz210/Lib.h>
#include <kwz210/Scene.h>
#include <kwz210/Texture.h>
#include "PictureFile.h"

namespace kwz::bench {

class PublicEngine {
 public:
  // Null: KWZ_DISPLAY=null. Software: SDL's software renderer (the dummy video driver
  // unless one is named). Chosen: the display the engine picks for the environment.
  enum class Renderer { Null, Software, Chosen };

  explicit PublicEngine(int32_t textures, int32_t width = 1024, int32_t height = 768,
                        Renderer renderer = Renderer::Null)
      : folder_(std::filesystem::temp_directory_path() / ("kwz-bench-" + std::to_string(::getpid()))) {
    if (renderer == Renderer::Null) {
      setenv("KWZ_DISPLAY", "null", 1);
    } else if (renderer == Renderer::Chosen) {
      unsetenv("KWZ_DISPLAY");
    } else {
      setenv("KWZ_DISPLAY", "sdl", 1);
      setenv("SDL_VIDEODRIVER", "dummy", 0);
      setenv("SDL_RENDER_DRIVER", "software", 0);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    clock_ = UseVirtualClock(1000);
    std::filesystem::create_directories(folder_);
    WritePlainTga(folder_ / "slot.tga", 256, 0xFF808080u);
    engine_->Path(folder_.string());
    engine_->Initialize();
    engine_->LogState(false);
    auto device = engine_->Device();
    device->Windowed(true);
    device->ShowLogo(false);
    device->ScreenWidth(width);
    device->ScreenHeight(height);
    device->MaxTextures(textures < 1 ? 1 : textures);
    if (!engine_->InitDevice()) std::abort();
    auto texture = engine_->Texture();
    if (textures > 0 && !texture->Load(1, "slot.tga")) std::abort();
    for (int32_t t = 2; t <= textures; ++t) {
      if (!texture->Create(t, 256)) std::abort();
    }
    engine_->Delta(16);
    engine_->Lib()->RandomizeSeed(1);
  }
  ~PublicEngine() {
    engine_->Terminate();
    UseClock(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  PublicEngine(const PublicEngine&) = delete;
  PublicEngine& operator=(const PublicEngine&) = delete;

  KwazelEngine* operator->() const { return &*engine_; }
  // Starts a frame 16 ms after the last one (Scene.Begin; Scene.Render ends it).
  void BeginFrame() {
    clock_->Advance(16);
    engine_->Scene()->Begin();
  }
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  std::shared_ptr<VirtualClock> clock_;
  Ref<KwazelEngine> engine_ = CreateObject<KwazelEngine>("KwazelEngine");
};

// The cost of a step that only a pass reaches: every frame times a pass over sprites with
// the step in play and a baseline pass over as many of the same sprites without it, in
// turns first and second so that neither always finds the caches the other left. The
// step's own cost is the difference.
class PassPair {
 public:
  template <class With, class Baseline>
  void Frame(With with, Baseline baseline) {
    if (frames_++ % 2 == 0) {
      with_ += Timed(with);
      baseline_ += Timed(baseline);
    } else {
      baseline_ += Timed(baseline);
      with_ += Timed(with);
    }
  }
  // Nanoseconds per sprite and frame of `sprites` in each pass.
  double WithNs(int32_t sprites) const { return PerSprite(with_, sprites); }
  double BaselineNs(int32_t sprites) const { return PerSprite(baseline_, sprites); }
  double StepNs(int32_t sprites) const { return WithNs(sprites) - BaselineNs(sprites); }

 private:
  using Steady = std::chrono::steady_clock;
  template <class Pass>
  static Steady::duration Timed(Pass& pass) {
    const Steady::time_point start = Steady::now();
    pass();
    return Steady::now() - start;
  }
  double PerSprite(Steady::duration total, int32_t sprites) const {
    if (frames_ == 0 || sprites < 1) return 0;
    return std::chrono::duration<double, std::nano>(total).count() / static_cast<double>(frames_) /
           static_cast<double>(sprites);
  }

  Steady::duration with_{}, baseline_{};
  long frames_ = 0;
};

}  // namespace kwz::bench
