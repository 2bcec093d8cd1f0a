/*
 * Compares the real and integer functions beneath the math routines with known values, without an
 * engine. Rounded results go through ExpectRealNear, while exact values, infinities and faults are
 * checked directly. Many arguments sit at the edges of 80-bit arithmetic: close to 0 or 1, where a
 * plain formula loses digits, and close to 1e4932, where an intermediate square overflows although
 * the result fits.
 */
#include "libraries/ScalarMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>

#include "runtime/Exceptions.h"
#include "tests/libraries/RealNear.h"
#include "tests/Numbers.h"

namespace {

constexpr long double Inf = std::numeric_limits<long double>::infinity();

using TRealFunction = long double (*)(long double);

struct TRealCase {
  const char* Text;
  TRealFunction Function;
  long double X;
  long double Expected;
};

}  // namespace

// The arguments nearest 1 have closed forms. ArcTanh(x) is ln((1 + x) / (1 - x)) / 2, so at 1 -
// 2^-64 the quotient is about 2^65 and the result 65 ln 2 / 2. ArcCoth at 1 + 2^-63 has a quotient
// of about 2^64, which gives 32 ln 2.
TEST(ScalarMath, OneRealValues) {
  // For huge x, ArcSinh and ArcCosh approach ln(2x), which is ln x + ln 2, though x * x would
  // overflow. For tiny x, Sinh is x + x^3 / 6, so 1e-6 needs the extra 1e-18 / 6. ArcCot takes the
  // sign of its argument and jumps at 0 from -Pi / 2 to Pi / 2; at -1e-4940 even 1 / x would
  // overflow.
  const TRealCase cases[] = {
      {"ArcCos(1)", RealArcCos, 1, 0},
      {"ArcCos(-1)", RealArcCos, -1, Pi},
      {"ArcCos(0.5)", RealArcCos, 0.5L, Pi / 3},
      {"ArcSin(1)", RealArcSin, 1, Pi / 2},
      {"ArcSin(-0.5)", RealArcSin, -0.5L, -Pi / 6},
      {"ArcTanh(0.5)", RealArcTanh, 0.5L, 0.5493061443340548457L},
      {"ArcTanh(1e-20)", RealArcTanh, 1e-20L, 1e-20L},
      {"ArcTanh(1 - 2^-64)", RealArcTanh, 1 - 0x1p-64L, 65 * std::numbers::ln2_v<long double> / 2},
      {"ArcCoth(2)", RealArcCoth, 2, 0.5493061443340548457L},
      {"ArcCoth(1 + 2^-63)", RealArcCoth, 1 + 0x1p-63L, 32 * std::numbers::ln2_v<long double>},
      {"ArcCot(0)", RealArcCot, 0, Pi / 2},
      {"ArcCot(-1)", RealArcCot, -1, -Pi / 4},
      {"ArcCot(1e-17)", RealArcCot, 1e-17L, Pi / 2 - 1e-17L},
      {"ArcCot(-1e-17)", RealArcCot, -1e-17L, -Pi / 2 + 1e-17L},
      {"ArcCot(-1e-4940)", RealArcCot, -1e-4940L, -Pi / 2},
      {"ArcSinh(-1e10)", RealArcSinh, -1e10L, -(10 * std::numbers::ln10_v<long double> + std::numbers::ln2_v<long double>)},
      {"ArcSinh(1e-20)", RealArcSinh, 1e-20L, 1e-20L},
      {"ArcSinh(1e4000)", RealArcSinh, 1e4000L, 4000 * std::numbers::ln10_v<long double> + std::numbers::ln2_v<long double>},
      {"ArcCosh(1)", RealArcCosh, 1, 0},
      {"ArcCosh(1e4932)", RealArcCosh, 1e4932L, 4932 * std::numbers::ln10_v<long double> + std::numbers::ln2_v<long double>},
      {"Tanh(12000)", RealTanh, 12000, 1},
      {"Tanh(-12000)", RealTanh, -12000, -1},
      {"Tanh(1e-17)", RealTanh, 1e-17L, 1e-17L},
      {"Sinh(1e-17)", RealSinh, 1e-17L, 1e-17L},
      {"Sinh(1e-6)", RealSinh, 1e-6L, 1e-6L + 1e-18L / 6},
      {"Sinh(-1)", RealSinh, -1, -1.17520119364380145688L},
      {"Cosh(1e-17)", RealCosh, 1e-17L, 1},
      {"Coth(1e-20)", RealCoth, 1e-20L, 1e20L},
      {"Coth(Inf)", RealCoth, Inf, 1},
      {"Cotan(Pi/4)", RealCotan, Pi / 4, 1},
      {"Exp(-12000)", RealExp, -12000, 0},
      {"Exp(1)", RealExp, 1, std::numbers::e_v<long double>},
      {"Frac(-2.75)", RealFrac, -2.75L, -0.75L},
      {"Frac(1e30)", RealFrac, 1e30L, 0},
      {"Sqr(-3)", RealSqr, -3, 9},
      {"Log2(8)", RealLog2, 8, 3},
  };
  // The tolerance is relative, so a case whose expected value is 0 must match exactly.
  for (const TRealCase& c : cases) ExpectRealNear(c.Function(c.X), c.Expected, c.Text);
}

// Reference values computed to 25 digits outside the program (mpmath, at the
// 80-bit value nearest each argument). Near 1 the argument's distance from
// 1 carries the digits, which rounding 1/x first would lose.
TEST(ScalarMath, ArcCothKeepsFullAccuracyNearOne) {
  // The powers of two can be checked by hand: at x = 1 + 2^-16 the quotient (x + 1) / (x - 1) is
  // 2^17 + 1, and half its logarithm is 5.89175.
  const struct {
    const char* Text;
    long double X;
    long double Expected;
  } cases[] = {
      {"1.0000000001", 1.0000000001L, 11.85949905510469812973953L},
      {"-1.0000000001", -1.0000000001L, -11.85949905510469812973953L},
      {"1.0000001", 1.0000001L, 8.405621440759390820829111L},
      {"1.001", 1.001L, 3.800701167291866694289496L},
      {"1.5", 1.5L, 0.8047189562170501873003797L},
      {"10", 10, 0.1003353477310755806357266L},
      {"1e6", 1e6L, 0.000001000000000000333333333334L},
      {"1 + 2^-16", 1 + 0x1p-16L, 5.891754849442248913832551L},
      {"1 + 2^-31", 1 + 0x1p-31L, 11.0903548890755402724891L},
      {"-(1 + 2^-45)", -(1 + 0x1p-45L), -15.9423851528787492220237L},
      {"1 + 2^-52", 1 + 0x1p-52L, 18.3684002848385507550678L},
      {"1 + 2^-62", 1 + 0x1p-62L, 21.83413618763827724669702L},
  };
  // Two epsilons relative are at most 4 units in the last place.
  const long double fourUlps = 2 * std::numeric_limits<long double>::epsilon();
  for (const auto& c : cases) ExpectRealNear(RealArcCoth(c.X), c.Expected, std::string("ArcCoth(") + c.Text + ")", fourUlps);
}

TEST(ScalarMath, SignsAndInfinities) {
  // Minus zero compares equal to 0, so its sign needs a check of its own.
  EXPECT_TRUE(std::signbit(RealSqrt(-0.0L)));
  EXPECT_EQ(RealSqrt(-0.0L), 0);
  EXPECT_EQ(RealArcCoth(1), Inf);
  EXPECT_EQ(RealArcCoth(-1), -Inf);
  // Odd symmetry is required exactly, without a tolerance, from tiny to huge arguments.
  for (long double x : {1e-30L, 0.75L, 3.5L, 1e10L, 1e4000L}) {
    EXPECT_EQ(RealArcSinh(-x), -RealArcSinh(x)) << x;
    EXPECT_EQ(RealTanh(-x), -RealTanh(x)) << x;
  }
}

TEST(ScalarMath, TwoRealValues) {
  ExpectRealNear(RealArcTan2(1, -1), 3 * Pi / 4, "ArcTan2(1, -1)");
  ExpectRealNear(RealArcTan2(1, 0), Pi / 2, "ArcTan2(1, 0)");
  ExpectRealNear(RealArcTan2(-1, -1), -3 * Pi / 4, "ArcTan2(-1, -1)");
  EXPECT_EQ(RealHypot(3, 4), 5);
  EXPECT_EQ(RealHypot(0, -7), 7);
  EXPECT_EQ(RealHypot(-Inf, 1), Inf);
  EXPECT_EQ(RealHypot(Inf, Inf), Inf);
  // The squares would be near 1e8001, beyond the 80-bit range, while the result 5e4000 fits.
  ExpectRealNear(RealHypot(3e4000L, 4e4000L), 5e4000L, "Hypot(3e4000, 4e4000)");
  // The base comes first: 2^3 = 8, and below 0.5^-3 = 8.
  EXPECT_EQ(RealLog(2, 8), 3);
  ExpectRealNear(RealLog(10, 1000), 3, "Log(10, 1000)");
  ExpectRealNear(RealLog(0.5L, 8), -3, "Log(0.5, 8)");
}

TEST(ScalarMath, FaultsAreThrown) {
  // Division by zero and overflow are told apart: 1 / 0 is the first, while 1 / 1e-4940 is finite
  // but too large. Underflow is no fault, as Exp(-12000) gives 0 above.
  EXPECT_THROW(RealCoth(0), EZeroDivide);
  EXPECT_THROW(RealCoth(1e-4940L), EOverflow);
  EXPECT_THROW(RealArcCoth(0.5L), EInvalidOp);
  EXPECT_THROW(RealArcCoth(-0.0L), EInvalidOp);
  EXPECT_THROW(RealExp(12000), EOverflow);
  EXPECT_THROW(RealSinh(12000), EOverflow);
  EXPECT_THROW(RealCosh(-12000), EOverflow);
  EXPECT_THROW(RealSqr(1e3000L), EOverflow);
  EXPECT_THROW(RealHypot(1e4932L, 1e4932L), EOverflow);
  // The logarithm of base 1 is 0, so Log(1, 8) divides a non-zero value by zero, while Log(1, 1)
  // is 0 / 0 and therefore invalid.
  EXPECT_THROW(RealLog(1, 8), EZeroDivide);
  EXPECT_THROW(RealLog(1, 1), EInvalidOp);
  EXPECT_THROW(RealFrac(Inf), EInvalidOp);
  EXPECT_THROW(RealSin(Inf), EInvalidOp);
  EXPECT_THROW(RealTan(-Inf), EInvalidOp);
}

TEST(ScalarMath, IntegerFunctions) {
  // The least value has no positive counterpart in 64 bits, so IntAbs must throw. IntGCD throws
  // for it too, even though the divisor it shares with 1 would fit.
  constexpr std::int64_t Least = std::numeric_limits<std::int64_t>::min();
  EXPECT_EQ(IntAbs(-5), 5);
  EXPECT_EQ(IntAbs(Least + 1), std::numeric_limits<std::int64_t>::max());
  EXPECT_THROW(IntAbs(Least), EIntOverflow);
  EXPECT_EQ(IntFactorial(0), 1);
  EXPECT_EQ(IntFactorial(1), 1);
  EXPECT_EQ(IntFactorial(20), 2432902008176640000);
  EXPECT_EQ(IntGCD(-12, 18), 6);
  EXPECT_EQ(IntGCD(0, 0), 0);
  EXPECT_EQ(IntGCD(7, 0), 7);
  EXPECT_EQ(IntGCD(0, -7), 7);
  // The remainders run 1071 mod 462 = 147, 462 mod 147 = 21 and 147 mod 21 = 0, so the result is
  // 21.
  EXPECT_EQ(IntGCD(1071, 462), 21);
  EXPECT_THROW(IntGCD(Least, 1), EIntOverflow);
}
