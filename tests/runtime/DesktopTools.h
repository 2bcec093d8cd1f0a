#pragma once
// Stand-ins for the desktop's database tools (update-mime-database and
// update-desktop-database), first on the PATH while the object lives. A
// test's start of the program associates its files in the test's own data
// folder; the real tools, left running in the background, would write
// there after the test removed it, and take the processor from the tests
// that follow. The stand-ins do nothing, unless a test writes its own.

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/runtime/TempFolder.h"

class TDesktopTools {
public:
  TDesktopTools() : path_("PATH", folder_.Path().string() + ":" + std::getenv("PATH")) {
    Write("update-mime-database", "");
    Write("update-desktop-database", "");
  }

protected:
  // A file of the stand-ins' own folder, for what they report.
  std::string operator/(const std::string& name) const { return folder_ / name; }
  // The tool of that name runs the shell commands.
  void Write(const std::string& name, const std::string& body) {
    const std::string file = folder_ / name;
    std::ofstream(file) << "#!/bin/sh\n" << body;
    chmod(file.c_str(), 0755);
  }

private:
  TempFolder folder_;
  ScopedEnvironment path_;
};
