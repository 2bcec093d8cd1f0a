#pragma once
// Files of another user, for tests of what the program must not trust.
// Only the superuser can give a file away: a test that needs one skips
// when GiveToAnotherUser answers false.

#include <pwd.h>
#include <unistd.h>

#include <filesystem>

// Gives the path (a link itself, not what it leads to) to the user nobody.
inline bool GiveToAnotherUser(const std::filesystem::path& path) {
  const passwd* nobody = getpwnam("nobody");
  return nobody && nobody->pw_uid != getuid() && lchown(path.c_str(), nobody->pw_uid, nobody->pw_gid) == 0;
}
