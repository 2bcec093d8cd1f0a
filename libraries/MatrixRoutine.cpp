/*
 * Moves vectors and matrices between script storage and the contiguous native storage that numeric
 * routines compute on. A routine checks its arguments, sizes a work matrix, copies in, computes
 * and writes the results back with a check for NaN and overflow. A work matrix that cannot be
 * sized throws std::bad_alloc, which Execute turns into a reported, failed call.
 */
#include "libraries/MatrixRoutine.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "Numerics/NXMatrix.h"
#include "engine/ArrVar.h"
#include "engine/RunState.h"
#include "engine/ScalarArith.h"
#include "libraries/ArrayArgs.h"

bool TMatrixRoutine::Execute(TSourcePos pos) {
  try {
    return Run(pos);
  } catch (const std::bad_alloc&) {
    ReportError("Not enough memory", pos, nullptr);
    return false;
  }
}

bool CheckSquareMatrix(const TArrVar& m, const char* notSquare, TSourcePos pos) {
  if (m.Count() == 0) {
    ReportError("Empty matrix", pos, nullptr);
    return false;
  }
  if (MatColCount(m) != m.Count() || !IsRectangular(m)) {
    ReportError(notSquare, pos, nullptr);
    return false;
  }
  return true;
}

void SizeWorkMatrix(TNMatrix& work, std::int32_t rows, std::int32_t cols) {
  TAbortCountdown abortCheck;
  if (!work.SetSize(rows, cols, &abortCheck)) throw std::bad_alloc();
}

void CopyMatrixIn(const TArrVar& m, TNMatrix& work) {
  TAbortCountdown abortCheck;
  long double* row = work.Data();
  // The pointer advances by the width of work, not of m: a 2x2 m in a 2x4 work fills offsets 0-1
  // and 4-5 and leaves the other columns untouched.
  for (std::int32_t r = 0; r < m.Count(); ++r, row += work.GetCols()) {
    CopyVectorIn(MatRow(m, r), row);
    abortCheck.Step(work.GetCols());
  }
}

void CopyVectorIn(const TArrVar& v, long double* values) {
  for (std::int32_t p = 0; p < v.Count(); ++p) values[p] = RealAt(v, p);
}

bool AllFinite(const long double* values, std::size_t count) {
  return std::all_of(values, values + count, [](long double x) { return std::isfinite(x); });
}

void CheckResults(const long double* values, std::int32_t count, bool inputsFinite) {
  for (std::int32_t p = 0; p < count; ++p) CheckReal(values[p], inputsFinite);
}

void WriteVector(TArrVar& v, const long double* values, std::int32_t count, bool inputsFinite,
                 TAbortCountdown* abortCheck) {
  // The check comes before the store, so a rejected value throws while v still has its old
  // contents.
  CheckResults(values, count, inputsFinite);
  SetReals(v, std::span(values, static_cast<std::size_t>(count)), abortCheck);
}

void WriteMatrix(TArrVar& m, const TNMatrix& work, bool inputsFinite) {
  const std::int32_t cols = work.GetCols();
  m.SetLength(work.GetRows());
  // All rows share one countdown, so that many short rows still add up to an abort check.
  TAbortCountdown abortCheck;
  const long double* row = work.Data();
  for (std::int32_t r = 0; r < work.GetRows(); ++r, row += cols)
    WriteVector(MatRow(m, r), row, cols, inputsFinite, &abortCheck);
}
