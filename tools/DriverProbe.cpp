#include "tools/DriverProbe.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <stdexcept>
#include <utility>

TProbeFiles::TProbeFiles(std::string folder)
    : Folder(std::move(folder)), Watch(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
  if (Watch < 0 || inotify_add_watch(Watch, Folder.c_str(), IN_CREATE | IN_MOVED_TO) < 0) {
    if (Watch >= 0) close(Watch);
    throw std::runtime_error("cannot watch " + Folder);
  }
}

TProbeFiles::~TProbeFiles() { close(Watch); }

// The program opens the file to write and closes it at once: it is there
// as it is made.
std::string TProbeFiles::NextStatement() {
  ++Count;
  return "Close(Open('file://" + Folder + "/" + Name() + "', omWrite))";
}

std::string TProbeFiles::Name() const { return "probe" + std::to_string(Count) + ".txt"; }

bool TProbeFiles::Written() const { return std::filesystem::exists(Folder + "/" + Name()); }

void TProbeFiles::Forget() {
  std::array<char, 4096> events;
  while (read(Watch, events.data(), events.size()) > 0) {
  }
}
