#include "core/PakFormat.h"

#include <algorithm>
#include <limits>

#include "Error.h"
#include "core/FileNames.h"

namespace kwz::pak {

namespace {
void AppendField(std::string& out, std::string_view text, size_t width) {
  const size_t used = std::min(text.size(), width);
  out.append(text.substr(0, used));
  out.append(width - used, ' ');
}

void AppendInt32(std::string& out, int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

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
    at = (at + run) % keyLength;
  }
  position = at;
}

std::string Build(const std::vector<SourceFile>& files, std::string_view password, std::string_view key, bool secure) {
  if (files.empty()) Refuse("There are no files to pack.");
  if (password.size() > 255) Refuse("The password is longer than 255 characters.");
  if (key.empty()) Refuse("The key string is empty.");
  if (files.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()) / EntryBytes) Refuse("Too many files.");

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
    ApplyKey(out.data() + start, f.data.size(), key, position);
  }
  if (secure) SecurePass(out);
  return out;
}

Status Decode(std::string& bytes, std::string_view password, std::string_view key, std::vector<Entry>& entries) {
  entries.clear();
  const std::string_view view(bytes);
  if (view.size() < HeaderBytes + 1) return Status::Damaged;
  const size_t passwordLength = static_cast<unsigned char>(view[HeaderBytes]);
  size_t at = HeaderBytes + 1;
  // A password field cut short cannot match; a secure archive read as a plain one (or the
  // reverse) usually ends here, and its password is what is wrong.
  if (view.size() < at + passwordLength) return Status::WrongPassword;
  std::string stored(view.substr(at, passwordLength));
  for (char& c : stored) c = static_cast<char>(static_cast<unsigned char>(c) ^ PasswordXor);
  if (stored != password) return Status::WrongPassword;
  at += passwordLength;

  if (key.empty() || view.size() < at + 4) return Status::Damaged;
  const int32_t last = ReadInt32(view, at);
  at += 4;
  // The table's size is checked against the bytes present before anything is reserved.
  if (last < 0 || (view.size() - at) / EntryBytes < static_cast<size_t>(last) + 1) return Status::Damaged;
  const size_t count = static_cast<size_t>(last) + 1;
  std::vector<Entry> table;
  table.reserve(count);
  size_t offset = at + EntryBytes * count;
  for (size_t i = 0; i < count; ++i, at += EntryBytes) {
    Entry e;
    e.name = TrimTrailingBlanks(view.substr(at, NameBytes));
    const int32_t length = ReadInt32(view, at + NameBytes);
    // Names stay inside the media folder; lengths are above 0 (an empty entry is never
    // packed) and within the archive.
    if (!IsPlainFileName(e.name)) return Status::Damaged;
    if (length <= 0 || static_cast<size_t>(length) > view.size() - offset) return Status::Damaged;
    e.offset = offset;
    e.length = static_cast<size_t>(length);
    offset += e.length;
    table.push_back(std::move(e));
  }
  size_t position = 0;
  const size_t dataStart = table.front().offset;
  ApplyKey(bytes.data() + dataStart, offset - dataStart, key, position);
  entries = std::move(table);
  return Status::Ok;
}

}  // namespace kwz::pak
