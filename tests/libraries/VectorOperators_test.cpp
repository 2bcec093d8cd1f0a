/*
 * Checks the operators on Vector and Matrix: equality, sums, products, scaling and transposition
 * with the backquote. Most tests evaluate console lines and compare the single line written, which
 * is either the result or an error. Others fetch an operator from the engine's table and call
 * Apply themselves, to reach element kinds, result variables and abort handling that a console
 * line does not show. An operator keeps its result in a variable of its own, which a caller has to
 * read or copy before the next use.
 */
#include "libraries/VectorOperators.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Kind.h"
#include "engine/RunFlags.h"
#include "engine/Token.h"
#include "tests/libraries/ArrayEngine.h"

namespace {

struct TLineCase {
  const char* Line;
  const char* Written;  // the one line the engine writes
};

}  // namespace

class VectorOperators : public ArrayEngine {
protected:
  void ExpectWritten(std::initializer_list<TLineCase> cases) {
    for (const TLineCase& c : cases) EXPECT_EQ(Eval(c.Line), c.Written) << c.Line;
  }

  TKind* Kind(const char* name) { return Engine->Kinds().FindKind(name); }
};

// The product of two vectors is the sum of the products by position, here 4 + 10 + 18 = 32, and so
// 0 for two empty vectors.
TEST_F(VectorOperators, VectorArithmetic) {
  ExpectWritten({
      {"{1,2,3} * {4,5,6}", "32"},
      {"{} * {}", "0"},
      {"{1,2} + {3,4.5}", "{4, 6.5}"},
      {"{1,2} - {3,5}", "{-2, -3}"},
      {"2 * {1,2}", "{2, 4}"},
      {"{1,2} * 2", "{2, 4}"},
      {"0.5 * {1,2} + {1,1}", "{1.5, 2}"},
      {"{} + {}", "{}"},
  });
}

// Operands of different length or row shape are simply unequal, where arithmetic on them would be
// an error.
TEST_F(VectorOperators, EqualityNeverFails) {
  ExpectWritten({
      {"{1,2} = {1,2}", "True"},
      {"{1,2} <> {1,2}", "False"},
      {"{1,2} = {1,2,3}", "False"},
      {"{1,2} <> {1,2,3}", "True"},
      {"{1,2} = {1,3}", "False"},
      {"{{1,2},{3}} = {{1,2},{3}}", "True"},
      {"{{1,2},{3}} = {{1,2},{3,4}}", "False"},
      {"{{1,2}} <> {{1,2},{3,4}}", "True"},
  });
}

// An entry of a product is a row times a column: 1*5 + 2*6 = 17 and 3*5 + 4*6 = 39. A vector on
// the left counts as a row, so {1,1} gives the column sums {4, 6}. Sums and scaling go element by
// element and accept uneven rows of matching shape. The backquote binds tighter than the star, so
// the last case transposes first: 1*1 + 3*3 = 10.
TEST_F(VectorOperators, MatrixArithmetic) {
  ExpectWritten({
      {"{{1,2},{3,4}} * {{5},{6}}", "{{17}, {39}}"},
      {"{{1,2},{3,4}} * {{1,0},{0,1}}", "{{1, 2}, {3, 4}}"},
      {"{{1,2},{3,4}} * {1,1}", "{3, 7}"},
      {"{1,1} * {{1,2},{3,4}}", "{4, 6}"},
      {"{{1,2},{3,4}} + {{1,1},{1,1}}", "{{2, 3}, {4, 5}}"},
      {"{{1,2},{3,4}} - {{1,1},{1,1}}", "{{0, 1}, {2, 3}}"},
      {"{{1,2},{3}} + {{1,1},{1}}", "{{2, 3}, {4}}"},
      {"2 * {{1,2},{3}}", "{{2, 4}, {6}}"},
      {"{{1,2}} * 0.5", "{{0.5, 1}}"},
      {"`{{1,2,3}}", "{{1}, {2}, {3}}"},
      {"`{{1,2},{3,4}} * {{1,2},{3,4}}", "{{10, 14}, {14, 20}}"},
  });
}

// Operator errors carry neither position nor library.
TEST_F(VectorOperators, RefusalsWithoutPosition) {
  ExpectWritten({
      {"{1,2} * {1,2,3}", "Incompatible vector sizes"},
      {"{1,2} + {1}", "Incompatible vector sizes"},
      {"{1} - {1,2}", "Incompatible vector sizes"},
      {"{{1,2}} * {{1,2}}", "Matrices have incompatible dimensions"},
      {"{{}} * {{1}}", "Empty matrices"},
      {"{{1}} * {{}}", "Empty matrices"},
      {"{{1,2},{3}} + {{1,2},{3,4}}", "Matrices must have the same dimensions"},
      {"{{1,2}} - {{1,2},{3,4}}", "Matrices must have the same dimensions"},
      {"{{1}} * {}", "Empty factors"},
      {"{} * {{1}}", "Empty factors"},
      {"{{1,2}} * {1,2,3}", "Factors have incompatible dimensions"},
      {"{1,2,3} * {{1,2}}", "Factors have incompatible dimensions"},
  });
}

// A factor with rows of unequal length is refused rather than read past
// the end of a row.
TEST_F(VectorOperators, RowsOfUnequalLengthInProducts) {
  ExpectWritten({
      {"{{1,2},{3}} * {{1},{2}}", "Matrices have incompatible dimensions"},
      {"{{1,2},{3,4}} * {{1},{2,3}}", "Matrices have incompatible dimensions"},
      {"{{1,2},{3}} * {1,2}", "Factors have incompatible dimensions"},
      {"{1,2} * {{1,2},{3}}", "Factors have incompatible dimensions"},
      {"`{{1,2},{3}}", "Matrix rows must have the same length"},
  });
}

// The limit is that of long double, about 1.19e4932: 1e8000 and 2e4932 both exceed it. Subtracting
// infinities has no defined value and is reported as invalid, not as overflow.
TEST_F(VectorOperators, ArithmeticFaultsBecomeErrorLines) {
  ExpectWritten({
      {"{1e4000} * {1e4000}", "Floating point overflow"},
      {"{1e4932} + {1e4932}", "Floating point overflow"},
      {"{{1e4000}} * {{1e4000}}", "Floating point overflow"},
      {"{Inf} - {Inf}", "Invalid floating point operation"},
  });
}

// Products add their terms without a check each and look again only at a
// sum that is not finite: the fault is still the first term's.
TEST_F(VectorOperators, ProductsReportTheFirstFaultyTerm) {
  // In the first case the terms overflow to plus and minus infinity, whose sum is not a number,
  // yet the report must be the overflow of the first term. In the next two each term is finite and
  // only the sum overflows. An infinite operand is no fault in itself: Inf*1 + 1 gives INF, while
  // 0*Inf is invalid.
  ExpectWritten({
      {"{{1e4000, -1e4000}} * {{1e4000}, {1e4000}}", "Floating point overflow"},
      {"{{1e4932, 1e4932}} * {1, 1}", "Floating point overflow"},
      {"{1, 1} * {{1e4932}, {1e4932}}", "Floating point overflow"},
      {"{{Inf, -Inf}} * {{1}, {1}}", "Invalid floating point operation"},
      {"{{Inf, 1}} * {{1}, {1}}", "{{INF}}"},
      {"{{0, 1}} * {{Inf}, {1}}", "Invalid floating point operation"},
  });
}

// The result variable of an operator is reused: a shorter result after a
// longer one, and results already copied out stay as they were.
TEST_F(VectorOperators, ResultsAreCopiedOut) {
  Eval("A := {1,2,3} + {1,1,1}");
  // Uses the same operator with a shorter result, so A would change if it shared the operator's
  // result variable.
  Eval("B := {1} + {1}");
  ExpectWritten({{"A", "{2, 3, 4}"}, {"B", "{2}"}});
  Eval("P := {{1,2},{3,4}} * {{1,0},{0,1}}");
  Eval("Q := {{2}} * {{3}}");
  ExpectWritten({{"P", "{{1, 2}, {3, 4}}"}, {"Q", "{{6}}"}});
}

TEST_F(VectorOperators, RepeatedInAProgram) {
  Sink->Lines.clear();
  // Operators run repeatedly here, with v and m both as operand and as target.
  ASSERT_TRUE(Engine->CompileText(R"(
var
  v : Vector;
  m : Matrix;
  i : integer;
begin
  v := {0, 0};
  m := {{1, 0}, {0, 1}};
  for i := 1 to 3 do
  begin
    v := v + {1, 2} * i;
    m := m * {{1, 1}, {0, 1}}
  end;
  Write(v, ' ', m, ' ', `m * v)
end.)"));
  // v gathers {1, 2} times 1 + 2 + 3, which is {6, 12}. Three multiplications raise the upper
  // right entry of m to 3. The transposed m times v is then {6, 3*6 + 12} = {6, 30}.
  EXPECT_EQ(LinesText(), "{6, 12} {{1, 3}, {0, 1}} {6, 30}");
}

// Integer elements reach the element-wise operators through assignment
// compatibility; Integer with Integer is computed on 64-bit integers.
TEST_F(VectorOperators, IntegerElementsCombineAsIntegers) {
  TLib* system = Engine->Libs().Find("System");
  TKind* integers = Engine->Kinds().Register(std::make_unique<TArrKind>(BaseKind(kcInteger), "", system, 1, 0), system);
  // The argument true lets the search accept operands that are merely assignable, so an array of
  // Integer finds the operator declared for Vector.
  TOperator* dot = Engine->Ops().Find(tkStar, true, integers, integers);
  ASSERT_NE(dot, nullptr);
  ASSERT_TRUE(SameKind(dot->LeftKind(), Kind("Vector")));
  auto left = MakeVar("", integers, false, NoneValue, nullptr);
  auto right = MakeVar("", integers, false, NoneValue, nullptr);
  for (TVar* var : {left.get(), right.get()}) static_cast<TArrVar&>(*var).SetLength(1);
  // 2^62 times 2 is 2^63, one more than the largest 64-bit integer. Computed in long double the
  // product would be exact and no error would appear.
  static_cast<TArrVar&>(*left).SetSlot(0, TValue::Integer(std::int64_t{1} << 62));
  static_cast<TArrVar&>(*right).SetSlot(0, TValue::Integer(2));
  Sink->Lines.clear();
  EXPECT_FALSE(dot->Apply(left.get(), right.get()));
  EXPECT_EQ(LinesText(), "Integer overflow");
  // 2^62 times -2 is -2^63, the smallest 64-bit integer, which still fits; the check must not
  // refuse it.
  static_cast<TArrVar&>(*right).SetSlot(0, TValue::Integer(-2));
  ASSERT_TRUE(dot->Apply(left.get(), right.get()));
  EXPECT_EQ(static_cast<TBaseVar*>(dot->ResultVar())->GetValue().AsReal(), -0x1p63L);
}

TEST_F(VectorOperators, BelongToNoLibraryAndFollowTheScalarOperators) {
  // The tokens stand in order of registration: sixteen binary operators, then the unary backquote.
  // Equal tokens differ in their operand kinds, so adding or moving an operator means changing
  // this list and the number 17.
  const std::uint8_t tokens[] = {tkEqual, tkNotEqual, tkEqual, tkNotEqual, tkStar, tkPlus,  tkMinus, tkStar, tkStar,
                                 tkPlus,  tkMinus,    tkStar,  tkStar,     tkStar, tkStar, tkStar,  tkBackquote};
  // The argument false asks for an exact match of the operand kinds, which makes the vector
  // equality the start of the group.
  TOperator* first = Engine->Ops().Find(tkEqual, false, Kind("Vector"), Kind("Vector"));
  int index = 0;
  while (Engine->Ops().Get(index) != first) ++index;
  // Guarantees that the 17 entries read below exist in the table.
  ASSERT_LE(index + 17, Engine->Ops().Count());
  for (int i = 0; i < 17; ++i) {
    TOperator* op = Engine->Ops().Get(index + i);
    EXPECT_EQ(op->Token(), tokens[i]) << i;
    EXPECT_EQ(op->Lib(), nullptr) << i;
    EXPECT_EQ(op->IsBinary(), i < 16) << i;
  }
  // No operator before the group may have a Vector or Matrix on its left, which proves that the
  // group starts at index.
  for (int i = 0; i < index; ++i) {
    TOperator* op = Engine->Ops().Get(i);
    EXPECT_FALSE(SameKind(op->LeftKind(), Kind("Vector")) || SameKind(op->LeftKind(), Kind("Matrix"))) << i;
  }
}

// With an abort pending, an operator over long vectors or large matrices
// stops at its first check: it fails without a line of its own (the run's
// end reports the abort).
TEST_F(VectorOperators, AnAbortPendingStopsTheOperators) {
  // The operands must be large enough for an operator to reach a check for the abort: 100000
  // elements in x and 300 by 300, or 90000, in a.
  Eval("x := MakeVec(100000, 1)");
  Eval("y := MakeVec(300, 1)");
  Eval("a := MatIdentity(300)");
  Eval("s := 2.5");
  const struct {
    std::uint8_t Token;
    const char* Left;
    const char* Right;  // nil for a unary operator
  } cases[] = {
      {tkEqual, "x", "x"}, {tkEqual, "a", "a"}, {tkStar, "x", "x"}, {tkPlus, "x", "x"},
      {tkStar, "s", "x"},  {tkStar, "x", "s"},  {tkPlus, "a", "a"}, {tkStar, "a", "a"},
      {tkStar, "a", "y"},  {tkStar, "y", "a"},  {tkStar, "s", "a"}, {tkBackquote, "a", nullptr},
  };
  for (const auto& c : cases) {
    const std::string name = std::string(c.Left) + " " + std::to_string(c.Token) + " " + (c.Right ? c.Right : "");
    TVar* left = Engine->FindVariable(c.Left);
    TVar* right = c.Right ? Engine->FindVariable(c.Right) : nullptr;
    // Takes the kinds from the variables themselves; a null right kind selects the unary operator.
    TOperator* op = Engine->Ops().Find(c.Token, false, left->Kind(), right ? right->Kind() : nullptr);
    ASSERT_NE(op, nullptr) << name;
    Sink->Lines.clear();
    // Set by hand around a direct call to Apply, since no run is in progress that would clear the
    // flag at its end.
    AbortFlag = true;
    const bool applied = op->Apply(left, right);
    // Cleared before the checks, so that a failed expectation cannot leave the abort pending for
    // the next case.
    AbortFlag = false;
    EXPECT_FALSE(applied) << name;
    EXPECT_EQ(LinesText(), "") << name;
  }
}
