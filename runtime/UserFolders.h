#pragma once
// The user's own folders, where the desktop's conventions put them: the
// settings and the data folders, and folders of the user's alone, the one
// in the temporary folder among them.

#include <filesystem>
#include <string>

// A folder of the user's, held open while it is used: what is made in it
// stays in it even when its name is moved meanwhile, and nothing below it
// is reached through a link. Or none, with the reason.
class TUserFolder {
public:
  // The folder at path when it is the user's (links to it are followed:
  // the user may keep it elsewhere); else none.
  static TUserFolder Open(const std::filesystem::path& path);

  TUserFolder(TUserFolder&& other) noexcept;
  TUserFolder& operator=(TUserFolder&& other) noexcept;
  ~TUserFolder();

  // The folder of the user's alone named name in this one, made (mode
  // 0700) when missing. One that exists is used only when it is a folder
  // of the user's, not a link; it is then made the user's alone, and must
  // hold nothing of another user's, who could have put it there while it
  // was open. None otherwise, or when this folder is none.
  TUserFolder PrivateFolder(const std::string& name) const;
  // Adds the file name holding text, readable by the user alone: whole or
  // not at all, never in place of anything there (false, errno EEXIST) and
  // never through a link. False, with errno set, when it cannot.
  bool AddFile(const std::string& name, const std::string& text) const;

  bool IsOpen() const { return handle_ >= 0; }
  // True when the folder is open and nobody else may enter it.
  bool IsTheUsersAlone() const;
  // Where the folder is, or would have been.
  const std::filesystem::path& Path() const { return path_; }
  // A path to name in this folder through the descriptor that holds it
  // open (/proc/self/fd/N/name): short however long Path is, and reaching
  // this very folder even when its name was moved meanwhile. Empty when
  // the folder is none or the system shows no such path (no /proc).
  std::string PathThroughHandle(const std::string& name) const;
  // Why it is none, naming the folder that failed; empty while it is open.
  const std::string& Failure() const { return failure_; }

private:
  friend TUserFolder PrivateTemporaryFolder();
  friend TUserFolder FoundPrivateTemporaryFolder();
  friend TUserFolder UserRuntimeFolder();
  TUserFolder(std::filesystem::path path, int handle, std::string failure);
  static TUserFolder None(std::filesystem::path path, std::string failure);
  // The folder name in the folder parent (AT_FDCWD: name is a whole path),
  // as PrivateFolder makes it; path: how it is named.
  static TUserFolder Private(int parent, const std::filesystem::path& name, std::filesystem::path path);

  std::filesystem::path path_;
  int handle_ = -1;
  std::string failure_;
};

// Makes the folder at path and those missing above it, each made the
// user's alone (mode 0700, whatever the umask), as the desktop's
// conventions ask of folders a program makes for the user. Folders that
// exist are left as they are. False, with errno set, when one cannot be
// made.
bool MakeUserFolders(const std::filesystem::path& path);

// $XDG_CONFIG_HOME when it holds an absolute path, else ~/.config.
std::filesystem::path UserConfigFolder();
// $XDG_DATA_HOME when it holds an absolute path, else ~/.local/share.
std::filesystem::path UserDataFolder();
// $XDG_RUNTIME_DIR when it holds an absolute path, else none. A missing
// one whose parent folder is there is made the user's alone (mode 0700),
// as the window system's toolkit makes it once it looks for it: whoever
// looks first, every process of the user then finds the same folder.
TUserFolder UserRuntimeFolder();
// The folder of the user's alone named "quantrel-<user id>" in the
// temporary folder ($TMPDIR, else /tmp), as PrivateFolder makes it. None
// when that name is taken by anything else (another user's folder, a link,
// a file) or by a folder others could have put anything in.
TUserFolder PrivateTemporaryFolder();
// That folder only when it is there, the user's and nobody else's to
// enter; else none. Nothing is made or changed.
TUserFolder FoundPrivateTemporaryFolder();
