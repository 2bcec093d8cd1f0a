// The matrix product and vector sum operators, SortVec and Join as scripts
// use them: the operands are script variables and the results are written
// into script variables.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>

#include "bench/ScriptArrays.h"
#include "engine/Token.h"

namespace {

void BM_MatrixProduct(benchmark::State& state) {
  TScriptArrays arrays;
  const auto n = static_cast<std::int32_t>(state.range(0));
  arrays.SetMatrix(n, RandomReals(static_cast<std::size_t>(n) * n));
  TKind* matrix = arrays.Engine().Kinds().FindKind("Matrix");
  TOperator* product = arrays.Engine().Ops().Find(tkStar, false, matrix, matrix);
  TVar* m = &arrays.Var("M");
  for (auto _ : state) benchmark::DoNotOptimize(product->Apply(m, m));
}

void BM_VectorSum(benchmark::State& state) {
  TScriptArrays arrays;
  arrays.SetVector(RandomReals(static_cast<std::size_t>(state.range(0))));
  TKind* vector = arrays.Engine().Kinds().FindKind("Vector");
  TOperator* sum = arrays.Engine().Ops().Find(tkPlus, false, vector, vector);
  TVar* v = &arrays.Var("V");
  for (auto _ : state) benchmark::DoNotOptimize(sum->Apply(v, v));
}

void BM_SortVec(benchmark::State& state) {
  TScriptArrays arrays;
  arrays.SetVector(RandomReals(static_cast<std::size_t>(state.range(0))));
  TFunc* sortVec = arrays.Engine().Funcs().Find("SortVec");
  const std::array<TVar*, 1> args{&arrays.Var("V")};
  for (auto _ : state) benchmark::DoNotOptimize(sortVec->CallDirect(args, NoPosition));
}

// Copies in and out alone: both vectors read, the joined one written.
void BM_Join(benchmark::State& state) {
  TScriptArrays arrays;
  arrays.SetVector(RandomReals(static_cast<std::size_t>(state.range(0))));
  TFunc* join = arrays.Engine().Funcs().Find("Join");
  const std::array<TVar*, 2> args{&arrays.Var("V"), &arrays.Var("V")};
  for (auto _ : state) benchmark::DoNotOptimize(join->CallDirect(args, NoPosition));
}

}  // namespace

BENCHMARK(BM_MatrixProduct)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VectorSum)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortVec)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Join)->Arg(1000000)->Unit(benchmark::kMillisecond);
