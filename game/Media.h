#pragma once
// The game's media: three pak archives, each unpacked into its own folder at start-up and
// its files deleted again at an orderly end. Only the files this run unpacked are
// deleted, so a player's own files in those folders stay. A record of the unpack, kept
// until that end, lets the next start delete what a killed run left unpacked.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vantorel {

// The archives' shared password and key string.
inline constexpr const char* MediaPassword = "brackle58";
inline constexpr const char* MediaKeyString = "T0RKF1N47";

class UnpackedMedia {
 public:
  // Unpacks archive into folder; archive names the file as seen from folder (its bare
  // name when the archive lies in folder).
  using Unpacker = std::function<void(const std::filesystem::path& folder, const std::string& archive)>;

  // The archives are read from the program's folder and unpacked into the same media
  // folders under writeFolder.
  UnpackedMedia(std::filesystem::path programFolder, std::filesystem::path writeFolder)
      : programFolder_(std::move(programFolder)), writeFolder_(std::move(writeFolder)) {}
  explicit UnpackedMedia(const std::filesystem::path& programFolder) : UnpackedMedia(programFolder, programFolder) {}

  // The images, levels and sounds archives in this order; records every file that an
  // unpack created or rewrote.
  void UnpackMedia(const Unpacker& unpack);
  // Deletes the recorded files that the media patterns name (images *.png and *.bmp,
  // levels *.dat, sounds *.wav and *.mp3), then the record. A pattern that matches
  // nothing is no error.
  void DeleteUnpackedMedia();
  // Before unpacking: what a run that ended without deleting its media left behind, the
  // files of the media patterns that were not in their folders before it unpacked.
  // Returns how many went.
  int RemoveLeftovers();

  const std::vector<std::filesystem::path>& Files() const { return files_; }

 private:
  std::filesystem::path RecordFile() const { return writeFolder_ / "game/unpacking.lst"; }

  std::filesystem::path programFolder_;
  std::filesystem::path writeFolder_;
  std::vector<std::filesystem::path> files_;
};

}  // namespace vantorel
