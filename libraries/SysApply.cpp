#include "libraries/SysApply.h"

#include <memory>
#include <span>
#include <string>

#include "engine/ArrVar.h"
#include "engine/Kind.h"
#include "engine/VarBlock.h"
#include "libraries/BuiltInArgs.h"
#include "libraries/Callback.h"
#include "runtime/Quoted.h"

namespace {

std::string AboutFunction(const TFunc& func, const char* complaint) {
  return "Function " + Quoted(func.Name()) + " " + complaint;
}

TKind* ElementKind(const TVar& target) {
  if (target.Kind()->Code() != kcArray) return nullptr;
  return static_cast<TArrKind*>(target.Kind())->Elem();
}

// F, entered once for the whole application and run on one element after
// the other, its locals kept from run to run. A failed run leaves its
// element as it was: a by-reference F works on a copy of the element,
// written back only after a run without error.
class TApplication {
public:
  explicit TApplication(TSourcePos pos) : pos_(pos) {}

  // False after "Function is empty" or the reentry error, which come before
  // anything about the array, as they would for a call of F. A variadic F
  // takes the elements of the target as they are.
  bool Open(const TFuncVar& holder, const TVar& target) {
    TKind* const elem[] = {ElementKind(target)};
    if (!routine_.Open(holder, pos_, TCallback::TRunPosition::Caller,
                       elem[0] ? std::span<TKind* const>(elem) : std::span<TKind* const>()))
      return false;
    func_ = holder.Func();
    return true;
  }

  bool ApplyTo(TVar& target) {
    const TFuncKind& signature = *func_->Signature();
    TKind* elem = ElementKind(target);
    if (!elem) return Refuse("Cannot apply the function to a non-array variable", pos_);
    if (signature.ArgCount() - signature.DefaultCount() > 1)
      return Refuse(AboutFunction(*func_, "takes wrong number of arguments"), pos_);
    auto& array = static_cast<TArrVar&>(target);
    if (array.Count() == 0) return Refuse("Array is empty", pos_);
    if (TakesElements(elem)) {
      if (!ResultFits(elem)) return Refuse(AboutFunction(*func_, "result is not compatible with the array"), pos_);
      PrepareArgument(elem);
      return ForEachElement(array, [this](TVar& element) { return RunOn(element); });
    }
    if (elem->Code() == kcArray) return ForEachElement(array, [this](TVar& row) { return ApplyTo(row); });
    return Refuse(AboutFunction(*func_, "is not applicable to the given array"), pos_);
  }

private:
  bool TakesArgument() const { return func_->Signature()->ArgCount() > 0; }

  // A routine without parameters takes any element, as long as its result fits.
  bool TakesElements(TKind* elem) const {
    if (!TakesArgument()) return ResultFits(elem);
    return AcceptsArgument(*func_->Signature()->Arg(0), elem);
  }

  bool ResultFits(TKind* elem) const {
    TKind* result = func_->Signature()->Result();
    return !result || IsAssignable(elem, result);
  }

  // A by-reference F is bound once to the copy its runs work on.
  void PrepareArgument(TKind* elem) {
    if (copy_ || !TakesArgument() || !func_->IsRefArg(0)) return;
    copy_ = MakeVar(std::string(), elem, false, NoneValue, nullptr);
    routine_.BindReference(0, *copy_);
  }

  // One run of F on the element, which takes F's result (a function) or
  // what F left in its copy (a by-reference procedure) after a run without
  // error.
  bool RunOn(TVar& element) {
    if (!PassElement(element) || !routine_.Run()) return false;
    if (func_->ResultVariable()) return element.Assign(*func_->ResultVariable(), false);
    return !copy_ || element.Assign(*copy_, false);
  }

  bool PassElement(TVar& element) {
    if (copy_) return copy_->Assign(element, false);
    return !TakesArgument() || routine_.SetArg(0, element);
  }

  // Each element is pinned while the routine runs on it, since the routine
  // may re-dimension the array: the walk then goes on over the new elements,
  // and the result for the element that was replaced is lost.
  template <class Step>
  static bool ForEachElement(TArrVar& array, Step step) {
    TSlotVar view;
    for (std::int32_t p = 0; p < array.Count(); ++p) {
      const TVarPin element(&array.ElemAt(p, view));
      if (!step(*element.Get())) return false;
    }
    return true;
  }

  TSourcePos pos_;
  // Declared before the callback, which is bound to it until it ends.
  std::unique_ptr<TVar> copy_;
  TCallback routine_{TCallback::TLocals::Kept};
  TFunc* func_ = nullptr;
};

}  // namespace

bool TApplySF::Execute(TSourcePos pos) {
  TApplication application(pos);
  return application.Open(*static_cast<TFuncVar*>(RefArg(0)), *RefArg(1)) && application.ApplyTo(*RefArg(1));
}
