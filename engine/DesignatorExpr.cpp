/*
 * Finds the variable that a field access, an index chain or an assignment stands for, and stores
 * into it. Each node computes its inner designator first, takes that node's ResultVar, steps from
 * there to a field or an element and records what it found with Designate, for the enclosing node
 * to read in turn. Check has to succeed before Compute runs, because the casts in Compute rely on
 * the kinds that Check accepted. A failure travels up the tree as false.
 */
#include "engine/DesignatorExpr.h"

#include <span>
#include <string>
#include <typeinfo>

#include "engine/ArrVar.h"
#include "engine/Func.h"
#include "engine/Kind.h"
#include "engine/MessageChannel.h"
#include "engine/OperatorExpr.h"
#include "engine/ScalarOperators.h"
#include "engine/Var.h"
#include "runtime/Exceptions.h"

namespace {

TRecKind* RecordKindOf(const TExpression& rec) {
  TKind* kind = rec.ResultKind();
  if (!kind || (kind->Code() != kcRecord && kind->Code() != kcClass)) return nullptr;
  return static_cast<TRecKind*>(kind);
}

// One level down from kind for one index; nil when kind has no levels.
TKind* IndexedKind(const TKind* kind) {
  if (!kind) return nullptr;
  if (kind->Code() == kcString) return BaseKind(kcChar);
  if (kind->Code() == kcArray) return static_cast<const TArrKind*>(kind)->Elem();
  return nullptr;
}

// The cast relies on TArrExpr::Check, which lets through only indices whose kind is compatible
// with Integer.
std::int64_t IndexValue(const TExpression& index) {
  TValue value;
  ConvertValue(kcInteger, static_cast<const TBaseVar*>(index.ResultVar())->GetValue(), value);
  return value.AsInt();
}

}  // namespace

// Compares the exact type, since a dynamic_cast would also accept the subclasses: selectors,
// literals and assignments are TVarExpr nodes too.
bool IsPlainVariable(const TExpression& expr) { return typeid(expr) == typeid(TVarExpr); }

void ReportOutOfRange(const char* what, std::int64_t index, const TExpression& at, TEvalMode mode) {
  std::string message = mode == TEvalMode::Run
                            ? std::string(what) + " index = " + std::to_string(index) + " is out of range"
                            : std::string(what) + " index is out of range";
  ReportError(message, at.Pos(), at.Lib());
}


// A node that is no TVarExpr has no variable to assign to, so it counts as read-only.
bool IsReadOnlyDesignator(const TExpression& expr) {
  auto* designator = dynamic_cast<const TVarExpr*>(&expr);
  return !designator || designator->IsReadOnly();
}

TRecExpr::TRecExpr(std::unique_ptr<TExpression> rec, int fieldIndex, TLib* lib)
    : TVarExpr(rec ? rec->Pos() : NoPosition, lib), rec_(std::move(rec)), fieldIndex_(fieldIndex) {
  // The base initializer tolerates a nil rec so that this assertion is reached and reports it.
  QASSERT(rec_, "749C4B57");
}

TRecExpr::~TRecExpr() = default;

TKind* TRecExpr::ResultKind() const {
  TRecKind* kind = RecordKindOf(*rec_);
  // A field index outside the kind gives nil, which makes Check fail before Compute could use the
  // index.
  if (!kind || fieldIndex_ < 0 || fieldIndex_ >= kind->FieldCount()) return nullptr;
  return kind->Field(fieldIndex_)->Kind();
}

// A read-only field settles the answer at once. Otherwise the enclosing designator decides, so for
// a.b.c the question climbs from c towards a, unless a class object ends the climb.
bool TRecExpr::IsReadOnly() const {
  TRecKind* kind = RecordKindOf(*rec_);
  if (kind && kind->Field(fieldIndex_)->ReadOnly()) return true;
  // A host object held by a read-only property is still writable itself.
  return !(kind && kind->Code() == kcClass) && IsReadOnlyDesignator(*rec_);
}

bool TRecExpr::Check() { return rec_->Check() && ResultKind(); }

bool TRecExpr::Compute(TEvalMode mode) {
  if (Aborted(mode)) return false;
  // Drops the previous evaluation's variable first, so that a failure below leaves nothing
  // designated instead of a stale variable.
  ClearDesignated();
  if (!rec_->Compute(mode)) return false;
  auto* record = static_cast<TRecVar*>(rec_->ResultVar());
  if (!record) return false;
  Designate(record->Field(fieldIndex_));
  return true;
}

TArrExpr::TArrExpr(std::unique_ptr<TExpression> base, std::unique_ptr<TExpression> indices, TLib* lib)
    : TVarExpr(base ? base->Pos() : NoPosition, lib),
      base_(std::move(base)),
      indices_(std::move(indices)),
      charView_(std::make_unique<TElemVar>()),
      slotView_(std::make_unique<TSlotVar>()) {
  QASSERT(base_, "4786A102");
}

TArrExpr::~TArrExpr() = default;

// Peels off one level for each index. For an array of String, one index gives String, two give
// Char and three give nil, because Char has no levels.
TKind* TArrExpr::ResultKind() const {
  TKind* kind = base_->ResultKind();
  for (const TExpression* index = indices_.get(); index && kind; index = index->Next()) kind = IndexedKind(kind);
  return kind;
}

bool TArrExpr::IsReadOnly() const { return IsReadOnlyDesignator(*base_); }

bool TArrExpr::Check() {
  if (!indices_ || !base_->Check()) return false;
  for (TExpression* index = indices_.get(); index; index = index->Next()) {
    if (!index->Check()) return false;
    TKind* kind = index->ResultKind();
    if (!kind || !IsCompatibleCode(kcInteger, kind->Code())) return false;
  }
  return ResultKind() != nullptr;
}

bool TArrExpr::Compute(TEvalMode mode) {
  ClearDesignated();
  if (!base_->Compute(mode)) return false;
  TVar* var = base_->ResultVar();
  // Each index is applied before the next one is evaluated, so in m[i, j] an out-of-range i is
  // reported and j never runs.
  for (TExpression* index = indices_.get(); index && var; index = index->Next()) {
    if (!index->Compute(mode) || Aborted(mode)) return false;
    var = Select(var, IndexValue(*index), *index, mode);
  }
  if (!var) return false;
  Designate(var);
  return true;
}

// Goes by the kind of the variable actually reached. Nil ends the loop in Compute; an index out of
// range has been reported by then, while the default case reports nothing.
TVar* TArrExpr::Select(TVar* var, std::int64_t index, const TExpression& at, TEvalMode mode) {
  switch (var->Kind()->Code()) {
    case kcString: {
      auto* text = static_cast<TStrVar*>(var);
      if (text->IsValidIndex(index)) return &text->CharAt(index, *charView_);
      ReportOutOfRange("String", index, at, mode);
      return nullptr;
    }
    case kcArray: {
      auto* array = static_cast<TArrVar*>(var);
      if (array->IsValidIndex(index)) return &array->Elem(index, *slotView_);
      ReportOutOfRange("Array", index, at, mode);
      return nullptr;
    }
    default:
      return nullptr;
  }
}

TAssignExpr::TAssignExpr(std::unique_ptr<TExpression> target, std::unique_ptr<TExpression> source, TLib* lib)
    : TVarExpr(target ? target->Pos() : NoPosition, lib), target_(std::move(target)), source_(std::move(source)) {
  QASSERT(target_ && source_, "30A95052");
}

TAssignExpr::~TAssignExpr() = default;

bool TAssignExpr::IsReadOnly() const { return IsReadOnlyDesignator(*target_); }

bool TAssignExpr::Check() {
  if (!source_->Check() || !target_->Check()) return false;
  TKind* targetKind = target_->ResultKind();
  TKind* sourceKind = source_->ResultKind();
  if (!targetKind || !sourceKind) return false;
  // A converter bridges the two kinds, so only an unconverted source has to be assignable as it
  // stands.
  if (!converter_ && !IsAssignable(targetKind, sourceKind)) return false;
  targetVaries_ = targetKind->Code() == kcAny || targetKind == AnyKind(kcSet);
  // Comes after the kind tests because SelfAppendTail uses the target's kind without testing it
  // for nil.
  appendTail_ = SelfAppendTail();
  return true;
}

std::string CannotAssignText(const TKind* source, const TKind* target) {
  return "Cannot assign " + source->GetText(true) + " to " + target->GetText(true);
}

// For a target of fixed kind the matter was settled before the run, so this costs one flag test.
// For a varying target the kinds of the two actual variables decide.
bool TAssignExpr::TargetTakes(const TVar& target, const TVar& source) const {
  if (!targetVaries_ || IsAssignable(target.Kind(), source.Kind())) return true;
  ReportError(CannotAssignText(source.Kind(), target.Kind()), Pos(), Lib());
  return false;
}

// The sum must have exactly two operands, the first being the target itself: s := s + x qualifies,
// but s := x + s does not. Comparing the Var pointers, not names, proves that both sides are one
// variable. A converter rules the shortcut out, since it needs the whole sum as its argument.
TExpression* TAssignExpr::SelfAppendTail() const {
  const auto* sum = dynamic_cast<const TSimpleExpr*>(source_.get());
  if (converter_ || !sum || !IsPlainVariable(*target_) || !IsPlainVariable(*sum->First())) return nullptr;
  if (static_cast<const TVarExpr&>(*target_).Var() != static_cast<const TVarExpr&>(*sum->First()).Var()) return nullptr;
  TExpression* tail = sum->First()->Next();
  if (!tail || tail->Next() || !dynamic_cast<const TAdd_SS*>(tail->Op())) return nullptr;
  return target_->ResultKind()->Code() == kcString ? tail : nullptr;
}

// The value is taken as the chain would take it: the target's text is read
// after the tail has run.
bool TAssignExpr::Compute(TEvalMode mode) {
  ClearDesignated();
  if (mode == TEvalMode::Const) return false;
  // True means that the typed form has dealt with the whole assignment, a nil target standing for
  // failure. The general path must not run after it, or the side effects would happen twice.
  if (TVar* target; lowered_.RunAssignment(*this, target)) {
    if (!target) return false;
    Designate(target);
    return true;
  }
  if (!target_->Compute(mode)) return false;
  TVar* target = target_->ResultVar();
  if (!target) return false;
  // A target without a stored slot cannot be appended to in place, so it falls back to evaluating
  // the whole sum.
  if (TValue* text = appendTail_ ? target->StoredSlot() : nullptr) {
    if (!appendTail_->Compute(mode) || Aborted(mode)) return false;
    AppendToText(*text, appendTail_->ResultVar());
  } else if (!AssignSource(mode, *target)) {
    return false;
  }
  Designate(target);
  return true;
}

bool TAssignExpr::AssignSource(TEvalMode mode, TVar& target) {
  if (!source_->Compute(mode)) return false;
  TVar* source = source_->ResultVar();
  if (converter_) {
    TVar* const args[] = {source};
    if (!converter_->CallDirect(args, NoPosition)) return false;
    // From here on the converter's own result variable stands in for the source, so the kind test
    // and the store both see the converted value.
    source = converter_->ResultVariable();
  }
  if (!TargetTakes(target, *source)) return false;
  // A host property refuses a value it cannot hold with a fault.
  bool taken = false;
  return ReportingFaults([&] { taken = target.Assign(*source, false); }) && taken;
}
