/*
 * Checks the drawing calls of the canvas and its device context pixel by pixel, on a bitmap that
 * starts white. Simple shapes are compared by the bounds of their ink and by colour counts.
 * Clipped and styled lines and gradient triangles are compared with a plain reference calculation
 * made in the test. Device context settings such as clip, origin, selected objects and background
 * mode persist within a test, so later steps depend on the earlier ones, while Clear resets only
 * the pixels.
 */
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "CanvasFixture.h"

namespace {

using CanvasPixels = CanvasTest;

TEST_F(CanvasPixels, LinesLeaveOutTheirEndPoint) {
  struct Case {
    TPoint from, to;
  };
  // One line each to the right, downwards, up to the right and up to the left, so both step
  // directions of both axes occur.
  for (const Case& c : {Case{{2, 5}, {12, 5}}, Case{{30, 2}, {30, 20}}, Case{{40, 40}, {50, 30}}, Case{{20, 40}, {5, 25}}}) {
    Clear(clWhite);
    Canvas().MoveTo(c.from.X, c.from.Y);
    Canvas().LineTo(c.to.X, c.to.Y);
    EXPECT_EQ(At(c.from.X, c.from.Y), clBlack) << "start of line to " << c.to.X << "," << c.to.Y;
    EXPECT_EQ(At(c.to.X, c.to.Y), clWhite) << "end of line to " << c.to.X << "," << c.to.Y;
    // The pen stops on the end point although it was not painted; a following LineTo paints it as
    // its own first pixel, so joined lines have neither gaps nor doubled pixels.
    EXPECT_EQ(Canvas().PenPos(), c.to);
  }
}

// Every pixel of a one-pixel line from `from` towards `to`, in order: the
// walk over the whole line that drawing must match wherever it is clipped.
std::vector<TPoint> LinePixels(TPoint from, const TPoint to) {
  // The end point is never added, so two equal points give an empty list.
  std::vector<TPoint> pixels;
  // dy is kept negative so that a single error term can serve both axes and every slope.
  const int dx = std::abs(to.X - from.X), dy = -std::abs(to.Y - from.Y);
  const int stepX = from.X < to.X ? 1 : -1, stepY = from.Y < to.Y ? 1 : -1;
  // From (0, 0) to (4, 2) dx is 4, dy is -2 and the error starts at 2. The walk gives (0, 0), (1,
  // 1), (2, 1), (3, 2) and stops on reaching (4, 2).
  for (int error = dx + dy; from != to;) {
    pixels.push_back(from);
    // Both tests below need the error as it was before either step, so it is doubled once up
    // front.
    const int doubled = 2 * error;
    if (doubled >= dy) error += dy, from.X += stepX;
    if (doubled <= dx) error += dx, from.Y += stepY;
  }
  return pixels;
}

TEST_F(CanvasPixels, ClippedLinesKeepThePixelsAndDashesOfTheWholeLine) {
  // Dash-dot: 9 on, 6 off, 3 on, 6 off; the gaps in the background colour.
  const auto dashOn = [](std::size_t i) { return i % 24 < 9 || (i % 24 >= 15 && i % 24 < 18); };
  Canvas().Pen().SetStyle(psDashDot);
  Canvas().Brush().SetColor(clRed);
  // The hole makes the clip something other than one rectangle, so a single line may be cut into
  // several visible runs.
  ExcludeClipRect(Dc(), 20, 15, 40, 30);
  const auto visible = [](TPoint p) { return PtInRect(Rect(0, 0, 64, 48), p) && !PtInRect(Rect(20, 15, 40, 30), p); };
  // A fixed seed gives the same 300 lines in each run, so a failure can be repeated.
  std::uint32_t seed = 7;
  const auto next = [&seed](int low, int high) {
    // Unsigned arithmetic wraps without undefined behaviour. The low 8 bits are shifted away
    // because they repeat quickly in such a generator; the result lies from low up to high - 1.
    seed = seed * 1103515245u + 12345u;
    return low + int((seed >> 8) % std::uint32_t(high - low));
  };
  for (int line = 0; line < 300; ++line) {
    // The points reach 150 pixels beyond the bitmap on each side, so many lines start, end or lie
    // wholly outside. Braced initialisers are evaluated left to right, which keeps the sequence
    // fixed.
    const TPoint from{next(-150, 214), next(-150, 198)}, to{next(-150, 214), next(-150, 198)};
    Clear(clWhite);
    Canvas().MoveTo(from.X, from.Y);
    Canvas().LineTo(to.X, to.Y);
    std::vector<TColor> expected(64 * 48, clWhite);
    const std::vector<TPoint> pixels = LinePixels(from, to);
    // The index counts from the true start of the line, hidden pixels included. A line going right
    // from x = -10 reaches x = 0 at index 10, inside the first gap, so that pixel is red; a
    // pattern restarted at the clip edge would make it black.
    for (std::size_t i = 0; i < pixels.size(); ++i)
      if (visible(pixels[i])) expected[std::size_t(pixels[i].Y) * 64 + pixels[i].X] = dashOn(i) ? clBlack : clRed;
    // Comparing the whole surface also catches stray pixels away from the line.
    ASSERT_EQ(Snapshot(), expected) << "line " << from.X << "," << from.Y << " to " << to.X << "," << to.Y;
  }
}

// Horizontal and vertical lines in a rectangular clip take a shorter road;
// their pixels and dashes must be those of the whole line all the same.
TEST_F(CanvasPixels, StraightLinesInARectangularClipKeepTheirDashes) {
  const auto dashOn = [](std::size_t i) { return i % 24 < 9 || (i % 24 >= 15 && i % 24 < 18); };
  Canvas().Pen().SetStyle(psDashDot);
  Canvas().Brush().SetColor(clRed);
  IntersectClipRect(Dc(), 5, 4, 50, 40);
  const TRect visible = Rect(5, 4, 50, 40);
  for (int line = 0; line < 120; ++line) {
    const int a = line * 37 % 150 - 50, b = line * 53 % 150 - 50, c = line * 7 % 60 - 6;
    const bool horizontal = line % 2 == 0;
    const TPoint from = horizontal ? TPoint{a, c} : TPoint{c, a}, to = horizontal ? TPoint{b, c} : TPoint{c, b};
    Clear(clWhite);
    Canvas().MoveTo(from.X, from.Y);
    Canvas().LineTo(to.X, to.Y);
    std::vector<TColor> expected(64 * 48, clWhite);
    const std::vector<TPoint> pixels = LinePixels(from, to);
    for (std::size_t i = 0; i < pixels.size(); ++i)
      if (PtInRect(visible, pixels[i])) expected[std::size_t(pixels[i].Y) * 64 + pixels[i].X] = dashOn(i) ? clBlack : clRed;
    ASSERT_EQ(Snapshot(), expected) << "line " << from.X << "," << from.Y << " to " << to.X << "," << to.Y;
  }
}

// A run of line-tos is one styled line, as on the platform: the pattern
// goes on from segment to segment however short they are (a curve of many
// samples), through a polyline too; a move-to starts it afresh.
TEST_F(CanvasPixels, StyledPensKeepTheirPatternAlongARunOfLines) {
  // The dash is 18 pixels on and 6 off, repeating every 24.
  const auto dashOn = [](std::size_t i) { return i % 24 < 18; };
  Canvas().Pen().SetStyle(psDash);
  Canvas().Brush().SetColor(clRed);
  std::vector<TPoint> zigzag;
  // The points alternate between rows 11 and 10, two columns apart. Each segment is thus only 2
  // pixels long, far shorter than a dash.
  for (int x = 2; x <= 62; x += 2) zigzag.push_back({x, 10 + x / 2 % 2});
  std::vector<TColor> expected(64 * 48, clWhite);
  // This count is not reset between segments. LinePixels leaves out each end point, so a corner is
  // counted once, as the start of the next segment.
  std::size_t along = 0;
  for (std::size_t k = 1; k < zigzag.size(); ++k)
    for (const TPoint p : LinePixels(zigzag[k - 1], zigzag[k]))
      expected[std::size_t(p.Y) * 64 + p.X] = dashOn(along++) ? clBlack : clRed;
  for (const bool polyline : {false, true}) {
    Clear(clWhite);
    if (polyline) {
      Canvas().Polyline(zigzag);
    } else {
      Canvas().MoveTo(zigzag[0].X, zigzag[0].Y);
      for (std::size_t k = 1; k < zigzag.size(); ++k) Canvas().LineTo(zigzag[k].X, zigzag[k].Y);
    }
    ASSERT_EQ(Snapshot(), expected) << (polyline ? "polyline" : "line-tos");
  }
  Clear(clWhite);
  Canvas().MoveTo(0, 30);
  Canvas().LineTo(10, 30);
  // The first line used up 10 pixels of the pattern. Started afresh, x = 18 is pixel 8 and black;
  // carried on, it would be pixel 18 and fall in the gap. The fresh gap starts at x = 28.
  Canvas().MoveTo(10, 31);
  Canvas().LineTo(30, 31);
  EXPECT_EQ(At(18, 31), clBlack) << "a move-to starts the pattern afresh";
  EXPECT_EQ(At(28, 31), clRed);
}

TEST_F(CanvasPixels, LinesAndRectanglesMayRunBetweenTheEndsOfTheIntRange) {
  // The distance of 4000000000 does not fit a 32-bit int, whose maximum is 2147483647, so the
  // drawing code must not compute it in one.
  Canvas().MoveTo(-2000000000, 5);
  Canvas().LineTo(2000000000, 5);
  EXPECT_EQ(Count(clBlack, Rect(0, 5, 64, 6)), 64);
  Clear(clWhite);
  Canvas().MoveTo(2000000000, 2000000000);
  Canvas().LineTo(-2000000000, -2000000000);
  // The diagonal has x equal to y, so the 48 rows of the bitmap limit it to (0, 0) up to (47, 47).
  EXPECT_EQ(Ink(), Rect(0, 0, 48, 48));
  EXPECT_EQ(Count(clBlack, Rect(0, 0, 64, 48)), 48) << "one pixel a row, on the diagonal";
  EXPECT_EQ(At(30, 30), clBlack);
  Canvas().Brush().SetColor(clRed);
  // The left and right edges lie far outside, so only the top edge in row 10, the bottom edge in
  // row 19 and the 8 filled rows between them are visible.
  Canvas().Rectangle(-2000000000, 10, 2000000000, 20);
  EXPECT_EQ(Count(clBlack, Rect(0, 10, 64, 11)), 64) << "the top edge";
  EXPECT_EQ(Count(clRed, Rect(0, 11, 64, 19)), 64 * 8) << "the inside";
  EXPECT_EQ(Count(clBlack, Rect(0, 19, 64, 20)), 64) << "the bottom edge";
}

TEST_F(CanvasPixels, RectangleOutlinesZeroToNineAndFillsInside) {
  Canvas().Brush().SetColor(clRed);
  Canvas().Rectangle(0, 0, 10, 10);
  EXPECT_EQ(Ink(), Rect(0, 0, 10, 10));
  for (TPoint p : {TPoint{0, 0}, TPoint{9, 0}, TPoint{0, 9}, TPoint{9, 9}, TPoint{5, 9}, TPoint{9, 5}})
    EXPECT_EQ(At(p.X, p.Y), clBlack) << p.X << "," << p.Y;
  // The outline takes one pixel on each side of the 10 x 10 square, leaving 8 x 8 = 64.
  EXPECT_EQ(Count(clRed, Rect(1, 1, 9, 9)), 64);
}

TEST_F(CanvasPixels, RectangleWithoutPenFillsOneLessToRightAndBottom) {
  Canvas().Pen().SetStyle(psClear);
  Canvas().Brush().SetColor(clBlue);
  Canvas().Rectangle(2, 2, 12, 12);
  // The row and column that the pen would have drawn on the right and bottom stay empty, so the
  // fill is 9 x 9 instead of 10 x 10.
  EXPECT_EQ(Ink(), Rect(2, 2, 11, 11));
}

TEST_F(CanvasPixels, EllipseFitsInsideItsBounds) {
  Canvas().Brush().SetColor(clLime);
  Canvas().Ellipse(3, 4, 33, 24);
  EXPECT_EQ(Ink(), Rect(3, 4, 33, 24));
  // (18, 14) is the centre: (3 + 33) / 2 and (4 + 24) / 2.
  EXPECT_EQ(At(18, 14), clLime);
  EXPECT_EQ(At(3, 4), clWhite) << "corners of the bounds stay free";
}

TEST_F(CanvasPixels, FillRectExcludesRightAndBottom) {
  Canvas().Brush().SetColor(clNavy);
  Canvas().FillRect(Rect(3, 4, 13, 9));
  EXPECT_EQ(Ink(), Rect(3, 4, 13, 9));
  EXPECT_EQ(Count(clNavy, Rect(3, 4, 13, 9)), 50);
}

TEST_F(CanvasPixels, RoundRectAndPolygonStayInTheirBounds) {
  Canvas().Brush().SetColor(clYellow);
  Canvas().RoundRect(2, 2, 30, 20, 8, 8);
  EXPECT_EQ(Ink(), Rect(2, 2, 30, 20));
  EXPECT_EQ(At(2, 2), clWhite);
  Clear(clWhite);
  const TPoint triangle[] = {{10, 10}, {40, 10}, {10, 40}};
  Canvas().Polygon(triangle);
  EXPECT_EQ(Ink().TopLeft(), (TPoint{10, 10}));
  // The vertex at x = 40 may be painted itself, and Right is exclusive, hence 41.
  EXPECT_LE(Ink().Right, 41);
  EXPECT_EQ(At(15, 15), clYellow);
}

TEST_F(CanvasPixels, DottedPatternBrushFollowsTheBrushOrigin) {
  const std::uint16_t dotted[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
  HBITMAP pattern = CreateBitmap(8, 8, 1, 1, dotted);
  HBRUSH brush = CreatePatternBrush(pattern);
  // The bitmap goes before the first fill, so the brush must hold its own copy of the pattern.
  DeleteObject(pattern);
  SetTextColor(Dc(), clRed);   // the pattern's 0 bits
  SetBkColor(Dc(), clBlue);    // its 1 bits
  // Each row is a 16-bit word whose first byte in memory holds the 8 pixels.
  FillRect(Dc(), Rect(0, 0, 16, 16), brush);
  const TColor first = At(0, 0);
  EXPECT_EQ(first, clRed);
  EXPECT_EQ(At(1, 0), clBlue);
  EXPECT_EQ(first, At(1, 1)) << "the dots alternate on every row";
  SetBrushOrgEx(Dc(), 1, 0, nullptr);
  FillRect(Dc(), Rect(0, 0, 16, 16), brush);
  EXPECT_NE(At(0, 0), first) << "a brush origin one pixel right shifts the dots";
  EXPECT_EQ(At(1, 0), first);
  SetBrushOrgEx(Dc(), 0, 0, nullptr);
  // Logical x = 3 now falls on device x = 0, so the fill covers the same pixels as the first one.
  // A pattern tied to logical coordinates would be shifted by 3, an odd number, and its dots would
  // swap colours.
  SetWindowOrgEx(Dc(), 3, 0, nullptr);
  FillRect(Dc(), Rect(3, 0, 19, 16), brush);
  EXPECT_EQ(At(0, 0), first) << "the pattern is tied to the device, not to logical coordinates";
  DeleteObject(brush);
}

TEST_F(CanvasPixels, ColourPatternBrushRepeatsItsPixels) {
  TBitmap pattern(2, 2, pf24bit);
  for (TPoint p : {TPoint{0, 0}, TPoint{1, 1}}) pattern.Canvas().SetPixel(p.X, p.Y, clRed);
  for (TPoint p : {TPoint{1, 0}, TPoint{0, 1}}) pattern.Canvas().SetPixel(p.X, p.Y, clBlue);
  Canvas().Brush().SetBitmap(&pattern);
  Canvas().FillRect(Rect(0, 0, 6, 4));
  // The brush refers to a local bitmap while the canvas belongs to the fixture and lives longer,
  // so the two are parted before the bitmap is destroyed.
  Canvas().Brush().SetBitmap(nullptr);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(At(x, y), (x + y) % 2 ? clBlue : clRed) << x << "," << y;
}

TEST_F(CanvasPixels, ShapesAndFillsAlignPatternsAlike) {
  const std::uint16_t dotted[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
  HBITMAP pattern = CreateBitmap(8, 8, 1, 1, dotted);
  // The second origin is not a multiple of the 8-pixel cell, so a shape that ignored the origin
  // would differ from the fill.
  for (TPoint origin : {TPoint{0, 0}, TPoint{3, 5}}) {
    Clear(clWhite);
    SetBrushOrgEx(Dc(), origin.X, origin.Y, nullptr);
    HBRUSH brush = CreatePatternBrush(pattern);
    FillRect(Dc(), Rect(3, 3, 30, 20), brush);
    const std::vector<TColor> filled = Snapshot();
    Clear(clWhite);
    HGDIOBJ oldBrush = SelectObject(Dc(), brush);
    // Without a pen, Rectangle fills one less to the right and bottom. Its bounds are therefore
    // one larger, 31 and 21, to cover the same pixels as the FillRect up to 30 and 20.
    HGDIOBJ oldPen = SelectObject(Dc(), GetStockObject(NULL_PEN));
    ::Rectangle(Dc(), 3, 3, 31, 21);
    EXPECT_EQ(Snapshot(), filled) << "brush origin " << origin.X << "," << origin.Y;
    // The old objects go back first, since a brush should not be deleted while it is selected in a
    // device context.
    SelectObject(Dc(), oldPen);
    SelectObject(Dc(), oldBrush);
    DeleteObject(brush);
  }
  DeleteObject(pattern);
}

TEST_F(CanvasPixels, HatchesAndDashesFillTheirGapsOnlyWhenOpaque) {
  Canvas().Brush().SetStyle(bsCross);
  Canvas().Brush().SetColor(clRed);
  // PatBlt paints with whichever brush is selected in the device context, so the canvas brush is
  // selected by hand.
  SelectObject(Dc(), Canvas().Brush().Handle());
  SetBkColor(Dc(), clBlue);
  PatBlt(Dc(), 0, 0, 16, 16, PATCOPY);
  EXPECT_EQ(Count(clRed, Rect(0, 0, 16, 16)) + Count(clBlue, Rect(0, 0, 16, 16)), 256);
  // A row of 8 and a column of 8 share their crossing pixel: 8 + 8 - 1 = 15. The transparent case
  // below leaves the other 64 - 15 = 49 white.
  EXPECT_EQ(Count(clRed, Rect(0, 0, 8, 8)), 15) << "one row and one column of each 8 x 8 cell";
  Clear(clWhite);
  SetBkMode(Dc(), TRANSPARENT);
  PatBlt(Dc(), 0, 0, 16, 16, PATCOPY);
  EXPECT_EQ(Count(clWhite, Rect(0, 0, 8, 8)), 49);

  Clear(clWhite);
  // The mode is still TRANSPARENT from above, so the gaps of this pen keep the white surface. Dots
  // and gaps are 3 pixels each: 0 to 2 black, 3 to 5 white.
  HPEN dotted = CreatePen(PS_DOT, 0, clBlack);
  SelectObject(Dc(), dotted);
  MoveToEx(Dc(), 0, 30, nullptr);
  LineTo(Dc(), 12, 30);
  for (int x = 0; x < 12; ++x) EXPECT_EQ(At(x, 30), x / 3 % 2 == 0 ? clBlack : clWhite) << x;
  SetBkMode(Dc(), OPAQUE);
  MoveToEx(Dc(), 0, 31, nullptr);
  LineTo(Dc(), 12, 31);
  EXPECT_EQ(At(4, 31), clBlue) << "gaps take the background colour";
  // Selecting a stock pen releases the dotted one so that it can be deleted.
  SelectObject(Dc(), GetStockObject(BLACK_PEN));
  DeleteObject(dotted);
}

TEST_F(CanvasPixels, WidePensDrawWideLines) {
  Canvas().Pen().SetWidth(5);
  Canvas().MoveTo(10, 20);
  Canvas().LineTo(50, 20);
  const TRect ink = Ink();
  EXPECT_EQ(ink.Height(), 5);
  // Five rows centred on y = 20 are rows 18 to 22.
  EXPECT_EQ(ink.Top, 18);
}

TEST_F(CanvasPixels, FocusRectangleDrawnTwiceRestoresThePixels) {
  // The colours vary with the position, so a pixel restored from the wrong place would be noticed.
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) bitmap.Handle()->SetPixel(x, y, RGB(x * 4, y * 5, 128));
  const std::vector<TColor> before = Snapshot();
  Canvas().DrawFocusRect(Rect(5, 6, 30, 20));
  const std::vector<TColor> once = Snapshot();
  EXPECT_NE(once, before);
  // Snapshots are stored row by row, 64 pixels to a row, so (5, 6) is at index 6 * 64 + 5.
  EXPECT_NE(At(5, 6), before[6 * 64 + 5]);
  EXPECT_EQ(At(6, 6), before[6 * 64 + 6]) << "only every other pixel of the frame is inverted";
  EXPECT_EQ(At(10, 10), before[10 * 64 + 10]) << "the inside is untouched";
  Canvas().DrawFocusRect(Rect(5, 6, 30, 20));
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(CanvasPixels, XorPenDrawnTwiceRestoresThePixels) {
  Canvas().Brush().SetColor(clTeal);
  Canvas().FillRect(Rect(0, 0, 64, 48));
  const std::vector<TColor> before = Snapshot();
  Canvas().Pen().SetMode(pmXor);
  Canvas().Pen().SetColor(clWhite);
  // A filled inside would be painted over and not undone by the second pass, so the brush is
  // switched off.
  Canvas().Brush().SetStyle(bsClear);
  for (int pass = 0; pass < 2; ++pass) {
    Canvas().Rectangle(4, 4, 40, 30);
    // This line crosses the frame. A crossing pixel is flipped twice in each pass and four times
    // in all, which is still even, so it returns to its old colour.
    Canvas().MoveTo(0, 40);
    Canvas().LineTo(60, 2);
    if (pass == 0) {
      EXPECT_EQ(At(4, 4), clTeal ^ clWhite);
    }
  }
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(CanvasPixels, TextWithSolidBrushFillsItsCellAndWithClearBrushDoesNot) {
  Canvas().Font().SetColor(clBlack);
  Canvas().Brush().SetColor(clYellow);
  Canvas().TextOut(4, 6, "Hig");
  const TSize size = Canvas().TextExtent("Hig");
  const TRect cell = Bounds(4, 6, size.cx, size.cy);
  // Yellow differs from the white surface, so the ink is the whole cell including its empty
  // margins, and it must match the measured extent exactly.
  EXPECT_EQ(Ink(), cell);
  EXPECT_EQ(Count(clYellow, cell) + Count(clBlack, cell), size.cx * size.cy) << "the cell holds only text and background";
  EXPECT_GT(Count(clBlack, cell), 0);
  // Writing text moves the pen to the right end of the text and keeps its y.
  EXPECT_EQ(Canvas().PenPos(), (TPoint{4 + size.cx, 6}));

  Clear(clWhite);
  Canvas().Brush().SetStyle(bsClear);
  Canvas().TextOut(4, 6, "Hig");
  EXPECT_EQ(Count(clYellow, Rect(0, 0, 64, 48)), 0);
  EXPECT_GT(Count(clBlack, cell), 0);
  EXPECT_TRUE(Ink().Left >= cell.Left && Ink().Right <= cell.Right && Ink().Bottom <= cell.Bottom);
}

TEST_F(CanvasPixels, RotatedTextRunsUpwards) {
  Canvas().Brush().SetStyle(bsClear);
  // The angle is in tenths of a degree, counterclockwise, so 900 is a quarter turn.
  Canvas().Font().SetOrientation(900);
  Canvas().TextOut(10, 46, "Wide text");
  const TRect ink = Ink();
  EXPECT_GT(ink.Height(), ink.Width());
  EXPECT_LE(ink.Bottom, 47);
  EXPECT_GE(ink.Left, 10);
}

// The clip rectangle stays where it is on the device while the text turns
// (down the right edge of a vertical tab).
TEST_F(CanvasPixels, RotatedTextIsClippedToTheDevicesRectangle) {
  Canvas().Brush().SetStyle(bsClear);
  Canvas().Font().SetOrientation(-900);
  const TRect column = Rect(20, 2, 40, 46);
  Canvas().TextRect(column, 36, 4, "Wide text");
  const TRect ink = Ink();
  EXPECT_GT(ink.Height(), ink.Width()) << "the text runs down the column";
  EXPECT_GE(ink.Left, column.Left);
  EXPECT_LE(ink.Right, column.Right);
}

TEST_F(CanvasPixels, GradientTriangleCornersHaveTheVertexColours) {
  // Vertex channels are 16 bits wide with the displayed byte on top, so 0xFF00 gives 255.
  const TTriVertex vertices[] = {{2, 2, 0xFF00, 0, 0, 0}, {60, 4, 0, 0xFF00, 0, 0}, {10, 44, 0, 0, 0xFF00, 0}};
  const TGradientTriangle triangle{0, 1, 2};
  ASSERT_TRUE(GradientFill(Dc(), vertices, 3, &triangle, 1, GRADIENT_FILL_TRIANGLE));
  EXPECT_EQ(At(2, 2), clRed);
  EXPECT_EQ(At(60, 4), clLime);
  EXPECT_EQ(At(10, 44), clBlue);
  EXPECT_EQ(At(1, 2), clWhite);
  // This point is close to the centroid, (2 + 60 + 10) / 3 = 24 and (2 + 4 + 44) / 3 = 16.7, so
  // all three colours contribute about equally.
  const TColor middle = At(24, 16);
  EXPECT_TRUE(GetRValue(middle) > 0 && GetGValue(middle) > 0 && GetBValue(middle) > 0);
}

TEST_F(CanvasPixels, GradientTrianglePixelsAreTheWeightedVertexColours) {
  // Channels of every value, not only whole bytes; drawn both ways round.
  const TTriVertex a{3, 1, 0x1234, 0xFF00, 0x0080, 0};
  const TTriVertex b{61, 9, 0xABCD, 0x0101, 0x7F7F, 0};
  const TTriVertex c{17, 46, 0x00FF, 0x8000, 0xFFFF, 0};
  // Swapping two vertices reverses the sign of the area and of the weights, but must not change a
  // single pixel.
  for (const auto& order : {std::array{a, b, c}, std::array{a, c, b}}) {
    Clear(clWhite);
    const TGradientTriangle triangle{0, 1, 2};
    ASSERT_TRUE(GradientFill(Dc(), order.data(), 3, &triangle, 1, GRADIENT_FILL_TRIANGLE));
    // Each pixel's weights are the areas it spans with the edges; the
    // colour is their weighted sum over the whole area, cut toward zero.
    auto cross = [](const TTriVertex& o, const TTriVertex& p, int x, int y) {
      return std::int64_t(p.x - o.x) * (y - o.y) - std::int64_t(p.y - o.y) * (x - o.x);
    };
    // This is twice the signed area: 58 * 45 - 8 * 14 = 2498 for the first order and -2498 for the
    // second.
    const std::int64_t area = cross(order[0], order[1], order[2].x, order[2].y);
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) {
        // Each weight belongs to the vertex opposite its edge, and the three add up to the area.
        // At vertex 0 the first equals the area and the others are 0, which yields exactly that
        // vertex's colour.
        const std::int64_t w[3] = {cross(order[1], order[2], x, y), cross(order[2], order[0], x, y),
                                   cross(order[0], order[1], x, y)};
        // Inside means that no weight has the opposite sign to the area. Zero counts as inside, so
        // pixels exactly on an edge are painted on all three sides.
        const bool inside = area > 0 ? w[0] >= 0 && w[1] >= 0 && w[2] >= 0 : w[0] <= 0 && w[1] <= 0 && w[2] <= 0;
        auto channel = [&](std::uint16_t TTriVertex::*member) {
          // The division comes before the shift: it yields the 16-bit channel, whose upper byte is
          // the colour. A negative area cancels against the negative weights. At the first vertex,
          // red 0x1234 becomes 0x12.
          return int((w[0] * (order[0].*member) + w[1] * (order[1].*member) + w[2] * (order[2].*member)) / area >> 8);
        };
        const TColor expected =
            inside ? RGB(channel(&TTriVertex::Red), channel(&TTriVertex::Green), channel(&TTriVertex::Blue)) : clWhite;
        ASSERT_EQ(At(x, y), expected) << x << "," << y;
      }
  }
}

TEST_F(CanvasPixels, GradientRectangleRunsFromLeftToRight) {
  const TTriVertex vertices[] = {{0, 0, 0, 0, 0, 0}, {32, 8, 0xFF00, 0xFF00, 0xFF00, 0}};
  const TGradientRect rect{0, 1};
  ASSERT_TRUE(GradientFill(Dc(), vertices, 2, &rect, 1, GRADIENT_FILL_RECT_H));
  EXPECT_EQ(At(0, 0), clBlack);
  // Half of the 32 columns gives 0xFF00 / 2 = 0x7F80, whose upper byte is 127.
  EXPECT_EQ(At(16, 7), RGB(127, 127, 127));
  EXPECT_EQ(At(32, 0), clWhite) << "the right edge is not filled";
  EXPECT_EQ(At(0, 8), clWhite) << "the bottom edge is not filled";
  EXPECT_FALSE(GradientFill(Dc(), vertices, 2, &rect, 1, GRADIENT_FILL_TRIANGLE));
}

TEST_F(CanvasPixels, ClipAndWindowOriginApplyToShapesAndFills) {
  IntersectClipRect(Dc(), 10, 10, 20, 20);
  Canvas().Brush().SetColor(clRed);
  Canvas().Ellipse(0, 0, 40, 40);
  // The ellipse covers the clip square completely, so the ink is the clip itself.
  EXPECT_EQ(Ink(), Rect(10, 10, 20, 20));
  // A null region removes the clip, which would otherwise hide the shapes below.
  SelectClipRgn(Dc(), nullptr);
  Clear(clWhite);
  // Logical (0, 0) now falls on device (5, 7). The rectangle's first pixel 20, 20 lands on (25,
  // 27) and its last, 23, 23, on (28, 30).
  SetWindowOrgEx(Dc(), -5, -7, nullptr);
  Canvas().FillRect(Rect(0, 0, 4, 4));
  Canvas().Rectangle(20, 20, 24, 24);
  EXPECT_EQ(At(5, 7), clRed);
  EXPECT_EQ(At(25, 27), clBlack);
  EXPECT_EQ(At(28, 30), clBlack);
}

}  // namespace

namespace {

class CanvasFontTest : public CanvasTest {
protected:
  // The larger bitmap leaves room for text at size 20.
  CanvasFontTest() : CanvasTest(200, 60) {}
};

TEST_F(CanvasFontTest, RestoreDCDoesNotLeaveTheCanvasWithAStaleFont) {
  // This first text puts the small font into the device context before its state is saved.
  Canvas().TextOut(0, 0, "Wide");
  Clear(clWhite);
  // The larger font is first selected inside the saved state; restoring puts the small one back.
  Canvas().Font().SetSize(20);
  const int saved = SaveDC(Dc());
  Canvas().TextOut(0, 0, "Wide");
  RestoreDC(Dc(), saved);
  const TRect large = Ink();
  Clear(clWhite);
  // The font size is not set again, so the canvas itself has to notice that the restore replaced
  // its font; otherwise this text would come out small.
  Canvas().TextOut(0, 0, "Wide");
  EXPECT_EQ(Ink(), large) << "the canvas selects its font again";
}

}  // namespace
