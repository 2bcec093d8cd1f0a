#include "runtime/WholeFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/FileStamp.h"

bool ReadWholeFile(const std::string& FileName, std::string& Content, TFileStamp* Stamp) {
  const int fd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  Content.clear();
  // The size known up front spares the copies of a growing text.
  struct stat info;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) Content.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count == 0) break;
    if (count < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      errno = error;
      return false;
    }
    Content.append(buffer, static_cast<std::size_t>(count));
  }
  if (Stamp) *Stamp = FileStampOf(fd);
  ::close(fd);
  return true;
}
