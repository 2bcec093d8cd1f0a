/*
 * Runs Sum and Prod over a range vector of first value, last value and optional step, mostly with
 * a probe function that counts its calls. A test can give the probe a body that fails, throws,
 * calls back into the engine or asks for an abort. The count then shows how many terms ran before
 * the loop ended, which the error text alone would not tell.
 */
#include "libraries/RangeRoutine.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/ArrVar.h"
#include "engine/Kind.h"
#include "engine/RunFlags.h"
#include "engine/ScalarArith.h"
#include "tests/libraries/MathEngine.h"

namespace {

// A TMathFunc of the test's making: Probe(x) runs Body on x, and is x when
// Body leaves Result alone.
class TProbe final : public TFunc {
public:
  using TBody = std::function<bool(long double x, TSourcePos pos)>;

  TProbe(TFuncKind* signature, TLib* lib) : TFunc("Probe", signature, lib) {}

  bool Execute(TSourcePos pos) override {
    const long double x = RealOperand(GetArgValue(0));
    // Counted before Body runs, so a call that fails or throws is included and Body sees its own
    // number, 1 for the first.
    ++Calls;
    static_cast<TBaseVar*>(ResultVariable())->SetValue(TValue::Real(x));
    return Body ? Body(x, pos) : true;
  }

  TBody Body;
  int Calls = 0;
};

class RangeRoutines : public MathEngine {
protected:
  RangeRoutines() {
    auto* signature = static_cast<TFuncKind*>(Engine.Kinds().FindKind("TMathFunc"));
    Probe = static_cast<TProbe*>(
        Engine.RegisterFunc(std::make_unique<TProbe>(signature, Engine.FindLibrary(WorkspaceLibName)), frPlain));
  }
  // The abort test sets this flag; clearing it here keeps it from ending evaluations in a later
  // test.
  ~RangeRoutines() override { AbortFlag = false; }

  // Owned by the engine, which took the unique_ptr; the fixture only borrows it.
  TProbe* Probe;
};

}  // namespace

TEST_F(RangeRoutines, SumsAndProductsOverTheRange) {
  // Both ends are included and the step is 1 when left out: {1, 2, 0.25} gives 1 + 1.25 + 1.5 +
  // 1.75 + 2 = 7.5. With {1, 3, 5, 99} only the term 1 fits and the fourth element has no effect.
  // A first value above the last gives the empty sum 0 or the empty product 1.
  const struct {
    const char* Line;
    long double Expected;
  } cases[] = {
      {"Sum(Probe, {1, 10})", 55},       {"Prod(Probe, {1, 5})", 120},
      {"Sum(Probe, {1, 0})", 0},         {"Prod(Probe, {1, 0})", 1},
      {"Sum(Probe, {1, 2, 0.25})", 7.5L}, {"Sum(Probe, {1, 3, 5, 99})", 1},
      {"Sum(Probe, {5, 1, -1})", 0},     {"Sum(Abs, {-2, 2})", 6},
      {"Prod(Sqr, {1, 3})", 36},
  };
  for (const auto& c : cases) EXPECT_EQ(Real(c.Line), c.Expected) << c.Line;
}

TEST_F(RangeRoutines, BadRangesAreRefusedBeforeAnyTerm) {
  // A step is refused only when the range has terms: {1, 5, -1} fails here, while {5, 1, -1} is
  // simply empty and sums to 0.
  const struct {
    const char* Line;
    const char* Message;
  } cases[] = {
      {"Sum(Probe, {1})", "Range vector must have at least 2 elements at [1:1] "},
      {"Prod(Probe, {1, 5, 0})", "Range step must be positive at [1:1] "},
      {"Sum(Probe, {1, 5, -1})", "Range step must be positive at [1:1] "},
  };
  for (const auto& c : cases) EXPECT_EQ(Error(c.Line), c.Message) << c.Line;
  EXPECT_EQ(Probe->Calls, 0);
}

TEST_F(RangeRoutines, AStepThatNoLongerMovesIsRefused) {
  // Neighbouring 80-bit reals near 1e20 are 8 apart, so adding 1 gives 1e20 again and the loop
  // could not advance. The first term has run by then, hence one call.
  EXPECT_EQ(Error("Sum(Probe, {1e20, 2e20, 1})"), "Range step is too small at [1:1] ");
  EXPECT_EQ(Probe->Calls, 1);
}

TEST_F(RangeRoutines, TheFirstFailureOfFStopsTheLoop) {
  Probe->Body = [](long double x, TSourcePos) {
    if (x < 2) return true;
    ReportError("Bad point", NoPosition, nullptr);
    return false;
  };
  EXPECT_EQ(Error("Sum(Probe, {1, 5})"), "Bad point");
  EXPECT_EQ(Probe->Calls, 2);
  // A built-in run as F reports without a position.
  EXPECT_EQ(Error("Sum(Ln, {0, 2})"), "Ln argument must be positive");
  EXPECT_EQ(Error("Sum(Sqrt, {-2, 2})"), "Sqrt argument must be non-negative");
  EXPECT_EQ(Error("Prod(Ln, {0, 2})"), "Ln argument must be positive");
}

TEST_F(RangeRoutines, AFaultInFIsReportedAndStopsTheLoop) {
  // The exception thrown at x = 2 must come out as a reported error text, not leave the evaluation
  // as an exception.
  Probe->Body = [](long double x, TSourcePos) {
    if (x >= 2) throw EOverflow();
    return true;
  };
  EXPECT_EQ(Error("Prod(Probe, {1, 5})"), "Floating point overflow");
  EXPECT_EQ(Probe->Calls, 2);
}

TEST_F(RangeRoutines, AnEmptyRoutineVariableIsRefused) {
  // A new variable of a routine kind holds no routine until one is assigned.
  ASSERT_NE(Engine.AddVariable("g", Engine.Kinds().FindKind("TMathFunc")), nullptr);
  EXPECT_EQ(Error("Sum(g, {1, 2})"), "Function is empty at [1:1] ");
}

TEST_F(RangeRoutines, ARunningRoutineIsNotEnteredAgain) {
  // Probe, while it runs, asks Sum to run Probe.
  TFunc* sum = Engine.Funcs().Find("Sum");
  std::unique_ptr<TVar> range = MakeVar("", Engine.Kinds().FindKind("Vector"), false, NoneValue, nullptr);
  SetVecSize(static_cast<TArrVar&>(*range), 2, true);
  SetVecElem(static_cast<TArrVar&>(*range), 1, 1);
  SetVecElem(static_cast<TArrVar&>(*range), 2, 3);
  // Captures locals by reference, so this body may run only while the test's scope is alive. A
  // count of 1 at the end shows that Sum refused before running Probe a second time.
  Probe->Body = [&](long double, TSourcePos pos) {
    const std::array<TVar*, 2> args{Engine.FindVariable("Probe"), range.get()};
    return sum->CallDirect(args, pos);
  };
  // Refused when Sum enters it, at Sum's call, as Integrate refuses it.
  EXPECT_EQ(Error("Probe(1)"), "Reentering in \"Probe\" attempted at [1:1] ");
  EXPECT_EQ(Probe->Calls, 1);
}

TEST_F(RangeRoutines, AnAbortEndsTheLoopAtTheNextTerm) {
  Probe->Body = [&](long double, TSourcePos) {
    // The third term still completes; the flag is noticed before the fourth starts, and the
    // evaluation returns false.
    if (Probe->Calls == 3) AbortFlag = true;
    return true;
  };
  EXPECT_FALSE(Evaluate("Sum(Probe, {1, 1000})"));
  EXPECT_EQ(Probe->Calls, 3);
}
