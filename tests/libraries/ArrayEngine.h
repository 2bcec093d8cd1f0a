#pragma once
// The standard libraries, System's included, for the vector and matrix
// routines and operators: console lines whose vector and matrix results are
// read back from ans at full precision, and their error lines.

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/ArrVar.h"
#include "engine/Func.h"
#include "engine/RunFlags.h"
#include "engine/RunState.h"
#include "engine/ScalarArith.h"
#include "libraries/ArrayArgs.h"
#include "tests/libraries/SystemEngine.h"

using TReals = std::vector<long double>;
using TRows = std::vector<TReals>;

class ArrayEngine : public SystemEngine {
protected:
  const TArrVar* Ans() const { return dynamic_cast<const TArrVar*>(Engine->FindVariable(AnsVarName)); }

  // The elements of the vector a line gives.
  TReals VectorOf(const std::string& line) {
    EXPECT_EQ(ErrorsOf(line), "") << line;
    const TArrVar* ans = Ans();
    return ans ? RealsOf(*ans) : TReals();
  }

  // The rows of the matrix a line gives.
  TRows MatrixOf(const std::string& line) {
    EXPECT_EQ(ErrorsOf(line), "") << line;
    TRows rows;
    if (const TArrVar* ans = Ans())
      for (std::int32_t i = 0; i < ans->Count(); ++i) rows.push_back(RealsOf(MatRow(*ans, i)));
    return rows;
  }

  long double RealOf(const std::string& line) {
    EXPECT_EQ(ErrorsOf(line), "") << line;
    auto* ans = dynamic_cast<const TBaseVar*>(Engine->FindVariable(AnsVarName));
    return ans ? RealOperand(ans->GetValue()) : 0;
  }

  // The error lines a line writes, joined by "|"; empty when there is none.
  std::string ErrorsOf(const std::string& line) {
    Eval(line);
    std::string errors;
    for (const TLine& written : Sink->Lines) {
      if (written.Kind != lkError) continue;
      if (!errors.empty()) errors += "|";
      errors += written.Text;
    }
    return errors;
  }

  // Evaluates line with Ctrl+F9 pressed as soon as the built-in routine
  // lets messages through (and meanwhile holds, when given); gives the
  // lines written.
  std::string EvalAbortingIn(const char* routine, const std::string& line,
                             const std::function<bool()>& meanwhile = nullptr) {
    TFunc* func = Engine->Funcs().Find(routine);
    EXPECT_NE(func, nullptr) << routine;
    if (!func) return {};
    SetMessagePump([&] {
      if (func->Busy() && !AbortFlag && (!meanwhile || meanwhile())) Engine->Abort();
    });
    const std::string written = Eval(line);
    SetMessagePump(nullptr);
    return written;
  }

  struct TRefusalCase {
    const char* Line;
    const char* Error;  // the error lines it writes, joined by "|"
  };
  void ExpectRefusals(std::initializer_list<TRefusalCase> cases) {
    for (const TRefusalCase& c : cases) EXPECT_EQ(ErrorsOf(c.Line), c.Error) << c.Line;
  }
};
