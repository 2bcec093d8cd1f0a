// The main window's start and its shut-down with a large settings file:
// start reads the sections of every window, shut-down writes them back,
// each section closed with one replacement of the whole file.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "bench/shell/MainWindowBench.h"
#include "tests/runtime/LargeSettings.h"

namespace {

constexpr const char* Name = "settings-bench";

void WriteLargeSettings(int sections) {
  const std::filesystem::path folder = TMainWindowBench::FolderOf(Name) / "quantrel";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / (std::string(Name) + ".ini")) << LargeSettingsText(sections);
}

void BM_StartWithLargeSettings(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    WriteLargeSettings(static_cast<int>(state.range(0)));
    state.ResumeTiming();
    auto bench = std::make_unique<TMainWindowBench>(Name);
    state.PauseTiming();
    bench.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartWithLargeSettings)->Arg(0)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ShutDownWithLargeSettings(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    WriteLargeSettings(static_cast<int>(state.range(0)));
    auto bench = std::make_unique<TMainWindowBench>(Name);
    state.ResumeTiming();
    bench.reset();
  }
}
BENCHMARK(BM_ShutDownWithLargeSettings)->Arg(0)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
