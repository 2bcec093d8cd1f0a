#pragma once
// Built-in routines over script vectors (arrays of Real) and matrices (arrays
// of row arrays of Real). They copy their arguments once into contiguous
// native storage, compute there, and copy the results out once.

#include <cstddef>
#include <cstdint>

#include "engine/Func.h"

class TAbortCountdown;
class TArrVar;
class TNMatrix;

// Execute runs Run; storage that cannot be had, for a work copy or for the
// result, fails the call with "Not enough memory" instead of leaving the
// engine or going on with a matrix of the wrong size.
class TMatrixRoutine : public TFunc {
public:
  bool Execute(TSourcePos pos) final;

protected:
  using TFunc::TFunc;
  virtual bool Run(TSourcePos pos) = 0;
};

// True when m has rows and every one of them as many elements as there are
// rows. Otherwise false after reporting at pos: "Empty matrix" without rows,
// notSquare when a row is shorter or longer.
bool CheckSquareMatrix(const TArrVar& m, const char* notSquare, TSourcePos pos);

// The copies in and out and the zeros of a work matrix check for an abort
// as they go (EAborted): they are O(n^2) of their own.

// Rows x Cols zeros in work; when the storage cannot be had it throws
// std::bad_alloc, which TMatrixRoutine reports.
void SizeWorkMatrix(TNMatrix& work, std::int32_t rows, std::int32_t cols);

// m's elements into the leading columns of work, which has m's rows and at
// least as many columns as m's first row; every row of m must be that long.
void CopyMatrixIn(const TArrVar& m, TNMatrix& work);
// v's elements into values, which has room for them.
void CopyVectorIn(const TArrVar& v, long double* values);
bool AllFinite(const long double* values, std::size_t count);

// Each of count values checked as a real result: a NaN throws EInvalidOp,
// and an infinity throws EOverflow when the inputs were all finite.
void CheckResults(const long double* values, std::int32_t count, bool inputsFinite);
// v takes count values, m work's shape and elements, all checked first as
// by CheckResults. The values count on abortCheck when given, else on a
// countdown of the write's own.
void WriteVector(TArrVar& v, const long double* values, std::int32_t count, bool inputsFinite,
                 TAbortCountdown* abortCheck = nullptr);
void WriteMatrix(TArrVar& m, const TNMatrix& work, bool inputsFinite);
