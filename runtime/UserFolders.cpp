/*
 * Finds the user's folders from the environment, makes missing ones, and holds a folder open by a
 * descriptor that TUserFolder owns. Open, Private and FoundPrivateTemporaryFolder open first and
 * then check owner and mode on the descriptor, so the checks concern the very folder held. A
 * failed step becomes a TUserFolder without a handle that carries the reason, and PrivateFolder
 * hands that reason on to the folders below. Much of the error reporting rests on errno, so it has
 * to be read or saved before another system call can change it.
 */
#include "runtime/UserFolders.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "runtime/Quoted.h"

namespace fs = std::filesystem;

namespace {

// Shared by all AddFile calls of the process; atomic, so that two threads never draw the same
// number for a hidden name.
std::atomic<unsigned> NextSerial{0};

fs::path HomeFolder() {
  // An empty HOME counts as unset. The user database is asked next, and the path is empty when
  // neither gives a folder.
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  const passwd* user = getpwuid(getuid());
  return user && user->pw_dir ? user->pw_dir : "";
}

fs::path XdgFolder(const char* variable, const char* fallback) {
  // A relative value is ignored, as an unset one is.
  if (const char* value = std::getenv(variable); value && value[0] == '/') return value;
  return HomeFolder() / fallback;
}

std::string Named(const fs::path& folder, const std::string& what) { return Quoted(folder.string()) + what; }

// Why the folder cannot be used, from the errno of a step on it.
std::string FailureOf(const fs::path& folder, int error) {
  return Named(folder, std::string(": ") + std::strerror(error));
}

// Why the folder name in parent cannot be opened: a link is named as one.
std::string OpeningFailure(int parent, const fs::path& name, const fs::path& folder) {
  // Saved first, since fstatat may overwrite the error of the failed opening that the caller came
  // with.
  const int error = errno;
  struct stat status {};
  if (fstatat(parent, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode))
    return Named(folder, " is a link");
  return FailureOf(folder, error);
}

// What in the folder is not the user's: empty when everything is.
std::string ForeignEntry(int folder, const fs::path& path) {
  // A second descriptor for the same folder: fdopendir takes it over and closedir closes it, while
  // the caller's own stays open.
  const int listing = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* entries = listing >= 0 ? fdopendir(listing) : nullptr;
  if (!entries) {
    const int error = errno;
    if (listing >= 0) close(listing);
    return FailureOf(path, error);
  }
  std::string foreign;
  while (const dirent* entry = readdir(entries)) {
    const std::string name = entry->d_name;
    struct stat status {};
    // The status is that of a link itself, not of its target, so the link's owner counts. An entry
    // whose status cannot be read, such as one removed since it was listed, is passed over.
    if (name == "." || name == ".." || fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (status.st_uid == getuid()) continue;
    foreign = Named(path, " holds " + Quoted(name) + " of another user");
    break;
  }
  closedir(entries);
  return foreign;
}

// write may take only part of the text, so each round goes on from what is written; an interrupted
// call is repeated. Empty text succeeds without a write.
bool WriteAll(int file, const std::string& text) {
  for (std::size_t written = 0; written < text.size();) {
    const ssize_t count = write(file, text.data() + written, text.size() - written);
    if (count < 0 && errno != EINTR) return false;
    if (count > 0) written += static_cast<std::size_t>(count);
  }
  return true;
}

// Made with 0700 and set to it again: a umask may have taken the user's
// own permissions from it.
bool MadeTheUsersAlone(const fs::path& folder) {
  // chmod runs only after mkdir succeeded, so a folder that was there keeps its mode and errno
  // stays EEXIST for the caller.
  return mkdir(folder.c_str(), 0700) == 0 && chmod(folder.c_str(), 0700) == 0;
}

bool IsFolder(const fs::path& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return false;
  if (S_ISDIR(status.st_mode)) return true;
  // stat succeeded and set no error, so the reason that MakeUserFolders leaves in errno is set
  // here.
  errno = ENOTDIR;
  return false;
}

fs::path PrivateTemporaryPath() {
  const char* variable = std::getenv("TMPDIR");
  const fs::path temporary = variable && *variable ? variable : "/tmp";
  // The user id in the name keeps the folders of several users apart in a shared temporary folder.
  return temporary / ("quantrel-" + std::to_string(getuid()));
}

}  // namespace

TUserFolder::TUserFolder(fs::path path, int handle, std::string failure)
    : path_(std::move(path)), handle_(handle), failure_(std::move(failure)) {}

// The source is left with -1, so its destructor does not close the descriptor that moved here.
TUserFolder::TUserFolder(TUserFolder&& other) noexcept
    : path_(std::move(other.path_)), handle_(std::exchange(other.handle_, -1)), failure_(std::move(other.failure_)) {}

TUserFolder& TUserFolder::operator=(TUserFolder&& other) noexcept {
  // Without this test, moving a folder to itself would close its own descriptor.
  if (this == &other) return *this;
  if (handle_ >= 0) close(handle_);
  path_ = std::move(other.path_);
  handle_ = std::exchange(other.handle_, -1);
  failure_ = std::move(other.failure_);
  return *this;
}

TUserFolder::~TUserFolder() {
  if (handle_ >= 0) close(handle_);
}

TUserFolder TUserFolder::None(fs::path path, std::string failure) { return {std::move(path), -1, std::move(failure)}; }

TUserFolder TUserFolder::Open(const fs::path& path) {
  // The object owns the descriptor from here on, so every early return closes it.
  TUserFolder folder(path, open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), "");
  struct stat status {};
  if (!folder.IsOpen() || fstat(folder.handle_, &status) != 0) return None(path, FailureOf(path, errno));
  if (status.st_uid != getuid()) return None(path, Named(path, " is another user's folder"));
  return folder;
}

TUserFolder TUserFolder::PrivateFolder(const std::string& name) const {
  if (!IsOpen()) return None(path_ / name, failure_);
  return Private(handle_, name, path_ / name);
}

// Made the user's alone before it is looked into: from then on nobody else
// can put anything in it, so what is found there stays all there is.
TUserFolder TUserFolder::Private(int parent, const fs::path& name, fs::path path) {
  // EEXIST is no failure here: a folder that was there is opened and examined below.
  const bool made = mkdirat(parent, name.c_str(), 0700) == 0;
  if (!made && errno != EEXIST) return None(path, FailureOf(path, errno));
  // O_NOFOLLOW refuses a link in the last part of the name only; the parts above it are resolved
  // as usual.
  TUserFolder folder(path, openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC), "");
  if (!folder.IsOpen()) return None(path, OpeningFailure(parent, name, path));
  struct stat status {};
  if (fstat(folder.handle_, &status) != 0) return None(path, FailureOf(path, errno));
  if (status.st_uid != getuid()) return None(path, Named(path, " is another user's folder"));
  // The mask takes in the set-id and sticky bits, so 02700 is reset as 0755 is. This has to come
  // before the search for foreign entries, or one could be added after the search.
  if ((status.st_mode & 07777) != 0700 && fchmod(folder.handle_, 0700) != 0) return None(path, FailureOf(path, errno));
  if (made) return folder;
  if (std::string foreign = ForeignEntry(folder.handle_, path); !foreign.empty()) return None(path, std::move(foreign));
  return folder;
}

// The path holds only while this object keeps the descriptor open, since its number may be given
// to another file afterwards, and /proc/self means this process alone.
std::string TUserFolder::PathThroughHandle(const std::string& name) const {
  const std::string handle = "/proc/self/fd/" + std::to_string(handle_);
  struct stat shown {}, held {};
  if (!IsOpen() || stat(handle.c_str(), &shown) != 0 || fstat(handle_, &held) != 0) return {};
  // Device and inode together identify a folder; a difference means that the path leads elsewhere.
  if (shown.st_dev != held.st_dev || shown.st_ino != held.st_ino) return {};
  return handle + "/" + name;
}

bool TUserFolder::IsTheUsersAlone() const {
  struct stat status {};
  // Any permission of the group or of others fails the test, so 0750 is refused.
  return IsOpen() && fstat(handle_, &status) == 0 && (status.st_mode & 077) == 0;
}

// Written under a hidden name first, then linked to its own: a link never
// replaces what is there, so a name taken meanwhile is left as it was.
bool TUserFolder::AddFile(const std::string& name, const std::string& text) const {
  if (!IsOpen()) {
    errno = EBADF;
    return false;
  }
  // The process id and the serial keep simultaneous writers apart: "state" becomes ".state.4211.0"
  // in process 4211.
  const std::string hidden = "." + name + "." + std::to_string(getpid()) + "." + std::to_string(NextSerial++);
  const int file = openat(handle_, hidden.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (file < 0) return false;
  // Forced to storage before the file gets its real name, so that the name does not stand for
  // contents still unwritten.
  bool added = WriteAll(file, text) && fsync(file) == 0;
  // close stands first so that it runs even after a failed write, and its own failure counts too.
  added = close(file) == 0 && added;
  added = added && linkat(handle_, hidden.c_str(), handle_, name.c_str(), 0) == 0;
  // The hidden name goes in either case; after success the file lives on under the linked name.
  // errno is kept across the removal for the caller.
  const int error = errno;
  unlinkat(handle_, hidden.c_str(), 0);
  errno = error;
  return added;
}

// From the innermost folder that is there: the folders above it are not
// touched.
bool MakeUserFolders(const fs::path& path) {
  if (MadeTheUsersAlone(path)) return true;
  // With only ~ there, ~/.local/share fails with ENOENT, the recursion makes ~/.local, and the
  // second attempt makes share. The parent tests end the recursion at the root or at a relative
  // path's first part.
  if (errno == ENOENT && path.has_parent_path() && path.parent_path() != path && MakeUserFolders(path.parent_path()) &&
      MadeTheUsersAlone(path))
    return true;
  // Also accepts a folder that something else made between the two attempts.
  return errno == EEXIST && IsFolder(path);
}

fs::path UserConfigFolder() { return XdgFolder("XDG_CONFIG_HOME", ".config"); }

fs::path UserDataFolder() { return XdgFolder("XDG_DATA_HOME", ".local/share"); }

// Only the folder itself is made, and one that is there is left as it is.
TUserFolder UserRuntimeFolder() {
  const char* variable = std::getenv("XDG_RUNTIME_DIR");
  // Unset and empty both give an empty path, which the next test refuses as not absolute.
  const fs::path folder = variable ? variable : "";
  if (!folder.is_absolute()) return TUserFolder::None(folder, "XDG_RUNTIME_DIR names no absolute path");
  // The result is not needed: the folder usually exists already, and Open reports whatever keeps
  // it from being used.
  MadeTheUsersAlone(folder);
  return TUserFolder::Open(folder);
}

TUserFolder PrivateTemporaryFolder() {
  const fs::path folder = PrivateTemporaryPath();
  return TUserFolder::Private(AT_FDCWD, folder, folder);
}

// Not through a link, as PrivateFolder.
TUserFolder FoundPrivateTemporaryFolder() {
  const fs::path path = PrivateTemporaryPath();
  TUserFolder folder(path, open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC), "");
  struct stat status {};
  if (!folder.IsOpen()) return TUserFolder::None(path, OpeningFailure(AT_FDCWD, path, path));
  if (fstat(folder.handle_, &status) != 0) return TUserFolder::None(path, FailureOf(path, errno));
  // Private would narrow a mode such as 0755; here the folder is refused instead, since this
  // lookup changes nothing.
  if (status.st_uid != getuid() || (status.st_mode & 077) != 0)
    return TUserFolder::None(path, Named(path, " is not the user's alone"));
  return folder;
}
