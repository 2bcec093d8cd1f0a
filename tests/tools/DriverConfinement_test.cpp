#include "tools/DriverConfinement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/runtime/TempFolder.h"

namespace {

namespace fs = std::filesystem;

bool Opens(const char* path, int flags) {
  const int file = open(path, flags | O_CLOEXEC, 0600);
  if (file < 0) return false;
  close(file);
  return true;
}

// Confined by Landlock, a process changes what lies below the folder it
// was let write in, and writes into the file it was let write in; of
// everything else it writes, truncates, makes, moves and removes nothing,
// though it be the process's own. The superuser's driver runs the program
// as nobody instead, but Landlock holds for the superuser too.
TEST(DriverConfinementTest, LandlockLetsTheProgramWriteOnlyWhereItIsLet) {
  if (LandlockVersion() == 0) GTEST_SKIP() << "this kernel offers no Landlock";
  const TempFolder folder;
  const std::string given = folder / "given", users = folder / "users", notes = users + "/notes.txt";
  fs::create_directories(given + "/below");
  fs::create_directory(users);
  std::ofstream(notes) << "the user's";
  std::ofstream(given + "/below/old.txt") << "the program's";
  TConfinement confinement = TConfinement::WithLandlock();
  confinement.LetWrite(given);
  confinement.LetWrite("/dev/null");
  const std::string inside = given + "/below/new.txt", old = given + "/below/old.txt", moved = given + "/moved.txt",
                    made = users + "/made", link = users + "/link", added = users + "/new.txt",
                    stolen = given + "/stolen.txt";
  // Landlock refuses a truncation by name from its third version on;
  // before, that step is left out.
  const bool truncationRefused = LandlockVersion() >= 3;
  // Whether each step worked, in order: what the child can tell without
  // allocating after the fork.
  const std::string expected = "yyyynnnnnnn";
  int results[2];
  ASSERT_EQ(pipe(results), 0);
  const pid_t child = fork();
  if (child == 0) {
    if (!confinement.Enter()) _exit(1);
    const bool steps[] = {
        Opens(inside.c_str(), O_WRONLY | O_CREAT | O_EXCL),
        rename(old.c_str(), moved.c_str()) == 0,
        Opens("/dev/null", O_WRONLY),
        Opens(inside.c_str(), O_WRONLY | O_TRUNC),
        Opens(notes.c_str(), O_WRONLY),
        truncationRefused && truncate(notes.c_str(), 0) == 0,
        unlink(notes.c_str()) == 0,
        rename(notes.c_str(), stolen.c_str()) == 0,
        mkdir(made.c_str(), 0700) == 0,
        symlink("notes.txt", link.c_str()) == 0,
        Opens(added.c_str(), O_WRONLY | O_CREAT),
    };
    for (const bool worked : steps)
      if (write(results[1], worked ? "y" : "n", 1) != 1) _exit(1);
    _exit(0);
  }
  close(results[1]);
  std::string seen;
  char step;
  while (read(results[0], &step, 1) == 1) seen += step;
  close(results[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child could not confine itself";
  EXPECT_EQ(seen, expected) << "y: the step worked; the first four inside the folder, the rest outside it";
  EXPECT_EQ(ReadFileText(notes), "the user's");
  EXPECT_EQ(std::distance(fs::directory_iterator(users), fs::directory_iterator()), 1) << "made in the user's folder";
}

}  // namespace
