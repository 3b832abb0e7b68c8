#pragma once
// The game's media: three pak archives, each unpacked into its own folder at start-up and
// its files deleted again at an orderly end. Only the archives' files that this run
// unpacked are deleted, so a player's own files in those folders stay. A record written
// before the unpack names the archives' files that were not there yet: the next start
// deletes those after a run that was killed before its end, when the archives still hold
// them, and nothing else.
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
  // The names of the files the same archive holds (as the unpack writes them); empty when
  // it cannot be read.
  using Lister = std::function<std::vector<std::string>(const std::filesystem::path& folder, const std::string& archive)>;

  // The archives are read from the program's folder and unpacked into the same media
  // folders under writeFolder.
  UnpackedMedia(std::filesystem::path programFolder, std::filesystem::path writeFolder)
      : programFolder_(std::move(programFolder)), writeFolder_(std::move(writeFolder)) {}
  explicit UnpackedMedia(const std::filesystem::path& programFolder) : UnpackedMedia(programFolder, programFolder) {}

  // The images, levels and sounds archives in this order. Their lists are read first, and
  // what a run that ended without deleting its media left is removed (RemoveLeftovers).
  // Before any unpack, the record names each archive's files that are not in its folder
  // yet; afterwards every archive file that the unpack created or wrote anew is kept for
  // DeleteUnpackedMedia (a file of that name that was there before holds the archive's
  // bytes once it is written).
  void UnpackMedia(const Lister& list, const Unpacker& unpack);
  // Deletes the unpacked files that the media patterns name (images *.png and *.bmp,
  // levels *.dat, sounds *.wav and *.mp3), then this run's record.
  void DeleteUnpackedMedia();
  // Before unpacking: what a run that ended without deleting its media left behind. The
  // record is not taken on trust (any program, or a hand, may have written it): a recorded
  // file goes only when the archive of its folder holds that name now and it is of the
  // media patterns. A record that is not whole deletes nothing, and a name that is not a
  // plain file name is passed over. The temporary files of an unpack (or an archive's
  // write) that was cut short go too, by the archives' names only. Returns how many
  // recorded files went.
  int RemoveLeftovers(const Lister& list);

  // What went wrong with an earlier run's record (one that cannot be read, a named pipe in
  // its place); empty when nothing did.
  const std::string& RecordProblem() const { return recordProblem_; }
  const std::vector<std::filesystem::path>& Files() const { return files_; }

 private:
  std::filesystem::path RecordFile() const { return writeFolder_ / "game/unpacking.lst"; }
  // The names each archive holds, in the order of the media folders.
  using ArchiveNames = std::vector<std::vector<std::string>>;
  ArchiveNames ListArchives(const Lister& list) const;
  // Archive i as the engine finds it from the folder it unpacks into.
  std::string ArchiveName(size_t i) const;
  int RemoveLeftovers(const ArchiveNames& held);

  std::filesystem::path programFolder_;
  std::filesystem::path writeFolder_;
  std::vector<std::filesystem::path> files_;
  bool recordWritten_ = false;
  std::string recordProblem_;
};

}  // namespace vantorel
