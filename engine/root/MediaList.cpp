// The media-list loader: one text file names the textures, sounds, map, music,
// animations, splines and bitmap font of a set of media, and each entry goes to the
// service that loads its kind.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <kwz210/Error.h>
#include <kwz210/Font.h>
#include <kwz210/KwazelEngine.h>
#include <kwz210/Map.h>
#include <kwz210/Music.h>
#include <kwz210/Sound.h>
#include <kwz210/SpriteAnimate.h>
#include <kwz210/SpriteEngine.h>
#include <kwz210/Texture.h>
#include "core/CoreState.h"
#include "core/FieldReader.h"
#include "core/Log.h"
#include "core/Services.h"
#include "platform/AsciiCase.h"
#include "platform/Paths.h"

namespace kwz {

namespace {

constexpr const char* kSource = "KwazelEngine.LoadMedia";

// A name from the list stays inside the media folder: relative, without a drive or a
// step up, and free of control characters.
bool StaysInMediaFolder(std::string_view name) {
  if (name.empty()) return false;
  for (const char c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || c == ':') return false;
  }
  const std::filesystem::path path(platform::SlashPath(name));
  if (path.has_root_path()) return false;
  for (const auto& part : path) {
    if (part == "..") return false;
  }
  return true;
}

// Before Init or Initialize the root holds no services: the one an entry needs is made
// there and then, empty, and kept by the root.
template <class T>
T& OnTheSpot(Ref<T>& service) {
  if (!service) service = detail::MakeService<T>();
  return *service;
}

class MediaList {
 public:
  explicit MediaList(const std::string& path) : in_(path) {}
  void Open() const {
    if (!in_.Ok()) Raise(err::FileNotFound, kSource);
  }

  std::string Name() { return in_.ReadText(kSource); }
  int32_t Number() { return in_.ReadLong(kSource); }
  // A file name, or nothing for the field's keyword (in any case).
  std::optional<std::string> OptionalName(std::string_view keyword) {
    std::string name = Name();
    if (platform::AsciiUpper(name) == keyword) return std::nullopt;
    return name;
  }
  const std::string& LastField() const { return in_.LastField(); }

 private:
  FieldReader in_;
};

}  // namespace

bool KwazelEngine::LoadMedia(const std::string& FileNameOnly) {
  const CoreState& s = State();
  bool result = true;
  // A failing entry is logged and skipped; loading goes on with the next one.
  const auto entry = [&](std::string_view kind, const std::string& name, auto load) {
    if (StaysInMediaFolder(name) && load()) return;
    WriteLog("Error: LoadMedia --> " + std::string(kind) + "=" + name);
    result = false;
  };
  MediaList list(s.MediaPath + FileNameOnly);
  try {
    list.Open();
    const int32_t textures = list.Number();
    if (textures > 0) {
      OnTheSpot(mTexture_).Flush();
      for (int32_t i = 1; i <= textures; ++i) {
        const std::string name = list.Name();
        entry("Texture", name, [&] { return OnTheSpot(mTexture_).Load(i, name, -1, false); });
      }
    }
    const int32_t sounds = list.Number();
    for (int32_t i = 1; i <= sounds; ++i) {
      const std::string name = list.Name();
      entry("Sound", name, [&] { return OnTheSpot(mSound_).Load(i, name); });
    }
    if (const auto name = list.OptionalName("MAPFILE"))
      entry("Map", *name, [&] { return OnTheSpot(mMap_).LoadMap(s.MediaPath + *name); });
    if (const auto name = list.OptionalName("MUSICFILE"))
      entry("Music", *name, [&] { return OnTheSpot(mMusic_).Load(*name, false); });
    if (const auto name = list.OptionalName("ANIMATIONFILE"))
      entry("Sprite Animation File", *name, [&] { return OnTheSpot(mSpriteAnimate_).FileInit(*name, 0); });
    if (const auto name = list.OptionalName("SPLINEFILE"))
      entry("SpriteEngine Spline File", *name, [&] { return OnTheSpot(mSpriteEngine_).SplineLoad(*name); });
    if (const auto name = list.OptionalName("FONTFILE")) {
      const int32_t index = list.Number();
      const int32_t textureIndex = list.Number();
      const int32_t xOffset = list.Number();
      const int32_t yOffset = list.Number();
      entry("Font File", *name, [&] {
        return OnTheSpot(mFont_).Init(index, *name, textureIndex, static_cast<float>(xOffset), static_cast<float>(yOffset));
      });
    }
    return result;
  } catch (const std::exception&) {
    // What loaded before the error stays loaded.
    WriteLog(LogSeparator);
    WriteLog("Error: (LoadMedia)");
    WriteLog("Path=" + s.MediaPath);
    WriteLog("MediaFile=" + FileNameOnly);
    WriteLog("Filename=" + list.LastField());
    return false;
  }
}

}  // namespace kwz
