// Plotting routines up to the painted graph: each call goes through the 2D
// window's target into a renderer, which then paints 1024 x 768 pixels as
// the window's ShowGraph does; the paint alone is measured beside it. The
// 3D surface plot goes up to its built scene, the 3D scatter up to its
// painted picture.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/MessageChannel.h"
#include "engine/Variant.h"
#include "engine/XBuilder.h"
#include "graphics/GraphPlotTarget.h"
#include "graphics/XGraph.h"
#include "graphics/XGraph3D.h"
#include "libraries/StandardLibraries.h"
#include "tests/graphics/SamplePlots.h"
#include "toolkit/gdi/Bitmap.h"
#include "toolkit/gdi/Canvas.h"

namespace {

// Script lines are evaluated by a real engine, and the plot targets registered by TPlottedGraph
// carry the result into its graphs. The callback given to each target then paints the 2D graph, or
// builds or paints the 3D one, on an in-memory bitmap. Because this happens during Evaluate, a
// timed line covers computing the samples, storing them and drawing. Data preparation runs as a
// separate line before the timed loop.
constexpr int Width = 1024;
constexpr int Height = 768;

// Keep one instance alive at a time: the plot targets are set through free functions, so a second
// instance would replace the first one's targets, and its destructor would clear them.
class TPlottedGraph {
public:
  TPlottedGraph() : window_(Width, Height, pf32bit) {
    SetMessageSink(nullptr);
    SamplePlots::UseCourier(graph_);
    SetPlotTarget(pwGraph2D, MakeCounted<TGraphPlotTarget<TXGraph>>(graph_, [this] { Paint(); }));
    // The flag is read when the callback runs, not when it is registered, so Paint3D() can still
    // switch the mode after construction.
    SetPlotTarget(pwGraph3D, MakeCounted<TGraphPlotTarget<TXGraph3D>>(graph3D_, [this] {
                    if (paint3D_)
                      graph3D_.PaintTo(window_.Canvas(), Rect(0, 0, Width, Height));
                    else
                      BuildScene();
                  }));
    engine_->SetOption(0, true);
    // These names are what the benchmark lines refer to. Prepare fills X with 1..n and Y with a
    // sine that repeats about every 6,283 points. In Prepare3D, n = 100000 takes t from 0.001 to
    // 100, so the factor on X grows from about 1 to 3 and the scatter widens.
    engine_->CompileText(
        "library Sampled;\n"
        "var X, Y, Z : Vector;\n"
        "function f(x : Real) : Real; begin Result := x * Sin(x) end;\n"
        "procedure Prepare(n : Integer);\n"
        "var i : Integer;\n"
        "begin\n"
        "  SetLength(X, n); SetLength(Y, n);\n"
        "  for i := 1 to n do begin X[i] := i; Y[i] := Sin(i / 1000) end\n"
        "end;\n"
        "procedure Prepare3D(n : Integer);\n"
        "var i : Integer; t : Real;\n"
        "begin\n"
        "  SetLength(X, n); SetLength(Y, n); SetLength(Z, n);\n"
        "  for i := 1 to n do begin\n"
        "    t := i / 1000; X[i] := Cos(t * 7) * (1 + t / 50); Y[i] := Sin(t * 5); Z[i] := Sin(t * 3)\n"
        "  end\n"
        "end;\n"
        "end.");
  }
  // The callbacks capture this and the targets were given the member graphs, so both must be
  // unregistered before the members go away.
  ~TPlottedGraph() {
    SetPlotTarget(pwGraph2D, nullptr);
    SetPlotTarget(pwGraph3D, nullptr);
  }

  // The value of the line is dropped; what counts is the plot it leaves in graph_ or graph3D_.
  void Evaluate(const std::string& line) {
    TVariant value;
    engine_->Evaluate(line, false, false, -1, value);
  }
  void Run(benchmark::State& state, const std::string& line) {
    for (auto _ : state) {
      Evaluate(line);
      if (graph_.Count() + graph3D_.Count() == 0) state.SkipWithError(("no plot from " + line).c_str());
    }
  }
  // Serves both as the 2D target's callback and as the directly timed call in BM_PaintOfThePlot.
  void Paint() { graph_.PaintTo(window_.Canvas(), Rect(0, 0, Width, Height)); }
  // The 3D window's picture painted after each plot, not only its scene built.
  void Paint3D() { paint3D_ = true; }
  void BuildScene() {
    TRect area = Rect(0, 0, Width, Height);
    graph3D_.Build(window_.Canvas(), area);
  }

private:
  TXGraph graph_;
  TXGraph3D graph3D_;
  TBitmap window_;
  bool paint3D_ = false;
  // Declared last, so it is released first, while the graphs and the bitmap still exist.
  CountedPtr<TXBuilder> engine_ = MakeCounted<TXBuilder>(StandardCatalogues());
};

void BM_PlotScriptFunctionPainted(benchmark::State& state) {
  TPlottedGraph graph;
  // f comes from the compiled text above, so this includes running script code for the samples,
  // unlike the plain Sin below.
  graph.Run(state, "Plot(f, {0, 6.2831853, 1000000})");
}
BENCHMARK(BM_PlotScriptFunctionPainted)->Unit(benchmark::kMillisecond);

void BM_PlotSinPainted(benchmark::State& state) {
  TPlottedGraph graph;
  graph.Run(state, "Plot(Sin, {0, 6.2831853, 1000000})");
}
BENCHMARK(BM_PlotSinPainted)->Unit(benchmark::kMillisecond);

// The paint of the 10^6-point plot alone.
void BM_PaintOfThePlot(benchmark::State& state) {
  TPlottedGraph graph;
  // Plotting once ahead of the loop leaves the points in graph_, so each pass paints the same
  // content.
  graph.Evaluate("Plot(f, {0, 6.2831853, 1000000})");
  for (auto _ : state) graph.Paint();
}
BENCHMARK(BM_PaintOfThePlot)->Unit(benchmark::kMillisecond);

// The style is spliced into the script line as text: "psStem" gives PlotData(X, Y, FALSE, psStem).
// It must therefore be a name the script engine knows, not a C++ constant.
void BM_PlotDataPainted(benchmark::State& state, const char* style) {
  TPlottedGraph graph;
  graph.Evaluate("Prepare(1000000)");
  graph.Run(state, std::string("PlotData(X, Y, FALSE, ") + style + ")");
}
BENCHMARK_CAPTURE(BM_PlotDataPainted, psLine, "psLine")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlotDataPainted, psCross, "psCross")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlotDataPainted, psCircle, "psCircle")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlotDataPainted, psSquare, "psSquare")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlotDataPainted, psDiamond, "psDiamond")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlotDataPainted, psStem, "psStem")->Unit(benchmark::kMillisecond);

// 10^5 points of a 3D scatter, each marker filled with its height's shade.
void BM_PlotData3DPainted(benchmark::State& state, const char* style) {
  TPlottedGraph graph;
  graph.Evaluate("Prepare3D(100000)");
  // Must come before Run, or the callback would stop at the built scene.
  graph.Paint3D();
  graph.Run(state, std::string("PlotData3D(X, Y, Z, FALSE, ") + style + ")");
}
BENCHMARK_CAPTURE(BM_PlotData3DPainted, psCross, "psCross")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlotData3DPainted, psCircle, "psCircle")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlotData3DPainted, psSquare, "psSquare")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlotData3DPainted, psDiamond, "psDiamond")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlotData3DPainted, psStem, "psStem")->Unit(benchmark::kMillisecond);

void BM_Plot3DHypotScene(benchmark::State& state) {
  TPlottedGraph graph;
  // Paint3D() is not called here, so each plot ends with BuildScene and no picture is painted.
  graph.Run(state, "Plot3D(Hypot, {-1, 1, 200}, {-1, 1, 200})");
}
BENCHMARK(BM_Plot3DHypotScene)->Unit(benchmark::kMillisecond);

}  // namespace
