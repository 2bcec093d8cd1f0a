#include "libraries/Callback.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "engine/RunState.h"
#include "libraries/PlotTargets.h"
#include "tests/libraries/CallbackEngine.h"

namespace {

class Callbacks : public CallbackEngine {
protected:
  ~Callbacks() override { SetMessagePump(nullptr); }

  // A local of the routine that every run counts up; its initial value is 0.
  static TBaseVar& AddCounter(TTestFunc& routine) {
    return static_cast<TBaseVar&>(
        *routine.Locals().Add(MakeVar("runs", BaseKind(kcInteger), false, TValue::Integer(0), routine.Lib())));
  }
  static std::int64_t CountUp(TBaseVar& counter) {
    const std::int64_t runs = counter.GetValue().AsInt() + 1;
    counter.SetValue(TValue::Integer(runs));
    return runs;
  }
};

// A 2D graph window for the time of a test, which takes every plot and shows nothing.
class TPlotTargetStandIn {
public:
  TPlotTargetStandIn() { SetPlotTarget(pwGraph2D, MakeCounted<TTarget>()); }
  ~TPlotTargetStandIn() { SetPlotTarget(pwGraph2D, nullptr); }

private:
  class TTarget final : public IPlotTarget {
  public:
    void Show(TPlot&) override {}
  };
};

}  // namespace

TEST_F(Callbacks, AnEmptyRoutineVariableIsRefused) {
  for (const char* kind : {"TMathFunc", "TDiffFunc", "TVecFunc"})
    ASSERT_NE(Engine->AddVariable(std::string("no") + kind, Engine->Kinds().FindKind(kind)), nullptr);
  for (const char* line : {
           "Integrate(noTMathFunc, 0, 1)",
           "DSolve(noTDiffFunc, {1}, 0, 1)",
           "GoldenSearch(noTMathFunc, {0, 1})",
           "SimplexSearch(noTVecFunc, {1}, {})",
           "SimAnnealing(noTVecFunc, {1}, {0}, {2}, {})",
       })
    EXPECT_EQ(ErrorsOf(line), "Function is empty at [1:1] ") << line;
}

TEST_F(Callbacks, ARunningRoutineIsNotEnteredAgain) {
  // Self, while it runs, asks Integrate to run Self.
  TFunc* integrate = Engine->Funcs().Find("Integrate");
  TTestFunc& self = AddRoutine("Self", "TMathFunc", [&](TTestFunc& routine, TSourcePos pos) {
    const std::unique_ptr<TVar> from = MakeVar("", BaseKind(kcReal), false, TValue::Real(0), nullptr);
    const std::unique_ptr<TVar> to = MakeVar("", BaseKind(kcReal), false, TValue::Real(1), nullptr);
    const std::array<TVar*, 3> args{Engine->FindVariable(routine.Name()), from.get(), to.get()};
    return integrate->CallDirect(args, pos);
  });
  EXPECT_EQ(ErrorsOf("Self(1)"), "Reentering in \"Self\" attempted at [1:1] ");
  EXPECT_EQ(self.Calls, 1);
  EXPECT_FALSE(self.Busy());
  // The refused routine is free again.
  EXPECT_EQ(ErrorsOf("Integrate(Sqr, 0, 1)"), "");
}

TEST_F(Callbacks, IntegrandsKeepTheirLocalsAndObjectivesStartAfresh) {
  TBaseVar* integrandRuns = nullptr;
  TTestFunc& integrand = AddRoutine("Integrand", "TMathFunc", [&](TTestFunc& routine, TSourcePos) {
    SetResult(routine, TValue::Real(CountUp(*integrandRuns)));
    return true;
  });
  integrandRuns = &AddCounter(integrand);
  std::set<std::int64_t> objectiveRuns;
  TTestFunc& objective = AddRoutine("Objective", "TMathFunc", [&](TTestFunc& routine, TSourcePos) {
    const long double x = RealArg(routine, 0);
    objectiveRuns.insert(CountUp(*static_cast<TBaseVar*>(routine.Locals().Find("runs"))));
    SetResult(routine, TValue::Real((x - 1) * (x - 1)));
    return true;
  });
  AddCounter(objective);
  EXPECT_EQ(ErrorsOf("Integrate(Integrand, 0, 1)"), "");
  EXPECT_EQ(integrandRuns->GetValue().AsInt(), integrand.Calls);
  EXPECT_EQ(ErrorsOf("GoldenSearch(Objective, {0, 3})"), "");
  EXPECT_EQ(objectiveRuns, std::set<std::int64_t>{1});
}

// The windows' handlers run while a routine runs (a script's statements let
// them through): a line typed at the console meanwhile is refused with its
// own error line, which is no error of the routine's run.
TEST_F(Callbacks, ALineRefusedMeanwhileIsNoErrorOfTheRun) {
  bool inRun = false, refused = false;
  SetMessagePump([&] {
    if (!inRun || refused) return;
    refused = true;
    TVariant value;
    Engine->Evaluate("1+1", false, true, -1, value);
  });
  AddRoutine("Pumping", "TMathFunc", [&](TTestFunc& self, TSourcePos) {
    inRun = true;
    while (!refused) ProcessMessages();
    inRun = false;
    SetResult(self, TValue::Real(RealArg(self, 0)));
    return true;
  });
  EXPECT_EQ(Eval("Integrate(Pumping, 0, 1)"), "Reentrace attempted|0.5");
}

TEST_F(Callbacks, TheArgumentVectorIsMadeOnce) {
  std::set<const TVar*> firstElements;
  AddRoutine("Recorded", "TVecFunc", [&](TTestFunc& routine, TSourcePos) {
    const TArrVar& v = ArrArg(routine, 0);
    firstElements.insert(v.ElemAt(0));
    SetResult(routine, TValue::Real(RealAt(v, 0) * RealAt(v, 0) + RealAt(v, 1) * RealAt(v, 1)));
    return true;
  });
  EXPECT_EQ(ErrorsOf("SimplexSearch(Recorded, {1, 1}, {})"), "");
  EXPECT_EQ(firstElements.size(), 1u);
}

// Every routine that runs a routine of the script: whether that routine's
// locals start at zero at each run (Sum, Prod and the minimisers) or keep
// their values from run to run (Integrate, DSolve, Apply and the plots); and
// a run that fails, here the second: it ends at its first error, three
// calls deep, so that error's line is the only one, and the call fails;
// Apply leaves the element of that run as it was, the earlier ones changed.
TEST_F(Callbacks, RoutinesRunAScriptRoutineByOneRuleOfLocalsAndFailures) {
  const TPlotTargetStandIn plots;
  const std::string routines = R"(program Runs;
var a : array [1..3] of Real;
    Seen, Runs, FailAt : Integer;
    W : Vector;
procedure Fail;
begin
  a[4] := 0;
  a[5] := 0
end;
procedure Tally(c : Integer);
begin
  if c > Seen then Seen := c;
  Runs := Runs + 1;
  if Runs = FailAt then begin Fail(); a[6] := 0 end
end;
function F(x : Real) : Real;
var c : Integer;
begin
  c := c + 1; Tally(c);
  Result := Sqr(x - 1)
end;
function G(V : Vector) : Real;
var c : Integer;
begin
  c := c + 1; Tally(c);
  Result := Sqr(V[1] - 1) + Sqr(V[2] + 1)
end;
procedure D(Y : Vector; X : Real; var DY : Vector);
var c : Integer;
begin
  c := c + 1; Tally(c);
  DY[1] := 1
end;
procedure Twice(var x : Real);
var c : Integer;
begin
  c := c + 1; x := 2 * x; Tally(c)
end;
function H(x : Real) : Real;
begin
  Result := Integrate(F, 0, x); Result := Result + Integrate(F, 0, 1)
end;
begin
)";
  enum class TLocals { Reset, Kept, NotCounted };
  const struct {
    const char* Statement;
    TLocals Locals;
    const char* AfterFailure;  // the lines after the failed run's error line
  } cases[] = {
      {"Write(Sum(F, {1, 3}))", TLocals::Reset, ""},
      {"Write(Prod(F, {1, 3}))", TLocals::Reset, ""},
      {"Write(Integrate(F, 0, 2))", TLocals::Kept, ""},
      {"Write(DSolve(D, {0}, 0, 1, 0.5))", TLocals::Kept, ""},
      {"Write(GoldenSearch(F, {0, 3}))", TLocals::Reset, ""},
      {"Write(SimplexSearch(G, {0, 0}, {}))", TLocals::Reset, ""},
      {"Write(SimAnnealing(G, {0, 0}, {-2, -2}, {2, 2}, {3}))", TLocals::Reset, ""},
      {"W := {1, 2, 3}; Apply(F, W); Write(W)", TLocals::Kept, "{0, 2, 3}"},
      {"W := {1, 2, 3}; Apply(Twice, W); Write(W)", TLocals::Kept, "{2, 2, 3}"},
      // The failed sample is a gap; the curve is plotted all the same.
      {"Plot(F, {0, 2, 5})", TLocals::Kept, ""},
      // Sum runs H, which fails in the run of F that Integrate makes.
      {"Write(Sum(H, {1, 3}))", TLocals::NotCounted, ""},
  };
  auto run = [&](const char* statement, int failAt) {
    Sink->Lines.clear();
    Engine->CompileText(routines + "FailAt := " + std::to_string(failAt) + "; " + statement +
                        "; Write(Seen)\nend.");
  };
  const std::string failedRun = "Array index = 4 is out of range in \"Runs\" at [7:5] ";
  for (const auto& c : cases) {
    run(c.Statement, 0);
    const std::int64_t seen = std::stoll(Sink->Lines.back().Text);
    if (c.Locals != TLocals::NotCounted) {
      EXPECT_EQ(seen > 1, c.Locals == TLocals::Kept) << c.Statement << ": the local counted up to " << seen;
    }
    run(c.Statement, 2);
    Sink->Lines.pop_back();
    EXPECT_EQ(LinesText(), failedRun + (*c.AfterFailure ? "|" : "") + c.AfterFailure) << c.Statement;
  }
}
