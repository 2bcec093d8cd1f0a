/*
 * Measures sequential throughput of a memory stream and a file stream through one shared loop.
 * Each benchmark passes WriteAndReadBack a factory, so every pass works on a new stream, and
 * making and destroying it is timed too.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "bench/ProcessTempPath.h"
#include "runtime/Stream.h"

namespace {

// 2^28 = 268,435,456 bytes, a whole multiple of the block: each loop below runs 65,536 times and
// ends exactly on the total.
constexpr std::int64_t TotalBytes = 256LL << 20;
constexpr std::int64_t BlockBytes = 4096;

// Writes the total in blocks, then reads it back; bytes/s counts both ways.
void WriteAndReadBack(benchmark::State& state, const std::function<std::unique_ptr<TStream>()>& makeStream) {
  std::vector<std::uint8_t> block(BlockBytes, 0x5A);
  for (auto _ : state) {
    auto stream = makeStream();
    for (std::int64_t done = 0; done < TotalBytes; done += BlockBytes) stream->WriteBuffer(block.data(), BlockBytes);
    // Without going back to the start, the reads would begin where the writes ended.
    stream->SetPosition(0);
    for (std::int64_t done = 0; done < TotalBytes; done += BlockBytes) stream->ReadBuffer(block.data(), BlockBytes);
    benchmark::DoNotOptimize(block.data());
  }
  state.SetBytesProcessed(state.iterations() * TotalBytes * 2);
}

void BM_MemoryStream256MB(benchmark::State& state) {
  WriteAndReadBack(state, [] { return std::make_unique<TMemoryStream>(); });
}
BENCHMARK(BM_MemoryStream256MB)->Unit(benchmark::kMillisecond);

void BM_FileStream256MB(benchmark::State& state) {
  const std::string name = ProcessTempPath("quantrel-stream-bench.bin").string();
  WriteAndReadBack(state, [&] { return std::make_unique<TFileStream>(name, fmCreate); });
  std::filesystem::remove(name);
}
BENCHMARK(BM_FileStream256MB)->Unit(benchmark::kMillisecond);

}  // namespace
