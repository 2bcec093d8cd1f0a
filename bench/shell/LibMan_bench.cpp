// The library manager is made on every start: it reads the stored list
// and scans the library folder tree.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "bench/ProcessTempPath.h"
#include "engine/XBuilder.h"
#include "libraries/StandardLibraries.h"
#include "runtime/Storage.h"
#include "shell/LibMan.h"

namespace fs = std::filesystem;

namespace {

// 1,000 packaged files in 100 folders, 50 of them stored in section LIBS.
void BM_CreateWithAStoredListAndALargeTree(benchmark::State& state) {
  const fs::path folder = ProcessTempPath("quantrel-libman-bench");
  // Ends in a slash because storeList appends the folder name directly to it.
  const std::string libs = (folder / "LIBS").string() + "/";
  // 100 folders of 10 files make the 1000 entries that the loop below checks for.
  for (int f = 0; f < 100; ++f) {
    const fs::path sub = folder / "LIBS" / ("folder" + std::to_string(f));
    fs::create_directories(sub);
    for (int i = 0; i < 10; ++i) std::ofstream(sub / ("lib" + std::to_string(i) + ".tarl")) << "x";
  }
  Storage = std::make_unique<TStorage>("LibManBench.ini", 1);
  // Entry 1 names folder1/lib1.tarl and entry 10 names folder10/lib0.tarl: all 50 exist in the
  // tree, so a file that is both stored and scanned must be listed once for the count to stay
  // 1000.
  const auto storeList = [&] {
    Storage->OpenSection(TLibMan::Section, true);
    TSectionCloser closer(*Storage);
    Storage->WriteInteger("Count", 50);
    Storage->WriteBool("Libraries", true);
    for (int n = 1; n <= 50; ++n) {
      Storage->WriteString("L_" + std::to_string(n) + "_File",
                           libs + "folder" + std::to_string(n) + "/lib" + std::to_string(n % 10) + ".tarl");
      Storage->WriteBool("L_" + std::to_string(n) + "_Load", false);
    }
  };
  {
    // The block ends this reference to the engine before Storage is reset.
    const CountedPtr<TXBuilder> engine = MakeCounted<TXBuilder>(StandardCatalogues());
    for (auto _ : state) {
      state.PauseTiming();
      // Written again before each pass, so every manager reads the same list whatever the one
      // before it left in the storage.
      storeList();
      state.ResumeTiming();
      auto manager = std::make_unique<TLibMan>(libs, engine);
      benchmark::DoNotOptimize(manager->Count());
      state.PauseTiming();
      if (manager->Count() != 1000) state.SkipWithError("not every file was listed");
      // Destroyed while the clock is stopped: only construction and the count are timed.
      manager.reset();
      state.ResumeTiming();
    }
  }
  // The file name comes from Storage, so the file is removed before the reset.
  std::remove(Storage->FileName().c_str());
  Storage.reset();
  fs::remove_all(folder);
}
BENCHMARK(BM_CreateWithAStoredListAndALargeTree)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
