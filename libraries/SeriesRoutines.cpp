/*
 * Computes convolutions, covariances and correlations of script vectors. Each Run function copies
 * its arguments into local vectors, refuses unusable ones with a message, and stores the result
 * only once it is complete. The covariance and correlation routines share one path: Deviations
 * subtracts the mean, LagSum forms one lag's products, and Covariances collects all lags. The
 * correlations then divide by a scale, after IsNoVariation has ruled out a spread that is mere
 * rounding.
 */
#include "libraries/SeriesRoutines.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <vector>

#include "engine/RunState.h"
#include "engine/ScalarArith.h"
#include "libraries/ArrayArgs.h"
#include "libraries/BuiltInArgs.h"
#include "libraries/VectorRoutines.h"

namespace {

using TReals = std::vector<long double>;
using TRealSpan = std::span<const long double>;

TReals Deviations(TRealSpan v) {
  const long double mean = MeanOf(v);
  TReals deviations(v.size());
  std::transform(v.begin(), v.end(), deviations.begin(), [mean](long double x) { return RealSub(x, mean); });
  return deviations;
}

// The sum over i of x[i] * y[i + lag], in ascending i.
long double LagSum(TRealSpan x, TRealSpan y, std::size_t lag) {
  long double sum = 0;
  // The bound uses x's length alone, so y must be at least as long. At lag N - 1 a single product
  // remains.
  for (std::size_t i = 0; i + lag < x.size(); ++i) sum = RealAdd(sum, RealMul(x[i], y[i + lag]));
  return sum;
}

// For the lags 0 .. N - 1, the lag sums of the deviations divided by N.
TReals Covariances(TRealSpan dx, TRealSpan dy) {
  // For the series 1, 2, 3 the deviations are -1, 0, 1 and the covariances 2/3, 0 and -1/3.
  const auto count = static_cast<long double>(dx.size());
  TReals covariances(dx.size());
  TAbortCountdown abortCheck;
  for (std::size_t lag = 0; lag < dx.size(); ++lag) {
    covariances[lag] = RealDiv(LagSum(dx, dy, lag), count);
    // Reports the number of products just summed, so the abort check follows the work done and not
    // the number of lags.
    abortCheck.Step(static_cast<long>(dx.size() - lag));
  }
  return covariances;
}

// A variance is taken as none when its root lies within what rounding can
// leave in the deviations: the mean of v carries an error of up to about
// N units in the last place of v's largest magnitude. A constant vector
// is caught at any scale, and a small but real spread stays one.
bool IsNoVariation(long double variance, TRealSpan v) {
  long double largest = 0;
  for (long double x : v) largest = std::max(largest, std::fabs(x));
  const long double rounding =
      static_cast<long double>(v.size() + 1) * std::numeric_limits<long double>::epsilon() * largest;
  // The comparison includes equality so that an all-zero vector, where both sides are 0, counts as
  // constant.
  return std::sqrt(variance) <= rounding;
}

bool RunConvolution(TFunc& routine, TSourcePos pos) {
  const TReals first = RealsOf(ArrArg(routine, 0));
  const TReals second = RealsOf(ArrArg(routine, 1));
  if (Refused(first.empty(), "First vector is empty", pos) || Refused(second.empty(), "Second vector is empty", pos))
    return false;
  const bool firstIsLonger = second.size() < first.size();
  const TReals& longer = firstIsLonger ? first : second;
  const TReals& shorter = firstIsLonger ? second : first;
  // Lengths 3 and 2 give 4 elements. The refusal of empty vectors above keeps this unsigned size
  // from wrapping below zero.
  TReals convolution(first.size() + second.size() - 1);
  TAbortCountdown abortCheck;
  for (std::size_t k = 0; k < convolution.size(); ++k) {
    long double sum = 0;
    // The test j <= k keeps the unsigned k - j from wrapping. For 1, 2, 3 with 4, 5, element 1 is
    // 1*5 + 2*4 = 13, and the whole result is 4, 13, 22, 15.
    for (std::size_t j = 0; j < longer.size() && j <= k; ++j)
      if (k - j < shorter.size()) sum = RealAdd(sum, RealMul(longer[j], shorter[k - j]));
    convolution[k] = sum;
    abortCheck.Step(static_cast<long>(std::min(k + 1, longer.size())));
  }
  SetReals(ArrResult(routine), convolution);
  return true;
}

// The deviations of the one vector argument, refused when it is empty.
bool ReadSeries(TFunc& routine, TSourcePos pos, TReals& values, TReals& deviations) {
  values = RealsOf(ArrArg(routine, 0));
  if (Refused(values.empty(), "Vector parameter must not be empty", pos)) return false;
  deviations = Deviations(values);
  return true;
}

bool RunAutoCovariance(TFunc& routine, TSourcePos pos) {
  TReals values;
  TReals deviations;
  if (!ReadSeries(routine, pos, values, deviations)) return false;
  SetReals(ArrResult(routine), Covariances(deviations, deviations));
  return true;
}

bool RunAutoCorrelation(TFunc& routine, TSourcePos pos) {
  TReals values;
  TReals deviations;
  if (!ReadSeries(routine, pos, values, deviations)) return false;
  TReals correlations = Covariances(deviations, deviations);
  // Lag 0 is the variance. It is copied because the loop below overwrites the front element with 1
  // while later lags still need the divisor.
  const long double variance = correlations.front();
  // A constant series yields 1 at every lag instead of a division by a variance of zero or
  // rounding noise. The series 1, 2, 3 gives 1, 0, -0.5.
  if (IsNoVariation(variance, values))
    std::fill(correlations.begin(), correlations.end(), 1.0L);
  else
    for (long double& c : correlations) c = RealDiv(c, variance);
  SetReals(ArrResult(routine), correlations);
  return true;
}

// The two series of equal, non-zero length.
bool ReadSeriesPair(TFunc& routine, TSourcePos pos, TReals& x, TReals& y) {
  x = RealsOf(ArrArg(routine, 0));
  y = RealsOf(ArrArg(routine, 1));
  // The && stops at the first refusal, so at most one message is reported. Equal lengths are what
  // LagSum relies on.
  return !Refused(x.empty(), "1st parameter must not be empty", pos) &&
         !Refused(y.size() != x.size(), "1st and 2nd parameters must have the same size", pos);
}

bool RunCovariance(TFunc& routine, TSourcePos pos) {
  TReals x;
  TReals y;
  if (!ReadSeriesPair(routine, pos, x, y)) return false;
  // Lag k pairs x[i] with y[i + k], so exchanging the two arguments generally changes the result.
  SetReals(ArrResult(routine), Covariances(Deviations(x), Deviations(y)));
  return true;
}

bool RunCorrelation(TFunc& routine, TSourcePos pos) {
  TReals x;
  TReals y;
  if (!ReadSeriesPair(routine, pos, x, y)) return false;
  const TReals dx = Deviations(x);
  const TReals dy = Deviations(y);
  const auto count = static_cast<long double>(x.size());
  const long double varianceX = RealDiv(LagSum(dx, dx, 0), count);
  const long double varianceY = RealDiv(LagSum(dy, dy, 0), count);
  // Unlike the autocorrelation, a constant series is an error here, and either series alone is
  // enough to cause it.
  if (Refused(IsNoVariation(varianceX, x) || IsNoVariation(varianceY, y), "Zero variance encountered", pos))
    return false;
  // Taking the roots first keeps the product in range: two variances of 1e-3000 would multiply to
  // an underflow, while their roots give 1e-3000.
  const long double scale = RealMul(std::sqrt(varianceX), std::sqrt(varianceY));
  TReals correlations = Covariances(dx, dy);
  for (long double& c : correlations) c = RealDiv(c, scale);
  SetReals(ArrResult(routine), correlations);
  return true;
}

}  // namespace

// Each rule ties a script name to its Run function; the header turns the rules into routine
// classes.
const TRoutineRule ConvolutionRule{"Convolution", RunConvolution};
const TRoutineRule AutoCovarianceRule{"AutoCovariance", RunAutoCovariance};
const TRoutineRule AutoCorrelationRule{"AutoCorrelation", RunAutoCorrelation};
const TRoutineRule CovarianceRule{"Covariance", RunCovariance};
const TRoutineRule CorrelationRule{"Correlation", RunCorrelation};
