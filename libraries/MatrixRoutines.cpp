/*
 * Implements the matrix routines that compute one value, build a new matrix, cut a part out or
 * delete rows and columns in place. Each Run function reads its arguments, refuses unsuitable ones
 * with a message at pos, and returns false when it refused. The rules at the end tie these
 * functions to their script names. Script indices count from 1 and the element accessors from 0,
 * so the bounds are checked in script terms and shifted by one only where an element is read.
 */
#include "libraries/MatrixRoutines.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Kind.h"
#include "engine/RunState.h"
#include "engine/ScalarArith.h"
#include "engine/Var.h"
#include "libraries/ArrayArgs.h"
#include "libraries/BuiltInArgs.h"

namespace {

// True means refused, after the report, so callers leave with false when this returns true.
bool RefusedUnequalRows(const TArrVar& m, TSourcePos pos) { return Refused(!IsRectangular(m), UnequalRowsMessage, pos); }

bool RunTrace(TFunc& routine, TSourcePos pos) {
  const TArrVar& m = ArrArg(routine, 0);
  if (Refused(m.Count() == 0 || MatColCount(m) == 0, "Empty matrix", pos) || RefusedUnequalRows(m, pos)) return false;
  long double trace = 0;
  // The matrix need not be square: the sum stops at the shorter side, so a 2x3 matrix adds (1,1)
  // and (2,2).
  for (std::int32_t i = 0; i < std::min(m.Count(), MatColCount(m)); ++i) trace = RealAdd(trace, RealAt(m, i, i));
  SetResult(routine, TValue::Real(trace));
  return true;
}

// The element that Better prefers over every other, scanning row by row
// from the first: an element replaces the current one only when Better.
template <class Better>
bool RunExtreme(TFunc& routine, TSourcePos pos) {
  const TArrVar& m = ArrArg(routine, 0);
  if (Refused(m.Count() == 0, "Matrix has no rows", pos) || Refused(MatColCount(m) == 0, "Matrix has no columns", pos) ||
      RefusedUnequalRows(m, pos))
    return false;
  // Needs the checks above, since it reads an element before the loops start. Better is a strict
  // comparison, so of equal elements the earlier one stays.
  long double extreme = RealAt(m, 0, 0);
  TAbortCountdown abortCheck;
  for (std::int32_t i = 0; i < m.Count(); ++i) {
    for (std::int32_t j = 0; j < MatColCount(m); ++j)
      if (const long double x = RealAt(m, i, j); Better()(x, extreme)) extreme = x;
    abortCheck.Step(MatColCount(m));
  }
  SetResult(routine, TValue::Real(extreme));
  return true;
}

// Shared body of MatIdentity and MatZero; they differ only in what goes on the diagonal.
template <bool Identity>
bool RunSizedMatrix(TFunc& routine, TSourcePos pos) {
  const std::int32_t rows = Int32Arg(routine, 0);
  std::int32_t cols = Int32Arg(routine, 1);
  if (Refused(rows <= 0, "Non-positive matrix size", pos)) return false;
  // A column count below 1 asks for a square matrix: sizes 3 and 0 give 3x3.
  if (cols < 1) cols = rows;
  // The product is taken in 64 bits because it can pass 32: 100000 x 100000 is 10^10 elements. The
  // request comes before the result is touched.
  RequireVarStorage(BaseKind(kcReal), std::uint64_t(rows) * std::uint64_t(cols));
  TArrVar& result = ArrResult(routine);
  result.SetLength(rows);
  TAbortCountdown abortCheck;
  for (std::int32_t i = 0; i < rows; ++i) {
    TArrVar& row = MatRow(result, i);
    row.SetLength(cols, &abortCheck);
    // On a matrix that is not square the ones end with the shorter side: 2x3 gives rows 1 0 0 and
    // 0 1 0.
    for (std::int32_t j = 0; j < cols; ++j) SetRealAt(row, j, Identity && i == j ? 1 : 0);
    abortCheck.Step(cols);
  }
  return true;
}

bool RunTranspose(TFunc& routine, TSourcePos pos) {
  const TArrVar& m = ArrArg(routine, 0);
  if (RefusedUnequalRows(m, pos)) return false;
  TAbortCountdown abortCheck;
  TransposeInto(m, ArrResult(routine), abortCheck);
  return true;
}

// Refuses a bound outside 1..count with "<ordinal> <what> index [<bound>] is
// out of range", reported with lib when given.
bool BoundRefused(std::int64_t bound, std::int64_t count, const char* ordinal, const char* what, TSourcePos pos,
                  const TLib* lib = nullptr) {
  return Refused(bound < 1 || bound > count,
                 std::string(ordinal) + " " + what + " index [" + std::to_string(bound) + "] is out of range", pos, lib);
}

bool RunPartMat(TFunc& routine, TSourcePos pos) {
  const TArrVar& m = ArrArg(routine, 0);
  TArrVar& result = ArrResult(routine);
  // Cleared before any check, so an empty m succeeds with an empty result whatever the bounds are.
  result.Clear();
  if (m.Count() == 0) return true;
  if (RefusedUnequalRows(m, pos)) return false;
  const std::int64_t rowMin = IntArg(routine, 1);
  const std::int64_t rowMax = IntArg(routine, 2);
  const std::int64_t colMin = IntArg(routine, 3);
  const std::int64_t colMax = IntArg(routine, 4);
  // The row bounds' messages alone name the library.
  if (BoundRefused(rowMin, m.Count(), "1st", "raw", pos, routine.Lib()) ||
      BoundRefused(rowMax, m.Count(), "2nd", "raw", pos, routine.Lib()))
    return false;
  const std::int64_t rows = rowMax - rowMin + 1;
  // Both row bounds may be valid and still run backwards: 3 to 2 gives 0 rows. That succeeds with
  // an empty result, and the column bounds are not looked at.
  if (rows < 1) return true;
  result.SetLength(static_cast<std::int32_t>(rows));
  if (BoundRefused(colMin, MatColCount(m), "1st", "column", pos) ||
      BoundRefused(colMax, MatColCount(m), "2nd", "column", pos))
    return false;
  const std::int64_t cols = colMax - colMin + 1;
  // The result already has its rows here, so a backward column range yields that many empty rows,
  // not an empty matrix.
  if (cols < 1) return true;
  TAbortCountdown abortCheck;
  for (std::int32_t i = 0; i < rows; ++i) {
    TArrVar& row = MatRow(result, i);
    row.SetLength(static_cast<std::int32_t>(cols), &abortCheck);
    // Rows 2..3 and columns 1..2 give a 2x2 result whose first element comes from zero-based (1,
    // 0) of m. The casts cannot lose anything, as the bounds were checked against 32-bit counts.
    for (std::int32_t j = 0; j < cols; ++j)
      SetRealAt(row, j, RealAt(m, static_cast<std::int32_t>(rowMin - 1 + i), static_cast<std::int32_t>(colMin - 1 + j)));
    abortCheck.Step(static_cast<long>(cols));
  }
  return true;
}

bool IndexRefused(std::int64_t index, std::int32_t count, TSourcePos pos) {
  // With a count of 0 no index passes, so callers need no separate test for an empty matrix.
  return Refused(index < 1 || index > count,
                 "Index [" + std::to_string(index) + "] is out of range [1.." + std::to_string(count) + "]", pos);
}

bool RunColumn(TFunc& routine, TSourcePos pos) {
  const TArrVar& m = ArrRefArg(routine, 0);
  const std::int64_t col = IntArg(routine, 1);
  TArrVar& result = ArrResult(routine);
  result.Clear();
  // The index is checked against row 1 first, so a wrong index is reported even when the rows
  // differ in length. The equal lengths then make the same column exist in every row.
  if (IndexRefused(col, MatColCount(m), pos) || RefusedUnequalRows(m, pos)) return false;
  TAbortCountdown abortCheck;
  result.SetLength(m.Count(), &abortCheck);
  for (std::int32_t i = 0; i < m.Count(); ++i) {
    SetRealAt(result, i, RealAt(m, i, static_cast<std::int32_t>(col - 1)));
    abortCheck.Step();
  }
  return true;
}

// The range N1..N2 of DelCol and DelRow among count columns or rows; a
// missing N2 (below 1) is N1.
bool ReadDeletion(const TFunc& routine, std::int32_t count, const char* what, TSourcePos pos, std::int32_t& first,
                  std::int32_t& last) {
  first = Int32Arg(routine, 1);
  last = Int32Arg(routine, 2);
  if (IndexRefused(first, count, pos)) return false;
  // Only first is checked before this point. N1 = 2 with N2 = 0 deletes just 2, while N1 = 3 with
  // N2 = 2 passes both index checks and is refused as a reversed range.
  if (last < 1) {
    last = first;
    return true;
  }
  return !IndexRefused(last, count, pos) &&
         !Refused(last < first,
                  std::string("Invalid ") + what + " range specified [" + std::to_string(first) + ".." +
                      std::to_string(last) + "]",
                  pos);
}

bool RunDelCol(TFunc& routine, TSourcePos pos) {
  TArrVar& m = ArrRefArg(routine, 0);
  std::int32_t first = 0;
  std::int32_t last = 0;
  // The range is checked against row 1, so the other rows must match its length before columns are
  // deleted from them.
  if (!ReadDeletion(routine, MatColCount(m), "column", pos, first, last) || RefusedUnequalRows(m, pos)) return false;
  return DeleteMatCols(m, first, last);
}

bool RunDelRow(TFunc& routine, TSourcePos pos) {
  TArrVar& m = ArrRefArg(routine, 0);
  std::int32_t first = 0;
  std::int32_t last = 0;
  // Whole rows are removed, so rows of unequal length are accepted here, unlike in RunDelCol.
  return ReadDeletion(routine, m.Count(), "row", pos, first, last) && DeleteMatRows(m, first, last);
}

}  // namespace

// The values are read as they are: a view onto a row of m would make
// that row m's own, a copy of the whole row when m shares it (an
// argument does).
void TransposeInto(const TArrVar& m, TArrVar& result, TAbortCountdown& abortCheck) {
  // The counts swap roles: a 2x3 m gives 3 rows of 2, and slot j of result row i comes from slot i
  // of row j in m.
  const std::int32_t rows = m.Count();
  const std::int32_t cols = MatColCount(m);
  result.SetLength(cols);
  for (std::int32_t i = 0; i < cols; ++i) {
    TArrVar& row = MatRow(result, i);
    row.SetLength(rows, &abortCheck);
    for (std::int32_t j = 0; j < rows; ++j) row.SetSlot(j, MatRow(m, j).SlotAt(i));
    abortCheck.Step(rows);
  }
}

const TRoutineRule TraceRule{"Trace", RunTrace};
// MinMat and MaxMat are one scan with opposite comparisons; a change to RunExtreme affects both.
const TRoutineRule MinMatRule{"MinMat", RunExtreme<std::less<long double>>};
const TRoutineRule MaxMatRule{"MaxMat", RunExtreme<std::greater<long double>>};
const TRoutineRule MatIdentityRule{"MatIdentity", RunSizedMatrix<true>};
const TRoutineRule MatZeroRule{"MatZero", RunSizedMatrix<false>};
const TRoutineRule TransposeRule{"Transpose", RunTranspose};
const TRoutineRule PartMatRule{"PartMat", RunPartMat};
const TRoutineRule ColumnRule{"Column", RunColumn};
const TRoutineRule DelColRule{"DelCol", RunDelCol};
const TRoutineRule DelRowRule{"DelRow", RunDelRow};
