/*
 * Checks what a new or cleared 3D graph holds, how rotation changes its view, how axis ranges
 * become round ones, and where the corners of the data box land on the screen. The earlier groups
 * work on a plain TXGraph3D without building a scene; the later ones use a fixture that supplies a
 * graph and a bitmap. There the tests call Build() before they read the matrix, the back faces or
 * the vertex positions, because these follow from the data, the options and the view.
 */
#include "graphics/XGraph3D.h"

#include <cmath>

#include "graphics/PlotStyles.h"
#include "runtime/Exceptions.h"
#include "tests/graphics/Graph3DFixture.h"
#include "toolkit/gdi/Font.h"

namespace {

TEST(XGraph3DContent, ANewRendererHoldsTheSincSurfaceTheDefaultViewAndOneWhiteLight) {
  TXGraph3D graph;
  ASSERT_EQ(1, graph.Count());
  const auto* mesh = dynamic_cast<const TXMesh*>(graph.GetItem(0));
  ASSERT_NE(nullptr, mesh);
  EXPECT_EQ("Sinc function", mesh->Name);
  EXPECT_EQ(40, mesh->XCount());
  EXPECT_EQ(40, mesh->YCount());
  EXPECT_EQ(rdGouraud, mesh->Opts.Renderer);
  EXPECT_EQ(shHeightColourLight, mesh->Opts.Shader);
  EXPECT_EQ(BrushPalette[0], mesh->Brush.Color);
  EXPECT_EQ(-3.5L, mesh->X->GetItem(0));
  EXPECT_EQ(3.5L, mesh->Y->GetItem(39));
  // Node i lies at (i - 19.5) * 7 / 39, so node 0 is at -3.5 and node 39 at 3.5. GetItem takes the
  // row first: column 7 gives x = -2.24, row 30 gives y = 1.88, and r is the squared distance,
  // about 8.59. No node falls on 0, so the division never meets r = 0. The quotient is formed in
  // double and widened last, because the comparison is exact.
  const double x = (7 - 19.5) * 7 / 39, y = (30 - 19.5) * 7 / 39, r = x * x + y * y;
  EXPECT_EQ((long double)(std::sin(r) / r), mesh->Z->GetItem(30, 7));

  EXPECT_EQ(MakePoint3D(20, 0, 330), graph.View);
  ASSERT_EQ(1u, graph.Lights.size());
  EXPECT_EQ(MakePoint3D(1, 0, 0), graph.Lights[0]->Direction);
  EXPECT_EQ(MakeRGB3(1, 1, 1), graph.Lights[0]->Color);
  // The matrix is still the identity although the view is already turned.
  EXPECT_EQ(IdentityMatrix4(), graph.Matrix);
  EXPECT_FALSE(graph.Rotating);
  EXPECT_EQ(clBlack, graph.FramePen.Color);
  EXPECT_EQ(clSilver, graph.GridPen.Color);
  EXPECT_EQ(psDot, graph.GridPen.Style);
  EXPECT_EQ(clWhite, graph.BackBrush.Color);
}

TEST(XGraph3DContent, DataSetsByKindWithPaletteColours) {
  TXGraph3D graph;
  graph.Clear();
  EXPECT_EQ(0, graph.Count());
  // A cleared graph falls back to the box -1 .. 1 with step 1, so that the axes have a usable
  // range without data.
  EXPECT_EQ(MakePoint3D(-1, -1, -1), graph.DataMin);
  EXPECT_EQ(MakePoint3D(1, 1, 1), graph.DataMax);
  EXPECT_EQ(MakePoint3D(1, 1, 1), graph.Step);
  EXPECT_NE(nullptr, dynamic_cast<TXSeries*>(graph.AddData("1", SeriesKind)));
  EXPECT_NE(nullptr, dynamic_cast<TXSeries3D*>(graph.AddData("2", Series3DKind)));
  EXPECT_NE(nullptr, dynamic_cast<TXMesh*>(graph.AddData("3", MeshKind)));
  EXPECT_NE(nullptr, dynamic_cast<TXShape*>(graph.AddData("4", ShapeKind)));
  auto* fifth = graph.AddData("5", FieldKind);
  EXPECT_NE(nullptr, dynamic_cast<TXField*>(fifth));
  EXPECT_EQ(0x808000u, fifth->Pen.Color);
  EXPECT_EQ(0xFFFF00u, fifth->Brush.Color);
  // An unknown kind must fail before anything is stored: the count below stays at 5.
  EXPECT_THROW(graph.AddData("6", 6), EAssertionFailed);
  EXPECT_EQ(5, graph.Count());
  EXPECT_THROW(graph.GetItem(5), EAssertionFailed);
  EXPECT_THROW(graph.GetItem(-1), EAssertionFailed);
}

TEST(XGraph3DContent, LabelsShowResiduesAsZeroAndTheOptionsDigits) {
  TXGraph3D graph;
  // Tick values built by repeated steps can miss zero by such a residue, which must not show up as
  // a label.
  EXPECT_EQ("0", graph.FormatLabel(1e-17L));
  EXPECT_EQ("3.142", graph.FormatLabel(3.14159L));
  // Mantissa counts significant digits, not decimals: 2 gives 3.1, not 3.14.
  graph.Options.Mantissa = 2;
  EXPECT_EQ("3.1", graph.FormatLabel(3.14159L));
}

TEST(XGraph3DView, RotationWrapsTheAzimuthAndClampsTheElevation) {
  struct TCase {
    long double from;
    bool azimuth;
    int steps;
    long double expected;
  };
  // One step is 0.2 degrees. The azimuth wraps: 330 + 150 * 0.2 = 360 becomes 0, and 359.9 + 0.2
  // becomes 0.1. The elevation stops at the poles: 20 + 1000 * 0.2 = 220 becomes 90.
  const TCase cases[] = {
      {0, true, -1, 359.8L},  {330, true, 1800, 330}, {330, true, 150, 0},     {359.9L, true, 1, 0.1L},
      {20, false, 1000, 90},  {20, false, -1000, -90}, {20, false, 5, 21},     {90, false, 1, 90},
  };
  for (const TCase& c : cases) {
    TXGraph3D graph;
    if (c.azimuth) {
      graph.View.Z = c.from;
      graph.RotateAzimuth(c.steps);
      EXPECT_NEAR(double(c.expected), double(graph.View.Z), 1e-12) << c.from << " by " << c.steps;
      // The tolerance above would accept a value just below 0; the azimuth has to stay in the
      // half-open range from 0 to 360.
      EXPECT_TRUE(graph.View.Z >= 0 && graph.View.Z < 360);
    } else {
      graph.View.X = c.from;
      graph.RotateElevation(c.steps);
      EXPECT_NEAR(double(c.expected), double(graph.View.X), 1e-12) << c.from << " by " << c.steps;
    }
  }
  TXGraph3D graph;
  graph.View = MakePoint3D(-7, 0, 12);
  graph.ResetView();
  EXPECT_EQ(MakePoint3D(20, 0, 330), graph.View);
}

TEST(XGraph3DRanges, RoundRangeMakesFiveOrMoreRoundSteps) {
  struct TCase {
    long double lo, hi;
    long double expectedLo, expectedHi, expectedStep;
  };
  // The ends move outwards to multiples of the step: with step 1, -3.5 .. 3.5 becomes -4 .. 4. The
  // expected rows hold five to ten steps, for example 1.25 / 0.25 = 5 for -0.25 .. 1. An empty
  // range is widened downwards by one, so 3 .. 3 becomes 2 .. 3. The last two rows miss a width of
  // 2 by a residue and still get the step 0.25.
  const TCase cases[] = {
      {0.3L, 9.7L, 0, 10, 1},          {0, 3, 0, 3, 0.5L},         {0, 100, 0, 100, 10},
      {3, 3, 2, 3, 0.2L},              {0, 2, 0, 2, 0.25L},        {-1.5L, 1.5L, -1.5L, 1.5L, 0.5L},
      {0, 0.5L, 0, 0.5L, 0.1L},        {0, 0.1L, 0, 0.1L, 0.01L},  {-3.5L, 3.5L, -4, 4, 1},
      {-0.21713L, 0.99996L, -0.25L, 1, 0.25L}, {-0.99999999999L, 1, -1, 1, 0.25L},
      {2.00000000001L, 3.99999999999L, 2, 4, 0.25L},
  };
  for (const TCase& c : cases) {
    long double lo = c.lo, hi = c.hi, step = -1;
    TXGraph3D::RoundRange(lo, hi, step);
    EXPECT_NEAR(double(c.expectedLo), double(lo), 1e-15) << c.lo << " .. " << c.hi;
    EXPECT_NEAR(double(c.expectedHi), double(hi), 1e-15) << c.lo << " .. " << c.hi;
    EXPECT_NEAR(double(c.expectedStep), double(step), 1e-15) << c.lo << " .. " << c.hi;
  }
  long double lo = 0, hi = 1, step = 0;
  TXGraph3D::RoundRange(lo, hi, step);
  // Ends that are round already must come back bit for bit, hence no tolerance here.
  EXPECT_EQ(0, lo);
  EXPECT_EQ(1, hi);
}

TEST(XGraph3DRanges, TheRangeHoldsEndsThatMissATickByAResidue) {
  // The neighbouring long doubles just outside the round numbers. Snapping them to the tick would
  // leave the outermost data point outside the box, so the checks below compare exactly.
  const long double below150 = nextafterl(-150, -INFINITY), above150 = nextafterl(150, INFINITY);
  const struct {
    long double lo, hi;
  } cases[] = {{below150, 150}, {-150, above150}, {nextafterl(0, -1), 1}, {0, nextafterl(1, 2)}};
  for (const auto& c : cases) {
    long double lo = c.lo, hi = c.hi, step = -1;
    TXGraph3D::RoundRange(lo, hi, step);
    EXPECT_LE(lo, c.lo) << double(c.lo) << " .. " << double(c.hi);
    EXPECT_GE(hi, c.hi) << double(c.lo) << " .. " << double(c.hi);
  }
}

TEST(XGraph3DRanges, RangesThatCannotBeRoundedKeepTheirEndsWithStepZero) {
  const long double big = 1e19L;
  struct TCase {
    long double lo, hi;
  };
  // Two adjacent long doubles leave no room for ticks between them; the other rows are reversed,
  // infinite and NaN. The step starts at -1 to prove that RoundRange itself writes the 0.
  const TCase cases[] = {{big, nextafterl(big, 2 * big)}, {2, 1}, {0, INFINITY}, {NAN, 1}};
  for (const TCase& c : cases) {
    long double lo = c.lo, hi = c.hi, step = -1;
    TXGraph3D::RoundRange(lo, hi, step);
    EXPECT_EQ(0, step) << c.lo << " .. " << c.hi;
    // NaN is not equal to itself, so that row needs its own test.
    EXPECT_TRUE(lo == c.lo || (std::isnan(lo) && std::isnan(c.lo)));
    EXPECT_EQ(c.hi, hi);
  }
}

class Graph3DRangesTest : public Graph3DTest {};

TEST_F(Graph3DRangesTest, ManualAxesGiveTheBoxAndStepOfTheOptionsAndLeaveThemAlone) {
  AddMesh(3, 3, [](long double x, long double y) { return x * y; });
  graph.Options.AutoX = graph.Options.AutoY = graph.Options.AutoZ = false;
  graph.Options.Min = MakePoint3D(-2, -3, 0.5L);
  graph.Options.Max = MakePoint3D(2.5L, 3, 0.7L);
  graph.Options.Inc = MakePoint3D(0.5L, 0.3L, 0.05L);
  ASSERT_TRUE(Build());
  EXPECT_EQ(MakePoint3D(-2, -3, 0.5L), graph.DataMin);
  EXPECT_EQ(MakePoint3D(2.5L, 3, 0.7L), graph.DataMax);
  EXPECT_EQ(MakePoint3D(0.5L, 0.3L, 0.05L), graph.Step);
  EXPECT_EQ(MakePoint3D(-2, -3, 0.5L), graph.Options.Min);
  EXPECT_EQ(MakePoint3D(2.5L, 3, 0.7L), graph.Options.Max);
  EXPECT_EQ(MakePoint3D(0.5L, 0.3L, 0.05L), graph.Options.Inc);
}

// Two ranges come out of one build: the options receive the raw extent of the data, while DataMin
// and DataMax receive the rounded box. In x, 0.3 .. 9.7 stays in the options and becomes 0 .. 10
// with step 1 for drawing.
TEST_F(Graph3DRangesTest, AutomaticAxesWriteTheUnroundedDataRangeIntoTheOptions) {
  AddSeries3D({{0.3L, 2, -1}, {9.7L, 3, 0.5L}});
  ASSERT_TRUE(Build());
  EXPECT_EQ(MakePoint3D(0.3L, 2, -1), graph.Options.Min);
  EXPECT_EQ(MakePoint3D(9.7L, 3, 0.5L), graph.Options.Max);
  // Written as a difference because 9.4L could differ from it in the last bit.
  EXPECT_EQ(MakePoint3D(9.7L - 0.3L, 1, 1.5L), graph.Options.Inc);
  EXPECT_EQ(MakePoint3D(0, 2, -1), graph.DataMin);
  EXPECT_EQ(MakePoint3D(10, 3, 0.5L), graph.DataMax);
  EXPECT_EQ(1, graph.Step.X);
}

TEST_F(Graph3DRangesTest, DataSetsWithoutBoundsTakeNoPart) {
  graph.AddData("empty series", Series3DKind);
  graph.AddData("empty mesh", MeshKind);
  graph.ComputeRanges();
  EXPECT_EQ(MakePoint3D(-1, -1, -1), graph.DataMin);
  EXPECT_EQ(MakePoint3D(1, 1, 1), graph.DataMax);

  auto& flat = static_cast<TXSeries&>(*graph.AddData("2D", SeriesKind));
  flat.AddPoint(3, 4);
  flat.AddPoint(5, 8);
  graph.ComputeRanges();
  EXPECT_EQ(MakePoint3D(3, 4, -1), graph.DataMin) << "a 2D series has no z";
  EXPECT_EQ(MakePoint3D(5, 8, 1), graph.DataMax);

  // Real z values replace the fallback range instead of extending it: the lower end becomes 10,
  // not -1.
  AddSeries3D({{4, 6, 10}, {4, 6, 12}});
  auto& hidden = AddSeries3D({{-100, -100, -100}});
  hidden.Visible = false;
  graph.ComputeRanges();
  EXPECT_EQ(MakePoint3D(3, 4, 10), graph.DataMin);
  EXPECT_EQ(MakePoint3D(5, 8, 12), graph.DataMax);
}

class Graph3DProjectionTest : public Graph3DTest {
protected:
  Graph3DProjectionTest() { graph.SetDefaultContent(); }
  // Projects a box corner without scaling it to the plot rectangle. The result is written into the
  // graph's own vertex, so pixel positions from Build() have to be read before this is called.
  TRealPoint Unscaled(int corner) {
    TXVertex& v = *graph.GetVertex(corner);
    EXPECT_TRUE(graph.Project(v, plot, false));
    return v.Screen;
  }
};

TEST_F(Graph3DProjectionTest, StraightOnTheBoxIsSeenFromTheFrontInPerspective) {
  SetView(0, 0);
  ASSERT_TRUE(Build());
  EXPECT_EQ(IdentityMatrix4(), graph.Matrix);
  EXPECT_EQ(MakeScreenPoint(-1.25L, -0.625L), Unscaled(4));
  // Corner 6 lies on the far side: perspective shrinks 1.25 and 0.625 by two thirds to 0.8333 and
  // 0.4167.
  const TRealPoint six = Unscaled(6);
  EXPECT_NEAR(0.833333, double(six.X), 1e-6);
  EXPECT_NEAR(-0.416667, double(six.Y), 1e-6);
  EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5}), BackFaces());
}

TEST_F(Graph3DProjectionTest, TheDefaultViewProjectsTheCornersAndFindsTheBackFaces) {
  ASSERT_TRUE(Build());
  const double x[8] = {-1.414967, 0.470788, 1.238472, -0.283536, -1.522869, 0.516205, 1.320357, -0.299401};
  const double y[8] = {0.616353, 1.205256, 0.312476, 0.002044, -0.384231, -0.003721, -0.575141, -0.766490};
  EXPECT_EQ((std::vector<int>{2, 3, 4}), BackFaces());
  for (int i = 0; i < 8; ++i) {
    const TRealPoint p = Unscaled(i);
    EXPECT_NEAR(x[i], double(p.X), 1e-6) << "corner " << i;
    EXPECT_NEAR(y[i], double(p.Y), 1e-6) << "corner " << i;
  }
  // The view bounds are the extremes of the corners above: corner 4 on the left, 7 at the top, 6
  // on the right and 1 at the bottom.
  EXPECT_NEAR(-1.522869, double(graph.ViewMin.X), 1e-6);
  EXPECT_NEAR(-0.766490, double(graph.ViewMin.Y), 1e-6);
  EXPECT_NEAR(1.320357, double(graph.ViewMax.X), 1e-6);
  EXPECT_NEAR(1.205256, double(graph.ViewMax.Y), 1e-6);
}

TEST_F(Graph3DProjectionTest, BackFacesFromAboveBelowAndBehind) {
  struct TCase {
    long double elevation, azimuth;
    std::vector<int> back;
  };
  // Straight from above only face 5 is turned to the viewer. Looking up from below at the default
  // azimuth, face 5 takes the place of face 4 among the back faces.
  const TCase cases[] = {{90, 0, {0, 1, 2, 3, 4}}, {-20, 330, {2, 3, 5}}, {0, 180, {0, 1, 3, 4, 5}}};
  for (const TCase& c : cases) {
    SetView(c.elevation, c.azimuth);
    ASSERT_TRUE(Build());
    EXPECT_EQ(c.back, BackFaces()) << "view " << c.elevation << ", " << c.azimuth;
  }
}

TEST_F(Graph3DProjectionTest, LayoutFitsTheBoxIntoTheRectangleLessAMargin) {
  ASSERT_TRUE(Build());
  EXPECT_EQ(Rect(5, 5, 635, 475), plot);
  // Width and height are scaled separately, so the extreme corners touch the four sides. Corner 0
  // gets x = 5 + (-1.414967 + 1.522869) * 630 / 2.843226 = 28.9, rounded to 29, and y = 5 +
  // (0.616353 + 0.766490) * 470 / 1.971746 = 334.6, rounded to 335.
  const TPoint corners[8] = {{29, 335}, {447, 475}, {617, 262}, {280, 188}, {5, 96}, {457, 187}, {635, 51}, {276, 5}};
  ASSERT_EQ(8, graph.BoxVertexCount);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(corners[i], ScreenPointToPoint(graph.GetVertex(i)->Screen)) << "corner " << i;
  EXPECT_NEAR(343.130, double(graph.ScreenCentre.X), 5e-4);
  EXPECT_NEAR(199.820, double(graph.ScreenCentre.Y), 5e-4);

  TFont font;
  font.SetName("Courier New");
  font.SetHeight(-13);
  bitmap.Canvas().Font().Assign(font);
  graph.Options.Title = "Title";
  ASSERT_TRUE(Build());
  // A title takes its text height and a second margin of 5 off the top; the other sides stay.
  EXPECT_EQ(Rect(5, 5 + bitmap.Canvas().TextHeight("Title") + 5, 635, 475), plot);
}

}  // namespace
