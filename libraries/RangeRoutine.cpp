#include "libraries/RangeRoutine.h"

#include "engine/ArrVar.h"
#include "engine/MessageChannel.h"
#include "engine/ScalarArith.h"
#include "engine/Var.h"
#include "libraries/Callback.h"
#include "libraries/ScalarRoutine.h"

namespace {

struct TRange {
  long double From;
  long double To;
  long double Step;
};

// False after the report when the vector does not describe a finite walk.
bool ReadRange(const TArrVar& vector, TSourcePos pos, TRange& range) {
  if (ArrLength(&vector) < 2) {
    ReportError("Range vector must have at least 2 elements", pos, nullptr);
    return false;
  }
  range.From = GetVecElem(vector, 1);
  range.To = GetVecElem(vector, 2);
  range.Step = ArrLength(&vector) >= 3 ? GetVecElem(vector, 3) : 1;
  if (range.From <= range.To && !(range.Step > 0)) {
    ReportError("Range step must be positive", pos, nullptr);
    return false;
  }
  return true;
}

// F at x into term; false, after F or the fault reported, when the run
// failed. A fault is reported by its message alone.
bool EvalRealFunc(TCallback& f, long double x, long double& term) {
  bool succeeded = false;
  return ReportingFaults([&] { succeeded = f.Evaluate(x, term); }) && succeeded;
}

}  // namespace

TRangeRoutine::TRangeRoutine(const char* name, TFuncKind* signature, TLib* lib, long double start, TCombine combine)
    : TFunc(name, signature, lib), start_(start), combine_(combine) {}

bool TRangeRoutine::Execute(TSourcePos pos) {
  TCallback f(TCallback::TLocals::Reset);
  TRange range;
  if (!f.Open(*RefArg(0), pos, TCallback::TRunPosition::None) || !ReadRange(*static_cast<TArrVar*>(Arg(1)), pos, range))
    return false;
  long double accumulated = start_;
  for (long double x = range.From; x <= range.To;) {
    long double term;
    if (!EvalRealFunc(f, x, term)) return false;
    accumulated = combine_(term, accumulated);
    const long double next = x + range.Step;
    // Far from zero a small step no longer moves x.
    if (next == x) {
      ReportError("Range step is too small", pos, nullptr);
      return false;
    }
    x = next;
  }
  static_cast<TBaseVar*>(ResultVariable())->SetValue(TValue::Real(accumulated));
  return true;
}

TSumMF::TSumMF(TFuncKind* signature, TLib* lib) : TRangeRoutine("Sum", signature, lib, 0, RealAdd) {}

TProdMF::TProdMF(TFuncKind* signature, TLib* lib) : TRangeRoutine("Prod", signature, lib, 1, RealMul) {}
