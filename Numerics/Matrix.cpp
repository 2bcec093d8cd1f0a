/*
 * Implements the counted matrix as a thin layer over one storage block, which does the sizing,
 * filling and element access. Work involving a second matrix goes through that matrix's interface,
 * so it need not be of the same class. Failures to get storage come back as false, except in the
 * constructor, while a shape mismatch in a comparison is recorded and reported here.
 */
#include "Numerics/Matrix.h"

#include <algorithm>

#include "engine/MessageChannel.h"
#include "engine/ScalarArith.h"
#include "runtime/Exceptions.h"

std::uint8_t MatrixErrorCode = 0;

std::string MatrixErrorText(std::uint8_t Code) {
  switch (Code) {
    case 1: return "Not enough memory";
    case 2: return "Incompatible size of matrices";
    case 3: return "Non-square matrix";
    case 4: return "Singular matrix";
    case 5: return "Incompatible size of the index array";
    case 6: return "Incompatible size of the vector";
    case 7: return "No convergence";
    default: return "No known errors";
  }
}

void MatrixError(std::uint8_t Code) {
  // The code stays until the next error overwrites it; successful operations do not reset it.
  MatrixErrorCode = Code;
  ReportError(MatrixErrorText(Code), NoPosition, nullptr);
}

TMatrix::TMatrix(std::int32_t Rows, std::int32_t Cols) {
  if (!SetSize(Rows, Cols)) AssertionFailure(MatrixErrorText(MatrixNoMemory).c_str(), __FILE__, __LINE__);
}

bool TMatrix::SetSize(std::int32_t Rows, std::int32_t Cols) { return Block.SetSize(Rows, Cols); }

bool TMatrix::SetSize(std::int32_t Rows, std::int32_t Cols, TAbortCountdown& abortCheck) {
  return Block.SetSize(Rows, Cols, &abortCheck);
}

bool TMatrix::Resize(std::int32_t Rows, std::int32_t Cols) { return Block.Resize(Rows, Cols); }

std::int32_t TMatrix::GetRows() const { return Block.Rows(); }

std::int32_t TMatrix::GetCols() const { return Block.Cols(); }

void TMatrix::Fill(long double X) { Block.Fill(X); }

void TMatrix::SetIdentity() { Block.SetIdentity(); }

bool TMatrix::Assign(const IMatrix& Source) {
  if (&Source == this) return true;
  const std::int32_t rows = Source.GetRows();
  const std::int32_t cols = Source.GetCols();
  // The size is set before any element is copied, so a failure returns with no element of Source
  // taken over.
  if (!SetSize(rows, cols)) return false;
  for (std::int32_t r = 0; r < rows; ++r)
    for (std::int32_t c = 0; c < cols; ++c) Block.At(r, c) = Source.GetItem(r, c);
  return true;
}

long double TMatrix::GetItem(std::int32_t Row, std::int32_t Col) const { return Block.At(Row, Col); }

void TMatrix::SetItem(std::int32_t Row, std::int32_t Col, long double X) { Block.At(Row, Col) = X; }

// Added through the real arithmetic, so a sum beyond the 80-bit range is an
// overflow like any other.
long double TMatrix::Trace() const {
  long double sum = 0.0L;
  // A matrix that is not square has a diagonal as long as its shorter side: 2 x 3 adds (0, 0) and
  // (1, 1).
  const std::int32_t diagonal = std::min(Block.Rows(), Block.Cols());
  for (std::int32_t i = 0; i < diagonal; ++i) sum = RealAdd(sum, Block.At(i, i));
  return sum;
}

bool TMatrix::Equals(const IMatrix& Other) const {
  if (Other.GetRows() != GetRows() || Other.GetCols() != GetCols()) {
    MatrixError(MatrixSizeMismatch);
    return false;
  }
  // Differing elements give false without an error, so only a shape mismatch touches
  // MatrixErrorCode. A NaN element makes the answer false even against the matrix itself.
  for (std::int32_t r = 0; r < GetRows(); ++r)
    for (std::int32_t c = 0; c < GetCols(); ++c)
      if (Block.At(r, c) != Other.GetItem(r, c)) return false;
  return true;
}

bool TMatrix::IsSymmetric() const { return Block.IsSymmetric(); }
