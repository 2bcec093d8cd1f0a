// Drawing each kind of data set, on user scales x 0..6 and y 0..4 unless a case says otherwise.

#include <cmath>
#include <cstdint>
#include <vector>

#include "graphics/SeriesSummary.h"
#include "tests/graphics/GraphFixture.h"
#include "tests/graphics/SamplePlots.h"

namespace {

// Shared set-up for the drawing tests. A test adds its series, calls Paint() and reads pixels
// back, with W giving the pixel of a point in user units. Clear(clWhite) wipes the canvas and
// keeps the data, while graph.Clear() drops the data sets, so a test that paints twice must choose
// which it needs.
class SeriesTest : public GraphTest {
protected:
  SeriesTest() {
    SetUserScale(0, 6, 1, 0, 4, 1);
    graph.Options.GridX = graph.Options.GridY = false;
  }
  TXSeries& Add(std::uint8_t style, std::initializer_list<std::pair<long double, long double>> points) {
    TXSeries& series = SamplePlots::AddSeries(graph, "s", style);
    for (const auto& [x, y] : points) series.AddPoint(x, y);
    return series;
  }
  // The non-white pixels around p (a marker's box).
  TRect InkAround(TPoint p, int reach = 7) { return Ink(Rect(p.X - reach, p.Y - reach, p.X + reach + 1, p.Y + reach + 1)); }
  // The right and bottom edges of a TRect are excluded, so p.X - 3 to p.X + 4 covers seven
  // columns.
  TRect Box7(TPoint p) { return Rect(p.X - 3, p.Y - 3, p.X + 4, p.Y + 4); }
};

// The peak at y = 5 lies above the scale's 3 and is held at the border. The stretch leading up to
// it stays undrawn, while the one going down again starts from the held point (1, 3), not from the
// true peak.
TEST_F(SeriesTest, LinesEndOnTheRangeBorderInvisibly) {
  SetUserScale(0, 6, 1, 0, 3, 1);
  Add(0, {{0, 0}, {1, 5}, {2, 0}});
  ASSERT_TRUE(Paint());
  EXPECT_EQ(0, SegmentHits(W(0, 0), W(1, 3), clBlue, 1));
  EXPECT_EQ(9, SegmentHits(W(1, 3), W(2, 0), clBlue, 1));
}

TEST_F(SeriesTest, APointLeftOfTheScaleIsSkipped) {
  Add(0, {{1, 1}, {-5, 3}, {3, 1}});
  ASSERT_TRUE(Paint());
  const TPoint a = W(1, 1), b = W(3, 1);
  // The line leaves out its end pixel, so b.X is the excluded right edge. The count below equals
  // the full width, which rules out a gap where the point was skipped.
  EXPECT_EQ(Rect(a.X, a.Y, b.X, a.Y + 1), Bounds(clBlue));
  EXPECT_EQ(b.X - a.X, Count(clBlue, Rect(0, a.Y, 640, a.Y + 1)));
}

TEST_F(SeriesTest, ANaNBreaksTheLine) {
  graph.Options.AutoX = graph.Options.AutoY = true;
  Add(0, {{0, 0}, {1, NAN}, {2, 1}, {3, 1}});
  ASSERT_TRUE(Paint());
  EXPECT_EQ(0, graph.DataMin.X);
  EXPECT_LE(graph.DataMax.X, 3.5L);
  EXPECT_EQ(0, SegmentHits(W(0, 0), W(2, 1), clBlue, 1));
  EXPECT_EQ(9, SegmentHits(W(2, 1), W(3, 1), clBlue));
}

TEST_F(SeriesTest, MarkersAreSevenPixelsAcross) {
  for (std::uint8_t style : {3, 4, 5, 6}) {
    Clear(clWhite);
    graph.Clear();
    TXSeries& series = Add(style, {{2.5L, 2.5L}});
    ASSERT_TRUE(Paint());
    const TPoint p = W(2.5L, 2.5L);
    EXPECT_EQ(Box7(p), InkAround(p)) << int(style);
    if (style != 5) continue;
    // The square has 7 * 7 = 49 pixels: a border of 4 * 6 = 24 in the pen colour around 5 * 5 = 25
    // in the brush colour.
    EXPECT_EQ(24, Count(series.Pen.Color, Box7(p)));
    EXPECT_EQ(25, Count(series.Brush.Color, Rect(p.X - 2, p.Y - 2, p.X + 3, p.Y + 3)));
  }
  Clear(clWhite);
  graph.Clear();
  Add(4, {{2.5L, 2.5L}}).Opts.Symbol = smNone;
  ASSERT_TRUE(Paint());
  EXPECT_EQ(TRect{}, InkAround(W(2.5L, 2.5L)));
}

TEST_F(SeriesTest, StemsFromTheBaseLine) {
  TXSeries& stems = Add(7, {{2.5L, 2.5L}});
  ASSERT_TRUE(Paint());
  const TPoint p = W(2.5L, 2.5L), base = W(2.5L, 0);
  EXPECT_EQ(Box7(p), Ink(Rect(p.X - 7, p.Y - 7, p.X + 8, p.Y + 4)));
  for (int y = p.Y + 4; y <= base.Y; ++y) EXPECT_EQ(stems.Pen.Color, At(p.X, y)) << y;

  Clear(clWhite);
  stems.Opts.Symbol = smNone;
  ASSERT_TRUE(Paint());
  // Without a marker the stem's own end shows: it includes the base row but stops one row short of
  // the point.
  EXPECT_EQ(Rect(p.X, p.Y + 1, p.X + 1, base.Y + 1), Bounds(stems.Pen.Color));

  Clear(clWhite);
  graph.Options.CoordSys = csLinLog;
  // A logarithmic axis has no zero to stand on, so the stem rises from the scale's minimum, 1.
  SetUserScale(0, 6, 1, 1, 100, 1);
  stems.Clear();
  stems.AddPoint(2.5L, 10);
  ASSERT_TRUE(Paint());
  const TPoint q = W(2.5L, 10), logBase = W(2.5L, 1);
  EXPECT_EQ(Rect(q.X, q.Y + 1, q.X + 1, logBase.Y + 1), Bounds(stems.Pen.Color));
}

TEST_F(SeriesTest, BarsSpanByTheirAlignment) {
  // Centred bars meet halfway between points: at 1.5 between 1 and 2, and at 3 between 2 and 4.
  // The outer edges repeat the nearest half gap: 1 - 0.5 = 0.5 and 4 + 1 = 5.
  TXSeries& bars = Add(9, {{1, 1}, {2, 2}, {4, 3}});
  bars.Opts.BarKind = bkCentre;
  ASSERT_TRUE(Paint());
  const TColor pen = bars.Pen.Color;
  EXPECT_EQ(Rect(W(0.5L, 0).X, W(0, 3).Y, W(5, 0).X + 1, W(0, 0).Y + 1), Bounds(pen));
  // Each edge rises to the taller of the bars it borders, so the one at 1.5 reaches 2.
  for (auto [x, top] : {std::pair{0.5L, 1.0L}, {1.5L, 2.0L}, {3.0L, 3.0L}, {5.0L, 3.0L}})
    for (int y = W(0, top).Y; y <= W(0, 0).Y; ++y) EXPECT_EQ(pen, At(W(x, 0).X, y)) << double(x) << " row " << y;
  EXPECT_EQ(bars.Brush.Color, At(W(1, 0).X, W(0, 0.5L).Y));

  Clear(clWhite);
  bars.Opts.BarKind = bkLeft;
  ASSERT_TRUE(Paint());
  // Each bar now ends at its point. The first has no left neighbour and takes the gap after it, 1,
  // so it starts at 0.
  EXPECT_EQ(W(0, 0).X, Bounds(pen).Left);
  EXPECT_EQ(pen, At(W(1, 0).X, W(0, 0.5L).Y));

  Clear(clWhite);
  bars.Opts.BarKind = bkRight;
  ASSERT_TRUE(Paint());
  EXPECT_EQ(W(6, 0).X + 1, Bounds(pen).Right);
  EXPECT_EQ(pen, At(W(4, 0).X, W(0, 0.5L).Y));

  Clear(clWhite);
  bars.Opts.BarKind = TBarKind(5);
  ASSERT_TRUE(Paint());
  EXPECT_EQ(TRect{}, Bounds(pen));

  Clear(clWhite);
  bars.Opts.BarKind = bkCentre;
  // A single point offers no gap to take a width from, so nothing is drawn.
  bars.SetCount(1);
  ASSERT_TRUE(Paint());
  EXPECT_EQ(TRect{}, Bounds(pen));
}

TEST_F(SeriesTest, WallsFillToTheZeroRow) {
  SetUserScale(0, 6, 1, -2, 4, 1);
  TXSeries& wall = Add(8, {{0, 2}, {1, -1}, {2, 3}});
  ASSERT_TRUE(Paint());
  EXPECT_EQ(wall.Brush.Color, At(W(0.2L, 0.5L).X, W(0.2L, 0.5L).Y));
  EXPECT_EQ(wall.Brush.Color, At(W(1, -0.5L).X, W(1, -0.5L).Y));
  EXPECT_EQ(clWhite, At(W(0.2L, 3).X, W(0.2L, 3).Y));
  EXPECT_EQ(clWhite, At(W(1, -1.5L).X, W(1, -1.5L).Y));
  // The pen only along the data.
  const TPoint a = W(0, 2), b = W(1, -1), c = W(2, 3);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      if (At(x, y) != wall.Pen.Color) continue;
      // Cross product over length is the distance to the endless line through p and q, so the
      // check below must first pick the line by the side of b the pixel is on.
      auto distance = [&](TPoint p, TPoint q) {
        const double dx = q.X - p.X, dy = q.Y - p.Y;
        return std::abs(dy * (x - p.X) - dx * (y - p.Y)) / std::hypot(dx, dy);
      };
      EXPECT_LE(std::min(x <= b.X ? distance(a, b) : 99.0, x >= b.X ? distance(b, c) : 99.0), 1.0) << x << "," << y;
    }
}

TEST_F(SeriesTest, ErrorPlotWhiskersLineAndMarker) {
  // The sign of the error makes no difference: both runs expect whiskers at 2 + 0.5 and 2 - 0.5.
  for (long double error : {0.5L, -0.5L}) {
    Clear(clWhite);
    graph.Clear();
    auto& errors = static_cast<TXSeries3D&>(*graph.AddData("e", Series3DKind));
    // A clear pen style does not hide the whiskers, which still take the pen's colour.
    errors.Pen.Style = psClear;
    errors.Opts.Symbol = smSquare;
    errors.AddPoint(2, 2, error);
    ASSERT_TRUE(Paint());
    const TColor pen = errors.Pen.Color;
    const TPoint t = W(2, 2.5L), b = W(2, 1.5L), p = W(2, 2);
    EXPECT_EQ(11, Count(pen, Rect(t.X - 5, t.Y, t.X + 6, t.Y + 1)));
    EXPECT_EQ(11, Count(pen, Rect(b.X - 5, b.Y, b.X + 6, b.Y + 1)));
    EXPECT_EQ(Rect(t.X - 5, t.Y, t.X + 6, b.Y + 1), Bounds(pen));
    for (int y = t.Y; y <= b.Y; ++y)
      if (std::abs(y - p.Y) > 3) {
        EXPECT_EQ(pen, At(t.X, y)) << y;
      }
    EXPECT_EQ(Box7(p), Ink(Rect(p.X - 7, p.Y - 3, p.X + 8, p.Y + 4)));
    EXPECT_EQ(errors.Brush.Color, At(p.X - 1, p.Y - 1));
  }
}

TEST_F(SeriesTest, FieldArrows) {
  auto& field = static_cast<TXField&>(*graph.AddData("f", FieldKind));
  field.SetCount(2);
  field.SetPoint(0, MakePoint3D(2, 2, 0));
  field.SetVector(0, MakePoint3D(1, 0, 0));
  field.SetPoint(1, MakePoint3D(4, 3, 0));
  ASSERT_TRUE(Paint());
  const TPoint s = W(2, 2), e = W(3, 2);
  const TRect ink = Ink(Rect(s.X - 10, s.Y - 10, e.X + 10, s.Y + 10));
  EXPECT_EQ(Rect(s.X, e.Y - 2, e.X + 1, e.Y + 3), ink);
  // This window ends just above the shaft and so holds only the head's upper half, 8 pixels back
  // from the tip and 2 high.
  const TRect head = Ink(Rect(s.X - 10, e.Y - 10, e.X + 10, e.Y));
  EXPECT_EQ(e.X - 8, head.Left);
  EXPECT_EQ(e.Y - 2, head.Top);
  EXPECT_LE(head.Right, e.X + 1);
  const TPoint zero = W(4, 3);
  EXPECT_EQ(TRect{}, Ink(Rect(zero.X - 10, zero.Y - 10, zero.X + 10, zero.Y + 10)));
}

// A fill colour (the heights map's) or a grayscale export fills even a
// marker whose brush is clear.
TEST_F(SeriesTest, MarkerFillsMakeAClearBrushSolid) {
  TDataOpts opts(dkScatter, bkRight, smSquare, rdFlat, shColour);
  const TXPen pen(clBlue, 3, psSolid);
  const TXBrush clear(clRed, bsClear);
  graph.DrawMarker(Canvas(), {20, 20}, 0, opts, pen, clear);
  EXPECT_EQ(clWhite, At(20, 20));
  graph.DrawMarker(Canvas(), {40, 20}, clLime, opts, pen, clear);
  EXPECT_EQ(clLime, At(40, 20));
  EXPECT_EQ(clBlue, At(37, 20));
  // On a yellow ground a white fill can be told from no fill.
  Clear(clYellow);
  graph.Grayscale = true;
  graph.DrawMarker(Canvas(), {20, 20}, 0, opts, pen, clear);
  EXPECT_EQ(clWhite, At(20, 20));
  EXPECT_EQ(clBlack, At(17, 20));
}

TEST_F(SeriesTest, ArrowHeads) {
  TXData field("f", FieldKind);
  field.Pen.Color = clRed;
  field.Brush.Color = clLime;
  // The tip is passed before the tail. A head 8 long and 2 to each side puts its back corners at x
  // = 42 - 8 = 34, y = 8 and 12.
  graph.DrawArrow(Canvas(), field, 8, 2, {42, 10}, {10, 10});
  EXPECT_EQ(Rect(10, 8, 43, 13), Ink(Rect(0, 0, 64, 30)));
  for (TPoint corner : {TPoint{34, 8}, TPoint{42, 10}, TPoint{34, 12}}) EXPECT_EQ(clRed, At(corner.X, corner.Y));
  EXPECT_EQ(clLime, At(36, 10));
}

// A long line is drawn from its summary; the same points as short series
// (drawn point by point, each starting where the one before ended) must
// set the same pixels: clamped runs above and below the scale, gaps, and
// a pen of each width the plots use.
TEST_F(SeriesTest, ALongLineSetsThePixelsOfEveryPoint) {
  struct TPoints {
    std::vector<long double> X, Y;
  } points;
  std::uint32_t noise = 1;
  const int count = 3 * int(TSeriesSummary::MinimumCount);
  for (int k = 0; k < count; ++k) {
    noise = noise * 1664525u + 1013904223u;
    points.X.push_back(6.0L * k / (count - 1));
    // The sine term spans -0.5 to 4.5 and the noise shifts it by up to half a unit either way, so
    // the line leaves the scale 0..4 at both ends.
    points.Y.push_back(2 + 2.5L * sinl(3 * points.X.back()) + (noise >> 8) / 16777216.0L - 0.5L);
  }
  for (int k : {1000, 70000, 70001, 150000}) points.Y[std::size_t(k)] = NAN;
  auto paint = [&](std::int64_t piece, int width) {
    Clear(clWhite);
    graph.Clear();
    for (std::int64_t first = 0; first < count - 1; first += piece) {
      TXSeries& series = Add(0, {});
      series.Pen.Color = clBlue;
      series.Pen.Width = width;
      // The end index is included, so with a piece of 10 the series would hold points 0..10,
      // 10..20 and so on, leaving no segment undrawn between them.
      for (std::int64_t k = first; k <= std::min<std::int64_t>(first + piece, count - 1); ++k)
        series.AddPoint(points.X[std::size_t(k)], points.Y[std::size_t(k)]);
    }
    EXPECT_TRUE(Paint());
    std::vector<TColor> pixels;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) pixels.push_back(At(x, y));
    return pixels;
  };
  for (int width : {1, 2}) {
    const std::vector<TColor> whole = paint(count, width);
    // This and the check on the pieces prove that two different drawing paths ran; otherwise the
    // comparison could pass by matching one path with itself.
    ASSERT_NE(nullptr, static_cast<const TXSeries*>(graph.GetItem(0))->Summary());
    const std::vector<TColor> pieces = paint(TSeriesSummary::MinimumCount / 2, width);
    ASSERT_EQ(nullptr, static_cast<const TXSeries*>(graph.GetItem(0))->Summary());
    EXPECT_TRUE(whole == pieces) << "pen width " << width;
  }
}

}  // namespace
