/*
 * Runs GoldenSearch from script lines and checks the pair it returns, the place of a minimum and
 * the function's value there, along with warnings and errors. Functions to be searched are
 * registered from lambdas under the names the lines use. The vector argument starts with two
 * points, which need not enclose the minimum, and may go on with an iteration limit in third
 * place.
 */
#include "libraries/GoldOF.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/libraries/CallbackEngine.h"

namespace {

using GoldenSearch = CallbackEngine;

}  // namespace

TEST_F(GoldenSearch, FindsTheMinimumAndItsValue) {
  AddRealFunction("Parabola", [](long double x) { return (x - 1) * (x - 1); });
  AddRealFunction("Far", [](long double x) { return (x + 5) * (x + 5) - 2; });
  const struct {
    const char* Line;
    long double X;
    long double F;
  } cases[] = {
      {"GoldenSearch(Cos, {2, 4})", std::numbers::pi_v<long double>, -1},
      {"GoldenSearch(Parabola, {0, 3})", 1, 0},
      {"GoldenSearch(Parabola, {3, 0})", 1, 0},
      {"GoldenSearch(Parabola, {-10, -9, 0, 1e-9})", 1, 0},
      {"GoldenSearch(Far, {0, 1})", -5, -2},
  };
  for (const auto& c : cases) {
    const TReals result = VectorOf(c.Line);
    ASSERT_EQ(result.size(), 2u) << c.Line;
    // The two tolerances belong together: around a smooth minimum an error of 1e-6 in the place
    // changes the parabola by only (1e-6)^2 = 1e-12, which is inside the 1e-11 allowed for the
    // value.
    EXPECT_NEAR(static_cast<double>(result[0]), static_cast<double>(c.X), 1e-6) << c.Line;
    EXPECT_NEAR(static_cast<double>(result[1]), static_cast<double>(c.F), 1e-11) << c.Line;
    EXPECT_TRUE(Warnings().empty()) << c.Line;
  }
}

TEST_F(GoldenSearch, StopsAtTheIterationLimitWithAWarning) {
  const TTestFunc& parabola = AddRealFunction("Parabola", [](long double x) { return (x - 1) * (x - 1); });
  const TReals result = VectorOf("GoldenSearch(Parabola, {0, 3, 2})");
  EXPECT_EQ(result.size(), 2u);
  EXPECT_EQ(Warnings(), std::vector<std::string>{"GoldenSearch has reached maximum iteration"});
  // Two for the starting points, one beyond them, one inside the bracket, then one per iteration.
  EXPECT_EQ(parabola.Calls, 6);
}

TEST_F(GoldenSearch, FailsWithoutABracket) {
  AddRealFunction("Falling", [](long double x) { return -x; });
  AddRealFunction("Vanishing", [](long double x) { return std::exp(-x); });
  AddRealFunction("Level", [](long double) { return 7; });
  ASSERT_NE(Engine->AddVariable("none", Engine->Kinds().FindKind("TMathFunc")), nullptr);
  const struct {
    const char* Line;
    const char* Message;
  } cases[] = {
      {"GoldenSearch(Cos, {2})", "Parameter vector must contain at least 2 values at [1:1] "},
      {"GoldenSearch(Cos, {2, 2})", "Zero initial range specified at [1:1] "},
      {"GoldenSearch(Cos, {2, 2 + 1e-17})", "Zero initial range specified at [1:1] "},
      {"GoldenSearch(Falling, {0, 1})", "Minimum cannot be bracketed at [1:1] "},
      {"GoldenSearch(Vanishing, {0, 1})", "Minimum cannot be bracketed at [1:1] "},
      {"GoldenSearch(Level, {0, 1})", "Minimum cannot be bracketed at [1:1] "},
      {"GoldenSearch(Ln, {2, 1})", "Ln argument must be positive at [1:1] "},
      {"GoldenSearch(none, {0, 1})", "Function is empty at [1:1] "},
  };
  // Falling and Vanishing go down without end and Level never rises, so no bracket exists. Ln goes
  // down from 2 towards 0, so the search for a bracket leaves its domain and the function's own
  // error is what appears.
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorsOf(c.Line), c.Message) << c.Line;
    EXPECT_EQ(LinesText(), c.Message) << c.Line << ": no result";
  }
}

TEST_F(GoldenSearch, AnIterationCountBeyond32BitsIsARangeError) {
  // 1e10 is above 2^31 - 1 = 2147483647; the failure leaves Eval as an exception, not as a message
  // line.
  EXPECT_THROW(Eval("GoldenSearch(Cos, {2, 4, 1e10})"), ERangeError);
}

// A minimum at exactly 0 never meets the tolerance relative to the inner
// points: the bracket closes on it as far as the reals go, and the search
// ends there (the watchdog fails the case should it hang).
TEST_F(GoldenSearch, AMinimumAtZeroOnAKinkEndsThere) {
  for (const char* line : {"GoldenSearch(Abs, {-1, 3})", "GoldenSearch(Abs, {-2, 1})", "GoldenSearch(Abs, {1, 3})"}) {
    const TReals result = VectorOf(line);
    ASSERT_EQ(result.size(), 2u) << line;
    EXPECT_LE(std::fabs(result[0]), 1e-6L) << line;
    // The value must belong to exactly the place returned, hence no tolerance.
    EXPECT_EQ(result[1], std::fabs(result[0])) << line;
    EXPECT_TRUE(Warnings().empty()) << line;
  }
  // A golden-section step keeps about 0.618 of the bracket, so 1000 steps shrink it by roughly
  // 10^-209. That is still far from the smallest long double, so here the limit ends the search
  // first.
  const TReals limited = VectorOf("GoldenSearch(Abs, {-1, 3, 1000})");
  ASSERT_EQ(limited.size(), 2u);
  EXPECT_LE(std::fabs(limited[0]), 1e-6L);
  EXPECT_EQ(Warnings(), std::vector<std::string>{"GoldenSearch has reached maximum iteration"});
}
