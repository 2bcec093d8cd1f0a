#include "engine/data/IOSystem.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "KindsFixture.h"
#include "engine/data/IOFiler.h"
#include "runtime/Exceptions.h"
#include "tests/runtime/FileSizeLimit.h"
#include "tests/runtime/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Passed to the calls that report errors; it shows up in the expected texts as " at [3:7] ".
constexpr TSourcePos At{3, 7};

// The built plug-ins: the program's beside the tests, the test plug-ins apart.
std::string BuiltPlugin(const std::string& name) {
  // No separator is added after the program folder, so GetAppFolder has to return it with a
  // trailing one.
  return GetAppFolder() + (name == "file.dio" ? "DATA/" : "testplugins/") + name;
}

// The stream is a temporary that closes at the end of its statement, so the text is in the file
// when this returns. An existing file is replaced.
void WriteFile(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A program folder of its own: DATA/ with the plug-ins a test lays out, and Files/.
class IOSystemTest : public ::testing::Test {
protected:
  IOSystemTest() {
    SetMessageSink(Sink);
    fs::create_directories(App.Path() / "Files");
  }
  // This runs before the members are destroyed, so the recording sink is withdrawn while it still
  // exists.
  ~IOSystemTest() override { SetMessageSink(nullptr); }

  // The target is relative to DATA/ and may name sub-folders. copy_file throws if the target
  // exists, so a test can install each target only once.
  void Install(const std::string& plugin, const std::string& target) {
    const fs::path path = App.Path() / "DATA" / target;
    fs::create_directories(path.parent_path());
    fs::copy_file(BuiltPlugin(plugin), path);
  }
  // The "file" source, and the "echo" source in a sub-folder.
  TIOSystem& StandardSystem() {
    // Callable once per test, since a second call would copy onto existing files. The fixture owns
    // the system, and the returned reference lasts as long as the fixture.
    Install("file.dio", "file.dio");
    Install("echo.dio", "devices/echo.dio");
    system_ = std::make_unique<TIOSystem>(App.Path().string() + "/");
    return *system_;
  }
  std::string FilesFolder() const { return App / "Files/"; }

  std::vector<std::string> Errors() const {
    std::vector<std::string> texts;
    // Only the text is kept; a test that cares whether a line is a warning or an error compares
    // Sink->Lines itself.
    for (const TLine& line : Sink->Lines) texts.push_back(line.Text);
    return texts;
  }
  // Everything a source delivers, line by line.
  static std::vector<std::string> ReadLines(TIOInst& source) {
    // The loop ends at the first read that fails, which leaves the source's last error for the
    // caller to look at.
    TIOFiler filer(source.InOut(), fmText);
    std::vector<std::string> lines;
    for (std::string line; filer.ReadLine(line);) lines.push_back(line);
    return lines;
  }

  // Members go in reverse order: first the system, then the sink, and last the folder that holds
  // the plug-ins.
  TempFolder App;
  CountedPtr<TRecordingSink> Sink = MakeCounted<TRecordingSink>();
  std::unique_ptr<TIOSystem> system_;
};

TEST_F(IOSystemTest, PluginsAreFoundDepthFirst) {
  TIOSystem& io = StandardSystem();
  // The file source at the top of DATA/ gets index 0 and the echo source one folder down gets
  // index 1. Looking up an unknown type gives null without a message, whereas an index equal to
  // the count throws.
  ASSERT_EQ(io.PluginCount(), 2);
  EXPECT_EQ(io.GetPlugin(0).TypeName(), "file");
  EXPECT_EQ(io.GetPlugin(0).Flags(), ioTakesFileName);
  EXPECT_EQ(io.GetPlugin(1).TypeName(), "echo");
  EXPECT_EQ(io.GetPlugin(1).Flags(), ioTakesSpecifier | ioTakesOptions);
  EXPECT_EQ(io.FindPlugin("ECHO"), &io.GetPlugin(1));
  EXPECT_EQ(io.FindPlugin("ftp"), nullptr);
  EXPECT_THROW(io.GetPlugin(2), EAssertionFailed);
  EXPECT_TRUE(Sink->Lines.empty());
}

TEST_F(IOSystemTest, TheProgramsDataFolderHoldsTheFileSource) {
  // Without an argument the system uses the folder of the test program itself, not the fixture's
  // temporary one.
  TIOSystem io;
  EXPECT_NE(io.FindPlugin("file"), nullptr);
}

TEST_F(IOSystemTest, BrokenPluginsAreReportedAndSkipped) {
  WriteFile(App / "DATA/broken.dio", "not a library");
  Install("echo_nocreate.dio", "echo_nocreate.dio");
  Install("echo_null.dio", "echo_null.dio");
  // The copy in b/ is laid out before the one in a/, so the a/ copy cannot win merely by having
  // been created first.
  Install("echo.dio", "b/echo.dio");
  Install("echo.dio", "a/echo.dio");
  Install("file.dio", ".hidden/file.dio");
  TIOSystem io(App.Path().string() + "/");

  // Five libraries lie in visible folders and three errors are expected, which leaves the two
  // copies of echo: a second plug-in of the same type is still counted, but a lookup by type gives
  // the first.
  ASSERT_EQ(io.PluginCount(), 2);
  EXPECT_EQ(io.FindPlugin("echo")->Path(), App / "DATA/a/echo.dio") << "the first one found serves";
  EXPECT_EQ(io.FindPlugin("file"), nullptr) << "hidden folders are not entered";
  const std::vector<std::string> errors = Errors();
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0], "Failed to load DIO filter \"" + (App / "DATA/broken.dio") + "\"");
  EXPECT_EQ(errors[1], "Failed to find create function");
  // Only the first eight characters are compared; the rest of this message is left open.
  EXPECT_EQ(errors[2].substr(0, 8), "8EAF301A");
  // Plug-ins are loaded outside any statement of a program, so no position goes with the error.
  EXPECT_EQ(GetLastErrorPos(), NoPosition);
}

TEST_F(IOSystemTest, OpenStringsAreCutIntoParameters) {
  TIOSystem& io = StandardSystem();
  // A colon after a single letter stays in the specifier, as in "C:\Data\X.CSV" and "x:y", while
  // one after a digit or a longer name starts the options. Options are cut at each semicolon, so
  // "a=1;b=2;" ends with an empty one and ";" alone gives two, but nothing after the colon gives
  // none. Letter case is kept.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"echo://results.csv", {"spec=results.csv"}},
      {"echo://dev:a=1;b=2;", {"spec=dev", "a=1", "b=2", ""}},
      {"ECHO://Data.CSV:Text=Hi", {"spec=Data.CSV", "Text=Hi"}},
      {"echo://C:\\Data\\X.CSV:a=1", {"spec=C:\\Data\\X.CSV", "a=1"}},
      {"echo://2:a=1", {"spec=2", "a=1"}},
      {"echo://dev:", {"spec=dev"}},
      {"echo://x:y", {"spec=x:y"}},
      {"echo://dev:;", {"spec=dev", "", ""}},
      {"echo://", {"spec="}},
  };
  for (const auto& [text, params] : cases) {
    TIOInst* source = io.Open(text, ioRead, At);
    ASSERT_NE(source, nullptr) << text;
    EXPECT_EQ(source->Params().Texts(), params) << text;
    EXPECT_EQ(source->Params().GetFilesFolder(), FilesFolder());
  }
  EXPECT_TRUE(Sink->Lines.empty());
}

TEST_F(IOSystemTest, BadOpenStringsAreReportedAtTheirPosition) {
  TIOSystem& io = StandardSystem();
  // The type is checked before the slashes and is reported in lower case, so "FTP" becomes "ftp".
  // For "file:/x" the message quotes the lone slash without the x.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "Unknown data source type \"\""},
      {"FTP://x", "Unknown data source type \"ftp\""},
      {"file", "\"\" found instead of \"//\" in the open string"},
      {"file:/x", "\"/\" found instead of \"//\" in the open string"},
      {"file:x", "\"x\" found instead of \"//\" in the open string"},
  };
  for (const auto& [text, error] : cases) {
    Sink->Lines.clear();
    EXPECT_EQ(io.Open(text, ioRead, At), nullptr) << text;
    // The sink receives the text with the position appended, while GetLastErrorText gives the bare
    // text.
    EXPECT_EQ(Errors(), std::vector<std::string>{error + " at [3:7] "}) << text;
    EXPECT_EQ(GetLastErrorText(), error);
  }
}

TEST_F(IOSystemTest, ParameterValuesAreFoundByNameIgnoringCase) {
  TParamSys params("/files/");
  params.AddParam("spec=x");
  params.AddParam("Size=10");
  params.AddParam("flag");
  // The result is the index of the new parameter. A repeated name is added all the same, but
  // GetValue finds the first, so "SIZE" gives 10 and not 20.
  EXPECT_EQ(params.AddParam("size=20"), 3);
  EXPECT_EQ(params.GetValue("SIZE"), "10");
  // A parameter without an equals sign has an empty value.
  EXPECT_EQ(params.GetValue("flag"), "");
  EXPECT_EQ(params.GetValue("spec"), "x");
}

TEST_F(IOSystemTest, ReadingThroughATestPlugin) {
  TIOSystem& io = StandardSystem();
  TIOInst* source = io.Open("echo://line:Text=two words", ioRead, At);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(&source->Plugin(), io.FindPlugin("echo"));
  EXPECT_EQ(ReadLines(*source), std::vector<std::string>{"two words"});
  // Reaching the end also leaves a text in the source, though nothing is sent to the sink for it.
  EXPECT_EQ(source->InOut()->GetLastError(), "End of echo");
}

TEST_F(IOSystemTest, ARefusalIsReportedWithTheSourcesText) {
  TIOSystem& io = StandardSystem();
  // The fail option makes the echo source refuse to open. Open then returns null and reports the
  // text that the source supplied, just as it does for the missing file.
  EXPECT_EQ(io.Open("echo://dev:fail=Device busy", ioRead, At), nullptr);
  EXPECT_EQ(io.Open("file://missing.csv", ioRead, At), nullptr);
  EXPECT_EQ(Errors(), (std::vector<std::string>{
                          "Device busy at [3:7] ",
                          "Cannot open file \"" + FilesFolder() + "missing.csv\": No such file or directory at [3:7] ",
                      }));
}

TEST_F(IOSystemTest, HandlesAreValidWhileTheSourceIsOpen) {
  TIOSystem& io = StandardSystem();
  TIOInst* first = io.Open("echo://a", ioRead, At);
  TIOInst* second = io.Open("echo://b", ioRead, At);
  ASSERT_TRUE(first && second);
  const std::int32_t handle = first->Handle();
  // Zero is not a valid handle, and GetInstance refuses it below.
  EXPECT_NE(handle, 0);
  EXPECT_NE(second->Handle(), handle);
  EXPECT_EQ(io.GetInstance(handle, At), first);

  io.Close(handle, At);
  EXPECT_TRUE(Sink->Lines.empty());
  io.Close(handle, At);
  EXPECT_EQ(io.GetInstance(handle, At), nullptr);
  EXPECT_EQ(io.GetInstance(0, At), nullptr);
  // One message each for the second Close and for the two GetInstance calls; the successful Close
  // above gave none.
  EXPECT_EQ(Errors(), std::vector<std::string>(3, "Bad data source handle at [3:7] "));
  EXPECT_EQ(io.GetInstance(second->Handle(), At), second);
}

TEST_F(IOSystemTest, CloseAllClosesEverySourceAndInvalidatesItsHandle) {
  TIOSystem& io = StandardSystem();
  WriteFile(FilesFolder() + "in.txt", "a\nb\n");
  TIOInst* reading = io.Open("file://in.txt", ioRead, At);
  TIOInst* writing = io.Open("file://out.txt", ioWrite, At);
  ASSERT_TRUE(reading && writing);
  // The numbers are copied while the sources are open, because the instances are not to be used
  // after CloseAll.
  const std::int32_t handles[] = {reading->Handle(), writing->Handle()};
  // This filer is used again after CloseAll, so it has to keep the source object alive by itself.
  TIOFiler filer(reading->InOut(), fmText);
  std::string line;
  EXPECT_TRUE(filer.ReadLine(line));
  EXPECT_TRUE(TIOFiler(writing->InOut(), fmText).WriteLine("saved"));

  io.CloseAll();
  EXPECT_FALSE(fs::exists(FilesFolder() + "out.txt")) << "an abort makes no file";
  // The line "b" has not been read yet, so the failure comes from the closing and not from the end
  // of the data.
  EXPECT_FALSE(filer.ReadLine(line)) << "the source itself is closed";
  for (std::int32_t handle : handles) EXPECT_EQ(io.GetInstance(handle, At), nullptr);
  const TLine badHandle{"Bad data source handle at [3:7] ", lkError, 0};
  // Only the source being written gives a warning. It has no position because CloseAll takes none;
  // the two errors come from the handle checks just above.
  EXPECT_EQ(Sink->Lines, (std::vector<TLine>{{"File \"" + FilesFolder() + "out.txt\" left as it was: the run was aborted",
                                               lkWarning, 0},
                                              badHandle,
                                              badHandle}));
}

TEST_F(IOSystemTest, TheFileSourceResolvesNamesAndKeepsTheirCase) {
  TIOSystem& io = StandardSystem();
  TIOInst* created = io.Open("file://Results.CSV", ioWrite, At);
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->Params().Texts(), std::vector<std::string>{"spec=Results.CSV"});
  EXPECT_TRUE(TIOFiler(created->InOut(), fmText).WriteInteger(42));
  io.Close(created->Handle(), At);
  EXPECT_EQ(ReadFileText(FilesFolder() + "Results.CSV"), "42\n");

  WriteFile(App / "Data.CSV", "1\n2\n");
  // An absolute name is used as it stands and is not looked for under Files/. The type may be
  // written in capitals.
  TIOInst* absolute = io.Open("FILE://" + (App / "Data.CSV"), ioRead, At);
  ASSERT_NE(absolute, nullptr);
  EXPECT_EQ(ReadLines(*absolute), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(absolute->InOut()->GetLastError(), "End of file");
  EXPECT_TRUE(Sink->Lines.empty());
}

TEST_F(IOSystemTest, AWriteReplacesTheFileOnlyWhenClosed) {
  TIOSystem& io = StandardSystem();
  const std::string name = FilesFolder() + "keep.txt";
  WriteFile(name, "previous\n");
  TIOInst* source = io.Open("file://keep.txt", ioWrite, At);
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(TIOFiler(source->InOut(), fmText).WriteLine("new"));
  // Until the close, readers of the file see its previous content.
  EXPECT_EQ(ReadFileText(name), "previous\n");
  io.Close(source->Handle(), At);
  EXPECT_EQ(ReadFileText(name), "new\n");
  // The distance between the iterators is the number of entries in the folder: just keep.txt.
  EXPECT_EQ(std::distance(fs::directory_iterator(FilesFolder()), fs::directory_iterator()), 1)
      << "no temporary file is left";
}

// A plug-in built before a failed transfer or an aborted run could be
// marked has the IInOut table alone: the marks must not reach past it, and
// the source is written as before. The file source answers both marks,
// keeps the previous file and says why.
TEST_F(IOSystemTest, AMarkKeepsTheOldFileOnlyWhereThePluginAnswersIt) {
  Install("file.dio", "file.dio");
  Install("bare.dio", "bare.dio");
  TIOSystem io(App.Path().string() + "/");
  const struct {
    void (IInOut::*Mark)();
    std::string Reason;
  } marks[] = {{&IInOut::MarkFailed, "a write to it failed"}, {&IInOut::MarkAborted, "the run was aborted"}};
  const struct {
    std::string Type;
    // The bare source ignores the mark and writes both lines; the file source gives up its output,
    // so the previous text remains.
    std::string Written;
  } cases[] = {{"bare", "new\nmore\n"}, {"file", "previous\n"}};
  for (const auto& [mark, reason] : marks) {
    Sink->Lines.clear();
    for (const auto& [type, written] : cases) {
      const std::string name = FilesFolder() + type + ".txt";
      // Each mark starts again from the same content, so the result of the round before cannot
      // show through.
      WriteFile(name, "previous\n");
      TIOInst* source = io.Open(type + "://" + type + ".txt", ioWrite, At);
      ASSERT_NE(source, nullptr) << type;
      TIOFiler filer(source->InOut(), fmText);
      EXPECT_TRUE(filer.WriteLine("new"));
      ((*source->InOut()).*mark)();
      // A marked source still accepts bytes and reports success; the mark takes effect only at the
      // close.
      EXPECT_TRUE(filer.WriteLine("more"));
      io.Close(source->Handle(), At);
      EXPECT_EQ(ReadFileText(name), written) << type << ", " << reason;
    }
    // One error per round, from the file source. The bare source must not add any.
    EXPECT_EQ(Errors(), std::vector<std::string>{"File \"" + FilesFolder() + "file.txt\" left as it was: " +
                                                 reason + " at [3:7] "});
  }
}

TEST_F(IOSystemTest, AWriterThatStopsBeforeClosingLeavesThePreviousFile) {
  TIOSystem& io = StandardSystem();
  const std::string name = FilesFolder() + "keep.txt";
  WriteFile(name, "previous\n");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TIOInst* source = io.Open("file://keep.txt", ioWrite, At);
    const bool written = source && TIOFiler(source->InOut(), fmText).WriteLine(std::string(100000, 'x'));
    // The child leaves through _exit, so no destructor closes the source and no buffer is flushed;
    // it also keeps the child from running the remaining tests. The exit status tells the parent
    // whether the write succeeded.
    _exit(written ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(ReadFileText(name), "previous\n");
}

// Closing completes a source: a completion that fails is reported at the
// close with the source's text; an earlier failure is not reported again.
TEST_F(IOSystemTest, CloseReportsAFailedCompletion) {
  TIOSystem& io = StandardSystem();
  // The incomplete option lets the source open normally and fail only when it is closed.
  TIOInst* failing = io.Open("echo://disk:incomplete=Cannot flush", ioWrite, At);
  TIOInst* reading = io.Open("echo://line:text=a", ioRead, At);
  ASSERT_TRUE(failing && reading);
  EXPECT_FALSE(io.Close(failing->Handle(), At));
  std::uint8_t byte;
  EXPECT_TRUE(reading->InOut()->ReadByte(byte));
  // The text is a single byte, so this read meets the end. The close that follows still succeeds
  // and reports nothing.
  EXPECT_FALSE(reading->InOut()->ReadByte(byte));
  EXPECT_TRUE(io.Close(reading->Handle(), At));
  EXPECT_EQ(Errors(), std::vector<std::string>{"Cannot flush at [3:7] "});

  const std::string name = FilesFolder() + "keep.txt";
  WriteFile(name, "previous\n");
  Sink->Lines.clear();
  {
    // With a size limit of 0 no byte reaches a file. The inner block confines the limit to the
    // open, the write and the close, so the checks below run without it.
    TFileSizeLimit full(0);
    TIOInst* source = io.Open("file://keep.txt", ioWrite, At);
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(TIOFiler(source->InOut(), fmText).WriteLine("new")) << "held in the buffer";
    EXPECT_FALSE(io.Close(source->Handle(), At));
  }
  EXPECT_EQ(Errors(), std::vector<std::string>{"Cannot write file \"" + name + "\": File too large at [3:7] "});
  EXPECT_EQ(ReadFileText(name), "previous\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(FilesFolder()), fs::directory_iterator()), 1)
      << "no temporary file is left";
}

TEST_F(IOSystemTest, AFolderIsNoFile) {
  TIOSystem& io = StandardSystem();
  fs::create_directories(FilesFolder() + "folder");
  EXPECT_EQ(io.Open("file://folder", ioRead, At), nullptr);
  EXPECT_EQ(io.Open("file://folder", ioWrite, At), nullptr);
  // An empty name is refused with a message of its own, before it could be taken for the Files/
  // folder.
  EXPECT_EQ(io.Open("file://", ioWrite, At), nullptr);
  EXPECT_EQ(Errors(), (std::vector<std::string>{
                          "Cannot open file \"" + FilesFolder() + "folder\": Is a directory at [3:7] ",
                          "Cannot create file \"" + FilesFolder() + "folder\": Is a directory at [3:7] ",
                          "No file name given at [3:7] ",
                      }));
}

}  // namespace
