/*
 * Follows a log file by byte offset and picks sanitizer reports out of the part added since the
 * last look. NewReport alone moves the offset Read; Tail and Note leave it as it is. The file is
 * opened afresh for each call.
 */
#include "tools/DriverLog.h"

#include <array>
#include <fstream>
#include <iterator>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 5> ReportMarks{
    "ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "SUMMARY: UndefinedBehaviorSanitizer",
    "AddressSanitizer:DEADLYSIGNAL"};

}  // namespace

void TLogWatch::Note(const std::string& line) const { std::ofstream(Path, std::ios::app) << line << '\n'; }

std::string TLogWatch::NewReport() {
  std::ifstream file(Path, std::ios::binary);
  file.seekg(std::streamoff(Read));
  std::string fresh{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  // A line still being written is looked at again, whole, next time.
  const std::size_t lastLine = fresh.rfind('\n');
  if (lastLine == std::string::npos) return "";
  fresh.resize(lastLine + 1);
  // Only whole lines count as read: of "ab\ncd" three bytes are taken, and "cd" is read again next
  // time.
  Read += fresh.size();
  for (const std::string_view mark : ReportMarks) {
    const std::size_t found = fresh.find(mark);
    if (found == std::string::npos) continue;
    const std::size_t start = fresh.rfind('\n', found) == std::string::npos ? 0 : fresh.rfind('\n', found) + 1;
    return fresh.substr(start, fresh.find('\n', found) - start);
  }
  return "";
}

std::string TLogWatch::Tail(int lines) const {
  std::ifstream file(Path, std::ios::binary);
  const std::string log{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  std::size_t start = log.size();
  // One more newline than lines is sought, as the first one found normally ends the last line. For
  // "a\nb\nc\n" and 2 lines the search stops at offsets 5, 3 and 1, which leaves "b\nc\n". A
  // shorter log is returned whole.
  for (int i = 0; i <= lines; ++i) {
    if (start == 0) return log;
    start = log.rfind('\n', start - 1);
    if (start == std::string::npos) return log;
  }
  return log.substr(start + 1);
}
