#include "runtime/UserFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "tests/runtime/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// The folder of the user's alone in the temporary folder is used only when
// nobody else could have put or read anything there: made, or taken back
// to mode 0700, when it is the user's own folder; refused when its name
// leads elsewhere.
TEST(PrivateTemporaryFolder, IsTheUsersAloneOrNone) {
  struct TCase {
    const char* Found;
    std::function<void(const fs::path& folder, const fs::path& elsewhere)> Make;
    bool Used;
  };
  const TCase cases[] = {
      {"nothing", [](const fs::path&, const fs::path&) {}, true},
      {"the user's folder open to all",
       [](const fs::path& folder, const fs::path&) {
         fs::create_directory(folder);
         fs::permissions(folder, fs::perms::all);
       },
       true},
      {"a link to a folder",
       [](const fs::path& folder, const fs::path& elsewhere) { fs::create_directory_symlink(elsewhere, folder); },
       false},
      {"a file", [](const fs::path& folder, const fs::path&) { std::ofstream(folder) << "in the way"; }, false},
  };
  for (const TCase& c : cases) {
    const TempFolder temporary;
    const ScopedEnvironment variable("TMPDIR", temporary.Path().string());
    const fs::path folder = temporary.Path() / ("quantrel-" + std::to_string(getuid()));
    fs::create_directory(temporary.Path() / "elsewhere");
    c.Make(folder, temporary.Path() / "elsewhere");
    const fs::path found = PrivateTemporaryFolder();
    if (!c.Used) {
      EXPECT_TRUE(found.empty()) << c.Found << ": " << found;
      continue;
    }
    EXPECT_EQ(found, folder) << c.Found;
    struct stat status {};
    ASSERT_EQ(lstat(folder.c_str(), &status), 0) << c.Found;
    EXPECT_TRUE(S_ISDIR(status.st_mode)) << c.Found;
    EXPECT_EQ(status.st_mode & 0777, 0700u) << c.Found;
  }
}

}  // namespace
