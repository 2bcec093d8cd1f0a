#pragma once
// The random driver's temporary folder for one run: the program's
// settings, data and runtime folders, its HOME and working folder, the
// folder where the checks have it write (probes), and a copy of the
// program with the folders and libraries beside it (where it saves by
// default), so that what the program saves lands here and not in the build
// tree. It is removed after a run without fault.
//
// Random keys in a file dialog climb out of any folder, and its Save As,
// Rename, Delete and New Folder then act wherever they land. The program
// therefore runs as the unprivileged user "nobody", who can write nothing
// of the machine's or of a developer's, and of this folder only what the
// program writes in: the program itself stays, as installed. Only root can
// start a program as another user, so the driver refuses to run as anyone
// else.

#include <string>

#include "tools/DriverProcess.h"

// What the program kept of its modified texts at its ends: the copies in
// the Recovered folder beside its settings, and whether the settings name
// the folder, which the next start then tells.
struct TKeptTexts {
  int Copies = 0;
  bool Named = false;
};

class TRunFolder {
 public:
  // Copies the program and points the environment (XDG folders, HOME, the
  // X authority file, the sanitizers' suppressions, Qt's platform and DPI)
  // at the folder. Throws std::runtime_error, saying how to run the driver,
  // when the driver's user is not root.
  explicit TRunFolder(const std::string& program);
  ~TRunFolder();
  TRunFolder(const TRunFolder&) = delete;
  TRunFolder& operator=(const TRunFolder&) = delete;

  std::string File(const std::string& name) const { return Path + "/" + name; }
  const std::string& Name() const { return Path; }
  // The copy to start.
  std::string Program() const { return ProgramCopy; }
  // Who the program runs as.
  const TUser& User() const { return ProgramUser; }
  TKeptTexts KeptTexts() const;
  void Keep() { Kept = true; }

 private:
  TUser ProgramUser;
  std::string Path;
  std::string ProgramCopy;
  bool Kept = false;

  // Fills the folder and points the environment at it.
  void Prepare(const std::string& program);
  void CopyProgram(const std::string& program);
  void CopyAuthority();
  void CopySuppressions();
  void HandOver();
};
