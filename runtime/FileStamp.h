#pragma once
// What tells one version of a file from another without reading it: the
// device and inode (a replacement by rename is a new inode), the size and
// the modification time to the nanosecond. A file that is missing, or
// cannot be looked at, has the empty stamp.

#include <cstdint>
#include <string>

struct TFileStamp {
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;
  std::int64_t Size = -1;
  std::int64_t ModifiedSeconds = 0;
  std::int64_t ModifiedNanoseconds = 0;

  bool operator==(const TFileStamp&) const = default;
};

// The stamp of the file open as Descriptor.
TFileStamp FileStampOf(int Descriptor);
// The stamp of the file FileName names, where its links lead.
TFileStamp FileStampOf(const std::string& FileName);
