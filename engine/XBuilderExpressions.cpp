// The expression compiler: precedence levels, operator choice, literals,
// names, designators with their selectors, assignments, and set, vector and
// matrix literals. Every node is checked once it is complete; a node whose
// check fails is freed and the expression fails.
//
// Levels, loosest first: relational chains (a < b < c), additive (left
// fold), multiplicative (left fold), unary prefix operators whose operand is
// one factor, and the power "^", right-associative and binding tighter than
// the unary operators: -a^b is -(a^b), a^b^c is a^(b^c).

#include <charconv>

#include "engine/ArrVar.h"
#include "engine/DesignatorExpr.h"
#include "engine/Expression.h"
#include "engine/FuncExpr.h"
#include "engine/Kind.h"
#include "engine/OperatorExpr.h"
#include "engine/TensorExpr.h"
#include "engine/Var.h"
#include "engine/XBuilder.h"
#include "runtime/Exceptions.h"
#include "runtime/NumberText.h"
#include "runtime/StackSpace.h"

namespace {

constexpr const char* NumberTooLarge = "Number is too large";
// 63 binary digits fill the value bits of a signed 64-bit integer; a 64th would reach the sign.
// Leading zeros in the token's text count too.
constexpr int MaxBinaryLiteralLength = 63;
// The message in CompileSetLiteral spells out the number 32, so the two must change together.
constexpr int MaxSetMembers = 32;  // set values are 32-bit masks

// Depends on the order of TKindCode: a code inserted between these two would count as scalar, and
// global constants of that kind would be folded by IsFoldableConstant.
bool IsScalarCode(TKindCode code) { return code >= kcInteger && code <= kcString; }

}  // namespace

// Chains of binary operators.

// What tells the levels of a chain apart.
struct TXBuilder::TChainLevel {
  // Compiles an operand at the next tighter level, which is what gives that level its precedence.
  std::unique_ptr<TExpression> (TXBuilder::*CompileOperand)();
  bool (TXBuilder::*AtOperator)() const;
  const char* FirstTypeMessage;  // the first operand has no type
  const char* LaterTypeMessage;  // a later operand has no type
  // A relational chain compares each operand with the one before; the other
  // levels fold, so the next operator applies to the last one's result.
  bool Comparisons;
};

// Operators can be symbols or words, so both token classes qualify. The class is tested first, so
// the Code of a literal is never looked up as an operator.
bool TXBuilder::AtOperatorToken() const {
  return (Token.TokClass == tcSymbol || Token.TokClass == tcIdentifier) && Token.Code != tkNone;
}

bool TXBuilder::AtRelational() const { return AtOperatorToken() && Lex.IsRelational(Token.Code); }
bool TXBuilder::AtAdditive() const { return AtOperatorToken() && Lex.IsAdditive(Token.Code); }
bool TXBuilder::AtMultiplicative() const { return AtOperatorToken() && ops_.IsMulOp(Token.Code); }
// The same token may be both additive and unary; its place decides. CompileFactor asks this only
// where an operand begins, while AtAdditive is asked after a complete operand.
bool TXBuilder::AtUnary() const { return AtOperatorToken() && ops_.IsUnaryOp(Token.Code); }

// Shared by the three binary levels. In a < b < c the second operator is chosen for the kinds of b
// and c; in a - b - c it is chosen for the result kind of a - b and the kind of c. On any failure
// the operands read so far are freed with the chain and null is returned.
template <class TChain>
std::unique_ptr<TExpression> TXBuilder::CompileChain(const TChainLevel& level) {
  TSourcePos start = TokenPos();
  std::unique_ptr<TExpression> first = (this->*level.CompileOperand)();
  // A lone operand passes through without a chain node. This is also why an operand without a type
  // is accepted here: its type matters only once an operator follows.
  if (!first || !(this->*level.AtOperator)()) return first;
  TKind* previous = KnownKind(*first, level.FirstTypeMessage, start);
  if (!previous) return nullptr;
  auto chain = std::make_unique<TChain>(start, std::move(first), CurLib);
  while ((this->*level.AtOperator)()) {
    std::uint8_t code = Token.Code;
    // Next replaces Token, so the operator's code and position are saved first. Faults of the
    // operator point here, a missing operand type at operandStart.
    TSourcePos at = TokenPos();
    if (!Next()) return nullptr;
    TSourcePos operandStart = TokenPos();
    std::unique_ptr<TExpression> operand = (this->*level.CompileOperand)();
    if (!operand) return nullptr;
    TKind* kind = KnownKind(*operand, level.LaterTypeMessage, operandStart);
    if (!kind) return nullptr;
    TOperator* op = ChooseOperator(code, at, previous, kind);
    if (!op) return nullptr;
    // A relational operator may be declared with another result, but a chain of comparisons can
    // only be combined from Boolean ones.
    if (level.Comparisons && !SameKind(op->ResultKind(), BaseKind(kcBoolean))) {
      ReportAt("Incompatible types", at);
      return nullptr;
    }
    // ResultKindFor is given both operand kinds, so the kind carried to the next step belongs to
    // this use of the operator.
    previous = level.Comparisons ? kind : op->ResultKindFor(previous, kind);
    // An operator is stored in its right operand. The first operand of a chain therefore carries
    // none, and n operands hold n - 1 operators.
    operand->SetOp(op);
    chain->Append(std::move(operand));
  }
  return Checked(std::move(chain));
}

std::unique_ptr<TExpression> TXBuilder::CompileExpression() {
  static const TChainLevel relational{&TXBuilder::CompileSimpleExpr, &TXBuilder::AtRelational,
                                      "Failed to determine simple expression type",
                                      "Failed to determine relational expression type", true};
  return CompileChain<TRelationExpr>(relational);
}

std::unique_ptr<TExpression> TXBuilder::CompileSimpleExpr() {
  static const TChainLevel additive{&TXBuilder::CompileTerm, &TXBuilder::AtAdditive,
                                    "Failed to determine term expression type",
                                    "Failed to determine additive expression type", false};
  return CompileChain<TSimpleExpr>(additive);
}

std::unique_ptr<TExpression> TXBuilder::CompileTerm() {
  static const TChainLevel multiplicative{&TXBuilder::CompileFactor, &TXBuilder::AtMultiplicative,
                                          "Failed to determine expression type",
                                          "Failed to determine expression type", false};
  return CompileChain<TTermExpr>(multiplicative);
}

// A null right kind means a unary operator, which also turns the message round: the operator's
// text then stands before the only operand's kind. Two refusals are told apart: no operator found
// for the kinds, and one found that does not accept them. The library is noted as used only after
// both tests.
TOperator* TXBuilder::ChooseOperator(std::uint8_t token, TSourcePos at, TKind* left, TKind* right) {
  TOperator* op = ops_.Find(token, true, left, right);
  if (!op) {
    std::string operation = right ? left->GetText(true) + " " + Lex.CodeText(token) + " " + right->GetText(true)
                                  : Lex.CodeText(token) + " " + left->GetText(true);
    ReportAt("Undefined operation \"" + operation + "\"", at);
    return nullptr;
  }
  if (!op->Accepts(left, right)) {
    ReportAt("Incompatible types", at);
    return nullptr;
  }
  NoteUse(op->Lib());
  return op;
}

// Factors.

std::unique_ptr<TExpression> TXBuilder::CompileFactor() {
  // Parentheses, unary operators, powers, indices and call arguments all recurse through this
  // function, so the depth is limited here. The scope has already reported the fault when TooDeep
  // answers true.
  TNestingScope nesting(*this);
  if (nesting.TooDeep()) return nullptr;
  // Must come before the switch: a unary operator that is a word has a Code other than tkNone, and
  // the identifier case would refuse it as a keyword.
  if (AtUnary()) return CompileUnary();
  switch (Token.TokClass) {
    case tcIdentifier:
      if (Token.Code != tkNone) {
        ReportAt("Identifier expected but \"" + Token.Text + "\" is found", TokenPos());
        return nullptr;
      }
      return PowerAfter(CompileName());
    case tcInteger:
    case tcHex:
    case tcBinary:
    case tcReal:
    case tcString:
      return PowerAfter(CompileLiteral());
    case tcSymbol:
      if (Match(tcSymbol, tkLeftParen)) return PowerAfter(CompileParenthesized());
      // Set and brace literals return without PowerAfter, so a "^" behind them is not taken as a
      // power here.
      if (Match(tcSymbol, tkLeftBracket)) return CompileSetLiteral(nullptr);
      if (Match(tcSymbol, tkLeftBrace)) return CompileTensor();
      ReportUnexpectedSymbol();
      return nullptr;
    default:
      ReportAt("Unknown identifier \"" + Token.Text + "\"", TokenPos());
      return nullptr;
  }
}

// The inner node is returned itself: grouping survives only in the shape of the tree. Selectors
// are not read after the closing parenthesis, only a power is, by CompileFactor.
std::unique_ptr<TExpression> TXBuilder::CompileParenthesized() {
  if (!Next()) return nullptr;
  std::unique_ptr<TExpression> inner = CompileExpression();
  if (!inner || !Expect(tcSymbol, tkRightParen)) return nullptr;
  return inner;
}

// A null primary has failed already and passes through, so CompileFactor can wrap its calls in
// this one without a test of its own.
std::unique_ptr<TExpression> TXBuilder::PowerAfter(std::unique_ptr<TExpression> primary) {
  if (primary && Match(tcSymbol, tkCaret)) return CompilePower(std::move(primary));
  return primary;
}

std::unique_ptr<TExpression> TXBuilder::CompilePower(std::unique_ptr<TExpression> left) {
  TKind* leftKind = KnownKind(*left, "Failed to determine expression type", left->Pos());
  if (!leftKind) return nullptr;
  TSourcePos at = TokenPos();
  if (!Next()) return nullptr;
  TSourcePos rightStart = TokenPos();
  // Reading the right side as a factor makes the power right-associative: for a^b^c this call
  // reads b, finds the second "^" and returns b^c. It also lets a unary operator stand in the
  // exponent, as in a^-b.
  std::unique_ptr<TExpression> right = CompileFactor();
  if (!right) return nullptr;
  TKind* rightKind = KnownKind(*right, "Failed to determine expression type", rightStart);
  if (!rightKind) return nullptr;
  TOperator* op = ChooseOperator(tkCaret, at, leftKind, rightKind);
  if (!op) return nullptr;
  right->SetOp(op);
  // A power is a term chain of two operands. make_unique takes references, so left still holds its
  // node when Pos is read, whichever argument is evaluated first.
  auto power = std::make_unique<TTermExpr>(left->Pos(), std::move(left), CurLib);
  power->Append(std::move(right));
  return Checked(std::move(power));
}

std::unique_ptr<TExpression> TXBuilder::CompileUnary() {
  std::uint8_t code = Token.Code;
  TSourcePos at = TokenPos();
  if (!Next()) return nullptr;
  TSourcePos operandStart = TokenPos();
  // The operand takes its power with it: for -a^b this call returns a^b, and the minus is then
  // applied to the result.
  std::unique_ptr<TExpression> operand = CompileFactor();
  if (!operand) return nullptr;
  TKind* kind = KnownKind(*operand, "Failed to determine expression type", operandStart);
  if (!kind) return nullptr;
  TOperator* op = ChooseOperator(code, at, kind, nullptr);
  if (!op) return nullptr;
  // With a single operand there is no right side to carry the operator, so the operand itself
  // does.
  operand->SetOp(op);
  return Checked(std::make_unique<TUnExpr>(at, std::move(operand), CurLib));
}

// Literals.

std::unique_ptr<TExpression> TXBuilder::CompileLiteral() {
  TSourcePos at = TokenPos();
  TValue value;
  bool read = false;
  // The token is converted before Next, which would replace its text. Only the numeric cases can
  // leave read false, so the message below fits each of them.
  switch (Token.TokClass) {
    case tcInteger:
    case tcHex:
      read = ReadIntegerLiteral(value);
      break;
    case tcBinary:
      read = ReadBinaryLiteral(value);
      break;
    case tcReal:
      read = ReadRealLiteral(value);
      break;
    default:
      if (Token.Code != tkNone) return ExpectedInstead(tcString, tkNone);
      // The length picks the kind: 'ab' is a String, 'a' a Char, and '' the special empty Char.
      // BaseKind below follows the value's own kind.
      value = Token.Text.size() > 1 ? TValue::String(Token.Text)
                                    : Token.Text.empty() ? TValue::EmptyChar() : TValue::Char(Token.Text[0]);
      read = true;
  }
  if (!read) {
    ReportAt(NumberTooLarge, at);
    return nullptr;
  }
  if (!Next()) return nullptr;
  return std::make_unique<TValueExpr>(at, BaseKind(value.Kind()), value, CurLib);
}

// A hexadecimal literal keeps its "$"; it may give the full 64-bit pattern,
// so that every printed hexadecimal value reads back.
bool TXBuilder::ReadIntegerLiteral(TValue& value) const {
  const std::string& text = Token.Text;
  bool hex = Token.TokClass == tcHex;
  // from_chars accepts no prefix, so the "$" is skipped by hand.
  const char* first = text.data() + (hex ? 1 : 0);
  const char* last = text.data() + text.size();
  std::int64_t n = 0;
  if (hex) {
    // Read unsigned so that the top bit is allowed: $FFFFFFFFFFFFFFFF becomes -1. A decimal
    // literal is read signed and stops at 9223372036854775807; one more is refused as too large.
    std::uint64_t pattern = 0;
    auto [end, error] = std::from_chars(first, last, pattern, 16);
    // Characters left over after the digits are a failure too, not just an overflow.
    if (error != std::errc() || end != last) return false;
    n = static_cast<std::int64_t>(pattern);
  } else {
    auto [end, error] = std::from_chars(first, last, n, 10);
    if (error != std::errc() || end != last) return false;
  }
  value = TValue::Integer(n);
  return true;
}

bool TXBuilder::ReadBinaryLiteral(TValue& value) const {
  std::int64_t n = 0;
  // The length is tested first, so BinToInt never gets a text that could run into the sign bit.
  if (Token.Text.size() > MaxBinaryLiteralLength || !BinToInt(Token.Text, n)) return false;
  value = TValue::Integer(n);
  return true;
}

// Beyond the 80-bit range a literal is too large like an integer one; below
// it, it quietly becomes a denormal or zero.
bool TXBuilder::ReadRealLiteral(TValue& value) const {
  long double x = 0;
  if (!TextToReal(Token.Text, x)) return false;
  value = TValue::Real(x);
  return true;
}

// Names.

std::unique_ptr<TExpression> TXBuilder::CompileName() {
  std::string name = Token.Text;
  TSourcePos at = TokenPos();
  if (TEnumKind* enumeration = FindEnumMemberInScopes(name)) {
    if (!Next()) return nullptr;
    // Returned without AssignmentAfter or selectors: a member is a plain value, never a target.
    return std::make_unique<TValueExpr>(at, enumeration, TValue::Enum(enumeration->IndexOf(name)), CurLib);
  }
  if (TRefVar* with = FindWithScope(name)) {
    if (!Next()) return nullptr;
    // FindWithScope returns only the scope's variable, so the field is looked up again. The index
    // cannot be negative, because having this field is what made the scope match.
    int field = static_cast<TRecKind*>(with->Kind())->IndexOf(name);
    auto selection = Checked(std::make_unique<TRecExpr>(std::make_unique<TVarExpr>(at, with, CurLib), field, CurLib));
    // A bare field name becomes the same tree as an explicit selection: a record node over the
    // with variable, to which further selectors and an assignment may be added.
    return AssignmentAfter(CompileSelectors(std::move(selection)));
  }
  if (TVar* var = FindVariable(name)) {
    NoteUse(*var);
    if (!Next()) return nullptr;
    return AssignmentAfter(CompileDesignator(var, at));
  }
  if (!Next()) return nullptr;
  // A character that no symbol names is the first fault: the name was likely
  // meant to go on past it, as in x€ := 1.
  if (Match(tcSymbol, tkNone)) {
    ReportUnexpectedSymbol();
    return nullptr;
  }
  // When this attempt returns null the code falls through, so the name is reported as unknown in
  // addition to any fault already reported inside the value.
  if (GetOption(0) && Match(tcSymbol, tkAssign))
    if (auto assignment = CompileNewWorkspaceVariable(name, at)) return assignment;
  ReportAt("Unknown identifier \"" + name + "\"", at);
  return nullptr;
}

// Searched from the top of the stack down: if the two topmost records both have a field x, the top
// one supplies it.
TRefVar* TXBuilder::FindWithScope(const std::string& name) const {
  for (int i = withScopes_.TopIndex(); i >= 0; --i) {
    TRefVar* with = withScopes_.Get(i);
    if (static_cast<TRecKind*>(with->Kind())->IndexOf(name) >= 0) return with;
  }
  return nullptr;
}

// name := value for a name nothing declares: the value's kind makes a new
// Workspace variable at once, before anything runs; a console line that
// then fails takes it away again (TNewVariables).
std::unique_ptr<TExpression> TXBuilder::CompileNewWorkspaceVariable(const std::string& name, TSourcePos at) {
  if (!Next()) return nullptr;
  // The value is compiled while the name is still undeclared, so x := x + 1 with an unknown x
  // fails on the x at the right.
  std::unique_ptr<TExpression> value = CompileExpression();
  // A value without a kind cannot type the new variable. No message is given here; CompileName
  // reports the name.
  if (!value || !value->ResultKind()) return nullptr;
  // The value may have made the variable itself, as in x := x := 1.
  TVar* var = vars_.Find(name);
  if (!var) {
    // Added to vars_, not to the innermost scope, and owned by the Workspace library.
    // newVariables_ may be null; then nothing records the addition.
    var = vars_.Add(MakeVar(name, value->ResultKind(), false, NoneValue, Workspace()));
    if (newVariables_) newVariables_->Add(var);
  }
  return Checked(std::make_unique<TAssignExpr>(std::make_unique<TVarExpr>(at, var, CurLib), std::move(value), CurLib));
}

std::unique_ptr<TExpression> TXBuilder::AssignmentAfter(std::unique_ptr<TExpression> designator) {
  // An assignment is itself an expression. CompileAssign reads its value with CompileExpression,
  // so y := x := 1 assigns x first and y from the result.
  if (designator && Match(tcSymbol, tkAssign)) return CompileAssign(std::move(designator));
  return designator;
}

// A global scalar constant is folded into the tree as its value. Constants
// of a routine's own table are left alone: its const parameters are
// constants whose value changes at every call.
bool TXBuilder::IsFoldableConstant(TVar* var) const {
  // The final lookup proves that var is the global one: a routine's own constant of the same name
  // is a different object, and a name missing from vars_ gives null. Parameter constants are
  // excluded and remain variable nodes.
  return var->IsConstant() && IsScalarCode(var->Kind()->Code()) && !dynamic_cast<TParamVar*>(var) &&
         dynamic_cast<TBaseVar*>(var) && vars_.Find(var->Name()) == var;
}

std::unique_ptr<TExpression> TXBuilder::CompileDesignator(TVar* var, TSourcePos at) {
  // An indexed String constant stays a variable node: the index selects a
  // character of it.
  bool indexed = var->Kind()->Code() == kcString && Match(tcSymbol, tkLeftBracket);
  // Folding replaces the name by its value at compile time, so no selectors are read behind a
  // folded constant.
  if (IsFoldableConstant(var) && !indexed)
    return std::make_unique<TValueExpr>(at, var->Kind(), static_cast<TBaseVar*>(var)->GetValue(), CurLib);
  auto node = Checked(std::make_unique<TVarExpr>(at, var, CurLib));
  bool selected = false;
  // Only the selector that suits the variable's kind starts a chain; another one is left unread
  // for the caller. A function name without "(" stays a plain variable node and is not called.
  switch (var->Kind()->Code()) {
    case kcString:
    case kcArray:
      selected = Match(tcSymbol, tkLeftBracket);
      break;
    case kcRecord:
    case kcClass:
      selected = Match(tcSymbol, tkDot);
      break;
    case kcFunction:
      selected = Match(tcSymbol, tkLeftParen);
      break;
    default:
      break;
  }
  return selected ? CompileSelectors(std::move(node)) : std::move(node);
}

// Each selector wraps the node before it: a[1].f(2) becomes an index node, inside a field node,
// inside a call node. Any selector is tried after any other, because each compile function checks
// the kind of its own target. A failed one returns null, which ends the loop.
std::unique_ptr<TExpression> TXBuilder::CompileSelectors(std::unique_ptr<TExpression> node) {
  while (node) {
    if (Match(tcSymbol, tkLeftBracket))
      node = CompileIndex(std::move(node));
    else if (Match(tcSymbol, tkDot))
      node = CompileField(std::move(node));
    else if (Match(tcSymbol, tkLeftParen))
      node = CompileCall(std::move(node));
    else
      break;
  }
  return node;
}

// Selectors.

std::unique_ptr<TExpression> TXBuilder::CompileCall(std::unique_ptr<TExpression> target) {
  TKind* kind = target->ResultKind();
  if (!kind || kind->Code() != kcFunction) {
    ReportAt("Function variable required", TokenPos());
    return nullptr;
  }
  std::unique_ptr<TExpression> args;
  int count = 0;
  // The count is set by CompileArgs, so the two calls must stay in this order. Argument kinds are
  // not compared here.
  if (!CompileArgs(args, count) || !CheckArgCount(*static_cast<TFuncKind*>(kind), count)) return nullptr;
  TSourcePos at = target->Pos();
  return Checked(std::make_unique<TFuncExpr>(at, std::move(target), count, std::move(args), CurLib));
}

// The list is owned through args, its first element; later ones are linked on by AppendExpression.
// "()" leaves args null and count 0. On failure args may hold a partial list, which CompileCall
// drops.
bool TXBuilder::CompileArgs(std::unique_ptr<TExpression>& args, int& count) {
  if (!Expect(tcSymbol, tkLeftParen)) return false;
  if (Match(tcSymbol, tkRightParen)) return Next();
  // Points into the list that args owns, so that appending need not walk it from the start.
  TExpression* last = nullptr;
  for (;;) {
    std::unique_ptr<TExpression> arg = CompileExpression();
    if (!arg) return false;
    if (last)
      last = AppendExpression(*last, std::move(arg));
    else
      last = (args = std::move(arg)).get();
    ++count;
    if (!Match(tcSymbol, tkComma)) return Expect(tcSymbol, tkRightParen);
    if (!Next()) return false;
  }
}

bool TXBuilder::CheckArgCount(const TFuncKind& signature, int count) {
  const char* refusal = nullptr;
  if (signature.Variadic()) {
    // A variadic signature sets no upper limit, but a call without arguments is refused.
    if (count == 0) refusal = "Function takes at least one argument";
  } else if (count < signature.ArgCount() - signature.DefaultCount() || count > signature.ArgCount()) {
    refusal = "Wrong number of arguments for the function";
  }
  if (!refusal) return true;
  // The closing parenthesis has been read by now, so the position is that of the token after the
  // call. The signature follows as an information line.
  ReportAt(refusal, TokenPos());
  WriteMessage(signature.GetText(false), lkInfo, 0);
  return false;
}

std::unique_ptr<TExpression> TXBuilder::CompileIndex(std::unique_ptr<TExpression> target) {
  TKind* kind = target->ResultKind();
  if (!kind || (kind->Code() != kcString && kind->Code() != kcArray)) {
    ReportAt("Array variable expected", TokenPos());
    return nullptr;
  }
  TSourcePos at = TokenPos();
  std::unique_ptr<TExpression> indices = CompileIndexList();
  if (!indices) return nullptr;
  auto node = std::make_unique<TArrExpr>(std::move(target), std::move(indices), CurLib);
  // The node works out its kind from the target and the indices while it is built. No kind means
  // that the indices do not fit the array, and this is tested before Check so that the message is
  // specific.
  if (!node->ResultKind()) {
    ReportAt("Wrong array dimension", at);
    return nullptr;
  }
  return Checked(std::move(node));
}

// [i, j] and [i][j] are the same list.
std::unique_ptr<TExpression> TXBuilder::CompileIndexList() {
  if (!Expect(tcSymbol, tkLeftBracket)) return nullptr;
  std::unique_ptr<TExpression> indices;
  TExpression* last = nullptr;
  // One pass per index. A comma, or a "]" directly followed by "[", goes on with the same list, so
  // a[1][2] gives one index node with two indices. An empty pair of brackets is refused, since an
  // expression must follow.
  for (;;) {
    TSourcePos at = TokenPos();
    std::unique_ptr<TExpression> index = CompileExpression();
    if (!index) return nullptr;
    if (!index->ResultKind() || !IsAssignable(BaseKind(kcInteger), index->ResultKind())) {
      ReportAt("Array index must be integer compatible", at);
      return nullptr;
    }
    if (last)
      last = AppendExpression(*last, std::move(index));
    else
      last = (indices = std::move(index)).get();
    if (Match(tcSymbol, tkComma)) {
      if (!Next()) return nullptr;
      continue;
    }
    if (!Expect(tcSymbol, tkRightBracket)) return nullptr;
    if (!Match(tcSymbol, tkLeftBracket)) return indices;
    if (!Next()) return nullptr;
  }
}

std::unique_ptr<TExpression> TXBuilder::CompileField(std::unique_ptr<TExpression> target) {
  TKind* kind = target->ResultKind();
  if (!kind || (kind->Code() != kcRecord && kind->Code() != kcClass)) {
    ReportAt("Record variable expected", target->Pos());
    return nullptr;
  }
  if (!Next()) return nullptr;
  // Copied before Expect, which moves on to the next token. Expect also refuses a keyword as a
  // field name, because it asks for the code tkNone.
  std::string name = Token.Text;
  TSourcePos at = TokenPos();
  if (!Expect(tcIdentifier, tkNone)) return nullptr;
  int field = static_cast<TRecKind*>(kind)->IndexOf(name);
  if (field < 0) {
    ReportAt("Unknown record field \"" + name + "\"", at);
    return nullptr;
  }
  return Checked(std::make_unique<TRecExpr>(std::move(target), field, CurLib));
}

std::unique_ptr<TExpression> TXBuilder::CompileAssign(std::unique_ptr<TExpression> target) {
  TSourcePos at = TokenPos();
  if (!Next()) return nullptr;
  // Tested before the value is compiled, so a constant target is the first fault reported. The
  // position is that of the ":=".
  if (IsReadOnlyDesignator(*target)) {
    ReportAt("Cannot assign to a constant", at);
    return nullptr;
  }
  TSourcePos valueStart = TokenPos();
  std::unique_ptr<TExpression> value = CompileExpression();
  if (!value) return nullptr;
  TKind* valueKind = KnownKind(*value, "Failed to determine expression type", valueStart);
  if (!valueKind) return nullptr;
  TKind* targetKind = target->ResultKind();
  // A library's converter takes precedence over assigning the value as it is.
  TFunc* converter = convs_.Find(targetKind, valueKind);
  if (!converter && !IsAssignable(targetKind, valueKind)) {
    ReportAt(CannotAssignText(valueKind, targetKind), at);
    return nullptr;
  }
  if (converter) NoteUse(converter->Lib());
  auto assignment = std::make_unique<TAssignExpr>(std::move(target), std::move(value), CurLib);
  // The converter may be null here, which means that the kinds are assignable as they are.
  assignment->SetConverter(converter);
  return Checked(std::move(assignment));
}

// Set literals: [] of the given set kind (the generic one when none is
// given), or members of one enumeration, which decides the set's kind.

std::unique_ptr<TExpression> TXBuilder::CompileSetLiteral(TSetKind* setKind) {
  TSourcePos at = TokenPos();
  if (!Next()) return nullptr;
  if (Match(tcSymbol, tkRightBracket)) {
    if (!Next()) return nullptr;
    // setKind matters only for the empty literal. With members the kind comes from the first one,
    // and CompileConstSet checks afterwards that it fits its target.
    TKind* kind = setKind ? setKind : AnyKind(kcSet);
    return std::make_unique<TSetLitExpr>(at, MakeVar(std::string(), kind, true, NoneValue, CurLib), CurLib);
  }
  if (!Match(tcIdentifier, tkNone)) return ExpectedInstead(tcIdentifier, tkNone);
  // The first member only names the enumeration; the token is not consumed, and the loop below
  // reads it again as an ordinary member.
  TEnumKind* members = FindEnumMemberInScopes(Token.Text);
  if (!members) {
    ReportAt("Enumeration member expected bur \"" + Token.Text + "\" found", TokenPos());
    return nullptr;
  }
  // The size of the enumeration is tested, not the members used: with 33 elements even a literal
  // of the first one is refused. With 32 the ordinals run from 0 to 31, one bit each.
  if (members->Count() > MaxSetMembers) {
    ReportAt("Enumeration must have maximum of 32 elements", TokenPos());
    return nullptr;
  }
  TKind* kind = RegisterKind(std::make_unique<TSetKind>(std::string(), members, KindLib()));
  std::unique_ptr<TVar> set = MakeVar(std::string(), kind, true, NoneValue, CurLib);
  for (;;) {
    // A token that is not a plain identifier counts as ordinal -1 and gets the same message as an
    // unknown member. A later member must belong to the first one's enumeration.
    int ordinal = Token.TokClass == tcIdentifier && Token.Code == tkNone ? members->IndexOf(Token.Text) : -1;
    if (ordinal < 0) {
      ReportAt("\"" + members->GetText(true) + "\" member expected but \"" + Token.Text + "\" found", TokenPos());
      return nullptr;
    }
    SetVarInclude(static_cast<TSetVar&>(*set), ordinal, true);
    if (!Next()) return nullptr;
    if (!Match(tcSymbol, tkComma)) break;
    if (!Next()) return nullptr;
  }
  if (!Expect(tcSymbol, tkRightBracket)) return nullptr;
  return std::make_unique<TSetLitExpr>(at, std::move(set), CurLib);
}

// Vector and matrix literals: {1, 2} is a Vector, {{1, 2}, {3}} an array of
// Vector rows. A literal of constants is built once, here.

std::unique_ptr<TExpression> TXBuilder::CompileTensor() {
  // Rows recurse from CompileRow straight back to this function without passing CompileFactor, so
  // the depth must be limited here as well.
  TNestingScope nesting(*this);
  if (nesting.TooDeep()) return nullptr;
  TSourcePos at = TokenPos();
  if (!Next()) return nullptr;
  if (Match(tcSymbol, tkRightBrace)) {
    if (!Next()) return nullptr;
    return std::make_unique<TCVarExpr>(at, MakeVar(std::string(), VectorKind(), true, NoneValue, CurLib), CurLib);
  }
  // The first token decides for the whole literal: if it opens a brace, every element must be a
  // row, and {{1}, 2} is refused at the 2.
  bool matrix = Match(tcSymbol, tkLeftBrace);
  // Rows have no kind known in advance; the first one sets it and the rest are compared with it.
  TKind* elemKind = matrix ? nullptr : BaseKind(kcReal);
  auto tensor = std::make_unique<TTensorExpr>(at, CurLib);
  for (;;) {
    TSourcePos elementStart = TokenPos();
    // Elements are read below the relational level, so a comparison such as {a < b} stops at the
    // "<" and fails on the missing brace unless it is parenthesized.
    std::unique_ptr<TExpression> element = matrix ? CompileRow() : CompileSimpleExpr();
    if (!element) return nullptr;
    TKind* kind = element->ResultKind();
    if (!matrix && (!kind || !IsAssignable(elemKind, kind))) {
      ReportAt("Real expression is expected", elementStart);
      return nullptr;
    }
    // Kinds are compared, not lengths: in {{1, 2}, {3}} both rows are Vectors and pass, while
    // {{1}, {{2}}} mixes a Vector with an array of Vectors and is refused.
    if (matrix && elemKind && !SameKind(elemKind, kind)) {
      ReportAt("Elements must have the same type", elementStart);
      return nullptr;
    }
    if (!elemKind) elemKind = kind;
    tensor->AddElement(std::move(element));
    if (!Match(tcSymbol, tkComma)) break;
    if (!Next()) return nullptr;
  }
  if (!Expect(tcSymbol, tkRightBrace)) return nullptr;
  // The array's kind depends on the element kind, which for a matrix is known only after its first
  // row, so it is made once the elements are read.
  tensor->MakeArray(DynamicArrayOf(elemKind));
  return FoldTensor(std::move(tensor));
}

std::unique_ptr<TExpression> TXBuilder::CompileRow() {
  if (!Match(tcSymbol, tkLeftBrace)) return ExpectedInstead(tcSymbol, tkLeftBrace);
  return CompileTensor();
}

// Each level of nested braces copies the constant levels inside it, deep
// in the compiler's own recursion: where the stack cannot hold the copy,
// the nesting is refused there.
std::unique_ptr<TExpression> TXBuilder::FoldTensor(std::unique_ptr<TTensorExpr> tensor) {
  try {
    // A literal with an element that is not constant keeps its tensor node.
    if (!tensor->EvaluateConst()) return tensor;
    TVar* built = tensor->ResultVar();
    std::unique_ptr<TVar> constant = MakeVar(std::string(), built->Kind(), true, NoneValue, CurLib);
    // The tensor is freed on return, so the value is copied into a variable that the new node
    // owns. It is a plain value, not an initial one that a reset would restore.
    constant->Assign(*built, false);
    return std::make_unique<TCVarExpr>(tensor->Pos(), std::move(constant), CurLib);
  } catch (const ENestingTooDeep& refused) {
    ReportAt(refused.what(), tensor->Pos());
    return nullptr;
  }
}

// Helpers.

void TXBuilder::ReportAt(const std::string& message, TSourcePos pos) const { ReportError(message, pos, CurLib); }

TXBuilder::TNestingScope::TNestingScope(TXBuilder& engine)
    : depth_(engine.nesting_), tooDeep_(++depth_ > MaxNesting || StackLeft() < StackReserve) {
  if (tooDeep_) engine.ReportAt("Nesting is too deep", engine.TokenPos());
}

// A null result has been reported already; callers just give up and return null.
TKind* TXBuilder::KnownKind(const TExpression& expr, const char* message, TSourcePos start) const {
  TKind* kind = expr.ResultKind();
  if (!kind) ReportAt(message, start);
  return kind;
}

// Expect is called only for its message. Callers have already seen that the token does not match,
// and the null result lets them report and fail in one return statement.
std::unique_ptr<TExpression> TXBuilder::ExpectedInstead(TTokenClass tokClass, std::uint8_t code) {
  Expect(tokClass, code);
  return nullptr;
}

// Accepts null, so calls can be nested without a test between them. A node that fails is freed
// here, with everything it owns, and no message is added.
std::unique_ptr<TExpression> TXBuilder::Checked(std::unique_ptr<TExpression> node) {
  if (node && !node->Check()) return nullptr;
  return node;
}
