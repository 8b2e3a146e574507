#include "config/TextFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <optional>

#include "config/ConfigFault.h"

namespace fs = std::filesystem;

namespace {

std::error_code LastError() {
  return {errno, std::generic_category()};
}

// Closes the descriptor when the scope ends.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }
  // Closes now, so that a failing close (a delayed write error) can be seen.
  bool Close() {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool ReadAll(int fd, std::string& bytes) {
  char buffer[65536];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) return true;
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

std::string TemporaryPrefix(const fs::path& target) {
  return target.filename().string() + ".tmp-";
}

// Opens a new file beside target with a name no one else uses; -1 (errno set) on failure.
int CreateTemporaryBeside(const fs::path& target, fs::path& temporary) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = target.parent_path() / TemporaryPrefix(target);
    temporary += std::to_string(::getpid()) + "-" + std::to_string(counter++);
    // 0666 less the umask, as any newly created file gets.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

std::optional<pid_t> DigitsValue(std::string_view digits) {
  pid_t value = 0;
  const auto [end, fault] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || fault != std::errc() || end != digits.data() + digits.size())
    return std::nullopt;
  return value;
}

// A temporary of CreateTemporaryBeside ("<name>.tmp-<pid>-<n>") whose process no longer runs:
// a write killed between creating it and the rename. One of a running process may still be
// written, and a process id that has been given again keeps its file; both are left alone.
bool IsStaleTemporary(const std::string& name, const std::string& prefix) {
  if (!name.starts_with(prefix)) return false;
  const std::string_view rest = std::string_view(name).substr(prefix.size());
  const std::size_t dash = rest.find('-');
  if (dash == std::string_view::npos || !DigitsValue(rest.substr(dash + 1))) return false;
  const std::optional<pid_t> pid = DigitsValue(rest.substr(0, dash));
  return pid && *pid > 0 && ::kill(*pid, 0) != 0 && errno == ESRCH;
}

// Housekeeping after a write that succeeded: a file that cannot be listed or removed stays,
// harmless, as it was; it never takes the place of the target.
void RemoveStaleTemporaries(const fs::path& target) {
  const std::string prefix = TemporaryPrefix(target);
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    if (IsStaleTemporary(entry->path().filename().string(), prefix) &&
        entry->is_regular_file(error)) {
      fs::remove(entry->path(), error);
    }
    error.clear();  // one file's fault does not end the listing
  }
}

void SyncFolder(const fs::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // durability only; the rename has already made the new file visible
  ::close(fd);
}

// Gives the replaced file's owner and group to its successor where the user may: root always,
// others their own groups only. Where not, the successor is the writer's, as any new file is;
// that is no reason to leave the values unsaved. True when both were kept.
bool KeepOwner(int fd, const struct stat& existing) {
  if (::fchown(fd, existing.st_uid, existing.st_gid) == 0) return true;
  return ::fchown(fd, static_cast<uid_t>(-1), existing.st_gid) == 0 &&
         existing.st_uid == ::geteuid();
}

// Writes, flushes and closes the temporary file; errno is set on failure.
bool FillTemporary(FileDescriptor& file, std::string_view bytes, const struct stat* existing) {
  if (!WriteAll(file.Get(), bytes)) return false;
  // The owner first: a change of owner clears the set-id bits that the mode then restores.
  if (existing) KeepOwner(file.Get(), *existing);
  if (existing && ::fchmod(file.Get(), existing->st_mode & 07777) != 0) return false;
  if (::fsync(file.Get()) != 0) return false;
  return file.Close();
}

}  // namespace

FileRead ReadFileBytes(const fs::path& path, std::string& bytes, std::error_code& error) {
  bytes.clear();
  error.clear();
  // Non-blocking, so that a named pipe at the path does not hang the read.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.Get() < 0) {
    const int openError = errno;
    struct stat link {};
    if (openError == ENOENT && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
      error = ConfigFault::DanglingLink;
      return FileRead::Unreadable;
    }
    if (openError == ENOENT) return FileRead::Missing;
    error = {openError, std::generic_category()};
    return FileRead::Unreadable;
  }
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0) {
    error = LastError();
    return FileRead::Unreadable;
  }
  if (!S_ISREG(status.st_mode)) {
    error = std::make_error_code(S_ISDIR(status.st_mode) ? std::errc::is_a_directory
                                                         : std::errc::invalid_argument);
    return FileRead::Unreadable;
  }
  bytes.reserve(static_cast<std::size_t>(status.st_size));
  if (!ReadAll(file.Get(), bytes)) {
    error = LastError();
    bytes.clear();
    return FileRead::Unreadable;
  }
  return FileRead::Ok;
}

FileRead ReadFileBytes(const fs::path& path, std::string& bytes) {
  std::error_code ignored;
  return ReadFileBytes(path, bytes, ignored);
}

bool ReplaceFileAtomically(const fs::path& path, std::string_view bytes, std::error_code& error) {
  error.clear();
  fs::path target = path;
  if (fs::is_symlink(path, error)) {
    // The link stays and its target is replaced; a link to nothing is left as it is rather
    // than made to create a file wherever it points.
    target = fs::canonical(path, error);
    if (error == std::errc::no_such_file_or_directory) error = ConfigFault::DanglingLink;
    if (error) return false;
  }
  error.clear();
  struct stat existing {};
  bool exists = ::stat(target.c_str(), &existing) == 0;
  if (exists && !S_ISREG(existing.st_mode)) {
    error = std::make_error_code(S_ISDIR(existing.st_mode) ? std::errc::is_a_directory
                                                           : std::errc::invalid_argument);
    return false;
  }
  // A file its owner made read-only stays as it is, even for a user whom the folder would let
  // replace it.
  if (exists && ::access(target.c_str(), W_OK) != 0) {
    error = LastError();
    return false;
  }

  fs::path temporary;
  FileDescriptor file(CreateTemporaryBeside(target, temporary));
  if (file.Get() < 0) {
    error = LastError();
    return false;
  }
  if (!FillTemporary(file, bytes, exists ? &existing : nullptr) ||
      ::rename(temporary.c_str(), target.c_str()) != 0) {
    error = LastError();
    ::unlink(temporary.c_str());
    return false;
  }
  SyncFolder(target.parent_path());
  RemoveStaleTemporaries(target);
  return true;
}

bool ReplaceFileAtomically(const fs::path& path, std::string_view bytes) {
  std::error_code ignored;
  return ReplaceFileAtomically(path, bytes, ignored);
}

bool CreateFileAtomically(const fs::path& path, std::string_view bytes, std::error_code& error) {
  error.clear();
  fs::path temporary;
  FileDescriptor file(CreateTemporaryBeside(path, temporary));
  if (file.Get() < 0) {
    error = LastError();
    return false;
  }
  // A hard link to a name that exists fails: of two writers at once, one creates the file.
  if (!FillTemporary(file, bytes, nullptr) || ::link(temporary.c_str(), path.c_str()) != 0) {
    error = LastError();
    ::unlink(temporary.c_str());
    return false;
  }
  ::unlink(temporary.c_str());
  SyncFolder(path.parent_path());
  return true;
}
