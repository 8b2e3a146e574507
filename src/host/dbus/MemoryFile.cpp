/*
 * Copies the bytes into a memfd with a write loop; the Qt descriptor object owns the file from the
 * start.
 */
#include "host/dbus/MemoryFile.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>

QDBusUnixFileDescriptor MemoryFileHolding(std::string_view bytes) {
  QDBusUnixFileDescriptor file;
  const int descriptor = memfd_create("brisolux-batch", MFD_CLOEXEC);
  if (descriptor < 0) return file;
  file.giveFileDescriptor(descriptor);
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t written = write(descriptor, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return {};  // out of memory, say; the file is closed with `file`
    // write may take less than asked: if 6 of 10 bytes went, the next pass offers the remaining 4.
    done += static_cast<std::size_t>(written);
  }
  return file;
}
