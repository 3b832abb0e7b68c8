// File packs and the packing members of Lib.
#include "core/PackedFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>

#include <kwz210/Error.h>
#include <kwz210/Lib.h>
#include "core/CoreState.h"
#include "core/FileNames.h"
#include "core/Globals.h"
#include "core/Log.h"
#include "core/FieldReader.h"
#include "platform/Paths.h"

namespace kwz {

namespace packfile {

namespace {
// A number as a text file prints it: a blank for the sign of a positive number, the digits
// and a trailing blank.
std::string PrintNumber(int64_t n) {
  // The sign takes the place of the blank, so 5 becomes " 5 " and -5 becomes "-5 ".
  std::string out(n < 0 ? "" : " ");
  out += std::to_string(n);
  out += ' ';
  return out;
}

// Marked noreturn, like Truncated below, so that callers can use it as a guard and go on without a
// return of their own.
[[noreturn]] void Refuse(std::string_view description) { Raise(err::InvalidProcedureCall, "kwz210", description); }

[[noreturn]] void Truncated() { Raise(err::InputPastEndOfFile, "kwz210", "The pack index is truncated."); }

// Takes the next text field, or raises if the index has no more; an empty result from the reader
// means a missing field, not an empty name.
std::string NextField(FieldReader& reader) {
  auto field = reader.Text();
  if (!field) Truncated();
  return std::move(*field);
}

// Reads a count or size from 0 to the largest int32_t. The end is tested first, so that a number
// that is missing is reported as a truncated index and not as a wrong type.
int64_t NextNumber(FieldReader& reader) {
  if (reader.AtEnd()) Truncated();
  const auto value = reader.Number();
  if (!value || *value < 0 || *value > std::numeric_limits<int32_t>::max()) {
    Raise(err::TypeMismatch, "kwz210", "Not a count or size in the pack index: " + reader.LastField());
  }
  return *value;
}
}  // namespace

// Raises the last character by one: "level.pak" gives "level.pal".
std::string DataFileName(std::string_view indexPath) {
  if (indexPath.empty()) Refuse("The pack index has no name.");
  // Taken as unsigned so that the comparison with 0xFF works where char is signed. That code has
  // no successor in one byte.
  const auto last = static_cast<unsigned char>(indexPath.back());
  const auto raised = static_cast<char>(last + 1);
  // A name ending in '.', '[' or '9' is refused, since the next character would be '/', '\' or ':'
  // and the result would no longer name a file beside the index. A path that ends in a separator
  // names no file at all.
  if (last == 0xFF || raised == '/' || raised == '\\' || raised == ':' || indexPath.back() == '/' ||
      indexPath.back() == '\\') {
    Refuse("No data file name follows from the pack index name: " + std::string(indexPath));
  }
  std::string data(indexPath);
  data.back() = raised;
  return data;
}

// Writes the text that ParseIndex reads back, so the order of fields must change in both together.
// Offsets are not written; the reader rebuilds them from the sizes.
std::string FormatIndex(const std::vector<Entry>& entries) {
  std::string out;
  out.append(HeaderLine1).append("\r\n");
  out.append(HeaderLine2).append("\r\n");
  out.append(HeaderLine3).append("\r\n");
  out += PrintNumber(2) + PrintNumber(1) + PrintNumber(0) + "\r\n";
  out += PrintNumber(static_cast<int64_t>(entries.size())) + "\r\n";
  // A file a.png of 1200 bytes becomes the line "a.png" and then the line " 1200 ".
  for (const auto& e : entries) out += e.name + "\r\n" + PrintNumber(e.size) + "\r\n";
  return out;
}

namespace {
// Reads the three header fields; false at the first that differs.
bool ReadHeader(FieldReader& reader) {
  for (const std::string_view line : {HeaderLine1, HeaderLine2, HeaderLine3}) {
    const auto field = reader.Text();
    if (!field || *field != line) return false;
  }
  return true;
}
}  // namespace

// Lets FileUnPack tell a file of another kind from a damaged pack before it parses. It works on a
// copy with its own reader, so ParseIndex later starts from the beginning again.
bool HasHeader(std::string_view text) {
  FieldReader reader = FieldReader::FromText(std::string(text));
  return ReadHeader(reader);
}

// Checks the whole index before returning an entry, so a caller that gets a result can rely on
// plain names and on ranges that lie inside the data file.
std::vector<Entry> ParseIndex(std::string_view text, int64_t dataSize) {
  FieldReader reader = FieldReader::FromText(std::string(text));
  if (!ReadHeader(reader)) Refuse("Not a pack index: its header differs.");
  NextField(reader);  // the version numbers of the writer, one line
  const int64_t count = NextNumber(reader);
  // Every entry takes at least two line ends: a count beyond that is a lie.
  if (count > static_cast<int64_t>(text.size()) / 2) Truncated();

  std::vector<Entry> entries;
  // Reserves for 1024 entries at most, so that a large count alone does not claim memory; the
  // vector grows as entries are really read.
  entries.reserve(static_cast<size_t>(std::min<int64_t>(count, 1024)));
  int64_t offset = 0;
  for (int64_t i = 0; i < count; ++i) {
    Entry e;
    e.name = NextField(reader);
    if (!IsPlainFileName(e.name)) Refuse("A name in the pack index leaves the media folder: " + e.name);
    e.size = NextNumber(reader);
    // An entry starts where the sizes before it end: sizes 100 and 50 give offsets 0 and 100. A
    // data file of 150 bytes then passes, and one of 149 is refused. Bytes left over after the
    // last entry are accepted.
    e.offset = offset;
    offset += e.size;
    // Tested after each addition, which also keeps the sum small: it never exceeds dataSize by
    // more than one int32_t size.
    if (offset > dataSize) Refuse("The pack's data file is shorter than its index says.");
    entries.push_back(std::move(e));
  }
  return entries;
}

}  // namespace packfile

namespace {


// Applied while packing, so that a name the index could not give back unchanged stops FilePack
// before it writes anything.
void CheckIndexName(const std::string& name) {
  // The index is read field by field: a comma or outer blanks would change the name.
  if (!IsPlainFileName(name) || name.find(',') != std::string::npos || name.front() == ' ' ||
      name.back() == ' ' || name.front() == '"') {
    Raise(err::BadFileNameOrNumber, "kwz210", "This file name cannot be kept in a pack index: " + name);
  }
}

}  // namespace

// Gathers all files in memory, then writes the data file and the index. An error on the way is
// logged and turned into false, so the caller sees no exception from a failed read or write.
bool Lib::FilePack(const std::vector<std::string>& FileArray, const std::string& DestinationFullFilePath) {
  try {
    if (FileArray.empty()) Raise(err::SubscriptOutOfRange, "kwz210", "There are no files to pack.");
    const std::string dataPath = packfile::DataFileName(DestinationFullFilePath);
    std::vector<packfile::Entry> entries;
    std::string data;
    for (const auto& file : FileArray) {
      packfile::Entry e;
      // Only the name is kept, without its folder, because unpacking puts every file straight into
      // the media folder.
      e.name = FileNamePart(file);
      CheckIndexName(e.name);
      std::string bytes;
      // The limit matches the largest size that NextNumber accepts when the index is read back.
      if (!platform::ReadFileLimited(file, bytes, std::numeric_limits<int32_t>::max())) {
        Raise(err::FileNotFound, "kwz210", "Cannot read " + file);
      }
      e.size = static_cast<int64_t>(bytes.size());
      // Must be taken before the bytes are appended, while the length of data is still the start
      // of this file.
      e.offset = static_cast<int64_t>(data.size());
      data += bytes;
      entries.push_back(std::move(e));
    }
    // The data file goes first, and the index is written only if that succeeded, so a new index is
    // not written for data that never reached the disk.
    if (!platform::WriteFileAtomic(platform::ResolvePath(dataPath).string(), data) ||
        !platform::WriteFileAtomic(platform::ResolvePath(DestinationFullFilePath).string(),
                                   packfile::FormatIndex(entries))) {
      Raise(err::PathFileAccessError, "kwz210", "Cannot write " + DestinationFullFilePath);
    }
    return true;
  } catch (const std::exception& e) {
    WriteErrorBlock("FilePack", {"Error during file packing."}, e);
    return false;
  }
}

// Unpacks a pack of the media folder into that same folder and records the files written in
// TempFileList for the later cleanup. The cleanup of the previous unpack runs first, even if this
// one then fails.
bool Lib::FileUnPack(const std::string& FileNameOnly) {
  FilePackCleanUp();
  CoreState& s = State();
  // Declared outside the try block so that the handler can still see which files were finished.
  std::vector<std::string> written;
  try {
    const std::string indexPath = s.MediaPath + FileNameOnly;
    const std::string dataPath = packfile::DataFileName(indexPath);
    std::string index;
    if (!platform::ReadFileLimited(indexPath, index, packfile::MaxIndexBytes)) {
      Raise(err::FileNotFound, "kwz210", "Cannot read the pack index " + indexPath);
    }
    if (!packfile::HasHeader(index)) {
      // Not a pack index: a failure of this reader, not an error, so its block has number 0.
      WriteReportedFailureBlock("FileUnpack", {"Path=" + s.MediaPath, "Filename=" + FileNameOnly});
      return false;
    }
    const int64_t dataSize = platform::FileSize(dataPath);
    if (dataSize < 0) Raise(err::FileNotFound, "kwz210", "Cannot read the pack's data file " + dataPath);
    // The index is parsed completely before the first output file is opened, so a bad entry at its
    // end leaves nothing half unpacked.
    const auto entries = packfile::ParseIndex(index, dataSize);

    std::ifstream data;
    platform::OpenRegularStream(data, platform::ResolvePath(dataPath));
    if (!data) Raise(err::FileNotFound, "kwz210", "Cannot read the pack's data file " + dataPath);
    for (const auto& e : entries) {
      const std::string output = platform::ResolvePath(s.MediaPath + e.name).string();
      // Copied piece by piece: however large a file, the unpack holds one piece of it.
      data.seekg(e.offset);
      // A short read and a failed write both make ReplaceFileInPieces return false. This flag
      // tells them apart, which is why it is tested before done below.
      bool truncated = false;
      const bool done = ReplaceFileInPieces(output, static_cast<uint64_t>(e.size), [&](char* piece, size_t n) {
        data.read(piece, static_cast<std::streamsize>(n));
        truncated = static_cast<size_t>(data.gcount()) != n;
        return !truncated;
      });
      if (truncated) Raise(err::InputPastEndOfFile, "kwz210", "The pack's data file is truncated.");
      if (!done) Raise(err::PathFileAccessError, "kwz210", "Cannot write " + output);
      // A path joins the list only once its file is complete.
      written.push_back(output);
    }
    // On success the new list replaces the old one, which FilePackCleanUp dealt with at the start.
    s.TempFileList = std::move(written);
    return true;
  } catch (const std::exception& e) {
    // What this call did write stays on the list, so that it is still cleaned up.
    s.TempFileList.insert(s.TempFileList.end(), written.begin(), written.end());
    WriteErrorBlock("FileUnpack", {"Path=" + s.MediaPath, "Filename=" + FileNameOnly}, e);
    return false;
  }
}

// Meant for when the game is done with the unpacked files; FileUnPack also calls it, so one pack's
// files are not kept beside the next.
void Lib::FilePackCleanUp() { CleanupTempFiles(); }

}  // namespace kwz
