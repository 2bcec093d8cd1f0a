#pragma once
// Settings files the program cannot read, of each kind a user meets:
// another user's file or folder (left by a start under another account
// with the user's home), mode 000, a folder, a named pipe or a device in
// the file's place, a file too large for settings. With what a test needs
// to see that such a file was left as it was found.

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/IniFile.h"
#include "tests/runtime/AnotherUser.h"
#include "tests/runtime/TempFolder.h"

// The superuser reads and enters what a mode forbids to everybody else.
// While this lives, the calling thread does without that power (a thread's
// capabilities are its own), so that a file of mode 000 or another user's
// is as unreadable to it as to anyone; an ordinary user's thread stays as
// it is. The program under test reads its settings on the test's thread.
class TNoPermissionOverride {
public:
  TNoPermissionOverride() {
    if (syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    for (const int power : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
      lowered[CAP_TO_INDEX(power)].effective &= ~CAP_TO_MASK(power);
    lowered_ = syscall(SYS_capset, &header_, lowered) == 0;
  }
  ~TNoPermissionOverride() {
    if (lowered_) syscall(SYS_capset, &header_, saved_);
  }
  TNoPermissionOverride(const TNoPermissionOverride&) = delete;
  TNoPermissionOverride& operator=(const TNoPermissionOverride&) = delete;

  // Whether a file of mode 000 is now unreadable to this thread.
  static bool ModesHold() {
    const TempFolder folder;
    const std::string probe = folder / "probe";
    std::ofstream(probe) << "";
    chmod(probe.c_str(), 0);
    const int file = open(probe.c_str(), O_RDONLY | O_CLOEXEC);
    if (file >= 0) close(file);
    return file < 0;
  }

private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2]{};
  bool lowered_ = false;
};

struct TUnreadableSettings {
  const char* Kind;
  // Puts an unreadable settings file holding text at file, in a folder
  // that exists; false when that cannot be done here (another user's
  // files need the superuser).
  std::function<bool(const std::filesystem::path& file, const std::string& text)> Make;
  // Why the system refuses to read it.
  const char* Reason;
  // Whether it is unreadable by its mode alone, which the superuser reads
  // through unless it can lay its powers down (TNoPermissionOverride).
  bool ByMode = false;
};

inline const std::vector<TUnreadableSettings>& UnreadableSettings() {
  namespace fs = std::filesystem;
  static const auto written = [](const fs::path& file, const std::string& text, fs::perms mode) {
    std::ofstream(file, std::ios::binary) << text;
    fs::permissions(file, mode);
  };
  static const std::vector<TUnreadableSettings> kinds = {
      {"another user's file",
       [](const fs::path& file, const std::string& text) {
         written(file, text, fs::perms::owner_read | fs::perms::owner_write);
         return GiveToAnotherUser(file);
       },
       "Permission denied", true},
      {"a file of mode 000",
       [](const fs::path& file, const std::string& text) {
         written(file, text, fs::perms::none);
         return true;
       },
       "Permission denied", true},
      {"a folder in the file's place",
       [](const fs::path& file, const std::string& text) {
         fs::create_directory(file);
         written(file / "inside", text, fs::perms::owner_read | fs::perms::owner_write);
         return true;
       },
       "Is a directory"},
      {"its folder of mode 000",
       [](const fs::path& file, const std::string& text) {
         written(file, text, fs::perms::owner_read | fs::perms::owner_write);
         fs::permissions(file.parent_path(), fs::perms::none);
         return true;
       },
       "Permission denied", true},
      {"its folder another user's",
       [](const fs::path& file, const std::string& text) {
         written(file, text, fs::perms::owner_read | fs::perms::owner_write);
         fs::permissions(file.parent_path(), fs::perms::owner_all);
         return GiveToAnotherUser(file) && GiveToAnotherUser(file.parent_path());
       },
       "Permission denied", true},
      // Opening it would wait for a writer.
      {"a named pipe in the file's place",
       [](const fs::path& file, const std::string&) { return mkfifo(file.c_str(), 0600) == 0; },
       "Not a regular file"},
      // Read, it would give bytes without end.
      {"a link to /dev/zero",
       [](const fs::path& file, const std::string&) {
         fs::create_symlink("/dev/zero", file);
         return true;
       },
       "Not a regular file"},
      // Sparse: it costs the disk nothing.
      {"a file larger than any settings file",
       [](const fs::path& file, const std::string& text) {
         written(file, text, fs::perms::owner_read | fs::perms::owner_write);
         fs::resize_file(file, TIniFile::MaxFileSize + 1);
         return true;
       },
       "File too large"},
  };
  return kinds;
}

// Runs test with each kind of unreadable settings file; the test makes
// the file (Make) where and when it needs it, and answers whether it
// could. Kinds that cannot be had here are left out, and the test is
// marked skipped at the end: another user's files need the superuser, and
// a superuser that cannot lay its powers down reads files of any mode.
inline void ForEachUnreadableSettings(const std::function<bool(const TUnreadableSettings&)>& test) {
  bool modesHold = false;
  {
    const TNoPermissionOverride noOverride;
    modesHold = noOverride.ModesHold();
  }
  const char* skipped = nullptr;
  for (const TUnreadableSettings& kind : UnreadableSettings()) {
    if (kind.ByMode && !modesHold)
      skipped = "the superuser reads files of any mode here";
    else if (!test(kind))
      skipped = "another user's files need the superuser";
  }
  if (skipped) GTEST_SKIP() << skipped;
}

// Makes the folder of an unreadable settings file the user's own again,
// open to its owner, so that the test can clean up.
inline void RestoreSettingsFolder(const std::filesystem::path& file) {
  const std::filesystem::path folder = file.parent_path();
  (void)!lchown(folder.c_str(), getuid(), getgid());
  chmod(folder.c_str(), 0700);
}

// A file or folder as it was found: a change of its content, its mode or
// its owner, a file put in its place and a file added beside it (which
// changes its folder) each make another state. Looked at with the
// superuser's powers where the test has them.
struct TFileState {
  std::string Text;
  struct stat File {};
  struct stat Folder {};
  bool operator==(const TFileState& other) const {
    const auto same = [](const struct stat& a, const struct stat& b) {
      return a.st_ino == b.st_ino && a.st_mode == b.st_mode && a.st_uid == b.st_uid && a.st_size == b.st_size &&
             a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
    };
    return Text == other.Text && same(File, other.File) && same(Folder, other.Folder);
  }
};

// The text is read from a regular file of settings alone: reading a named
// pipe or a device would not end, and a larger file is told by its stat.
inline TFileState StateOf(const std::filesystem::path& file) {
  TFileState state;
  lstat(file.c_str(), &state.File);
  lstat(file.parent_path().c_str(), &state.Folder);
  if (S_ISREG(state.File.st_mode) && static_cast<std::uint64_t>(state.File.st_size) <= TIniFile::MaxFileSize)
    state.Text = ReadFileText(file.string());
  return state;
}
