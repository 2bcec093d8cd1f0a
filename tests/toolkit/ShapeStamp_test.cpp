// Shape stamps: put down anywhere, with any brush colour, under a clip
// region and a moved window origin, on 32- and 24-bit pixels, they leave
// every pixel and the pen position as drawing the shape there does; a
// canvas that would draw differently is refused.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "toolkit/gdi/Bitmap.h"
#include "toolkit/gdi/Canvas.h"
#include "toolkit/gdi/DeviceContext.h"
#include "toolkit/gdi/Metafile.h"
#include "toolkit/gdi/MetafileCanvas.h"
#include "toolkit/gdi/ShapeStamp.h"

namespace {

using TShapeDrawing = std::function<void(TCanvas&, TPoint)>;

// One shape with the pen and brush styles to draw it in. Name becomes part of the test's name, so
// it must be unique and made of letters, digits or underscores.
struct TStampCase {
  const char* Name;
  TShapeDrawing Draw;
  TPenStyle PenStyle;
  TBrushStyle BrushStyle;
};
// GoogleTest finds this overload by its name and prints the case's name instead of its raw bytes.
void PrintTo(const TStampCase& c, std::ostream* stream) { *stream << c.Name; }

// The right and bottom edges are exclusive, so -4 and +5 give a shape 9 pixels across, centred on
// p.
void DrawCircle(TCanvas& canvas, TPoint p) { canvas.Ellipse(p.X - 4, p.Y - 4, p.X + 5, p.Y + 5); }
void DrawBox(TCanvas& canvas, TPoint p) { canvas.Rectangle(p.X - 3, p.Y - 2, p.X + 4, p.Y + 3); }
void DrawDiamond(TCanvas& canvas, TPoint p) {
  const TPoint corners[] = {{p.X - 5, p.Y}, {p.X, p.Y - 5}, {p.X + 5, p.Y}, {p.X, p.Y + 5}};
  canvas.Polygon(corners);
}
// LineTo leaves out its end point, so ending at +7 paints up to +6 and makes the arms equal. The
// shape also leaves the pen at (p.X + 7, p.Y - 7), which a stamp has to reproduce.
void DrawCross(TCanvas& canvas, TPoint p) {
  canvas.MoveTo(p.X - 6, p.Y - 6);
  canvas.LineTo(p.X + 7, p.Y + 7);
  canvas.MoveTo(p.X - 6, p.Y + 6);
  canvas.LineTo(p.X + 7, p.Y - 7);
}
void DrawRounded(TCanvas& canvas, TPoint p) { canvas.RoundRect(p.X - 7, p.Y - 5, p.X + 8, p.Y + 6, 6, 4); }

// Covers -9 to 9 both ways, with room to spare around the widest shape here, which reaches 7
// pixels from its centre.
const TRect StampBounds = Rect(-9, -9, 10, 10);

const TStampCase StampCases[] = {
    {"SolidCircle", DrawCircle, psSolid, bsSolid},
    {"DottedCircleWithoutFill", DrawCircle, psDot, bsClear},
    {"DashedCircleGapsFilled", DrawCircle, psDash, bsSolid},
    {"SolidBox", DrawBox, psSolid, bsSolid},
    {"BoxWithoutOutline", DrawBox, psClear, bsSolid},
    {"Diamond", DrawDiamond, psSolid, bsSolid},
    {"DashDotDiamondWithoutFill", DrawDiamond, psDashDot, bsClear},
    {"Cross", DrawCross, psSolid, bsSolid},
    {"DottedCross", DrawCross, psDot, bsSolid},
    {"RoundedBox", DrawRounded, psSolid, bsSolid},
};

// Pixel words, alpha included.
std::vector<std::uint32_t> Words(const TBitmap& bitmap) {
  // One factor is widened first, so that the product is computed as size_t and not as int.
  std::vector<std::uint32_t> words(std::size_t(bitmap.Width()) * bitmap.Height());
  for (int y = 0; y < bitmap.Height(); ++y)
    bitmap.Handle()->FetchRow(y, 0, bitmap.Width(), words.data() + std::size_t(y) * bitmap.Width());
  return words;
}

// A background of many colours, so that a pixel a stamp should have left
// alone shows it was not.
void Stripe(TBitmap& bitmap) {
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) bitmap.Handle()->SetPixel(x, y, RGB(x * 7 % 256, y * 11 % 256, 90));
}

// A clip of two pieces and a window origin off zero: the put maps and cuts
// as drawing does.
void Prepare(TBitmap& bitmap, const TStampCase& c) {
  // The stripes go straight to the bitmap before the origin and clip are set, so they cover all of
  // it.
  Stripe(bitmap);
  TCanvas& canvas = bitmap.Canvas();
  HDC dc = canvas.Handle();
  // With this origin, logical (x, y) lands on device (x - 3, y + 2). The clip calls after it take
  // logical coordinates too, so the left edge at 5 is device column 2.
  SetWindowOrgEx(dc, 3, -2, nullptr);
  IntersectClipRect(dc, 5, 4, 95, 70);
  ExcludeClipRect(dc, 40, 30, 55, 45);
  canvas.Pen().SetColor(RGB(20, 30, 200));
  canvas.Pen().SetStyle(c.PenStyle);
  canvas.Brush().SetStyle(c.BrushStyle);
}

class ShapeStampTest : public testing::TestWithParam<TStampCase> {};

// Two equal bitmaps go through the same steps, one by drawing and the other by stamping, and must
// end up the same. Where the stamp refuses a place, the shape is drawn instead, as a caller would
// do, so the two stay in step.
TEST_P(ShapeStampTest, PutsDownWhatTheDrawingLeaves) {
  const TStampCase& c = GetParam();
  for (const TPixelFormat format : {pf32bit, pf24bit}) {
    TBitmap drawn(100, 80, format), stamped(100, 80, format);
    Prepare(drawn, c);
    Prepare(stamped, c);
    // The stamp is taken once, before the loop changes the brush colour, so one stamp has to serve
    // every fill colour.
    const TShapeStamp stamp(StampBounds, stamped.Canvas().Pen(), stamped.Canvas().Brush(),
                            [&](TCanvas& canvas) { c.Draw(canvas, {0, 0}); });
    ASSERT_TRUE(stamp.Usable());
    int tries = 0, puts = 0;
    // The grid begins above and left of the bitmap and runs past its other edges, so shapes fall
    // inside, across and outside both the bitmap and the clip.
    for (int y = -12; y < 95; y += 5)
      for (int x = -12; x < 115; x += 7, ++tries) {
        const TColor fill = RGB(tries * 37 % 256, tries * 91 % 256, tries * 53 % 256);
        drawn.Canvas().Brush().SetColor(fill);
        stamped.Canvas().Brush().SetColor(fill);
        // Both pens start from the same known point, so a shape that moves the pen and one that
        // leaves it alone can be told apart.
        drawn.Canvas().MoveTo(1, 1);
        stamped.Canvas().MoveTo(1, 1);
        c.Draw(drawn.Canvas(), {x, y});
        // Kept to show that a refused put changed nothing; a half-drawn stamp could otherwise be
        // hidden by the drawing that follows.
        const std::vector<std::uint32_t> before = Words(stamped);
        if (stamp.Put(stamped.Canvas(), x, y)) {
          ++puts;
        } else {
          ASSERT_EQ(Words(stamped), before) << "a refused put drew at " << x << ", " << y;
          c.Draw(stamped.Canvas(), {x, y});
        }
        ASSERT_EQ(stamped.Canvas().PenPos(), drawn.Canvas().PenPos()) << "at " << x << ", " << y;
      }
    EXPECT_EQ(Words(stamped), Words(drawn)) << (format == pf32bit ? "32" : "24") << "-bit pixels differ";
    // Those the clip or the edge would cut are refused, most of them here;
    // the rest are put.
    EXPECT_GE(puts, 20);
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeStampTest, testing::ValuesIn(StampCases),
                         [](const testing::TestParamInfo<TStampCase>& info) { return std::string(info.param.Name); });

class ShapeStampRefusalTest : public testing::Test {
protected:
  ShapeStampRefusalTest() : bitmap(40, 40, pf32bit) { Stripe(bitmap); }
  // Takes a stamp of the circle with the canvas's present pen and brush, so a test sets these up
  // before the call.
  TShapeStamp Take(TCanvas& canvas) {
    return TShapeStamp(StampBounds, canvas.Pen(), canvas.Brush(), [](TCanvas& c) { DrawCircle(c, {0, 0}); });
  }
  TBitmap bitmap;
};

// Each change is undone before the next, so a refusal has a single cause. At (20, 20) the bounds
// reach from 11 to 29 and fit the 40 x 40 bitmap, which rules out the edge as the reason; the put
// that succeeds at the end confirms it.
TEST_F(ShapeStampRefusalTest, ACanvasThatDrawsOtherwiseIsRefusedUntouched) {
  TCanvas& canvas = bitmap.Canvas();
  const TShapeStamp stamp = Take(canvas);
  ASSERT_TRUE(stamp.Usable());
  const std::vector<std::uint32_t> before = Words(bitmap);
  canvas.Pen().SetMode(pmXor);
  EXPECT_FALSE(stamp.Put(canvas, 20, 20)) << "a mixing pen";
  canvas.Pen().SetMode(pmCopy);
  canvas.Pen().SetColor(clRed);
  EXPECT_FALSE(stamp.Put(canvas, 20, 20)) << "another pen";
  canvas.Pen().SetColor(clBlack);
  canvas.Brush().SetStyle(bsClear);
  EXPECT_FALSE(stamp.Put(canvas, 20, 20)) << "another brush style";
  canvas.Brush().SetStyle(bsSolid);
  EXPECT_EQ(Words(bitmap), before);
  EXPECT_TRUE(stamp.Put(canvas, 20, 20));
  EXPECT_NE(Words(bitmap), before);
}

TEST_F(ShapeStampRefusalTest, DrawingsThatDependOnTheirPlaceAreNotUsable) {
  TCanvas& canvas = bitmap.Canvas();
  canvas.Brush().SetStyle(bsCross);
  EXPECT_FALSE(Take(canvas).Usable()) << "a hatched brush lies where its origin puts it";
  canvas.Brush().SetStyle(bsSolid);
  canvas.Pen().SetMode(pmXor);
  EXPECT_FALSE(Take(canvas).Usable()) << "a mixing pen";
  canvas.Pen().SetMode(pmCopy);
  // The bounds stop at 3 pixels from the centre while the circle reaches 4.
  const TShapeStamp tooSmall(Rect(-3, -3, 4, 4), canvas.Pen(), canvas.Brush(),
                             [](TCanvas& c) { DrawCircle(c, {0, 0}); });
  EXPECT_FALSE(tooSmall.Usable()) << "a drawing reaching past its bounds";
}

TEST_F(ShapeStampRefusalTest, ARecordingIsRefused) {
  const TShapeStamp stamp = Take(bitmap.Canvas());
  // Declared before the canvas that records into it, so it is destroyed after that canvas.
  TMetafile metafile;
  TMetafileCanvas recording(metafile);
  EXPECT_FALSE(stamp.Put(recording, 10, 10));
}

}  // namespace
