/*
 * Positions are computed from the current column count, so counts and elements change together, in
 * Reshape alone. SetSize and Resize share it and differ in whether the overlap is kept. At checks
 * its indices; the loops here take their bounds from the counts and use the unchecked Offset.
 */
#include "Numerics/RealBlock.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "engine/RunState.h"
#include "runtime/Exceptions.h"
#include "runtime/StorageLimit.h"

namespace {

bool IndexWithin(std::int32_t index, std::int32_t count) {
  // One comparison covers both ends: -1 becomes 4294967295, above any count, since counts are
  // never negative.
  return static_cast<std::uint32_t>(index) < static_cast<std::uint32_t>(count);
}

}  // namespace

bool TRealBlock::SetSize(std::int32_t rows, std::int32_t cols, TAbortCountdown* abortCheck) {
  if (rows == RowCount && cols == ColCount) return true;
  return Reshape(rows, cols, false, abortCheck);
}

bool TRealBlock::Resize(std::int32_t rows, std::int32_t cols) {
  if (rows == RowCount && cols == ColCount) return true;
  return Reshape(rows, cols, true, nullptr);
}

// The new storage is complete before it replaces the old, so a failed
// allocation or an abort leaves counts and elements untouched. The new
// pages of a large block take seconds to touch: they are zeroed piece by
// piece when an abort may stop them.
bool TRealBlock::Reshape(std::int32_t rows, std::int32_t cols, bool keepOverlap, TAbortCountdown* abortCheck) {
  if (rows < 0 || cols < 0) throw ERangeError();
  // Widened before multiplying: 70000 x 70000 is 4.9 billion, too large for 32 bits.
  if (!StorageCanExist(std::uint64_t(rows) * std::uint64_t(cols), sizeof(long double))) return false;
  const std::size_t count = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
  std::vector<long double> fresh;
  try {
    fresh.reserve(count);
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  // The capacity reserved above lets these resizes grow in place, so they neither move elements
  // nor allocate outside the try.
  MakeInPieces(count, abortCheck, [&fresh](std::size_t first, std::size_t n) { fresh.resize(first + n, 0.0L); });
  if (keepOverlap) {
    const std::int32_t keptRows = std::min(rows, RowCount);
    const std::int32_t keptCols = std::min(cols, ColCount);
    // Row starts shift with the column count: from 2 x 3 to 3 x 2, element (1, 0) moves from
    // position 3 to 2. Offset must still see the old ColCount here, so the counts are set
    // afterwards.
    for (std::int32_t r = 0; r < keptRows; ++r)
      std::copy_n(Elements.begin() + Offset(r, 0), keptCols, fresh.begin() + std::size_t(r) * std::size_t(cols));
  }
  Elements.swap(fresh);
  RowCount = rows;
  ColCount = cols;
  return true;
}

void TRealBlock::Fill(long double x) { std::fill(Elements.begin(), Elements.end(), x); }

void TRealBlock::SetIdentity() {
  Fill(0.0L);
  const std::int32_t diagonal = std::min(RowCount, ColCount);
  // In a 2 x 3 block the ones land at positions 0 and 4.
  for (std::int32_t i = 0; i < diagonal; ++i) Elements[Offset(i, i)] = 1.0L;
}

bool TRealBlock::IsSymmetric() const {
  if (!IsSquare()) return false;
  // Each pair is compared once; a NaN off the diagonal gives false, one on it goes unnoticed, and
  // an empty block counts as symmetric.
  for (std::int32_t i = 0; i < RowCount; ++i)
    for (std::int32_t j = i + 1; j < ColCount; ++j)
      if (Elements[Offset(i, j)] != Elements[Offset(j, i)]) return false;
  return true;
}

long double& TRealBlock::At(std::int32_t row, std::int32_t col) { return Elements[CheckedOffset(row, col)]; }

long double TRealBlock::At(std::int32_t row, std::int32_t col) const { return Elements[CheckedOffset(row, col)]; }

std::size_t TRealBlock::CheckedOffset(std::int32_t row, std::int32_t col) const {
  if (!IndexWithin(row, RowCount) || !IndexWithin(col, ColCount)) throw ERangeError();
  return Offset(row, col);
}

std::size_t TRealBlock::Offset(std::int32_t row, std::int32_t col) const {
  return static_cast<std::size_t>(row) * static_cast<std::size_t>(ColCount) + static_cast<std::size_t>(col);
}
