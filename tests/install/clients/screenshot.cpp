// A client of the installed engine: an error caught across the library, the
// root object from the class factory, a headless window, two frames on a known background,
// and its screenshot read back.
#include <kwz210/ClassFactory.h>
#include <kwz210/Device.h>
#include <kwz210/Error.h>
#include <kwz210/KwazelEngine.h>
#include <kwz210/Scene.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

int Fail(const std::string& why) {
  std::fprintf(stderr, "client: %s\n", why.c_str());
  return 1;
}

uint32_t Le32(const std::vector<unsigned char>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

}  // namespace

int main() {
  // An error raised inside the library reaches the client as kwz::Error, whose type the
  // library exports; a Scene is not creatable (429).
  try {
    kwz::CreateObject<kwz::Scene>("Scene");
    return Fail("the factory made a Scene");
  } catch (const kwz::Error& e) {
    if (e.Number() != kwz::err::CannotCreateObject) return Fail("error " + std::to_string(e.Number()));
  }

  auto engine = kwz::CreateObject<kwz::KwazelEngine>("KwazelEngine");
  engine->Path("./");
  engine->Initialize();
  auto device = engine->Device();
  device->Windowed(true);
  device->ScreenWidth(320);
  device->ScreenHeight(240);
  device->ShowLogo(false);
  if (!engine->InitDevice()) return Fail("InitDevice failed");

  auto scene = engine->Scene();
  scene->SetBackgroundColor(0, 128, 255);
  for (int frame = 0; frame < 2; ++frame) {
    scene->Begin();
    scene->Render();
  }
  const std::string shot = "client-shot.bmp";
  if (!scene->SaveScreenShot(shot)) return Fail("no screenshot");
  engine->Terminate();

  std::ifstream in(shot, std::ios::binary);
  const std::vector<unsigned char> bmp((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bmp.size() < 54 || bmp[0] != 'B' || bmp[1] != 'M') return Fail("the screenshot is no BMP");
  const uint32_t pixels = Le32(bmp, 10);
  if (Le32(bmp, 18) != 320 || bmp.size() < pixels + 3) return Fail("the screenshot has the wrong size");
  // The first pixel, stored blue, green, red: the background.
  const int b = bmp[pixels], g = bmp[pixels + 1], r = bmp[pixels + 2];
  if (r > 8 || g < 120 || g > 136 || b < 247) {
    return Fail("background " + std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b));
  }
  std::puts("client: two frames drawn");
  return 0;
}
