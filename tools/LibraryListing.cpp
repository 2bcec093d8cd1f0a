/*
 * Turns the engine's enumeration of its libraries into plain lists of names and printed
 * declarations. ListLibraries hands a client to the engine, which calls it back with a library and
 * then that library's items; the client keeps those of documented libraries and builds an entry
 * from each routine, constant, variable or named type. The finished lists are then moved out of
 * the client and sorted. The client remembers the current library between calls, so the order of
 * the calls matters.
 */
#include "tools/LibraryListing.h"

#include <algorithm>

#include "engine/Func.h"
#include "engine/Kind.h"
#include "engine/Lib.h"
#include "engine/Tarnscript.h"
#include "engine/Var.h"
#include "runtime/AsciiCase.h"

namespace {

// An enumeration value is printed by its member's name, looked up in the parameter's kind. The
// cast is unchecked: a kcEnum default requires a parameter whose kind is a TEnumKind.
std::string DefaultText(const TFuncArg& arg) {
  const TValue& value = arg.Default();
  if (value.Kind() == kcEnum) return static_cast<const TEnumKind*>(arg.Kind())->GetName(value.AsInt());
  return ValueToText(value);
}

// A void default marks a parameter without one. The comma depends on the text so far and not on
// the index, so skipped leading parameters leave no stray separator.
std::string DefaultsOf(const TFuncKind& signature) {
  std::string text;
  for (int i = 0; i < signature.ArgCount(); ++i) {
    const TFuncArg& arg = *signature.Arg(i);
    if (IsVoidValue(arg.Default())) continue;
    text += (text.empty() ? "" : ", ") + arg.Name() + " = " + DefaultText(arg);
  }
  return text;
}

TListedItem RoutineItem(const TFunc& routine) {
  const TFuncKind& signature = *routine.Signature();
  return {routine.Name(), routine.Name() + " : " + signature.GetText(false), DefaultsOf(signature), {}};
}

TListedItem ConstantItem(const TVar& constant) {
  return {constant.Name(), constant.Name() + " : " + constant.Kind()->GetText(true), "", {}};
}

// A set type over an enumeration without a name of its own (TShiftState)
// is where that enumeration's members are documented; a named one's
// members belong to its own entry.
const TEnumKind* EnumerationOf(const TKind& kind) {
  if (const auto* set = dynamic_cast<const TSetKind*>(&kind))
    return set->Elem() && !set->Elem()->HasName() ? set->Elem() : nullptr;
  // An enumeration stands for itself; any other kind gives null, which MembersOf turns into an
  // empty list.
  return dynamic_cast<const TEnumKind*>(&kind);
}

std::vector<std::string> MembersOf(const TKind& kind) {
  std::vector<std::string> members;
  if (const TEnumKind* enumeration = EnumerationOf(kind))
    for (int i = 0; i < enumeration->Count(); ++i) members.push_back(enumeration->GetName(i));
  return members;
}

TListedItem TypeItem(const TKind& kind) {
  return {kind.Name(), kind.Name() + " = " + kind.GetText(false), "", MembersOf(kind)};
}

// Collects the items of the documented libraries; routines, constants and
// types alike (variables too, should a library ever declare one).
class TListingClient final : public IXDataClient {
public:
  std::vector<TListedLibrary> Libraries;

  void Update(std::uint8_t) override {}
  std::uint8_t GetMask() override { return 0; }

  // The kind alone tells what the untyped pointer is, so each case must cast to the type the
  // engine passes for it.
  void* AddItem(void*, void* item, std::uint8_t kind) override {
    if (kind == dikLibrary) {
      const std::string& name = static_cast<TLib*>(item)->Name();
      const auto& documented = DocumentedLibraries();
      // Growing the vector may move its elements, but current_ is replaced in the same step and so
      // never keeps an old address. An undocumented library sets it to null, which drops the items
      // that follow.
      current_ = std::find(documented.begin(), documented.end(), name) != documented.end()
                     ? &Libraries.emplace_back(TListedLibrary{name, {}})
                     : nullptr;
      return item;
    }
    if (!current_) return nullptr;
    switch (kind) {
      case dikRoutine: Add(RoutineItem(*static_cast<TFunc*>(item))); break;
      case dikConstant:
      case dikVariable: Add(ConstantItem(*static_cast<TVar*>(item))); break;
      case dikType: AddType(*static_cast<TKind*>(item)); break;
      default: break;
    }
    return nullptr;
  }

private:
  void Add(TListedItem listed) { current_->Items.push_back(std::move(listed)); }
  // Anonymous kinds (a routine's signature) are no entries of their own.
  void AddType(const TKind& kind) {
    if (kind.HasName()) Add(TypeItem(kind));
  }

  TListedLibrary* current_ = nullptr;
};

// One bit for each kind asked for; a dik value must be below 8 for its bit to fit the byte.
constexpr std::uint8_t EveryItem =
    (1u << dikVariable) | (1u << dikRoutine) | (1u << dikConstant) | (1u << dikLibrary) | (1u << dikType);

}  // namespace

// Names are compared with exact case. The order here does not order ListLibraries, whose libraries
// stay as the engine enumerated them.
const std::vector<std::string>& DocumentedLibraries() {
  static const std::vector<std::string> names{"System", "Math", "InOut", "SysPlots"};
  return names;
}

std::vector<TListedLibrary> ListLibraries(ITarnscript& engine) {
  auto client = MakeCounted<TListingClient>();
  engine.EnumLibraries(*client, true, EveryItem, "");
  // After this move current_ no longer points into the client's own list, so the client must
  // receive no further items.
  std::vector<TListedLibrary> libraries = std::move(client->Libraries);
  for (TListedLibrary& library : libraries)
    std::sort(library.Items.begin(), library.Items.end(), [](const TListedItem& a, const TListedItem& b) {
      return CompareAsciiText(a.Name, b.Name) < 0;
    });
  return libraries;
}

std::string LibraryPageName(const std::string& library) { return "lib_" + AsciiLowered(library) + ".htm"; }
