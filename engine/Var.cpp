/*
 * Makes the engine's variables and moves values between them. WithVarClass alone maps a kind's
 * code to a variable class, and MakeVar, MakeVarBlock and the storage estimate share it, so they
 * agree on the class. In assignment a source that keeps its value is usually read through
 * StoredValue and any other through GetValue, then SetValue converts into the target's kind. Slot,
 * character and reference views hold only a pointer or pin to where the value lives, so they must
 * be positioned or bound before they are written. Records recurse into their fields, checking the
 * stack before making or assigning them.
 */
#include "engine/Var.h"

#include <optional>
#include <type_traits>

#include "engine/ArrVar.h"
#include "engine/ExtFunc.h"
#include "engine/Func.h"
#include "engine/HostVar.h"
#include "engine/Kind.h"
#include "engine/MethodVar.h"
#include "runtime/PublishedProperties.h"
#include "runtime/Exceptions.h"
#include "runtime/StackSpace.h"
#include "runtime/StorageLimit.h"

namespace {

TValue ZeroValue(const TKind* kind) {
  TValue zero;
  ClearValue(kind->Code(), zero);
  return zero;
}

// Calls make(std::type_identity<T>{}, constructor arguments...) with the
// variable class T that the kind's code chooses, and returns its result.
template <class Make>
auto WithVarClass(std::string name, TKind* kind, bool isConst, TLib* lib, Make&& make) {
  QASSERT(kind != nullptr, "BE47B240");
  switch (kind->Code()) {
    case kcAny:
      return make(std::type_identity<TAnyVar>{}, std::move(name), kind, lib);
    case kcInteger:
    case kcChar:
    case kcReal:
    case kcBoolean:
    case kcEnum:
      return make(std::type_identity<TBaseVar>{}, std::move(name), kind, isConst, lib);
    case kcString:
      return make(std::type_identity<TStrVar>{}, std::move(name), kind, isConst, lib);
    case kcSet:
      return make(std::type_identity<TSetVar>{}, std::move(name), static_cast<TSetKind*>(kind), isConst, lib);
    case kcArray:
      return make(std::type_identity<TArrVar>{}, std::move(name), static_cast<TArrKind*>(kind), isConst, lib);
    // Record and class kinds share one variable class; the casts in this switch rely on the code
    // telling the true type of the kind object.
    case kcRecord:
    case kcClass:
      return make(std::type_identity<TRecVar>{}, std::move(name), static_cast<TRecKind*>(kind), isConst, lib);
    case kcFunction:
      return make(std::type_identity<TFuncVar>{}, std::move(name), static_cast<TFuncKind*>(kind), isConst,
                  static_cast<TFunc*>(nullptr), lib);
    default:
      AssertionFailure("CF25A742", __FILE__, __LINE__);
  }
}

}  // namespace

TBaseVar::TBaseVar(std::string name, TKind* kind, bool isConst, TLib* lib)
    : TVar(std::move(name), lib), kind_(kind), isConst_(isConst) {
  QASSERT(kind != nullptr, "BE47B240");
  // Gives value_ its kind for life: AssignValue later converts into whatever kind the target
  // already has, so a value left at kcNone could not take an assignment.
  ClearValue(kind->Code(), value_);
}

// The initial value is already of the variable's kind.
bool TBaseVar::Assign(const TVar& source, bool setInitial) {
  // The fast path from a variable that keeps its value: copied, or converted
  // when the kinds differ.
  const TValue* stored = source.StoredValue();
  if (!stored) return AssignThroughValues(source, setInitial);
  // Compares kind objects, not codes. Two distinct kinds with the same code still go through
  // SetValue and its compatibility check.
  if (source.Kind() == kind_)
    value_ = *stored;
  else
    TBaseVar::SetValue(*stored);
  if (setInitial) SetInitialValue(value_);
  return true;
}

// Uses the virtual GetValue and SetValue, so a view reads and writes where its value really lives.
// The initial value is read back after the store, hence already converted: Integer 3 assigned to a
// Real variable leaves 3.0 as the value Reset restores.
bool TBaseVar::AssignThroughValues(const TVar& source, bool setInitial) {
  auto* base = dynamic_cast<const TBaseVar*>(&source);
  QASSERT(base != nullptr, "CF25A741");
  SetValue(base->GetValue());
  if (setInitial) SetInitialValue(GetValue());
  return true;
}

void TBaseVar::SetValue(const TValue& v) {
  QASSERT(IsCompatibleCode(kind_->Code(), v.Kind()), "CF25A740");
  AssignValue(v, value_);
}

TValue TBaseVar::GetValue() const { return value_; }

void TBaseVar::SetInitialValue(const TValue& v) {
  QASSERT(IsCompatibleCode(kind_->Code(), v.Kind()), "C59440A0");
  // Allocated on first use only, and given the variable's kind beforehand because AssignValue
  // converts into the kind it finds there.
  if (!initial_) initial_ = std::make_unique<TValue>(ZeroValue(kind_));
  AssignValue(v, *initial_);
  // Set from the converted initial value, so the current value and the one Reset restores agree.
  SetValue(*initial_);
}

// The Real kind is a placeholder, since the base class needs some kind; Kind() answers with the
// block's slot kind once the view is positioned.
TSlotVar::TSlotVar() : TBaseVar(std::string(), BaseKind(kcReal), false, nullptr), holdsBlock_(true) {}

// The block keeps this view, so the view takes no reference: counting one would let the block hold
// itself alive.
TSlotVar::TSlotVar(TVarBlock* block, std::int32_t position)
    : TBaseVar(std::string(), block->SlotKind(), block->SlotsConstant(), nullptr),
      slot_(block->Slots() + position),
      position_(position),
      holdsBlock_(false) {
  JoinBlock(block);
}

TSlotVar::~TSlotVar() {
  if (holdsBlock_ && Block()) Block()->Release();
}

TSlotVar& TSlotVar::Position(TVarBlock* block, std::int32_t position) {
  QASSERT(holdsBlock_, "5B1E0C40");
  // The new block is referenced before the old one is released, because that release may destroy
  // the old block and anything only it kept alive. Moving within the same block leaves the count
  // alone.
  if (block != Block()) {
    block->AddRef();
    if (Block()) Block()->Release();
    JoinBlock(block);
  }
  slot_ = block->Slots() + position;
  position_ = position;
  return *this;
}

TKind* TSlotVar::Kind() const { return Block() ? Block()->SlotKind() : TBaseVar::Kind(); }

bool TSlotVar::IsConstant() const { return Block() && Block()->SlotsConstant(); }

void TSlotVar::Reset() { Block()->ResetSlot(position_); }

bool TSlotVar::Assign(const TVar& source, bool setInitial) {
  if (const TValue* stored = source.StoredValue()) {
    SetValue(*stored);
  } else {
    auto* base = dynamic_cast<const TBaseVar*>(&source);
    QASSERT(base != nullptr, "CF25A741");
    SetValue(base->GetValue());
  }
  // The block keeps the initial values of its slots, not the view, which may designate another
  // slot next time. The slot is read after SetValue, so the stored initial value is converted.
  if (setInitial) Block()->SetInitial(position_, *slot_);
  return true;
}

void TSlotVar::SetInitialValue(const TValue& v) {
  SetValue(v);
  Block()->SetInitial(position_, *slot_);
}

void TSlotVar::SetValue(const TValue& v) {
  // Checked against the slot's own kind; kind_ in a site's view is still the Real placeholder.
  QASSERT(IsCompatibleCode(slot_->Kind(), v.Kind()), "CF25A740");
  AssignValue(v, *slot_);
}

bool TStrVar::Assign(const TVar& source, bool setInitial) {
  TKindCode code = source.Kind()->Code();
  // Relies on the numeric order of the kind codes: 3 to 7 are Integer, Char, Real, Boolean and
  // String. Any other source must be an array of Char.
  if (code >= kcInteger && code <= kcString) return TBaseVar::Assign(source, setInitial);
  auto* chars = dynamic_cast<const TArrVar*>(&source);
  QASSERT(chars && static_cast<const TArrKind*>(chars->Kind())->Elem()->Code() == kcChar, "959F1689");
  TValue value = TValue::String(CharsToText(*chars));
  SetValue(value);
  if (setInitial) SetInitialValue(value);
  return true;
}

std::int64_t TStrVar::Length() const {
  const TValue* stored = StoredValue();
  // A string kept in the variable is measured in place; a host's string has to be fetched first.
  return static_cast<std::int64_t>(stored ? stored->Str().size() : GetValue().Str().size());
}

TElemVar& TStrVar::CharAt(std::int64_t i, TElemVar& view) {
  QASSERT(IsValidIndex(i), "959F1685");
  // The pin keeps the string alive for as long as the view designates it.
  view.str_ = TVarPin(this);
  view.index_ = static_cast<std::int32_t>(i);
  return view;
}

TElemVar::TElemVar() : TBaseVar(std::string(), BaseKind(kcChar), false, nullptr) {}

TStrVar* TElemVar::Str() const { return static_cast<TStrVar*>(str_.Get()); }

bool TElemVar::IsConstant() const { return Str() && Str()->IsConstant(); }

// Skips the base class's direct copy, which would write this object's own value_ and leave the
// string unchanged.
bool TElemVar::Assign(const TVar& source, bool setInitial) { return AssignThroughValues(source, setInitial); }

void TElemVar::SetValue(const TValue& v) {
  QASSERT(v.Kind() == kcChar, "959F1684");
  // Checked again although CharAt did so, since the string may have become shorter after the view
  // was positioned.
  QASSERT(Str() && Str()->IsValidIndex(index_), "959F1683");
  if (TValue* slot = Str()->StoredSlot()) {
    // Positions are 1-based and text offsets 0-based, so index 1 writes offset 0. SetStrChar
    // copies a shared text first, leaving other strings with the same text as they were.
    slot->SetStrChar(index_ - 1, v.AsChar());
    return;
  }
  TValue text = Str()->GetValue();  // a host's string property
  text.SetStrChar(index_ - 1, v.AsChar());
  Str()->SetValue(text);
}

TValue TElemVar::GetValue() const {
  QASSERT(Str() && Str()->IsValidIndex(index_), "959F1682");
  const TValue* stored = Str()->StoredValue();
  return TValue::Char((stored ? stored->Str() : Str()->GetValue().Str())[index_ - 1]);
}

TParamVar::TParamVar(std::string name, std::string label, bool hasLimits, TKind* kind, TLib* lib)
    : TBaseVar(std::move(name), kind, true, lib), label_(std::move(label)), hasLimits_(hasLimits) {}

void TParamVar::SetLimits(const TValue& low, const TValue& high) {
  QASSERT(hasLimits_, "6DFBF7AE");
  low_ = low;
  high_ = high;
}

void TBoundVar::BindChecked(TVar* target, const char* tag) {
  // A nil target fails too, so unbinding goes through Reset. The tag lets each kind of bound
  // variable report its own assertion.
  QASSERT(target && IsAssignable(kind_, target->Kind()), tag);
  target_ = TVarPin(target);
}

TRefVar::TRefVar(std::string name, TKind* kind, TLib* lib, bool isConst)
    : TBoundVar(std::move(name), kind, lib), isConst_(isConst) {}

// Once bound, only the target decides; isConst_ counts for an unbound reference alone.
bool TRefVar::IsConstant() const { return Target() ? Target()->IsConstant() : isConst_; }

bool TRefVar::Assign(const TVar& source, bool setInitial) {
  QASSERT(Target() != nullptr, "61681AEF");
  return Target()->Assign(source, setInitial);
}

bool TAnyVar::Assign(const TVar&, bool) {
  AssertionFailure("BE47B242", __FILE__, __LINE__);
}

TRecVar::TRecVar(std::string name, TRecKind* kind, bool isConst, TLib* lib, TObject* object)
    : TVar(std::move(name), lib), kind_(kind), isConst_(isConst), object_(object) {
  // Each field of a record kind is made a level deeper.
  RequireNestedLevelStack();
  for (int i = 0; i < kind->FieldCount(); ++i) {
    const TField* field = kind->Field(i);
    std::unique_ptr<TVar> var = object ? MakeHostField(*field, lib) : nullptr;
    // Fields without a counterpart in the host object become ordinary variables with storage of
    // their own.
    if (!var) var = MakeVar(field->Name(), field->Kind(), field->ReadOnly(), NoneValue, lib);
    const bool added = fields_.Add(var);
    QASSERT(added, "959F168A");
  }
}

// A routine the object declares, a nested object's record, or the view of
// the property of the field's name; nil when the field is none of these.
std::unique_ptr<TVar> TRecVar::MakeHostField(const TField& field, TLib* lib) {
  TKind* kind = field.Kind();
  if (kind->Code() == kcFunction) {
    // A negative index marks a routine that is looked up by name among the object's published
    // events; any other index names a routine of a TTarnClient.
    if (field.Index() < 0) {
      const TPublishedProperty* event = FindPublishedProperty(*object_, field.Name());
      if (!event || event->Kind != TPropertyKind::Event) return nullptr;
      return std::make_unique<TMethodVar>(field.Name(), *this, static_cast<TFuncKind*>(kind), field.ReadOnly(), lib,
                                          *event);
    }
    auto* client = dynamic_cast<TTarnClient*>(object_);
    if (!client) return nullptr;
    return std::make_unique<TExtVar>(field.Name(), *client, static_cast<TFuncKind*>(kind), field.Index(), lib);
  }
  const TPublishedProperty* property = FindPublishedProperty(*object_, field.Name());
  if (!property) return nullptr;
  if (kind->Code() == kcRecord || kind->Code() == kcClass) {
    // The nested object is read once, here. When there is none, the record is made without an
    // object and its fields are ordinary variables.
    TObject* nested = property->GetObject ? property->GetObject(*object_) : nullptr;
    return std::make_unique<TRecVar>(field.Name(), static_cast<TRecKind*>(kind), field.ReadOnly(), lib, nested);
  }
  return MakePropertyVar(field.Name(), kind, field.ReadOnly(), lib, THostBinding{object_, property});
}

TKind* TRecVar::Kind() const { return kind_; }

void TRecVar::Reset() {
  for (int i = 0; i < FieldCount(); ++i) Field(i)->Reset();
}

bool TRecVar::Assign(const TVar& source, bool setInitial) {
  auto* record = dynamic_cast<const TRecVar*>(&source);
  QASSERT(record != nullptr, "959F1686");
  RequireNestedLevelStack();
  bool taken = true;
  // Assign stands before "&& taken" so that the remaining fields are still assigned after one
  // refuses. A source with fewer fields fails the index assertion in Field.
  for (int i = 0; i < FieldCount(); ++i) taken = Field(i)->Assign(*record->Field(i), setInitial) && taken;
  return taken;
}

TVar* TRecVar::Field(int i) const {
  QASSERT(i >= 0 && i < FieldCount(), "959F1687");
  return static_cast<TVar*>(fields_.Get(i));
}

void TRecVar::JoinBlock(TVarBlock* block) {
  TVar::JoinBlock(block);
  for (int i = 0; i < FieldCount(); ++i) Field(i)->JoinBlock(block);
}

TSetVar::TSetVar(std::string name, TSetKind* kind, bool isConst, TLib* lib, THostBinding host)
    : TVar(std::move(name), lib), host_(host), kind_(kind), isConst_(isConst) {}

std::uint64_t TSetVar::GetBits() const {
  // The host's ordinal is cut to 32 bits and sign-extended, so a set holding only member 31
  // (0x80000000) reads as 0xFFFFFFFF80000000.
  if (host_) value_ = static_cast<std::uint64_t>(std::int64_t{static_cast<std::int32_t>(host_.Property->GetOrdinal(*host_.Object))});
  return value_;
}

void TSetVar::SetBits(std::uint64_t bits) {
  if (host_ && host_.Property->SetOrdinal) {
    const auto mask = static_cast<std::int64_t>(bits);
    // Accepts a 32-bit mask in signed or unsigned form, so the sign-extended masks from GetBits
    // can be written back. Throwing here leaves both the host and value_ unchanged.
    if (mask < INT32_MIN || mask > UINT32_MAX) throw ERangeError();
    host_.Property->SetOrdinal(*host_.Object, static_cast<std::int64_t>(bits & 0xFFFFFFFFu));
  }
  value_ = bits;
}

TKind* TSetVar::Kind() const { return kind_; }

bool TSetVar::Assign(const TVar& source, bool setInitial) {
  auto* set = dynamic_cast<const TSetVar*>(&source);
  QASSERT(set != nullptr, "5A3E7C12");
  QASSERT(IsAssignable(kind_, set->kind_), "5A3E7C13");
  // A source without an enumeration is a generic set that has adopted none, so it is taken as the
  // empty set.
  if (TEnumKind* elem = set->ElemKind()) {
    SetBits(set->GetBits());
    // Only a variable of the generic set kind adopts the source's enumeration; others have one
    // from their kind.
    if (!kind_->Elem()) adoptedElem_ = elem;
  } else {
    SetBits(0);
  }
  if (setInitial) initial_ = value_;
  return true;
}

bool TSetVar::Contains(int ordinal) const {
  QASSERT(ordinal >= 0 && ordinal < 32, "5A3E7C10");
  return (GetBits() >> ordinal) & 1;
}

TEnumKind* TSetVar::ElemKind() const { return kind_->Elem() ? kind_->Elem() : adoptedElem_; }

void TSetVar::ForgetMembersOf(const TLib* lib) {
  if (!adoptedElem_ || !DependsOnLib(adoptedElem_, lib)) return;
  adoptedElem_ = nullptr;
  // The initial mask goes as well, or Reset would bring back members of an enumeration that is
  // gone.
  value_ = initial_ = 0;
}

void SetVarInclude(TSetVar& set, int ordinal, bool include) {
  QASSERT(ordinal >= 0 && ordinal < 32, "5A3E7C11");
  std::uint64_t bit = std::uint64_t{1} << ordinal;
  // Clearing the upper half undoes the sign extension. Excluding 31 from 0xFFFFFFFF80000000 gives
  // 0; without the last mask 0xFFFFFFFF00000000 would remain, which SetBits rejects for a host
  // property.
  set.SetBits(include ? set.GetBits() | bit : set.GetBits() & ~bit & 0xFFFFFFFFu);
}

std::unique_ptr<TVar> MakeVar(std::string name, TKind* kind, bool isConst, const TValue& init, TLib* lib) {
  std::unique_ptr<TVar> var(WithVarClass(std::move(name), kind, isConst, lib, [](auto type, auto&&... args) -> TVar* {
    return new typename decltype(type)::type(std::forward<decltype(args)>(args)...);
  }));
  // Goes through SetInitialValue so that Reset returns to init. Sets, arrays, records and the
  // other classes not derived from TBaseVar ignore init.
  if (init.Kind() != kcNone)
    if (auto* base = dynamic_cast<TBaseVar*>(var.get())) base->SetInitialValue(init);
  return var;
}

std::unique_ptr<TVar> MakeVarLike(const TVar& v) { return MakeVar(std::string(), v.Kind(), false, NoneValue, v.Lib()); }

namespace {

// Sums and products stick at the maximum instead of wrapping, so that an enormous kind cannot pass
// for a small one.
std::uint64_t SaturatedSum(std::uint64_t a, std::uint64_t b) {
  std::uint64_t sum = 0;
  return __builtin_add_overflow(a, b, &sum) ? UINT64_MAX : sum;
}

std::uint64_t SaturatedProduct(std::uint64_t a, std::uint64_t b) {
  std::uint64_t product = 0;
  return __builtin_mul_overflow(a, b, &product) ? UINT64_MAX : product;
}

std::uint64_t StorageOf(TKind* kind);

// The bytes one variable of kind takes, with the elements of a static array
// and the fields of a record.
std::uint64_t StorageOfParts(TKind* kind) {
  RequireNestedLevelStack();
  // Only the class's size is wanted: the arguments are ignored and no variable is made.
  std::uint64_t bytes = WithVarClass(std::string(), kind, false, nullptr, [](auto type, auto&&...) -> std::uint64_t {
    return sizeof(typename decltype(type)::type);
  });
  if (kind->Code() == kcArray) {
    auto* array = static_cast<TArrKind*>(kind);
    if (!array->IsDynamic()) {
      // Widened to 64 bits before subtracting: bounds -2147483648..2147483647 give 4294967296
      // elements, and -5..4 give 10.
      const auto count = static_cast<std::uint64_t>(std::int64_t{array->High()} - array->Low() + 1);
      // A compact element counts as one bare 16-byte value rather than a whole variable, so 1000
      // of them add 16000 bytes. A dynamic array adds nothing beyond the variable itself.
      const std::uint64_t elem = IsCompactElem(array->Elem()) ? sizeof(TValue) : StorageOf(array->Elem());
      bytes = SaturatedSum(bytes, SaturatedProduct(count, elem));
    }
  } else if (kind->Code() == kcRecord || kind->Code() == kcClass) {
    auto* record = static_cast<TRecKind*>(kind);
    for (int i = 0; i < record->FieldCount(); ++i) bytes = SaturatedSum(bytes, StorageOf(record->Field(i)->Kind()));
  }
  return bytes;
}

// Worked out once per kind: the variables of a chain of n kinds, each made
// of the one before, are made in n steps, and a kind whose fields share
// one kind is not walked once per path to it.
std::uint64_t StorageOf(TKind* kind) {
  std::optional<std::uint64_t>& cached = kind->StorageCache();
  if (!cached) cached = StorageOfParts(kind);
  return *cached;
}

}  // namespace

bool VarStorageCanExist(TKind* kind, std::uint64_t count) { return StorageCanExist(count, StorageOf(kind)); }

void RequireVarStorage(TKind* kind, std::uint64_t count) { RequireStorage(count, StorageOf(kind)); }

TVarBlock* MakeVarBlock(TKind* kind, std::int32_t count, bool isConst, TLib* lib) {
  // The arguments are taken by const reference and copied for each element, since the same set
  // constructs all count of them in the block's memory.
  return WithVarClass(std::string(), kind, isConst, lib, [count](auto type, const auto&... args) -> TVarBlock* {
    using T = typename decltype(type)::type;
    return TVarBlock::Create<T>(count, [&](void* where) { return new (where) T(args...); });
  });
}

std::unique_ptr<TVar> MakeConstVar(std::string name, const TVariant& value, TLib* lib) {
  TValue converted;
  VariantToValue(value, converted);
  // Tested before BaseKind, as a void value has no kind to make a constant of.
  if (IsVoidValue(converted)) return nullptr;
  return MakeVar(std::move(name), BaseKind(converted.Kind()), true, converted, lib);
}

std::unique_ptr<TVar> MakeRealConst(std::string name, TLib* lib, long double x) {
  return MakeVar(std::move(name), BaseKind(kcReal), true, TValue::Real(x), lib);
}
