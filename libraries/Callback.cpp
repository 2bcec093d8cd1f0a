/*
 * Runs one script routine repeatedly inside a single guarded entry. Open begins the call, the
 * setters fill the routine's own argument variables, Run executes it on them, and RealResult reads
 * what it returned; the destructor ends the entry. call_ holds a value only while the routine is
 * entered, and Run insists on that.
 */
#include "libraries/Callback.h"

#include "engine/MessageChannel.h"
#include "engine/NodeWalk.h"
#include "engine/RunFlags.h"
#include "engine/RunState.h"
#include "engine/ScalarArith.h"
#include "engine/Var.h"
#include "libraries/ArrayArgs.h"

// Unbinds the by-reference parameters while call_ still holds the entry, since members are
// destroyed after this body. Without a successful Open there is nothing to undo.
TCallback::~TCallback() {
  if (!call_) return;
  for (int i = 0; i < func_->ArgCount(); ++i)
    if (func_->IsRefArg(i)) func_->Arg(i)->Reset();
}

bool TCallback::Open(const TVar& holder, TSourcePos pos, TRunPosition runPosition,
                     std::span<TKind* const> argKinds) {
  QASSERT(!call_, "Assertion failure");
  auto* routine = dynamic_cast<const TFuncVar*>(&holder);
  QASSERT(routine != nullptr, "Assertion failure");
  if (!routine->Func()) {
    ReportError("Function is empty", pos, nullptr);
    return false;
  }
  func_ = routine->Func();
  pos_ = runPosition == TRunPosition::Caller ? pos : NoPosition;
  call_.emplace(*func_);
  if (!call_->Begin(pos, argKinds)) {
    // Emptied so that the destructor and Run see a callback that was not opened.
    call_.reset();
    return false;
  }
  if (locals_ == TLocals::Reset) ListLocalsToReset();
  return true;
}

void TCallback::SetReal(int arg, long double x) {
  static_cast<TBaseVar*>(func_->Arg(arg))->SetValue(TValue::Real(x));
}

void TCallback::SetVector(int arg, std::span<const long double> values) { SetReals(ArrArg(*func_, arg), values); }

bool TCallback::SetArg(int arg, TVar& var) { return func_->SetArg(arg, &var); }

void TCallback::BindReference(int arg, TVar& var) { func_->BindRefArg(arg, &var); }

bool TCallback::Run() {
  QASSERT(call_, "Assertion failure");
  // A built-in routine runs no statements: the abort request comes in here.
  ProcessMessages();
  if (AbortFlag) return false;
  // The list is empty with TLocals::Kept.
  for (TVar* local : localsToReset_) local->Reset();
  const TRunEndsAtFirstError run;
  // A run fails on either sign: Finish returning false, or an error reported since run was made.
  return call_->Finish({}, pos_, nullptr) && !run.ErrorReported();
}

long double TCallback::RealResult() const {
  return RealOperand(static_cast<const TBaseVar*>(func_->ResultVariable())->GetValue());
}

// Writes argument 0 only; other arguments keep what was set before.
bool TCallback::Evaluate(long double x, long double& y) {
  SetReal(0, x);
  return RunForResult(y);
}

bool TCallback::Evaluate(std::span<const long double> x, long double& y) {
  SetVector(0, x);
  return RunForResult(y);
}

bool TCallback::RunForResult(long double& y) {
  const bool succeeded = Run();
  y = succeeded ? RealResult() : 0;
  return succeeded;
}

// Listed once: the locals stay the same while the routine runs.
void TCallback::ListLocalsToReset() {
  ForEachNode(func_->Locals(), [this](THashNode* node) {
    auto* var = static_cast<TVar*>(node);
    if (!IsArgument(var)) localsToReset_.push_back(var);
  });
}

// Compares addresses, so it finds the argument variable itself, not one of equal value.
bool TCallback::IsArgument(const TVar* var) const {
  for (int i = 0; i < func_->ArgCount(); ++i)
    if (func_->Arg(i) == var) return true;
  return false;
}
