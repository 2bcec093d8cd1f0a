#include "graphics/ScaleTicks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/Value.h"

namespace {

// The zero tolerance of an 80-bit real, and the largest part of a step a
// tick may miss its value by.
constexpr long double ZeroTolerance = 1e-16L;
constexpr long double StepFraction = 1e-9L;
// A tick this close to zero, in steps, is the zero tick, whatever the
// magnitude of the scale.
constexpr long double ZeroFraction = 1e-6L;
// Beyond this many steps from zero a tick's index no longer counts exactly.
constexpr long double LargestIndex = 4611686018427387904.0L;  // 2^62

bool UsableStep(long double inc) { return std::isfinite(inc) && inc > 0; }

// How many steps the scale spans; NaN or infinite when it cannot be walked.
long double StepCount(long double min, long double max, long double inc, bool logarithmic) {
  if (logarithmic) return (log10l(max) - log10l(min)) / inc;
  return (max - min) / inc;
}

// The values Origin + k * Step of a scale (the exponents, on a logarithmic
// one). When Origin lies on the step's grid (within the residue of a walk)
// each is its index times the step, one rounding and no running sum, so
// that the tick at zero is exactly zero; off the grid each is Origin plus
// k steps. Either way a value within a millionth of a step of zero is zero.
class TTickGrid {
public:
  TTickGrid(long double origin, long double step) : origin_(origin), step_(step) {
    const long double steps = origin / step;
    index_ = nearbyintl(steps);
    onGrid_ = fabsl(index_) < LargestIndex && fabsl(steps - index_) <= StepFraction;
  }
  long double At(std::int64_t k) const {
    const long double value = onGrid_ ? (index_ + k) * step_ : origin_ + k * step_;
    return fabsl(value) <= ZeroFraction * step_ ? 0 : value;
  }

private:
  long double origin_, step_, index_;
  bool onGrid_;
};

}  // namespace

std::vector<TScaleTick> ScaleTicks(long double Min, long double Max, long double Inc, bool Logarithmic) {
  std::vector<TScaleTick> ticks;
  if (!UsableStep(Inc) || (Logarithmic && !(Min > 0))) return ticks;
  const long double count = StepCount(Min, Max, Inc, Logarithmic);
  if (!(count <= MaxTicks)) return ticks;
  const TTickGrid grid(Logarithmic ? log10l(Min) : Min, Inc);
  // On a logarithmic scale the ticks next to Max lie of the order of Max apart.
  const long double tolerance = TickResidue(Max, Logarithmic ? Max : Inc);
  for (std::int64_t k = 0; k <= MaxTicks; ++k) {
    const long double g = Logarithmic ? powl(10, grid.At(k)) : grid.At(k);
    const bool last = fabsl(Max - g) <= tolerance;
    if (!(g <= Max || last) || (k > 0 && g == ticks.back().Value)) break;
    ticks.push_back({g, last});
  }
  return ticks;
}

std::vector<long double> DescendingScaleTicks(long double Min, long double Max, long double Inc) {
  std::vector<long double> ticks;
  if (!UsableStep(Inc) || !(StepCount(Min, Max, Inc, false) <= MaxTicks)) return ticks;
  const TTickGrid grid(Max, Inc);
  const long double tolerance = TickResidue(Min, Inc);
  for (std::int64_t k = 0; k <= MaxTicks; ++k) {
    const long double v = grid.At(-k);
    if (!(v >= Min || fabsl(Min - v) <= tolerance) || (k > 0 && v == ticks.back())) break;
    ticks.push_back(v);
  }
  return ticks;
}

std::vector<long double> HeightsScaleTicks(long double Min, long double Max, long double Inc) {
  std::vector<long double> values = DescendingScaleTicks(Min, Max, Inc);
  if (values.empty() && Min <= Max) values = {Max, Min};
  return values;
}

std::vector<long double> MinorTicks(long double From, long double To, bool Logarithmic) {
  std::vector<long double> ticks;
  const long double e = Logarithmic ? (To - From) / 9 : (To - From) * 0.2L;
  const std::size_t most = Logarithmic ? 8 : 4;
  if (!(e > 0)) return ticks;
  for (long double d = From + e; d < To && ticks.size() < most; d += e) ticks.push_back(d);
  return ticks;
}

long double TickResidue(long double Value, long double Inc) {
  return std::min(StepFraction * Inc, ZeroTolerance * std::max(1.0L, fabsl(Value)));
}

bool IsZeroTick(long double Value, long double Inc) { return fabsl(Value) <= TickResidue(0, Inc); }

bool StepDownTo(long double Top, long double Lo, long double Step, long double& Bottom, int& N) {
  Bottom = Top;
  N = 0;
  do {
    ++N;
    const long double next = Bottom - Step;
    if (next == Bottom) return false;
    Bottom = next;
    if (fabsl(Bottom - Lo) <= TickResidue(Lo, Step)) Bottom = Lo;
  } while (Bottom > Lo);
  return true;
}

long double SnapToStep(long double Value, long double Step) {
  return UsableStep(Step) ? TTickGrid(Value, Step).At(0) : Value;
}

void SnapScaleEnds(long double& Bottom, long double& Top, long double Step, long double Lo, long double Hi) {
  Bottom = SnapToStep(Bottom, Step);
  if (Bottom > Lo) Bottom = SnapToStep(Bottom - Step, Step);
  Top = SnapToStep(Top, Step);
  if (Top < Hi) Top = SnapToStep(Top + Step, Step);
}

void TrimScaleEnds(long double& Bottom, long double& Top, long double Step, long double Lo, long double Hi) {
  if (Bottom + Step <= Lo) Bottom += Step;
  if (Top - Step >= Hi) Top -= Step;
}

std::string FormatTickLabel(long double Value, int Mantissa, int Exponent) {
  if (fabsl(Value) <= ZeroTolerance) return "0";
  return RealToText(Value, Mantissa, Exponent);
}
