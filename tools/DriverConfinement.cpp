/*
 * Keeps a process from changing files outside the paths it is given, in one of two ways chosen by
 * the driver's effective user. Root switches the process to the user nobody, whom ordinary file
 * permissions hold back; anyone else uses a Landlock ruleset, which refuses changes except beneath
 * the paths added to it. Paths must be added before Enter, which runs in the process to be
 * confined and cannot be undone there.
 */
#include "tools/DriverConfinement.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/landlock.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

// The system's headers may be older than its kernel.
#ifndef LANDLOCK_ACCESS_FS_TRUNCATE
#define LANDLOCK_ACCESS_FS_TRUNCATE (1ULL << 14)
#endif

namespace {

// Every change to the file system the kernel's Landlock can refuse; reading
// and running stay free.
__u64 ChangeAccess(int version) {
  __u64 access = LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_REMOVE_DIR | LANDLOCK_ACCESS_FS_REMOVE_FILE |
                 LANDLOCK_ACCESS_FS_MAKE_CHAR | LANDLOCK_ACCESS_FS_MAKE_DIR | LANDLOCK_ACCESS_FS_MAKE_REG |
                 LANDLOCK_ACCESS_FS_MAKE_SOCK | LANDLOCK_ACCESS_FS_MAKE_FIFO | LANDLOCK_ACCESS_FS_MAKE_BLOCK |
                 LANDLOCK_ACCESS_FS_MAKE_SYM;
  // The kernel refuses a ruleset naming rights it does not know, so newer ones are added by
  // version. Version 1 refuses moves between folders whatever the rules say.
  if (version >= 2) access |= LANDLOCK_ACCESS_FS_REFER;
  if (version >= 3) access |= LANDLOCK_ACCESS_FS_TRUNCATE;
  return access;
}

// Those of them a file (not a folder) takes.
__u64 FileChangeAccess(int version) {
  // A rule on a plain file that names folder rights is refused as invalid. Version 2 leaves only
  // writing here, version 3 truncating as well.
  return ChangeAccess(version) & (LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_TRUNCATE);
}

}  // namespace

int LandlockVersion() {
  // The C library declares no wrapper for Landlock's calls.
  const long version = syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
  return version < 0 ? 0 : int(version);
}

TConfinement::TConfinement(std::optional<TUser> user, int ruleset, int version)
    : ProgramUser(user), Ruleset(ruleset), Version(version) {}

// The source is left with -1, so that its destructor does not close the descriptor taken over.
TConfinement::TConfinement(TConfinement&& other) noexcept
    : ProgramUser(other.ProgramUser), Ruleset(std::exchange(other.Ruleset, -1)), Version(other.Version) {}

TConfinement::~TConfinement() {
  if (Ruleset >= 0) close(Ruleset);
}

TConfinement TConfinement::ForTheDriversUser() { return geteuid() == 0 ? AsNobody() : WithLandlock(); }

TConfinement TConfinement::AsNobody() {
  const passwd* nobody = getpwnam("nobody");
  if (!nobody) throw ECannotConfine("there is no user \"nobody\" to run the program as, confined to the run's folder");
  return TConfinement(TUser{nobody->pw_uid, nobody->pw_gid}, -1, 0);
}

TConfinement TConfinement::WithLandlock() {
  const int version = LandlockVersion();
  const landlock_ruleset_attr handled{.handled_access_fs = ChangeAccess(version)};
  const int ruleset = version > 0 ? int(syscall(SYS_landlock_create_ruleset, &handled, sizeof handled, 0)) : -1;
  if (ruleset < 0)
    throw ECannotConfine(
        "this kernel offers no Landlock to keep the program, run as you, from changing your files: random "
        "Save As, Rename, Delete and New Folder in its file dialogs reach anywhere. Run the driver as root, "
        "which runs the program as nobody, or on a kernel with Landlock");
  return TConfinement(std::nullopt, ruleset, version);
}

// Works only with a ruleset: after AsNobody there is none, and the call throws. A folder's rule
// covers everything beneath it.
void TConfinement::LetWrite(const std::string& path) {
  const int handle = open(path.c_str(), O_PATH | O_CLOEXEC);
  struct stat status {};
  if (handle < 0 || fstat(handle, &status) != 0) throw std::runtime_error("cannot open " + path);
  landlock_path_beneath_attr rule{
      .allowed_access = S_ISDIR(status.st_mode) ? ChangeAccess(Version) : FileChangeAccess(Version),
      .parent_fd = handle,
  };
  const long added = syscall(SYS_landlock_add_rule, Ruleset, LANDLOCK_RULE_PATH_BENEATH, &rule, 0);
  // Kept before close, which may overwrite it.
  const int error = errno;
  close(handle);
  if (added != 0) throw std::runtime_error("cannot let the program write in " + path + ": " + std::strerror(error));
}

// Without new privileges the process may confine itself, and nothing it
// starts can shed the confinement by a set-user-ID program.
bool TConfinement::Enter() const {
  // The user goes last: once root is given up, the groups can no longer be changed. False may
  // leave the switch half done.
  if (ProgramUser)
    return setgroups(0, nullptr) == 0 && setgid(ProgramUser->Group) == 0 && setuid(ProgramUser->Id) == 0;
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && syscall(SYS_landlock_restrict_self, Ruleset, 0) == 0;
}
