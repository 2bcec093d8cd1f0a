/*
 * Builds kinds out of other kinds, prints them, and decides whether two are the same structure or
 * one may be assigned to the other. SameKind and IsAssignable settle equal pointers, nulls and
 * differing codes themselves, then pass pairs of one code to a helper that comes back to them for
 * the parts. StructureHash and DependsOnLib read a summary that a kind works out on first use and
 * keeps. A change of parts drops the summary of that kind alone, not of kinds built on it, so a
 * kind must be complete before anything containing it is summarised.
 */
#include "engine/Kind.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>

#include "runtime/AsciiCase.h"
#include "runtime/StackSpace.h"

namespace {

// Text of a record's fields or a signature's parameters: each item's own text,
// with separator between them.
template <class Item>
std::string JoinItems(int count, const std::string& separator, Item&& itemText) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += separator;
    text += itemText(i);
  }
  return text;
}

// Each nested kind that prints its structure is a level deeper on the stack.
std::string NestedText(const TKind* kind) {
  if (!kind) return std::string();
  RequireNestedLevelStack();
  // A named part prints its name and ends the descent; an anonymous one prints its structure and
  // may come back here for its own parts.
  return kind->GetText(true);
}

// Order and exact spelling count, case included. HashOfStructure hashes the names as they are
// spelled too, so a looser comparison here would need a looser hash there.
bool SameEnumMembers(const TEnumKind& a, const TEnumKind& b) {
  if (a.Count() != b.Count()) return false;
  for (int i = 0; i < a.Count(); ++i)
    if (a.GetName(i) != b.GetName(i)) return false;
  return true;
}

// The field-by-field rule shared by SameKind and IsAssignable of records.
template <class KindRule>
bool FieldsMatch(const TRecKind& a, const TRecKind& b, KindRule&& rule) {
  if (a.FieldCount() != b.FieldCount()) return false;
  for (int i = 0; i < a.FieldCount(); ++i) {
    const TField* fa = a.Field(i);
    const TField* fb = b.Field(i);
    // Fields pair up by position, so the same fields in another order do not match. The rule gets
    // a's kind first, which matters for IsAssignable, where a is the target.
    if (!SameName(fa->Name(), fb->Name()) || !rule(fa->Kind(), fb->Kind())) return false;
  }
  return true;
}

bool IsCharArray(const TKind* kind) {
  auto* array = dynamic_cast<const TArrKind*>(kind);
  return array && array->Elem() && array->Elem()->Code() == kcChar;
}

// Both kinds must be non-null and of one code, as SameKind has checked: the casts look at a's code
// only.
bool SameStructure(const TKind* a, const TKind* b) {
  RequireNestedLevelStack();
  switch (a->Code()) {
    case kcAny:
      return static_cast<const TAnyKind*>(a)->Covered() == static_cast<const TAnyKind*>(b)->Covered();
    case kcEnum:
      return SameEnumMembers(*static_cast<const TEnumKind*>(a), *static_cast<const TEnumKind*>(b));
    case kcSet:
      // The generic set has a null element, so it equals another generic set but no set over an
      // enumeration.
      return SameKind(static_cast<const TSetKind*>(a)->Elem(), static_cast<const TSetKind*>(b)->Elem());
    case kcArray: {
      // The bounds count too: array [0..2] and array [1..3] index differently.
      auto* aa = static_cast<const TArrKind*>(a);
      auto* ab = static_cast<const TArrKind*>(b);
      return aa->Low() == ab->Low() && aa->High() == ab->High() && SameKind(aa->Elem(), ab->Elem());
    }
    case kcRecord:
    case kcClass:
      return FieldsMatch(*static_cast<const TRecKind*>(a), *static_cast<const TRecKind*>(b), SameKind);
    case kcFunction: {
      auto* fa = static_cast<const TFuncKind*>(a);
      auto* fb = static_cast<const TFuncKind*>(b);
      if (fa->ArgCount() != fb->ArgCount()) return false;
      if (!SameKind(fa->Result(), fb->Result())) return false;
      for (int i = 0; i < fa->ArgCount(); ++i) {
        const TFuncArg* x = fa->Arg(i);
        const TFuncArg* y = fb->Arg(i);
        if (x->Mode() != y->Mode() || !SameKind(x->Kind(), y->Kind()) ||
            !SameValue(x->Default(), y->Default()) || !SameName(x->Name(), y->Name()))
          return false;
      }
      return true;
    }
    default:
      // Scalar kinds have no parts, so the equal codes settle it.
      return true;
  }
}

// Anything, Any<Kind>, TObject and AnySet: the kinds that accept a whole family.
bool IsGenericKind(const TKind* kind) {
  return kind && (kind->Code() == kcAny || (kind->Code() == kcSet && !static_cast<const TSetKind*>(kind)->Elem()));
}

// Calls through the target routine kind pass what its parameter allows: the
// source routine's parameter must take that. A generic value parameter of the
// target (an event's TObject Sender) keeps taking the kinds of its family; a
// generic var one does not, since a call through the kind could then write
// any value of the family into the source routine's variable.
bool ParameterFits(const TFuncArg& target, const TFuncArg& source) {
  if (target.Mode() != source.Mode()) return false;
  // The roles are swapped on purpose: the source routine's parameter must accept what the target's
  // parameter lets through. A source taking a Real by value fits a target passing an Integer,
  // because Integer widens to Real; a source taking an Integer does not fit a target passing a
  // Real.
  return AcceptsArgument(source, target.Kind()) ||
         (target.Mode() != amVar && IsGenericKind(target.Kind()) && IsAssignable(target.Kind(), source.Kind()));
}

// Called for two different kind objects of one code; IsAssignable has dealt with equal pointers,
// nulls and generic targets of code kcAny.
bool IsAssignableSameCode(const TKind* target, const TKind* source) {
  RequireNestedLevelStack();
  switch (target->Code()) {
    case kcEnum:
      return SameKind(target, source);
    case kcSet: {
      const TEnumKind* te = static_cast<const TSetKind*>(target)->Elem();
      const TEnumKind* se = static_cast<const TSetKind*>(source)->Elem();
      // The generic set fits in both directions: as target it takes every set, and as source it
      // goes into every set.
      return !te || !se || IsAssignable(te, se);
    }
    case kcArray: {
      auto* ta = static_cast<const TArrKind*>(target);
      auto* sa = static_cast<const TArrKind*>(source);
      // Only the length counts here, unlike in SameStructure: array [0..2] and array [1..3] both
      // count 3 and can be assigned to each other. A dynamic array counts 0 and so matches only
      // another dynamic one.
      return ta->Count() == sa->Count() && IsAssignable(ta->Elem(), sa->Elem());
    }
    case kcRecord:
    case kcClass:
      return FieldsMatch(*static_cast<const TRecKind*>(target), *static_cast<const TRecKind*>(source),
                         IsAssignable);
    case kcFunction: {
      auto* tf = static_cast<const TFuncKind*>(target);
      auto* sf = static_cast<const TFuncKind*>(source);
      // nil has the kind "function : AnyFunction" and fits every routine kind.
      if (sf->Result() && sf->Result() == AnyKind(kcFunction)) return true;
      // Two procedures pass with null results on both sides, while a function never fits a
      // procedure kind or the reverse.
      if (tf->ArgCount() != sf->ArgCount() || !IsAssignable(tf->Result(), sf->Result())) return false;
      for (int i = 0; i < tf->ArgCount(); ++i)
        if (!ParameterFits(*tf->Arg(i), *sf->Arg(i))) return false;
      return true;
    }
    default:
      // Each scalar kind exists once, so two different objects of one scalar code are not
      // assignable.
      return false;
  }
}

// The hash of the kind's own structure over the hashes of its parts.
std::size_t HashOfStructure(const TKind* kind) {
  // A String is the same as every array of Char.
  if (kind->Code() == kcString || IsCharArray(kind)) return kcString;
  // The shared hash returned above also covers arrays of Char with different bounds, which
  // SameKind tells apart, so a match by hash still has to be confirmed with SameKind.
  std::size_t hash = kind->Code();
  // FNV-1a over the parts: a chain of nested kinds does not cancel out.
  auto mix = [&hash](std::size_t part) { hash = (hash ^ part) * 0x100000001b3u; };
  switch (kind->Code()) {
    case kcAny:
      mix(static_cast<const TAnyKind*>(kind)->Covered());
      break;
    case kcEnum: {
      auto* enumeration = static_cast<const TEnumKind*>(kind);
      mix(static_cast<std::size_t>(enumeration->Count()));
      for (int i = 0; i < enumeration->Count(); ++i) mix(std::hash<std::string>()(enumeration->GetName(i)));
      break;
    }
    case kcSet:
      mix(StructureHash(static_cast<const TSetKind*>(kind)->Elem()));
      break;
    case kcArray: {
      auto* array = static_cast<const TArrKind*>(kind);
      mix(static_cast<std::size_t>(array->Low()));
      mix(static_cast<std::size_t>(array->High()));
      mix(StructureHash(array->Elem()));
      break;
    }
    case kcRecord:
    case kcClass: {
      auto* record = static_cast<const TRecKind*>(kind);
      mix(static_cast<std::size_t>(record->FieldCount()));
      for (int i = 0; i < record->FieldCount(); ++i) {
        // Lower-casing gives names that differ only in ASCII case one hash.
        mix(std::hash<std::string>()(AsciiLowered(record->Field(i)->Name())));
        mix(StructureHash(record->Field(i)->Kind()));
      }
      break;
    }
    case kcFunction: {
      auto* signature = static_cast<const TFuncKind*>(kind);
      mix(static_cast<std::size_t>(signature->ArgCount()));
      mix(StructureHash(signature->Result()));
      for (int i = 0; i < signature->ArgCount(); ++i) {
        // Parameter names and defaults are left out although SameStructure compares them;
        // signatures that differ only there merely share a hash. The reverse would break lookups:
        // whatever is mixed in here must also be told apart by SameStructure.
        mix(signature->Arg(i)->Mode());
        mix(StructureHash(signature->Arg(i)->Kind()));
      }
      break;
    }
    default:
      break;
  }
  return hash;
}

// Calls visit with each kind that kind is built from directly: its element,
// fields, parameters and result (nil ones included).
template <class Visit>
void ForEachDirectPart(const TKind* kind, Visit&& visit) {
  switch (kind->Code()) {
    case kcSet:
      visit(static_cast<const TSetKind*>(kind)->Elem());
      break;
    case kcArray:
      visit(static_cast<const TArrKind*>(kind)->Elem());
      break;
    case kcRecord:
    case kcClass: {
      auto* record = static_cast<const TRecKind*>(kind);
      for (int i = 0; i < record->FieldCount(); ++i) visit(record->Field(i)->Kind());
      break;
    }
    case kcFunction: {
      auto* signature = static_cast<const TFuncKind*>(kind);
      for (int i = 0; i < signature->ArgCount(); ++i) visit(signature->Arg(i)->Kind());
      visit(signature->Result());
      break;
    }
    default:
      break;
  }
}

}  // namespace

// A part not summarised yet is summarised first, a level deeper on the stack.
const TKind::TSummary& TKind::Summary() const {
  // The reference returned points into this kind's cache, so it must not be kept across a change
  // of the kind's parts.
  if (summary_) return *summary_;
  RequireNestedLevelStack();
  // Built in a local and stored at the end, so an exception on the way leaves no half-made summary
  // behind.
  TSummary summary;
  summary.Hash = HashOfStructure(this);
  summary.Libs.push_back(Lib());
  ForEachDirectPart(this, [&summary](const TKind* part) {
    if (!part) return;
    // A part's list already holds the libraries of everything below it, so one level of merging
    // covers the whole tree.
    for (const TLib* lib : part->Summary().Libs)
      if (std::find(summary.Libs.begin(), summary.Libs.end(), lib) == summary.Libs.end()) summary.Libs.push_back(lib);
  });
  summary_ = std::move(summary);
  return *summary_;
}

const char* KindName(TKindCode code) {
  // The code is the index, so the order must follow the values of TKindCode, and a new code needs
  // its name at the same position.
  static const char* const names[] = {"None",   "Error",  "Any",   "Integer", "Char",     "Real",     "Boolean",
                                      "String", "Enum",   "Set",   "Array",   "Record",   "Function", "Class"};
  QASSERT(code < std::size(names), "3FB74562");
  return names[code];
}

TKind::TKind(TKindCode code, std::string name, TLib* lib) : THashNode(std::move(name), lib), code_(code) {}

std::string TKind::GetText(bool named) const { return named && HasName() ? Name() : StructureText(); }

// The fallback for kinds without a structure of their own to print: a name is printed even when
// GetText was asked for the structure.
std::string TKind::StructureText() const { return HasName() ? Name() : KindName(code_); }

namespace {

// Apart from the two special names, the code's own name is appended: kcArray gives "AnyArray".
std::string GenericName(TKindCode covered) {
  if (covered == kcAny) return "Anything";
  if (covered == kcClass) return "TObject";
  return std::string("Any") + KindName(covered);
}

}  // namespace

TAnyKind::TAnyKind(TLib* lib, TKindCode covered) : TKind(kcAny, GenericName(covered), lib), covered_(covered) {}

TEnumKind::TEnumKind(std::string name, TLib* lib) : TKind(kcEnum, std::move(name), lib) {}

bool TEnumKind::AddName(std::string name) {
  // The hash covers the member names, so the summary goes before the list changes; a rejected
  // duplicate only costs working it out again.
  PartsChanged();
  return names_.AddName(std::move(name));
}

int TEnumKind::IndexOf(std::string_view name) const { return names_.IndexOf(name); }

const std::string& TEnumKind::GetName(std::int64_t ordinal) const {
  // Checked at 64 bits, before the narrowing: 4294967296 cut to an int would be 0 and pass for the
  // first member.
  QASSERT(ordinal >= 0 && ordinal < Count(), "3FB74560");
  return names_.Get(static_cast<int>(ordinal))->Name();
}

std::string TEnumKind::StructureText() const {
  return "( " + JoinItems(Count(), ", ", [this](int i) { return GetName(i); }) + " )";
}

TSetKind::TSetKind(std::string name, TEnumKind* elem, TLib* lib) : TKind(kcSet, std::move(name), lib), elem_(elem) {}

std::string TSetKind::StructureText() const { return elem_ ? "Set of " + elem_->GetText(true) : "[ ]"; }

TArrKind::TArrKind(TKind* elem, std::string name, TLib* lib, std::int32_t low, std::int32_t high)
    : TKind(kcArray, std::move(name), lib), elem_(elem), low_(high < low ? 1 : low), high_(high < low ? 0 : high) {
  // Computed in 64 bits because the full range of bounds spans 4294967296 elements, too many for
  // 32. Bounds given as 5..2 were stored as 1..0 and count 0 - 1 + 1 = 0, which is what marks the
  // array dynamic.
  count_ = std::int64_t{high_} - low_ + 1;
}

std::int32_t TArrKind::Count() const {
  // The throw waits until a count is asked for, so a kind with a huge span can still be made,
  // compared by SameKind and printed.
  if (count_ > std::numeric_limits<std::int32_t>::max()) throw EIntOverflow();
  return static_cast<std::int32_t>(count_);
}

std::string TArrKind::StructureText() const {
  std::string text = "Array";
  // Gives "Array[0..2] of Integer" for fixed bounds and "Array of Integer" for a dynamic array.
  if (!IsDynamic()) text += "[" + std::to_string(low_) + ".." + std::to_string(high_) + "]";
  return text + " of " + NestedText(elem_);
}

TField::TField(std::string name, TKind* kind, bool readOnly, std::int32_t index, TLib* lib)
    : THashNode(std::move(name), lib), kind_(kind), readOnly_(readOnly), index_(index) {}

TRecKind::TRecKind(TKindCode code, std::string name, TLib* lib) : TKind(code, std::move(name), lib) {}

bool TRecKind::AddField(TKind* kind, std::string name, bool readOnly, std::int32_t index) {
  auto field = std::make_unique<TField>(std::move(name), kind, readOnly, index, Lib());
  PartsChanged();
  return fields_.Add(field);
}

// The cast holds because AddField is the one place that fills the list, and it adds only TField
// objects.
TField* TRecKind::Field(int i) const { return static_cast<TField*>(fields_.Get(i)); }

int TRecKind::IndexOf(std::string_view name) const { return fields_.IndexOf(name); }

std::string TRecKind::StructureText() const {
  std::string fields = JoinItems(FieldCount(), "; ", [this](int i) {
    const TField* field = Field(i);
    return field->Name() + " : " + NestedText(field->Kind());
  });
  return (Code() == kcClass ? "Class" : "Record ") + fields + " end";
}

TFuncArg::TFuncArg(std::string name, TKind* kind, TArgMode mode, const TValue& defaultValue, TLib* lib)
    : THashNode(std::move(name), lib), mode_(mode), kind_(kind), default_(defaultValue) {}

TFuncKind::TFuncKind(std::string name, TLib* lib) : TKind(kcFunction, std::move(name), lib) {}

bool TFuncKind::AddArg(std::string name, TKind* kind, TArgMode mode, const TValue& defaultValue) {
  bool hasDefault = !IsVoidValue(defaultValue);
  // Once one parameter has a default, each later one needs it too, so the parameters with defaults
  // are always the last DefaultCount() ones.
  QASSERT(hasDefault || defaultCount_ == 0, "CFF3A62E");
  auto arg = std::make_unique<TFuncArg>(std::move(name), kind, mode, defaultValue, Lib());
  PartsChanged();
  // Leaving before the counters change keeps a rejected duplicate out of defaultCount_ and
  // variadic_.
  if (!args_.Add(arg)) return false;
  if (hasDefault) ++defaultCount_;
  // The parameter is already in the list, so a count of 1 means it is the first. A parameter of
  // another code leaves the flag alone: (Anything; Integer) stays variadic, while (Anything;
  // AnyArray) turns it off again.
  if (kind && kind->Code() == kcAny) variadic_ = kind == AnyKind(kcAny) && ArgCount() == 1;
  return true;
}

TFuncArg* TFuncKind::Arg(int i) const {
  QASSERT(i >= 0 && i < ArgCount(), "55F2EBC0");
  return static_cast<TFuncArg*>(args_.Get(i));
}

// Prints, for example, "Function ( var x : Integer; y : Real ) : Boolean", or "Procedure ( )"
// without parameters and result.
std::string TFuncKind::StructureText() const {
  std::string text = result_ ? "Function ( " : "Procedure ( ";
  for (int i = 0; i < ArgCount(); ++i) {
    const TFuncArg* arg = Arg(i);
    if (arg->Mode() == amVar) text += "var ";
    if (arg->Mode() == amConst) text += "const ";
    text += arg->Name() + " : " + NestedText(arg->Kind()) + (i + 1 < ArgCount() ? "; " : " ");
  }
  text += ")";
  if (result_) text += " : " + NestedText(result_);
  return text;
}

bool IsCompatibleCode(TKindCode target, TKindCode source) {
  // The widenings do not chain: Enum goes to Integer and Integer to Real, but Enum does not go to
  // Real.
  return target == source || target == kcAny || (target == kcString && source == kcChar) ||
         (target == kcReal && source == kcInteger) || (target == kcInteger && source == kcEnum);
}

bool IsAssignable(const TKind* target, const TKind* source) {
  if (target == source) return true;
  if (!target || !source) return false;
  if (target->Code() == kcAny) {
    TKindCode covered = static_cast<const TAnyKind*>(target)->Covered();
    // A generic kind takes sources by code alone, without looking at their parts. AnyArray takes a
    // String as well.
    return covered == kcAny || source->Code() == covered || (covered == kcArray && source->Code() == kcString);
  }
  // Between different codes the code rule decides alone; the structures matter only when the codes
  // agree.
  if (target->Code() != source->Code()) return IsCompatibleCode(target->Code(), source->Code());
  return IsAssignableSameCode(target, source);
}

bool AcceptsArgument(const TFuncArg& param, const TKind* argKind) {
  const TKind* kind = param.Kind();
  if (param.Mode() != amVar || IsGenericKind(kind)) return IsAssignable(kind, argKind);
  // The routine reads and writes the caller's variable as its parameter's
  // kind. Parameter names do not make routine values differ, so routine
  // kinds need only take each other's values.
  if (kind && kind->Code() == kcFunction) return IsAssignable(kind, argKind) && IsAssignable(argKind, kind);
  // Being assignable is not enough for a var parameter: an Integer variable passed for a var Real
  // would have to hold whatever Real the routine writes back.
  return SameKind(kind, argKind);
}

bool SameKind(const TKind* a, const TKind* b) {
  if (a == b) return true;
  if (!a || !b) return false;
  if (a->Code() == b->Code()) return SameStructure(a, b);
  // Tested both ways round to keep the relation symmetric. The bounds of the Char array play no
  // part against String.
  return (a->Code() == kcString && IsCharArray(b)) || (b->Code() == kcString && IsCharArray(a));
}

// Null is a valid part, such as a procedure's result or the generic set's element, and hashes to
// 0.
std::size_t StructureHash(const TKind* kind) { return kind ? kind->Summary().Hash : 0; }

bool DependsOnLib(const TKind* kind, const TLib* lib) {
  if (!kind) return false;
  const std::vector<const TLib*>& libs = kind->Summary().Libs;
  return std::find(libs.begin(), libs.end(), lib) != libs.end();
}
