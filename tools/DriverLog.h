#pragma once
// The program's log as the random driver reads it while it grows: the
// sanitizers' reports in it, and its last lines for a failure's report.

#include <string>

class TLogWatch {
 public:
  explicit TLogWatch(std::string path) : Path(std::move(path)) {}

  // Adds a line of the driver's own.
  void Note(const std::string& line) const;
  // The line of the first sanitizer report written since the last call,
  // or "" when there is none.
  std::string NewReport();
  // The log's last lines.
  std::string Tail(int lines) const;

 private:
  std::string Path;
  std::size_t Read = 0;  // bytes looked at so far
};
