// Compiling whole texts: programs run once and leave nothing behind,
// libraries stay loaded, and what a failed text leaves.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Lib.h"
#include "tests/engine/ProgramFixture.h"
#include "tests/runtime/TempFolder.h"

namespace {

// Adds the engine's library count to the program fixture. A test reads it before and after a text,
// and an unchanged count shows that a run or a failure left no library behind.
class XBuilderProgramsTest : public ProgramFixture {
protected:
  int LibraryCount() const { return Engine->Libs().Count(); }
};

TEST_F(XBuilderProgramsTest, AProgramRunsAndLeavesNoLibrary) {
  int before = LibraryCount();
  EXPECT_EQ(Texts("var i : Integer; begin i := 2; Write(i * i) end."), std::vector<std::string>{"4"});
  EXPECT_TRUE(Compiled);
  EXPECT_EQ(LibraryCount(), before);
  // The variable was declared inside the program, so it must vanish together with the program's
  // library.
  EXPECT_EQ(Engine->FindVariable("i"), nullptr);
  EXPECT_EQ(Engine->CurLib, nullptr);
  EXPECT_FALSE(Engine->IsRunning());
}

// The number in the first message depends on how many programs ran before, so it is read from the
// text and the next one must be exactly one higher. If the first reads 2, the second must read 3.
TEST_F(XBuilderProgramsTest, UnnamedProgramsAreNumberedInTurn) {
  Run("begin end.");
  std::string first = Run("begin x := 1 end.").at(0).Text;
  std::string second = Run("begin x := 1 end.").at(0).Text;
  int n = -1;
  // sscanf counts conversions only, so 1 means that the text up to the number matched. The ending
  // is checked by the full comparison on the next line.
  ASSERT_EQ(std::sscanf(first.c_str(), "Unknown identifier \"x\" in \"_Untitled_%d\" at [1:7] ", &n), 1) << first;
  EXPECT_EQ(second, "Unknown identifier \"x\" in \"_Untitled_" + std::to_string(n + 1) + "\" at [1:7] ");
}

TEST_F(XBuilderProgramsTest, AFailedProgramLeavesNoLibraryAndAnswersFalse) {
  int before = LibraryCount();
  // The expected text has n where the message carries the changing number of an unnamed program.
  EXPECT_EQ(Error("var y : Integer; begin x := 1 end."), "Unknown identifier \"x\" in \"_Untitled_n\" at [1:24] ");
  EXPECT_FALSE(Compiled);
  EXPECT_EQ(LibraryCount(), before);
  EXPECT_EQ(Engine->FindVariable("y"), nullptr);
}

TEST_F(XBuilderProgramsTest, ANamedProgramUsesItsNameAsLibrary) {
  EXPECT_EQ(Error("program Demo; begin x := 1 end."), "Unknown identifier \"x\" in \"Demo\" at [1:21] ");
  EXPECT_EQ(Engine->FindLibrary("Demo"), nullptr);
  // The failed text used the same name, so this run also shows that the failure left the name
  // free.
  EXPECT_EQ(Texts("program Demo; begin Write('again') end."), std::vector<std::string>{"again"});
}

TEST_F(XBuilderProgramsTest, ALibraryStaysLoadedAndIsReplacedByItsNextText) {
  EXPECT_EQ(Run("library L; const a = 1; end."),
            (std::vector<TLine>{{"Library \"L\" loaded successfully", lkInfo, 0}}));
  EXPECT_TRUE(Compiled);
  ASSERT_NE(Engine->FindLibrary("L"), nullptr);
  EXPECT_EQ(Result("a"), "1");
  // Library names ignore case: "l" replaces "L", and the constant a goes with the old text. The
  // replacement stands last in the list and carries the new spelling.
  Run("library l; const b = 2; end.");
  EXPECT_TRUE(Compiled);
  EXPECT_EQ(Engine->FindVariable("a"), nullptr);
  EXPECT_EQ(Result("b"), "2");
  EXPECT_EQ(Engine->Libs().Get(LibraryCount() - 1)->Name(), "l");
}

TEST_F(XBuilderProgramsTest, LibrariesLoadWithTheirDeclarationsAndBlock) {
  const char* texts[] = {
      "library L; end.",
      "library L; type T = (x, y); end.",
      "library L; uses System, Math; end.",
      "library L; var n : Integer; begin n := 5 end.",
  };
  // Each text reuses the name L, so each load after the first also replaces the library before it.
  // Only the last one declares n, and 5 shows that its block ran during the load.
  for (const char* text : texts) {
    Run(text);
    EXPECT_TRUE(Compiled) << text;
  }
  EXPECT_EQ(Result("n"), "5");
}

TEST_F(XBuilderProgramsTest, AProgramNamedAfterALibraryLeavesItAlone) {
  Run("library L; const a = 1; end.");
  // Unlike a library text, a program may not take over a loaded library's name. The position 1:9
  // is that of the name, after the eight characters of "program ".
  EXPECT_EQ(Error("program L; begin end."), "Program name \"L\" is redefined at [1:9] ");
  EXPECT_FALSE(Compiled);
  EXPECT_EQ(Result("a"), "1");
  EXPECT_EQ(Error("program System; begin end."), "Program name \"System\" is redefined at [1:9] ");
}

TEST_F(XBuilderProgramsTest, BuiltInLibrariesCannotBeReplaced) {
  int before = LibraryCount();
  EXPECT_EQ(Error("library System; end."), "Library name \"System\" is redefined at [1:9] ");
  // The workspace is refused like System, and a different case does not get round the check.
  EXPECT_EQ(Error("library workspace; end."), "Library name \"workspace\" is redefined at [1:9] ");
  EXPECT_EQ(LibraryCount(), before);
  EXPECT_EQ(Result("Pi > 3"), "True");
}

TEST_F(XBuilderProgramsTest, AFailedLibraryIsRemovedAndTheWorkspaceStays) {
  // The option is on only while w is made. The count is taken after that, so it covers the failed
  // library alone.
  Engine->SetOption(0, true);
  Eval("w := 1");
  Engine->SetOption(0, false);
  ASSERT_NE(Engine->FindVariable("w"), nullptr);
  int before = LibraryCount();
  // The text fails after v is declared, at the condition in column 38, so a partly built library
  // has to be taken away again.
  EXPECT_EQ(Error("library L; var v : Integer; begin if 1 then v := 2 end."),
            "Boolean expression expected in \"L\" at [1:38] ");
  EXPECT_FALSE(Compiled);
  EXPECT_EQ(LibraryCount(), before);
  EXPECT_EQ(Engine->FindVariable("v"), nullptr);
  EXPECT_NE(Engine->FindVariable("w"), nullptr);
}

TEST_F(XBuilderProgramsTest, ALibraryBlocksRunTimeErrorsDoNotStopTheLoad) {
  // The block fails at run time, when the index 2 leaves the range 1..1. The error line comes
  // first, yet the load is still reported and counts as a success, unlike a compile error.
  EXPECT_EQ(Texts("library L; var a : array [1..1] of Integer; begin a[2] := 1 end."),
            (std::vector<std::string>{"Array index = 2 is out of range in \"L\" at [1:53] ",
                                      "Library \"L\" loaded successfully"}));
  EXPECT_TRUE(Compiled);
}

TEST_F(XBuilderProgramsTest, UsesWantsLoadedLibraries) {
  // The position is that of the library's name in the uses clause, not of the clause itself.
  EXPECT_EQ(Error("uses Nowhere; begin end."), "Library \"Nowhere\" is not loaded in \"_Untitled_n\" at [1:6] ");
  Run("uses Math, InOut; begin end.");
  EXPECT_TRUE(Compiled);
}

TEST_F(XBuilderProgramsTest, OuterLevelsRefuseWhatDoesNotBelong) {
  // An end of text is reported one column past the last character: "begin end" has nine, so column
  // 10. A missing semicolon after a library's name is reported in "L", while after a program's
  // name the message names no library.
  const struct {
    const char* Text;
    const char* Error;
  } cases[] = {
      {"begin end", "Symbol \".\" is expected but <EOF> is found in \"_Untitled_n\" at [1:10] "},
      {"const a = 1;", "Identifier \"begin\" is expected but <EOF> is found in \"_Untitled_n\" at [1:13] "},
      {"x; begin end.", "Unexpected identifier \"x\" in \"_Untitled_n\" at [1:1] "},
      {"5; begin end.", "Unexpected symbol \"5\" in \"_Untitled_n\" at [1:1] "},
      {"library; end.", "Identifier is expected but Symbol \";\" is found at [1:8] "},
      {"library L end.", "Symbol \";\" is expected but Identifier \"end\" is found in \"L\" at [1:11] "},
      {"program P begin end.", "Symbol \";\" is expected but Identifier \"begin\" is found at [1:11] "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Error(c.Text), c.Error) << c.Text;
  }
}

TEST_F(XBuilderProgramsTest, TextAfterTheFinalDotIsNotRead) {
  // The question mark would have to be reported if the compiler looked past the dot.
  EXPECT_EQ(Texts("begin Write(1) end. ? anything"), std::vector<std::string>{"1"});
  EXPECT_TRUE(Compiled);
}

TEST_F(XBuilderProgramsTest, NothingToCompile) {
  EXPECT_EQ(Run(""), (std::vector<TLine>{{"Nothing to compile", lkWarning, 0}}));
  EXPECT_FALSE(Compiled);
  EXPECT_FALSE(Engine->IsRunning());
}

TEST_F(XBuilderProgramsTest, ATextIsRefusedSilentlyWhileARunIsInProgress) {
  // Starts as true, so that only a refused call from the pump can turn it false.
  bool nested = true;
  // The pump runs while the loop is executing. It tries to compile a second text, then aborts, so
  // the loop does not have to count to 100000000. The warning is the only line, which shows that
  // the refusal wrote nothing.
  SetMessagePump([&] {
    nested = Engine->CompileText("begin Write('nested') end.");
    Engine->Abort();
  });
  EXPECT_EQ(Texts("var i : Integer; begin for i := 1 to 100000000 do i := i end."),
            std::vector<std::string>{"Execution terminated"});
  EXPECT_FALSE(nested);
}

TEST_F(XBuilderProgramsTest, ClientsHearOfEveryCompiledText) {
  auto client = MakeCounted<TCountingClient>();
  Engine->AddDataClient(client);
  Run("library L; end.");
  // One notice arrives for each text, whether it leaves a library or, like the program below,
  // nothing.
  EXPECT_EQ(client->Updates, std::vector<std::uint8_t>{dcEverything});
  client->Updates.clear();
  Run("begin end.");
  EXPECT_EQ(client->Updates, std::vector<std::uint8_t>{dcEverything});
}

TEST_F(XBuilderProgramsTest, CompileFileRunsTheFilesText) {
  const TempFolder folder;
  const std::string path = folder / "compile_file_test.tarn";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // engine opens the file.
  std::ofstream(path) << "begin Write('from file') end.";
  Sink->Lines.clear();
  EXPECT_TRUE(Engine->CompileFile(path));
  EXPECT_EQ(Sink->Lines, (std::vector<TLine>{{"from file", lkOutput, 0}}));
  std::remove(path.c_str());
  Sink->Lines.clear();
  // A file that is gone and, below, a path that names a folder both answer false. The missing file
  // writes no line either.
  EXPECT_FALSE(Engine->CompileFile(path));
  EXPECT_TRUE(Sink->Lines.empty());
  EXPECT_FALSE(Engine->CompileFile(folder.Path().string()));
}

// A fault that leaves the engine takes the program's library with it, so
// that the program can run again.
TEST_F(XBuilderProgramsTest, AFaultLeavesNoLibraryAndReleasesTheEngine) {
  int before = LibraryCount();
  // The variable holds the largest 64-bit integer, so Inc overflows and the exception leaves
  // CompileText instead of becoming an error line.
  const char* text = "program Faulty; var i : Integer; begin i := 9223372036854775807; Inc(i) end.";
  EXPECT_THROW(Engine->CompileText(text), EIntOverflow);
  EXPECT_EQ(LibraryCount(), before);
  EXPECT_FALSE(Engine->IsRunning());
  EXPECT_EQ(Engine->CurLib, nullptr);
  // A library left under the name Faulty would have the second run refused as a redefinition,
  // without the exception.
  EXPECT_THROW(Engine->CompileText(text), EIntOverflow);
}

}  // namespace
