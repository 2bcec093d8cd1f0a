#pragma once
// The random driver's temporary folder for one run: the program's
// settings, data, runtime and temporary folders, its HOME and working
// folder, the folder where the checks have it write (probes), and a copy
// of the program with the folders and libraries beside it (where it saves
// by default), so that what the program saves lands here and not in the
// build tree. It is removed after a run without fault.
//
// The program writes nowhere else (tools/DriverConfinement.h). Run as
// nobody (by the superuser's driver), it writes of this folder only what
// the program writes in: the program itself stays, as installed. Confined
// by Landlock (anyone else's driver), it may change anything in this
// folder, its own copy too, which the next start would then miss.

#include <string>

#include "tools/DriverConfinement.h"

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
  // at the folder. Throws ECannotConfine, before it makes anything, when
  // the program cannot be kept to the folder, and std::runtime_error when
  // it cannot be made.
  explicit TRunFolder(const std::string& program);
  ~TRunFolder();
  TRunFolder(const TRunFolder&) = delete;
  TRunFolder& operator=(const TRunFolder&) = delete;

  std::string File(const std::string& name) const { return Path + "/" + name; }
  const std::string& Name() const { return Path; }
  // The copy to start.
  std::string Program() const { return ProgramCopy; }
  // What keeps the program to the folder.
  const TConfinement& Confinement() const { return ProgramConfinement; }
  TKeptTexts KeptTexts() const;
  void Keep() { Kept = true; }

 private:
  TConfinement ProgramConfinement;
  std::string Path;
  std::string ProgramCopy;
  bool Kept = false;

  // Fills the folder and points the environment at it.
  void Prepare(const std::string& program);
  void CopyProgram(const std::string& program);
  void CopyAuthority();
  void HandOver(const TUser& user);
  void LetTheProgramWrite();
};
