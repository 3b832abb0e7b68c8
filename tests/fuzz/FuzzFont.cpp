// Bitmap font files: any bytes either load, after which every character draws, copies
// and measures without overflow (the sanitizers watch the rectangle arithmetic), or fail
// with an error block.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include <kwz210/Error.h>
#include <kwz210/Font.h>
#include "FuzzFileSupport.h"
#include "core/CoreState.h"
#include "core/Services.h"
#include "core/TextureSetup.h"
#include "support/DrawState.h"

using namespace kwz;
using fuzz::Check;

namespace {
test::RecordingDisplay* display = nullptr;

void SetUpEngine(const fuzz::ScratchFolder& folder) {
  CoreState& s = State();
  s.MediaPath = folder.str();
  display = test::PrepareDrawState(8);
  for (const int32_t slot : {5, 6}) {
    detail::FillSlot(slot, platform::Image(64, 64, 0xFF102030u));
    s.TextureSlots[static_cast<size_t>(slot)].loaded = true;
  }
}

// Draws may refuse a rectangle outside their texture; that is an error, never a crash.
template <class Draw>
void Try(Draw draw) {
  try {
    draw();
  } catch (const Error&) {
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::ScratchFolder folder;
  static const bool ready = (SetUpEngine(folder), true);
  (void)ready;
  folder.Put("f.txt", std::string_view(reinterpret_cast<const char*>(data), size));
  State().FontTable = {};
  // The display records every draw: only this input's are kept.
  display->draws.clear();
  display->quads.clear();
  display->pictures.clear();
  const auto font = detail::MakeService<Font>();
  if (!font->Init(1, "f.txt", 5, 0.5f, -1.5f)) return 0;

  std::string all;
  for (int code = 32; code <= 255; ++code) all.push_back(static_cast<char>(code));
  Check(std::isfinite(font->GetStringWidth(1, all, 3.0f, 2.0f, 1.5f)));
  Try([&] { font->Render(1, all, 10.5f, 20.0f); });
  Try([&] { font->RenderFast(1, all, -3.0f, 7.0f); });
  for (int code = 32; code <= 255; ++code) {
    const std::string one(1, static_cast<char>(code));
    Try([&] { font->CopyToTexture(6, 1, one, 1.0f, 2.0f); });
    const KWZFontCharRect r = font->GetCharRect(1, code);
    Check(r.Height >= 0);
  }
  return 0;
}
