// Saving pictures as metafiles: the EMF and the WMF of the 10^6-point sine
// plot, and the EMF of a 200 x 200 Gouraud surface, at 1920 x 1080, with
// the files' sizes.

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "bench/ProcessTempPath.h"
#include "graphics/XGraph.h"
#include "graphics/XGraph3D.h"
#include "tests/graphics/SamplePlots.h"

namespace {

// Each benchmark fills a graph of its own, then passes it to SaveRepeatedly, whose timed loop
// holds just the SaveToFile calls. Every iteration writes the same temporary path, so disk output
// is part of the measured time. After the loop the file is measured for the counter and removed.
const TRect PictureArea = Rect(0, 0, 1920, 1080);

template <class TRenderer>
void SaveRepeatedly(benchmark::State& state, TRenderer& graph, std::uint8_t format) {
  // The file name follows the number that also goes into ExportFormat: 2 gives .emf, anything else
  // .wmf.
  const std::string file =
      ProcessTempPath(format == 2 ? "quantrel-bench.emf" : "quantrel-bench.wmf").string();
  graph.Options.ExportFormat = format;
  for (auto _ : state) graph.SaveToFile(file, PictureArea);
  // Needs a finished save, since file_size throws when the file is absent. 2,500,000 bytes show as
  // 2.5.
  state.counters["file MB"] = double(std::filesystem::file_size(file)) / 1e6;
  std::filesystem::remove(file);
}

void FillMillionPointSine(TXGraph& graph) {
  graph.Clear();
  SamplePlots::UseCourier(graph);
  TXSeries& series = SamplePlots::AddSeries(graph, "sine", 0);
  for (int k = 0; k < 1000000; ++k) {
    // Dividing by 999999, not 1000000, puts the last point at the full period.
    const long double x = 6.283185307179586476925L * k / 999999;
    series.AddPoint(x, sinl(x));
  }
}

void BM_SaveMillionPointSineAsEmf(benchmark::State& state) {
  TXGraph graph;
  FillMillionPointSine(graph);
  SaveRepeatedly(state, graph, 2);
}
BENCHMARK(BM_SaveMillionPointSineAsEmf)->Unit(benchmark::kMillisecond);

void BM_SaveMillionPointSineAsWmf(benchmark::State& state) {
  TXGraph graph;
  FillMillionPointSine(graph);
  SaveRepeatedly(state, graph, 1);
}
BENCHMARK(BM_SaveMillionPointSineAsWmf)->Unit(benchmark::kMillisecond);

void BM_Save200x200GouraudSurfaceAsEmf(benchmark::State& state) {
  TXGraph3D graph;
  graph.Clear();
  auto& mesh = static_cast<TXMesh&>(*graph.AddData("surface", MeshKind));
  mesh.SetYCount(200);
  mesh.SetXCount(200);
  mesh.Opts.Renderer = rdGouraud;
  mesh.Opts.Shader = shHeightColourLight;
  for (int i = 0; i < 200; ++i)
    for (int j = 0; j < 200; ++j) {
      // Indices 0 and 199 map to -4.975 and 4.975, in steps of 0.05.
      const long double x = (j - 99.5L) / 20, y = (i - 99.5L) / 20;
      mesh.SetPoint(i, j, MakePoint3D(x, y, sinl(x * x + y * y) / (1 + x * x + y * y)));
    }
  SaveRepeatedly(state, graph, 2);
}
BENCHMARK(BM_Save200x200GouraudSurfaceAsEmf)->Unit(benchmark::kMillisecond);

}  // namespace
