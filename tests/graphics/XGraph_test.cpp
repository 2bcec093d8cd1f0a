/*
 * Checks how a graph takes in data sets, fits its scale to them, maps user units to pixels and
 * chooses ticks, labels and margins. The data sets feed AutoScale, which leaves the bounds in
 * DataMin and DataMax; WorldToScreen then reads these together with Options.CoordSys. The tick
 * tests bypass the data and hand their own ends to LinearTicks or LogTicks, which change them in
 * place and set the step. Each test gets a fresh graph, but settings made within a test carry on
 * to its later checks, so the order of statements matters.
 */
#include "graphics/XGraph.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "graphics/PixelRound.h"
#include "graphics/PlotStyles.h"
#include "graphics/ScaleTicks.h"
#include "runtime/Exceptions.h"
#include "tests/graphics/GraphFixture.h"
#include "tests/Numbers.h"

namespace {

TEST(XGraphContent, ANewRendererHoldsTheDefaultHeightsMap) {
  TXGraph graph;
  ASSERT_EQ(1, graph.Count());
  const auto* mesh = dynamic_cast<const TXMesh*>(graph.GetItem(0));
  ASSERT_NE(nullptr, mesh);
  EXPECT_EQ("Sin(x*y)", mesh->Name);
  EXPECT_EQ(40, mesh->XCount());
  EXPECT_EQ(40, mesh->YCount());
  EXPECT_EQ(dkSurface, mesh->Opts.DrawKind);
  EXPECT_EQ(rdGouraud, mesh->Opts.Renderer);
  EXPECT_EQ(shColourHeight, mesh->Opts.Shader);
  EXPECT_EQ(bsSolid, mesh->Brush.Style);
  EXPECT_EQ(psClear, mesh->Pen.Style);
  EXPECT_EQ(clBlue, mesh->Pen.Color);
  EXPECT_EQ(0xF0CAA6u, mesh->Brush.Color);
  EXPECT_EQ(-5, mesh->X->GetItem(0));
  EXPECT_EQ(5, mesh->X->GetItem(39));
  EXPECT_EQ(-3.5L, mesh->Y->GetItem(0));
  EXPECT_EQ(3.5L, mesh->Y->GetItem(39));
  // Column 7 and row 30 of a 40 x 40 grid centred on index 19.5, with 39 steps across 10 units in
  // x and 7 in y: x is about -3.205 and y about 1.885. The row comes first in GetItem, and the
  // comparison is exact, so the order of the arithmetic matters.
  const double x = (7 - 19.5) * 10 / 39, y = (30 - 19.5) * 7 / 39;
  EXPECT_EQ(sinl((long double)x * y), mesh->Z->GetItem(30, 7));

  graph.Clear();
  EXPECT_EQ(0, graph.Count());
  EXPECT_EQ(MakePoint3D(-1, -1, -1), graph.DataMin);
  EXPECT_EQ(MakePoint3D(1, 1, 1), graph.DataMax);
  EXPECT_EQ(MakePoint3D(1, 1, 1), graph.Step);
}

TEST(XGraphContent, AddDataMakesTheClassOfTheKindWithPaletteColours) {
  TXGraph graph;
  graph.Clear();
  auto* errors = graph.AddData("e", Series3DKind);
  ASSERT_NE(nullptr, dynamic_cast<TXSeries3D*>(errors));
  EXPECT_EQ(dkErrors, errors->Opts.DrawKind);
  EXPECT_NE(nullptr, dynamic_cast<TXSeries*>(graph.AddData("s", SeriesKind)));
  EXPECT_NE(nullptr, dynamic_cast<TXMesh*>(graph.AddData("m", MeshKind)));
  EXPECT_NE(nullptr, dynamic_cast<TXField*>(graph.AddData("f", FieldKind)));
  EXPECT_THROW(graph.AddData("shape", ShapeKind), EAssertionFailed);
  EXPECT_THROW(graph.GetItem(graph.Count()), EAssertionFailed);
  EXPECT_THROW(graph.GetItem(-1), EAssertionFailed);
  auto* fifth = graph.AddData("5", SeriesKind);
  EXPECT_EQ(0x808000u, fifth->Pen.Color);
  EXPECT_EQ(0xFFFF00u, fifth->Brush.Color);
  // Four sets and the fifth are already there, so these three make eight. The ninth then starts
  // the palettes again at entry 0.
  for (int i = 0; i < 3; ++i) graph.AddData("more", SeriesKind);
  auto* ninth = graph.AddData("9", SeriesKind);
  EXPECT_EQ(PenPalette[0], ninth->Pen.Color);
  EXPECT_EQ(BrushPalette[0], ninth->Brush.Color);
}

class AutoScaleTest : public GraphTest {
protected:
  TXSeries& Bars(TBarKind kind) {
    TXSeries& bars = AddSeries({}, dkBars);
    for (int x = 1; x <= 10; ++x) bars.AddPoint(x, 1);
    bars.Opts.BarKind = kind;
    return bars;
  }
  // Runs AutoScale itself, so a test only changes the data or options before calling it. The
  // tolerance covers decimal bounds such as 10.9, which binary cannot hold exactly.
  void ExpectX(long double min, long double max) {
    graph.AutoScale();
    EXPECT_NEAR(double(min), double(graph.DataMin.X), 1e-15);
    EXPECT_NEAR(double(max), double(graph.DataMax.X), 1e-15);
  }
  void ExpectY(long double min, long double max) {
    graph.AutoScale();
    EXPECT_EQ(min, graph.DataMin.Y);
    EXPECT_EQ(max, graph.DataMax.Y);
  }
};

TEST_F(AutoScaleTest, BarsWidenByTheirAlignment) {
  TXSeries& bars = Bars(bkLeft);
  // The bars widen the bounds by range over count, (10 - 1) / 10 = 0.9, on the side they extend
  // to.
  ExpectX(0.1L, 10);
  bars.Opts.BarKind = bkRight;
  ExpectX(1, 10.9L);
  bars.Opts.BarKind = bkCentre;
  // Half a width goes to each side, but the upper one is taken from the range already widened
  // below: 1 - 0.45 = 0.55, then 10 + (10 - 0.55) / 20 = 10.4725.
  ExpectX(0.55L, 10.4725L);
  graph.Options.CoordSys = csLogLin;
  // On a logarithmic x axis the lower end is not widened, so the upper one grows by 9 / 20 = 0.45.
  ExpectX(1, 10.45L);
}

TEST_F(AutoScaleTest, WallsBarsAndStemsIncludeZero) {
  TXSeries& series = AddSeries({{1, 2}, {2, 5}});
  ExpectY(2, 5);
  for (TDrawKind kind : {dkWall, dkBars, dkStems}) {
    series.Opts.DrawKind = kind;
    ExpectY(0, 5);
  }
  graph.Clear();
  AddSeries({{1, -3}, {2, -1}}, dkStems);
  ExpectY(-3, 0);
}

TEST_F(AutoScaleTest, ErrorPlotsAndPolarRadii) {
  auto& errors = static_cast<TXSeries3D&>(*graph.AddData("e", Series3DKind));
  errors.AddPoint(0, 1, 0.25L);
  errors.AddPoint(1, 2, -0.5L);
  // The largest error, 0.5 without its sign, widens the whole range 1..2. Bounds taken point by
  // point would start at 1 - 0.25 = 0.75 instead.
  ExpectY(0.5L, 2.5L);
  graph.Clear();
  AddSeries({{0, -1}, {1, 3}});
  graph.Options.CoordSys = csPolar;
  // In polar coordinates y is a radius, and the bounds become symmetric about the larger
  // magnitude, 3.
  ExpectY(-3, 3);
}

TEST_F(AutoScaleTest, UserAxesAndOptions) {
  AddSeries({{2, 1}, {7, 4}});
  graph.Step.X = 0.5L;
  graph.AutoScale();
  EXPECT_EQ(2, graph.Options.Min.X);
  EXPECT_EQ(7, graph.Options.Max.X);
  // The increment is set to the whole range, 7 - 2 = 5, not to a rounded step.
  EXPECT_EQ(5, graph.Options.Inc.X);
  EXPECT_EQ(0.5L, graph.Step.X);  // the last rounding's step stays

  // With AutoX off the copying turns round: the options now set the bounds and the step, and the
  // data has no say.
  graph.Options.AutoX = false;
  graph.Options.Min.X = 0;
  graph.Options.Max.X = 10;
  graph.Options.Inc.X = 2;
  graph.AutoScale();
  EXPECT_EQ(0, graph.DataMin.X);
  EXPECT_EQ(10, graph.DataMax.X);
  EXPECT_EQ(2, graph.Step.X);
}

TEST_F(AutoScaleTest, EmptyDataSetsTakeNoPart) {
  graph.AutoScale();
  EXPECT_EQ(MakePoint3D(-1, -1, -1), graph.DataMin);
  EXPECT_EQ(MakePoint3D(1, 1, 1), graph.DataMax);
  TXSeries& empty = AddSeries({});
  ExpectY(-1, 1);
  // Bars widen by range over count, and an empty set has neither, so the defaults must survive
  // this kind too.
  empty.Opts.DrawKind = dkBars;
  graph.AutoScale();
  EXPECT_EQ(MakePoint3D(-1, -1, -1), graph.DataMin);
  EXPECT_EQ(MakePoint3D(1, 1, 1), graph.DataMax);
  AddSeries({{0, 5}, {1, 7}});
  // Real data replaces the default -1..1 instead of being joined to it.
  ExpectY(5, 7);
  TXSeries& hidden = AddSeries({{0, 100}});
  hidden.Visible = false;
  ExpectY(5, 7);
}

TEST_F(AutoScaleTest, SeriesHaveNoZBounds) {
  AddSeries({{0, 5}, {1, 7}});
  graph.AutoScale();
  // With no z values the bounds stay reversed, minimum 1 above maximum -1, so code reading them
  // must not assume Min <= Max.
  EXPECT_EQ(1, graph.DataMin.Z);
  EXPECT_EQ(-1, graph.DataMax.Z);
  auto& mesh = static_cast<TXMesh&>(*graph.AddData("m", MeshKind));
  mesh.SetXCount(1);
  mesh.SetYCount(2);
  mesh.SetPoint(0, 0, MakePoint3D(0, 0, 2));
  mesh.SetPoint(1, 0, MakePoint3D(0, 1, 3));
  graph.AutoScale();
  EXPECT_EQ(2, graph.DataMin.Z);
  EXPECT_EQ(3, graph.DataMax.Z);
}

class MappingTest : public GraphTest {
protected:
  const TRect r = Rect(0, 0, 300, 300);
};

TEST_F(MappingTest, LogarithmicAxes) {
  graph.Options.CoordSys = csLogLog;
  graph.DataMin = MakePoint3D(1, 1, 0);
  graph.DataMax = MakePoint3D(100, 1000, 1);
  // On the log scales 10 is halfway along 1..100, giving 150, and 100 is two thirds up 1..1000,
  // giving 300 - 200 = 100 from the top.
  EXPECT_EQ((TPoint{150, 100}), graph.WorldToScreen(r, 10, 100));
  // Values without a logarithm, zero and below, land on pixel 0, which for y is the top edge.
  EXPECT_EQ(0, graph.WorldToScreen(r, 0, 100).X);
  EXPECT_EQ(0, graph.WorldToScreen(r, 10, -5).Y);
}

TEST_F(MappingTest, Polar) {
  graph.Options.CoordSys = csPolar;
  graph.DataMin = MakePoint3D(0, -2, 0);
  graph.DataMax = MakePoint3D(1, 2, 1);
  // x is the angle in radians and y the radius. Radius 2 fills half of the 300 pixels, so a unit
  // is 75 pixels, and a negative radius points to the opposite side.
  EXPECT_EQ((TPoint{150, 0}), graph.WorldToScreen(r, Pi / 2, 2));
  EXPECT_EQ((TPoint{300, 150}), graph.WorldToScreen(r, 0, 2));
  EXPECT_EQ((TPoint{75, 150}), graph.WorldToScreen(r, Pi, 1));
  EXPECT_EQ((TPoint{0, 150}), graph.WorldToScreen(r, 0, -2));
}

TEST_F(MappingTest, LinearRoundsHalvesToEvenAndClampsFarPoints) {
  graph.DataMin = MakePoint3D(0, 0, 0);
  graph.DataMax = MakePoint3D(1, 1, 1);
  // The halves go to the even neighbour: 150.5 becomes 150 and, below, 151.5 becomes 152.
  EXPECT_EQ(150, graph.WorldToScreen(Rect(0, 0, 301, 300), 0.5L, 0).X);
  EXPECT_EQ(152, graph.WorldToScreen(Rect(0, 0, 303, 300), 0.5L, 0).X);
  // Far points are held at 2^30, which keeps the result within an int. Screen y grows downwards,
  // so the very negative y below ends at the positive limit.
  EXPECT_EQ(1 << 30, graph.WorldToScreen(r, 1e12L, 0).X);
  EXPECT_EQ(1 << 30, graph.WorldToScreen(r, 0, -1e12L).Y);
  EXPECT_EQ(0, graph.WorldToScreen(r, NAN, 0).X);
}

TEST(PixelRound, RoundsAsNearbyintlAndClamps) {
  for (long double v : {0.5L, 1.5L, 2.5L, -0.5L, -1.5L, -2.5L, 0.49999999999L, 1e-30L, -0.0L, 150.5L, 151.5L,
                        1073741823.5L, -1073741823.5L, 12345.678L, -98765.4321L})
    EXPECT_EQ(nearbyintl(v), RoundPixelValue(v)) << double(v);
  EXPECT_EQ(1 << 30, ClampedPixel(1e300L));
  EXPECT_EQ(-(1 << 30), ClampedPixel(-INFINITY));
  EXPECT_EQ(0, ClampedPixel(NAN));
}

class TicksTest : public GraphTest {
protected:
  struct Result {
    long double lo, hi, step;
  };
  // lo and hi are copies that LinearTicks widens in place. The sign of extent picks the direction:
  // positive is checked against label heights, negative against label widths.
  Result Linear(long double lo, long double hi, int extent = 10000) {
    long double step = -1;
    graph.LinearTicks(lo, hi, Canvas(), extent, step);
    return {lo, hi, step};
  }
  // Tries both directions with the same room. The default of 10000 pixels is ample, so the range
  // and not the labels decides the step.
  void Expect(long double lo, long double hi, Result expected, int extent = 10000) {
    for (int sign : {1, -1}) {
      const Result r = Linear(lo, hi, sign * extent);
      EXPECT_NEAR(double(expected.lo), double(r.lo), 1e-15) << double(lo) << ".." << double(hi);
      EXPECT_NEAR(double(expected.hi), double(r.hi), 1e-15) << double(lo) << ".." << double(hi);
      EXPECT_NEAR(double(expected.step), double(r.step), 1e-15) << double(lo) << ".." << double(hi);
    }
  }
};

// Ends a rounding residue off a tick: the scale is never snapped past them.
TEST_F(TicksTest, TheScaleHoldsEndsThatMissATickByAResidue) {
  // The nearest representable neighbours, the smallest miss a scale end can have.
  const auto below = [](long double x) { return nextafterl(x, -INFINITY); };
  const auto above = [](long double x) { return nextafterl(x, INFINITY); };
  const struct {
    long double lo, hi;
  } cases[] = {
      {below(-150), 150}, {-150, above(150)}, {below(-150), above(150)}, {above(-150), below(150)},
      {below(0), 1},      {0, above(1)},      {below(0.3L), 0.9L},       {-150 - 1.25e-16L, 150},
  };
  for (const auto& c : cases)
    for (int extent : {10000, -10000, 300}) {
      const Result r = Linear(c.lo, c.hi, extent);
      EXPECT_LE(r.lo, c.lo) << double(c.lo) << ".." << double(c.hi) << " at " << extent;
      EXPECT_GE(r.hi, c.hi) << double(c.lo) << ".." << double(c.hi) << " at " << extent;
      EXPECT_EQ(SnapToStep(r.lo, r.step), r.lo) << "the ends stay ticks";
    }
}

TEST_F(TicksTest, LinearRoundsToRoundSteps) {
  struct Case {
    long double lo, hi;
    Result expected;
  };
  // The ends move outwards to multiples of the step: for -0.2..1.1 and 0.125 they are -2 * 0.125 =
  // -0.25 and 9 * 0.125 = 1.125. Equal ends, such as 3 and 3, are opened to a range of 1.
  const Case cases[] = {
      {0, 10, {0, 10, 1}},        {0, 5, {0, 5, 0.5L}},         {1, 7, {1, 7, 0.5L}},
      {0, 3, {0, 3, 0.25L}},      {0, 20, {0, 20, 2.5L}},       {0, 100, {0, 100, 10}},
      {-3, 7, {-3, 7, 1}},        {-1, 1, {-1, 1, 0.25L}},      {0.3L, 9.7L, {0, 10, 1}},
      {0, 9.2L, {0, 10, 1}},      {3, 3, {2, 3, 0.2L}},         {2.5L, 2.5L, {2, 3, 0.2L}},
      {-2, 3, {-2, 3, 0.5L}},     {0, 6.2831853L, {0, 7, 1}},   {-0.2L, 1.1L, {-0.25L, 1.125L, 0.125L}},
      {0, 0.1L, {0, 0.1L, 0.01L}}, {0, 0.3L, {0, 0.3L, 0.025L}}, {0, 0.5L, {0, 0.5L, 0.05L}},
      {0, 1, {0, 1, 0.1L}},
  };
  for (const Case& c : cases) Expect(c.lo, c.hi, c.expected);
}

// A data minimum a residue away from a round value is not a tick: the
// scale starts on the round value below it, so the ticks keep round values.
TEST_F(TicksTest, DataMinimaNearRoundValuesKeepTheRoundValues) {
  struct Case {
    long double lo, hi;
    Result expected;
  };
  // The first two rows differ by only 2e-11 around -1, yet the second has to start a full step
  // lower, because a scale from -1 would cut its minimum off.
  const Case cases[] = {
      {-0.99999999999L, 1, {-1, 1, 0.25L}},       {-1.00000000001L, 1, {-1.25L, 1, 0.25L}},
      {-1e-11L, 1, {-0.125L, 1, 0.125L}},         {1e-11L, 1, {0, 1, 0.1L}},
      {2.00000000001L, 3.99999999999L, {2, 4, 0.25L}}, {-3.8e-12L, 9.99999999999L, {-1, 10, 1}},
  };
  for (const Case& c : cases) Expect(c.lo, c.hi, c.expected);
}

// Ticks that repeated steps of an inexact decimal leave a residue off
// their values: the last one still counts when it lies past a large Max
// by rounding, the zero one is zero, and none is added past a tiny Max.
TEST_F(TicksTest, TickWalksAbsorbRoundingResidues) {
  struct Case {
    long double min, max, inc;
    std::size_t count;
  };
  // The count is steps plus one: 1 / 0.1 gives 11 ticks and 0.1 / 0.0125 gives 9.
  const Case cases[] = {
      {1000, 1001, 0.1L, 11}, {1000.1L, 1000.2L, 0.0125L, 9}, {-1, 1, 0.1L, 21}, {0, 1e-18L, 1e-19L, 11},
  };
  for (const Case& c : cases) {
    const auto ticks = ScaleTicks(c.min, c.max, c.inc, false);
    ASSERT_EQ(c.count, ticks.size()) << double(c.min) << ".." << double(c.max);
    EXPECT_TRUE(ticks.back().Last) << double(c.min) << ".." << double(c.max);
    EXPECT_EQ(c.count, DescendingScaleTicks(c.min, c.max, c.inc).size()) << double(c.min) << ".." << double(c.max);
  }
  const auto ticks = ScaleTicks(-1, 1, 0.1L, false);
  EXPECT_TRUE(IsZeroTick(ticks[10].Value, 0.1L));
  EXPECT_EQ("0", graph.FormatTick(ticks[10].Value));
  // This test is much stricter than the millionth of a step within which ScaleTicks turns a first
  // tick into zero.
  EXPECT_FALSE(IsZeroTick(1e-11L, 0.25L)) << "a tick that reads 1E-11 is not the zero tick";
}

// Each tick is its index times the step, never a running sum of steps: a
// scale across zero has an exact zero tick at any magnitude, and every
// other tick is exactly its multiple of the step (negative-only scales too).
TEST_F(TicksTest, EveryTickIsItsIndexTimesTheStep) {
  struct Case {
    long double firstIndex, lastIndex, inc;
  };
  const Case cases[] = {
      {-10, 10, 0.1L},   {-4, 12, 0.25L},  {-3, 6, 50},      {-7, 5, 1e-30L},  {-4, 4, 1e282L},
      {-30, -10, 0.1L},  {-9, -2, 0.25L},  {-8, -1, 1e-30L}, {-6, -1, 1e282L}, {3, 17, 0.1L},
  };
  // Multiplying in long double on both sides allows an exact comparison, which a running sum of
  // 0.1 would fail.
  for (const Case& c : cases) {
    const auto ticks = ScaleTicks(c.firstIndex * c.inc, c.lastIndex * c.inc, c.inc, false);
    ASSERT_EQ(std::size_t(c.lastIndex - c.firstIndex + 1), ticks.size()) << double(c.inc);
    for (std::size_t k = 0; k < ticks.size(); ++k)
      EXPECT_EQ((c.firstIndex + k) * c.inc, ticks[k].Value) << double(c.inc) << " tick " << k;
    const auto descending = DescendingScaleTicks(c.firstIndex * c.inc, c.lastIndex * c.inc, c.inc);
    ASSERT_EQ(ticks.size(), descending.size()) << double(c.inc);
    for (std::size_t k = 0; k < descending.size(); ++k)
      EXPECT_EQ((c.lastIndex - k) * c.inc, descending[k]) << double(c.inc) << " tick " << k;
  }
  // Rounded scales end on the grid of their step.
  for (auto [lo, hi] : {std::pair{-1.0L, 1.0L}, {-1e282L, 1e282L}, {-3.3e-30L, 7.1e-30L}, {-0.7L, 0.13L}}) {
    const Result r = Linear(lo, hi, -10000);
    const auto ticks = ScaleTicks(r.lo, r.hi, r.step, false);
    // Dividing by the step and rounding recovers the index of the first tick.
    const long double first = nearbyintl(r.lo / r.step);
    for (std::size_t k = 0; k < ticks.size(); ++k)
      EXPECT_EQ((first + k) * r.step, ticks[k].Value) << double(lo) << " tick " << k;
    EXPECT_EQ(1, std::count_if(ticks.begin(), ticks.end(), [](const TScaleTick& t) { return t.Value == 0; }))
        << double(lo) << ".." << double(hi);
  }
  // A first tick within a millionth of a step of zero is the zero tick.
  EXPECT_EQ(0, ScaleTicks(-1e-7L, 1, 1, false).front().Value);
  // Ten times beyond that limit, the first tick keeps its own value.
  EXPECT_EQ(-1e-5L, ScaleTicks(-1e-5L, 1, 1, false).front().Value);
}

TEST_F(TicksTest, PolarScalesAreSymmetric) {
  graph.Options.CoordSys = csPolar;
  for (auto [lo, hi] : {std::pair{-3.0L, 3.0L}, {-0.3L, 2.7L}, {-1.0L, 1.0L}}) {
    const Result r = Linear(lo, hi, -10000);
    EXPECT_EQ(-r.hi, r.lo);
  }
}

TEST_F(TicksTest, LabelsFitTheExtent) {
  const int h = TextHeight();
  // 0..20 by 2.5 has 9 labels, each needing the text height plus 10 pixels. One pixel less forces
  // step 5 with 5 labels, and the next shortage step 10.
  EXPECT_EQ(2.5L, Linear(0, 20, 9 * (h + 10)).step);
  EXPECT_EQ(5, Linear(0, 20, 9 * (h + 10) - 1).step);
  EXPECT_EQ(5, Linear(0, 20, 5 * (h + 10)).step);
  EXPECT_EQ(10, Linear(0, 20, 5 * (h + 10) - 1).step);
  // Even with room for hardly one label the search ends, at a step twice the range.
  EXPECT_EQ(40, Linear(0, 20, 10).step);

  int sum = 0;
  // Side by side, each label takes its own width plus four spaces, so the limit is a sum over all
  // 11 labels.
  for (int v = 0; v <= 100; v += 10) sum += TextWidth(std::to_string(v) + "    ");
  EXPECT_EQ(10, Linear(0, 100, -sum).step);
  EXPECT_EQ(20, Linear(0, 100, -(sum - 1)).step);
}

TEST_F(TicksTest, LogarithmicWholeDecades) {
  struct Case {
    long double lo, hi, expectedLo, expectedHi;
  };
  // The ends move out to powers of ten: 3..250 becomes 1..1000. Equal ends gain a decade, since
  // the scale would otherwise have no length.
  for (const Case& c : {Case{3, 250, 1, 1000}, Case{1, 1, 1, 10}, Case{100, 100, 100, 1000}}) {
    long double lo = c.lo, hi = c.hi, step = 0;
    graph.LogTicks(lo, hi, step);
    EXPECT_EQ(c.expectedLo, lo);
    EXPECT_EQ(c.expectedHi, hi);
    EXPECT_EQ(1, step);
  }
}

TEST_F(TicksTest, LabelTexts) {
  struct Case {
    long double value;
    const char* text;
  };
  // Labels keep four significant digits, and a value as small as 1e-17 reads as plain zero.
  for (const Case& c : {Case{2.5L, "2.5"}, Case{1.0L / 3, "0.3333"}, Case{1e-17L, "0"}, Case{-0.75L, "-0.75"},
                        Case{1e6L, "1E6"}, Case{12345, "1.235E4"}, Case{0, "0"}})
    EXPECT_EQ(c.text, graph.FormatTick(c.value));
  // The option sets the least number of exponent digits, padding 6 to 06.
  graph.Options.Exponent = 2;
  EXPECT_EQ("1E06", graph.FormatTick(1e6L));
}

TEST_F(TicksTest, LabelWidthIsTheWidestLabel) {
  SetBox(0, 100, 10, 1, 1000, 1);
  EXPECT_EQ(TextWidth("100"), graph.LabelWidth(Canvas(), true));
  graph.Options.CoordSys = csLinLog;
  EXPECT_EQ(TextWidth("1000"), graph.LabelWidth(Canvas(), false));
  // With the minimum above the maximum there are no labels to measure.
  SetBox(5, 4, 1, 0, 1, 1);
  EXPECT_EQ(0, graph.LabelWidth(Canvas(), true));
}

class MarginsTest : public GraphTest {};

TEST_F(MarginsTest, FrameAxesMakeRoomForTheLabels) {
  SetBox(0, 10, 1, 0, 5, 1);
  const int h = TextHeight();
  // The rectangle holds the margin widths, not coordinates. On the right, half of the centred
  // label "10" sticks out past the frame, and only what exceeds the basic 5 pixels is added.
  const TRect m = graph.MeasureMargins(Canvas(), Rect(0, 0, 500, 400));
  EXPECT_EQ(5 + graph.LabelWidth(Canvas(), false) + 5, m.Left);
  EXPECT_EQ(5, m.Top);
  EXPECT_EQ(h + 10, m.Bottom);
  EXPECT_EQ(5 + std::max(0, TextWidth("10") / 2 - 5), m.Right);
  graph.Options.LabelsX = graph.Options.LabelsY = false;
  EXPECT_EQ((TRect{5, 5, 5, 5}), graph.MeasureMargins(Canvas(), Rect(0, 0, 500, 400)));
}

TEST_F(MarginsTest, CrossingAxesKeepTheirLabelsInside) {
  graph.Options.AxesKind = akAxes;
  // The vertical axis crosses mid-plot at x = 0, leaving its labels room on the left. With -1..100
  // it stands about 1/101 of the width from the edge, some 5 pixels, so the labels need a margin
  // of their own.
  SetBox(-50, 50, 10, -2, 3, 1);
  EXPECT_EQ((TRect{5, 5, 5, 5}), graph.MeasureMargins(Canvas(), Rect(0, 0, 500, 400)));
  SetBox(-1, 100, 10, -2, 3, 1);
  EXPECT_EQ(5 + graph.LabelWidth(Canvas(), false) + 5, graph.MeasureMargins(Canvas(), Rect(0, 0, 500, 400)).Left);
}

TEST_F(MarginsTest, PolarHasNoLeftLabelMargin) {
  graph.Options.CoordSys = csPolar;
  SetBox(0, 0, 1, -2, 2, 0.5L);
  const TRect m = graph.MeasureMargins(Canvas(), Rect(0, 0, 500, 400));
  EXPECT_EQ(5, m.Left);
  EXPECT_EQ(5 + std::max(0, TextWidth("2") / 2 - 5), m.Right);
}

}  // namespace
