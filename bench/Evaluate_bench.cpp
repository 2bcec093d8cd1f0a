// Console lines through the engine facade: compile, check, evaluate, print
// the result to a sink and keep it in ans, as a typed line does; and a
// flat chain of 100,000 operators, as a line and as a tree evaluated again
// and again.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/Expression.h"
#include "engine/MessageChannel.h"
#include "engine/Variant.h"
#include "engine/XBuilder.h"
#include "bench/DiscardingSink.h"

namespace {

// 100,000 evaluations of x := x + 1 with option 0 on, the result listed as
// the console lists it; the time reported is the time per line.
void BM_ConsoleLine(benchmark::State& state) {
  SetMessageSink(MakeCounted<TDiscardingSink>());
  auto engine = MakeCounted<TXBuilder>();
  engine->SetOption(0, true);
  TVariant value;
  engine->Evaluate("x := 0", true, true, -1, value);
  for (auto _ : state) engine->Evaluate("x := x + 1", true, true, -1, value);
  state.SetItemsProcessed(state.iterations());
  state.counters["x"] = static_cast<double>(value.AsInt());
  engine = nullptr;
  SetMessageSink(nullptr);
}
BENCHMARK(BM_ConsoleLine)->Iterations(100'000)->Unit(benchmark::kMicrosecond);

constexpr int ChainLength = 100'000;

// first, then ChainLength times step: "1" and "+1" give 1+1+...+1.
std::string Chain(const std::string& first, const std::string& step) {
  std::string text = first;
  text.reserve(first.size() + step.size() * ChainLength);
  for (int i = 0; i < ChainLength; ++i) text += step;
  return text;
}

// The whole line each time: compile, check, evaluate, free. A Workspace
// variable x holds 1.
void BM_ChainLine(benchmark::State& state, const std::string& line) {
  SetMessageSink(MakeCounted<TDiscardingSink>());
  auto engine = MakeCounted<TXBuilder>();
  engine->SetOption(0, true);
  TVariant value;
  engine->Evaluate("x := 1", false, false, -1, value);
  for (auto _ : state) engine->Evaluate(line, false, false, -1, value);
  state.SetItemsProcessed(state.iterations() * ChainLength);
  engine = nullptr;
  SetMessageSink(nullptr);
}
BENCHMARK_CAPTURE(BM_ChainLine, IntegerAdd, Chain("1", "+1"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ChainLine, BooleanAnd, Chain("true", " and true"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ChainLine, RealMultiply, Chain("1.5", "*1"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ChainLine, VariableAdd, Chain("x", "+x"))->Unit(benchmark::kMillisecond);

// One tree, compiled once and evaluated at each iteration: the chains, and
// for comparison an everyday expression.
void BM_TreeEvaluation(benchmark::State& state, const std::string& text) {
  SetMessageSink(MakeCounted<TDiscardingSink>());
  auto engine = MakeCounted<TXBuilder>();
  std::unique_ptr<TExpression> tree = engine->ParseExpression(text);
  if (!tree) state.SkipWithError("the expression did not compile");
  for (auto _ : state)
    if (tree && !tree->Evaluate()) state.SkipWithError("the expression did not evaluate");
  tree = nullptr;
  engine = nullptr;
  SetMessageSink(nullptr);
}
BENCHMARK_CAPTURE(BM_TreeEvaluation, IntegerAddChain, Chain("1", "+1"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TreeEvaluation, BooleanAndChain, Chain("true", " and true"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TreeEvaluation, RealMultiplyChain, Chain("1.5", "*1"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TreeEvaluation, Everyday, std::string("(2 * 3.5 + 7 / 2 - 1.25 * 4) * (1 + 0.5) - 3 * 2"));

}  // namespace
