#include "platform/Paths.h"

#include <fstream>
#include <system_error>

#include <unistd.h>

namespace kwz::platform {

namespace fs = std::filesystem;

std::string SlashPath(std::string_view path) {
  std::string out(path);
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

namespace {
bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[i]);
    if (std::tolower(ca) != std::tolower(cb)) return false;
  }
  return true;
}
}  // namespace

fs::path ResolvePath(std::string_view path) {
  const fs::path direct(SlashPath(path));
  std::error_code ec;
  if (direct.empty() || fs::exists(direct, ec)) return direct;

  // Walk the components, matching each one without regard to case where needed.
  fs::path current = direct.is_absolute() ? direct.root_path() : fs::path();
  for (const auto& part : direct.relative_path()) {
    const fs::path exact = current / part;
    if (part == "." || part == ".." || fs::exists(exact, ec)) {
      current = exact;
      continue;
    }
    bool found = false;
    const fs::path dir = current.empty() ? fs::path(".") : current;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      if (EqualNoCase(it->path().filename().string(), part.string())) {
        current /= it->path().filename();
        found = true;
        break;
      }
    }
    if (!found) return direct;
  }
  return current;
}

bool FileHasData(std::string_view path) { return FileSize(path) >= 2; }

int64_t FileSize(std::string_view path) {
  std::error_code ec;
  const fs::path p = ResolvePath(path);
  if (!fs::is_regular_file(p, ec)) return -1;
  const auto size = fs::file_size(p, ec);
  if (ec) return -1;
  return static_cast<int64_t>(size);
}

bool WriteFileAtomic(std::string_view path, std::string_view data) {
  AtomicFileWriter writer(path);
  return writer.Write(data) && writer.Commit();
}

AtomicFileWriter::AtomicFileWriter(std::string_view path) : target_(SlashPath(path)), temp_(target_) {
  temp_ += ".tmp" + std::to_string(::getpid());
  out_.open(temp_, std::ios::binary | std::ios::trunc);
  opened_ = out_.is_open();
}

AtomicFileWriter::~AtomicFileWriter() {
  if (committed_ || !opened_) return;
  out_.close();
  std::error_code ec;
  fs::remove(temp_, ec);
}

bool AtomicFileWriter::Write(std::string_view data) {
  if (!out_) return false;
  out_.write(data.data(), static_cast<std::streamsize>(data.size()));
  return static_cast<bool>(out_);
}

bool AtomicFileWriter::Commit() {
  if (committed_ || !out_) return false;
  out_.flush();
  out_.close();
  if (out_.fail()) return false;
  std::error_code ec;
  fs::rename(temp_, target_, ec);
  if (ec) return false;
  committed_ = true;
  return true;
}

bool ReadFileLimited(std::string_view path, std::string& out, int64_t maxBytes) {
  const int64_t size = FileSize(path);
  if (size < 0 || size > maxBytes) return false;
  std::ifstream in(ResolvePath(path), std::ios::binary);
  if (!in) return false;
  out.assign(static_cast<size_t>(size), '\0');
  in.read(out.data(), size);
  return static_cast<int64_t>(in.gcount()) == size;
}

}  // namespace kwz::platform
