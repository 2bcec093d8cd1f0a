#include "runtime/WholeFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/FileStamp.h"
#include "runtime/Quoted.h"

namespace {

// Why a file of this kind is not read; 0 when it is.
int RefusalOf(const struct stat& info, const TWholeFileOptions& options) {
  if (S_ISDIR(info.st_mode)) return EISDIR;
  if (!options.AnyKind && !S_ISREG(info.st_mode)) return ENODEV;
  if (S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_size) > options.MaxSize) return EFBIG;
  return 0;
}

// Reads to the end, or past MaxSize bytes (a file that grows meanwhile);
// 0, or the errno of the failure.
int ReadAll(int fd, std::string& content, std::uint64_t maxSize) {
  char buffer[65536];
  for (;;) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count == 0) return 0;
    if (count < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    content.append(buffer, static_cast<std::size_t>(count));
    if (content.size() > maxSize) return EFBIG;
  }
}

}  // namespace

// The descriptor is looked at, not the name: whatever the name leads to
// when it is opened is what is read. A regular file reads the same with
// O_NONBLOCK as without.
bool ReadWholeFile(const std::string& FileName, std::string& Content, TFileStamp* Stamp,
                   const TWholeFileOptions& Options) {
  const int fd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC | (Options.AnyKind ? 0 : O_NONBLOCK));
  if (fd < 0) return false;
  Content.clear();
  struct stat info;
  int error = ::fstat(fd, &info) == 0 ? RefusalOf(info, Options) : errno;
  if (error == 0) {
    // The size known up front spares the copies of a growing text.
    if (S_ISREG(info.st_mode)) Content.reserve(static_cast<std::size_t>(info.st_size));
    error = ReadAll(fd, Content, Options.MaxSize);
  }
  if (error == 0 && Stamp) *Stamp = FileStampOf(fd);
  ::close(fd);
  if (error == 0) return true;
  Content.clear();
  errno = error;
  return false;
}

std::string ReadFailureReason(int error) { return error == ENODEV ? "Not a regular file" : std::strerror(error); }

std::string CannotOpenText(const std::string& FileName, int error) {
  return "Cannot open file " + Quoted(FileName) + ": " + ReadFailureReason(error);
}
