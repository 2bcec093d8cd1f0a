/*
 * Builds the engine with its standard libraries, evaluates console lines, parses expressions for
 * later use, and serves the global variables, options and data clients. Evaluate and
 * ParseExpression take the same path: claim the running flag, bind the text to the lexer, read the
 * first token, compile one whole expression. Scope objects undo each of these steps on every
 * return, so their order of declaration matters. DeleteVariable and ClearWorkspace refuse to work
 * while the running flag is set, because a run may be using what they would free.
 */
#include "engine/XBuilder.h"

#include <sstream>
#include <utility>

#include "engine/Expression.h"
#include "engine/data/IOSystem.h"
#include "engine/Kind.h"
#include "engine/NodeWalk.h"
#include "engine/RunState.h"
#include "engine/Var.h"
#include "engine/VarText.h"
#include "engine/Variant.h"
#include "runtime/Exceptions.h"
#include "runtime/Params.h"

// The engine constructed last; a destructor clears it only when it still points to the engine
// being destroyed.
ITarnscript* ScriptEngine = nullptr;

namespace {

constexpr const char* ReentryMessage = "Reentrace attempted";

// No sink for the length of one operation; the caller's comes back after.
class TMutedSink {
public:
  // The sink is saved in the initializer, before the body replaces it with nil.
  TMutedSink() : saved_(GetMessageSink()) { SetMessageSink(nullptr); }
  ~TMutedSink() { SetMessageSink(std::move(saved_)); }
  TMutedSink(const TMutedSink&) = delete;
  TMutedSink& operator=(const TMutedSink&) = delete;

private:
  CountedPtr<IXConsBase> saved_;
};

// Where the uses of the code being compiled go, for the length of one operation.
class TNoting {
public:
  // The target is held by reference and its old pointer is put back at the end, so one noting may
  // nest inside another.
  TNoting(TLibUses*& target, TLibUses* uses) : target_(target), saved_(std::exchange(target, uses)) {}
  ~TNoting() { target_ = saved_; }
  TNoting(const TNoting&) = delete;
  TNoting& operator=(const TNoting&) = delete;

private:
  TLibUses*& target_;
  TLibUses* saved_;
};

TVariant VariantOf(const TValue& value) {
  TVariant variant;
  ValueToVariant(value, variant);
  return variant;
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// ASCII letters, digits and underscore, with no digit first: "x1" passes, "1x" does not. The test
// for an empty name must come first, as name[0] is read next.
bool IsWellFormedIdentifier(const std::string& name) {
  if (name.empty() || !IsLetter(name[0])) return false;
  for (char c : name)
    if (!IsLetter(c) && !IsDigit(c)) return false;
  return true;
}

}  // namespace

// Making a stream costs more than reading a signature from it, so the
// engine keeps one for the bindings that follow each other.
TXBuilder::TInputBinding::TInputBinding(TXBuilder& engine, const std::string& text, std::int32_t seed)
    : engine_(engine) {
  // Taking the spare leaves spareStream_ nil, so a binding made while this one lives creates its
  // own stream.
  if (engine_.spareStream_) {
    stream_ = std::move(engine_.spareStream_);
    // str() does not reset the state flags; without clear() the end-of-file left by the previous
    // text would make the first read fail.
    stream_->clear();
    stream_->str(text);
  } else {
    stream_ = std::make_unique<std::istringstream>(text);
  }
  engine_.Lex.SetInput(stream_.get(), seed);
}

TXBuilder::TInputBinding::~TInputBinding() {
  // The lexer lets go of the stream before it is emptied and handed back as the spare.
  engine_.Lex.SetInput(nullptr, -1);
  stream_->str(std::string());
  engine_.spareStream_ = std::move(stream_);
}

TXBuilder::TXBuilder(const TCatalogues& catalogues) {
  Stds = &typeRoutines_;
  ImpExp = &importExport_;
  ScriptEngine = this;
  // The flag's address and the captured this belong to this engine, so the destructor has to
  // withdraw both.
  SetRunningFlag(&running_, [this] { AnnounceRunEnd(); });
  // The global tables must be on the stacks before any library is filled, because RegisterFunc
  // files into the innermost ones.
  kindScopes_.Push(&kinds_);
  varScopes_.Push(&vars_);
  funcScopes_.Push(&funcs_);
  // Added without a filler, so that the engine's own kinds and operators exist before the System
  // catalogue that may name them.
  TLib* system = AddBuiltInLibrary("System");
  RegisterSystemCore(system);
  RunCatalogue(catalogues.System, system);
  AddBuiltInLibrary("_SysMath", catalogues.SysMath);
  AddBuiltInLibrary("InOut", catalogues.InOut);
  AddBuiltInLibrary("Math", catalogues.Math);
  RegisterSysPlots(AddBuiltInLibrary("SysPlots"), catalogues.SysPlots);
  libs_.FindOrAdd(WorkspaceLibName, true);
  CurLib = nullptr;
}

TXBuilder::~TXBuilder() {
  // A newer engine may have taken over these globals; each one is cleared only while it is still
  // this engine's.
  if (ScriptEngine == this) {
    ScriptEngine = nullptr;
    SetRunningFlag(nullptr, nullptr);
  }
  if (Stds == &typeRoutines_) Stds = nullptr;
  if (ImpExp == &importExport_) ImpExp = nullptr;
}

TLib* TXBuilder::AddBuiltInLibrary(const char* name, TCatalogues::TFill fill) {
  // CurLib stays set after the return, so what the constructor registers next still goes to this
  // library.
  CurLib = libs_.FindOrAdd(name, true);
  RunCatalogue(fill, CurLib);
  return CurLib;
}

void TXBuilder::RunCatalogue(TCatalogues::TFill fill, TLib* lib) {
  if (!fill) return;
  TCatalogue catalogue(*this, lib);
  fill(catalogue);
}

TLib* TXBuilder::Workspace() const {
  TLib* workspace = libs_.Find(WorkspaceLibName);
  QASSERT(workspace, "Assertion failure");
  return workspace;
}

bool TXBuilder::RefusedWhileRunning() {
  if (!running_) return false;
  ReportError(ReentryMessage, NoPosition, nullptr);
  return true;
}

// The routine table decides whether the name is free; a refusal there returns before a variable or
// registry entry is made. The caller must pick a value of how that suits the signature: string,
// output and conversion routines are filed by their first argument's kind, imports and exports by
// their second.
TFunc* TXBuilder::RegisterFunc(std::unique_ptr<TFunc> func, TFuncRegistration how) {
  TFunc* added = AddFunc(*static_cast<TFuncTab*>(funcScopes_.Top()), std::move(func));
  if (!added) return nullptr;
  static_cast<TVarTab*>(varScopes_.Top())
      ->Add(std::make_unique<TFuncVar>(added->Name(), added->Signature(), true, added, added->Lib()));
  switch (how) {
    case frPlain:
      break;
    case frTypeStr:
      typeRoutines_.Entry(added->ArgKind(0)).SetStrConv(added);
      break;
    case frTypeOut:
      typeRoutines_.Entry(added->ArgKind(0)).SetOutput(added);
      break;
    case frTypeConv:
      convs_.Add(added->ResultKind(), added->ArgKind(0), added);
      break;
    case frVarImport:
      importExport_.FindOrAdd(added->ArgKind(1)).AddImport(added);
      break;
    case frVarExport:
      importExport_.FindOrAdd(added->ArgKind(1)).AddExport(added);
      break;
  }
  return added;
}

// Evaluating a line.

void TXBuilder::Evaluate(const std::string& text, bool multiLine, bool show, std::int32_t seed, TVariant& value) {
  // The caller gets None for an empty text or a refused call, an error once the work has begun and
  // fails, and otherwise the result.
  value = VariantOf(NoneValue);
  if (text.empty()) return;
  if (RefusedWhileRunning()) return;
  TRunningScope running(*this);
  TInputBinding input(*this, text, seed);
  ResetRunState();
  TValue error;
  ClearValue(kcError, error);
  // Set in advance, so the early returns below answer an error without doing anything themselves.
  value = VariantOf(error);
  TNewVariables made(*this);  // made before the tree, which goes first
  if (!Next()) return;
  std::unique_ptr<TExpression> tree = CompileWholeExpression();
  if (!tree || !tree->Evaluate()) return;
  // From here on the line's new variables stay, even when showing its result is refused below.
  made.Keep();
  TVar* result = tree->ResultVar();
  if (result) {
    try {
      if (show) ShowResult(result, multiLine);
      // A listing opens as deep as the user wants to see it at once.
      if (show && multiLine) ExpandMessageLevels(Params.ShowLevel);
      // Only a TBaseVar has a single value to hand over; any other result answers None, though it
      // is still shown and stored in ans.
      auto* scalar = dynamic_cast<TBaseVar*>(result);
      value = VariantOf(scalar ? scalar->GetValue() : NoneValue);
      // Comes after value is read, because it may delete the old ans, and result may be that very
      // variable.
      UpdateAns(result);
    } catch (const ENestingTooDeep& refused) {
      // A value too deep for the stack left to list or copy into ans.
      ReportError(refused.what(), NoPosition, nullptr);
    }
  } else {
    value = VariantOf(NoneValue);
  }
  // Still inside the running scope, so an Update that calls Evaluate with a text is refused.
  NotifyDataClients(dcVariables);
}

// The abort of a run ends with it.
TXBuilder::TRunningScope::~TRunningScope() {
  // The flags are cleared and running_ dropped before the announcement, so a handler that starts
  // the next run is not refused.
  ClearRunFlags();
  builder_.running_ = false;
  if (end_ == TRunEnd::Announced) builder_.AnnounceRunEnd();
}

TXBuilder::TNewVariables::~TNewVariables() {
  builder_.newVariables_ = nullptr;
  // Empty after Keep, so only a line that failed loses its variables.
  for (TVar* var : made_) builder_.vars_.DeleteNode(var);
}

// Errors in the text are muted and show as nil. The refusal during a run comes before the muting,
// so that one still reaches the sink.
std::unique_ptr<TExpression> TXBuilder::ParseExpression(const std::string& text) {
  if (text.empty()) return nullptr;
  if (RefusedWhileRunning()) return nullptr;
  TRunningScope running(*this, TRunEnd::Silent);
  TMutedSink muted;
  TInputBinding input(*this, text, -1);
  ResetRunState();
  auto uses = std::make_unique<TLibUses>();
  // Declared after uses, so on failure treeUses_ is restored before the list it points to is
  // freed.
  TNoting noting(treeUses_, uses.get());
  if (!Next()) return nullptr;
  std::unique_ptr<TExpression> tree = CompileWholeExpression();
  // The tree takes the list over, and its libraries stay held as long as the tree does.
  if (tree) tree->HoldLibraries(std::move(uses));
  return tree;
}

std::unique_ptr<TExpression> TXBuilder::CompileWholeExpression() {
  std::unique_ptr<TExpression> tree = CompileExpression();
  // Anything left over is an error: in "1 + 2 3" the sum compiles, but the 3 is not the end of the
  // input.
  if (!tree || !Expect(tcEOF, tkEndOfInput)) return nullptr;
  return tree;
}

void TXBuilder::ShowResult(TVar* result, bool multiLine) {
  if (multiLine)
    ListVar(result, std::string(), 0, lkResult);
  else
    WriteMessage(VarToText(result, true, true), lkResult, 0);
}

// ans takes the result. An ans of another kind is replaced by a new one;
// the result is copied first, because it may be ans or a part of it.
void TXBuilder::UpdateAns(TVar* result) {
  TVar* ans = vars_.Find(AnsVarName);
  std::unique_ptr<TVar> copy;
  if (ans && !SameKind(ans->Kind(), result->Kind())) {
    // Compiled code refers to this very variable, so it cannot be replaced; ans then keeps its old
    // value and kind.
    if (RefusedWhileHeld(*ans)) return;
    copy = MakeVar(std::string(), result->Kind(), false, NoneValue, Workspace());
    copy->Assign(*result, false);
    // From here the copy stands in for the result, which deleting ans may free.
    result = copy.get();
    vars_.DeleteNode(ans);
    ans = nullptr;
  }
  if (!ans) ans = vars_.Add(MakeVar(AnsVarName, result->Kind(), false, NoneValue, Workspace()));
  ans->Assign(*result, false);
}

// Variables and names.

TVar* TXBuilder::FindVariable(const std::string& name) {
  // From the innermost scope outwards, so a local variable hides a global one of the same name.
  for (int i = varScopes_.TopIndex(); i >= 0; --i)
    if (TVar* var = static_cast<TVarTab*>(varScopes_.Get(i))->Find(name)) return var;
  return nullptr;
}

TVar* TXBuilder::AddVariable(const std::string& name, TKind* kind) {
  if (vars_.Find(name)) {
    ReportError("Variable named \"" + name + "\" already exists", NoPosition, nullptr);
    return nullptr;
  }
  if (!kind || kind->Code() <= kcError) {
    ReportError("Failed to add variable \"" + name + "\"", NoPosition, nullptr);
    return nullptr;
  }
  return vars_.Add(MakeVar(name, kind, false, NoneValue, Workspace()));
}

// On success the engine owns the variable and the caller's pointer is empty; on refusal the caller
// keeps it.
bool TXBuilder::InsertVariable(std::unique_ptr<TVar>& variable) {
  if (!variable) return false;
  if (vars_.Find(variable->Name())) {
    ReportError("Variable named \"" + variable->Name() + "\" already exists", NoPosition, nullptr);
    return false;
  }
  vars_.Add(std::move(variable));
  return true;
}

void TXBuilder::DeleteVariable(const std::string& name) {
  if (RefusedWhileRunning()) return;
  TVar* var = vars_.Find(name);
  if (!var || RefusedWhileHeld(*var)) return;
  // Must come before the deletion, while var can still be read.
  vars_.ForgetRoutinesOwnedBy(*var);
  vars_.DeleteByName(name);
}

// A variable compiled code refers to stays, as a library it refers to does.
bool TXBuilder::RefusedWhileHeld(const TVar& var) const {
  if (!varHolds_.Held(&var)) return false;
  ReportError("Variable \"" + var.Name() + "\" is in use", NoPosition, nullptr);
  return true;
}

void TXBuilder::ClearWorkspace() {
  if (!RefusedWhileRunning()) ClearWorkspaceVariables();
}

// Variables that compiled code refers to stay.
void TXBuilder::ClearWorkspaceVariables() {
  vars_.RemoveVariablesOf(Workspace(), [this](const TVar& var) { return varHolds_.Held(&var); });
}

// Answers what the last callback answered, so false means that it stopped the walk or that no
// variable matched. An empty libName matches all variables; with a name given, those without a
// library are skipped.
bool TXBuilder::ForEachVariable(const std::function<bool(TVar*)>& callback, const std::string& libName) {
  if (!callback) return false;
  bool answer = false;
  for (THashNode* node : vars_.Walk()) {
    auto* var = static_cast<TVar*>(node);
    if (!libName.empty() && !(var->Lib() && SameName(var->Lib()->Name(), libName))) continue;
    answer = callback(var);
    if (!answer) break;
  }
  return answer;
}

// Answers 1 for a variable, 2 for a constant, 3 for a routine, 4 for a type, 5 for an enumeration
// member and 0 for an unknown name. Variables are searched through all scopes first, so they win
// over types. Registered routines are found there too, through the variable RegisterFunc adds.
std::uint8_t TXBuilder::ClassifyIdentifier(const std::string& name) {
  if (TVar* var = FindVariable(name)) {
    if (var->Kind()->Code() == kcFunction) return 3;
    return var->IsConstant() ? 2 : 1;
  }
  for (int i = kindScopes_.TopIndex(); i >= 0; --i) {
    auto* kinds = static_cast<TKindTab*>(kindScopes_.Get(i));
    if (kinds->FindKind(name)) return 4;
    if (kinds->FindEnumMember(name)) return 5;
  }
  return 0;
}

// Looks only at the global tables, not through the scope stacks as ClassifyIdentifier does, and
// also rejects names the lexer or a library has.
bool TXBuilder::IsFreeIdentifier(const std::string& name) {
  return IsWellFormedIdentifier(name) && !Lex.FindEntry(name) && !vars_.Find(name) && !kinds_.FindKind(name) &&
         !kinds_.FindEnumMember(name) && !libs_.Find(name);
}

// Options and runs.

void TXBuilder::SetOption(std::uint8_t option, bool on) {
  // Option 0 is the only one that can be set; GetOption answers false for the others instead of
  // throwing.
  if (option != 0) throw ERangeError();
  options_ = on ? options_ | 1u : options_ & ~1u;
}

bool TXBuilder::GetOption(std::uint8_t option) { return option <= 7 && (options_ >> option) & 1u; }

void TXBuilder::Abort() {
  if (!running_) return;
  // This only raises a flag; running_ stays true until the run itself unwinds and TRunningScope
  // clears both.
  RaiseAbortFlag();
  if (IOSystem) IOSystem->CloseAll();
  WriteMessage("Execution terminated", lkWarning, 0);
}

// Subscribers.

bool TXBuilder::AddDataClient(CountedPtr<IXDataClient> client) {
  if (!client) return false;
  dataClients_.push_back(std::move(client));
  return true;
}

void TXBuilder::NotifyDataClients(std::uint8_t what) {
  // By index and through a reference of its own: an Update may subscribe
  // another client.
  for (std::size_t i = 0; i < dataClients_.size(); ++i) {
    CountedPtr<IXDataClient> client = dataClients_[i];
    // The mask has one bit for each notice: a client with mask 6 hears 1 and 2 but not 0.
    // dcEverything reaches every client whatever its mask.
    if (what == dcEverything || (what <= 7 && (client->GetMask() >> what) & 1u)) client->Update(what);
  }
}

// What AddItem returns for a library is passed back as the parent of its items, or nil when
// libraries are not wanted. kinds has one bit for each TDataItemKind.
void TXBuilder::EnumLibraries(IXDataClient& client, bool includeBuiltIn, std::uint8_t kinds,
                              const std::string& nameFilter) {
  auto wanted = [kinds](TDataItemKind kind) { return ((kinds >> kind) & 1u) != 0; };
  for (int i = 0; i < libs_.Count(); ++i) {
    TLib* lib = libs_.Get(i);
    // A leading underscore hides a library even when built-in ones are asked for, as with
    // _SysMath.
    if (lib->Name().starts_with('_') || (lib->BuiltIn() && !includeBuiltIn)) continue;
    if (!nameFilter.empty() && !SameName(lib->Name(), nameFilter)) continue;
    void* parent = wanted(dikLibrary) ? client.AddItem(nullptr, lib, dikLibrary) : nullptr;
    if (wanted(dikConstant) || wanted(dikVariable)) {
      // A routine's own value is reported as the routine; a variable a
      // script gave a routine is left out too, as workspace files leave it.
      ForEachNode(vars_, [&](THashNode* node) {
        auto* var = static_cast<TVar*>(node);
        if (var->Lib() != lib || var->Kind()->Code() == kcFunction) return;
        TDataItemKind kind = var->IsConstant() ? dikConstant : dikVariable;
        if (wanted(kind)) client.AddItem(parent, var, kind);
      });
    }
    if (wanted(dikRoutine))
      ForEachNode(funcs_, [&](THashNode* node) {
        if (node->Lib() == lib) client.AddItem(parent, static_cast<TFunc*>(node), dikRoutine);
      });
    if (wanted(dikType))
      ForEachNode(kinds_, [&](THashNode* node) {
        if (node->Lib() == lib) client.AddItem(parent, static_cast<TKind*>(node), dikType);
      });
  }
}
