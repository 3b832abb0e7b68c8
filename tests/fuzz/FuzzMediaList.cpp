// Media lists: any list loads what it names from the media folder (a picture, a sound,
// a map, animations, a spline and a font lie there) or stops with its error block; no
// name reaches outside the folder and nothing crashes.
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzFileSupport.h"
#include <kwz210/Map.h>
#include "core/AudioSetup.h"
#include "core/CoreState.h"
#include "platform/ImageCodec.h"
#include "platform/Mixer.h"
#include "sprites/SpriteLayer.h"
#include "support/DrawState.h"

using namespace kwz;

namespace {
// A mono 16-bit WAV of four samples.
std::string SmallWav() {
  std::string wav("RIFF\x2C\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x44\xAC\0\0\x88\x58\x01\0\x02\0\x10\0data\x08\0\0\0",
                  44);
  return wav + std::string("\x00\x10\x00\x20\x00\x10\x00\x00", 8);
}

struct Setup {
  explicit Setup(const fuzz::ScratchFolder& folder) {
    CoreState& s = State();
    s.MediaPath = folder.str();
    display = test::PrepareDrawState(8);
    s.Mixer = std::make_shared<platform::Mixer>(44100);
    s.SoundOn = true;
    s.ScreenWidth = 640;
    s.ScreenHeight = 480;
    test::AttachMediaServices(engine);
    folder.Put("a.png", platform::EncodePng(platform::Image(4, 4, 0xFF336699u)));
    folder.Put("s.wav", SmallWav());
    folder.Put("anims.txt", "1\n0,0,8,8,1\n2,3\n1\n");
    folder.Put("path.txt", "1\n1 2 3 4 5 6 7 8\n");
    folder.Put("font.txt", "16\n1\n2,0,10,12,8\n");
    auto map = detail::MakeService<Map>();
    map->Init(4, 4, 2, 2, 16, 16, 2, 2, 1);
    map->SaveMap(folder.str() + "level.map");
  }
  KwazelEngine engine;
  test::RecordingDisplay* display = nullptr;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::ScratchFolder folder;
  static Setup setup(folder);
  folder.Put("list.txt", std::string_view(reinterpret_cast<const char*>(data), size));
  CoreState& s = State();
  SpriteLayer() = SpriteState{};
  s.FontTable = {};
  setup.engine.LoadMedia("list.txt");
  setup.display->draws.clear();
  setup.display->pictures.clear();
  SoundRelease();
  return 0;
}
