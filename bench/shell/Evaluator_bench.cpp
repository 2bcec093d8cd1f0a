// The evaluator at work: its tree built again over the libraries, a
// routine of many arguments chosen until its rows have painted, and one
// step of a parameter dragged with the routine evaluated at once.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/shell/MainWindowBench.h"
#include "Edits/EdList.h"
#include "Edits/EdValue.h"
#include "engine/Func.h"
#include "shell/EvaluatorForm.h"
#include "shell/MainForm.h"
#include "toolkit/controls/ActionList.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/Image.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/controls/TreeView.h"
#include "toolkit/qt/SyntheticInput.h"
#include "toolkit/win/Paint.h"

namespace {

// The main window and the evaluator, shown, on folders and settings of their own.
class TEvaluatorBench {
  // Declared first, so the main window exists before Main and Evaluator are set from it, and is
  // destroyed last, after the destructor body has deleted the evaluator that uses its engine and
  // action.
  TMainWindowBench window_{"evaluator-bench"};

public:
  TEvaluatorBench() : Main(window_.Form), Evaluator(new TEvaluatorForm(nullptr, EvaluatorHost(*Main), Main->actEvaler)) {
    Evaluator->Toggle();
    Settle();
  }
  ~TEvaluatorBench() { delete Evaluator; }
  TEvaluatorBench(const TEvaluatorBench&) = delete;
  TEvaluatorBench& operator=(const TEvaluatorBench&) = delete;

  // A library that fails to compile aborts the whole process, so no timing is ever reported for a
  // tree or a list that lacks its routines.
  void Load(const std::string& library) {
    if (!Main->Engine->CompileText(library)) std::abort();
    Settle();
  }
  // The result of FindVariable is cast without a check: the name must be that of a routine that
  // Load has already compiled.
  TFunc* Routine(const std::string& name) {
    return static_cast<TFuncVar*>(Main->Engine->FindVariable(name))->Func();
  }
  // Several rounds, since handling one message can post another; a fixed number also ends when
  // messages keep coming.
  static void Settle() {
    for (int round = 0; round < 5; ++round) Application().ProcessMessages();
  }

  // Main stands before Evaluator because members are initialised in declaration order and the
  // evaluator is built from *Main.
  TMainForm* Main;
  TEvaluatorForm* Evaluator;
};

// With count 2 the text declares F0 and F1, each returning its argument, and closes with "end.";
// the names differ, so every routine is a declaration of its own.
std::string RoutinesLibrary(int count) {
  std::string text = "library Many;\n";
  for (int i = 0; i < count; ++i)
    text += "function F" + std::to_string(i) + "(x : Real) : Real; interfaced; begin Result := x end;\n";
  return text + "end.";
}

void RebuildTree(benchmark::State& state, TEvaluatorBench& bench) {
  for (auto _ : state) bench.Evaluator->actRefresh->Execute();
  // Read once after the loop, so it is the size of the tree the last rebuild left.
  state.counters["nodes"] = bench.Evaluator->FuncTree->Items().Count();
}

void BM_TreeOfTheStandardLibraries(benchmark::State& state) {
  TEvaluatorBench bench;
  // Changed before the timed loop, so whatever the check box itself sets off stays out of the
  // measurement.
  bench.Evaluator->chkInterfaced->SetChecked(false);
  RebuildTree(state, bench);
}
BENCHMARK(BM_TreeOfTheStandardLibraries)->Unit(benchmark::kMillisecond);

void BM_TreeWithTenThousandInterfacedRoutines(benchmark::State& state) {
  TEvaluatorBench bench;
  bench.Load(RoutinesLibrary(10000));
  RebuildTree(state, bench);
}
BENCHMARK(BM_TreeWithTenThousandInterfacedRoutines)->Unit(benchmark::kMillisecond);

// Expression rows, the default: the costliest rows.
void BM_ChooseARoutineOfTwentyArgumentsUntilPainted(benchmark::State& state) {
  TEvaluatorBench bench;
  std::string arguments;
  // The separator goes before every argument but the first: "a0 : Real; a1 : Real" and so on up to
  // a19.
  for (int i = 0; i < 20; ++i) arguments += (i ? "; a" : "a") + std::to_string(i) + " : Real";
  bench.Load("library Wide; function Wide(" + arguments + ") : Real; interfaced; begin Result := a0 end; end.");
  TFunc* wide = bench.Routine("Wide");
  TEdList& list = *bench.Evaluator->EdList;
  for (auto _ : state) {
    list.SetRoutine(wide);
    UpdateWindow(bench.Evaluator->Handle());
    // Each row has a window handle of its own, so it is updated by itself after the form.
    for (const auto& row : list.Rows()) UpdateWindow(row->Handle());
    state.PauseTiming();
    // Taking the routine away with the clock stopped makes the next SetRoutine a real change, and
    // keeps the removal of the old rows out of the time.
    list.SetRoutine(nullptr);
    TEvaluatorBench::Settle();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ChooseARoutineOfTwentyArgumentsUntilPainted)->Unit(benchmark::kMillisecond);

// A step back and forth, each evaluating Gain and showing its result.
void BM_DragStepEvaluatingGain(benchmark::State& state) {
  TEvaluatorBench bench;
  bench.Load("library Tools; function Gain(x : Real) : Real; interfaced; "
             "const k : Real = ['Gain', 5, 0, 10]; begin Result := x * k end; end.");
  TEdList& list = *bench.Evaluator->EdList;
  list.SetRoutine(bench.Routine("Gain"));
  TEvaluatorBench::Settle();
  // The cast to a reference throws std::bad_cast if the fifth row is not a TEdValue, so a changed
  // row order stops the benchmark instead of dragging something else.
  auto& gain = dynamic_cast<TEdValue&>(*list.Rows()[4]);
  const HWND panel = gain.Panel().Handle();
  TPoint at{gain.Image().Left() + 10, gain.Image().Top() + 10};
  // One press serves the whole loop: the moves count as a drag only while the button is down, and
  // the release after the loop ends it.
  SynthesizeMouse(panel, at, TSyntheticMouse::Press, TInputButton::Left);
  int direction = TEdValue::PixelsPerStep;
  for (auto _ : state) {
    at.X += direction;
    // The sign flips after each move, so the pointer goes between two places, X and X +
    // PixelsPerStep, and never drifts away however many iterations run.
    direction = -direction;
    SynthesizeMouse(panel, at, TSyntheticMouse::Move, TInputButton::Left);
    UpdateWindow(list.Handle());
  }
  SynthesizeMouse(panel, at, TSyntheticMouse::Release, TInputButton::Left);
}
BENCHMARK(BM_DragStepEvaluatingGain)->Unit(benchmark::kMicrosecond);

}  // namespace
