#pragma once
// The files that the random driver's checks have the program write: each
// check types a statement (a console line, or a program's) that writes the
// next one into a folder the program's user may write in, and the driver
// learns of each new file there through inotify, as it waits on the
// display.

#include <string>

class TProbeFiles {
 public:
  // Watches the folder, which must exist; throws std::runtime_error when it
  // cannot.
  explicit TProbeFiles(std::string folder);
  ~TProbeFiles();
  TProbeFiles(const TProbeFiles&) = delete;
  TProbeFiles& operator=(const TProbeFiles&) = delete;

  // The statement that writes the next file.
  std::string NextStatement();
  // The file of the last statement, by name.
  std::string Name() const;
  bool Written() const;
  // Readable once a file has come since the last Forget.
  int Descriptor() const { return Watch; }
  // Reads the notifications that came.
  void Forget();

 private:
  std::string Folder;
  int Count = 0;
  int Watch;
};
