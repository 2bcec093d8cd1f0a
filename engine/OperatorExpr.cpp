/*
 * Evaluates operator nodes by walking the operand chain and applying the operator that each later
 * operand carries. Check comes before Compute: it validates the operands and, for relations and
 * math chains, makes the temporaries that Compute fills. In Run mode Compute first offers the work
 * to the lowered form and walks the tree only if that declines. A failed operand or operator ends
 * Compute with False, leaving the node's result unfinished.
 */
#include "engine/OperatorExpr.h"

#include "engine/Kind.h"
#include "engine/Operator.h"
#include "engine/Var.h"
#include "runtime/Exceptions.h"

namespace {

std::unique_ptr<TVar> MakeTemporary(TKind* kind, bool isConst, TLib* lib) {
  return MakeVar(std::string(), kind, isConst, NoneValue, lib);
}

bool BooleanOf(const TVar* var) { return static_cast<const TBaseVar*>(var)->GetValue().AsBool(); }

}  // namespace

// last_ may read first_ because first_ is declared earlier in the class and so is already
// initialised.
TRelationExpr::TRelationExpr(TSourcePos pos, std::unique_ptr<TExpression> first, TLib* lib)
    : TExpression(pos, ecRelation, lib), first_(std::move(first)), last_(first_.get()) {
  QASSERT(first_, "7379BD03");
  result_ = MakeTemporary(BaseKind(kcBoolean), true, lib);
}

TRelationExpr::~TRelationExpr() = default;

TKind* TRelationExpr::ResultKind() const { return BaseKind(kcBoolean); }

bool TRelationExpr::Check() {
  if (!first_->Check()) return false;
  for (TExpression* operand = first_->Next(); operand; operand = operand->Next()) {
    if (!operand->Check() || !operand->Op()) return false;
    if (!SameKind(operand->Op()->ResultKind(), BaseKind(kcBoolean))) return false;
  }
  // A repeated Check tests the operands again but keeps the existing temporaries. Result kinds are
  // read only after every operand passed its own Check, which a nested math chain needs before it
  // can tell its kind.
  if (temps_.empty())
    for (TExpression* operand = first_.get(); operand; operand = operand->Next()) {
      const bool generic = operand->ResultKind()->Code() == kcAny;
      generic_.push_back(generic);
      temps_.push_back(generic ? nullptr : MakeTemporary(operand->ResultKind(), false, Lib()));
    }
  return true;
}

// Copies value into operand i's temporary. No variable holds a value of a
// generic kind, so a generic operand's temporary is of the kind its value
// has, made again only when an evaluation brings a value of another kind.
TVar* TRelationExpr::Hold(std::size_t i, const TVar& value) {
  QASSERT(i < temps_.size(), "A3B95EE7");
  std::unique_ptr<TVar>& temp = temps_[i];
  // A null temporary means no value has arrived yet. Kinds are compared by pointer, so a generic
  // operand that keeps bringing the same kind reuses its variable.
  if (generic_[i] && (!temp || temp->Kind() != value.Kind())) temp = MakeTemporary(value.Kind(), false, Lib());
  temp->Assign(value, false);
  return temp.get();
}

bool TRelationExpr::Compute(TEvalMode mode) {
  if (Aborted(mode)) return false;
  // ok is meaningful only when Run returns true; otherwise control falls through to the tree walk.
  if (bool ok; mode == TEvalMode::Run && lowered_.Run(*this, ok)) return ok;
  QASSERT(!temps_.empty(), "A3B95EE6");
  if (!first_->Compute(mode)) return false;
  // Copied before the next operand is computed, since that evaluation may overwrite the variable
  // this one returned.
  TVar* left = Hold(0, *first_->ResultVar());
  bool all = true;
  std::size_t i = 1;
  for (TExpression* operand = first_->Next(); operand; operand = operand->Next(), ++i) {
    if (!operand->Compute(mode)) return false;
    TVar* right = Hold(i, *operand->ResultVar());
    TOperator* op = operand->Op();
    if (!op->Apply(left, right)) return false;
    // The new comparison stands left of the &&, and the loop does not stop at False, so later
    // operands are still evaluated. For 3 < 1 < 2 the results are False, then True, and all stays
    // False.
    all = BooleanOf(op->ResultVar()) && all;
    // The next comparison takes this operand's value, not the Boolean just computed.
    left = right;
  }
  static_cast<TBaseVar&>(*result_).SetValue(TValue::Boolean(all));
  return true;
}

TMathExpr::TMathExpr(TSourcePos pos, std::unique_ptr<TExpression> first, TLib* lib)
    : TExpression(pos, ecMath, lib), first_(std::move(first)), last_(first_.get()) {
  QASSERT(first_, "4786A101");
}

TMathExpr::~TMathExpr() = default;

TVar* TMathExpr::LastStep() const {
  QASSERT(prepared_, "Assertion failure");
  return steps_.back();
}

TKind* TMathExpr::ResultKind() const { return LastStep()->Kind(); }

TVar* TMathExpr::ResultVar() const { return LastStep(); }

bool TMathExpr::Check() {
  if (prepared_) return true;
  if (!first_->Check()) return false;
  // An earlier Check that failed midway may have left some temporaries behind.
  temps_.clear();
  steps_.clear();
  TVar* current = nullptr;
  TKind* left = first_->ResultKind();
  for (TExpression* operand = first_->Next(); operand; operand = operand->Next()) {
    if (!operand->Check() || !operand->Op()) return false;
    // left is the kind of the chain so far, so an operator can narrow its result by what the
    // previous steps gave.
    TKind* kind = operand->Op()->ResultKindFor(left, operand->ResultKind());
    left = kind;
    // A step reuses the latest temporary if that can take its kind, otherwise it starts a new one.
    // Three steps of which only the last does not fit get the temporaries t1, t1, t2.
    if (!current || !IsAssignable(current->Kind(), kind))
      current = temps_.emplace_back(MakeTemporary(kind, true, Lib())).get();
    steps_.push_back(current);
  }
  // A chain without any operator fails here; LastStep relies on at least one step.
  QASSERT(!temps_.empty(), "Assertion failure");
  prepared_ = true;
  return true;
}

bool TMathExpr::Compute(TEvalMode mode) {
  QASSERT(prepared_, "Assertion failure");
  if (bool ok; mode == TEvalMode::Run && lowered_.Run(*this, ok)) return ok;
  if (!first_->Compute(mode)) return false;
  TVar* running = first_->ResultVar();
  auto step = steps_.begin();
  for (TExpression* operand = first_->Next(); operand; operand = operand->Next(), ++step) {
    // The abort test follows the operand's evaluation, so an abort raised inside it stops the
    // chain before the operator is applied.
    if (!operand->Compute(mode) || Aborted(mode)) return false;
    TOperator* op = operand->Op();
    // The operator writes to its own result variable, so running and *step may be the same
    // temporary. For 7 - 2 - 1 with one temporary, it holds 5 after the first step, is read as the
    // left operand of the second, and then receives 4.
    if (!op->Apply(running, operand->ResultVar())) return false;
    (*step)->Assign(*op->ResultVar(), false);
    running = *step;
  }
  return true;
}

TUnExpr::TUnExpr(TSourcePos pos, std::unique_ptr<TExpression> operand, TLib* lib)
    : TExpression(pos, ecUnary, lib), operand_(std::move(operand)) {
  QASSERT(operand_, "7379BD04");
  // Must precede the next line, which dereferences the operator to learn the result's kind.
  QASSERT(operand_->Op(), "CCA5F5C3");
  result_ = MakeTemporary(operand_->Op()->ResultKind(), true, lib);
}

TUnExpr::~TUnExpr() = default;

TKind* TUnExpr::ResultKind() const { return operand_->Op()->ResultKind(); }

bool TUnExpr::Check() { return operand_->Check() && operand_->Op(); }

bool TUnExpr::Compute(TEvalMode mode) {
  if (Aborted(mode)) return false;
  if (bool ok; mode == TEvalMode::Run && lowered_.Run(*this, ok)) return ok;
  if (!operand_->Compute(mode)) return false;
  TOperator* op = operand_->Op();
  // The null right operand marks a unary use.
  if (!op->Apply(operand_->ResultVar(), nullptr)) return false;
  result_->Assign(*op->ResultVar(), false);
  return true;
}
