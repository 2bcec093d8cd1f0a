/*
 * Checks Integrate on built-in and test-made integrands: the value and its sign, the convergence
 * warning, the number of function calls, and how failures and overflow end the call.
 * AddRealFunction and AddRoutine register C++ callbacks under a name that the evaluated line then
 * passes to Integrate, so registration has to come first. The references they return let a test
 * read the call count afterwards.
 */
#include "libraries/IntegrateNF.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/libraries/CallbackEngine.h"
#include "tests/libraries/RealNear.h"
#include "tests/Numbers.h"

namespace {

using Integrate = CallbackEngine;


}  // namespace

TEST_F(Integrate, ConvergesToTheIntegralWithItsSign) {
  AddRealFunction("Linear", [](long double x) { return x; });
  // Agrees with itself on the first few levels' points: 1 at every multiple of 1/8.
  AddRealFunction("Ripple", [](long double x) { return 1 + std::pow(std::sin(4 * Pi * x), 2); });
  // Swapping the limits flips the sign, as the second case shows. Ripple gives 1.5 because a
  // squared sine averages 1/2 over whole periods, and Linear from -3 to 1 gives (1 - 9) / 2 = -4.
  const struct {
    const char* Line;
    long double Expected;
  } cases[] = {
      {"Integrate(Sqr, 0, 1)", 1.0L / 3},
      {"Integrate(Sqr, 1, 0)", -1.0L / 3},
      {"Integrate(Exp, 0, 1)", std::exp(1.0L) - 1},
      {"Integrate(Sin, 0, Pi)", 2},
      {"Integrate(Ripple, 0, 1)", 1.5L},
      {"Integrate(Linear, -3, 1)", -4},
  };
  for (const auto& c : cases) {
    ExpectRealNear(RealOf(c.Line), c.Expected, c.Line, 1e-10L);
    EXPECT_TRUE(Warnings().empty()) << c.Line;
  }
}

// Parts that cancel leave an integral far smaller than they are: it
// converges relative to its own value, not theirs.
TEST_F(Integrate, IntegralsWhosePartsCancelConvergeOnTheirOwnValue) {
  // Each half wave of Sin50 has an area of 2/50 = 0.04, while the whole integral is only about
  // 0.0007.
  AddRealFunction("Sin50", [](long double x) { return std::sin(50 * x); });
  const struct {
    const char* Line;
    long double Expected;
  } cases[] = {
      {"Integrate(Cos, 0, 100 * Pi + 0.001) / Sin(100 * Pi + 0.001)", 1},
      {"Integrate(Sin50, 0, 1)", (1 - std::cos(50.0L)) / 50},
  };
  for (const auto& c : cases) {
    ExpectRealNear(RealOf(c.Line), c.Expected, c.Line, 1e-10L);
    EXPECT_TRUE(Warnings().empty()) << c.Line;
  }
}

TEST_F(Integrate, AnIntegralOfValueZeroRunsEveryLevelAndWarns) {
  const TTestFunc& zero = AddRealFunction("Zero", [](long double) { return 0; });
  EXPECT_EQ(RealOf("Integrate(Zero, 0, 1)"), 0);
  EXPECT_EQ(Warnings(), std::vector<std::string>{"Integral failed to converge"});
  // With an estimate of 0, a tolerance relative to it is 0 as well, so refinement goes on to the
  // last level. The count, 524289, matches a grid of 2^19 intervals with both ends, each point
  // evaluated once.
  EXPECT_EQ(zero.Calls, (1 << 19) + 1);
}

TEST_F(Integrate, AnEmptyRangeRunsNothing) {
  const TTestFunc& probe = AddRealFunction("Probe", [](long double x) { return x; });
  EXPECT_EQ(RealOf("Integrate(Probe, 1, 1)"), 0);
  // Equal limits must return 0 without a single call of the integrand.
  EXPECT_EQ(probe.Calls, 0);
}

TEST_F(Integrate, ASlowIntegralWarnsAndGivesItsLastEstimate) {
  // The slope of Sqrt is infinite at 0, which slows convergence; the estimate is still returned,
  // but held to 1e-8 instead of 1e-10.
  ExpectRealNear(RealOf("Integrate(Sqrt, 0, 1)"), 2.0L / 3, "Sqrt", 1e-8L);
  EXPECT_EQ(Warnings(), std::vector<std::string>{"Integral failed to converge"});
}

TEST_F(Integrate, AFailingFunctionEndsTheIntegral) {
  const TTestFunc& failing = AddRoutine("Failing", "TMathFunc", [](TTestFunc& self, TSourcePos) {
    // A result is set even on the failing call, so the integral has to stop on the failure itself;
    // exactly 3 calls show that no further point was tried.
    SetResult(self, TValue::Real(1));
    return FailFromRun(self, 3);
  });
  EXPECT_EQ(ErrorsOf("Integrate(Failing, 0, 1)"), "Bad point");
  EXPECT_EQ(failing.Calls, 3);
  // A built-in integrand reports without a position.
  EXPECT_EQ(ErrorsOf("Integrate(Ln, 0, 1)"), "Ln argument must be positive");
}

TEST_F(Integrate, AnInfiniteIntegralOfFiniteValuesOverflows) {
  // Each value fits an 80-bit real, but 1e4930 * 1e4 = 1e4934 exceeds its maximum of about
  // 1.19e4932.
  AddRealFunction("Huge", [](long double) { return 1e4930L; });
  EXPECT_THROW(Eval("Integrate(Huge, 0, 1e4)"), EOverflow);
}
