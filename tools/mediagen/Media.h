#pragma once
// The media generator's steps. Each writes its files into the folder it is given and
// throws std::runtime_error with a clear message when it cannot.
#include <filesystem>
#include <string>
#include <vector>

namespace media {

namespace fs = std::filesystem;

void WriteSpriteSheet(const fs::path& dir);
void WriteScreens(const fs::path& dir);   // title, exit splash, menu buttons, back/OK, fade
void WriteTextSheet(const fs::path& dir);
void WriteBoards(const fs::path& dir);    // the board pictures and the clouds
void WriteSounds(const fs::path& dir);
void WriteMusic(const fs::path& dir);
void WriteLevels(const fs::path& dir);
void WriteDataFiles(const fs::path& dir); // settings and high scores
// The Mossling on a transparent size x size square, the installed game's icon.
void WriteIcon(const fs::path& path, int size);
// One picture showing every image with its cells outlined.
void WritePreview(const fs::path& imagesDir, const fs::path& out);

// Writes `data` to `path` through a temporary file and a rename, so no reader ever
// sees half a file.
void WriteFileAtomic(const fs::path& path, const std::string& data);

// Packs every file of `folder` (sorted by name) into the archive `archive` with the
// engine's own pak writer. Throws when there is nothing to pack or the writer fails.
void PackFolder(const fs::path& folder, const fs::path& archive, const std::string& password,
                const std::string& keyString);

// The whole run: media into `stage/{images,levels,sounds}`, the icon to
// `stage/vantorel.png`, archives and data files into `game/`, the contact sheet to
// `preview`. Throws on any failure.
void GenerateAll(const fs::path& stage, const fs::path& game, const fs::path& preview);

}  // namespace media
