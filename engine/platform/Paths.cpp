#include "platform/Paths.h"

#include <cerrno>
#include <chrono>
#include <fstream>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <signal.h>
#include <unistd.h>

#include "platform/AsciiCase.h"

namespace kwz::platform {

namespace fs = std::filesystem;

std::string SlashPath(std::string_view path) {
  std::string out(path);
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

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
      if (EqualIgnoringCase(it->path().filename().string(), part.string())) {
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

bool WriteFileAtomic(std::string_view path, std::string_view data, Durability durability) {
  int cause = 0;
  {
    AtomicFileWriter writer(path, durability);
    if (writer.Write(data) && writer.Commit()) return true;
    cause = writer.Error();
  }
  // Set after the writer has removed its temporary file, which may touch errno.
  errno = cause != 0 ? cause : EIO;
  return false;
}

fs::path AtomicTempName(const fs::path& path) {
  fs::path temp = path;
  temp += ".tmp" + std::to_string(::getpid());
  return temp;
}

namespace {

constexpr std::string_view TempMark = ".tmp";

// The process id in a temporary name of an atomic write of one of names; 0 when the name
// is not one. A name is matched as an atomic write finds its file, without regard to case.
pid_t TempFileOwner(std::string_view name, const std::vector<std::string>& names) {
  const size_t mark = name.rfind(TempMark);
  if (mark == std::string_view::npos || mark == 0) return 0;
  const std::string_view digits = name.substr(mark + TempMark.size());
  if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos) return 0;
  const std::string_view written = name.substr(0, mark);
  bool known = false;
  for (const auto& n : names) known = known || EqualIgnoringCase(n, written);
  return known ? static_cast<pid_t>(std::stol(std::string(digits))) : 0;
}

bool ProcessRuns(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// Syncs a folder's entries (a rename in it) to the disk.
bool SyncFolder(const fs::path& folder) {
  const FileDescriptor fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return fd && ::fsync(fd.get()) == 0;
}

}  // namespace

int RemoveStaleTempFiles(const fs::path& folder, const std::vector<std::string>& names) {
  int removed = 0;
  const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fileEc;
    if (!it->is_regular_file(fileEc)) continue;
    const pid_t owner = TempFileOwner(it->path().filename().string(), names);
    if (owner <= 0 || owner == ::getpid()) continue;
    const auto written = it->last_write_time(fileEc);
    if (fileEc || (ProcessRuns(owner) && written > hourAgo)) continue;
    if (fs::remove(it->path(), fileEc)) ++removed;
  }
  return removed;
}

namespace {

// Creates temp as a new file. Whatever already bears the name (a link planted there, a
// pipe, a file a killed run of the same id left) is never opened, let alone written
// through: it is removed, unless it is a folder, and the name is created afresh.
FileDescriptor CreateTempFile(const fs::path& temp) {
  constexpr int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW;
  // A few tries: another process may put something at the name again in between.
  for (int attempt = 0; attempt < 4; ++attempt) {
    FileDescriptor fd = OpenRegularFile(temp.c_str(), flags, 0644);
    if (fd || errno != EEXIST) return fd;
    struct stat st {};
    if (::lstat(temp.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      errno = EISDIR;
      return fd;
    }
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT) return fd;
  }
  errno = EEXIST;
  return FileDescriptor();
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(std::string_view path, Durability durability)
    : target_(SlashPath(path)), temp_(AtomicTempName(target_)), durability_(durability) {
  fd_ = CreateTempFile(temp_);
  created_ = static_cast<bool>(fd_);
  failed_ = !created_;
  if (failed_) error_ = errno;
}

AtomicFileWriter::~AtomicFileWriter() {
  fd_.Close();
  if (committed_ || !created_) return;
  std::error_code ec;
  fs::remove(temp_, ec);
}

bool AtomicFileWriter::Write(std::string_view data) {
  if (failed_ || committed_) return false;
  if (WriteAll(fd_.get(), data)) return true;
  error_ = errno;
  failed_ = true;
  return false;
}

bool AtomicFileWriter::Commit() {
  if (failed_ || committed_) return false;
  // A full disk often shows only here: a file whose blocks never reached the disk must
  // not replace the old one.
  const bool synced = durability_ == Durability::Scratch || ::fsync(fd_.get()) == 0;
  if (!synced) error_ = errno;
  const bool closed = fd_.Close();
  if (!closed && error_ == 0) error_ = errno;
  if (!synced || !closed) {
    failed_ = true;
    return false;
  }
  // Only a file is replaced: a named pipe, a device or a folder of that name is not this
  // writer's to take away.
  struct stat st {};
  if (const int cause = ::stat(target_.c_str(), &st) == 0 ? NotRegularCause(st.st_mode) : 0) {
    error_ = cause;
    failed_ = true;
    return false;
  }
  std::error_code ec;
  fs::rename(temp_, target_, ec);
  if (ec) {
    error_ = ec.value();
    failed_ = true;
    return false;
  }
  committed_ = true;
  if (durability_ == Durability::Durable) SyncFolder(target_.parent_path());
  return true;
}

bool ReadFileLimited(std::string_view path, std::string& out, int64_t maxBytes) {
  const FileDescriptor fd = OpenRegularFile(ResolvePath(path).c_str(), O_RDONLY);
  struct stat st {};
  if (!fd || ::fstat(fd.get(), &st) != 0) return false;
  if (st.st_size > maxBytes) {
    errno = EFBIG;
    return false;
  }
  out.assign(static_cast<size_t>(st.st_size), '\0');
  size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = ::read(fd.get(), out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A file that shrank while it was read is not read whole.
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

bool OpenRegularStream(std::ifstream& in, const std::filesystem::path& path) {
  in.close();
  const FileDescriptor fd = OpenRegularFile(path.c_str(), O_RDONLY);
  if (!fd) {
    in.setstate(std::ios::failbit);
    return false;
  }
  // The stream opens the very file checked, through its descriptor: the name may have
  // been given to a pipe in the meantime.
  in.open("/proc/self/fd/" + std::to_string(fd.get()), std::ios::binary);
  return in.is_open();
}

}  // namespace kwz::platform
