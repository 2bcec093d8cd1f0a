/*
 * Rewrites the sanitizers' options in this process's own environment, so a program started
 * afterwards inherits the paths of the copies.
 */
#include "tools/SanitizerFiles.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace fs = std::filesystem;

void CopySanitizerFiles(const fs::path& folder) {
  constexpr std::string_view Key = "suppressions=";
  for (const std::string variable : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
    const char* value = std::getenv(variable.c_str());
    std::string options = value ? value : "";
    const std::size_t start = options.find(Key);
    if (start == std::string::npos) continue;
    // The path ends at the next colon: suppressions=a.txt:x=1 gives length 5. With no colon, npos
    // - from is still large enough that substr and replace stop at the end.
    const std::size_t from = start + Key.size(), length = options.find(':', from) - from;
    const fs::path file = options.substr(from, length);
    if (!fs::exists(file)) continue;
    const fs::path copy = folder / (variable + ".supp");
    fs::copy_file(file, copy);
    // Whatever the umask the clone was made under.
    fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    setenv(variable.c_str(), options.replace(from, length, copy.string()).c_str(), 1);
  }
}
