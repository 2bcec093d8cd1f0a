/*
 * Checks RunExportRoutine and RunImportRoutine, which move one variable to or from a data source
 * by running a read or write routine found by name. The tests compare the returned flag, the file
 * or variable afterwards, and the messages. A failed export must leave the old file, and a failed
 * import must leave the old value, or no variable if it had to make one. Aborted transfers follow
 * the same rule, with the abort raised from the message pump while the routine is busy.
 */
#include "libraries/ImpExpRunners.h"

#include <functional>
#include <string>

#include "engine/Func.h"
#include "engine/RunState.h"
#include "engine/VarText.h"
#include "libraries/WorkStatus.h"
#include "tests/libraries/DataFileEngine.h"
#include "tests/runtime/FileSizeLimit.h"

namespace {

class ImpExpRunners : public DataFileEngine {
protected:
  // Tests of failed imports expect this value back, and exports expect it in the file, so changing
  // it changes their expected texts.
  ImpExpRunners() { Eval("v := {1, 2.5}"); }

  TFunc* Routine(const char* name) const { return Engine->Funcs().Find(name); }
  std::string Spec(const std::string& name) const { return "file://" + Path(name); }
  std::string TextOf(const char* name) { return VarToText(Engine->FindVariable(name), true, false); }
};

TEST_F(ImpExpRunners, ExportRunsTheRoutineOnTheVariable) {
  EXPECT_TRUE(RunExportRoutine(Spec("v.txt"), Engine->FindVariable("v"), Routine("WriteVector")));
  EXPECT_EQ(FileText("v.txt"), "{1,2.5}");
  // An empty vector is no CSV export: the old file stays.
  Eval("e := {}");
  WriteFile("e.txt", "old");
  EXPECT_FALSE(RunExportRoutine(Spec("e.txt"), Engine->FindVariable("e"), Routine("WriteVecCSV")));
  EXPECT_EQ(FileText("e.txt"), "old");
  EXPECT_EQ(Sink->Lines.back().Text, "File \"" + Path("e.txt") + "\" left as it was: a write to it failed");
}

TEST_F(ImpExpRunners, AnExportThatCannotBeCompletedFailsAndKeepsTheOldFile) {
  WriteFile("v.txt", "old");
  {
    // The limit is confined to this block so that it covers the export and nothing after it.
    TFileSizeLimit full(0);
    EXPECT_FALSE(RunExportRoutine(Spec("v.txt"), Engine->FindVariable("v"), Routine("WriteVector")));
  }
  EXPECT_EQ(Sink->Lines.back().Text, "Cannot write file \"" + Path("v.txt") + "\": File too large");
  EXPECT_EQ(FileText("v.txt"), "old");
}

TEST_F(ImpExpRunners, ImportMakesTheVariableItIsNotGiven) {
  WriteFile("m.txt", "1\t2\n3\t4");
  std::vector<std::string> status;
  SetWorkStatusHandler([&status](const std::string& text) { status.push_back(text); });
  // A null target asks the import to make the variable under the given name and to hand it back
  // through this pointer.
  TVar* target = nullptr;
  EXPECT_TRUE(RunImportRoutine("m", Spec("m.txt"), target, Routine("ReadMatCSV")));
  // The handler refers to the local status, so it is removed before that vector goes out of scope.
  SetWorkStatusHandler(nullptr);
  EXPECT_EQ(target, Engine->FindVariable("m"));
  EXPECT_EQ(TextOf("m"), "{{1, 2}, {3, 4}}");
  EXPECT_EQ(status.back(), " Matrix [2:2] successfully imported");
}

TEST_F(ImpExpRunners, ImportReplacesTheValueOfAGivenVariable) {
  WriteFile("v.txt", "{3,4,5}");
  TVar* target = Engine->FindVariable("v");
  EXPECT_TRUE(RunImportRoutine("v", Spec("v.txt"), target, Routine("ReadVector")));
  EXPECT_EQ(target, Engine->FindVariable("v"));
  EXPECT_EQ(TextOf("v"), "{3, 4, 5}");
}

TEST_F(ImpExpRunners, AFailedImportKeepsAGivenVariable) {
  // The first element is good and the second is not, so an import that filled v while reading
  // would show up as a changed value.
  WriteFile("bad.txt", "{1,x}");
  TVar* target = Engine->FindVariable("v");
  EXPECT_FALSE(RunImportRoutine("v", Spec("bad.txt"), target, Routine("ReadVector")));
  EXPECT_EQ(target, Engine->FindVariable("v"));
  EXPECT_EQ(TextOf("v"), "{1, 2.5}");
}

TEST_F(ImpExpRunners, AFailedImportDeletesTheVariableItMade) {
  WriteFile("bad.txt", "{1,x}");
  TVar* target = nullptr;
  EXPECT_FALSE(RunImportRoutine("w", Spec("bad.txt"), target, Routine("ReadVector")));
  // The caller's pointer must be null again, or it would point at the deleted variable.
  EXPECT_EQ(target, nullptr);
  EXPECT_EQ(Engine->FindVariable("w"), nullptr);
}

// A routine of a script's that writes some of its value and then fails
// leaves the file it would replace as it was, and says so.
TEST_F(ImpExpRunners, AnExportThatFailsKeepsTheOldFile) {
  Engine->CompileText(
      "library Half;\n"
      "function WriteHalf(h : Integer; v : Vector) : Boolean; varexport;\n"
      "begin WriteStr(h, 'half'); Result := False end;\n"
      "end.");
  WriteFile("v.txt", "old");
  // Dropping what the compilation may have reported leaves the export's own lines for the exact
  // comparison below.
  Sink->Lines.clear();
  EXPECT_FALSE(RunExportRoutine(Spec("v.txt"), Engine->FindVariable("v"), Routine("WriteHalf")));
  EXPECT_EQ(FileText("v.txt"), "old");
  EXPECT_EQ(LinesText(), "File \"" + Path("v.txt") + "\" left as it was: a write to it failed");
}

// The abort of a run ends with it: the workspace's transfers after it
// move every value (the CSV routines check for an abort as they go).
TEST_F(ImpExpRunners, TransfersAfterAnAbortedRunMoveTheValues) {
  EXPECT_EQ(EvalAbortingIn("MakeVec", "MakeVec(3000000, 1)"), "Execution terminated");
  // The old file holds other numbers than v, so an export that moved nothing could not pass.
  WriteFile("v.csv", "1.5 2.5 3.5");
  EXPECT_TRUE(RunExportRoutine(Spec("v.csv"), Engine->FindVariable("v"), Routine("WriteVecCSV")));
  EXPECT_EQ(FileText("v.csv"), "1\n2.5");
  WriteFile("w.csv", "4 5 6");
  TVar* target = Engine->FindVariable("v");
  EXPECT_TRUE(RunImportRoutine("v", Spec("w.csv"), target, Routine("ReadVecCSV")));
  EXPECT_EQ(TextOf("v"), "{4, 5, 6}");
}

// A transfer that runs as a run of its own (the workspace's), stopped by
// an abort once its routine lets messages through.
class StoppedTransfers : public ImpExpRunners {
protected:
  // The file is long so that ReadVecCSV is still at work when it lets messages through; with a
  // short one the routine could finish before any abort.
  StoppedTransfers() {
    std::string values;
    for (int i = 0; i < 300000; ++i) values += "2\n";
    WriteFile("long.csv", values);
  }
  // The pump holds this fixture's address, so it must not outlive it.
  ~StoppedTransfers() override { SetMessagePump(nullptr); }

  // Runs transfer as a run, aborted while routine runs; its result.
  bool RunStopped(const char* routine, const std::function<bool()>& transfer) {
    TFunc* func = Routine(routine);
    SetMessagePump([this, func] {
      // Busy holds the abort back until the routine itself is running, and the test of AbortFlag
      // keeps later pump calls from aborting again.
      if (func->Busy() && !AbortFlag) Engine->Abort();
    });
    Sink->Lines.clear();
    // Starting from true means that a transfer that was never run fails the callers' EXPECT_FALSE.
    bool done = true;
    // Running the transfer as an event makes it a run of its own, so the abort ends with it and
    // does not reach the next transfer.
    RunAsEvent([&] { done = transfer(); });
    return done;
  }
};

TEST_F(StoppedTransfers, AStoppedExportKeepsTheFileItWouldReplace) {
  Eval("long := MakeVec(300000, 1.5)");
  WriteFile("out.csv", "old");
  EXPECT_FALSE(RunStopped("WriteVecCSV", [this] {
    return RunExportRoutine(Spec("out.csv"), Engine->FindVariable("long"), Routine("WriteVecCSV"));
  }));
  EXPECT_EQ(FileText("out.csv"), "old");
  // The line about the file comes before the one that ends the run; LinesText joins them with a
  // bar.
  EXPECT_EQ(LinesText(), "File \"" + Path("out.csv") + "\" left as it was: the run was aborted|Execution terminated");
  EXPECT_FALSE(AbortFlag) << "the abort ended with the export";
}

TEST_F(StoppedTransfers, AStoppedImportKeepsTheVariableOrMakesNone) {
  TVar* target = Engine->FindVariable("v");
  EXPECT_FALSE(RunStopped("ReadVecCSV", [&] {
    return RunImportRoutine("v", Spec("long.csv"), target, Routine("ReadVecCSV"));
  }));
  EXPECT_EQ(TextOf("v"), "{1, 2.5}");
  EXPECT_EQ(LinesText(), "Execution terminated");
  // The second import has to make its variable, so the abort must leave neither w nor a pointer to
  // it.
  TVar* made = nullptr;
  EXPECT_FALSE(RunStopped("ReadVecCSV", [&] {
    return RunImportRoutine("w", Spec("long.csv"), made, Routine("ReadVecCSV"));
  }));
  EXPECT_EQ(made, nullptr);
  EXPECT_EQ(Engine->FindVariable("w"), nullptr);
  EXPECT_EQ(LinesText(), "Execution terminated");
}

TEST_F(ImpExpRunners, NothingRunsWithoutSourceOrVariable) {
  TVar* target = nullptr;
  Sink->Lines.clear();
  EXPECT_FALSE(RunImportRoutine("w", Spec("missing.txt"), target, Routine("ReadVector")));
  EXPECT_EQ(LinesText(), "Cannot open file \"" + Path("missing.txt") + "\": No such file or directory");
  EXPECT_EQ(Engine->FindVariable("w"), nullptr);
  // A name another library uses.
  WriteFile("v.txt", "{3}");
  Sink->Lines.clear();
  // The failed import above left target null, so this one also has to make a variable, and the
  // name is already taken.
  EXPECT_FALSE(RunImportRoutine("Pi", Spec("v.txt"), target, Routine("ReadVector")));
  EXPECT_EQ(target, nullptr);
  EXPECT_EQ(LinesText(), "Variable named \"Pi\" already exists");
  // The scheme of this source is unknown; only the returned flag is checked.
  EXPECT_FALSE(RunExportRoutine("xyz://a", Engine->FindVariable("v"), Routine("WriteVector")));
}

}  // namespace
