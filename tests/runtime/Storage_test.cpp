/*
 * Drives the settings store through its whole life: creating it, opening one section at a time,
 * typed reads and writes, and the last writes as it is destroyed. Values change in memory first;
 * closing a section or destroying the store brings them to the ini file, which a separate TIniFile
 * then reads back. The counters FileReads and FileWrites show how often the store really used the
 * file. Later tests confront that file with other writers, refused permissions and kills, and the
 * last ones check the file-type association, which needs the global Storage and its NewBuild flag.
 */
#include "runtime/Storage.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "runtime/Exceptions.h"
#include "runtime/IniFile.h"
#include "runtime/SysInfo.h"
#include "tests/runtime/DesktopTools.h"
#include "tests/runtime/FileModes.h"
#include "tests/runtime/LargeSettings.h"
#include "tests/runtime/TempFolder.h"
#include "tests/runtime/UnreadableSettings.h"
#include "tests/runtime/WaitFor.h"

namespace {

// Every test starts with an empty per-user configuration of its own.
class StorageTest : public ::testing::Test {
protected:
  // Runs before config and configHome are destroyed, so a store that still exists does its last
  // write inside the temporary folder. The title is process-wide and is put back for the next
  // test.
  ~StorageTest() override {
    Storage.reset();
    SetAppTitle("");
  }

  // The file the per-user store of this test program uses.
  std::string StoreFile() const { return StoreFile(config.Path()); }
  // Must follow the store's own naming. It holds only for titles without a dot, because the store
  // replaces what follows the dot: Quantrel 2.0 gives Quantrel 2.ini.
  static std::string StoreFile(const std::filesystem::path& configHome) {
    return (configHome / "quantrel" / (GetAppTitle() + ".ini")).string();
  }
  // The build is part of the key's name and not its value, so a new build is recognised by the
  // absence of its key.
  std::string BuildKey() const { return "Build" + TInfo().Build; }
  std::vector<std::string> GeneralKeys() const { return TIniFile(StoreFile()).ReadSection("GENERAL"); }

  TempFolder config;
  ScopedEnvironment configHome{"XDG_CONFIG_HOME", config.Path().string()};
};

// The program of that name the PATH leads to; empty when there is none.
std::string ProgramOnThePath(const std::string& name) {
  std::istringstream folders(std::getenv("PATH") ? std::getenv("PATH") : "");
  for (std::string folder; std::getline(folders, folder, ':');)
    if (const std::string program = folder + "/" + name; !folder.empty() && access(program.c_str(), X_OK) == 0)
      return program;
  return "";
}

}  // namespace

TEST_F(StorageTest, FirstStartSecondStartAndTheKeysLeftInGeneral) {
  Storage = std::make_unique<TStorage>("", 0);
  EXPECT_TRUE(Storage->FirstRun);
  EXPECT_TRUE(Storage->NewBuild);
  // The store writes GENERAL as it ends, so it has to be destroyed before the file is examined.
  Storage.reset();

  EXPECT_EQ(GeneralKeys(), (std::vector<std::string>{BuildKey(), "First"}));
  TIniFile file(StoreFile());
  // Both keys are stored as false: the start they announce is past, so the next store reports
  // neither a first run nor a new build.
  EXPECT_EQ(file.ReadString("GENERAL", BuildKey(), ""), "0");
  EXPECT_EQ(file.ReadString("GENERAL", "First", ""), "0");

  Storage = std::make_unique<TStorage>("", 0);
  EXPECT_FALSE(Storage->FirstRun);
  EXPECT_FALSE(Storage->NewBuild);
}

TEST_F(StorageTest, ANewBuildReplacesTheOldBuildKey) {
  TIniFile earlier(StoreFile());
  earlier.WriteBool("GENERAL", "Build1", false);
  earlier.WriteBool("GENERAL", "First", false);
  earlier.WriteInteger("MAINFORM", "Left", 40);
  earlier.UpdateFile();

  Storage = std::make_unique<TStorage>("", 0);
  EXPECT_FALSE(Storage->FirstRun);
  EXPECT_TRUE(Storage->NewBuild);
  Storage.reset();

  EXPECT_EQ(GeneralKeys(), (std::vector<std::string>{BuildKey(), "First"}));
  EXPECT_EQ(TIniFile(StoreFile()).ReadInteger("MAINFORM", "Left", 0), 40) << "other sections stay";
}

TEST_F(StorageTest, StoreNamesAndFiles) {
  std::string program = std::filesystem::path(ProgramFileName()).stem().string();
  EXPECT_EQ(GetAppTitle(), program);
  EXPECT_EQ(GetAppFolder(), std::filesystem::path(ProgramFileName()).parent_path().string() + "/");

  // The title's own extension gives way to ini, so Quantrel 2.0 loses its last part. An empty
  // title falls back to the program's name.
  const std::vector<std::pair<std::string, std::string>> titles = {
      {"", program + ".ini"}, {"Quantrel", "Quantrel.ini"}, {"Quantrel 2.0", "Quantrel 2.ini"}};
  for (const auto& [title, storeName] : titles) {
    SetAppTitle(title);
    TStorage store("", 0);
    EXPECT_EQ(store.StoreName, storeName) << "title \"" << title << "\"";
    EXPECT_EQ(store.FileName(), config / ("quantrel/" + storeName));
    EXPECT_EQ(store.AppFolder, GetAppFolder());
    EXPECT_EQ(store.BuildText, TInfo().Build);
  }
  SetAppTitle("");

  TStorage named("Named.ini", 0);
  EXPECT_EQ(named.FileName(), config / "quantrel/Named.ini");
  std::string besideFile = GetAppFolder() + "Beside-test.ini";
  {
    // With 1 as the second argument the file lies beside the program, outside the temporary
    // folder, so nothing else cleans it up.
    TStorage beside("Beside-test.ini", 1);
    EXPECT_EQ(beside.FileName(), besideFile);
  }
  // The store writes as it is destroyed, so the removal must follow the inner block; its result
  // also proves that the file was made.
  EXPECT_TRUE(std::filesystem::remove(besideFile));
}

TEST_F(StorageTest, TypedValuesAndDefaults) {
  Storage = std::make_unique<TStorage>("", 0);
  Storage->OpenSection("Values", false);
  Storage->WriteInteger("Count", -12);
  Storage->WriteBool("On", true);
  // The value contains an equals sign, so only the first one on a line may separate key and value.
  Storage->WriteString("Name", "x = y");
  Storage->WriteString("Bad", "abc");
  Storage->WriteString("Zero", "0");
  Storage->WriteString("Seven", "7");
  Storage->CloseSection();

  Storage->OpenSection("VALUES", false);
  EXPECT_EQ(Storage->ReadInteger("count", 0), -12);
  EXPECT_TRUE(Storage->ReadBool("On", false));
  EXPECT_EQ(Storage->ReadString("Name", ""), "x = y");
  EXPECT_EQ(Storage->ReadInteger("Bad", 99), 99) << "a non-numeric value reads as the default";
  // A malformed boolean gives whichever default is passed, so both are tried; one alone could
  // match by chance. Below, 7 reads as true, so true is not limited to 1.
  EXPECT_TRUE(Storage->ReadBool("Bad", true));
  EXPECT_FALSE(Storage->ReadBool("Bad", false));
  EXPECT_FALSE(Storage->ReadBool("Zero", true));
  EXPECT_TRUE(Storage->ReadBool("Seven", false));
  EXPECT_EQ(Storage->ReadString("Missing", "dflt"), "dflt");
  EXPECT_EQ(Storage->ReadInteger("Missing", 5), 5);
  Storage->CloseSection();
}

// A count announces the keys of a loop; whatever it says, the loop is no
// longer than the section, and no longer than its reader keeps.
TEST_F(StorageTest, AStoredCountIsBoundedByItsKeysAndTheLimit) {
  Storage = std::make_unique<TStorage>("", 0);
  struct TCase {
    const char* stored;
    int limit;
    int expected;
  };
  // The section holds six keys, Count and Item0 to Item4, so a huge count is cut to 6, and "5"
  // within a limit of 2 is cut to 2. 4294967298 is 2^32 + 2: narrowed to 32 bits too early it
  // would read as 2 instead of 6. 9999999999999999999 does not fit 64 signed bits and gives 0, as
  // negative counts and plain words do.
  const TCase cases[] = {
      {"3", 10, 3},           {"2000000000", 100, 6}, {"4294967298", 100, 6}, {"9999999999999999999", 100, 0},
      {"-1", 100, 0},         {"abc", 100, 0},        {"5", 2, 2},            {"-9223372036854775808", 100, 0},
  };
  for (const TCase& c : cases) {
    Storage->OpenSection("COUNTS", true);
    // Closes the section at the end of each round; otherwise the next OpenSection would throw,
    // since only one may be open at a time.
    TSectionCloser closer(*Storage);
    Storage->WriteString("Count", c.stored);
    for (int i = 0; i < 5; ++i) Storage->WriteString("Item" + std::to_string(i), "x");
    EXPECT_EQ(Storage->ReadCount("Count", c.limit), c.expected) << c.stored << " within " << c.limit;
  }
  Storage->OpenSection("COUNTS", true);
  TSectionCloser closer(*Storage);
  EXPECT_EQ(Storage->ReadCount("Count", 100), 0) << "no keys";
}

TEST_F(StorageTest, OneSectionAtATime) {
  TStorage store("", 0);
  EXPECT_FALSE(store.IsSectionOpen());
  EXPECT_THROW(store.ReadInteger("Key", 0), EAssertionFailed);
  EXPECT_THROW(store.WriteString("Key", "v"), EAssertionFailed);
  EXPECT_THROW(store.CloseSection(), EAssertionFailed);
  EXPECT_THROW(store.OpenSection("", false), EAssertionFailed);
  EXPECT_FALSE(store.IsSectionOpen()) << "an empty name opens nothing";

  store.OpenSection("FIRST", false);
  // The refused second open must leave the first section usable, which the write below and the
  // file at the end confirm.
  EXPECT_THROW(store.OpenSection("SECOND", false), EAssertionFailed);
  EXPECT_TRUE(store.IsSectionOpen());
  store.WriteInteger("Key", 1);
  store.CloseSection();
  EXPECT_FALSE(store.IsSectionOpen());

  TIniFile file(store.FileName());
  EXPECT_EQ(file.ReadInteger("FIRST", "Key", 0), 1) << "the first section stayed open";
  EXPECT_FALSE(file.SectionExists("SECOND"));
}

TEST_F(StorageTest, EraseEmptiesTheSection) {
  TStorage store("", 0);
  store.OpenSection("PARAMS", false);
  store.WriteInteger("Old", 1);
  store.CloseSection();
  store.OpenSection("OTHER", false);
  store.WriteInteger("Kept", 1);
  store.CloseSection();

  // Opened with erasing and closed without a write: the section must lose its keys in the file,
  // while its neighbour keeps its own.
  store.OpenSection("PARAMS", true);
  store.CloseSection();
  TIniFile file(store.FileName());
  EXPECT_TRUE(file.ReadSection("PARAMS").empty());
  EXPECT_EQ(file.ReadInteger("OTHER", "Kept", 0), 1);
}

TEST_F(StorageTest, SectionsCloseOnExceptionsAndAtTheEnd) {
  TStorage store("", 0);
  try {
    store.OpenSection("WORK", false);
    // Made once OpenSection has succeeded, so unwinding closes the section and keeps what was
    // written before the throw.
    TSectionCloser closer(store);
    store.WriteInteger("Done", 1);
    throw std::runtime_error("a client's failure");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(store.IsSectionOpen());
  EXPECT_EQ(TIniFile(store.FileName()).ReadInteger("WORK", "Done", 0), 1);

  {
    TStorage forgetful("", 0);
    // Neither a closer nor CloseSection follows, so the store's destructor has to write this
    // section.
    forgetful.OpenSection("LEFTOPEN", false);
    forgetful.WriteInteger("Kept", 1);
  }
  TIniFile file(store.FileName());
  EXPECT_EQ(file.ReadInteger("LEFTOPEN", "Kept", 0), 1) << "destroying the store keeps an open section's writes";
  EXPECT_EQ(file.ReadSection("GENERAL").size(), 2u);
}

// The section headers of a settings file, in file order.
std::vector<std::string> SectionNames(const std::string& fileName) {
  // Takes the headers from the raw text, so a section written twice would appear twice.
  std::istringstream text(ReadFileText(fileName));
  std::vector<std::string> names;
  for (std::string line; std::getline(text, line);)
    if (!line.empty() && line[0] == '[') names.push_back(line.substr(1, line.find(']') - 1));
  return names;
}

TEST_F(StorageTest, AHundredThousandSectionsAreReadOnceLookedUpAndWrittenBackInOrder) {
  constexpr int Sections = 100000;
  std::filesystem::create_directories(config / "quantrel");
  std::ofstream(StoreFile()) << LargeSettingsText(Sections);

  Storage = std::make_unique<TStorage>("", 0);
  // Steps of 997 sample 101 sections from S0 to S99700. The step is odd, so even and odd numbers
  // alternate and the names are looked up in both upper and lower case.
  for (int i = 0; i < Sections; i += 997) {
    Storage->OpenSection((i % 2 ? "s" : "S") + std::to_string(i), false);
    TSectionCloser closer(*Storage);
    ASSERT_EQ(Storage->ReadInteger("k", -1), i % 10) << "section " << i;
  }
  Storage->OpenSection("S7", false);
  Storage->WriteString("Added", "new");
  Storage->CloseSection();
  Storage->OpenSection("NEW", false);
  Storage->WriteInteger("Key", 1);
  Storage->CloseSection();
  // Erased and left empty, S99999 disappears from the file, header included, which is why the
  // expected names below stop at S99998.
  Storage->OpenSection("S99999", true);
  Storage->CloseSection();
  EXPECT_EQ(Storage->FileReads(), 1) << "the store's own writes need no second read";
  Storage.reset();

  std::vector<std::string> expected;
  for (int i = 0; i < Sections - 1; ++i) expected.push_back("S" + std::to_string(i));
  // New sections go to the end in the order they were made; GENERAL comes last because the store
  // writes it as it ends.
  expected.insert(expected.end(), {"NEW", "GENERAL"});
  EXPECT_EQ(SectionNames(StoreFile()), expected);
  TIniFile file(StoreFile());
  EXPECT_EQ(file.ReadSection("S7"), (std::vector<std::string>{"K", "Added"}));
  EXPECT_EQ(file.ReadInteger("S12345", "K", -1), 5);
}

// Every client opens its sections in turn; the file is read for the first.
TEST_F(StorageTest, ManySectionsOpenedReadTheFileOnce) {
  Storage = std::make_unique<TStorage>("", 0);
  for (int i = 0; i < 20; ++i) {
    // Even numbers erase and odd ones do not, so both ways of opening are covered. Each round also
    // writes, and the store must not mistake its own writes for another writer's change.
    Storage->OpenSection("SECTION" + std::to_string(i), i % 2 == 0);
    TSectionCloser closer(*Storage);
    Storage->WriteInteger("Value", Storage->ReadInteger("Value", i) + 1);
  }
  EXPECT_EQ(Storage->FileReads(), 1);
}

TEST_F(StorageTest, AFileChangedByAnotherWriterIsReadAgain) {
  TStorage store("", 0);
  // Each call opens the section anew, because opening is when the store has to notice that the
  // file has changed.
  auto stored = [&store](const std::string& section) {
    store.OpenSection(section, false);
    TSectionCloser closer(store);
    return store.ReadString("Key", "none");
  };
  ASSERT_EQ(stored("SHARED"), "none");
  // The baseline: the four changes that follow, replacement, append, rewrite and removal, must
  // cost one read each.
  const int reads = store.FileReads();

  TIniFile other(store.FileName());
  other.WriteString("SHARED", "Key", "replaced");
  other.UpdateFile();
  EXPECT_EQ(stored("SHARED"), "replaced") << "replaced by a rename";

  std::ofstream(store.FileName(), std::ios::app) << "[MORE]\nKey=appended\n";
  EXPECT_EQ(stored("MORE"), "appended") << "appended to in place";

  std::ofstream(store.FileName(), std::ios::trunc) << "[SHARED]\nKey=rewritten\n";
  EXPECT_EQ(stored("SHARED"), "rewritten") << "rewritten in place";

  std::filesystem::remove(store.FileName());
  EXPECT_EQ(stored("SHARED"), "none") << "removed";
  EXPECT_EQ(store.FileReads(), reads + 4);
  EXPECT_EQ(stored("SHARED"), "none");
  EXPECT_EQ(store.FileReads(), reads + 4) << "a missing file stays missing, unread";
}

// As the program ends, every window stores its section again, most of
// them erased and written with the keys they held: only a section that
// changed is written, once, and every section keeps its place.
TEST_F(StorageTest, TheEndWritesOnlyTheSectionsThatChanged) {
  const std::vector<std::string> windows = {"MAINFORM", "XEDIT1", "EDITORFORM", "WORKFORM", "PLOTTERFORM"};
  // Each window's keys; the value of the one named changed, if any.
  const auto storeWindows = [&](TStorage& store, const std::string& changed) {
    for (const std::string& window : windows) {
      // Erasing empties the section before the same keys return, so whether it changed must be
      // judged against what it held before the erasure, and only when it closes.
      store.OpenSection(window, true);
      TSectionCloser closer(store);
      store.WriteInteger("Left", 10);
      store.WriteString("Text", window == changed ? "changed" : std::string(1000, 'x'));
    }
  };
  {
    TStorage first("", 0);
    storeWindows(first, "");
  }
  const std::vector<std::string> order = SectionNames(StoreFile());
  const TFileState stored = StateOf(StoreFile());
  {
    TStorage unchanged("", 0);
    storeWindows(unchanged, "");
    EXPECT_EQ(unchanged.FileWrites(), 0);
  }
  EXPECT_TRUE(StateOf(StoreFile()) == stored) << "the file was written again";

  TStorage changed("", 0);
  storeWindows(changed, "EDITORFORM");
  changed.OpenSection("WORKFORM", true);
  changed.WriteInteger("Left", 10);
  changed.CloseSection();
  // One write is for EDITORFORM, whose text changed, and one for WORKFORM, stored again without
  // its Text key; the windows stored unchanged cost none.
  EXPECT_EQ(changed.FileWrites(), 2);
  EXPECT_EQ(SectionNames(StoreFile()), order);
  TIniFile file(StoreFile());
  EXPECT_EQ(file.ReadString("EDITORFORM", "Text", ""), "changed");
  EXPECT_EQ(file.ReadSection("WORKFORM"), std::vector<std::string>{"Left"});
}

// A read-only settings file is refused as a file that cannot be made, and kept.
TEST_F(StorageTest, AReadOnlySettingsFileIsNotReplaced) {
  TStorage store("", 0);
  store.OpenSection("KEPT", false);
  store.WriteInteger("Value", 1);
  store.CloseSection();
  const std::string old = ReadFileText(store.FileName());
  std::filesystem::permissions(store.FileName(), std::filesystem::perms(0444));
  store.OpenSection("KEPT", false);
  store.WriteInteger("Value", 2);
  try {
    // The file is written on closing, so the refusal comes from CloseSection and not from
    // WriteInteger.
    store.CloseSection();
    ADD_FAILURE() << "replaced";
  } catch (const EQuantrelError& error) {
    EXPECT_EQ(std::string(error.what()), "Cannot write " + store.FileName() + ": Permission denied");
  }
  EXPECT_EQ(ReadFileText(store.FileName()), old);
  // This opens although the last CloseSection threw, so a failed write must still leave no section
  // open.
  store.OpenSection("KEPT", false);
  TSectionCloser closer(store);
  EXPECT_EQ(store.ReadInteger("Value", 0), 1) << "the refused change is dropped";
}

// A settings file that cannot be read stops nothing: the store starts
// from the defaults, holds what is written in memory for the run, says
// which file it could not read and why, and never writes that file, not
// even GENERAL at its end.
TEST_F(StorageTest, AnUnreadableFileGivesTheDefaultsAndIsNeverWritten) {
  const std::string stored = "[GENERAL]\nFirst=0\n[KEPT]\nValue=7\n";
  ForEachUnreadableSettings([&](const TUnreadableSettings& kind) {
    const TempFolder home;
    const ScopedEnvironment configHome("XDG_CONFIG_HOME", home.Path().string());
    const std::filesystem::path file = home / ("quantrel/" + GetAppTitle() + ".ini");
    std::filesystem::create_directories(file.parent_path());
    if (!kind.Make(file, stored)) return false;
    // Taken before the store exists and compared after it has ended, so that a write by its
    // destructor would show too.
    const TFileState found = StateOf(file);
    {
      // Declared before the store and therefore destroyed after it, so it stays in effect while
      // the store ends.
      const TNoPermissionOverride noOverride;
      TStorage store("", 0);
      EXPECT_EQ(store.ReadFailure(), "Cannot read " + file.string() + ": " + kind.Reason) << kind.Kind;
      EXPECT_TRUE(store.FirstRun) << kind.Kind;
      store.OpenSection("KEPT", false);
      EXPECT_EQ(store.ReadInteger("Value", 0), 0) << kind.Kind;
      store.WriteInteger("Value", 8);
      store.CloseSection();
      store.OpenSection("KEPT", false);
      EXPECT_EQ(store.ReadInteger("Value", 0), 8) << kind.Kind << ": held for the run";
      store.CloseSection();
      EXPECT_EQ(store.FileReads(), 0) << kind.Kind;
    }
    EXPECT_TRUE(StateOf(file) == found) << kind.Kind << ": the file or its folder changed";
    RestoreSettingsFolder(file);
    return true;
  });
}

// A settings file of bytes that are no settings (no line ends, NULs,
// broken UTF-8, a header never closed, numbers that are none) starts the
// store all the same: what it cannot take for a value gives the default.
TEST_F(StorageTest, BytesThatAreNoSettingsGiveTheDefaults) {
  const std::filesystem::path file = StoreFile();
  std::filesystem::create_directories(file.parent_path());
  const char bytes[] = "\xff\xfe\0[GENERAL\r[KEPT]\nValue=\xc3\x28\0x\nCount=99999999999999999999\r\n[\n=\n";
  // The text contains NULs, so sizeof measures it, less one for the literal's own closing NUL. A
  // last line of 2^20 letters without a line end follows.
  std::ofstream(file, std::ios::binary) << std::string(bytes, sizeof bytes - 1) << std::string(1 << 20, 'a');
  TStorage store("", 0);
  EXPECT_EQ(store.ReadFailure(), "");
  store.OpenSection("KEPT", false);
  EXPECT_EQ(store.ReadInteger("Value", 5), 5);
  // Twenty nines exceed 64 bits, so Count falls back to its default of 6.
  EXPECT_EQ(store.ReadInteger("Count", 6), 6);
  EXPECT_EQ(store.ReadInteger("Missing", 7), 7);
  store.CloseSection();
}

// A file that another writer makes unreadable during the run is not
// written from then on either, not even at the store's end; the settings
// read before stay.
TEST_F(StorageTest, AFileThatBecomesUnreadableKeepsWhatWasReadAndIsNotWritten) {
  ForEachUnreadableSettings([&](const TUnreadableSettings& kind) {
    const TempFolder home;
    const ScopedEnvironment configHome("XDG_CONFIG_HOME", home.Path().string());
    const std::filesystem::path file = StoreFile(home.Path());
    TFileState found;
    {
      TStorage store("", 0);
      store.OpenSection("KEPT", false);
      store.WriteInteger("Value", 1);
      store.CloseSection();
      // Clears the place for the unreadable kind, which is made with the value 7 while the store
      // remembers 1, so the read below shows which one it used.
      std::filesystem::remove(file);
      if (!kind.Make(file, "[KEPT]\nValue=7\n")) return false;
      found = StateOf(file);
      const TNoPermissionOverride noOverride;
      store.OpenSection("KEPT", false);
      EXPECT_EQ(store.ReadInteger("Value", 0), 1) << kind.Kind;
      store.WriteInteger("Value", 2);
      store.CloseSection();
      EXPECT_EQ(store.ReadFailure(), "Cannot read " + file.string() + ": " + kind.Reason) << kind.Kind;
      EXPECT_EQ(store.FileReads(), 1) << kind.Kind;
    }
    EXPECT_TRUE(StateOf(file) == found) << kind.Kind << ": the file or its folder changed";
    RestoreSettingsFolder(file);
    return true;
  });
}

// What the store keeps of the user (the typed lines, the files opened) is
// the user's alone from the file's first byte, whatever the umask: the
// folders it makes are 0700, the file 0600, also when it was readable by
// others before. Folders the user made keep their modes.
TEST_F(StorageTest, TheFileAndTheFoldersMadeForItAreTheUsersAlone) {
  for (const mode_t mask : {022, 000}) {
    const TUmask umask(mask);
    const TempFolder home;
    // Neither made nor config exists yet, so the store has to create the whole chain and give each
    // new folder 0700.
    const std::filesystem::path config = home.Path() / "made" / "config";
    const ScopedEnvironment configHome("XDG_CONFIG_HOME", config.string());
    const mode_t homeMode = PermissionsOf(home.Path());
    {
      // An empty life is enough to make the file, since the store writes GENERAL as it ends.
      TStorage store("", 0);
    }
    for (const std::filesystem::path& folder : {home.Path() / "made", config, config / "quantrel"})
      EXPECT_EQ(PermissionsOf(folder), 0700u) << folder << " under umask " << std::oct << mask;
    EXPECT_EQ(PermissionsOf(StoreFile(config)), 0600u) << "under umask " << std::oct << mask;
    EXPECT_EQ(PermissionsOf(home.Path()), homeMode) << "the user's own folder";

    // Both are widened by hand: the next write must narrow the file again, but leave the folder as
    // it was set.
    std::filesystem::permissions(config, std::filesystem::perms(0755));
    std::filesystem::permissions(StoreFile(config), std::filesystem::perms(0644));
    {
      TStorage store("", 0);
      store.OpenSection("CHANGED", false);
      store.WriteInteger("Value", 1);
      store.CloseSection();
    }
    EXPECT_EQ(PermissionsOf(StoreFile(config)), 0600u) << "rewritten, under umask " << std::oct << mask;
    EXPECT_EQ(PermissionsOf(config), 0755u) << "a folder that was there";
  }
}

// A writer killed at any moment leaves either the old or the new file: all
// keys present, each value whole and from the same generation.
TEST_F(StorageTest, AKilledWriterNeverLeavesATornFile) {
  constexpr int Keys = 8;
  constexpr std::size_t ValueLength = 64 * 1024;  // large writes widen the window a torn file would need
  auto valueOf = [](int generation) { return std::string(ValueLength, char('a' + generation % 26)); };
  for (int round = 0; round < 32; ++round) {
    // Through this pipe the child reports that its first generation is written; a kill before that
    // could find no file at all.
    int firstWriteDone[2];
    ASSERT_EQ(pipe(firstWriteDone), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      TStorage store("", 0);
      // Endless on purpose: the parent's SIGKILL is the only way out, and it runs no destructor.
      for (int generation = 0;; ++generation) {
        store.OpenSection("DATA", true);
        for (int key = 0; key < Keys; ++key) store.WriteString("K" + std::to_string(key), valueOf(generation));
        store.CloseSection();
        if (generation == 0) (void)!write(firstWriteDone[1], "", 1);
      }
    }
    char done;
    ASSERT_EQ(read(firstWriteDone[0], &done, 1), 1);
    close(firstWriteDone[0]);
    close(firstWriteDone[1]);
    // The delay grows by 1700 microseconds a round and wraps below 20 ms: round 11 waits 18700,
    // round 12 only 400.
    usleep(1700 * round % 20000);  // lands the kill at scattered points of the next few writes
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);

    TIniFile file(StoreFile());
    std::vector<std::string> keys = file.ReadSection("DATA");
    ASSERT_EQ(keys.size(), std::size_t(Keys)) << "round " << round;
    std::string first = file.ReadString("DATA", "K0", "");
    ASSERT_EQ(first.size(), ValueLength) << "round " << round;
    // The first letter tells the generation up to multiples of 26, so the whole expected value can
    // be rebuilt from it: b stands for generation 1 or 27.
    ASSERT_EQ(first, valueOf(first[0] - 'a')) << "round " << round;
    for (const std::string& key : keys) ASSERT_EQ(file.ReadString("DATA", key, ""), first) << "round " << round;
  }
}

// The file-type tool writes "ran FOLDER" to @c done once @c go exists
// (waiting as long as a test waits, at most); the applications tool does
// nothing.
class TWatchedDesktopTools : public TDesktopTools {
public:
  TWatchedDesktopTools() {
    // With a pause of 0.01 seconds, 100 rounds make about one second, hence the factor on
    // WaitLimit. The paths of go and done are put into the script here, while $1 is left for the
    // shell to fill in.
    Write("update-mime-database", "for i in $(seq " + std::to_string(WaitLimit.count() * 100) + "); do [ -e " + Go() +
                                      " ] && break; sleep 0.01; done\necho \"ran $1\" > " + Done() + "\n");
  }
  std::string Go() const { return *this / "go"; }
  std::string Done() const { return *this / "done"; }
};

TEST_F(StorageTest, RegisterFileTypeLeavesTheDesktopToolsRunning) {
  TempFolder data;
  ScopedEnvironment dataHome("XDG_DATA_HOME", data.Path().string());
  TWatchedDesktopTools tools;
  Storage = std::make_unique<TStorage>("", 0);
  RegisterFileType("tarn", "/bin/q");
  // The tool cannot have finished by itself, since go does not exist yet; a done file here would
  // mean that the call had waited for it.
  EXPECT_FALSE(std::filesystem::exists(tools.Done())) << "the call waited for the tool";
  std::ofstream(tools.Go()) << "";
  // Waits for text and not for the mere file, because the shell creates the file before echo fills
  // it.
  WaitFor([&] { return !ReadFileText(tools.Done()).empty(); });
  EXPECT_EQ(ReadFileText(tools.Done()), "ran " + data / "mime" + "\n");
}

TEST_F(StorageTest, RegisterFileTypeWritesTheAssociationOncePerBuild) {
  TempFolder data;
  ScopedEnvironment dataHome("XDG_DATA_HOME", data.Path().string());
  TWatchedDesktopTools tools;
  std::ofstream(tools.Go()) << "";
  EXPECT_THROW(RegisterFileType("tarn", "/bin/q"), EAssertionFailed) << "needs the store";
  Storage = std::make_unique<TStorage>("", 0);
  EXPECT_THROW(RegisterFileType("", "/bin/q"), EAssertionFailed);
  EXPECT_THROW(RegisterFileType("tarn", ""), EAssertionFailed);
  // An extension with a path in it would lead the written files out of their folders.
  EXPECT_THROW(RegisterFileType("../x", "/bin/q"), EAssertionFailed);

  // The name holds characters with a meaning in a desktop entry's Exec line. Inside the quoted
  // argument, quotes and dollar signs need a backslash, and that backslash is doubled because the
  // entry's strings are unescaped once before the quoting is read. The percent sign becomes %%, so
  // that the name's %f is not taken for the file argument, which follows separately.
  const std::string program = "/opt/my \"q\"/$quantrel%f";
  RegisterFileType("tarn", program);
  std::string mime = data / "mime/packages/tarnfile.xml";
  std::string desktop = data / "applications/tarnfile.desktop";
  EXPECT_NE(ReadFileText(mime).find("<glob pattern=\"*.tarn\"/>"), std::string::npos);
  EXPECT_NE(ReadFileText(mime).find("type=\"application/x-tarn\""), std::string::npos);
  EXPECT_NE(ReadFileText(desktop).find("\nExec=\"/opt/my \\\\\"q\\\\\"/\\\\$quantrel%%f\" %f\n"), std::string::npos)
      << ReadFileText(desktop);
  EXPECT_NE(ReadFileText(desktop).find("\nMimeType=application/x-tarn;\n"), std::string::npos);

  std::ofstream(desktop) << "changed by the user";
  // RegisterFileType decides by this flag whether an existing entry is rewritten, so the test sets
  // it directly instead of changing the build.
  Storage->NewBuild = false;
  RegisterFileType("tarn", program);
  EXPECT_EQ(ReadFileText(desktop), "changed by the user") << "an existing association stays within a build";
  Storage->NewBuild = true;
  RegisterFileType("tarn", program);
  EXPECT_NE(ReadFileText(desktop), "changed by the user") << "a new build rewrites it";

  // NewBuild is still true, so the next call really tries to rewrite the entry and meets its
  // read-only mode.
  std::ofstream(desktop) << "protected by the user";
  std::filesystem::permissions(desktop, std::filesystem::perms(0444));
  try {
    RegisterFileType("tarn", program);
    ADD_FAILURE() << "a read-only entry was replaced";
  } catch (const EQuantrelError& error) {
    EXPECT_EQ(std::string(error.what()), "Cannot write " + desktop + ": Permission denied");
  }
  EXPECT_EQ(ReadFileText(desktop), "protected by the user");
}

// The association is kept as the settings are, the user's alone: the
// desktop's tools read it as the user, and take it into their database.
TEST_F(StorageTest, TheFileAssociationIsTheUsersAloneAndTheDesktopReadsIt) {
  // Looked up before the test's own desktop tools are put in place, so that the installed one is
  // found.
  const std::string update = ProgramOnThePath("update-mime-database");
  for (const mode_t mask : {022, 000}) {
    const TUmask umask(mask);
    const TempFolder home;
    const std::filesystem::path data = home.Path() / "share";
    const ScopedEnvironment dataHome("XDG_DATA_HOME", data.string());
    const TDesktopTools tools;
    Storage = std::make_unique<TStorage>("", 0);
    RegisterFileType("tarn", "/bin/q");
    for (const std::filesystem::path& folder : {data, data / "mime", data / "mime/packages", data / "applications"})
      EXPECT_EQ(PermissionsOf(folder), 0700u) << folder << " under umask " << std::oct << mask;
    for (const std::filesystem::path& file : {data / "mime/packages/tarnfile.xml", data / "applications/tarnfile.desktop"})
      EXPECT_EQ(PermissionsOf(file), 0600u) << file << " under umask " << std::oct << mask;

    if (update.empty()) GTEST_SKIP() << "update-mime-database is not installed";
    // Runs the installed tool as the current user: it must get through folders of 0700 and files
    // of 0600 to produce x-tarn.xml.
    EXPECT_EQ(std::system(("'" + update + "' '" + (data / "mime").string() + "' >/dev/null 2>&1").c_str()), 0);
    EXPECT_TRUE(std::filesystem::exists(data / "mime/application/x-tarn.xml")) << "under umask " << std::oct << mask;
  }
}
