#pragma once
// What keeps the program the random driver starts from the files of the
// driver's user. Random keys in a file dialog climb out of any folder, and
// its Save As, Rename, Delete and New Folder then act wherever they land.
// Started by the superuser, the program runs as the unprivileged user
// "nobody", who can write nothing of the machine's or of a developer's
// but what is given to it. Started by anyone else, it runs as that user,
// confined by Landlock: it may write only below the paths it is let write
// in, whatever the files' owners and modes.

#include <sys/types.h>

#include <optional>
#include <stdexcept>
#include <string>

// A user other than the driver's to run a program as.
struct TUser {
  uid_t Id;
  gid_t Group;
};

// The program cannot be kept from the user's files here, so it must not
// run: the driver skips its runs, saying why.
class ECannotConfine : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TConfinement {
 public:
  // Nobody for the superuser's driver, Landlock for anyone else's. Throws
  // ECannotConfine when that is not possible.
  static TConfinement ForTheDriversUser();
  static TConfinement AsNobody();
  static TConfinement WithLandlock();

  TConfinement(TConfinement&& other) noexcept;
  ~TConfinement();
  TConfinement(const TConfinement&) = delete;
  TConfinement& operator=(const TConfinement&) = delete;
  TConfinement& operator=(TConfinement&&) = delete;

  // The user the program runs as, when not the driver's own (then the
  // program's files are to be given to it).
  const std::optional<TUser>& User() const { return ProgramUser; }
  // Landlock's: lets the program change what lies below the folder, or
  // write into the file. Throws std::runtime_error when it cannot.
  void LetWrite(const std::string& path);
  // In the started process, between fork and exec (system calls alone):
  // becomes the user, or is confined for good. False when it cannot.
  bool Enter() const;

 private:
  TConfinement(std::optional<TUser> user, int ruleset, int version);

  std::optional<TUser> ProgramUser;
  int Ruleset = -1;
  int Version = 0;
};

// The Landlock ABI the kernel offers; 0 when none (too old, or left out).
int LandlockVersion();
