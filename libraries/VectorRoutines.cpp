/*
 * Implements vector routines that reduce a vector to a number or build a new vector from their
 * arguments. Each run function copies its vector arguments into plain reals, checks them,
 * computes, and stores the outcome in the routine's result, giving false after reporting a
 * refusal. The reductions share one run template and build on each other, with long loops passing
 * through a common visitor that counts work for abort checks. The rule objects at the end tie each
 * routine name to its run function.
 */
#include "libraries/VectorRoutines.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/RunState.h"
#include "engine/ScalarArith.h"
#include "libraries/ArrayArgs.h"
#include "libraries/BuiltInArgs.h"

namespace {

long double Count(std::span<const long double> v) { return static_cast<long double>(v.size()); }

// visit(x) for each element x in order, with abort checks between pieces.
template <class TVisit>
void VisitCounted(std::span<const long double> v, TVisit visit) {
  TAbortCountdown abortCheck;
  abortCheck.Every(static_cast<std::int64_t>(v.size()), [&](std::int64_t i) {
    visit(v[i]);
    return true;
  });
}

long double SumOf(std::span<const long double> v) {
  long double sum = 0;
  VisitCounted(v, [&](long double x) { sum = RealAdd(sum, x); });
  return sum;
}

long double SumOfSquares(std::span<const long double> v) {
  long double sum = 0;
  VisitCounted(v, [&](long double x) { sum = RealAdd(sum, RealMul(x, x)); });
  return sum;
}

long double Magnitude(std::span<const long double> v) { return std::sqrt(SumOfSquares(v)); }

// Divides by the count, not by the count less one. For (2, 4, 4, 4, 5, 5, 7, 9) the mean is 5 and
// the squared deviations add up to 32, so the variance is 4. The empty case is split off because
// it would divide by 0.
long double Variance(std::span<const long double> v) {
  return v.empty() ? 0 : RealDiv(SquaredDeviations(v, MeanOf(v)), Count(v));
}

long double StDev(std::span<const long double> v) { return std::sqrt(Variance(v)); }

long double RMS(std::span<const long double> v) {
  return v.empty() ? 0 : std::sqrt(RealDiv(SumOfSquares(v), Count(v)));
}

// Needs at least one element, because front() of an empty span is undefined; RunReduction refuses
// empty vectors first. A NaN after the first element is passed over, since it compares false,
// while a NaN in front stays to the end.
long double MaxVec(std::span<const long double> v) {
  long double largest = v.front();
  VisitCounted(v.subspan(1), [&](long double x) { largest = std::max(largest, x); });
  return largest;
}

long double MinVec(std::span<const long double> v) {
  long double smallest = v.front();
  VisitCounted(v.subspan(1), [&](long double x) { smallest = std::min(smallest, x); });
  return smallest;
}

// RefusesEmpty must be true for a reduction that cannot take an empty vector; the others handle it
// themselves and give 0.
template <long double (*Reduce)(std::span<const long double>), bool RefusesEmpty>
bool RunReduction(TFunc& routine, TSourcePos pos) {
  const std::vector<long double> v = RealsOf(ArrArg(routine, 0));
  if (RefusesEmpty && v.empty()) {
    ReportError("Vector has zero size", pos, nullptr);
    return false;
  }
  SetResult(routine, TValue::Real(Reduce(v)));
  return true;
}

bool RunCross(TFunc& routine, TSourcePos pos) {
  const std::vector<long double> a = RealsOf(ArrArg(routine, 0));
  const std::vector<long double> b = RealsOf(ArrArg(routine, 1));
  if (a.size() != 3 || b.size() != 3) {
    ReportError("Length of the vectors must be 3", pos, nullptr);
    return false;
  }
  // All three components are computed before the result is written. (1, 2, 3) and (4, 5, 6) give
  // (-3, 6, -3).
  const long double cross[] = {RealSub(RealMul(a[1], b[2]), RealMul(a[2], b[1])),
                               RealSub(RealMul(a[2], b[0]), RealMul(a[0], b[2])),
                               RealSub(RealMul(a[0], b[1]), RealMul(a[1], b[0]))};
  SetReals(ArrResult(routine), cross);
  return true;
}

bool RunJoin(TFunc& routine, TSourcePos) {
  // Both arguments are copied first, so joining a vector to itself works as well.
  std::vector<long double> joined = RealsOf(ArrArg(routine, 0));
  const std::vector<long double> tail = RealsOf(ArrArg(routine, 1));
  joined.insert(joined.end(), tail.begin(), tail.end());
  SetReals(ArrResult(routine), joined);
  return true;
}

bool RunAppend(TFunc& routine, TSourcePos) {
  std::vector<long double> appended = RealsOf(ArrArg(routine, 0));
  appended.push_back(RealArg(routine, 1));
  SetReals(ArrResult(routine), appended);
  return true;
}

bool RunMakeVec(TFunc& routine, TSourcePos pos) {
  const std::int32_t size = Int32Arg(routine, 0);
  if (size < 0) {
    ReportError("Vector size must be non-negative", pos, nullptr);
    return false;
  }
  // Sized first, so that storage that cannot exist is refused before any is made.
  TArrVar& result = ArrResult(routine);
  // One countdown serves both sizing and filling, so the work of the two adds up.
  TAbortCountdown abortCheck;
  SetVecSize(result, size, true, &abortCheck);
  const long double value = RealArg(routine, 1);
  for (std::int32_t p = 0; p < size; ++p) {
    SetRealAt(result, p, value);
    abortCheck.Step();
  }
  return true;
}

// Refuses an index outside 1..count with "<ordinal> index [<index>] is out of range".
bool IndexInRange(std::int64_t index, std::int64_t count, const char* ordinal, TSourcePos pos) {
  // Indices count from 1, so an empty vector has no valid index.
  if (index >= 1 && index <= count) return true;
  ReportError(std::string(ordinal) + " index [" + std::to_string(index) + "] is out of range", pos, nullptr);
  return false;
}

bool RunPartVec(TFunc& routine, TSourcePos pos) {
  const std::vector<long double> v = RealsOf(ArrArg(routine, 0));
  const std::int64_t first = IntArg(routine, 1);
  const std::int64_t last = IntArg(routine, 2);
  const auto count = static_cast<std::int64_t>(v.size());
  // Stops at the first bad index, so only one error is reported.
  if (!IndexInRange(first, count, "1st", pos) || !IndexInRange(last, count, "2nd", pos)) return false;
  // From (10, 20, 30, 40), indices 2 and 3 take offset 1 and length 2, giving (20, 30). If last
  // lies before first, as with 4 and 2, the length -1 is raised to 0 and the result is empty;
  // unclamped it would turn into a huge unsigned count.
  SetReals(ArrResult(routine), std::span(v).subspan(first - 1, std::max<std::int64_t>(last - first + 1, 0)));
  return true;
}

bool RunNormalize(TFunc& routine, TSourcePos pos) {
  std::vector<long double> v = RealsOf(ArrArg(routine, 0));
  ArrResult(routine).SetLength(static_cast<std::int32_t>(v.size()));
  const long double sumOfSquares = SumOfSquares(v);
  // The limit applies to the sum of squares, so it refuses magnitudes up to 1e-50. An empty vector
  // sums to 0 and is refused here too. (3, 4) passes with 25 and becomes (0.6, 0.8).
  if (sumOfSquares <= 1e-100L) {
    ReportError("Vector has zero magnitude", pos, nullptr);
    return false;
  }
  const long double magnitude = std::sqrt(sumOfSquares);
  for (long double& x : v) x = RealDiv(x, magnitude);
  SetReals(ArrResult(routine), v);
  return true;
}

bool RunSortVec(TFunc& routine, TSourcePos pos) {
  // Covers the copies in and out; SortVector counts its own work.
  TAbortCountdown copyCheck;
  std::vector<long double> v = RealsOf(ArrArg(routine, 0), &copyCheck);
  if (v.empty()) {
    ReportError("Vector parameter must not be empty", pos, nullptr);
    return false;
  }
  SortVector(v);
  SetReals(ArrResult(routine), v, &copyCheck);
  return true;
}

// Hoare's partition of v[left..right] around the middle element; on return
// v[left..last] holds no element above it and v[first..right] none below.
void Partition(std::span<long double> v, std::int64_t left, std::int64_t right, std::int64_t& last,
               std::int64_t& first, TAbortCountdown& abortCheck) {
  // The pivot is kept by value, because the swaps may move the element it came from.
  const long double pivot = v[(left + right) / 2];
  std::int64_t i = left;
  std::int64_t j = right;
  do {
    const std::int64_t gap = j - i;
    while (v[i] < pivot) ++i;
    while (v[j] > pivot) --j;
    // The swap also happens when i equals j. It changes nothing then, but moves both indices past
    // each other, without which the loop would not end.
    if (i <= j) std::swap(v[i++], v[j--]);
    // Counts the positions both indices moved. For (3, 1, 2) the pivot is 1, the gap goes from 2
    // to -1, and 3 steps are counted.
    abortCheck.Step(static_cast<long>(gap - (j - i)));
  } while (i <= j);
  last = j;
  first = i;
}

void QuickSortVector(std::span<long double> v, std::int64_t left, std::int64_t right, TAbortCountdown& abortCheck) {
  while (left < right) {
    std::int64_t last = 0;
    std::int64_t first = 0;
    Partition(v, left, right, last, first, abortCheck);
    // Compares the sizes of the two parts. Elements between last and first equal the pivot and are
    // already in place, so neither part includes them.
    if (last - left < right - first) {
      QuickSortVector(v, left, last, abortCheck);
      left = first;
    } else {
      QuickSortVector(v, first, right, abortCheck);
      right = last;
    }
  }
}

}  // namespace

long double MeanOf(std::span<const long double> v) { return v.empty() ? 0 : RealDiv(SumOf(v), Count(v)); }

long double SquaredDeviations(std::span<const long double> v, long double mean) {
  long double sum = 0;
  VisitCounted(v, [&](long double x) {
    const long double deviation = RealSub(x, mean);
    sum = RealAdd(sum, RealMul(deviation, deviation));
  });
  return sum;
}

void SortVector(std::span<long double> v) {
  TAbortCountdown abortCheck;
  // The size is made signed before 1 is taken off, so an empty vector gives the range 0 to -1,
  // which QuickSortVector leaves at once.
  QuickSortVector(v, 0, static_cast<std::int64_t>(v.size()) - 1, abortCheck);
}

// The extern declarations in the header give these constants external linkage, which lets other
// files use them as template arguments of TRuleRoutine.
const TRoutineRule MagnitudeRule{"Magnitude", RunReduction<Magnitude, false>};
const TRoutineRule MeanRule{"Mean", RunReduction<MeanOf, false>};
const TRoutineRule VarianceRule{"Variance", RunReduction<Variance, false>};
const TRoutineRule StDevRule{"StDev", RunReduction<StDev, false>};
const TRoutineRule RMSRule{"RMS", RunReduction<RMS, false>};
// The flag is true for this rule and the next because both reductions start from the first
// element.
const TRoutineRule MaxVecRule{"MaxVec", RunReduction<MaxVec, true>};
const TRoutineRule MinVecRule{"MinVec", RunReduction<MinVec, true>};
const TRoutineRule VecSumRule{"VecSum", RunReduction<SumOf, false>};
const TRoutineRule CrossRule{"Cross", RunCross};
const TRoutineRule JoinRule{"Join", RunJoin};
const TRoutineRule AppendRule{"Append", RunAppend};
const TRoutineRule MakeVecRule{"MakeVec", RunMakeVec};
const TRoutineRule PartVecRule{"PartVec", RunPartVec};
const TRoutineRule NormalizeRule{"Normalize", RunNormalize};
const TRoutineRule SortVecRule{"SortVec", RunSortVec};
