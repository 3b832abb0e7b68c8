// A program on the engine as a client writes one, which sets no signal handlers of its
// own: it starts the engine and runs frames until a signal ends it. It says on standard
// error where it is ("device" before InitDevice, "frames" once frames run, "ending"
// before Terminate, "ended" after it), so that a test can signal it there.
//   kwz_frame_loop <media folder> frames|end
// "end" runs a few frames, ends the engine and then waits. An alarm ends it after 20 s
// whatever happens: a signal that did not end it shows as SIGALRM.
#include <unistd.h>

#include <cstdio>
#include <string>

#include <kwz210/ClassFactory.h>
#include <kwz210/Device.h>
#include <kwz210/KwazelEngine.h>
#include <kwz210/Scene.h>

namespace {
void Say(const char* where) {
  std::fprintf(stderr, "%s\n", where);
  std::fflush(stderr);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  ::alarm(20);
  const bool end = std::string(argv[2]) == "end";
  auto engine = kwz::CreateObject<kwz::KwazelEngine>("KwazelEngine");
  engine->Path(argv[1]);
  engine->Initialize();
  engine->Device()->Windowed(true);
  engine->Device()->ShowLogo(false);
  engine->Device()->ScreenWidth(160);
  engine->Device()->ScreenHeight(120);
  Say("device");
  if (!engine->InitDevice()) return 1;
  Say("frames");
  for (int frame = 0; !end || frame < 5; ++frame) {
    engine->Scene()->Begin();
    engine->Scene()->Render();
  }
  Say("ending");
  engine->Terminate();
  Say("ended");
  for (;;) ::pause();
}
