// The plotting routines of SysPlots, run by the engine into renderers of
// the test's own through the graph windows' targets: what each plot
// becomes, and what sampling does with routines that fail, fault, abort,
// plot themselves or see the graph cleared under them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/RunFlags.h"
#include "engine/RunState.h"
#include "engine/Variant.h"
#include "engine/XBuilder.h"
#include "graphics/GraphPlotTarget.h"
#include "graphics/PlotStyles.h"
#include "graphics/ScaleTicks.h"
#include "graphics/XGraph.h"
#include "graphics/XGraph3D.h"
#include "libraries/ArrayArgs.h"
#include "libraries/StandardLibraries.h"
#include "tests/Numbers.h"
#include "tests/engine/KindsFixture.h"
#include "tests/graphics/SamplePlots.h"
#include "tests/toolkit/Pixels.h"
#include "toolkit/gdi/Bitmap.h"
#include "toolkit/gdi/Brush.h"
#include "toolkit/gdi/Canvas.h"
#include "toolkit/gdi/Pen.h"

namespace {

// Routines to plot; Calls counts the runs of Square.
constexpr const char* Routines = R"(library Plotted;
var Calls : Integer;
function Square(x : Real) : Real; begin Calls := Calls + 1; Result := x * x end;
function U(t : Real) : Real; begin Result := t end;
function V(t : Real) : Real; begin Result := 2 * t end;
function Root(x : Real) : Real; begin Result := Sqrt(x) end;
function Huge(x : Real) : Real; begin Result := Round(x * 1e20) end;
function Plane(x, y : Real) : Real; begin Result := x + y end;
function Huge2(x, y : Real) : Real; begin Result := Round(x * 1e20) + y end;
function Recip(x : Real) : Real; begin Result := 1 / x end;
function Scaled(x : Real) : Real; begin Result := x * 1E282 end;
function Recip2(x, y : Real) : Real; begin Result := 1 / (x * y) end;
function LnXY(x, y : Real) : Real; begin Result := Ln(x * y) end;
function Replotting(x : Real) : Real; begin PlotData({1, 2}, {1, 4}); Result := x end;
end.)";

// A console line goes through Engine, which runs the built-in routine; the plot lands in Graph or
// Graph3D through the registered targets, and the messages land in Sink. The targets, sink and
// message pump are set by free functions outside the fixture, so the constructor and destructor
// must stay a matching pair.
class PlotRoutines : public testing::Test {
protected:
  PlotRoutines() {
    // The sink is set before the compilation below, since the failure message there reads the
    // compiler's errors from it.
    SetMessageSink(Sink);
    // The renderers start with default content; cleared, they let the tests count their own plots
    // from 0.
    Graph.Clear();
    Graph3D.Clear();
    // The callbacks count how often a plot shows its window. They capture this, so the targets
    // must be taken away before the fixture dies.
    SetPlotTarget(pwGraph2D, MakeCounted<TGraphPlotTarget<TXGraph>>(Graph, [this] { ++Shown2D; }));
    SetPlotTarget(pwGraph3D, MakeCounted<TGraphPlotTarget<TXGraph3D>>(Graph3D, [this] { ++Shown3D; }));
    EXPECT_TRUE(Engine.CompileText(Routines)) << Errors();
    Engine.SetOption(0, true);
  }
  ~PlotRoutines() override {
    // Removing the pump here too covers an evaluation that throws before the test reaches its own
    // removal; the pump's lambda would otherwise refer to a dead stack frame.
    SetMessagePump(nullptr);
    SetPlotTarget(pwGraph2D, nullptr);
    SetPlotTarget(pwGraph3D, nullptr);
    SetMessageSink(nullptr);
  }

  // Evaluates a console line; the lines it wrote are in Sink.
  void Eval(const std::string& line) {
    // Emptied at each call, so a test sees the messages of its last line alone and must check one
    // line's errors before evaluating the next.
    Sink->Lines.clear();
    TVariant value;
    Engine.Evaluate(line, false, true, -1, value);
  }
  // Joins the texts of one kind with a bar, so two faults read "a|b"; with no line of that kind
  // the result is empty, which is how the tests check for no errors.
  std::string Lines(std::uint8_t kind) const {
    std::string text;
    for (const TLine& line : Sink->Lines)
      if (line.Kind == kind) text += (text.empty() ? "" : "|") + line.Text;
    return text;
  }
  std::string Errors() const { return Lines(lkError); }
  // Evaluates line with Ctrl+F9 pressed as soon as the built-in routine
  // lets messages through.
  void EvalAbortingIn(const char* routine, const std::string& line) {
    // The pump is called in the middle of the evaluation, so Busy tells whether the routine has
    // been entered yet, and AbortFlag keeps a later call of the pump from aborting a second time.
    TFunc* func = Engine.Funcs().Find(routine);
    // A failed assertion leaves this helper alone; the calling test goes on with whatever Sink
    // held before.
    ASSERT_NE(func, nullptr) << routine;
    SetMessagePump([&] {
      if (func->Busy() && !AbortFlag) Engine.Abort();
    });
    Eval(line);
    // The lambda holds the local func by reference, so it must be gone before this method returns.
    SetMessagePump(nullptr);
  }
  // Reads the script variable that Square raises at each run. It goes through Eval and so empties
  // Sink: check the messages of a plot before asking for the count.
  std::int64_t Calls() {
    Eval("Calls");
    return static_cast<TBaseVar*>(Engine.FindVariable("Calls"))->GetValue().AsInt();
  }

  // The casts here and in the two methods below are unchecked: the caller must know that the item
  // exists and is of that class, which is why tests assert the count first.
  TXSeries& Series(int i = 0) { return static_cast<TXSeries&>(*Graph.GetItem(i)); }
  TXSeries3D& Series3D(TXData* data) { return static_cast<TXSeries3D&>(*data); }
  TXMesh& Mesh(TXData* data) { return static_cast<TXMesh&>(*data); }
  // A plain copy that EXPECT_EQ can compare and print. A NaN is unequal even to itself, so gaps
  // have to be tested with isnan instead.
  static std::vector<long double> Values(const IVector& v) {
    std::vector<long double> values;
    for (std::int64_t i = 0; i < v.GetSize(); ++i) values.push_back(v.GetItem(i));
    return values;
  }
  // The values 1 to n times the scale: Counting(5, 2) is 2, 4, 6, 8, 10. This is what the plots
  // put in place of an empty coordinate array.
  static std::vector<long double> Counting(int n, long double scale = 1) {
    std::vector<long double> values;
    for (int k = 1; k <= n; ++k) values.push_back(k * scale);
    return values;
  }

  // Runs the routine on arguments set past the compiler, as no script can
  // set them (an enumeration ordinal out of its range, a NaN count).
  bool ExecuteBound(const char* routine, const std::function<void(TFunc&)>& bind) {
    Sink->Lines.clear();
    TFunc* func = Engine.Funcs().Find(routine);
    // The order matters: the call is begun, then bind sets its arguments, then the routine is
    // executed on them. The position 1:1 handed over here is the "[1:1]" in the expected error
    // texts.
    TFuncCall call(*func);
    EXPECT_TRUE(call.Begin({1, 1}, {}));
    bind(*func);
    return func->Execute({1, 1});
  }
  // Puts the routine into a temporary variable of the argument's own function kind, because an
  // argument is assigned from a variable and not from a bare routine.
  static void BindRoutine(TFunc& func, int arg, TFunc* routine) {
    TFuncVar holder("", static_cast<TFuncKind*>(func.ArgKind(arg)), true, routine, nullptr);
    func.Arg(arg)->Assign(holder, false);
  }
  static void BindReals(TFunc& func, int arg, std::initializer_list<long double> reals) {
    SetReals(ArrArg(func, arg), std::vector<long double>(reals));
  }

  CountedPtr<TRecordingSink> Sink = MakeCounted<TRecordingSink>();
  TXGraph Graph;
  TXGraph3D Graph3D;
  // Raised by the targets' callbacks. The table test sets both back to 0 for each case; elsewhere
  // they count from the start of the test.
  int Shown2D = 0;
  int Shown3D = 0;
  // Declared last and therefore destroyed first, while the sink and both graphs still exist.
  TXBuilder Engine{StandardCatalogues()};
};

// Each case evaluates its lines in order on cleared graphs and then checks what the last one left.
// Earlier lines set up a state, such as log-log axes, that the last plot must either reset or
// keep.
TEST_F(PlotRoutines, PlotsAsTheirRoutinesDescribeThem) {
  const struct {
    std::vector<const char*> Lines;
    std::function<void()> Check;
  } cases[] = {
      {{"Plot(Sin, {0, 1}, TRUE, psCircle, atLogLog)", "Plot(Square, {0, 6.3})"},
       [&] {
         // The second plot lacks the TRUE that adds to a graph, so the sine is gone, and with it
         // the circles and log-log axes it had asked for.
         ASSERT_EQ(Graph.Count(), 1) << "cleared first";
         TXSeries& f = Series();
         EXPECT_EQ(f.Name, "Square");
         ASSERT_EQ(f.Count(), 300);
         EXPECT_EQ(f.X->GetItem(0), 0);
         // Without a count in the range there are 300 samples, hence 299 steps of 6.3/299: index 0
         // is x = 0 and index 299 is x = 6.3.
         EXPECT_NEAR(f.X->GetItem(299), 6.3L, 1e-15L) << "both ends included";
         EXPECT_NEAR(f.Y->GetItem(299), 6.3L * 6.3L, 1e-14L);
         EXPECT_EQ(f.Opts.DrawKind, dkLine);
         EXPECT_EQ(f.Pen.Style, psSolid);
         EXPECT_EQ(Graph.Options.CoordSys, csLinear);
         EXPECT_FALSE(Graph.Options.MinorGridX || Graph.Options.MinorGridY);
       }},
      {{"Plot(Square, {0, 1, 3})", "Plot(Sin, {0, 1, 3}, TRUE)"},
       [&] {
         // TRUE as third argument keeps the first plot, and the new series takes the palette
         // colours of its position, index 1.
         ASSERT_EQ(Graph.Count(), 2);
         EXPECT_EQ(Series(1).Name, "Sin");
         EXPECT_EQ(Series(1).Pen.Color, PenPalette[1]);
         EXPECT_EQ(Series(1).Brush.Color, BrushPalette[1]);
       }},
      {{"Plot(Square, {1, 10}, FALSE, psCircle, atLogLog)"},
       [&] {
         EXPECT_EQ(Graph.Options.CoordSys, csLogLog);
         EXPECT_TRUE(Graph.Options.MinorGridX && Graph.Options.MinorGridY);
         EXPECT_EQ(Series().Opts.DrawKind, dkScatter);
       }},
      {{"Plot(Square, {1, 10}, FALSE, psCircle, atLogLog)", "PlotData({1, 2}, {3, 4})"},
       [&] {
         EXPECT_EQ(Graph.Options.CoordSys, csLinear);
         EXPECT_FALSE(Graph.Options.MinorGridX || Graph.Options.MinorGridY);
         EXPECT_EQ(Series().Name, "2D Data");
         EXPECT_EQ(Series().Opts.Symbol, smCircle) << "psCircle by default";
       }},
      {{"PlotParam(U, V, {0, 6.3})"},
       [&] {
         EXPECT_EQ(Series().Name, "V vs U");
         // V doubles its parameter, so the last sample, at t = 6.3, is 12.6.
         EXPECT_NEAR(Series().Y->GetItem(299), 12.6L, 1e-15L);
       }},
      {{"PlotParam3D(U, V, Square, {0, 1, 3})"},
       [&] {
         TXSeries3D& s = Series3D(Graph3D.GetItem(0));
         EXPECT_EQ(s.Name, "Square vs V and U");
         // Three samples of 0 to 1 are t = 0, 0.5 and 1, whose squares go to Z.
         EXPECT_EQ(Values(*s.Z), (std::vector<long double>{0, 0.25, 1}));
       }},
      {{"PlotData({}, {5, 6, 7}, FALSE, psBar)"},
       [&] {
         EXPECT_EQ(Values(*Series().X), Counting(3));
         EXPECT_EQ(Series().Opts.DrawKind, dkBars);
       }},
      {{"PlotData({}, {})"}, [&] { EXPECT_EQ(Series().Count(), 0) << "an empty series, shown"; }},
      {{"PlotData3D({2, 4, 6, 8, 10}, {}, {})"},
       [&] {
         TXSeries3D& s = Series3D(Graph3D.GetItem(0));
         EXPECT_EQ(s.Name, "3D Data");
         // With X alone given, the empty Y and Z both become 1 to 5. The next case gives Y as
         // well, and then the empty Z becomes zeros instead.
         EXPECT_EQ(Values(*s.X), Counting(5, 2));
         EXPECT_EQ(Values(*s.Y), Counting(5));
         EXPECT_EQ(Values(*s.Z), Counting(5));
       }},
      {{"PlotData3D({2, 4, 6, 8, 10}, {1, 2, 3, 4, 5}, {})"},
       [&] { EXPECT_EQ(Values(*Series3D(Graph3D.GetItem(0)).Z), std::vector<long double>(5, 0)); }},
      {{"PlotData3D({1, 2}, {3, 4}, {5, 6}, FALSE, psBar)"},
       [&] {
         // A style that this plot does not draw is replaced with a warning and not refused, so the
         // loop's check for errors still passes and the line is plotted.
         EXPECT_EQ(Lines(lkWarning), "Line style has been changed to pLine");
         EXPECT_EQ(Graph3D.GetItem(0)->Opts.DrawKind, dkLine);
       }},
      {{"PlotErrors({1, 2}, {3, 4}, {0.1, 0.2}, FALSE, psStem)"},
       [&] {
         EXPECT_EQ(Lines(lkWarning), "Line style has been changed to psLine");
         EXPECT_EQ(Graph.GetItem(0)->Opts.DrawKind, dkErrors);
       }},
      {{"Plot(Square, {1, 10}, FALSE, psLine, atLogLog)", "PlotErrors({}, {3, 4, 5}, {})"},
       [&] {
         // An error plot is a 3D series inside the 2D graph, with the size of the error in Z.
         // Missing X values count up from 1 and missing errors are 0.
         TXSeries3D& s = Series3D(Graph.GetItem(0));
         EXPECT_EQ(s.Name, "Error plot");
         EXPECT_EQ(Values(*s.X), Counting(3));
         EXPECT_EQ(Values(*s.Z), std::vector<long double>(3, 0));
         EXPECT_EQ(s.Pen.Width, 1);
         // The axes return to linear here although the minor grids stay; PlotData above resets
         // both.
         EXPECT_EQ(Graph.Options.CoordSys, csLinear);
         EXPECT_TRUE(Graph.Options.MinorGridX) << "left as they were";
       }},
      {{"Plot3D(Hypot, {-1, 1}, {-1, 1})"},
       [&] {
         TXMesh& m = Mesh(Graph3D.GetItem(0));
         EXPECT_EQ(m.Name, "Hypot");
         // Without counts a surface has 40 points along each axis, so index 39 is the far end of
         // the range.
         EXPECT_EQ(m.XCount(), 40);
         EXPECT_EQ(m.YCount(), 40);
         EXPECT_EQ(m.Opts.Renderer, rdGouraud);
         EXPECT_EQ(m.Opts.Shader, shHeightColour);
         EXPECT_EQ(m.X->GetItem(0), -1);
         EXPECT_EQ(m.Y->GetItem(39), 1);
         // Z is addressed by row (Y) and then column (X): row 39, column 0 is y = 1, x = -1, where
         // Hypot gives the root of 2.
         EXPECT_NEAR(m.Z->GetItem(39, 0), sqrtl(2), 1e-18L);
         EXPECT_EQ(Shown2D, 0);
       }},
      {{"Plot(Square, {1, 10}, FALSE, psLine, atLogLog)", "Plot3D(Plane, {0, 1, 3}, {0, 2, 2}, FALSE, msContour)"},
       [&] {
         TXMesh& m = Mesh(Graph.GetItem(0));
         EXPECT_EQ(m.Opts.DrawKind, dkContour);
         EXPECT_EQ(m.Brush.Style, bsClear);
         // X is sampled at 0, 0.5, 1 and Y at 0, 2. Row 1, column 2 is therefore x = 1, y = 2, and
         // Plane adds them to 3.
         EXPECT_EQ(m.GetPoint(1, 2), MakePoint3D(1, 2, 3));
         EXPECT_EQ(Graph.Options.CoordSys, csLogLog) << "left as it was";
       }},
      {{"PlotMesh({{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}}, {}, {})"},
       [&] {
         TXMesh& m = Mesh(Graph3D.GetItem(0));
         EXPECT_EQ(m.Name, "3D Data");
         // Three rows of four values: the columns run along X, so X counts to 4 and Y to 3. Row 2,
         // column 3 is then the point (4, 3) with the value 12.
         EXPECT_EQ(Values(*m.X), Counting(4));
         EXPECT_EQ(Values(*m.Y), Counting(3));
         EXPECT_EQ(m.GetPoint(2, 3), MakePoint3D(4, 3, 12));
       }},
      {{"Peaks := MatZero(2, 2)", "PlotMesh(Peaks, {0.1, 0.2}, {}, FALSE, msHeights)"},
       [&] {
         TXMesh& m = Mesh(Graph.GetItem(0));
         EXPECT_EQ(m.Name, "Peaks") << "the variable passed names the mesh";
         // The literal 0.1 is a double and widening it keeps its rounding; 0.1L would be a
         // different number and the comparison would fail.
         EXPECT_EQ(m.X->GetItem(0), static_cast<long double>(0.1)) << "x passes through a double";
       }},
      {{"PlotField({0, 1}, {0, 1}, {1, 1}, {0, 0}, FALSE, atLogLog)"},
       [&] {
         EXPECT_EQ(Graph.GetItem(0)->Name, "2D Field");
         EXPECT_EQ(Graph.Options.CoordSys, csLogLog);
         EXPECT_TRUE(Graph.Options.MinorGridX && Graph.Options.MinorGridY) << "minor grids untouched";
       }},
      {{"PlotField3D({0}, {0}, {0}, {1}, {2}, {3})"},
       [&] {
         EXPECT_EQ(Graph3D.GetItem(0)->Name, "3D Field");
         // The vector (1, 2, 3) starts at the origin, so the bounds must take in its tip and not
         // just its foot.
         EXPECT_EQ(Graph3D.GetItem(0)->Max, MakePoint3D(1, 2, 3));
       }},
      {{"Vs := {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}", "Fs := {{0, 1, 2}, {0.5, 1.5, 2.5}, {1e12, -1e12, 2}}",
        "PlotShape(Vs, Fs)"},
       [&] {
         auto& shape = static_cast<TXShape&>(*Graph3D.GetItem(0));
         EXPECT_EQ(shape.VertexCount(), 3);
         EXPECT_EQ(shape.GetFace(0), (TXFace{0, 1, 2, -1})) << "three columns make triangles";
         // The row 0.5, 1.5, 2.5 becomes 0, 2, 2: each half goes to the even neighbour.
         EXPECT_EQ(shape.GetFace(1), (TXFace{0, 2, 2, -1})) << "rounded half to even";
         // 1e12 and -1e12 are held at the ends of the 32-bit range, though the shape has just
         // three vertices. The lowest value is written as a difference because 2147483648 does not
         // fit an int.
         EXPECT_EQ(shape.GetFace(2), (TXFace{2147483647, -2147483647 - 1, 2, -1})) << "kept within 32 bits";
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Lines.back());
    Shown2D = Shown3D = 0;
    Graph.Clear();
    Graph3D.Clear();
    // Switched on before each case, so that a check finding the minor grids off proves the plot
    // did it, and one finding them on proves they were left alone.
    Graph.Options.MinorGridX = Graph.Options.MinorGridY = true;
    for (const char* line : c.Lines) {
      Eval(line);
      // Checked after each line, because the next Eval empties the sink. The warnings of the last
      // line are still there when Check runs.
      EXPECT_EQ(Errors(), "") << line;
    }
    c.Check();
  }
}

TEST_F(PlotRoutines, EachPlotShowsItsWindowOnce) {
  Eval("PlotData({1}, {2})");
  // One x against two y values: this line must not show the window, so Shown2D stays at the 1 of
  // the line before.
  Eval("PlotData({1}, {2, 3})");
  Eval("Vs := {{0, 0, 0}}");
  // The single row serves both as the vertex (0, 0, 0) and as a face naming vertex 0 three times.
  Eval("PlotShape(Vs, Vs)");
  EXPECT_EQ(Shown2D, 1);
  EXPECT_EQ(Shown3D, 1);
}

// The canonical sine of the renderer's tests is what a program plots.
TEST_F(PlotRoutines, AProgramsPlotIsTheCanonicalSineBitForBit) {
  // For a program, CompileText also runs it: the plot is in Graph afterwards without any Eval. The
  // routine must be called f, since the name of the series is compared too.
  ASSERT_TRUE(Engine.CompileText("program Sine;\n"
                                 "function f(x : real) : real;\n"
                                 "begin\n"
                                 "  Result := Sin(x)\n"
                                 "end;\n"
                                 "begin\n"
                                 "  Plot(f, {0, 6.2831853})\n"
                                 "end."))
      << Errors();
  TXGraph canonical;
  const TXSeries& expected = SamplePlots::CanonicalSine(canonical);
  ASSERT_EQ(Graph.Count(), 1);
  const TXSeries& plotted = Series();
  EXPECT_EQ(plotted.Name, expected.Name);
  EXPECT_TRUE(plotted.X->Equals(*expected.X));
  EXPECT_TRUE(plotted.Y->Equals(*expected.Y));
  EXPECT_EQ(plotted.Min, expected.Min);
  EXPECT_EQ(plotted.Max, expected.Max);
  // Both graphs get the same font settings, so that the labels cannot make the two pictures
  // differ.
  SamplePlots::UseCourier(Graph);
  SamplePlots::UseCourier(canonical);
  TBitmap painted(640, 480, pf32bit), fixture(640, 480, pf32bit);
  ASSERT_TRUE(Graph.PaintTo(painted.Canvas(), Rect(0, 0, 640, 480)));
  ASSERT_TRUE(canonical.PaintTo(fixture.Canvas(), Rect(0, 0, 640, 480)));
  EXPECT_TRUE(SamePixels(*painted.Handle(), *fixture.Handle()));
}

// A lowest value a residue above -1 (a sine's samples miss its minimum by
// 4E-12) still gets the ticks -1, -0.75, ... with an exact 0.
TEST_F(PlotRoutines, ValuesNearRoundOnesAreLabelledWithTheRoundOnes) {
  for (const char* line : {"PlotData({1, 2, 3}, {-0.99999999999, 0.5, 1}, FALSE, psLine)",
                           "Plot(Sin, {0, 1000, 1000000})"}) {
    Graph.Clear();
    Eval(line);
    ASSERT_EQ(Graph.Count(), 1) << Errors();
    SamplePlots::UseCourier(Graph);
    TBitmap painted(640, 480, pf32bit);
    ASSERT_TRUE(Graph.PaintTo(painted.Canvas(), Rect(0, 0, 640, 480)));
    std::string labels;
    // The ticks are rebuilt from the limits and step that stand after the paint, and put into
    // words by the graph's own formatting.
    for (const TScaleTick& tick : ScaleTicks(Graph.DataMin.Y, Graph.DataMax.Y, Graph.Step.Y, false))
      labels += Graph.FormatTick(tick.Value) + " ";
    EXPECT_EQ(labels, "-1 -0.75 -0.5 -0.25 0 0.25 0.5 0.75 1 ") << line;
  }
}

// The ticks are whole multiples of their step: the zero tick of a scale
// across zero reads 0 however large the values around it, in both windows.
TEST_F(PlotRoutines, TheZeroTickReadsZeroAtAnyMagnitude) {
  // Counts labels that are exactly "0"; a "-0" or a tiny remainder in its place would not match
  // and would make the count 0.
  const auto zeroLabels = [](const std::vector<std::string>& labels) {
    return std::count(labels.begin(), labels.end(), "0");
  };
  // The first plot reaches about 150 on both sides of zero, its samples nearest zero being at
  // 1/150; the second reaches 1E282.
  for (const char* line : {"Plot(Recip, {-1, 1, 301})", "Plot(Scaled, {-1, 1})"}) {
    Eval(line);
    ASSERT_EQ(Graph.Count(), 1) << Errors();
    TBitmap painted(640, 480, pf32bit);
    ASSERT_TRUE(Graph.PaintTo(painted.Canvas(), Rect(0, 0, 640, 480)));
    std::vector<std::string> labels;
    for (const TScaleTick& tick : ScaleTicks(Graph.DataMin.Y, Graph.DataMax.Y, Graph.Step.Y, false))
      labels.push_back(Graph.FormatTick(tick.Value));
    EXPECT_EQ(zeroLabels(labels), 1) << line << ": " << testing::PrintToString(labels);
  }
  // With 41 points the step is 0.05, so the largest values are about 1 / (0.05 * 0.05) = 400, of
  // either sign.
  Eval("Plot3D(Recip2, {-1, 1, 41}, {-1, 1, 41})");
  ASSERT_EQ(Graph3D.Count(), 1);
  TBitmap painted(640, 480, pf32bit);
  ASSERT_TRUE(Graph3D.PaintTo(painted.Canvas(), Rect(0, 0, 640, 480)));
  // Asserted before the ticks are read through it, so a missing axis ends the test instead of
  // crashing it.
  ASSERT_TRUE(Graph3D.AxisZ);
  std::vector<std::string> labels;
  for (long double z : Graph3D.AxisZ->Ticks) labels.push_back(Graph3D.FormatLabel(z));
  EXPECT_EQ(zeroLabels(labels), 1) << testing::PrintToString(labels);
}

// The sample of 1/x at -1/150 lies a rounding below -150: the automatic
// scale holds it, as it holds the one at 150, so both branches are drawn.
TEST_F(PlotRoutines, TheAutomaticScaleHoldsEveryDataPoint) {
  Eval("Plot(Recip, {-1, 1, 301})");
  ASSERT_EQ(Graph.Count(), 1) << Errors();
  TBitmap painted(640, 480, pf32bit);
  ASSERT_TRUE(Graph.PaintTo(painted.Canvas(), Rect(0, 0, 640, 480)));
  // Guards the premise: if rounding did not put this sample below -150, the comparisons that
  // follow would prove nothing about the edge case.
  EXPECT_LT(Series().Min.Y, -150) << "the sample below -150";
  EXPECT_LE(Graph.DataMin.Y, Series().Min.Y);
  EXPECT_GE(Graph.DataMax.Y, Series().Max.Y);
  EXPECT_EQ(Graph.DataMin.Y, -Graph.DataMax.Y) << "the branches are alike";
  Eval("Plot3D(Recip2, {-1, 1, 41}, {-1, 1, 41})");
  ASSERT_EQ(Graph3D.Count(), 1);
  ASSERT_TRUE(Graph3D.PaintTo(painted.Canvas(), Rect(0, 0, 640, 480)));
  const TXData& surface = *Graph3D.Items.front();
  EXPECT_LE(Graph3D.DataMin.Z, surface.Min.Z);
  EXPECT_GE(Graph3D.DataMax.Z, surface.Max.Z);
}

// A 300-sample curve is a run of segments a few pixels long: a dashed or
// dotted pen keeps its pattern along the run, so the curve has gaps, and
// they are transparent.
TEST_F(PlotRoutines, ADenseDashedCurveIsDrawnWithGaps) {
  // Pixel counts of one painted curve, in the colour of its pen and in that of its brush.
  struct TInk {
    int Pen, Brush;
  };
  const auto inkOf = [this](const char* style) {
    Eval(std::string("Plot(Cos, {0, 6.3}, FALSE, ") + style + ")");
    SamplePlots::UseCourier(Graph);
    TBitmap painted(640, 480, pf32bit);
    EXPECT_TRUE(Graph.PaintTo(painted.Canvas(), Rect(0, 0, 640, 480)));
    const TRect all = Rect(0, 0, 640, 480);
    return TInk{CountPixels(*painted.Handle(), all, Series().Pen.Color),
                CountPixels(*painted.Handle(), all, Series().Brush.Color)};
  };
  const int solid = inkOf("psLine").Pen;
  // A solid curve of reasonable size comes first, since the bounds for the broken ones are shares
  // of it.
  ASSERT_GT(solid, 500);
  const TInk dashed = inkOf("psDashed"), dotted = inkOf("psDotted");
  // The pattern inks 18 of 24 pixels, or 75%; the bound of 85% leaves room for slopes and
  // overlaps. Multiplying before dividing matters, as 85 / 100 alone is 0 in integers.
  EXPECT_LT(dashed.Pen, solid * 85 / 100) << "18 pixels on, 6 off";
  EXPECT_LT(dotted.Pen, solid * 60 / 100) << "3 pixels on, 3 off";
  // Neither count can be negative, so a sum of 0 means both are 0.
  EXPECT_EQ(dashed.Brush + dotted.Brush, 0) << "the gaps are not filled";
}

TEST_F(PlotRoutines, AFailedSampleIsAGapWithItsErrorLine) {
  // The samples lie at -1, -0.5, 0, 0.5 and 1; the square root fails at the first two.
  Eval("Plot(Root, {-1, 1, 5})");
  ASSERT_EQ(Graph.Count(), 1);
  const std::vector<long double> y = Values(*Series().Y);
  EXPECT_TRUE(std::isnan(y[0]) && std::isnan(y[1]));
  EXPECT_EQ((std::vector<long double>(y.begin() + 2, y.end())), (std::vector<long double>{0, sqrtl(0.5L), 1}));
  // The least x is 0 and not -1: a gap keeps its whole point out of the bounds, its x included.
  EXPECT_EQ(Series().Min, MakePoint3D(0, 0, 1)) << "gaps stay out of the bounds";
  // A 2D curve writes one line for each failed sample, unlike the 3D plots of the next test.
  EXPECT_EQ(Sink->ErrorTexts().size(), 2u) << Errors();
}

// A routine that fails at many points of a 3D plot writes its error once
// per call; the points it failed at are gaps.
TEST_F(PlotRoutines, AFailing3DRoutineWritesOneErrorLinePerCall) {
  // The second round shows that the silence after the first error ends with the call, and that a
  // new plot reports again.
  for (int call = 0; call < 2; ++call) {
    Eval("Plot3D(LnXY, {-1, 1, 41}, {-1, 1, 41})");
    ASSERT_EQ(Graph3D.Count(), 1);
    // The position is that of Ln in LnXY, on the 13th line of Routines. Adding a line above it
    // there, or text before it, changes the numbers expected here.
    EXPECT_EQ(Errors(), "Ln argument must be positive at [13:52] ") << "the line in the routine";
    const TXMesh& mesh = Mesh(Graph3D.GetItem(0));
    int gaps = 0;
    for (int i = 0; i < mesh.YCount(); ++i)
      for (int j = 0; j < mesh.XCount(); ++j) gaps += std::isnan(mesh.Z->GetItem(i, j));
    // Each axis has 20 negative points, a zero and 20 positive ones. The product is positive in
    // two quadrants of 20 * 20, which leaves 1681 - 800 = 881 gaps.
    EXPECT_EQ(gaps, 41 * 41 - 2 * 20 * 20) << "every point where x * y <= 0";
  }
  Eval("PlotParam3D(Root, U, Root, {-1, 1, 5})");
  ASSERT_EQ(Graph3D.Count(), 1);
  EXPECT_EQ(Sink->ErrorTexts().size(), 1u) << "two coordinates fail at two points: " << Errors();
  EXPECT_TRUE(std::isnan(Values(*Series3D(Graph3D.GetItem(0)).X)[1]));
  Eval("Root(-1)");
  EXPECT_EQ(Sink->ErrorTexts().size(), 1u) << "later errors are written again";
}

// A platform fault is reported by its text alone; the plot is still made.
TEST_F(PlotRoutines, APlatformFaultInACurveIsAGapToo) {
  Eval("PlotParam(U, Huge, {0, 1, 3})");
  ASSERT_EQ(Graph.Count(), 1);
  // At 0.5 and 1 the products are 5e19 and 1e20, too large for a 64-bit integer, so Round faults
  // twice. At 0 it gives 0, the one real point.
  EXPECT_EQ(Errors(), "Invalid floating point operation|Invalid floating point operation");
  const std::vector<long double> y = Values(*Series().Y);
  EXPECT_EQ(y[0], 0);
  EXPECT_TRUE(std::isnan(y[1]) && std::isnan(y[2]));
  // The fault must leave nothing behind that would spoil the next calculation.
  Eval("1+1");
  EXPECT_EQ(Lines(lkResult), "2");
}

// Plot3D lets the fault leave the call: the plot is dropped whole.
TEST_F(PlotRoutines, APlatformFaultLeavesPlot3DWithTheGraphAsItWas) {
  // Something for the failing plot to leave alone: it has no TRUE, so had it cleared the graph
  // before sampling, this series would be gone.
  Eval("PlotData3D({1}, {2}, {3})");
  EXPECT_THROW(Eval("Plot3D(Huge2, {0, 1}, {0, 1})"), EQuantrelError);
  ASSERT_EQ(Graph3D.Count(), 1);
  EXPECT_EQ(Graph3D.GetItem(0)->Name, "3D Data");
  Eval("1+1");
  EXPECT_EQ(Lines(lkResult), "2");
}

TEST_F(PlotRoutines, AnAbortStopsTheSamplingAndLeavesTheGraph) {
  Eval("PlotData({1, 2}, {3, 4})");
  // Ctrl+F9 while Sin is being sampled.
  EvalAbortingIn("Sin", "Plot(Sin, {0, 6.2831853, 1000000})");
  EXPECT_EQ(Lines(lkWarning), "Execution terminated");
  EXPECT_EQ(Errors(), "") << "an aborted run reports nothing more";
  ASSERT_EQ(Graph.Count(), 1);
  EXPECT_EQ(Series().Name, "2D Data");
  // The one showing is that of PlotData; the aborted plot adds none.
  EXPECT_EQ(Shown2D, 1);
  // The abort must end with its run: the next line is evaluated as usual.
  Eval("1+1");
  EXPECT_EQ(Lines(lkResult), "2");
}

// Ctrl+F9 as soon as the routine lets messages through: while it makes
// or copies its points, before any sampling (the points of a long plot
// take seconds to make). Each case starts with the message pump due, so
// the routine's first look for an abort lets the press through; a hundred
// thousand points are a few times those made between two looks.
struct TLongPlot {
  // Becomes the end of the test's name, so it must be unique in the table and made of letters,
  // digits or underscores.
  const char* Name;
  // The built-in routine whose entry triggers the abort; it has to be the one that Line calls.
  const char* Routine;
  std::vector<std::string> Inputs;  // evaluated first
  const char* Line;
};

// The sizes are chosen to give about a hundred thousand values: 400 * 250 is 100000 for the mesh,
// and 25000 faces of three columns are 75000 for the shape. PlotDataCounted covers the path where
// X is left empty and counted up.
const TLongPlot LongPlots[] = {
    {"Plot", "Plot", {}, "Plot(Square, {0, 1, 100000})"},
    {"PlotParam", "PlotParam", {}, "PlotParam(Square, U, {0, 1, 100000})"},
    {"PlotData", "PlotData", {"x := MakeVec(100000, 1)"}, "PlotData(x, x)"},
    {"PlotDataCounted", "PlotData", {"x := MakeVec(100000, 1)"}, "PlotData({}, x)"},
    {"PlotData3D", "PlotData3D", {"x := MakeVec(100000, 1)"}, "PlotData3D(x, x, x)"},
    {"PlotMesh", "PlotMesh", {"m := MatZero(400, 250)"}, "PlotMesh(m, {}, {})"},
    {"PlotShape", "PlotShape", {"vs := {{0, 0, 0}}", "fs := MatZero(25000, 3)"}, "PlotShape(vs, fs)"},
};

// GoogleTest finds this by the argument's type and prints the console line in its reports instead
// of the bytes of the struct. It must stay in the type's namespace to be found.
void PrintTo(const TLongPlot& plot, std::ostream* out) { *out << plot.Line; }

// WithParamInterface adds the parameter alone; TestWithParam would bring in a second testing::Test
// beside the one PlotRoutines already has.
class LongPlotTest : public PlotRoutines, public testing::WithParamInterface<TLongPlot> {};

TEST_P(LongPlotTest, AnAbortStopsTheMakingOfItsPointsAndLeavesTheGraph) {
  // The inputs are made before the pump is set, so the abort cannot strike them.
  for (const std::string& input : GetParam().Inputs) Eval(input);
  Eval("PlotData({1, 2}, {3, 4})");
  EvalAbortingIn(GetParam().Routine, GetParam().Line);
  EXPECT_EQ(Lines(lkWarning), "Execution terminated");
  EXPECT_EQ(Calls(), 0) << "nothing is sampled";
  ASSERT_EQ(Graph.Count(), 1);
  EXPECT_EQ(Series().Name, "2D Data");
  EXPECT_EQ(Graph3D.Count(), 0);
  // The one showing belongs to the PlotData above, whichever window the aborted plot was meant
  // for.
  EXPECT_EQ(Shown2D + Shown3D, 1);
}

INSTANTIATE_TEST_SUITE_P(Routines, LongPlotTest, testing::ValuesIn(LongPlots),
                         [](const testing::TestParamInfo<TLongPlot>& info) { return std::string(info.param.Name); });

// Ctrl+F9 while Plot3D makes a large grid: the call ends as an aborted run
// before it looks for its window.
TEST_F(PlotRoutines, AnAbortStopsTheMakingOfALargeGrid) {
  // With no 3D window, a call that got past the making of its 4 million points would report the
  // missing window; the empty errors below show that the abort ended it earlier.
  SetPlotTarget(pwGraph3D, nullptr);
  EvalAbortingIn("Plot3D", "Plot3D(Plane, {0, 1, 2000}, {0, 1, 2000})");
  EXPECT_EQ(Lines(lkWarning), "Execution terminated");
  EXPECT_EQ(Errors(), "");
}

// The window's Clear button, pressed while the routine samples.
TEST_F(PlotRoutines, ClearingTheGraphMeanwhileLeavesTheWholePlot) {
  Eval("PlotData({1, 2}, {3, 4})");
  int cleared = 0;
  TFunc* f = Engine.Funcs().Find("Square");
  SetMessagePump([&] {
    // Until Square is entered the graph is left alone, so the clearing falls within the sampling.
    if (!f->Busy()) return;
    ++cleared;
    Graph.Clear();
  });
  Eval("Plot(Square, {0, 1, 200000}, TRUE)");
  SetMessagePump(nullptr);
  // Without this the test would also pass if the pump had not run during the sampling at all.
  EXPECT_GT(cleared, 0);
  EXPECT_EQ(Errors(), "");
  // TRUE would have kept the earlier data, but the clearing removed it. The new series joins the
  // graph once it is complete, so it is there with its full 200000 points.
  ASSERT_EQ(Graph.Count(), 1);
  EXPECT_EQ(Series().Name, "Square");
  EXPECT_EQ(Series().Count(), 200000);
}

TEST_F(PlotRoutines, ARoutineThatPlotsWhileSampledLeavesTheWholePlot) {
  // Replotting calls PlotData at each of the five samples, and each of those calls clears the
  // graph. The outer plot is added after the last of them, so the inner data is item 0 and the
  // curve item 1.
  Eval("Plot(Replotting, {0, 1, 5}, TRUE)");
  EXPECT_EQ(Errors(), "");
  ASSERT_EQ(Graph.Count(), 2);
  EXPECT_EQ(Series(0).Name, "2D Data");
  EXPECT_EQ(Values(*Series(1).Y), (std::vector<long double>{0, 0.25, 0.5, 0.75, 1}));
}

TEST_F(PlotRoutines, ARoutineGivenForTwoCoordinatesIsEnteredOnce) {
  Eval("PlotParam(U, U, {0, 1, 3})");
  EXPECT_EQ(Errors(), "");
  EXPECT_EQ(Values(*Series().X), Values(*Series().Y)) << "the diagonal";
  EXPECT_EQ(Series().Name, "U vs U");
}

TEST_F(PlotRoutines, WithoutAWindowNothingIsSampled) {
  SetPlotTarget(pwGraph2D, nullptr);
  Eval("Plot(Square, {0, 1})");
  EXPECT_EQ(Errors(), "No graph window to plot in at [1:1] ");
  // The window is looked for before the routine is run, so its counter stays at 0. Asking for it
  // empties Sink, hence the error is checked first.
  EXPECT_EQ(Calls(), 0);
  Eval("Plot3D(Hypot, {0, 1}, {0, 1}, FALSE, msHeights)");
  EXPECT_EQ(Errors(), "No graph window to plot in at [1:1] ") << "heights go to the 2D window";
  // The default style is drawn in the 3D window, which is still there, so the same call without
  // msHeights succeeds.
  Eval("Plot3D(Hypot, {0, 1}, {0, 1})");
  EXPECT_EQ(Errors(), "");
  Eval("Plot(Square, {0, 1, 4})");
  EXPECT_EQ(Calls(), 0);
}

TEST_F(PlotRoutines, AnEmptyRoutineVariableIsRefused) {
  // The first assignment makes this a variable for routines; nil then leaves it without one, and
  // the plot must refuse it instead of calling nothing.
  Eval("G := Sin");
  Eval("G := nil");
  Eval("Plot(G, {0, 1})");
  EXPECT_EQ(Errors(), "Function is empty at [1:1] ");
  EXPECT_EQ(Graph.Count(), 0);
}

TEST_F(PlotRoutines, ArgumentsNoScriptCanGiveAreRefusedToo) {
  TFunc* hypot = Engine.Funcs().Find("Hypot");
  TFunc* sine = Engine.Funcs().Find("Sin");
  for (const char* routine : {"Plot3D", "PlotMesh"}) {
    EXPECT_FALSE(ExecuteBound(routine, [&](TFunc& plot) {
      if (plot.Name() == "Plot3D") {
        BindRoutine(plot, 0, hypot);
        BindReals(plot, 1, {0, 1});
        BindReals(plot, 2, {0, 1});
      } else {
        // A matrix of one value is enough: the style must be refused whatever the data.
        ArrArg(plot, 0).SetLength(1);
        SetReals(MatRow(ArrArg(plot, 0), 0), std::vector<long double>{1});
      }
      // Argument 4 is the mesh style in both routines, and the ordinal 4 names none of its values.
      static_cast<TBaseVar*>(plot.Arg(4))->SetValue(TValue::Enum(4));
    }));
    EXPECT_EQ(Errors(), "Unknown mesh style at [1:1] ") << routine;
  }
  const struct {
    std::initializer_list<long double> Range;
    const char* Error;
  } ranges[] = {
      {{0, 1, NaN}, "Too few plot points"}, {{0, NaN}, "Zero plotting range"}, {{NaN, 1}, "Zero plotting range"}};
  for (const auto& range : ranges) {
    EXPECT_FALSE(ExecuteBound("Plot", [&](TFunc& plot) {
      BindRoutine(plot, 0, sine);
      BindReals(plot, 1, range.Range);
    }));
    // Unlike the style error above, these texts carry no position.
    EXPECT_EQ(Errors(), range.Error);
  }
  // A refused call must leave both graphs as empty as the constructor made them.
  EXPECT_EQ(Graph.Count() + Graph3D.Count(), 0);
}

}  // namespace
