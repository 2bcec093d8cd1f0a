#pragma once
// Permissions of files and folders, and the umask they are made under.

#include <sys/stat.h>

#include <filesystem>

// The permission bits of what path names, where its links lead; 0 when
// there is nothing.
inline mode_t PermissionsOf(const std::filesystem::path& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// The process's umask set to a value while the object lives.
class TUmask {
public:
  explicit TUmask(mode_t mask) : saved_(::umask(mask)) {}
  ~TUmask() { ::umask(saved_); }
  TUmask(const TUmask&) = delete;
  TUmask& operator=(const TUmask&) = delete;

private:
  mode_t saved_;
};
