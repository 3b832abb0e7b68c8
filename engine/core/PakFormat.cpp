/*
 * Writes and reads the archive layout as bytes, independent of where they are stored. Build lays
 * out header, table and data in one string, scrambles the data with the key and applies the secure
 * pass last. ReadTable takes the same layout apart through a ByteSource, either a file or memory,
 * and fills the entry list only if everything holds. The data is unscrambled separately with
 * ApplyKey, whose position must be carried from one piece to the next.
 */
#include "core/PakFormat.h"

#include <algorithm>
#include <limits>

#include <kwz210/Error.h>
#include "core/FileNames.h"

namespace kwz::pak {

namespace {
// Cuts a longer text and pads a shorter one, so the output grows by exactly width bytes and the
// fields after it keep their offsets.
void AppendField(std::string& out, std::string_view text, size_t width) {
  const size_t used = std::min(text.size(), width);
  out.append(text.substr(0, used));
  out.append(width - used, ' ');
}

// Lowest byte first whatever the machine's own order: 300 is written as 2C 01 00 00. The unsigned
// copy keeps the shifts well defined.
void AppendInt32(std::string& out, int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The caller must ensure that four bytes exist from at onwards. Going through unsigned char stops
// bytes above 127 from spreading their sign into the higher bits.
int32_t ReadInt32(std::string_view bytes, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return static_cast<int32_t>(v);
}

std::string TrimTrailingBlanks(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  return std::string(text.substr(0, end));
}

[[noreturn]] void Refuse(std::string_view description) { Raise(err::InvalidProcedureCall, "kwz210", description); }
}  // namespace

void SecurePass(std::string& bytes) {
  for (char& c : bytes) c = static_cast<char>(static_cast<unsigned char>(c) ^ SecureXor);
}

// The key must not be empty, since its length is a divisor. A count of 0 changes no bytes.
void ApplyKey(char* bytes, size_t count, std::string_view key, size_t& position) {
  const size_t keyLength = key.size();
  // The key repeated to a few kilobytes, so that each XOR run is long enough for the
  // compiler's vector loop; a short key alone would give runs of a few bytes.
  const size_t repeats = 4096 / keyLength + 1;
  std::string pattern;
  pattern.reserve(keyLength * repeats);
  for (size_t i = 0; i < repeats; ++i) pattern.append(key);

  size_t at = position % keyLength;
  size_t done = 0;
  while (done < count) {
    const size_t run = std::min(count - done, pattern.size() - at);
    const char* k = pattern.data() + at;
    char* b = bytes + done;
    for (size_t i = 0; i < run; ++i) b[i] = static_cast<char>(b[i] ^ k[i]);
    done += run;
    // Brings the index back into the first key copy without losing step. With a 3-character key,
    // position 2 and 5000 bytes, the first run is 4096 bytes and leaves 0, the second is 904 and
    // leaves 1, which equals (2 + 5000) % 3.
    at = (at + run) % keyLength;
  }
  position = at;
}

std::string Build(const std::vector<SourceFile>& files, std::string_view password, std::string_view key, bool secure) {
  if (files.empty()) Refuse("There are no files to pack.");
  // The length is stored in a single byte, so 255 is the most it can express.
  if (password.size() > 255) Refuse("The password is longer than 255 characters.");
  if (key.empty()) Refuse("The key string is empty.");
  if (files.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()) / EntryBytes) Refuse("Too many files.");

  // The size is known beforehand, so the string does not reallocate while it grows. A 4-byte
  // password and two files put 300 + 1 + 4 + 4 + 72 = 381 bytes before the data.
  size_t total = HeaderBytes + 1 + password.size() + 4 + EntryBytes * files.size();
  for (const auto& f : files) total += f.data.size();
  std::string out;
  out.reserve(total);

  AppendField(out, Magic, FieldBytes);
  for (int i = 0; i < 5; ++i) AppendField(out, ReservedText, FieldBytes);
  out.push_back(static_cast<char>(password.size()));
  for (const char c : password) out.push_back(static_cast<char>(static_cast<unsigned char>(c) ^ PasswordXor));
  AppendInt32(out, static_cast<int32_t>(files.size() - 1));
  for (const auto& f : files) {
    const std::string name = f.name.substr(0, NameBytes);
    // The check is made on the name as ReadTable will see it, cut to 32 bytes and without trailing
    // blanks. Otherwise Build could accept an archive that ReadTable then refuses.
    if (!IsPlainFileName(TrimTrailingBlanks(name))) Refuse("Not a file name that can be unpacked: " + f.name);
    if (f.data.empty()) Refuse("An empty file cannot be packed: " + f.name);
    if (f.data.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) Refuse("Too large to pack: " + f.name);
    AppendField(out, name, NameBytes);
    AppendInt32(out, static_cast<int32_t>(f.data.size()));
  }
  size_t position = 0;
  for (const auto& f : files) {
    const size_t start = out.size();
    out += f.data;
    // Only the bytes just appended are scrambled, and position carries over to the next file, as
    // the reader expects.
    ApplyKey(out.data() + start, f.data.size(), key, position);
  }
  // Must come last: it covers the header, the password and the table as well as the data.
  if (secure) SecurePass(out);
  return out;
}

bool FileSource::Read(char* out, size_t count) {
  if (count > left_) return false;
  in_.read(out, static_cast<std::streamsize>(count));
  // A short read fails without lowering left_, although the stream may have moved. The source is
  // not meant to be read on after that.
  if (static_cast<size_t>(in_.gcount()) != count) return false;
  left_ -= count;
  if (secure_) {
    for (size_t i = 0; i < count; ++i) out[i] = static_cast<char>(static_cast<unsigned char>(out[i]) ^ SecureXor);
  }
  return true;
}

bool FileSource::Skip(uint64_t count) {
  // Needed before the seek, because a file stream can be moved past its end without reporting an
  // error.
  if (count > left_) return false;
  in_.seekg(static_cast<std::streamoff>(count), std::ios::cur);
  if (!in_) return false;
  left_ -= count;
  return true;
}

namespace {
// Reads from a view that shrinks from the front. It owns nothing, so the viewed bytes must outlive
// it.
class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
  bool Read(char* out, size_t count) override {
    if (count > bytes_.size()) return false;
    bytes_.copy(out, count);
    bytes_.remove_prefix(count);
    return true;
  }
  uint64_t Remaining() const override { return bytes_.size(); }

 private:
  std::string_view bytes_;
};
}  // namespace

Status ReadTable(ByteSource& in, std::string_view password, std::string_view key, std::vector<Entry>& entries) {
  entries.clear();
  std::string header(HeaderBytes + 1, '\0');
  if (!in.Read(header.data(), header.size())) return Status::Damaged;
  const size_t passwordLength = static_cast<unsigned char>(header.back());
  // A password field cut short cannot match; a secure archive read as a plain one (or the
  // reverse) usually ends here, and its password is what is wrong.
  std::string stored(passwordLength, '\0');
  if (!in.Read(stored.data(), stored.size())) return Status::WrongPassword;
  for (char& c : stored) c = static_cast<char>(static_cast<unsigned char>(c) ^ PasswordXor);
  if (stored != password) return Status::WrongPassword;
  size_t at = HeaderBytes + 1 + passwordLength;

  char field[EntryBytes];
  // An empty key is refused here, which protects the later key arithmetic from dividing by zero.
  if (key.empty() || !in.Read(field, 4)) return Status::Damaged;
  const int32_t last = ReadInt32(std::string_view(field, 4), 0);
  at += 4;
  // The table's size is checked against the bytes present before anything is reserved.
  if (last < 0 || in.Remaining() / EntryBytes < static_cast<uint64_t>(last) + 1) return Status::Damaged;
  const size_t count = static_cast<size_t>(last) + 1;
  std::vector<Entry> table;
  // Every entry is checked as it is read: the table grows only with entries that hold.
  table.reserve(std::min<size_t>(count, 1024));
  uint64_t dataLeft = in.Remaining() - EntryBytes * count;
  size_t offset = at + EntryBytes * count;
  for (size_t i = 0; i < count; ++i) {
    if (!in.Read(field, EntryBytes)) return Status::Damaged;
    Entry e;
    e.name = TrimTrailingBlanks(std::string_view(field, NameBytes));
    const int32_t length = ReadInt32(std::string_view(field, EntryBytes), NameBytes);
    // Names stay inside the media folder; lengths are above 0 (an empty entry is never
    // packed) and within the archive.
    if (!IsPlainFileName(e.name)) return Status::Damaged;
    // dataLeft shrinks with each entry, so the lengths together, not just singly, must fit in the
    // archive. Bytes left over after the last entry are accepted.
    if (length <= 0 || static_cast<uint64_t>(length) > dataLeft) return Status::Damaged;
    dataLeft -= static_cast<uint64_t>(length);
    e.offset = offset;
    e.length = static_cast<size_t>(length);
    offset += e.length;
    table.push_back(std::move(e));
  }
  // The caller's list is filled only now; any earlier return leaves it empty.
  entries = std::move(table);
  return Status::Ok;
}

Status Decode(std::string& bytes, std::string_view password, std::string_view key, std::vector<Entry>& entries) {
  MemorySource in(bytes);
  const Status status = ReadTable(in, password, key, entries);
  if (status != Status::Ok) return status;
  size_t position = 0;
  // Ok guarantees at least one entry, so front and back exist. The entries lie without gaps, so
  // one ApplyKey call covers them all. On failure the bytes stay unchanged.
  const size_t dataStart = entries.front().offset;
  const size_t dataEnd = entries.back().offset + entries.back().length;
  ApplyKey(bytes.data() + dataStart, dataEnd - dataStart, key, position);
  return Status::Ok;
}

}  // namespace kwz::pak
