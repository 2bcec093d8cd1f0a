#include "runtime/SafeFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "runtime/Exceptions.h"
#include "runtime/UserFolders.h"

namespace {

std::atomic<unsigned> NextSerial{0};

// A reader that leaves a pipe makes the next write fail with EPIPE instead
// of ending the process. Set once; a handler of the program's own is kept.
void IgnoreBrokenPipes() {
  static const bool ignored = [] {
    struct sigaction current;
    if (::sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) ::signal(SIGPIPE, SIG_IGN);
    return true;
  }();
  (void)ignored;
}

// The file at the end of the links; a target that does not exist yet is
// itself.
std::string LinkedPath(const std::string& fileName) {
  std::error_code error;
  const std::filesystem::path file = std::filesystem::canonical(fileName, error);
  return error ? fileName : file.string();
}

// The folders of a file to be written, as its access asks; false, with
// errno set, when they cannot be made.
bool MakeFolders(const std::filesystem::path& folder, TFileAccess access) {
  if (folder.empty()) return true;
  if (access == TFileAccess::UsersAlone) return MakeUserFolders(folder);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  errno = error.value();
  return !error;
}

}  // namespace

TSafeFileWriter::TSafeFileWriter(const std::string& fileName, TFileAccess access)
    : path_(LinkedPath(fileName)), access_(access) {}

TSafeFileWriter::~TSafeFileWriter() { Discard(); }

bool TSafeFileWriter::Fail() {
  if (error_ == 0) error_ = errno != 0 ? errno : EIO;
  Discard();
  return false;
}

bool TSafeFileWriter::Open() {
  Discard();
  error_ = 0;
  direct_ = false;
  struct stat target;
  const std::optional<mode_t> fixedMode =
      access_ == TFileAccess::UsersAlone ? std::optional<mode_t>(0600) : std::nullopt;
  if (::stat(path_.c_str(), &target) != 0) return OpenTemporaryFile(fixedMode);
  if (S_ISDIR(target.st_mode)) {
    errno = EISDIR;
    return Fail();
  }
  if (!S_ISREG(target.st_mode)) return OpenTargetItself();
  // A rename needs only the folder's permission: a file its owner may not
  // write is refused here, also to the superuser, as opening it would be.
  if (!(target.st_mode & S_IWUSR)) {
    errno = EACCES;
    return Fail();
  }
  return OpenTemporaryFile(fixedMode.value_or(target.st_mode & 07777));
}

// A hidden name in the target's folder, so that the rename is atomic. It
// is made with no more permissions than it gets: nobody else can open it
// in between.
bool TSafeFileWriter::OpenTemporaryFile(std::optional<mode_t> mode) {
  const std::size_t slash = path_.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path_.substr(0, slash + 1);
  const std::string name = path_.substr(slash == std::string::npos ? 0 : slash + 1);
  int handle = -1;
  for (int attempt = 0; attempt < 100 && handle < 0; ++attempt) {
    temporaryPath_ = folder + "." + name + "." + std::to_string(::getpid()) + "." + std::to_string(NextSerial++);
    handle = ::open(temporaryPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode.value_or(0666));
    if (handle < 0 && errno != EEXIST) break;
  }
  if (handle < 0) {
    temporaryPath_.clear();
    return Fail();
  }
  if (mode && ::fchmod(handle, *mode) != 0) {
    ::close(handle);
    return Fail();
  }
  return OpenStream(handle);
}

// Opening without waiting: a pipe nobody reads would hold the program
// still. Once open, writes wait for the reader as usual.
bool TSafeFileWriter::OpenTargetItself() {
  IgnoreBrokenPipes();
  const int handle = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (handle < 0) return Fail();
  if (::fcntl(handle, F_SETFL, ::fcntl(handle, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(handle);
    return Fail();
  }
  direct_ = true;
  return OpenStream(handle);
}

bool TSafeFileWriter::OpenStream(int handle) {
  file_ = ::fdopen(handle, "wb");
  if (file_) return true;
  ::close(handle);
  return Fail();
}

bool TSafeFileWriter::Write(const void* data, std::size_t count) {
  if (!file_) return false;
  if (std::fwrite(data, 1, count, file_) == count) return true;
  return Fail();
}

bool TSafeFileWriter::WriteByte(unsigned char byte) {
  if (!file_) return false;
  if (std::putc(byte, file_) != EOF) return true;
  return Fail();
}

bool TSafeFileWriter::Commit() {
  if (!file_) return false;
  // Pipes and devices have no disk to reach.
  const bool flushed = std::fflush(file_) == 0 && (direct_ || ::fsync(::fileno(file_)) == 0);
  int flushError = errno;
  stamp_ = FileStampOf(::fileno(file_));
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!flushed || !closed) {
    if (!flushed) errno = flushError;
    return Fail();
  }
  if (direct_) return true;
  if (::rename(temporaryPath_.c_str(), path_.c_str()) != 0) return Fail();
  temporaryPath_.clear();
  return true;
}

void TSafeFileWriter::Discard() {
  const int error = errno;
  if (file_) std::fclose(file_);
  file_ = nullptr;
  if (!temporaryPath_.empty()) ::unlink(temporaryPath_.c_str());
  temporaryPath_.clear();
  errno = error;
}

bool WriteFileSafely(const std::string& fileName, const std::string& text, TFileAccess access, TFileStamp* stamp) {
  TSafeFileWriter writer(fileName, access);
  if (!MakeFolders(std::filesystem::path(writer.Path()).parent_path(), access)) return false;
  if (writer.Open() && writer.Write(text.data(), text.size()) && writer.Commit()) {
    if (stamp) *stamp = writer.Stamp();
    return true;
  }
  errno = writer.Error();
  return false;
}

void ReplaceFileContent(const std::string& fileName, const void* data, std::size_t size) {
  TSafeFileWriter writer(fileName);
  if (writer.Open() && writer.Write(data, size) && writer.Commit()) return;
  throw EFCreateError(fileName, std::strerror(writer.Error()));
}
