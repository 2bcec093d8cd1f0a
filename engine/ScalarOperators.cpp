/*
 * Computes the built-in scalar, text and set operators of the script language. Each operator class
 * is only a constructor that hands its base class a token, the declared operand and result kinds,
 * a body function and, for enumerations and sets, a test of the operand kinds. A body reads its
 * operands as values, computes through ScalarArith or a standard functor, and stores into the
 * result variable it was given. Bodies are templates over the computation, so operators that
 * differ in one step share one body. Faults are thrown as exceptions out of the computation,
 * before a scalar result is stored.
 */
#include "engine/ScalarOperators.h"

#include <compare>
#include <functional>

#include "engine/ArrVar.h"
#include "engine/Kind.h"
#include "engine/ScalarArith.h"
#include "engine/Token.h"
#include "engine/Var.h"
#include "runtime/Exceptions.h"

namespace {

// The declared kind of an operand: a scalar kind, or AnyEnum and AnySet.
TKind* KindOf(TKindCode code) { return code >= kcInteger && code <= kcString ? BaseKind(code) : AnyKind(code); }

// The lookup only delivers operands of the classes the bodies read; anything
// else is an engine fault.
template <class TVarClass>
TVarClass& As(TVar* var) {
  auto* typed = dynamic_cast<TVarClass*>(var);
  QASSERT(typed, "Assertion failure");
  return *typed;
}

// Takes the value straight from a variable that exposes a stored one; any other must be a TBaseVar
// and is asked for it. The caller gets a TValue of its own either way.
TValue ValueOf(TVar* var) {
  if (const TValue* stored = var->StoredValue()) return *stored;
  return As<TBaseVar>(var).GetValue();
}

// The result variables of scalar kinds are base variables (made by MakeVar).
void Store(TVar* result, const TValue& value) { static_cast<TBaseVar*>(result)->SetValue(value); }

// Every array of Char is the String kind too, so a text operand may be one;
// its text is its characters in order.
TValue TextOf(TVar* var) {
  // An array of Char becomes a String whatever its length, while a Char operand keeps its kind.
  // TextRelation therefore compares a one-element array with a Char as texts, not as characters.
  const auto* chars = dynamic_cast<const TArrVar*>(var);
  if (!chars) return ValueOf(var);
  return TValue::String(CharsToText(*chars));
}

std::uint64_t BitsOf(TVar* set) { return As<TSetVar>(set).GetBits(); }

// IntegerOperand also takes an enumeration member, so a member of ordinal 2 plus 3 stores 5. When
// Op throws, Store is not reached and the result keeps what it had.
template <auto Op>
void IntegerBody(TVar* left, TVar* right, TVar* result) {
  Store(result, TValue::Integer(Op(IntegerOperand(ValueOf(left)), IntegerOperand(ValueOf(right)))));
}

// Integers are widened before Op sees them: 7 and 2 under RealDiv store 3.5.
template <auto Op>
void RealBody(TVar* left, TVar* right, TVar* result) {
  Store(result, TValue::Real(Op(RealOperand(ValueOf(left)), RealOperand(ValueOf(right)))));
}

// An Integer exponent takes the integer power (and its 32-bit range check).
void PowerBody(TVar* left, TVar* right, TVar* result) {
  const long double base = RealOperand(ValueOf(left));
  const TValue exponent = ValueOf(right);
  // The exponent's own kind decides, although the operator declares Real operands. With base 1,
  // the Integer exponent 4294967296 throws ERangeError, while the same number as a Real goes
  // through RealPower and gives 1.
  Store(result, TValue::Real(IsIntegerValue(exponent) ? IntegerPower(base, exponent.AsInt())
                                                      : RealPower(base, RealOperand(exponent))));
}

// Holds turns one ordering into a truth value, so the six comparisons share CompareNumbers and its
// choice between integer and real comparison.
template <auto Holds>
void NumberRelation(TVar* left, TVar* right, TVar* result) {
  Store(result, TValue::Boolean(Holds(CompareNumbers(ValueOf(left), ValueOf(right)))));
}

// These predicates take a partial ordering because Reals are compared. For an unordered pair only
// Unequal would hold.
bool Equal(std::partial_ordering order) { return order == 0; }
bool Unequal(std::partial_ordering order) { return order != 0; }
bool Below(std::partial_ordering order) { return order < 0; }
bool Above(std::partial_ordering order) { return order > 0; }
bool NotAbove(std::partial_ordering order) { return order <= 0; }
bool NotBelow(std::partial_ordering order) { return order >= 0; }

// Two Chars compare as characters, so that the empty literal '' equals
// Chr(0); otherwise as texts.
template <auto Op>
void TextRelation(TVar* left, TVar* right, TVar* result) {
  // OperandText returns views that are valid only while their values live, so both values are held
  // in locals until the comparison is done.
  const TValue leftValue = TextOf(left);
  const TValue rightValue = TextOf(right);
  if (leftValue.Kind() == kcChar && rightValue.Kind() == kcChar)
    Store(result, TValue::Boolean(Op(leftValue.AsChar(), rightValue.AsChar())));
  else
    Store(result, TValue::Boolean(Op(OperandText(leftValue), OperandText(rightValue))));
}

// The result is a String even for two Chars: 'a' + 'b' gives 'ab'. The empty literal adds nothing,
// whereas Chr(0) adds one character.
void ConcatBody(TVar* left, TVar* right, TVar* result) {
  Store(result, TValue::String(ConcatTexts(TextOf(left), TextOf(right))));
}

template <auto Op>
void BooleanBody(TVar* left, TVar* right, TVar* result) {
  Store(result, TValue::Boolean(Op(ValueOf(left).AsBool(), ValueOf(right).AsBool())));
}

// Members of different enumerations are never equal. The compiler refuses
// comparing them, except where an operand of the generic kind AnyEnum
// leaves the enumeration to the value it has.
template <auto Op>
void MemberRelation(TVar* left, TVar* right, TVar* result) {
  // The kinds are tested first, so equal ordinals of two enumerations do not count as equal. Op
  // then compares the answer with true: equal_to passes it on and not_equal_to inverts it, so
  // ordinal 1 of two different enumerations gives false for "=" and true for "<>".
  const bool equal =
      SameKind(left->Kind(), right->Kind()) && IntegerOperand(ValueOf(left)) == IntegerOperand(ValueOf(right));
  Store(result, TValue::Boolean(Op(equal, true)));
}

template <auto Op>
void MaskRelation(TVar* left, TVar* right, TVar* result) {
  Store(result, TValue::Boolean(Op(BitsOf(left), BitsOf(right))));
}

// A member outside the 32 a set can hold (a host property naming no member
// reads as -1) is in no set.
void MembershipBody(TVar* left, TVar* right, TVar* result) {
  const std::int64_t ordinal = IntegerOperand(ValueOf(left));
  // The range tests must stay ahead of the shift, which is undefined for a negative count or one
  // of 64 and more. With bits 5 (members 0 and 2), ordinal 2 gives 5 >> 2 = 1, a member; ordinal 1
  // gives 2, whose lowest bit is 0.
  const bool member = ordinal >= 0 && ordinal < 32 && ((BitsOf(right) >> ordinal) & 1) != 0;
  Store(result, TValue::Boolean(member));
}

// The left set is assigned first (so the result takes its element kind),
// then combined with the right one's members.
template <auto Combine>
void SetBody(TVar* left, TVar* right, TVar* result) {
  auto& set = As<TSetVar>(result);
  // The right operand's bits are read only after this assignment, so the result must not be the
  // right operand's own variable.
  set.Assign(*left, false);
  set.SetBits(Combine(set.GetBits(), BitsOf(right)));
}

// Removing a member that is absent changes nothing: 7 without 2 is 5, and 5 without 2 is still 5.
std::uint64_t Without(std::uint64_t members, std::uint64_t removed) { return members & ~removed; }

// The unnamed second parameter is not read; it gives unary bodies the same signature as the binary
// ones.
template <auto Op>
void IntegerUnary(TVar* operand, TVar*, TVar* result) {
  Store(result, TValue::Integer(Op(IntegerOperand(ValueOf(operand)))));
}

template <auto Op>
void RealUnary(TVar* operand, TVar*, TVar* result) {
  Store(result, TValue::Real(Op(RealOperand(ValueOf(operand)))));
}

void NotBody(TVar* operand, TVar*, TVar* result) { Store(result, TValue::Boolean(!ValueOf(operand).AsBool())); }

// Asks in one direction only: whether the left kind takes the right one.
bool KindsAssignable(TKind* left, TKind* right) { return IsAssignable(left, right); }

// Sets of one kind combine into that kind; others into the generic set.
TKind* SameSetKind(TKind* left, TKind* right) { return SameKind(left, right) ? left : KindOf(kcSet); }

// The set kind must have an element kind that takes the member.
bool MemberOfSetKind(TKind* left, TKind* right) {
  // The code is checked before the cast, which is valid only for a set kind. The element kind
  // comes first in IsAssignable because it is the one that receives the member.
  return right && right->Code() == kcSet && IsAssignable(static_cast<TSetKind*>(right)->Elem(), left);
}

}  // namespace

// Unlike ConcatBody, this builds no new String for the joined text. The tail must stay a named
// local, since the view passed to AppendStr points into it.
void AppendToText(TValue& text, TVar* right) {
  const TValue tail = TextOf(right);
  text.AppendStr(OperandText(tail));
}

TEqu_FF::TEqu_FF() : TBuiltInBinOp(tkEqual, KindOf(kcReal), KindOf(kcReal), KindOf(kcBoolean), NumberRelation<Equal>) {}
TNEqu_FF::TNEqu_FF()
    : TBuiltInBinOp(tkNotEqual, KindOf(kcReal), KindOf(kcReal), KindOf(kcBoolean), NumberRelation<Unequal>) {}
TLess_FF::TLess_FF() : TBuiltInBinOp(tkLess, KindOf(kcReal), KindOf(kcReal), KindOf(kcBoolean), NumberRelation<Below>) {}
TGreat_FF::TGreat_FF()
    : TBuiltInBinOp(tkGreater, KindOf(kcReal), KindOf(kcReal), KindOf(kcBoolean), NumberRelation<Above>) {}
TLEqu_FF::TLEqu_FF()
    : TBuiltInBinOp(tkLessEqual, KindOf(kcReal), KindOf(kcReal), KindOf(kcBoolean), NumberRelation<NotAbove>) {}
TGEqu_FF::TGEqu_FF()
    : TBuiltInBinOp(tkGreaterEqual, KindOf(kcReal), KindOf(kcReal), KindOf(kcBoolean), NumberRelation<NotBelow>) {}

// The functors are the transparent <> forms because TextRelation calls Op with two characters in
// one branch and two string views in the other.
TEqu_SS::TEqu_SS()
    : TBuiltInBinOp(tkEqual, KindOf(kcString), KindOf(kcString), KindOf(kcBoolean), TextRelation<std::equal_to<>{}>) {}
TNEqu_SS::TNEqu_SS()
    : TBuiltInBinOp(tkNotEqual, KindOf(kcString), KindOf(kcString), KindOf(kcBoolean),
                    TextRelation<std::not_equal_to<>{}>) {}
TEqu_BB::TEqu_BB()
    : TBuiltInBinOp(tkEqual, KindOf(kcBoolean), KindOf(kcBoolean), KindOf(kcBoolean), BooleanBody<std::equal_to<>{}>) {}
TNEqu_BB::TNEqu_BB()
    : TBuiltInBinOp(tkNotEqual, KindOf(kcBoolean), KindOf(kcBoolean), KindOf(kcBoolean),
                    BooleanBody<std::not_equal_to<>{}>) {}
// KindsAssignable filters pairs by their declared kinds; MemberRelation still compares the kinds
// the operands have when it runs.
TEqu_EE::TEqu_EE()
    : TBuiltInBinOp(tkEqual, KindOf(kcEnum), KindOf(kcEnum), KindOf(kcBoolean), MemberRelation<std::equal_to<>{}>,
                    KindsAssignable) {}
TNEqu_EE::TNEqu_EE()
    : TBuiltInBinOp(tkNotEqual, KindOf(kcEnum), KindOf(kcEnum), KindOf(kcBoolean),
                    MemberRelation<std::not_equal_to<>{}>, KindsAssignable) {}
TEqu_MM::TEqu_MM()
    : TBuiltInBinOp(tkEqual, KindOf(kcSet), KindOf(kcSet), KindOf(kcBoolean), MaskRelation<std::equal_to<>{}>,
                    KindsAssignable) {}
TNEqu_MM::TNEqu_MM()
    : TBuiltInBinOp(tkNotEqual, KindOf(kcSet), KindOf(kcSet), KindOf(kcBoolean), MaskRelation<std::not_equal_to<>{}>,
                    KindsAssignable) {}
// The operands differ in kind here, so the test looks at the set's element kind instead of
// comparing the two kinds directly.
TIn_EM::TIn_EM()
    : TBuiltInBinOp(tkIn, KindOf(kcEnum), KindOf(kcSet), KindOf(kcBoolean), MembershipBody, MemberOfSetKind) {}

TAdd_II::TAdd_II()
    : TBuiltInBinOp(tkPlus, KindOf(kcInteger), KindOf(kcInteger), KindOf(kcInteger), IntegerBody<IntAdd>) {}
TSub_II::TSub_II()
    : TBuiltInBinOp(tkMinus, KindOf(kcInteger), KindOf(kcInteger), KindOf(kcInteger), IntegerBody<IntSub>) {}
TMul_II::TMul_II()
    : TBuiltInBinOp(tkStar, KindOf(kcInteger), KindOf(kcInteger), KindOf(kcInteger), IntegerBody<IntMul>) {}
// Div and mod fit together for negative numbers: -7 div 2 is -3 and -7 mod 2 is -1, since -3 * 2 -
// 1 = -7.
TDiv_II::TDiv_II()
    : TBuiltInBinOp(tkDiv, KindOf(kcInteger), KindOf(kcInteger), KindOf(kcInteger), IntegerBody<IntDiv>) {}
TMod_II::TMod_II()
    : TBuiltInBinOp(tkMod, KindOf(kcInteger), KindOf(kcInteger), KindOf(kcInteger), IntegerBody<IntMod>) {}
// Bitwise results always fit in 64 bits, so the plain standard functors serve without a fault
// check: 6 and 3 is 2, 6 or 3 is 7, 6 xor 3 is 5.
TAnd_II::TAnd_II()
    : TBuiltInBinOp(tkAnd, KindOf(kcInteger), KindOf(kcInteger), KindOf(kcInteger),
                    IntegerBody<std::bit_and<std::int64_t>{}>) {}
TOr_II::TOr_II()
    : TBuiltInBinOp(tkOr, KindOf(kcInteger), KindOf(kcInteger), KindOf(kcInteger),
                    IntegerBody<std::bit_or<std::int64_t>{}>) {}
TXor_II::TXor_II()
    : TBuiltInBinOp(tkXor, KindOf(kcInteger), KindOf(kcInteger), KindOf(kcInteger),
                    IntegerBody<std::bit_xor<std::int64_t>{}>) {}
// Only the count's lowest byte matters: 1 shl 64 is 0, but 1 shl 257 is 2, as 257 has the lowest
// byte 1.
TShl_II::TShl_II()
    : TBuiltInBinOp(tkShl, KindOf(kcInteger), KindOf(kcInteger), KindOf(kcInteger), IntegerBody<IntShl>) {}
TShr_II::TShr_II()
    : TBuiltInBinOp(tkShr, KindOf(kcInteger), KindOf(kcInteger), KindOf(kcInteger), IntegerBody<IntShr>) {}

TAdd_FF::TAdd_FF() : TBuiltInBinOp(tkPlus, KindOf(kcReal), KindOf(kcReal), KindOf(kcReal), RealBody<RealAdd>) {}
TSub_FF::TSub_FF() : TBuiltInBinOp(tkMinus, KindOf(kcReal), KindOf(kcReal), KindOf(kcReal), RealBody<RealSub>) {}
TMul_FF::TMul_FF() : TBuiltInBinOp(tkStar, KindOf(kcReal), KindOf(kcReal), KindOf(kcReal), RealBody<RealMul>) {}
// The slash has its own token and declares Real operands, so it divides two Integers as Reals;
// whole-number division is TDiv_II's token.
TDiv_FF::TDiv_FF() : TBuiltInBinOp(tkSlash, KindOf(kcReal), KindOf(kcReal), KindOf(kcReal), RealBody<RealDiv>) {}
TPow_FF::TPow_FF() : TBuiltInBinOp(tkCaret, KindOf(kcReal), KindOf(kcReal), KindOf(kcReal), PowerBody) {}

TAdd_SS::TAdd_SS() : TBuiltInBinOp(tkPlus, KindOf(kcString), KindOf(kcString), KindOf(kcString), ConcatBody) {}

TAnd_BB::TAnd_BB()
    : TBuiltInBinOp(tkAnd, KindOf(kcBoolean), KindOf(kcBoolean), KindOf(kcBoolean),
                    BooleanBody<std::logical_and<>{}>) {}
TOr_BB::TOr_BB()
    : TBuiltInBinOp(tkOr, KindOf(kcBoolean), KindOf(kcBoolean), KindOf(kcBoolean), BooleanBody<std::logical_or<>{}>) {}
// On two truth values, exclusive or is the same as being unequal.
TXor_BB::TXor_BB()
    : TBuiltInBinOp(tkXor, KindOf(kcBoolean), KindOf(kcBoolean), KindOf(kcBoolean),
                    BooleanBody<std::not_equal_to<>{}>) {}

// SameSetKind settles the result kind from the two operand kinds, and SetBody merges the masks: 5
// (members 0 and 2) with 2 (member 1) gives 7.
TAdd_MM::TAdd_MM()
    : TBuiltInBinOp(tkPlus, KindOf(kcSet), KindOf(kcSet), KindOf(kcSet), SetBody<std::bit_or<std::uint64_t>{}>,
                    KindsAssignable, SameSetKind) {}
TSub_MM::TSub_MM()
    : TBuiltInBinOp(tkMinus, KindOf(kcSet), KindOf(kcSet), KindOf(kcSet), SetBody<Without>, KindsAssignable,
                    SameSetKind) {}

// IntNeg subtracts from zero with the overflow check, so negating the smallest Integer throws
// EIntOverflow.
TMinus_I::TMinus_I() : TBuiltInUnOp(tkMinus, KindOf(kcInteger), KindOf(kcInteger), IntegerUnary<IntNeg>) {}
// Negation changes only the sign, so it can neither overflow nor make a NaN and needs no
// CheckReal.
TMinus_F::TMinus_F() : TBuiltInUnOp(tkMinus, KindOf(kcReal), KindOf(kcReal), RealUnary<std::negate<long double>{}>) {}
// An enumeration member comes out as the Integer of its ordinal.
TPlus_I::TPlus_I() : TBuiltInUnOp(tkPlus, KindOf(kcInteger), KindOf(kcInteger), IntegerUnary<std::identity{}>) {}
TPlus_F::TPlus_F() : TBuiltInUnOp(tkPlus, KindOf(kcReal), KindOf(kcReal), RealUnary<std::identity{}>) {}
// The complement of n is -n - 1: not 0 is -1 and not 5 is -6.
TNot_I::TNot_I()
    : TBuiltInUnOp(tkNot, KindOf(kcInteger), KindOf(kcInteger), IntegerUnary<std::bit_not<std::int64_t>{}>) {}
TNot_B::TNot_B() : TBuiltInUnOp(tkNot, KindOf(kcBoolean), KindOf(kcBoolean), NotBody) {}
TLQuote_F::TLQuote_F()
    : TBuiltInUnOp(tkBackquote, KindOf(kcReal), KindOf(kcReal), RealUnary<DegreesToRadians>) {}
