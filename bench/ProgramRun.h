#pragma once
// Whole programs for benchmarks, compiled and run through CompileText as
// the editor's Run does.

#include <string>

#include <benchmark/benchmark.h>

#include "engine/MessageChannel.h"
#include "engine/XBuilder.h"
#include "libraries/StandardLibraries.h"

// Compiles and runs the program once per iteration, without a sink (its
// lines and warnings go nowhere).
inline void RunProgram(benchmark::State& state, const std::string& text) {
  SetMessageSink(nullptr);
  auto engine = MakeCounted<TXBuilder>(StandardCatalogues());
  for (auto _ : state)
    if (!engine->CompileText(text)) state.SkipWithError("the program did not compile");
}
