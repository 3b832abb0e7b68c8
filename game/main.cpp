// Until the game lands, the program is an engine check: it starts the engine in a
// window, runs frames for a few seconds with a moving background flash and shuts down.
#include <cstdio>
#include <string>

#include "ClassFactory.h"
#include "Clock.h"
#include "Error.h"
#include "Numbers.h"
#include "KwazelEngine.h"
#include "Scene.h"

int main(int argc, char** argv) {
  try {
    auto engine = kwz::CreateObject<kwz::KwazelEngine>("KwazelEngine");
    engine->Path(argc > 1 ? argv[1] : "");
    engine->LogState(true);
    if (!engine->Init(0, 640, 480, 32, true, 0, false, false, 80, false, false, 64, false)) {
      std::fprintf(stderr, "The engine could not start; see data.log.\n");
      return 1;
    }
    auto scene = engine->Scene();
    bool info = true;
    scene->SceneInfo(info);
    const uint32_t start = kwz::TickCount();
    int frame = 0;
    while (kwz::TickDiff(kwz::TickCount(), start) < 3000) {
      if (frame++ % 60 == 0) scene->SetBackgroundFlash(40, 90, 160, 0.1f);
      scene->Begin();
      scene->Render();
      kwz::DoEvents();
    }
    engine->Terminate();
    return 0;
  } catch (const kwz::Error& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
