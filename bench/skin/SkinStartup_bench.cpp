// The skin layer's start-up and shut-down as the program runs them once
// per start, and each row that does something on its own, to show where
// the time goes.

#include <span>

#include <benchmark/benchmark.h>

#include "skin/SkinStartup.h"
#include "skin/png/SkinAlphaImageList.h"

namespace {

// The program starts the layer once per process: run alone
// (--benchmark_filter=FirstStart), this is the cost of that first start,
// the desktop's icon service and the PNG reader's first use included.
void FirstStartAndStopSkinLayer(benchmark::State& state) {
  for (auto _ : state) {
    StartSkinLayer();
    StopSkinLayer();
  }
}
BENCHMARK(FirstStartAndStopSkinLayer)->Iterations(1)->Unit(benchmark::kMicrosecond);

void StartAndStopSkinLayer(benchmark::State& state) {
  for (auto _ : state) {
    StartSkinLayer();
    benchmark::DoNotOptimize(StockAlphaImages());
    StopSkinLayer();
  }
}
BENCHMARK(StartAndStopSkinLayer)->Unit(benchmark::kMicrosecond);

void StartAndStopOneRow(benchmark::State& state) {
  const auto row = std::span(SkinLayerRows()).subspan(state.range(0), 1);
  state.SetLabel(row.front().Unit);
  for (auto _ : state) {
    StartSkinLayer(row);
    StopSkinLayer(row);
  }
}
// The rows with a start-up: skin base, PNG reader, stock images, shell
// folders, theme library, icons, version, skin command.
BENCHMARK(StartAndStopOneRow)->Arg(0)->Arg(9)->Arg(13)->Arg(14)->Arg(15)->Arg(19)->Arg(20)->Arg(26)->Unit(benchmark::kMicrosecond);

}  // namespace
