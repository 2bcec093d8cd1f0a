#pragma once
// Writing a file so that it is either replaced whole or left as it was.
// The text goes to a new hidden file beside the target (beside the file a
// link leads to, so that the link stays a link); the new file takes the
// target's permissions (or the user's alone, see TFileAccess), reaches the
// disk, and only then takes the target's name. A failure at any step, a
// full device or a crash included, leaves the old file untouched. Every
// writer of settings, workspace, variable, desktop and picture files goes
// through it.
//
// A target that exists and is no regular file (a named pipe, a device) is
// written directly: a rename would put a file in its place. A pipe without
// a reader is refused (ENXIO) rather than waited for, and one whose reader
// left fails the write (EPIPE) rather than ending the program.

#include <sys/types.h>

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

#include "runtime/FileStamp.h"

// Who may read the file written: as the file replaced allowed (a new file
// as the umask allows), or the user alone: mode 0600 from its first byte,
// whatever the file replaced allowed, for what the program keeps of the
// user (settings with their typed lines and file names).
enum class TFileAccess { AsBefore, UsersAlone };

class TSafeFileWriter {
public:
  // Nothing is created before Open.
  explicit TSafeFileWriter(const std::string& fileName, TFileAccess access = TFileAccess::AsBefore);
  ~TSafeFileWriter();  // an uncommitted new file is removed
  TSafeFileWriter(const TSafeFileWriter&) = delete;
  TSafeFileWriter& operator=(const TSafeFileWriter&) = delete;

  // Creates the new file; false, with Error set, when it cannot be made
  // (the target is a folder, the folder cannot be written) or the target
  // is read-only: its owner has no write permission (EACCES).
  bool Open();
  bool Write(const void* data, std::size_t count);
  bool WriteByte(unsigned char byte);
  // Flushes to the disk and renames over the target; false, with Error set
  // and the old file untouched, when any step fails.
  bool Commit();
  // Removes the new file; the target stays as it was.
  void Discard();

  // Whether Open chose the target itself (a pipe, a device), which is
  // written in place rather than replaced.
  bool WritesInPlace() const { return direct_; }
  // The file replaced: the target, or the file its links lead to.
  const std::string& Path() const { return path_; }
  // The errno of the first failure; 0 while none.
  int Error() const { return error_; }
  // The stamp of the file written, once Commit succeeded.
  const TFileStamp& Stamp() const { return stamp_; }

private:
  bool Fail();
  // mode: the permissions the file gets, when not those the umask leaves.
  bool OpenTemporaryFile(std::optional<mode_t> mode);
  bool OpenTargetItself();
  bool OpenStream(int handle);

  std::string path_;
  TFileAccess access_;
  std::string temporaryPath_;
  std::FILE* file_ = nullptr;
  bool direct_ = false;  // writing into the target itself
  int error_ = 0;
  TFileStamp stamp_;
};

// Replaces the content of fileName with text, creating the file (and its
// folders) when it does not exist; false, with errno set, when that fails.
// The folders made for a file of the user's alone are the user's alone
// too (runtime/UserFolders.h). Stamp, when given, receives the stamp of
// the file written.
bool WriteFileSafely(const std::string& fileName, const std::string& text,
                     TFileAccess access = TFileAccess::AsBefore, TFileStamp* stamp = nullptr);

// Replaces the content of fileName with size bytes, in a folder that must
// exist; throws EFCreateError ("Cannot create file" with the quoted name
// and the reason) when that fails, leaving any old file as it was.
void ReplaceFileContent(const std::string& fileName, const void* data, std::size_t size);
