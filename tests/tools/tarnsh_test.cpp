// tarnsh as its users see it: its output lines and its exit status.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/runtime/TempFolder.h"
#include "tests/runtime/TestWatchdog.h"
#include "tests/tools/TarnshRun.h"

namespace {

TEST(TarnshTest, PrintsEachEngineLineWithItsKindAndLevel) {
  TRun run = RunTarnsh("-e '2+3*4'");
  EXPECT_EQ(run.Output, "1:0:14\n");
  EXPECT_EQ(run.Status, 0);
}

TEST(TarnshTest, LinesShareOneWorkspaceAndListResults) {
  TRun run = RunTarnsh("-e 'y := {3}' -e 'y[1] * 2' -e 'ans + 1'");
  EXPECT_EQ(run.Output, "1:0:vector [1]\n6:1:-\n0:1:1 |  3\n6:1:-\n1:0:6\n1:0:7\n");
  EXPECT_EQ(run.Status, 0);
}

TEST(TarnshTest, AnErrorLineMakesTheStatusOne) {
  TRun run = RunTarnsh("-e x -e 1");
  EXPECT_EQ(run.Output, "5:0:Unknown identifier \"x\" at [1:1] \n1:0:1\n");
  EXPECT_EQ(run.Status, 1);
}

TEST(TarnshTest, ReadsLinesFromStandardInputWithoutArguments) {
  TRun run = RunTarnsh("", "a := 2\\n\\na * a\\n");
  EXPECT_EQ(run.Output, "1:0:2\n1:0:4\n");
  EXPECT_EQ(run.Status, 0);
}

// A folder used to end tarnsh with an uncaught exception from its stream.
TEST(TarnshTest, RefusesAProgramFileItCannotRead) {
  for (const std::string file : {"/nonexistent/program.tarn", PROGRAMS_DIR, ""}) {
    TRun run = RunTarnsh("'" + file + "'");
    EXPECT_EQ(run.Output, "tarnsh: cannot read " + file + "\n");
    EXPECT_EQ(run.Status, 2) << "file \"" << file << '"';
  }
}

// A program given as a process substitution runs; a file it opens that is
// a pipe (its standard input here) reads what the pipe's writer wrote.
TEST(TarnshTest, RunsAProcessSubstitutionThatReadsAPipe) {
  TempFolder folder;
  const std::string script = folder / "run.sh";
  std::ofstream(script) << "printf 'piped text\\n' | " << TARNSH_PATH << " <(printf '%s' \"var h : Integer; s : String; "
                        << "begin h := Open('file:///dev/stdin', omRead); ReadStr(h, s); Info(s) end.\") 2>&1\n";
  const TRun run = RunCommand("bash " + script);
  EXPECT_EQ(run.Output, "3:0:piped text\n");
  EXPECT_EQ(run.Status, 0);
}

// Under a limit of its address space, a string grown past it ends the run
// with an error line, as the console would show it.
TEST(TarnshTest, AValueGrownPastTheMemoryThereIsIsAnErrorLine) {
#ifdef QUANTREL_TESTS_SANITIZED
  GTEST_SKIP() << "the sanitizers' shadow memory does not fit an address space limit";
#else
  TempFolder folder;
  std::ofstream(folder / "grow.tarn") << "var s : String; begin s := 'x'; while true do s := s + s end.";
  TRun run = RunTarnsh("'" + (folder / "grow.tarn") + "'", "", "ulimit -v 300000");
  EXPECT_EQ(run.Output, "5:0:Out of memory\n");
  EXPECT_EQ(run.Status, 1);
#endif
}

TEST(TarnshTest, RefusesACommandLineItDoesNotKnow) {
  EXPECT_EQ(RunTarnsh("-e").Status, 2);
  EXPECT_EQ(RunTarnsh("-x 1").Status, 2);
}

}  // namespace
