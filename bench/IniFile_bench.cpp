// The settings store with a large settings file: parsing it, and one
// section opened and closed, as every window does at start-up.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/ProcessTempPath.h"
#include "runtime/IniFile.h"
#include "runtime/Storage.h"
#include "tests/runtime/LargeSettings.h"

namespace {

// A configuration folder of this process holding quantrel-bench.ini with
// the given number of sections; removed with the object.
class TLargeSettings {
public:
  explicit TLargeSettings(int sections)
      : folder_(ProcessTempPath("quantrel-ini-bench")) {
    std::filesystem::create_directories(folder_ / "quantrel");
    std::ofstream(File()) << LargeSettingsText(sections);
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

}  // namespace
