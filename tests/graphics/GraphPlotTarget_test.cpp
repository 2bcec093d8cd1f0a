// A finished plot becoming a data set of a renderer: the graph cleared
// unless the plot appends, the 2D options, the palette, the presets, and
// the values taken over with the bounds adding them point by point gives.

#include "graphics/GraphPlotTarget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "graphics/PlotStyles.h"
#include "graphics/XGraph.h"
#include "graphics/XGraph3D.h"
#include "tests/Numbers.h"
#include "toolkit/gdi/Brush.h"
#include "toolkit/gdi/Pen.h"

namespace {

// Builds a new vector on each call, so no two plots share values. NaN entries are kept in their
// places, which lets a test put gaps into a series.
CountedPtr<IVector> Values(std::initializer_list<long double> values) {
  auto v = MakeCounted<TVector>();
  for (long double x : values) v->Append(x);
  return v;
}

// Sets only what every kind of plot needs. The caller fills in the vectors, matrices and axes its
// kind uses, before the plot is installed.
TPlot MakePlot(TPlotWindow window, TPlotKind kind, bool append = false, std::uint8_t style = 0) {
  TPlot plot;
  plot.Window = window;
  plot.Kind = kind;
  plot.Name = "p";
  plot.Append = append;
  plot.Style = style;
  return plot;
}

TPlot Series(std::initializer_list<long double> x, std::initializer_list<long double> y, bool append = false,
             std::uint8_t style = 0) {
  TPlot plot = MakePlot(pwGraph2D, pkSeries, append, style);
  plot.X = Values(x);
  plot.Y = Values(y);
  return plot;
}

// One cleared renderer for each kind of window. A test picks the one that matches its plot's
// Window, and gets fresh ones because the fixture is built anew for each test.
class GraphPlotTargetTest : public testing::Test {
protected:
  GraphPlotTargetTest() {
    graph.Clear();
    graph3D.Clear();
  }

  TXGraph graph;
  TXGraph3D graph3D;
};

// The palette entry follows the data set's place in the graph: the first plot takes entry 0 and
// the appended one entry 1. The third plot does not append, so it clears both and starts again at
// entry 0.
TEST_F(GraphPlotTargetTest, APlotClearsTheGraphUnlessItAppends) {
  TPlot first = Series({1}, {1});
  InstallPlot(graph, first);
  TPlot second = Series({2}, {2}, true);
  TXData* appended = InstallPlot(graph, second);
  ASSERT_EQ(graph.Count(), 2);
  EXPECT_EQ(appended, graph.GetItem(1));
  EXPECT_EQ(appended->Pen.Color, PenPalette[1]) << "the next palette entry";
  EXPECT_EQ(appended->Brush.Color, BrushPalette[1]);
  TPlot third = Series({3}, {3});
  InstallPlot(graph, third);
  ASSERT_EQ(graph.Count(), 1);
  EXPECT_EQ(graph.GetItem(0)->Pen.Color, PenPalette[0]);
}

TEST_F(GraphPlotTargetTest, TheSeriesHoldsThePlotsVectorsWithTheirBounds) {
  TPlot plot = Series({1, -2, NaN, 5}, {5, 7, 100, NaN}, false, 4);
  // Noted before the install, so that the check compares with the vector the plot brought,
  // whatever the install does to plot.X.
  const IVector* x = plot.X.get();
  auto& series = static_cast<TXSeries&>(*InstallPlot(graph, plot));
  EXPECT_EQ(series.X.get(), x) << "taken over, not copied";
  EXPECT_EQ(series.Name, "p");
  EXPECT_EQ(series.Count(), 4);
  // Reference bounds, built point by point from the same values. Only (1, 5) and (-2, 7) are
  // complete, so x runs from -2 to 1 and y from 5 to 7. The 100 and the last 5 have a NaN partner
  // and must not widen them.
  TXSeries added("added");
  for (int i = 0; i < 4; ++i) added.AddPoint(series.X->GetItem(i), series.Y->GetItem(i));
  EXPECT_EQ(series.Min, added.Min);
  EXPECT_EQ(series.Max, added.Max);
  EXPECT_EQ(series.Min, MakePoint3D(-2, 5, 1)) << "points with a gap stay out of the bounds";
  EXPECT_EQ(series.Opts.DrawKind, dkScatter) << "style psCircle";
  EXPECT_EQ(series.Pen.Width, 3);
}

// With acCoordSysMinorGrids each logarithmic axis gets its minor grid and each linear one loses
// it: 1 gives csLinLog with a grid in y only. With acCoordSys the grids stay as they were, and
// with acNone the plot's 0 is ignored and csLogLog remains.
TEST_F(GraphPlotTargetTest, AxesChangeTheCoordinateSystemAndTheMinorGridsAsAsked) {
  const struct {
    TAxesChange Change;
    std::uint8_t CoordSys;
    TCoordSys Expected;
    bool MinorX, MinorY;
  } cases[] = {
      {acCoordSysMinorGrids, 3, csLogLog, true, true},  {acCoordSysMinorGrids, 1, csLinLog, false, true},
      {acCoordSysMinorGrids, 2, csLogLin, true, false}, {acCoordSysMinorGrids, 0, csLinear, false, false},
      {acCoordSys, 4, csPolar, true, true},             {acNone, 0, csLogLog, true, true},
  };
  graph.Options.CoordSys = csLogLog;
  graph.Options.MinorGridX = graph.Options.MinorGridY = true;
  for (const auto& c : cases) {
    // Set again for each case, since the install before it may have changed them. Starting with
    // both grids on and csLogLog makes a setting that is kept differ from one that is reset to
    // linear.
    graph.Options.MinorGridX = graph.Options.MinorGridY = true;
    graph.Options.CoordSys = csLogLog;
    TPlot plot = Series({1}, {1});
    plot.Axes = c.Change;
    plot.CoordSys = c.CoordSys;
    InstallPlot(graph, plot);
    EXPECT_EQ(graph.Options.CoordSys, c.Expected) << int(c.Change) << " " << int(c.CoordSys);
    EXPECT_EQ(graph.Options.MinorGridX, c.MinorX) << int(c.Change) << " " << int(c.CoordSys);
    EXPECT_EQ(graph.Options.MinorGridY, c.MinorY) << int(c.Change) << " " << int(c.CoordSys);
  }
}

// Whatever its line style, an error plot draws error bars one pixel wide.
TEST_F(GraphPlotTargetTest, A3DSeriesIn2DIsAnErrorPlot) {
  // Style 6 is used in both windows to show that the window decides: in 2D it keeps its diamond
  // but becomes error bars with a thin pen, while in 3D it stays a scatter plot with a pen of 3.
  TPlot plot = MakePlot(pwGraph2D, pkSeries3D, false, 6);
  plot.X = Values({1, 2});
  plot.Y = Values({3, 4});
  plot.Z = Values({0.5, 0.25});
  auto& errors = static_cast<TXSeries3D&>(*InstallPlot(graph, plot));
  EXPECT_EQ(errors.Opts.DrawKind, dkErrors);
  EXPECT_EQ(errors.Pen.Width, 1);
  EXPECT_EQ(errors.Opts.Symbol, smDiamond);
  EXPECT_EQ(errors.Elems.size(), 2u);
  // The bounds cover the three values themselves, not the reach of the bars: y ends at 4 rather
  // than 4.25, and z at the larger error, 0.5.
  EXPECT_EQ(errors.Max, MakePoint3D(2, 4, 0.5));
  TPlot in3D = MakePlot(pwGraph3D, pkSeries3D, false, 6);
  in3D.X = Values({1});
  in3D.Y = Values({1});
  in3D.Z = Values({1});
  TXData* series = InstallPlot(graph3D, in3D);
  EXPECT_EQ(series->Opts.DrawKind, dkScatter);
  EXPECT_EQ(series->Pen.Width, 3);
}

TEST_F(GraphPlotTargetTest, EachMeshStyleHasItsPreset) {
  const struct {
    std::uint8_t Style;
    TDrawKind DrawKind;
    std::int32_t PenWidth;
    TShader Shader;
    TPenStyle PenStyle;
    TRenderer Renderer;
    TBrushStyle BrushStyle;
  } presets[] = {
      {0, dkSurface, 1, shHeightColour, psClear, rdGouraud, bsSolid},
      {1, dkScatter, 3, shHeightColour, psSolid, rdFlat, bsSolid},
      {2, dkSurface, 1, shColourHeight, psClear, rdGouraud, bsSolid},
      {3, dkContour, 1, shColourHeight, psSolid, rdFlat, bsClear},
  };
  for (const auto& preset : presets) {
    // Styles 0 and 1 are 3D presets and 2 and 3 are 2D ones, so the style also picks the renderer
    // the plot is installed in below.
    TPlot plot = MakePlot(preset.Style < 2 ? pwGraph3D : pwGraph2D, pkMesh, false, preset.Style);
    plot.X = Values({1, 2, 3});
    plot.Y = Values({10, 20});
    // Rows follow Y and columns follow X, so two y values and three x values need a 2 x 3 matrix.
    // The one height set, at row 1 and column 2, belongs to x = 3 and y = 20. The others are zero,
    // which gives z bounds of -4 to 0.
    plot.Heights = MakeCounted<TMatrix>(2, 3);
    plot.Heights->SetItem(1, 2, -4);
    TXData* data = preset.Style < 2 ? InstallPlot(graph3D, plot) : InstallPlot(graph, plot);
    auto& mesh = static_cast<TXMesh&>(*data);
    SCOPED_TRACE(int(preset.Style));
    EXPECT_EQ(mesh.Opts.DrawKind, preset.DrawKind);
    EXPECT_EQ(mesh.Pen.Width, preset.PenWidth);
    EXPECT_EQ(mesh.Opts.Shader, preset.Shader);
    EXPECT_EQ(mesh.Pen.Style, preset.PenStyle);
    EXPECT_EQ(mesh.Opts.Renderer, preset.Renderer);
    EXPECT_EQ(mesh.Brush.Style, preset.BrushStyle);
    EXPECT_EQ(mesh.XCount(), 3);
    EXPECT_EQ(mesh.YCount(), 2);
    EXPECT_EQ(mesh.GetPoint(1, 2), MakePoint3D(3, 20, -4));
    EXPECT_EQ(mesh.Min, MakePoint3D(1, 10, -4));
    EXPECT_EQ(mesh.Max, MakePoint3D(3, 20, 0));
  }
}

TEST_F(GraphPlotTargetTest, AFieldIsDrawnInASolidPenOfOnePixel) {
  TPlot plot = MakePlot(pwGraph2D, pkField);
  plot.X = Values({0, 1});
  plot.Y = Values({0, 1});
  plot.Z = Values({0, 0});
  plot.VX = Values({2, 0});
  plot.VY = Values({0, -3});
  plot.VZ = Values({0, 0});
  auto& field = static_cast<TXField&>(*InstallPlot(graph, plot));
  EXPECT_EQ(field.Pen.Style, psSolid);
  EXPECT_EQ(field.Pen.Width, 1);
  EXPECT_EQ(field.Count(), 2);
  // The arrow from (0, 0) by (2, 0) ends at (2, 0), and the one from (1, 1) by (0, -3) ends at (1,
  // -2). The starting points alone would give only 0 to 1 on both axes.
  EXPECT_EQ(field.Min, MakePoint3D(0, -2, 0)) << "the arrow tips are inside";
  EXPECT_EQ(field.Max, MakePoint3D(2, 1, 0));
}

TEST_F(GraphPlotTargetTest, AShapeTakesItsVerticesAndFacesAsGiven) {
  TPlot plot = MakePlot(pwGraph3D, pkShape);
  plot.X = Values({0, 1, 0});
  plot.Y = Values({0, 0, 1});
  plot.Z = Values({0, 0, 2});
  plot.Faces = MakeCounted<TMatrix>(2, 4);
  for (int c = 0; c < 3; ++c) plot.Faces->SetItem(0, c, c);
  // The first face is a triangle, with -1 in its unused fourth column.
  plot.Faces->SetItem(0, 3, -1);
  // An index far beyond the three vertices must arrive unchanged: installing a shape neither
  // rejects nor clamps its faces.
  plot.Faces->SetItem(1, 0, 2147483647);
  auto& shape = static_cast<TXShape&>(*InstallPlot(graph3D, plot));
  ASSERT_EQ(shape.VertexCount(), 3);
  EXPECT_EQ(shape.GetVertex(2), MakePoint3D(0, 1, 2));
  ASSERT_EQ(shape.FaceCount(), 2);
  EXPECT_EQ(shape.GetFace(0), (TXFace{0, 1, 2, -1}));
  EXPECT_EQ(shape.GetFace(1).V1, 2147483647);
  EXPECT_EQ(shape.Max, MakePoint3D(1, 1, 2));
}

TEST_F(GraphPlotTargetTest, TheTargetShowsTheWindowAfterThePlotIsIn) {
  int shown = 0;
  // The callback checks the graph while Show is still running, which proves the order: the plot
  // goes in first, then the window is shown. The counter is needed as well, because a callback
  // that never ran would fail no check of its own.
  auto target = MakeCounted<TGraphPlotTarget<TXGraph>>(graph, [&] {
    ++shown;
    EXPECT_EQ(graph.Count(), 1);
  });
  TPlot plot = Series({1, 2}, {3, 4});
  target->Show(plot);
  EXPECT_EQ(shown, 1);
}

}  // namespace
