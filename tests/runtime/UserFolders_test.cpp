#include "runtime/UserFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "tests/runtime/AnotherUser.h"
#include "tests/runtime/FileModes.h"
#include "tests/runtime/TempFolder.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string> Entries(const fs::path& folder) {
  std::set<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) names.insert(entry.path().filename().string());
  return names;
}

mode_t ModeOf(const fs::path& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0 ? status.st_mode : 0;
}

// The folder of the user's alone in the temporary folder is used only when
// nobody else can have put anything there: made, or taken back to mode
// 0700 when it is the user's own folder holding only what is theirs. Else
// it is not used, and nothing is made in it or where its name leads.
TEST(PrivateTemporaryFolder, IsTheUsersAloneOrNone) {
  struct TCase {
    const char* Found;
    // False when it cannot be made here (another user's files need the superuser).
    std::function<bool(const fs::path& folder, const fs::path& elsewhere)> Make;
    bool Used;
  };
  const auto openFolder = [](const fs::path& folder) {
    fs::create_directory(folder);
    fs::permissions(folder, fs::perms::all);
  };
  const TCase cases[] = {
      {"nothing", [](const fs::path&, const fs::path&) { return true; }, true},
      {"the user's folder open to all, holding the user's own",
       [&](const fs::path& folder, const fs::path&) {
         openFolder(folder);
         fs::create_directory(folder / "Recovered");
         return true;
       },
       true},
      {"the user's folder open to all, holding another user's folder",
       [&](const fs::path& folder, const fs::path&) {
         openFolder(folder);
         fs::create_directory(folder / "Recovered");
         return GiveToAnotherUser(folder / "Recovered");
       },
       false},
      {"the user's folder open to all, holding another user's link",
       [&](const fs::path& folder, const fs::path& elsewhere) {
         openFolder(folder);
         fs::create_directory_symlink(elsewhere, folder / "Recovered");
         return GiveToAnotherUser(folder / "Recovered");
       },
       false},
      {"another user's folder",
       [](const fs::path& folder, const fs::path&) {
         fs::create_directory(folder);
         return GiveToAnotherUser(folder);
       },
       false},
      {"a link to a folder",
       [](const fs::path& folder, const fs::path& elsewhere) {
         fs::create_directory_symlink(elsewhere, folder);
         return true;
       },
       false},
      {"a file",
       [](const fs::path& folder, const fs::path&) {
         std::ofstream(folder) << "in the way";
         return true;
       },
       false},
  };
  bool skipped = false;
  for (const TCase& c : cases) {
    const TempFolder temporary;
    const ScopedEnvironment variable("TMPDIR", temporary.Path().string());
    const fs::path folder = temporary.Path() / ("quantrel-" + std::to_string(getuid()));
    const fs::path elsewhere = temporary.Path() / "elsewhere";
    fs::create_directory(elsewhere);
    if (!c.Make(folder, elsewhere)) {
      skipped = true;
      continue;
    }
    const std::set<std::string> before = Entries(folder);
    const TUserFolder found = PrivateTemporaryFolder();
    EXPECT_EQ(found.Path(), folder) << c.Found;
    if (!c.Used) {
      EXPECT_FALSE(found.IsOpen()) << c.Found;
      EXPECT_NE(found.Failure().find(folder.string()), std::string::npos) << c.Found << ": " << found.Failure();
      EXPECT_EQ(Entries(folder), before) << c.Found << ": something was made there";
      EXPECT_TRUE(Entries(elsewhere).empty()) << c.Found << ": something was made where its name leads";
      continue;
    }
    EXPECT_TRUE(found.IsOpen()) << c.Found << ": " << found.Failure();
    EXPECT_TRUE(S_ISDIR(ModeOf(folder))) << c.Found;
    EXPECT_EQ(ModeOf(folder) & 07777, 0700u) << c.Found;
    EXPECT_EQ(Entries(folder), before) << c.Found;
  }
  if (skipped) GTEST_SKIP() << "the cases with another user's files need the superuser";
}

// Below a folder of the user's, a folder of the user's alone is never
// reached through a link, and a file added never replaces anything, a link
// included: what is there stays as it was.
TEST(UserFolder, NothingBelowIsReachedThroughALinkNorReplaced) {
  const TempFolder temporary;
  const fs::path elsewhere = temporary.Path() / "elsewhere";
  fs::create_directory(elsewhere);
  fs::create_directory_symlink(elsewhere, temporary.Path() / "linked");
  const TUserFolder folder = TUserFolder::Open(temporary.Path());
  ASSERT_TRUE(folder.IsOpen()) << folder.Failure();

  const TUserFolder linked = folder.PrivateFolder("linked");
  EXPECT_FALSE(linked.IsOpen());
  EXPECT_EQ(linked.Failure(), "\"" + (temporary.Path() / "linked").string() + "\" is a link");
  const TUserFolder below = linked.PrivateFolder("below");
  EXPECT_FALSE(below.IsOpen());
  EXPECT_EQ(below.Path(), temporary.Path() / "linked" / "below");
  EXPECT_EQ(below.Failure(), linked.Failure()) << "the folder that failed is named";

  const TUserFolder made = folder.PrivateFolder("made");
  ASSERT_TRUE(made.IsOpen()) << made.Failure();
  EXPECT_EQ(ModeOf(made.Path()) & 07777, 0700u);
  ASSERT_TRUE(made.AddFile("a.tarn", "first"));
  EXPECT_EQ(ReadFileText(made.Path() / "a.tarn"), "first");
  EXPECT_EQ(ModeOf(made.Path() / "a.tarn") & 07777, 0600u);
  EXPECT_FALSE(made.AddFile("a.tarn", "second"));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(ReadFileText(made.Path() / "a.tarn"), "first");
  fs::create_symlink(elsewhere / "b.tarn", made.Path() / "b.tarn");
  EXPECT_FALSE(made.AddFile("b.tarn", "through the link"));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_TRUE(Entries(elsewhere).empty()) << "written through a link";
  EXPECT_EQ(Entries(made.Path()), (std::set<std::string>{"a.tarn", "b.tarn"})) << "nothing hidden left behind";
}

// The short path through the folder's handle reaches the folder that was
// opened, also after its name was moved, and however long that name is.
TEST(UserFolder, APathThroughTheHandleReachesTheOpenedFolder) {
  const TempFolder temporary;
  const fs::path deep = temporary.Path() / std::string(200, 'd');
  fs::create_directory(deep);
  const TUserFolder folder = TUserFolder::Open(deep);
  ASSERT_TRUE(folder.IsOpen()) << folder.Failure();
  fs::rename(deep, temporary.Path() / "moved");
  const std::string path = folder.PathThroughHandle("a.tarn");
  EXPECT_LT(path.size(), 40u) << path;
  std::ofstream(path) << "through the handle";
  EXPECT_EQ(ReadFileText(temporary.Path() / "moved" / "a.tarn"), "through the handle");
  EXPECT_EQ(TUserFolder::Open(temporary.Path() / "missing").PathThroughHandle("a.tarn"), "");
}

// A folder the user's links lead to is the user's when they own it; never
// one of another user's.
TEST(UserFolder, IsOpenedThroughLinksOnlyWhenItIsTheUsers) {
  const TempFolder temporary;
  fs::create_directory_symlink(temporary.Path(), temporary.Path() / "link");
  EXPECT_TRUE(TUserFolder::Open(temporary.Path() / "link").IsOpen());
  const TUserFolder missing = TUserFolder::Open(temporary.Path() / "missing");
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_NE(missing.Failure().find("No such file or directory"), std::string::npos) << missing.Failure();

  const fs::path theirs = temporary.Path() / "theirs";
  fs::create_directory(theirs);
  if (!GiveToAnotherUser(theirs)) GTEST_SKIP() << "another user's folder needs the superuser";
  const TUserFolder folder = TUserFolder::Open(theirs);
  EXPECT_FALSE(folder.IsOpen());
  EXPECT_EQ(folder.Failure(), "\"" + theirs.string() + "\" is another user's folder");
  EXPECT_FALSE(folder.PrivateFolder("Recovered").IsOpen());
  EXPECT_TRUE(Entries(theirs).empty());
}

// Folders made for the user are the user's alone, whatever the umask (one
// that takes the user's own permissions included); folders that were there
// keep their modes, and a file in the way is no folder.
TEST(MakeUserFolders, MakesTheMissingFoldersTheUsersAlone) {
  for (const mode_t mask : {022, 000, 0277}) {
    const TempFolder temporary;
    const TUmask umask(mask);
    fs::create_directory(temporary.Path() / "there");
    fs::permissions(temporary.Path() / "there", fs::perms(0750));
    EXPECT_TRUE(MakeUserFolders(temporary.Path() / "there/made/deeper")) << std::oct << mask;
    EXPECT_EQ(PermissionsOf(temporary.Path() / "there"), 0750u) << std::oct << mask;
    EXPECT_EQ(PermissionsOf(temporary.Path() / "there/made"), 0700u) << std::oct << mask;
    EXPECT_EQ(PermissionsOf(temporary.Path() / "there/made/deeper"), 0700u) << std::oct << mask;
    EXPECT_TRUE(MakeUserFolders(temporary.Path() / "there/made/deeper")) << "made already";

    std::ofstream(temporary.Path() / "file") << "in the way";
    errno = 0;
    EXPECT_FALSE(MakeUserFolders(temporary.Path() / "file"));
    EXPECT_EQ(errno, ENOTDIR);
    EXPECT_FALSE(MakeUserFolders(temporary.Path() / "file/below"));
    EXPECT_EQ(errno, ENOTDIR);
  }
}

// The runtime folder is made when it is missing, as the toolkit makes it
// (that folder alone, the user's alone whatever the umask), so that every
// start finds the same one; one that is there keeps its mode, and a path
// that is not absolute names none (the working folder differs by start).
TEST(UserRuntimeFolder, IsMadeWhenMissingAsTheToolkitMakesIt) {
  const TempFolder temporary;
  const TUmask umask(0277);
  fs::create_directory(temporary.Path() / "open");
  fs::permissions(temporary.Path() / "open", fs::perms(0755));
  std::ofstream(temporary.Path() / "file") << "in the way";
  const struct {
    std::string Named;
    bool Open;
    bool TheUsersAlone;
  } cases[] = {
      {temporary / "missing", true, true},
      {temporary / "open", true, false},
      {temporary / "missing-above/runtime", false, false},
      {temporary / "file/runtime", false, false},
      {"relative", false, false},
      {"", false, false},
  };
  const fs::path before = fs::current_path();
  fs::current_path(temporary.Path());
  for (const auto& c : cases) {
    const ScopedEnvironment runtime("XDG_RUNTIME_DIR", c.Named);
    const TUserFolder folder = UserRuntimeFolder();
    EXPECT_EQ(folder.IsOpen(), c.Open) << c.Named << ": " << folder.Failure();
    EXPECT_EQ(folder.IsTheUsersAlone(), c.TheUsersAlone) << c.Named;
  }
  fs::current_path(before);
  EXPECT_EQ(PermissionsOf(temporary.Path() / "missing"), 0700u);
  EXPECT_EQ(PermissionsOf(temporary.Path() / "open"), 0755u);
  EXPECT_EQ(Entries(temporary.Path()), (std::set<std::string>{"file", "missing", "open"}));
}

// Looked for, the private temporary folder is neither made nor changed,
// and only one nobody else may enter is found.
TEST(PrivateTemporaryFolder, IsFoundOnlyWhenThereAndTheUsersAlone) {
  const TempFolder temporary;
  const ScopedEnvironment temporaryFolder("TMPDIR", temporary.Path().string());
  const fs::path folder = temporary.Path() / ("quantrel-" + std::to_string(getuid()));
  EXPECT_FALSE(FoundPrivateTemporaryFolder().IsOpen());
  EXPECT_FALSE(fs::exists(folder)) << "made";
  fs::create_directory_symlink(temporary.Path(), folder);
  EXPECT_FALSE(FoundPrivateTemporaryFolder().IsOpen()) << "a link";
  fs::remove(folder);
  fs::create_directory(folder);
  fs::permissions(folder, fs::perms::all);
  EXPECT_FALSE(FoundPrivateTemporaryFolder().IsOpen()) << "open to all";
  EXPECT_EQ(PermissionsOf(folder), 0777u) << "changed";
  fs::permissions(folder, fs::perms::owner_all);
  EXPECT_TRUE(FoundPrivateTemporaryFolder().IsOpen());
}

}  // namespace
