/*
 * Gives library functions typed access to array arguments and results, and copies array elements
 * to and from plain vectors of reals. The accessors cast without a check, so the caller must
 * already know that the variable is an array.
 */
#include "libraries/ArrayArgs.h"

#include "engine/Func.h"
#include "engine/RunState.h"
#include "engine/ScalarArith.h"
#include "runtime/Exceptions.h"

TArrVar& ArrArg(const TFunc& func, int i) { return static_cast<TArrVar&>(*func.Arg(i)); }

TArrVar& ArrRefArg(const TFunc& func, int i) { return static_cast<TArrVar&>(*func.RefArg(i)); }

TArrVar& ArrResult(const TFunc& func) { return static_cast<TArrVar&>(*func.ResultVariable()); }

std::int32_t Int32Arg(const TFunc& func, int i) {
  std::int32_t n = 0;
  // A value that ValueToInt rejects trips the assertion instead of passing as 0.
  QASSERT(ValueToInt(func.GetArgValue(i), n), "Assertion failure");
  return n;
}

long double RealAt(const TArrVar& m, std::int32_t row, std::int32_t col) { return RealAt(MatRow(m, row), col); }

// Appended one by one rather than zeroed first: the pages are touched once.
std::vector<long double> RealsOf(const TArrVar& v, TAbortCountdown* abortCheck) {
  TAbortCountdown ownCheck;
  // A caller's countdown carries on across several arrays; without one, a local countdown serves
  // this call alone.
  TAbortCountdown& check = abortCheck ? *abortCheck : ownCheck;
  std::vector<long double> reals;
  reals.reserve(static_cast<std::size_t>(v.Count()));
  for (std::int32_t p = 0; p < v.Count(); ++p) {
    reals.push_back(RealAt(v, p));
    check.Step();
  }
  return reals;
}

std::unique_ptr<TVar> NewRealsLike(const TArrVar& v, std::span<const long double> reals) {
  std::unique_ptr<TVar> made = MakeVarLike(v);
  SetReals(static_cast<TArrVar&>(*made), reals);
  return made;
}

void SetReals(TArrVar& v, std::span<const long double> reals, TAbortCountdown* abortCheck) {
  TAbortCountdown ownCheck;
  TAbortCountdown& check = abortCheck ? *abortCheck : ownCheck;
  // The length is set first because the loop below runs to v.Count() and writes in place.
  v.SetLength(static_cast<std::int32_t>(reals.size()), &check);
  for (std::int32_t p = 0; p < v.Count(); ++p) {
    SetRealAt(v, p, reals[p]);
    check.Step();
  }
}

bool IsRectangular(const TArrVar& m) {
  const std::int32_t cols = MatColCount(m);
  // Row 0 sets the width, so zero or one row counts as rectangular.
  for (std::int32_t r = 1; r < m.Count(); ++r)
    if (MatRow(m, r).Count() != cols) return false;
  return true;
}
