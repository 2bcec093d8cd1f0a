/*
 * Condenses what the system's stat calls report into a stamp, for an open descriptor or for a
 * name.
 */
#include "runtime/FileStamp.h"

#include <sys/stat.h>

namespace {

TFileStamp StampOf(const struct stat& info) {
  return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
          static_cast<std::int64_t>(info.st_size), static_cast<std::int64_t>(info.st_mtim.tv_sec),
          static_cast<std::int64_t>(info.st_mtim.tv_nsec)};
}

}  // namespace

TFileStamp FileStampOf(int Descriptor) {
  struct stat info;
  return ::fstat(Descriptor, &info) == 0 ? StampOf(info) : TFileStamp{};
}

TFileStamp FileStampOf(const std::string& FileName) {
  struct stat info;
  // The default stamp's Size of -1 tells a failure from an empty file.
  return ::stat(FileName.c_str(), &info) == 0 ? StampOf(info) : TFileStamp{};
}
