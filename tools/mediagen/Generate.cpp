#include <fstream>
#include <future>
#include <stdexcept>

#include "Media.h"

namespace media {

void WriteFileAtomic(const fs::path& path, const std::string& data) {
  const fs::path temp = path.string() + ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    if (!out.flush()) throw std::runtime_error("cannot write " + temp.string());
  }
  fs::rename(temp, path);
}

void GenerateAll(const fs::path& stage, const fs::path& game, const fs::path& preview) {
  // The game's folders first: a folder that cannot be made fails the run before any work.
  for (const char* sub : {"data", "images", "levels", "sounds"}) fs::create_directories(game / sub);
  // A fresh staging tree every run, so no file of an earlier build reaches an archive.
  fs::remove_all(stage);
  const fs::path images = stage / "images", levels = stage / "levels", sounds = stage / "sounds";
  for (const fs::path& dir : {images, levels, sounds}) fs::create_directories(dir);

  // The independent parts run side by side; get() passes on the first failure.
  auto pictures = std::async(std::launch::async, [&] {
    WriteSpriteSheet(images);
    WriteScreens(images);
    WriteTextSheet(images);
  });
  auto boards = std::async(std::launch::async, [&] { WriteBoards(images); });
  auto music = std::async(std::launch::async, [&] { WriteMusic(sounds); });
  WriteSounds(sounds);
  WriteLevels(levels);
  pictures.get();
  boards.get();
  music.get();

  if (preview.has_parent_path()) fs::create_directories(preview.parent_path());
  WritePreview(images, preview);
  // The shipped settings and scores stay in the staging tree, which the game never writes,
  // for the install to take; the game folder gets its own copy to play with.
  WriteDataFiles(stage / "data");
  WriteDataFiles(game / "data");
  WriteIcon(stage / "vantorel.png", 128);

  const std::string password = "brackle58", keyString = "T0RKF1N47";
  const std::pair<fs::path, fs::path> archives[] = {{images, game / "images" / "vtgfx.pak"},
                                                    {levels, game / "levels" / "vtlvl.pak"},
                                                    {sounds, game / "sounds" / "vtsfx.pak"}};
  for (const auto& [folder, archive] : archives) {
    PackFolder(folder, archive, password, keyString);
  }
}

}  // namespace media
