/*
 * Drives the script routines that open, read, write and close data sources, and checks the printed
 * lines and the bytes left behind. Most cases are ordered pairs of a script line and its expected
 * output, in which messages come before the result and a bar separates them. Variables and open
 * handles last from one line to the next, so the order of the pairs matters. What is written to a
 * regular file takes the old file's place only on completion, at Close or when the IOSystem goes;
 * a failed write or an abort keeps the old file. Pipes and devices receive the data directly.
 */
#include "libraries/InOutRoutines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/ArrVar.h"
#include "engine/Kind.h"
#include "engine/RunFlags.h"
#include "engine/RunState.h"
#include "runtime/Exceptions.h"
#include "tests/libraries/DataFileEngine.h"
#include "tests/runtime/FileSizeLimit.h"

namespace {

class InOutRoutines : public DataFileEngine {
protected:
  // The pump of the abort test refers to the fixture, so it is removed before the fixture's
  // members go.
  ~InOutRoutines() override { SetMessagePump(nullptr); }

  // The line of a Close that leaves the file as it was.
  std::string Kept(const std::string& name) const {
    return "File \"" + Path(name) + "\" left as it was: a write to it failed at [1:1] ";
  }
};

// A read past the end gives two lines, the message and then the routine's own result.
constexpr const char* EndOfFile = "End of file at [1:1] |False";

TEST_F(InOutRoutines, WritesCharactersBytesAndStrings) {
  ExpectLines({
      {"h := Open(" + Source("out.txt") + ", omWrite)", "1"},
      {"WriteByte(h, 300)", "True"},
      {"WriteByte(h, -1)", "True"},
      {"WriteByte(h, 256)", "True"},
      {"WriteChar(h, 'A')", "True"},
      {"WriteStr(h, '')", "True"},
      {"WriteStr(h, 'ab', False)", "True"},
      {"WriteStr(h, '', False)", "True"},
      {"WriteStr(h, 'cd')", "True"},
      {"Close(h)", ""},
  });
  // WriteByte keeps the low eight bits: 300 becomes 44, a comma, -1 becomes 0xFF and 256 becomes
  // 0. WriteStr adds a line feed unless its last argument is False, so the empty string alone
  // gives one line feed. The length of 10 is spelled out because the zero byte would otherwise end
  // the literal.
  EXPECT_EQ(FileText("out.txt"), std::string(",\xff\0A\nabcd\n", 10));
}

TEST_F(InOutRoutines, ReadStrEndsTextsAtLineEnds) {
  WriteFile("in.txt", "ab\r\ncd");
  // The carriage return and the line feed each end a text, so "\r\n" yields an empty string
  // between 'ab' and 'cd'. The last text is ended by the data itself and still counts as read;
  // only the read after it fails, and that one leaves s alone.
  ExpectLines({
      {"h := Open(" + Source("in.txt") + ", omRead)", "1"},
      {"s := 'old'", "'old'"},
      {"ReadStr(h, s)", "True"},
      {"s", "'ab'"},
      {"ReadStr(h, s)", "True"},
      {"s", "''"},
      {"ReadStr(h, s)", "True"},
      {"s", "'cd'"},
      {"ReadStr(h, s)", EndOfFile},
      {"s", "'cd'"},
  });
}

// A byte-order mark is skipped by a read of text at the start of the data
// only; reads of bytes see the file as it is.
TEST_F(InOutRoutines, AByteOrderMarkAtTheStartIsNoPartOfTheText) {
  // The literals are split because a, b, c and d are hex digits and would be taken into the \xBF
  // escape. The second mark stays in its text, which makes its length 3 + 2 = 5; read as a byte,
  // the first mark begins with 0xEF = 239.
  WriteFile("in.txt", "\xEF\xBB\xBF" "ab\n\xEF\xBB\xBF" "cd");
  ExpectLines({
      {"h := Open(" + Source("in.txt") + ", omRead)", "1"},
      {"s := 'old'", "'old'"},
      {"n := 0", "0"},
      {"ReadStr(h, s)", "True"},
      {"s", "'ab'"},
      {"ReadStr(h, s)", "True"},
      {"Length(s)", "5"},
      {"h := Open(" + Source("in.txt") + ", omRead)", "2"},
      {"ReadByte(h, n)", "True"},
      {"n", "239"},
  });
}

TEST_F(InOutRoutines, ReadStrWithoutETXTakesEveryByte) {
  WriteFile("in.txt", std::string("a\r\n\0b", 5));
  Eval("h := Open(" + Source("in.txt") + ", omRead)");
  Eval("s := 'old'");
  EXPECT_EQ(Eval("ReadStr(h, s, False)"), "True");
  // The value is taken from the variable itself, so the zero byte and line ends are compared
  // without passing through printed text.
  const auto* s = dynamic_cast<TBaseVar*>(Engine->FindVariable("s"));
  EXPECT_EQ(s->GetValue().Str(), std::string("a\r\n\0b", 5));
}

TEST_F(InOutRoutines, ReadsCharactersAndBytesUntilTheDataEnds) {
  // The byte 0xFF must arrive as 255 and not be mistaken for the end of the data, and the failed
  // reads after it must leave n and c as they were.
  WriteFile("in.txt", "A\xff");
  ExpectLines({
      {"h := Open(" + Source("in.txt") + ", omRead)", "1"},
      {"c := 'x'", "'x'"},
      {"n := 7", "7"},
      {"ReadChar(h, c)", "True"},
      {"ReadByte(h, n)", "True"},
      {"c", "'A'"},
      {"n", "255"},
      {"ReadByte(h, n)", EndOfFile},
      {"ReadChar(h, c)", EndOfFile},
      {"n", "255"},
      {"c", "'A'"},
  });
}

TEST_F(InOutRoutines, HandlesThatAreNotOpen) {
  for (const char* line : {"c := 'x'", "n := 0", "s := 'old'", "v := {1}", "m := {{1}}"}) Eval(line);
  // Routines for characters, bytes, strings and variable records report twice, once for the handle
  // and once for the device. The vector and matrix routines stop after the first message.
  const char* notOpened = "Bad data source handle at [1:1] |Device is not opened at [1:1] |False";
  const char* badHandle = "Bad data source handle at [1:1] |False";
  ExpectLines({
      {"ReadChar(0, c)", notOpened},    {"WriteChar(0, c)", notOpened},   {"ReadByte(0, n)", notOpened},
      {"WriteByte(0, n)", notOpened},   {"ReadStr(0, s)", notOpened},     {"WriteStr(0, s)", notOpened},
      {"ReadVar(0, n)", notOpened},     {"WriteVar(0, n)", notOpened},    {"ReadVector(0, v)", badHandle},
      {"WriteVector(0, v)", badHandle}, {"ReadVecCSV(0, v)", badHandle},  {"WriteVecCSV(0, v)", badHandle},
      {"ReadMatCSV(0, m)", badHandle},  {"WriteMatCSV(0, m)", badHandle}, {"Close(12)", "Bad data source handle at [1:1] "},
  });
  // 5000000000 does not fit in 32 bits, so the call throws instead of reporting a bad handle.
  EXPECT_THROW(Eval("ReadChar(5000000000, c)"), ERangeError);
}

TEST_F(InOutRoutines, OpenReportsWhatTheSystemRefuses) {
  // A failed Open returns 0, which the routines then treat as a bad handle; successful ones count
  // up from 1.
  ExpectLines({
      {"Open('xyz://a', omRead)", "Unknown data source type \"xyz\" at [1:1] |0"},
      {"Open(" + Source("missing.txt") + ", omRead)",
       "Cannot open file \"" + Path("missing.txt") + "\": No such file or directory at [1:1] |0"},
  });
}

// A read-only file is refused as a file that cannot be made, and kept.
TEST_F(InOutRoutines, AReadOnlyFileIsNotReplaced) {
  WriteFile("kept.txt", "old");
  // On POSIX systems a rename can replace a file whose own mode forbids writing, so the refusal
  // has to come from Open. Its position is [1:6] because the call starts at column 6, after the
  // assignment.
  std::filesystem::permissions(Path("kept.txt"), std::filesystem::perms(0444));
  ExpectLines({
      {"x := 3", "3"},
      {"h := Open(" + Source("kept.txt") + ", omWrite)",
       "Cannot create file \"" + Path("kept.txt") + "\": Permission denied at [1:6] |0"},
      {"WriteVar(h, x)", "Bad data source handle at [1:1] |Device is not opened at [1:1] |False"},
  });
  EXPECT_EQ(FileText("kept.txt"), "old");
}

// On a full device a refused write is reported where it happens and
// completes nothing, which Close tells; a write held back until the
// completion is reported at Close. Either way the old file stays.
TEST_F(InOutRoutines, AFullDeviceIsReportedAndTheOldFileStays) {
  WriteFile("kept.txt", "old");
  Eval("x := 3");
  Eval("s := 'long'");
  // The 10000 characters are too many to be held back, so WriteVar itself meets the limit and
  // Close then tells that the file was kept. The short record of x is accepted and fails only at
  // Close, which reports the refusal instead. The second Open gives 2, as the closed handle's
  // number is not used again.
  static_cast<TBaseVar*>(Engine->FindVariable("s"))->SetValue(TValue::String(std::string(10000, 'x')));
  const std::string full = "Cannot write file \"" + Path("kept.txt") + "\": File too large at [1:1] ";
  {
    TFileSizeLimit limit(0);
    ExpectLines({
        {"h := Open(" + Source("kept.txt") + ", omWrite)", "1"},
        {"WriteVar(h, s)", full + "|False"},
        {"Close(h)", Kept("kept.txt")},
        {"h := Open(" + Source("kept.txt") + ", omWrite)", "2"},
        {"WriteVar(h, x)", "True"},
        {"Close(h)", full},
    });
  }
  EXPECT_EQ(FileText("kept.txt"), "old");
}

// A Write routine that fails on a file leaves the previous file as it was,
// whether the source refused a byte (above) or the routine refused the value
// before writing anything: what the file would hold is not what the program
// meant. Close says so once. A failed read does not count.
TEST_F(InOutRoutines, AFailedWriteRoutineKeepsThePreviousFile) {
  Eval("s := 'text'");
  // The line feed goes in through the variable's value, not through a script literal.
  static_cast<TBaseVar*>(Engine->FindVariable("s"))->SetValue(TValue::String("a\nb"));
  Eval("r := {{1, 2}, {3, 4}}");
  // The second row now has one element and the first has two, which is what WriteMatCSV refuses.
  Eval("r[2] := {3}");
  Eval("m := {{1}}");
  // The literal gives m its matrix kind; clearing it afterwards leaves a matrix without rows.
  static_cast<TArrVar&>(*Engine->FindVariable("m")).Clear();
  Eval("c := 'x'");
  const struct {
    const char* Call;
    const char* Lines;
  } failures[] = {
      {"WriteVar(h, s)", "Cannot save a string containing a line feed at [1:1] |False"},
      {"WriteVecCSV(h, {})", "False"},
      {"WriteMatCSV(h, r)", "Matrix rows must have the same length at [1:1] |False"},
      {"WriteMatCSV(h, m)", "False"},
  };
  for (const auto& failure : failures) {
    WriteFile("data.txt", "OLD CONTENT\n");
    // Handle numbers grow with each pass, so Open is run here without comparing its line.
    Eval("h := Open(" + Source("data.txt") + ", omWrite)");
    // Good writes stand on both sides of the failing one: a later success must not make up for the
    // failure, and Close still keeps the old file.
    ExpectLines({
        {"WriteStr(h, 'new first line')", "True"},
        {failure.Call, failure.Lines},
        {"WriteStr(h, 'last line')", "True"},
        {"Close(h)", Kept("data.txt")},
    });
    EXPECT_EQ(FileText("data.txt"), "OLD CONTENT\n") << failure.Call;
  }
  Eval("h := Open(" + Source("new.txt") + ", omWrite)");
  ExpectLines({
      {"WriteVecCSV(h, {})", "False"},
      {"Close(h)", Kept("new.txt")},
  });
  EXPECT_FALSE(std::filesystem::exists(Path("new.txt"))) << "no file is made";
  Eval("h := Open(" + Source("data.txt") + ", omWrite)");
  // The refused read returns False too, yet the write after it is completed normally.
  ExpectLines({
      {"ReadChar(h, c)", "The file is not open for reading at [1:1] |False"},
      {"WriteStr(h, 'new')", "True"},
      {"Close(h)", ""},
  });
  EXPECT_EQ(FileText("data.txt"), "new\n");
}

// A pipe gets the text and stays a pipe, also after a Write routine failed;
// a full device is reported at Close, where the text reaches it.
TEST_F(InOutRoutines, APipeOrADeviceIsWrittenIntoNotReplaced) {
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  // The read end is opened first because opening a pipe for writing would otherwise wait for a
  // reader; O_NONBLOCK keeps this open from waiting for a writer in turn.
  const int reader = ::open(Path("pipe").c_str(), O_RDONLY | O_NONBLOCK);
  ExpectLines({
      {"h := Open(" + Source("pipe") + ", omWrite)", "1"},
      {"WriteStr(h, 'abc')", "True"},
      {"WriteVecCSV(h, {})", "False"},
      {"Close(h)", ""},
  });
  char bytes[8] = {};
  // Three letters and the line feed make 4 bytes; the rest of the zeroed buffer ends the string
  // for the comparison below.
  EXPECT_EQ(::read(reader, bytes, sizeof bytes), 4);
  EXPECT_EQ(std::string(bytes), "abc\n");
  ::close(reader);
  EXPECT_TRUE(std::filesystem::is_fifo(Path("pipe")));
  // On Linux, character device 1:7 accepts being opened but fails writes for lack of space. Making
  // a node usually needs privileges, so the skip comes after the pipe checks have run.
  if (::mknod(Path("full").c_str(), S_IFCHR | 0666, ::makedev(1, 7)) != 0) GTEST_SKIP() << "no device node here";
  ExpectLines({
      {"h := Open(" + Source("full") + ", omWrite)", "2"},
      {"WriteStr(h, 'abc')", "True"},
      {"Close(h)", "Cannot write file \"" + Path("full") + "\": No space left on device at [1:1] "},
  });
  EXPECT_TRUE(std::filesystem::is_character_file(Path("full")));
}

// A file left open is completed when its last reference goes, at the
// program's end; a finished run does not complete it. After a refused
// write nothing is completed.
TEST_F(InOutRoutines, AFileLeftOpenIsCompletedAtTheEnd) {
  WriteFile("left.txt", "old");
  Eval("h := Open(" + Source("left.txt") + ", omWrite)");
  Eval("WriteStr(h, 'new')");
  EXPECT_EQ(Eval("1 div 0"), "Division by zero") << "a script error";
  EXPECT_EQ(FileText("left.txt"), "old") << "still open";
  // Assigning a new system destroys the old one, and with it the last reference to the open file,
  // as at the end of the program.
  IOSystem = std::make_unique<TIOSystem>(GetAppFolder());
  EXPECT_EQ(FileText("left.txt"), "new\n");
  {
    TFileSizeLimit limit(0);
    Eval("h := Open(" + Source("left.txt") + ", omWrite)");
    // The text is refused while the limit holds, so letting go of the file completes nothing and
    // the content from the first half of the test remains.
    Eval("WriteStr(h, '" + std::string(5000, 'x') + "')");
    IOSystem = std::make_unique<TIOSystem>(GetAppFolder());
  }
  EXPECT_EQ(FileText("left.txt"), "new\n");
}

// An abort keeps every file the run was writing as it was, or does not make
// it, and names each in a warning before its own; a pipe keeps what it
// took. Each run opens its target, writes part of it and waits there.
TEST_F(InOutRoutines, AnAbortedRunKeepsTheFilesItWasWriting) {
  WriteFile("old.txt", "OLD GOOD CONTENT");
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  const int reader = ::open(Path("pipe").c_str(), O_RDONLY | O_NONBLOCK);
  SetMessagePump([&] {
    // The abort waits for the script's 'written' line, so all three partial writes have been made
    // by then; the script's Delay gives the pump time to be called.
    if (!AbortFlag && !Sink->Lines.empty() && Sink->Lines.back().Text == "written") Engine->Abort();
  });
  const struct {
    const char* Name;
    bool Kept;
  } cases[] = {{"old.txt", true}, {"new.txt", true}, {"pipe", false}};
  for (const auto& [name, kept] : cases) {
    // The pump looks at the last line, so the lines of the previous case must go before the next
    // script starts.
    Sink->Lines.clear();
    Engine->CompileText("var h : Integer; begin h := Open(" + Source(name) + ", omWrite); " +
                        "WriteStr(h, 'partial ', False); WriteStr(h, 'partial ', False); " +
                        "WriteStr(h, 'partial ', False); Info('written'); Delay(60) end.");
    std::vector<TLine> lines{{"written", lkInfo, 0}};
    // The pipe gets no such warning, as there is no old file to keep.
    if (kept) lines.push_back({"File \"" + Path(name) + "\" left as it was: the run was aborted", lkWarning, 0});
    lines.push_back({"Execution terminated", lkWarning, 0});
    EXPECT_EQ(Sink->Lines, lines) << name;
  }
  EXPECT_EQ(FileText("old.txt"), "OLD GOOD CONTENT");
  EXPECT_FALSE(std::filesystem::exists(Path("new.txt")));
  char bytes[32] = {};
  // "partial " has 8 characters and is written three times, which makes 24 bytes.
  EXPECT_EQ(::read(reader, bytes, sizeof bytes), 24);
  EXPECT_EQ(std::string(bytes), "partial partial partial ");
  ::close(reader);
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(Files.Path()))
    left.push_back(entry.path().filename());
  // A directory is listed in no fixed order, so the names are sorted before they are compared.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"old.txt", "pipe"})) << "no temporary file is left";
}

TEST_F(InOutRoutines, ClosedHandlesAreGone) {
  // Once closed, a handle gives the same messages as one that was never opened.
  ExpectLines({
      {"h := Open(" + Source("out.txt") + ", omWrite)", "1"},
      {"Close(h)", ""},
      {"Close(h)", "Bad data source handle at [1:1] "},
      {"WriteStr(h, 'x')", "Bad data source handle at [1:1] |Device is not opened at [1:1] |False"},
  });
}

TEST_F(InOutRoutines, VariableRecordsRoundTrip) {
  // y, w and g have the kinds of x, v and f but other values, so a read that changed nothing would
  // be noticed.
  for (const char* line : {"x := 3", "v := {1, 2.5}", "f := Sin", "y := 0", "w := {}", "g := Cos"}) Eval(line);
  ExpectLines({
      {"h := Open(" + Source("vars.txt") + ", omWrite)", "1"},
      {"WriteVar(h, x)", "True"},
      {"WriteVar(h, v)", "True"},
      {"WriteVar(h, f)", "True"},
      {"Close(h)", ""},
  });
  // A record is the kind's name followed by the value, one item per line. A vector puts its count
  // first, here 2 before 1 and 2.5, and a function is stored by its name.
  EXPECT_EQ(FileText("vars.txt"), "Integer\n3\nVector\n2\n1\n2.5\nTMathFunc\nSin\n");
  // Records carry no variable name, so they are read back in the order they were written. The
  // fourth read finds no data and returns False without a message, unlike ReadStr.
  ExpectLines({
      {"h := Open(" + Source("vars.txt") + ", omRead)", "2"},
      {"ReadVar(h, y)", "True"},
      {"ReadVar(h, w)", "True"},
      {"ReadVar(h, g)", "True"},
      {"y", "3"},
      {"w", "{1, 2.5}"},
      {"g", "Sin"},
      {"ReadVar(h, y)", "False"},
  });
}

TEST_F(InOutRoutines, ReadVarRefusesAnotherKind) {
  WriteFile("in.txt", "Real\n2.5\n");
  // The kind named in the record must fit the variable; after a mismatch x keeps its value.
  ExpectLines({
      {"h := Open(" + Source("in.txt") + ", omRead)", "1"},
      {"x := 3", "3"},
      {"ReadVar(h, x)", "Cannot read type \"Real\" into \"Integer\" at [1:1] |False"},
      {"x", "3"},
  });
}

TEST_F(InOutRoutines, WriteVarRefusesAnonymousKinds) {
  TLib* system = Engine->FindLibrary("System");
  // Register takes ownership of the new kind and returns a plain pointer to it. The empty name
  // makes it anonymous, which the assertion confirms before the test relies on it.
  TKind* integers = Engine->Kinds().Register(std::make_unique<TArrKind>(BaseKind(kcInteger), "", system, 1, 0), system);
  ASSERT_FALSE(integers->HasName());
  Engine->AddVariable("a", integers);
  Eval("h := Open(" + Source("out.txt") + ", omWrite)");
  EXPECT_EQ(Eval("WriteVar(h, a)"),
            "Cannot save variables with unkown kind \"" + integers->Name() + "\" at [1:1] |False");
  Eval("Close(h)");
  EXPECT_EQ(FileText("out.txt"), "");
}

TEST_F(InOutRoutines, WriteVarWritesNothingOfAStringItRefuses) {
  Eval("h := Open(" + Source("out.txt") + ", omWrite)");
  Eval("s := 'old'");
  static_cast<TBaseVar*>(Engine->FindVariable("s"))->SetValue(TValue::String("a\nb"));
  // A record starts with its kind line, so the string has to be checked before anything of the
  // record is written.
  EXPECT_EQ(Eval("WriteVar(h, s)"), "Cannot save a string containing a line feed at [1:1] |False");
  Eval("Close(h)");
  EXPECT_EQ(FileText("out.txt"), "");
}

// The test source "echo" beside the "file" one: its option refuse= refuses
// every byte written with its text, incomplete= the completion at Close.
class RefusedWrites : public InOutRoutines {
protected:
  RefusedWrites() {
    // The new system is given an application folder of the test's own, whose DATA folder holds
    // both plugins side by side. Only the file names are kept in the copy, so echo loses its
    // testplugins folder.
    std::filesystem::create_directories(App.Path() / "DATA");
    for (const char* plugin : {"DATA/file.dio", "testplugins/echo.dio"})
      std::filesystem::copy_file(GetAppFolder() + plugin, App.Path() / "DATA" / std::filesystem::path(plugin).filename());
    IOSystem = std::make_unique<TIOSystem>(App.Path().string() + "/");
  }

  TempFolder App;
};

TEST_F(RefusedWrites, EveryWriteRoutineReportsTheSourcesTextOnce) {
  for (const char* line : {"x := 3", "s := 'ab'", "v := {1, 2}", "m := {{1, 2}}"}) Eval(line);
  Eval("h := Open('echo://disk:refuse=Disk full', omWrite)");
  const char* refused = "Disk full at [1:1] |False";
  // One handle serves all the calls, as a refusal does not close it. The empty string with True
  // still has a line end to write and is therefore refused as well. Close says nothing here,
  // unlike for a regular file.
  ExpectLines({
      {"WriteVar(h, x)", refused},       {"WriteChar(h, 'a')", refused},   {"WriteByte(h, 1)", refused},
      {"WriteStr(h, s)", refused},       {"WriteStr(h, '', True)", refused}, {"WriteVector(h, v)", refused},
      {"WriteVecCSV(h, v)", refused},    {"WriteMatCSV(h, m)", refused},   {"Close(h)", ""},
  });
}

TEST_F(RefusedWrites, AFailedCompletionIsReportedAtClose) {
  // A failed completion still gives up the handle, so the second Close finds none. The reading
  // half shows that the text for the end of the data comes from the source: echo has its own
  // wording, given after the single byte 'a'.
  ExpectLines({
      {"h := Open('echo://disk:incomplete=Cannot flush', omWrite)", "1"},
      {"WriteStr(h, 'abc')", "True"},
      {"Close(h)", "Cannot flush at [1:1] "},
      {"Close(h)", "Bad data source handle at [1:1] "},
      {"h := Open('echo://line:text=a', omRead)", "2"},
      {"n := 0", "0"},
      {"ReadByte(h, n)", "True"},
      {"ReadByte(h, n)", "End of echo at [1:1] |False"},
      {"Close(h)", ""},
  });
}

TEST_F(InOutRoutines, WriteAndReadRoutinesAreImportAndExportRoutines) {
  const TImpExpRec* chars = Engine->ImportExport().Find(BaseKind(kcChar));
  ASSERT_NE(chars, nullptr);
  EXPECT_EQ(chars->GetImport(0)->Name(), "ReadChar");
  EXPECT_EQ(chars->GetExport(0)->Name(), "WriteChar");
  const TImpExpRec* vectors = Engine->ImportExport().Find(Engine->Kinds().FindKind("Vector"));
  ASSERT_NE(vectors, nullptr);
  // The count is asserted first because index 1 is read next; the CSV routines are expected in
  // second place, so the order of registration matters.
  ASSERT_EQ(vectors->ImportCount(), 2);
  EXPECT_EQ(vectors->GetImport(1)->Name(), "ReadVecCSV");
  EXPECT_EQ(vectors->GetExport(1)->Name(), "WriteVecCSV");
  EXPECT_EQ(Engine->Funcs().Find("WriteVector")->Signature(), Engine->Funcs().Find("WriteVecCSV")->Signature());
}

}  // namespace
