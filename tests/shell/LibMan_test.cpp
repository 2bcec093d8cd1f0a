/*
 * Checks which libraries a TLibMan lists, how it loads them, and what it leaves in the settings. A
 * test writes library files into a temporary program folder, may store a "LIBS" section, and only
 * then makes the manager, because its constructor takes the stored entries and scans the folder.
 * LoadAll then runs the entries against the real engine, and the results are read from the
 * entries, the recorded progress and the message sink. The list reaches the settings when the
 * manager is destroyed, so stored values are checked after that point.
 */
#include "shell/LibMan.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "runtime/Help.h"
#include "runtime/WholeFile.h"
#include "tests/console/StoredSettings.h"
#include "tests/engine/EngineFixture.h"
#include "tests/runtime/Packer.h"
#include "tests/shell/RecordedViewer.h"

namespace fs = std::filesystem;

namespace {

// Messages and percentages go to separate lists, so a test can check the order within each list
// but not how the two interleave.
class TRecordedProgress : public ILoadProgress {
public:
  void AddMessage(const std::string& message) override { Messages.push_back(message); }
  void SetProgress(int percent) override { Progress.push_back(percent); }
  std::vector<std::string> Messages;
  std::vector<int> Progress;
};

// A program folder with its LIBS tree, a settings store of its own and the real engine.
class LibManTest : public StoredSettings {
protected:
  // The sink and the progress pointer are set here, before a test can make a manager. The LIBS
  // folder is created even for tests that put nothing in it.
  LibManTest() {
    SetMessageSink(Sink);
    fs::create_directories(Libs);
    LoadProgress = &Progress;
  }
  // LoadProgress points into this fixture. The destructor body runs before the members are
  // destroyed, so the pointer is cleared while Progress still exists.
  ~LibManTest() override {
    LoadProgress = nullptr;
    SetMessageSink(nullptr);
  }

  // A packaged library "library <name>;" at the path below the program folder.
  std::string Packed(const std::string& path, const std::string& library) {
    return Write(path, PackText("library " + library + ";\nbegin end.", PackedLibraryKey, PackedLibrarySeed));
  }
  // Creates the parent folders first, since a stream does not make them. The temporary stream
  // closes at the end of its statement, so the file is complete when the path is returned. Binary
  // mode keeps packed bytes unchanged.
  std::string Write(const std::string& path, const std::string& content) {
    const fs::path file = Program.Path() / path;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
    return file.string();
  }
  // Entries are numbered from 1 in the settings: entries[0] becomes L_1_File and L_1_Load. With
  // libraries false the "Libraries" key is not written, which is how a test gets a section whose
  // load flags do not count.
  void StoreEntries(const std::vector<std::pair<std::string, bool>>& entries, bool libraries) {
    Storage->OpenSection("LIBS", true);
    TSectionCloser closer(*Storage);
    Storage->WriteInteger("Count", static_cast<int64_t>(entries.size()));
    if (libraries) Storage->WriteBool("Libraries", true);
    for (size_t i = 0; i < entries.size(); ++i) {
      Storage->WriteString("L_" + std::to_string(i + 1) + "_File", entries[i].first);
      Storage->WriteBool("L_" + std::to_string(i + 1) + "_Load", entries[i].second);
    }
  }
  // Used as a temporary, as in Make()->Count(), the manager is destroyed at the end of the
  // statement and so writes its list there.
  std::unique_ptr<TLibMan> Make() { return std::make_unique<TLibMan>(Libs, Engine); }
  std::vector<std::string> Names(const TLibMan& manager) {
    std::vector<std::string> names;
    for (int i = 0; i < manager.Count(); ++i) names.push_back(manager.GetItem(i).Name);
    return names;
  }

  // Program must stay above Libs, which is initialised from its path. Libs ends in a slash so that
  // tests can append a file name directly.
  TempFolder Program;
  const std::string Libs = (Program.Path() / "LIBS").string() + "/";
  CountedPtr<TRecordingSink> Sink = MakeCounted<TRecordingSink>();
  CountedPtr<TXBuilder> Engine = MakeCounted<TXBuilder>(StandardCatalogues());
  TRecordedProgress Progress;
};

TEST_F(LibManTest, WithoutAStoredListEveryPackagedLibraryInTheTreeLoads) {
  const std::string a = Packed("LIBS/a.tarl", "LibA"), b = Packed("LIBS/sub/b.tarl", "LibB");
  // Packed content under the .tarn extension: the scan must leave it out, so the count below stays
  // 2.
  Packed("LIBS/sub/c.tarn", "NotPackaged");
  {
    auto manager = Make();
    ASSERT_EQ(manager->Count(), 2);
    EXPECT_EQ(manager->GetItem(0).FileName, a) << "the folder's own files come before its subfolders'";
    EXPECT_EQ(manager->GetItem(1).FileName, b);
    EXPECT_TRUE(manager->GetItem(0).Load && manager->GetItem(1).Load);
    EXPECT_EQ(Names(*manager), (std::vector<std::string>{"a", "b"})) << "before loading: the base names";
    manager->LoadAll();
    EXPECT_EQ(Names(*manager), (std::vector<std::string>{"LibA", "LibB"}));
    EXPECT_TRUE(manager->GetItem(0).Loaded && manager->GetItem(1).Loaded);
    EXPECT_NE(Engine->FindLibrary("LibB"), nullptr);
  }
  EXPECT_EQ(Stored("LIBS", "Count"), "2");
  EXPECT_EQ(Stored("LIBS", "Libraries"), "1");
  EXPECT_EQ(Stored("LIBS", "L_1_File"), a);
  EXPECT_EQ(Stored("LIBS", "L_1_Load"), "1");
  EXPECT_EQ(Stored("LIBS", "L_2_Load"), "1");
}

// The first manager writes its own list when it goes, so the section is stored again before the
// second check. The same false flag is then ignored once and obeyed once.
TEST_F(LibManTest, TheStoredLoadFlagsCountOnlyOnceTheManagerWroteThem) {
  const std::string a = Packed("LIBS/a.tarl", "LibA");
  StoreEntries({{a, false}}, false);
  EXPECT_TRUE(Make()->GetItem(0).Load) << "a section without \"Libraries\"";
  StoreEntries({{a, false}}, true);
  EXPECT_FALSE(Make()->GetItem(0).Load);
}

// The stored path contains "./" while the scan finds the plain path, yet both must give one entry.
// The last step needs a file system that distinguishes case.
TEST_F(LibManTest, OneFileIsListedOnceHoweverItsPathIsWritten) {
  const std::string a = Packed("LIBS/a.tarl", "LibA");
  StoreEntries({{Libs + "./a.tarl", true}}, true);
  EXPECT_EQ(Make()->Count(), 1);
  fs::create_symlink(a, Libs + "link.tarl");
  EXPECT_EQ(Make()->Count(), 1) << "a link to a listed file";
  fs::remove(Libs + "link.tarl");
  Packed("LIBS/A.tarl", "LibUpper");
  EXPECT_EQ(Make()->Count(), 2) << "names differing in case are two files";
}

// Only b is marked to load, so there is one message, and it shows the base name because the
// library's own name is known only after loading. The bar is set twice, to 10 and then 30.
TEST_F(LibManTest, LoadingReportsEachLoadedEntryAndItsShareOfTheBar) {
  const std::string a = Packed("LIBS/a.tarl", "LibA"), b = Packed("LIBS/b.tarl", "LibB"),
                    c = Packed("LIBS/c.tarl", "LibC");
  StoreEntries({{a, false}, {b, true}, {c, false}}, true);
  auto manager = Make();
  manager->LoadAll();
  EXPECT_EQ(Progress.Messages, std::vector<std::string>{"Loading \"b\""});
  EXPECT_EQ(Progress.Progress, (std::vector<int>{10, 30}));
  EXPECT_EQ(Names(*manager), (std::vector<std::string>{"a", "LibB", "c"})) << "entries not loaded keep their base name";
}

// These files lie outside LIBS, so only the stored list can bring them in. Library a has both a
// .txt and a .chm beside it, which shows the preference; b has neither and so no help.
TEST_F(LibManTest, SourceLibrariesLoadFromSourceAndFindTheirHelpBeside) {
  const std::string a = Write("src/a.tarn", "library SrcA;\nbegin end.");
  const std::string b = Write("src/b.tarn", "library SrcB;\nbegin end.");
  Write("src/a.txt", "help");
  Write("src/a.chm", "help");
  StoreEntries({{a, true}, {b, true}}, true);
  auto manager = Make();
  manager->LoadAll();
  EXPECT_EQ(Names(*manager), (std::vector<std::string>{"SrcA", "SrcB"}));
  EXPECT_EQ(manager->GetItem(0).HelpFile, (Program.Path() / "src/a.chm").string()) << ".chm is tried first";
  EXPECT_FALSE(manager->GetItem(1).HasHelp());
}

// The first file unpacks to a library without a name, the second cannot be unpacked at all. Both
// entries keep their places with an empty name instead of the base name, and c still loads.
TEST_F(LibManTest, AFailedLoadLeavesTheEntryNamelessAndGoesOn) {
  const std::string bad = Write("LIBS/a.tarl", PackText("library ;", PackedLibraryKey, PackedLibrarySeed));
  const std::string damaged = Write("LIBS/b.tarl", std::string(17, 'x'));
  Packed("LIBS/c.tarl", "LibC");
  auto manager = Make();
  manager->LoadAll();
  EXPECT_EQ(Names(*manager), (std::vector<std::string>{"", "", "LibC"}));
  EXPECT_FALSE(manager->GetItem(0).Loaded || manager->GetItem(1).Loaded);
  EXPECT_EQ(Sink->ErrorTexts().size(), 2u) << "the engine's error line for each, also for an undecipherable file";
}

// A file far larger than any library (a disk image named by mistake) is
// refused unread, and the start goes on with the others; its entry stays.
TEST_F(LibManTest, AFileFarLargerThanALibraryIsRefusedAndTheOthersLoad) {
  const std::string huge = Write("LIBS/b.tarl", "");
  // Extends the empty file to one byte over the limit without writing the content.
  std::filesystem::resize_file(huge, ProgramFileLimit + 1);
  Packed("LIBS/c.tarl", "LibC");
  auto manager = Make();
  manager->LoadAll();
  EXPECT_EQ(Names(*manager), (std::vector<std::string>{"", "LibC"}));
  EXPECT_EQ(manager->GetItem(0).FileName, huge);
  EXPECT_EQ(Sink->ErrorTexts(), std::vector<std::string>{"Cannot open file \"" + huge + "\": File too large"});
}

// The remaining entry moves from slot 2 to slot 1, and the old L_2 key must disappear, not linger
// behind the new count of 1.
TEST_F(LibManTest, AStoredEntryWhoseFileIsGoneIsDropped) {
  const std::string a = Packed("LIBS/a.tarl", "LibA");
  StoreEntries({{Libs + "gone.tarl", true}, {a, true}}, true);
  EXPECT_EQ(Make()->Count(), 1);
  EXPECT_EQ(Stored("LIBS", "Count"), "1");
  EXPECT_EQ(Stored("LIBS", "L_1_File"), a);
  EXPECT_EQ(Stored("LIBS", "L_2_File"), "<none>");
}

TEST_F(LibManTest, AStoredCountBeyondItsEntriesReadsOnlyTheEntries) {
  const std::string a = Packed("LIBS/a.tarl", "LibA");
  const std::string b = Packed("LIBS/b.tarl", "LibB");
  StoreEntries({{a, true}, {b, false}}, true);
  // Replaces the count of 2 with one that does not fit a signed 32-bit integer; reading must still
  // end after the two entries.
  Store("LIBS", "Count", "3000000000");
  const auto manager = Make();
  EXPECT_EQ(Names(*manager), (std::vector<std::string>{"a", "b"}));
}

// The link leads back to the folder being scanned, so following it would enter the same tree again
// at each level.
TEST_F(LibManTest, ALinkBackUpTheTreeIsNotFollowed) {
  Packed("LIBS/a.tarl", "LibA");
  fs::create_directory_symlink(Libs, Libs + "loop");
  EXPECT_EQ(Make()->Count(), 1);
}

TEST_F(LibManTest, HelpGoesToTheProgramsHelpOrTheDesktop) {
  TRecordedOpener opener;
  TRecordedViewer viewer;
  SetDocumentOpener(&opener);
  SetHelpViewer(&viewer);
  // A help of our own beside the test program, with the keyword "a".
  SetAppTitle("LibManHelp");
  const fs::path help = HelpFolder();
  fs::create_directories(help);
  std::ofstream(help / "keywords.txt") << "a\tlib-a.htm\n";
  Packed("LIBS/a.tarl", "LibA");
  const std::string source = Write("src/s.tarn", "library S;\nbegin end.");
  const std::string text = Write("src/s.txt", "help");
  StoreEntries({{source, true}}, true);
  auto manager = Make();
  // The stored source library is entry 0 and the scanned a.tarl entry 1. Entry 1 has no help file
  // beside it, so its name "a" is looked up as a keyword and leads to lib-a.htm.
  manager->GetItem(1).ShowHelp();
  EXPECT_EQ(viewer.Pages, std::vector<std::string>{(help / "lib-a.htm").string()});
  // Entry 0 has s.txt beside it, which goes to the desktop's opener. Nothing was loaded, so help
  // works before LoadAll.
  manager->GetItem(0).ShowHelp();
  EXPECT_EQ(opener.Opened, std::vector<std::string>{text});
  fs::remove_all(help);
  SetAppTitle("");
  // The viewer and opener are locals, so both registrations must end before the test returns. The
  // checks above are EXPECTs, which let a failing test still reach this cleanup.
  SetHelpViewer(nullptr);
  SetDocumentOpener(nullptr);
}

TEST_F(LibManTest, AnEditableCopyNeitherReadsWritesNorLoads) {
  const std::string a = Packed("LIBS/a.tarl", "LibA"), b = Packed("LIBS/b.tarl", "LibB");
  auto manager = Make();
  manager->GetItem(1).Load = false;
  manager->GetItem(0).Name = "Renamed";
  {
    // A null engine makes the copy a plain list for editing: it starts empty, takes entries only
    // through Assign, and its LoadAll does nothing.
    TLibMan copy(Libs, nullptr);
    EXPECT_EQ(copy.Count(), 0) << "nothing read or scanned";
    copy.Assign(*manager);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.GetItem(0).Name, "Renamed");
    EXPECT_FALSE(copy.GetItem(1).Load);
    copy.LoadAll();
    EXPECT_EQ(Engine->FindLibrary("LibA"), nullptr);
    EXPECT_TRUE(Progress.Progress.empty());
  }
  // The copy is already destroyed here and the real manager is not, so an absent count shows that
  // the copy wrote nothing on its way out.
  EXPECT_EQ(Stored("LIBS", "Count"), "<none>");
}

}  // namespace
