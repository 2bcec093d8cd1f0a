#include "runtime/UserFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace fs = std::filesystem;

namespace {

fs::path HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  const passwd* user = getpwuid(getuid());
  return user && user->pw_dir ? user->pw_dir : "";
}

fs::path XdgFolder(const char* variable, const char* fallback) {
  if (const char* value = std::getenv(variable); value && value[0] == '/') return value;
  return HomeFolder() / fallback;
}

}  // namespace

fs::path UserConfigFolder() { return XdgFolder("XDG_CONFIG_HOME", ".config"); }

fs::path UserDataFolder() { return XdgFolder("XDG_DATA_HOME", ".local/share"); }

// Made with the mode it keeps, then looked at without following a link:
// only a folder the user owns is used, whoever made it first.
fs::path PrivateTemporaryFolder() {
  const char* temporary = std::getenv("TMPDIR");
  const fs::path folder = fs::path(temporary && *temporary ? temporary : "/tmp") / ("quantrel-" + std::to_string(getuid()));
  mkdir(folder.c_str(), 0700);
  struct stat status {};
  if (lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != getuid()) return {};
  if (chmod(folder.c_str(), 0700) != 0) return {};
  return folder;
}
