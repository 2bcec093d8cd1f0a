/*
 * Checks how settings are parsed, changed in memory and written back. A TIniFile reads its file
 * when constructed, the writes and erasures stay in the object, and UpdateFile brings them to the
 * disk. Tests of the written form therefore compare the raw text of the file or read it with a
 * second object. The later tests cover when a write is left out, the permissions and links of the
 * file, and faults.
 */
#include "runtime/IniFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "runtime/Exceptions.h"
#include "runtime/FileStamp.h"
#include "tests/runtime/FileModes.h"
#include "tests/runtime/TempFolder.h"

namespace {

// Binary, so that the line ends reach the file exactly as a test spells them.
void WriteFile(const std::string& name, const std::string& text) { std::ofstream(name, std::ios::binary) << text; }

class IniFileTest : public ::testing::Test {
protected:
  // Must be declared before fileName, which is built from it. The settings file itself does not
  // exist until a test writes it.
  TempFolder folder;
  std::string fileName = folder / "settings.ini";
};

}  // namespace

TEST_F(IniFileTest, MissingFileReadsAsEmptyAndIsNotCreatedByReading) {
  TIniFile ini(fileName);
  EXPECT_FALSE(ini.SectionExists("ANY"));
  EXPECT_EQ(ini.ReadString("ANY", "Key", "default"), "default");
  ini.UpdateFile();
  EXPECT_FALSE(std::filesystem::exists(fileName));
}

// Spaces around section names, keys and values are dropped, and lines that are comments or have no
// equals sign are passed over.
TEST_F(IniFileTest, ParsesHandWrittenText) {
  WriteFile(fileName,
            "orphan=ignored\r\n"
            "; a comment\r\n"
            "  [ Main ]  \r\n"
            "  Left = 10 \r\n"
            "no equals sign\r\n"
            "Left=20\r\n"
            "# another comment\r\n"
            "[other]\n"
            "Name=a=b\n"
            "[MAIN]\n"
            "Top=5\n");
  TIniFile ini(fileName);
  EXPECT_EQ(ini.ReadInteger("main", "LEFT", 0), 10) << "the first of duplicate keys holds";
  EXPECT_EQ(ini.ReadSection("Main"), (std::vector<std::string>{"Left", "Top"}))
      << "a repeated section continues the first one";
  // The line splits at its first equals sign; the rest belongs to the value.
  EXPECT_EQ(ini.ReadString("OTHER", "name", ""), "a=b");
  // A key ahead of the first header belongs to no section and makes none.
  EXPECT_FALSE(ini.SectionExists("orphan"));
}

TEST_F(IniFileTest, NamesCompareWithoutCaseAndKeepTheirFirstSpelling) {
  {
    TIniFile ini(fileName);
    ini.WriteString("Colors", "BackGround", "1");
    // Replaces the value of the existing key, so the file gets one line with the spelling of the
    // first write.
    ini.WriteString("COLORS", "background", "2");
    ini.UpdateFile();
  }
  EXPECT_EQ(ReadFileText(fileName), "[Colors]\nBackGround=2\n");
}

// The default of -1 is none of the valid numbers, so it marks a refused text. One above INT64_MAX
// is refused too, not clipped or wrapped.
TEST_F(IniFileTest, IntegerReadsAcceptOnlyWholeDecimalNumbers) {
  const std::vector<std::pair<std::string, std::int64_t>> cases = {
      {"42", 42}, {"-7", -7}, {"+5", 5}, {" 12 ", 12}, {"9223372036854775807", INT64_MAX},
      {"9223372036854775808", -1}, {"12x", -1}, {"0x10", -1}, {"abc", -1}, {"", -1}, {"+-3", -1}, {"1.5", -1}};
  TIniFile ini(fileName);
  for (const auto& [text, expected] : cases) {
    ini.WriteString("S", "K", text);
    EXPECT_EQ(ini.ReadInteger("S", "K", -1), expected) << "text \"" << text << "\"";
  }
}

// Numbers other than 0 are true. "yes" is no number, so its true is the default passed to
// ReadBool.
TEST_F(IniFileTest, BooleansAreIntegers) {
  const std::vector<std::pair<std::string, bool>> cases = {{"0", false}, {"1", true}, {"-3", true}, {"yes", true}};
  TIniFile ini(fileName);
  for (const auto& [text, expected] : cases) {
    ini.WriteString("S", "B", text);
    EXPECT_EQ(ini.ReadBool("S", "B", true), expected) << "text \"" << text << "\"";
  }
  ini.WriteBool("S", "B", false);
  EXPECT_EQ(ini.ReadString("S", "B", ""), "0");
}

TEST_F(IniFileTest, EveryValueSurvivesTheFile) {
  const std::vector<std::string> values = {
      "",        "plain",     " leading",   "trailing\t", "two\nlines", "cr\rlf\r\n", "\"quoted\"",
      "\"half",  "end\"",     "back\\slash", "C:\\temp",   "x=y;z",      "[looks like a header]"};
  {
    // This object ends before the next one reads, so the values compared come from the file and
    // not from memory.
    TIniFile ini(fileName);
    for (std::size_t i = 0; i < values.size(); ++i) ini.WriteString("V", "K" + std::to_string(i), values[i]);
    ini.UpdateFile();
  }
  TIniFile ini(fileName);
  for (std::size_t i = 0; i < values.size(); ++i)
    EXPECT_EQ(ini.ReadString("V", "K" + std::to_string(i), "?"), values[i]) << "value #" << i;
  // A line break written as it is would end the value early, and the rest could read back as
  // another key.
  EXPECT_EQ(ini.ReadSection("V").size(), values.size()) << "no value may break into extra lines";
}

TEST_F(IniFileTest, NamesThatCouldNotBeReadBackAreRefused) {
  TIniFile ini(fileName);
  // Read back, the padding would be trimmed, and a bracket or line break would end the header
  // early.
  for (const char* section : {"", " padded", "a]b", "two\nlines"})
    EXPECT_THROW(ini.WriteString(section, "Key", "v"), EAssertionFailed) << "section \"" << section << "\"";
  // An equals sign would split the key too early, and a leading bracket, semicolon or hash would
  // turn the line into a header or comment.
  for (const char* key : {"", "a=b", "[x", ";x", "#x", "padded ", "two\nlines"})
    EXPECT_THROW(ini.WriteString("S", key, "v"), EAssertionFailed) << "key \"" << key << "\"";
  // The refusal comes before anything is stored: not even the section is left behind.
  EXPECT_FALSE(ini.SectionExists("S"));
}

TEST_F(IniFileTest, EraseSectionRemovesOnlyThatSection) {
  WriteFile(fileName, "[A]\nx=1\n[B]\ny=2\n");
  TIniFile ini(fileName);
  ini.EraseSection("a");
  ini.UpdateFile();
  EXPECT_EQ(ReadFileText(fileName), "[B]\ny=2\n");
}

TEST_F(IniFileTest, AnUnchangedFileIsLeftAlone) {
  const std::string text = "; kept because nothing changed\n[A]\nx=1\n";
  WriteFile(fileName, text);
  TIniFile ini(fileName);
  // Writing the value a key already has, or erasing a section that is not there, does not count as
  // a change.
  ini.WriteString("A", "x", "1");
  ini.EraseSection("missing");
  ini.UpdateFile();
  EXPECT_EQ(ReadFileText(fileName), text);
}

// A section erased and written again keeps its place; written as it was,
// it leaves the file unwritten. An erased section left empty goes.
TEST_F(IniFileTest, AnErasedSectionIsWrittenOnlyWhenItsKeysChanged) {
  const std::string text = "[A]\nx=1\n\n[B]\ny=2\nz=3\n\n[C]\nw=4\n";
  // Change runs after section B was erased. Written is the expected answer of UpdateFile, and Text
  // the file's content in that case; Text is not looked at when nothing is written.
  struct TCase {
    const char* Name;
    std::function<void(TIniFile&)> Change;
    bool Written;
    const char* Text;
  };
  const TCase cases[] = {
      {"the same keys", [](TIniFile& ini) { ini.WriteString("B", "y", "2"), ini.WriteString("B", "z", "3"); }, false, ""},
      {"erased twice, the same keys",
       [](TIniFile& ini) {
         // The value 5 is gone with the second erasure. The comparison must still be with the keys
         // from the file, y=2 and z=3, not with those erased last.
         ini.WriteString("B", "y", "5");
         ini.EraseSection("B");
         ini.WriteString("B", "y", "2"), ini.WriteString("B", "z", "3");
       },
       false, ""},
      {"another value", [](TIniFile& ini) { ini.WriteString("B", "y", "2"), ini.WriteString("B", "z", "9"); }, true,
       "[A]\nx=1\n\n[B]\ny=2\nz=9\n\n[C]\nw=4\n"},
      {"the keys in another order", [](TIniFile& ini) { ini.WriteString("B", "z", "3"), ini.WriteString("B", "y", "2"); },
       true, "[A]\nx=1\n\n[B]\nz=3\ny=2\n\n[C]\nw=4\n"},
      {"a key in another case", [](TIniFile& ini) { ini.WriteString("B", "Y", "2"), ini.WriteString("B", "z", "3"); },
       true, "[A]\nx=1\n\n[B]\nY=2\nz=3\n\n[C]\nw=4\n"},
      {"a key fewer", [](TIniFile& ini) { ini.WriteString("B", "y", "2"); }, true, "[A]\nx=1\n\n[B]\ny=2\n\n[C]\nw=4\n"},
      {"nothing", [](TIniFile&) {}, true, "[A]\nx=1\n\n[C]\nw=4\n"},
  };
  for (const TCase& c : cases) {
    WriteFile(fileName, text);
    // Taken before anything can write, since a rewrite with the same text would not show in the
    // content.
    const TFileStamp read = FileStampOf(fileName);
    TIniFile ini(fileName);
    ini.EraseSection("b");
    // The erased section reads as missing at once, though its place is still remembered for a
    // later write.
    EXPECT_FALSE(ini.SectionExists("B")) << c.Name;
    EXPECT_EQ(ini.ReadString("B", "y", "none"), "none") << c.Name;
    c.Change(ini);
    EXPECT_EQ(ini.UpdateFile(), c.Written) << c.Name;
    EXPECT_EQ(ReadFileText(fileName), c.Written ? c.Text : text) << c.Name;
    if (!c.Written) {
      EXPECT_TRUE(FileStampOf(fileName) == read) << c.Name << ": written again";
    }
    EXPECT_FALSE(ini.UpdateFile()) << c.Name << ": once written, nothing is left to write";
  }
}

// A settings file holds what the user typed: whoever could read it before,
// it is the user's alone once written, and so are the folders made for it.
TEST_F(IniFileTest, UpdateCreatesTheFolderAndMakesTheFileTheUsersAlone) {
  // Neither a nor a/b exists yet; UpdateFile has to make both.
  std::string nested = folder / "a/b/settings.ini";
  TIniFile created(nested);
  created.WriteInteger("S", "K", 1);
  created.UpdateFile();
  EXPECT_EQ(TIniFile(nested).ReadInteger("S", "K", 0), 1);
  EXPECT_EQ(PermissionsOf(nested), 0600u);
  EXPECT_EQ(PermissionsOf(folder / "a"), 0700u);
  EXPECT_EQ(PermissionsOf(folder / "a/b"), 0700u);

  WriteFile(fileName, "[S]\nK=1\n");
  // Starts readable for the group, so that 0600 afterwards shows the old permissions were not
  // carried over.
  std::filesystem::permissions(fileName, std::filesystem::perms(0640));
  TIniFile ini(fileName);
  ini.WriteInteger("S", "K", 2);
  ini.UpdateFile();
  EXPECT_EQ(PermissionsOf(fileName), 0600u);
  // The two entries are the folder a and settings.ini; the iterator does not go into subfolders.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 2)
      << "no temporary file may be left beside the file";
}

// The new file used to replace the link, leaving the linked file unchanged.
TEST_F(IniFileTest, AnUpdateThroughALinkWritesTheLinkedFile) {
  WriteFile(folder / "kept.ini", "[S]\nK=1\n");
  // The link's target is relative and so is resolved from the link's own folder, not from the
  // current one.
  std::filesystem::create_symlink("kept.ini", fileName);
  TIniFile ini(fileName);
  ini.WriteInteger("S", "K", 2);
  ini.UpdateFile();
  EXPECT_TRUE(std::filesystem::is_symlink(fileName));
  EXPECT_EQ(ReadFileText(folder / "kept.ini"), "[S]\nK=2\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 2)
      << "no temporary file may be left beside the file";
}

TEST_F(IniFileTest, FileFaultsRaise) {
  WriteFile(folder / "blocker", "a file where a folder should be");
  // A path that leads through a file reads as a missing file; the fault is raised when UpdateFile
  // cannot make the folder.
  TIniFile blocked(folder / "blocker/settings.ini");
  blocked.WriteInteger("S", "K", 1);
  EXPECT_THROW(blocked.UpdateFile(), EQuantrelError);

  std::filesystem::create_directory(folder / "occupied");
  // Here the constructor itself throws, as the path exists but cannot be read.
  EXPECT_THROW((void)TIniFile(folder / "occupied"), EQuantrelError) << "a folder cannot be read as a file";
}
