/*
 * Implements arithmetic and comparison on whole arrays as operator objects held by a catalogue.
 * Registration looks up the two array kinds and adds one small class for each pairing of a token
 * with operand kinds; such a class only hands a body function to one of the two base classes.
 * Applying an operator runs its body with a new abort countdown, and the body reads the operands,
 * sizes the result variable and fills it. A body that refuses its operands reports the reason and
 * gives false. Vector arithmetic combines pairs of Integers as integers, while the bodies that
 * take a matrix work in reals throughout.
 */
#include "libraries/VectorOperators.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Catalogue.h"
#include "engine/Kind.h"
#include "engine/MessageChannel.h"
#include "engine/OpTab.h"
#include "engine/RunState.h"
#include "engine/ScalarArith.h"
#include "engine/Token.h"
#include "libraries/ArrayArgs.h"
#include "libraries/MatrixRoutines.h"
#include "libraries/ScalarRoutine.h"

namespace {

// Computes into result from the operands (right is nil for a unary
// operator), counting its work on abortCheck; a refusal is reported by the
// body, which gives false.
using TArrayOpBody = bool (*)(TVar* left, TVar* right, TVar* result, TAbortCountdown& abortCheck);

// Runs body; an arithmetic fault of an element is reported like a refusal,
// and an abort stops it (false, the abort having said so).
bool ApplyBody(TArrayOpBody body, TVar* left, TVar* right, TVar* result) {
  TAbortCountdown abortCheck;
  bool computed = false;
  // Both halves are needed: ReportingFaults tells whether a fault cut the body short, computed
  // whether the body itself refused. It starts as false, so a body left by an exception never
  // counts as done.
  return ReportingFaults([&] { computed = body(left, right, result, abortCheck); }) && computed;
}

class TArrayBinOp : public TBinOp {
public:
  TArrayBinOp(std::uint8_t token, TKind* leftKind, TKind* rightKind, TKind* resultKind, TArrayOpBody body)
      : TBinOp(token, leftKind, rightKind, resultKind, nullptr), body_(body) {}

  // The body comes from the constructor, so a new binary operator needs a body function and a
  // registration class but no Apply of its own.
  bool Apply(TVar* left, TVar* right) override { return ApplyBody(body_, left, right, ResultVar()); }

private:
  TArrayOpBody body_;
};

class TArrayUnOp : public TUnOp {
public:
  TArrayUnOp(std::uint8_t token, TKind* operandKind, TKind* resultKind, TArrayOpBody body)
      : TUnOp(token, operandKind, resultKind, nullptr), body_(body) {}

  bool Apply(TVar* operand, TVar*) override { return ApplyBody(body_, operand, nullptr, ResultVar()); }

private:
  TArrayOpBody body_;
};

// Gives false so that a body can report and leave in one statement, return Refuse(...).
bool Refuse(const char* message) {
  ReportError(message, NoPosition, nullptr);
  return false;
}

// These casts are unchecked. They hold because each operator is made with the kinds its body
// expects, so a body must be paired with matching kinds in its class below.
TArrVar& Array(TVar* var) { return static_cast<TArrVar&>(*var); }
TValue ScalarValue(const TVar* var) { return static_cast<const TBaseVar&>(*var).GetValue(); }
const TValue& ElemValue(const TArrVar& v, std::int32_t p) { return v.SlotAt(p); }
void SetScalar(TVar* result, const TValue& value) { static_cast<TBaseVar&>(*result).SetValue(value); }

using TIntOp = std::int64_t (*)(std::int64_t, std::int64_t);
using TRealOp = long double (*)(long double, long double);

// Two element values combined as Integers when both are, otherwise as
// Reals; the result is a Real either way.
template <TIntOp IntOp, TRealOp RealOp>
long double Combine(const TValue& left, const TValue& right) {
  // With IntSub and RealSub, the Integers 7 and 2 give 5, widened to 5.0; 7 and 2.5 are both taken
  // as reals and give 4.5. An overflow of two Integers therefore follows the rules of IntOp, not
  // those of RealOp.
  if (IsIntegerValue(left) && IsIntegerValue(right))
    return static_cast<long double>(IntOp(left.AsInt(), right.AsInt()));
  return RealOp(RealOperand(left), RealOperand(right));
}

// The counts are compared first, so b is never read past its end. Elements are compared as reals,
// which means that a vector holding a NaN does not equal even itself.
bool SameVectors(const TArrVar& a, const TArrVar& b, TAbortCountdown& abortCheck) {
  return a.Count() == b.Count() &&
         abortCheck.Every(a.Count(), [&](std::int32_t p) { return RealAt(a, p) == RealAt(b, p); });
}

// Rows are compared one pair at a time, each with its own length, so matrices with unequal rows
// can be compared too. Different dimensions make the matrices unequal; they are not an error as
// they are for sums.
bool SameMatrices(const TArrVar& a, const TArrVar& b, TAbortCountdown& abortCheck) {
  if (a.Count() != b.Count()) return false;
  for (std::int32_t i = 0; i < a.Count(); ++i)
    if (!SameVectors(MatRow(a, i), MatRow(b, i), abortCheck)) return false;
  return true;
}

template <bool (*Same)(const TArrVar&, const TArrVar&, TAbortCountdown&), bool Equal>
bool Equality(TVar* left, TVar* right, TVar* result, TAbortCountdown& abortCheck) {
  // Comparing with Equal lets one body serve both operators: vectors of lengths 2 and 3 make Same
  // false, which gives False for tkEqual and True for tkNotEqual.
  SetScalar(result, TValue::Boolean(Same(Array(left), Array(right), abortCheck) == Equal));
  return true;
}

// For (1, 2, 3) and (4, 5, 6) the sum runs 4, 14, 32. Two empty vectors give 0, and the result is
// a Real even when every element is an Integer.
bool DotProduct(TVar* left, TVar* right, TVar* result, TAbortCountdown& abortCheck) {
  const TArrVar& a = Array(left);
  const TArrVar& b = Array(right);
  if (a.Count() != b.Count()) return Refuse("Incompatible vector sizes");
  long double sum = 0;
  abortCheck.Every(a.Count(), [&](std::int32_t p) {
    sum = RealAdd(sum, Combine<IntMul, RealMul>(ElemValue(a, p), ElemValue(b, p)));
    return true;
  });
  SetScalar(result, TValue::Real(sum));
  return true;
}

template <TIntOp IntOp, TRealOp RealOp>
bool VectorElementwise(TVar* left, TVar* right, TVar* result, TAbortCountdown& abortCheck) {
  const TArrVar& a = Array(left);
  const TArrVar& b = Array(right);
  // Tested before the result is touched, so refused operands leave it as it was.
  if (a.Count() != b.Count()) return Refuse("Incompatible vector sizes");
  TArrVar& c = Array(result);
  // The slots must exist before the loop, since SetRealAt writes into them by position.
  c.SetLength(a.Count(), &abortCheck);
  return abortCheck.Every(a.Count(), [&](std::int32_t p) {
    SetRealAt(c, p, Combine<IntOp, RealOp>(ElemValue(a, p), ElemValue(b, p)));
    return true;
  });
}

template <bool ScalarFirst>
bool ScaledVector(TVar* left, TVar* right, TVar* result, TAbortCountdown& abortCheck) {
  // ScalarFirst says which operand is the scalar. It is read once, before the result is written,
  // and keeps its own kind so that Combine can still multiply two Integers as integers.
  const TValue scalar = ScalarValue(ScalarFirst ? left : right);
  const TArrVar& v = Array(ScalarFirst ? right : left);
  TArrVar& c = Array(result);
  c.SetLength(v.Count(), &abortCheck);
  return abortCheck.Every(v.Count(), [&](std::int32_t p) {
    const TValue elem = ElemValue(v, p);
    SetRealAt(c, p, ScalarFirst ? Combine<IntMul, RealMul>(scalar, elem) : Combine<IntMul, RealMul>(elem, scalar));
    return true;
  });
}

// Row by row: a pair of rows of different lengths stops the operation
// there, the rows before it computed.
template <TRealOp RealOp>
bool MatrixElementwise(TVar* left, TVar* right, TVar* result, TAbortCountdown& abortCheck) {
  const TArrVar& a = Array(left);
  const TArrVar& b = Array(right);
  if (a.Count() != b.Count()) return Refuse("Matrices must have the same dimensions");
  TArrVar& c = Array(result);
  // Only the number of rows is set here; each row gets its length in the loop. Rows need to match
  // only pair by pair, so two matrices with rows of lengths 2 and 3 can be added.
  c.SetLength(a.Count());
  for (std::int32_t i = 0; i < a.Count(); ++i) {
    const TArrVar& rowA = MatRow(a, i);
    const TArrVar& rowB = MatRow(b, i);
    if (rowA.Count() != rowB.Count()) return Refuse("Matrices must have the same dimensions");
    TArrVar& rowC = MatRow(c, i);
    rowC.SetLength(rowA.Count(), &abortCheck);
    for (std::int32_t j = 0; j < rowA.Count(); ++j) SetRealAt(rowC, j, RealOp(RealAt(rowA, j), RealAt(rowB, j)));
    // Counts a whole row at once, so the work reported still matches the elements computed.
    abortCheck.Step(rowA.Count());
  }
  return true;
}

// The elements of a rectangular matrix in one block, row after row, or
// column after column when byColumns. Appended in order rather than zeroed
// first: the new pages are touched once, between abort checks.
std::vector<long double> Elements(const TArrVar& m, bool byColumns, TAbortCountdown& abortCheck) {
  // The matrix must be rectangular, because the same number of columns is read from every row;
  // callers check this first. The rows (1, 2, 3) and (4, 5, 6) come out as 1 2 3 4 5 6, or by
  // columns as 1 4 2 5 3 6.
  const std::int32_t rows = m.Count();
  const std::int32_t cols = MatColCount(m);
  const std::int32_t lines = byColumns ? cols : rows;
  const std::int32_t length = byColumns ? rows : cols;
  std::vector<long double> elements;
  // The cast comes before the multiplication, so the product is formed in std::size_t and not in
  // 32 bits, which 70000 rows of 70000 columns would exceed.
  elements.reserve(static_cast<std::size_t>(rows) * cols);
  for (std::int32_t line = 0; line < lines; ++line) {
    for (std::int32_t k = 0; k < length; ++k) elements.push_back(byColumns ? RealAt(m, k, line) : RealAt(m, line, k));
    abortCheck.Step(length);
  }
  return elements;
}

// The sum of x[k] * y[k] over the first count terms, in ascending k.
long double CheckedSumOfProducts(const long double* x, const long double* y, std::size_t count) {
  long double sum = 0;
  for (std::size_t k = 0; k < count; ++k) sum = RealAdd(sum, RealMul(x[k], y[k]));
  return sum;
}

// The same sum, added without a check per term: an overflow or an invalid
// operation leaves an infinity or a NaN that no later term can turn finite,
// so only a sum that is not finite is added again with the checks, which
// throw the fault of the first term that raised one (or keep the infinity
// that infinite operands give).
long double SumOfProducts(const long double* x, const long double* y, std::size_t count) {
  long double sum = 0;
  for (std::size_t k = 0; k < count; ++k) sum += x[k] * y[k];
  // An ordinary product costs one unchecked pass; only an infinite or NaN sum pays for the second.
  // Both passes take the terms in the same order.
  return std::isfinite(sum) ? sum : CheckedSumOfProducts(x, y, count);
}

// Both factors are copied in once, the left by rows and the right by
// columns, so each product term reads consecutive reals.
bool MatrixProduct(TVar* left, TVar* right, TVar* result, TAbortCountdown& abortCheck) {
  const TArrVar& a = Array(left);
  const TArrVar& b = Array(right);
  TArrVar& c = Array(result);
  c.SetLength(a.Count());
  // Emptiness is settled before the shapes are compared. From here on every row and column has at
  // least one element, which the element addresses taken in the loop rely on.
  if (a.Count() < 1 || b.Count() < 1 || MatColCount(a) < 1 || MatColCount(b) < 1) return Refuse("Empty matrices");
  // The columns of a must match the rows of b: 2 by 3 times 3 by 4 gives 2 by 4, while 2 by 3
  // times 2 by 3 is refused.
  if (MatColCount(a) != b.Count() || !IsRectangular(a) || !IsRectangular(b))
    return Refuse("Matrices have incompatible dimensions");
  const std::size_t inner = b.Count();
  const std::vector<long double> rowsOfA = Elements(a, false, abortCheck);
  const std::vector<long double> columnsOfB = Elements(b, true, abortCheck);
  for (std::int32_t i = 0; i < a.Count(); ++i) {
    TArrVar& row = MatRow(c, i);
    row.SetLength(MatColCount(b), &abortCheck);
    for (std::int32_t j = 0; j < row.Count(); ++j) {
      // Row i of a starts at i * inner and column j of b at j * inner. With rows (1, 2), (3, 4)
      // and (5, 6), (7, 8) the blocks are 1 2 3 4 and 5 7 6 8, so element (0, 1) is 1 * 6 + 2 * 8
      // = 22.
      SetRealAt(row, j, SumOfProducts(&rowsOfA[i * inner], &columnsOfB[j * inner], inner));
      // One element of the product costs inner multiplications, so that is what is counted.
      abortCheck.Step(static_cast<long>(inner));
    }
  }
  return true;
}

// Gives one element per matrix row: the rows (1, 2, 3) and (4, 5, 6) times (1, 0, 2) give (7, 16).
// The vector is copied to reals so that SumOfProducts can run over two plain blocks.
bool MatrixTimesVector(TVar* left, TVar* right, TVar* result, TAbortCountdown& abortCheck) {
  const TArrVar& m = Array(left);
  const std::vector<long double> v = RealsOf(Array(right), &abortCheck);
  TArrVar& c = Array(result);
  c.SetLength(m.Count(), &abortCheck);
  if (m.Count() < 1 || v.empty()) return Refuse("Empty factors");
  if (MatColCount(m) != static_cast<std::int32_t>(v.size()) || !IsRectangular(m))
    return Refuse("Factors have incompatible dimensions");
  const std::vector<long double> rows = Elements(m, false, abortCheck);
  for (std::int32_t i = 0; i < m.Count(); ++i) {
    SetRealAt(c, i, SumOfProducts(&rows[i * v.size()], v.data(), v.size()));
    abortCheck.Step(static_cast<long>(v.size()));
  }
  return true;
}

bool VectorTimesMatrix(TVar* left, TVar* right, TVar* result, TAbortCountdown& abortCheck) {
  const std::vector<long double> v = RealsOf(Array(left), &abortCheck);
  const TArrVar& m = Array(right);
  // Tested before the result is sized, because its length comes from the columns of the matrix and
  // these are asked for only once there is a row.
  if (v.empty() || m.Count() < 1) return Refuse("Empty factors");
  TArrVar& c = Array(result);
  c.SetLength(MatColCount(m), &abortCheck);
  if (static_cast<std::int32_t>(v.size()) != m.Count() || !IsRectangular(m))
    return Refuse("Factors have incompatible dimensions");
  // Laid out by columns, so that each result element reads one unbroken stretch. For (1, 2) times
  // the rows (1, 2, 3) and (4, 5, 6), element 1 starts at index 2 and gives 1 * 2 + 2 * 5 = 12.
  const std::vector<long double> columns = Elements(m, true, abortCheck);
  for (std::int32_t j = 0; j < c.Count(); ++j) {
    SetRealAt(c, j, SumOfProducts(v.data(), &columns[j * v.size()], v.size()));
    abortCheck.Step(static_cast<long>(v.size()));
  }
  return true;
}

// An Integer scalar widens; a value of any other kind scales by 0.
long double ScalarAsReal(const TValue& value) {
  if (value.Kind() == kcReal) return value.AsReal();
  return value.Kind() == kcInteger ? static_cast<long double>(value.AsInt()) : 0;
}

template <bool ScalarFirst>
bool ScaledMatrix(TVar* left, TVar* right, TVar* result, TAbortCountdown& abortCheck) {
  // ScalarFirst only picks the operands here. The scalar is widened once and every product is a
  // real one, unlike ScaledVector, where Integers stay integers.
  const long double scalar = ScalarAsReal(ScalarValue(ScalarFirst ? left : right));
  const TArrVar& m = Array(ScalarFirst ? right : left);
  TArrVar& c = Array(result);
  c.SetLength(m.Count());
  for (std::int32_t i = 0; i < m.Count(); ++i) {
    const TArrVar& row = MatRow(m, i);
    TArrVar& scaled = MatRow(c, i);
    // Each row keeps its own length, so a matrix with unequal rows can be scaled.
    scaled.SetLength(row.Count(), &abortCheck);
    for (std::int32_t j = 0; j < row.Count(); ++j) SetRealAt(scaled, j, RealMul(scalar, RealAt(row, j)));
    abortCheck.Step(row.Count());
  }
  return true;
}

bool Transposed(TVar* operand, TVar*, TVar* result, TAbortCountdown& abortCheck) {
  const TArrVar& m = Array(operand);
  // Unequal rows would leave gaps in the columns that become the new rows, so they are refused
  // before the result is written.
  if (!IsRectangular(m)) return Refuse(UnequalRowsMessage);
  TransposeInto(m, Array(result), abortCheck);
  return true;
}

// The two kinds every operator here is made with.
struct TArrayKinds {
  TKind* Vector;
  TKind* Matrix;
};

TKind* Boolean() { return BaseKind(kcBoolean); }
TKind* Real() { return BaseKind(kcReal); }

// The suffix names the operand kinds: V vector, M matrix, F real.
class TEqu_VV final : public TArrayBinOp {
public:
  // This class and those after it hold no logic. Each ties a token and its kinds to a body, and
  // the result kind must be the one the body writes: SetScalar for Boolean and Real, array access
  // for the others.
  explicit TEqu_VV(const TArrayKinds& k)
      : TArrayBinOp(tkEqual, k.Vector, k.Vector, Boolean(), Equality<SameVectors, true>) {}
};
class TNEqu_VV final : public TArrayBinOp {
public:
  explicit TNEqu_VV(const TArrayKinds& k)
      : TArrayBinOp(tkNotEqual, k.Vector, k.Vector, Boolean(), Equality<SameVectors, false>) {}
};
class TEqu_MM final : public TArrayBinOp {
public:
  explicit TEqu_MM(const TArrayKinds& k)
      : TArrayBinOp(tkEqual, k.Matrix, k.Matrix, Boolean(), Equality<SameMatrices, true>) {}
};
class TNEqu_MM final : public TArrayBinOp {
public:
  explicit TNEqu_MM(const TArrayKinds& k)
      : TArrayBinOp(tkNotEqual, k.Matrix, k.Matrix, Boolean(), Equality<SameMatrices, false>) {}
};
class TDot_VV final : public TArrayBinOp {
public:
  // Eight operators share tkStar and differ only in their operand kinds, so no two of them may
  // have the same pair.
  explicit TDot_VV(const TArrayKinds& k) : TArrayBinOp(tkStar, k.Vector, k.Vector, Real(), DotProduct) {}
};
class TAdd_VV final : public TArrayBinOp {
public:
  explicit TAdd_VV(const TArrayKinds& k)
      : TArrayBinOp(tkPlus, k.Vector, k.Vector, k.Vector, VectorElementwise<IntAdd, RealAdd>) {}
};
class TSub_VV final : public TArrayBinOp {
public:
  explicit TSub_VV(const TArrayKinds& k)
      : TArrayBinOp(tkMinus, k.Vector, k.Vector, k.Vector, VectorElementwise<IntSub, RealSub>) {}
};
class TMul_FV final : public TArrayBinOp {
public:
  // The template argument must agree with the order of the kinds: true goes with Real() on the
  // left. Swapping one without the other would make the body cast the array as a scalar.
  explicit TMul_FV(const TArrayKinds& k) : TArrayBinOp(tkStar, Real(), k.Vector, k.Vector, ScaledVector<true>) {}
};
class TMul_VF final : public TArrayBinOp {
public:
  explicit TMul_VF(const TArrayKinds& k) : TArrayBinOp(tkStar, k.Vector, Real(), k.Vector, ScaledVector<false>) {}
};
class TAdd_MM final : public TArrayBinOp {
public:
  explicit TAdd_MM(const TArrayKinds& k)
      : TArrayBinOp(tkPlus, k.Matrix, k.Matrix, k.Matrix, MatrixElementwise<RealAdd>) {}
};
class TSub_MM final : public TArrayBinOp {
public:
  explicit TSub_MM(const TArrayKinds& k)
      : TArrayBinOp(tkMinus, k.Matrix, k.Matrix, k.Matrix, MatrixElementwise<RealSub>) {}
};
class TMul_MM final : public TArrayBinOp {
public:
  explicit TMul_MM(const TArrayKinds& k) : TArrayBinOp(tkStar, k.Matrix, k.Matrix, k.Matrix, MatrixProduct) {}
};
class TMul_MV final : public TArrayBinOp {
public:
  explicit TMul_MV(const TArrayKinds& k) : TArrayBinOp(tkStar, k.Matrix, k.Vector, k.Vector, MatrixTimesVector) {}
};
class TMul_VM final : public TArrayBinOp {
public:
  explicit TMul_VM(const TArrayKinds& k) : TArrayBinOp(tkStar, k.Vector, k.Matrix, k.Vector, VectorTimesMatrix) {}
};
class TMul_FM final : public TArrayBinOp {
public:
  explicit TMul_FM(const TArrayKinds& k) : TArrayBinOp(tkStar, Real(), k.Matrix, k.Matrix, ScaledMatrix<true>) {}
};
class TMul_MF final : public TArrayBinOp {
public:
  explicit TMul_MF(const TArrayKinds& k) : TArrayBinOp(tkStar, k.Matrix, Real(), k.Matrix, ScaledMatrix<false>) {}
};
class TTrans_M final : public TArrayUnOp {
public:
  explicit TTrans_M(const TArrayKinds& k) : TArrayUnOp(tkBackquote, k.Matrix, k.Matrix, Transposed) {}
};

// The fold runs from left to right, so operators are added in the order of the template list. Each
// new object is handed over to the catalogue as a unique_ptr.
template <class... TOps>
void AddOperators(TCatalogue& catalogue, const TArrayKinds& kinds) {
  (catalogue.AddOperator(std::make_unique<TOps>(kinds)), ...);
}

}  // namespace

void RegisterVectorOperators(TCatalogue& catalogue) {
  const TArrayKinds arrayKinds{catalogue.FindKind("Vector"), catalogue.FindKind("Matrix")};
  // Checked before any operator is made, since the constructors store these pointers as their
  // operand and result kinds.
  QASSERT(arrayKinds.Vector && arrayKinds.Matrix, "Assertion failure");
  // An operator class exists for programs only if it is listed here.
  AddOperators<TEqu_VV, TNEqu_VV, TEqu_MM, TNEqu_MM, TDot_VV, TAdd_VV, TSub_VV, TMul_FV, TMul_VF, TAdd_MM, TSub_MM,
               TMul_MM, TMul_MV, TMul_VM, TMul_FM, TMul_MF, TTrans_M>(catalogue, arrayKinds);
}
