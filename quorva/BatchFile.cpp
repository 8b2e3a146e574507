#include "BatchFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "contract/HostLimits.h"

namespace err = host_errors;

std::variant<std::string, err::Refusal> ReadBatchFile(int descriptor) {
  struct stat status {};
  // A pipe, socket or device could block the host or never end; only a file has a known size.
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0)
    return err::Refusal{err::kBatchFile, 0, 0};
  // pread fails on a descriptor not open for reading only when there is a byte to read: an empty
  // file would pass.
  const int flags = fcntl(descriptor, F_GETFL);
  if (flags < 0 || (flags & O_ACCMODE) == O_WRONLY || (flags & O_PATH) != 0)
    return err::Refusal{err::kBatchFile, 0, 0};
  const auto size = static_cast<std::size_t>(status.st_size);
  if (size > host_limits::kMaxBatchBytes) return err::Refusal{err::kBatchTooLarge, 0, 0};
  std::string records(size, '\0');
  // From the first byte, whatever the shared file offset says: the caller may have moved it.
  for (std::size_t done = 0; done < size;) {
    const ssize_t read =
        pread(descriptor, records.data() + done, size - done, static_cast<off_t>(done));
    if (read < 0 && errno == EINTR) continue;
    if (read <= 0) return err::Refusal{err::kBatchFile, 0, 0};  // unreadable, or cut short
    done += static_cast<std::size_t>(read);
  }
  return records;
}
