// The settings store with a large settings file: parsing it, one section
// opened and closed, as every window does at start-up, and the end of a
// run, where every window stores its section again.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/ProcessTempPath.h"
#include "runtime/IniFile.h"
#include "runtime/MemIniFile.h"
#include "runtime/Storage.h"
#include "tests/runtime/LargeSettings.h"

namespace {

// A configuration folder of this process holding quantrel-bench.ini with
// the given text, or number of sections; removed with the object.
class TLargeSettings {
public:
  explicit TLargeSettings(int sections) : TLargeSettings(LargeSettingsText(sections)) {}
  explicit TLargeSettings(const std::string& text) : folder_(ProcessTempPath("quantrel-ini-bench")) {
    std::filesystem::create_directories(folder_ / "quantrel");
    std::ofstream(File()) << text;
    setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
  }
  ~TLargeSettings() { std::filesystem::remove_all(folder_); }

  std::string File() const { return (folder_ / "quantrel" / "quantrel-bench.ini").string(); }

private:
  std::filesystem::path folder_;
};

void BM_ParseSettingsFile(benchmark::State& state) {
  const TLargeSettings settings(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    TIniFile file(settings.File());
    benchmark::DoNotOptimize(file.SectionExists("S0"));
  }
}
BENCHMARK(BM_ParseSettingsFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A section near the end of the file, read as a window reads its place.
void BM_ReadSectionOfLargeStore(benchmark::State& state) {
  const int sections = static_cast<int>(state.range(0));
  const TLargeSettings settings(sections);
  TStorage store("quantrel-bench.ini", 0);
  const std::string name = "S" + std::to_string(sections - 1);
  for (auto _ : state) {
    store.OpenSection(name, false);
    benchmark::DoNotOptimize(store.ReadInteger("K", 0));
    store.CloseSection();
  }
}
BENCHMARK(BM_ReadSectionOfLargeStore)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The settings writes of a run's end with a settings file of 50 MB, most of
// it long command lines: every section erased and written again with the
// keys it held, as the windows store theirs; with none of them changed
// (0) or one (1). The store is made (the file read) outside the time.
void BM_EndOfARunWith50MBOfSettings(benchmark::State& state) {
  const TLargeSettings settings(LongCommandLinesSettingsText(25, 2000000));
  TStorage("quantrel-bench.ini", 0);  // the start flags, as a run before left them
  const TMemIniFile stored(settings.File());
  int changes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto store = std::make_unique<TStorage>("quantrel-bench.ini", 0);
    state.ResumeTiming();
    for (const std::string& section : stored.ReadSections()) {
      store->OpenSection(section, true);
      for (const std::string& key : stored.ReadSection(section))
        store->WriteString(key, stored.ReadString(section, key, ""));
      if (state.range(0) != 0 && section == "TIPS") store->WriteInteger("Shown", ++changes);
      store->CloseSection();
    }
    state.counters["writes"] = store->FileWrites();
    store.reset();
  }
}
BENCHMARK(BM_EndOfARunWith50MBOfSettings)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
