// The host's read of a batch handed over as a file descriptor, on any content and any kind of
// descriptor: a regular file open for reading gives back its bytes from the first, wherever the
// shared offset stands; one larger than the limit is refused as too large, unread; anything else
// (write-only, a path only, a pipe, a folder, a device, a closed descriptor) is refused as no batch
// file. The first input byte picks the descriptor and the offset; the rest is the file.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "BatchFile.h"
#include "FuzzCheck.h"
#include "contract/HostLimits.h"

namespace err = host_errors;

namespace {

enum class Kind {
  Readable,
  ReadWriteAppend,
  Oversize,
  WriteOnly,
  PathOnly,
  Pipe,
  Folder,
  Device,
  Closed
};
constexpr int kKinds = 9;

// A descriptor that closes itself, so that no input leaks one.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

// A file in memory holding content; nothing is left on any disk.
int MemoryFile(std::string_view content) {
  const int fd = memfd_create("brisolux-fuzz-batch", MFD_CLOEXEC);
  FUZZ_CHECK(fd >= 0);
  for (std::size_t done = 0; done < content.size();) {
    const ssize_t written = write(fd, content.data() + done, content.size() - done);
    FUZZ_CHECK(written > 0);
    done += static_cast<std::size_t>(written);
  }
  return fd;
}

// The same file opened anew with other flags.
int Reopened(int fd, int flags) {
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  const int again = open(path.c_str(), flags | O_CLOEXEC);
  FUZZ_CHECK(again >= 0);
  return again;
}

std::variant<std::string, err::Refusal> ReadAs(Kind kind, std::string_view content, off_t offset) {
  const Descriptor file(MemoryFile(content));
  lseek(file.Get(), offset, SEEK_SET);
  switch (kind) {
    case Kind::Readable:
      return ReadBatchFile(file.Get());
    case Kind::ReadWriteAppend: {
      const Descriptor again(Reopened(file.Get(), O_RDWR | O_APPEND));
      return ReadBatchFile(again.Get());
    }
    case Kind::Oversize:
      FUZZ_CHECK(ftruncate(file.Get(), off_t(host_limits::kMaxBatchBytes) + 1 + offset) == 0);
      return ReadBatchFile(file.Get());
    case Kind::WriteOnly: {
      const Descriptor again(Reopened(file.Get(), O_WRONLY));
      return ReadBatchFile(again.Get());
    }
    case Kind::PathOnly: {
      const Descriptor again(Reopened(file.Get(), O_PATH));
      return ReadBatchFile(again.Get());
    }
    case Kind::Pipe: {
      int ends[2];
      FUZZ_CHECK(pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0);
      const Descriptor readEnd(ends[0]), writeEnd(ends[1]);
      // A pipe holds at least 4 KiB without blocking.
      const auto bytes = static_cast<ssize_t>(std::min<std::size_t>(content.size(), 4096));
      FUZZ_CHECK(write(writeEnd.Get(), content.data(), std::size_t(bytes)) == bytes);
      return ReadBatchFile(readEnd.Get());
    }
    case Kind::Folder: {
      const Descriptor folder(open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
      return ReadBatchFile(folder.Get());
    }
    case Kind::Device: {
      const Descriptor device(open("/dev/zero", O_RDONLY | O_CLOEXEC));
      return ReadBatchFile(device.Get());
    }
    case Kind::Closed:
      break;
  }
  const int closed = Reopened(file.Get(), O_RDONLY);
  close(closed);
  return ReadBatchFile(closed);
}

bool IsRefusal(const std::variant<std::string, err::Refusal>& read, std::int16_t number) {
  const auto* refusal = std::get_if<err::Refusal>(&read);
  return refusal && refusal->number == number && refusal->line == 0 && refusal->field == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto kind = static_cast<Kind>(data[0] % kKinds);
  const std::string_view content(reinterpret_cast<const char*>(data + 1), size - 1);
  // Anywhere in the file or past its end: the read starts at the first byte all the same.
  const auto offset = static_cast<off_t>((data[0] / kKinds) % (content.size() + 2));

  const auto read = ReadAs(kind, content, offset);
  switch (kind) {
    case Kind::Readable:
    case Kind::ReadWriteAppend: {
      const auto* records = std::get_if<std::string>(&read);
      FUZZ_CHECK(records && *records == content);
      break;
    }
    case Kind::Oversize:
      FUZZ_CHECK(IsRefusal(read, err::kBatchTooLarge));
      break;
    default:
      FUZZ_CHECK(IsRefusal(read, err::kBatchFile));
  }
  return 0;
}
