/*
 * Evaluates short lines in an engine fixture and compares the values, refusal texts or exceptions
 * they give with results worked out by hand. Tables of cases go through ExpectVectors,
 * ExpectRealNear or ExpectRefusals, while SortVector is also called directly on C++ vectors. The
 * later tests abort a long call midway and then read its target variable back. Variables live on
 * from one Eval to the next within a test, so the lines that set them up must run before the call
 * that is aborted.
 */
#include "libraries/VectorRoutines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/RunFlags.h"
#include "engine/RunState.h"
#include "runtime/Exceptions.h"
#include "tests/libraries/ArrayEngine.h"
#include "tests/libraries/RealNear.h"

namespace {

struct TRealCase {
  const char* Line;
  long double Expected;
};

struct TVectorCase {
  const char* Line;
  TReals Expected;
};

}  // namespace

class VectorRoutines : public ArrayEngine {
protected:
  // The size check comes first because the loop indexes both vectors by the actual length.
  // ASSERT_EQ returns only from this helper: a wrong size skips the remaining cases of the table,
  // yet the calling test goes on with its next statement. Element numbers in messages count from
  // 1, as vector indices do in the evaluated language.
  void ExpectVectors(std::initializer_list<TVectorCase> cases) {
    for (const TVectorCase& c : cases) {
      const TReals actual = VectorOf(c.Line);
      ASSERT_EQ(actual.size(), c.Expected.size()) << c.Line;
      for (std::size_t i = 0; i < actual.size(); ++i)
        ExpectRealNear(actual[i], c.Expected[i], std::string(c.Line) + " element " + std::to_string(i + 1), 1e-17L);
    }
  }
};

TEST_F(VectorRoutines, ReductionsDivideByTheWholeCount) {
  const TRealCase cases[] = {
      {"Mean({2,4,4,4,5,5,7,9})", 5},
      {"Variance({2,4,4,4,5,5,7,9})", 4},
      {"StDev({2,4,4,4,5,5,7,9})", 2},
      {"Variance({1,2,3,4})", 1.25L},
      {"StDev({1,2,3,4})", std::sqrt(1.25L)},
      {"RMS({3, 4})", std::sqrt(12.5L)},
      {"Magnitude({3, 4})", 5},
      {"VecSum({1, 2, 3.5})", 6.5L},
      {"MaxVec({3, 9, -1, 9})", 9},
      {"MinVec({3, 9, -1, 9})", -1},
      {"MaxVec({-2})", -2},
  };
  for (const TRealCase& c : cases) ExpectRealNear(RealOf(c.Line), c.Expected, c.Line);
}

// With no elements there is no largest or smallest value to return, so MaxVec and MinVec refuse,
// while the others must give exactly 0, compared without a tolerance.
TEST_F(VectorRoutines, ReductionsOfAnEmptyVectorAreZeroExceptTheExtremes) {
  for (const char* name : {"Magnitude", "Mean", "Variance", "StDev", "RMS", "VecSum"})
    EXPECT_EQ(RealOf(std::string(name) + "({})"), 0) << name;
  ExpectRefusals({
      {"MaxVec({})", "Vector has zero size at [1:1] "},
      {"MinVec({})", "Vector has zero size at [1:1] "},
  });
}

// Cross of {1,2,3} and {4,5,6} is 2*6 - 3*5 = -3, 3*4 - 1*6 = 6, 1*5 - 2*4 = -3. PartVec takes
// both bounds inclusively, and a last index one below the first gives an empty vector, not a
// refusal. MakeVec without a value fills with zeros.
TEST_F(VectorRoutines, BuildingAndEditingVectors) {
  ExpectVectors({
      {"Cross({1,0,0}, {0,1,0})", {0, 0, 1}},
      {"Cross({1,2,3}, {4,5,6})", {-3, 6, -3}},
      {"Join({1, 2}, {3})", {1, 2, 3}},
      {"Join({}, {})", {}},
      {"Append({1, 2}, 7.5)", {1, 2, 7.5L}},
      {"Append({}, 1)", {1}},
      {"MakeVec(3, 2.5)", {2.5L, 2.5L, 2.5L}},
      {"MakeVec(2)", {0, 0}},
      {"MakeVec(0)", {}},
      {"PartVec({5,6,7}, 2, 3)", {6, 7}},
      {"PartVec({5,6,7}, 2, 2)", {6}},
      {"PartVec({5,6,7}, 3, 2)", {}},
      {"Normalize({3, 4})", {0.6L, 0.8L}},
      {"Normalize({0, 0, -2})", {0, 0, -1}},
      {"SortVec({3, 1, 2})", {1, 2, 3}},
      {"SortVec({2, -1, 2, 0, -1})", {-1, -1, 0, 2, 2}},
  });
}

// PartVec checks its first index even when the range would be empty, as with 4 and 2. Two billion
// is an acceptable size to MakeVec and fails only for want of memory. Normalize refuses {1e-51, 0}
// although one element is not zero: so small a magnitude counts as none.
TEST_F(VectorRoutines, RefusalsAtTheCall) {
  ExpectRefusals({
      {"Cross({1,0}, {0,1})", "Length of the vectors must be 3 at [1:1] "},
      {"Cross({1,0,0}, {0,1,0,0})", "Length of the vectors must be 3 at [1:1] "},
      {"MakeVec(-1)", "Vector size must be non-negative at [1:1] "},
      {"MakeVec(2000000000)", "Not enough memory at [1:1] "},
      {"PartVec({5,6,7}, 0, 2)", "1st index [0] is out of range at [1:1] "},
      {"PartVec({5,6,7}, 4, 2)", "1st index [4] is out of range at [1:1] "},
      {"PartVec({5,6,7}, 1, 4)", "2nd index [4] is out of range at [1:1] "},
      {"PartVec({}, 1, 1)", "1st index [1] is out of range at [1:1] "},
      {"Normalize({0, 0})", "Vector has zero magnitude at [1:1] "},
      {"Normalize({1e-51, 0})", "Vector has zero magnitude at [1:1] "},
      {"SortVec({})", "Vector parameter must not be empty at [1:1] "},
  });
}

// 4294967297 is 2^32 + 1, which cut to 32 bits would be 1: MakeVec would then quietly make one
// element, and PartVec would accept the index.
TEST_F(VectorRoutines, SizesBeyond32BitsAreRangeErrors) {
  EXPECT_THROW(Eval("MakeVec(4294967297)"), ERangeError);
  EXPECT_EQ(ErrorsOf("PartVec({1}, 4294967297, 1)"), "1st index [4294967297] is out of range at [1:1] ");
}

// Each 1e4932 still fits a long double of the x87 format, but their sum does not. Magnitude
// overflows on the square, 1e6000, although the result itself, 1e3000, could be held.
TEST_F(VectorRoutines, ArithmeticFaultsLeaveTheCall) {
  EXPECT_THROW(Eval("VecSum({1e4932, 1e4932})"), EOverflow);
  EXPECT_THROW(Eval("Magnitude({1e3000})"), EOverflow);
}

// SortVector works in place, so the expected order comes from a copy taken before the call. The
// inputs cover the empty and tiny sizes as well as orders that are hard on some sorting methods:
// already sorted, reversed, rising then falling, and many equal values.
TEST(SortVector, SortsLikeTheStandardSort) {
  // The fixed seed brings the same numbers back on the next run, so a failure can be repeated.
  std::mt19937 random(1201);
  std::uniform_int_distribution<int> few(-5, 5);
  std::vector<std::vector<long double>> inputs = {{}, {1}, {2, 1}, {1, 1, 1, 1}};
  std::vector<long double> ascending(1000);
  for (std::size_t i = 0; i < ascending.size(); ++i) ascending[i] = static_cast<long double>(i);
  inputs.push_back(ascending);
  inputs.emplace_back(ascending.rbegin(), ascending.rend());
  std::vector<long double> organPipe = ascending;
  // Leaves 0 to 499 rising, followed by 999 down to 500.
  std::reverse(organPipe.begin() + 500, organPipe.end());
  inputs.push_back(organPipe);
  // 5000 draws from only 11 different values, so long runs of equal elements are certain.
  std::vector<long double> duplicates(5000);
  for (long double& x : duplicates) x = few(random);
  inputs.push_back(duplicates);
  for (std::vector<long double>& input : inputs) {
    std::vector<long double> expected = input;
    std::sort(expected.begin(), expected.end());
    SortVector(input);
    EXPECT_EQ(input, expected) << "input of " << input.size() << " elements";
  }
}

// Convolution gives n + m - 1 elements, here 2 + 3 - 1 = 4. Covariances divide by the whole count
// at each lag: {1,2,3} deviates by -1, 0, 1, so lag 0 is 2/3 and lag 2 is -1/3, not -1.
// Correlations are scaled by both spreads: at lag 2, -2/3 over 4/3 is -0.5. A constant series
// correlates with itself as all ones.
TEST_F(VectorRoutines, SeriesStatisticsOverAllLags) {
  ExpectVectors({
      {"Convolution({1, 2}, {1, 1, 1})", {1, 3, 3, 2}},
      {"Convolution({1, 1, 1}, {1, 2})", {1, 3, 3, 2}},
      {"Convolution({2}, {3})", {6}},
      {"AutoCovariance({1, 2, 3})", {2.0L / 3, 0, -1.0L / 3}},
      {"AutoCovariance({4})", {0}},
      {"AutoCorrelation({1, 2, 3})", {1, 0, -0.5L}},
      {"AutoCorrelation({5, 5, 5})", {1, 1, 1}},
      {"Covariance({1, 2, 3}, {2, 4, 6})", {4.0L / 3, 0, -2.0L / 3}},
      {"Covariance({1, 2, 3}, {3, 2, 1})", {-2.0L / 3, 0, 1.0L / 3}},
      {"Correlation({1, 2, 3}, {2, 4, 6})", {1, 0, -0.5L}},
      {"Correlation({1, 2, 3}, {3, 2, 1})", {-1, 0, 0.5L}},
  });
  // An empty first parameter is reported before a difference in size, as Correlation({}, {1})
  // shows. Unlike AutoCorrelation, Correlation refuses a constant series on either side.
  ExpectRefusals({
      {"Convolution({}, {1})", "First vector is empty at [1:1] "},
      {"Convolution({1}, {})", "Second vector is empty at [1:1] "},
      {"AutoCovariance({})", "Vector parameter must not be empty at [1:1] "},
      {"AutoCorrelation({})", "Vector parameter must not be empty at [1:1] "},
      {"Covariance({}, {})", "1st parameter must not be empty at [1:1] "},
      {"Correlation({}, {1})", "1st parameter must not be empty at [1:1] "},
      {"Covariance({1, 2}, {1})", "1st and 2nd parameters must have the same size at [1:1] "},
      {"Correlation({1, 2}, {1, 2, 3})", "1st and 2nd parameters must have the same size at [1:1] "},
      {"Correlation({1, 1, 1}, {1, 2, 3})", "Zero variance encountered at [1:1] "},
      {"Correlation({1, 2, 3}, {7, 7, 7})", "Zero variance encountered at [1:1] "},
  });
}

// Whether a series varies is judged against the size of its values: tiny
// values with a real spread correlate like any other, while a constant
// series whose mean does not come out exact still counts as constant.
TEST_F(VectorRoutines, ZeroVarianceIsRelativeToTheValues) {
  // The variance of {1e-9, 2e-9, 3e-9} is about 6.7e-19, which a fixed limit could take for zero,
  // yet the result must equal that of {1, 2, 3} because the scale divides out.
  ExpectVectors({
      {"AutoCorrelation({1e-9, 2e-9, 3e-9})", {1, 0, -0.5L}},
      {"Correlation({1e-9, 2e-9, 3e-9}, {1, 2, 3})", {1, 0, -0.5L}},
      {"AutoCorrelation({1e9 + 1, 1e9 + 2, 1e9 + 3})", {1, 0, -0.5L}},
      {"AutoCorrelation({0.1, 0.1, 0.1})", {1, 1, 1}},
      {"AutoCorrelation({1e-300, 1e-300})", {1, 1}},
  });
  ExpectRefusals({
      {"Correlation({0.1, 0.1, 0.1}, {1, 2, 3})", "Zero variance encountered at [1:1] "},
      {"Correlation({1, 2, 3}, {1e300, 1e300, 1e300})", "Zero variance encountered at [1:1] "},
  });
}

namespace {

// Ctrl+F9 as soon as the routine lets messages through, while it makes or
// copies a long vector: the call ends as an aborted run, and the variable
// it was to set keeps its value. Each case starts with the message pump
// due, so the routine's first look for an abort lets the press through;
// 200,000 elements are a few times those handled between two looks.
struct TLongVectorCall {
  // Also used as the suffix of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* Routine;
  const char* Line;
};

const TLongVectorCall LongVectorCalls[] = {
    {"MakeVec", "v := MakeVec(200000, 2)"},
    {"Mean", "r := Mean(x)"},
    {"Join", "v := Join(x, x)"},
    {"PartVec", "v := PartVec(x, 1, 200000)"},
    {"Normalize", "v := Normalize(x)"},
};

// GoogleTest finds this by the argument's namespace; without it a failing case would be shown as
// the raw bytes of two pointers.
void PrintTo(const TLongVectorCall& call, std::ostream* out) { *out << call.Line; }

}  // namespace

// The fixture already brings in testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class LongVectorTest : public VectorRoutines, public testing::WithParamInterface<TLongVectorCall> {};

TEST_P(LongVectorTest, AnAbortStopsTheCopyingAndKeepsTheTarget) {
  // The length must match the 200000 written in the PartVec case, which would otherwise be refused
  // for its index before any copying.
  Eval("x := MakeVec(200000, 1)");
  Eval("v := {7}");
  Eval("r := 7.5");
  const std::string vectorBefore = Eval("v"), realBefore = Eval("r");
  EXPECT_EQ(EvalAbortingIn(GetParam().Routine, GetParam().Line), "Execution terminated");
  EXPECT_EQ(Eval("v"), vectorBefore);
  EXPECT_EQ(Eval("r"), realBefore);
}

INSTANTIATE_TEST_SUITE_P(Routines, LongVectorTest, testing::ValuesIn(LongVectorCalls),
                         [](const testing::TestParamInfo<TLongVectorCall>& info) { return info.param.Routine; });

// Ctrl+F9 while the elements of a long vector are still being made, before
// any value is written: the call ends as an aborted run, the vector made so
// far is freed, and the target of MakeVec keeps its value while that of
// SetLength is left empty (as storage that cannot exist leaves it).
TEST_F(VectorRoutines, AnAbortStopsTheMakingOfLongVectors) {
  const struct {
    const char* Routine;
    const char* Line;
    const char* LengthAfter;
  } cases[] = {
      {"MakeVec", "v := MakeVec(10000000, 2)", "1"},
      {"SetLength", "SetLength(v, 10000000)", "0"},
  };
  for (const auto& c : cases) {
    // Gives v one element, so a kept target has length 1 and an emptied one length 0.
    Eval("v := {7}");
    TFunc* routine = Engine->Funcs().Find(c.Routine);
    ASSERT_NE(routine, nullptr) << c.Routine;
    // A reference, so that the condition below sees the live count: MakeVec builds in its own
    // result, SetLength in v itself. For SetLength the count falls to 0 only once the old element
    // is gone.
    const TArrVar& made = std::string(c.Routine) == "MakeVec" ? ArrResult(*routine)
                                                              : static_cast<const TArrVar&>(*Engine->FindVariable("v"));
    EXPECT_EQ(EvalAbortingIn(c.Routine, c.Line, [&] { return made.Count() == 0; }), "Execution terminated") << c.Line;
    EXPECT_EQ(Eval("Length(v)"), c.LengthAfter) << c.Line;
  }
}

// Ctrl+F9 while a routine works through the lags of a series, each a pass
// over it: the call ends as an aborted run and the target keeps its value.
TEST_F(VectorRoutines, AnAbortStopsTheLagSumsOfLongSeries) {
  Eval("z := MakeVec(10000, 1)");
  // One element that differs keeps the variance above zero; otherwise Correlation would refuse the
  // series instead of being aborted.
  Eval("z[1] := 2");
  Eval("v := {7}");
  const struct {
    const char* Routine;
    const char* Line;
  } cases[] = {
      {"Convolution", "v := Convolution(z, z)"},
      {"AutoCovariance", "v := AutoCovariance(z)"},
      {"AutoCorrelation", "v := AutoCorrelation(z)"},
      {"Covariance", "v := Covariance(z, z)"},
      {"Correlation", "v := Correlation(z, z)"},
  };
  // v is set once, before the loop, so each case also relies on the earlier ones having kept it.
  for (const auto& c : cases) {
    EXPECT_EQ(EvalAbortingIn(c.Routine, c.Line), "Execution terminated") << c.Line;
    EXPECT_EQ(Eval("v"), "{7}") << c.Line;
  }
}
