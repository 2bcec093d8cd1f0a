#pragma once
// The values of a scale from Min to Max, Inc apart (Inc decades apart on a
// logarithmic scale), for the loops that draw and measure ticks, labels and
// swatches. Each value (its exponent, on a logarithmic scale) is computed
// from its index, never as a running sum: the index times the step when
// Min lies on the step's grid, so that the zero tick is exactly zero (see
// SnapToStep). Every such loop ends: a step that is not a finite positive
// number, or a scale that would need more than MaxTicks ticks, gives no
// values; the last value may pass Max by a rounding residue (TickResidue);
// the walk stops when a step no longer moves it.

#include <string>
#include <vector>

inline constexpr int MaxTicks = 10000;

struct TScaleTick {
  long double Value;
  // The value lies on Max (within the residue).
  bool Last;
};

// Ascending from Min.
std::vector<TScaleTick> ScaleTicks(long double Min, long double Max, long double Inc, bool Logarithmic);
// Descending from Max to Min on a linear scale.
std::vector<long double> DescendingScaleTicks(long double Min, long double Max, long double Inc);
// The values of a legend's heights scale, from Max down; only Max and Min
// when the step cannot be walked (after Clear the step is 1 while a mesh
// may span 10^9).
std::vector<long double> HeightsScaleTicks(long double Min, long double Max, long double Inc);
// The values strictly between two neighbouring ticks: four on a linear
// scale, the eight multiples 2..9 of the decade on a logarithmic one.
std::vector<long double> MinorTicks(long double From, long double To, bool Logarithmic);
// How far a tick may miss the value it stands for: the 1e-16 zero
// tolerance of an 80-bit real, grown with the value's magnitude beyond 1
// (the residue that repeated steps leave grows with it), and never more
// than 1e-9 of the step, so that a tiny scale draws nothing past its end.
long double TickResidue(long double Value, long double Inc);
// Zero within the tick residue.
bool IsZeroTick(long double Value, long double Inc);

// Walks from Top down by Step to the first value at or below Lo and leaves
// it in Bottom, with the number of steps in N. Only a value that misses Lo
// by no more than the residue of the walk (TickResidue) becomes Lo: the
// residue must not add an interval below the data, and a data minimum
// close to a round value must not become a tick in its place. False when a
// step no longer lowers the value (a step below the resolution of Top).
bool StepDownTo(long double Top, long double Lo, long double Step, long double& Bottom, int& N);
// The value as a tick of a scale of that step: its index times the step
// when it lies on the step's grid within a walk's residue (TickResidue),
// zero when within a millionth of a step of zero, else the value itself.
long double SnapToStep(long double Value, long double Step);
// The ends of a scale as ticks of its step (SnapToStep), each moved out by
// a step where the snap took it past the data's end, Lo or Hi: a scale
// holds every data point, the residue of a walk included.
void SnapScaleEnds(long double& Bottom, long double& Top, long double Step, long double Lo, long double Hi);
// Takes a step off either end that lies wholly outside Lo .. Hi.
void TrimScaleEnds(long double& Bottom, long double& Top, long double Step, long double Lo, long double Hi);
// The text of a tick value with the options' digits; a value of at most
// 1e-16 prints as 0.
std::string FormatTickLabel(long double Value, int Mantissa, int Exponent);
