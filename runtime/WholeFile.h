#pragma once
// Reading a file whole, as bytes: the library, settings, sound and data
// files that are read at once all come through here. What is read is a
// regular file, reached through links or not: a named pipe would hold the
// program still until another program wrote to it, and a device such as
// /dev/zero gives bytes without end, so both are refused, without waiting.

#include <cstdint>
#include <limits>
#include <string>

struct TFileStamp;

struct TWholeFileOptions {
  // A file of more bytes counts as one that cannot be read (EFBIG).
  std::uint64_t MaxSize = std::numeric_limits<std::uint64_t>::max();
  // Named pipes, devices and sockets are read as well, waiting for their
  // bytes: for a command-line tool whose user names one ("<(command)").
  bool AnyKind = false;
};

// The file's whole content into Content. False when the file cannot be
// opened or not be read to its end; errno then says why: ENOENT there is
// no such file, EISDIR it is a folder, ENODEV it is no regular file, EFBIG
// it holds more than MaxSize bytes, else the system's reason. Stamp, when
// given, receives the stamp of the file read (runtime/FileStamp.h).
bool ReadWholeFile(const std::string& FileName, std::string& Content, TFileStamp* Stamp = nullptr,
                   const TWholeFileOptions& Options = {});

// Why ReadWholeFile failed with that errno, as a user reads it.
std::string ReadFailureReason(int error);
// The same as the line that says a file was not read:
// Cannot open file "NAME": reason.
std::string CannotOpenText(const std::string& FileName, int error);

// Bounds for the files a user names, far above any real file of the kind:
// a file chosen by mistake (a disk image, a film) is refused at once
// rather than read for minutes into gigabytes.
constexpr std::uint64_t ProgramFileLimit = std::uint64_t{64} << 20;  // a program or a library
constexpr std::uint64_t SoundFileLimit = std::uint64_t{64} << 20;
