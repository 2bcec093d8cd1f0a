/*
 * Tests bitmap transfers by drawing into the white 64 x 48 bitmap of the canvas fixture and
 * reading single pixels back. The source bitmap holds a gradient whose colours depend on the
 * position, so an expected value is looked up in the source instead of being spelled out. Steps
 * within a test build on each other: a raster operation combines with whatever the transfer before
 * it left there, so their order matters.
 */
#include "CanvasFixture.h"

namespace {

class Blit : public CanvasTest {
protected:
  Blit() : source(8, 6, pf32bit) {
    // Each pixel gets its own colour, and the largest values, 7 * 30 = 210 and 5 * 40 = 200, still
    // fit a byte. A copy that is off by one pixel therefore shows up as a wrong colour.
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x) source.Handle()->SetPixel(x, y, RGB(x * 30, y * 40, 200));
  }
  HDC Source() { return source.Canvas().Handle(); }
  TColor SourceAt(int x, int y) const { return source.Handle()->Pixel(x, y); }
  TBitmap source;
};

TEST_F(Blit, CopiesAndCombinesWithRasterOperations) {
  BitBlt(Dc(), 10, 10, 8, 6, Source(), 0, 0, SRCCOPY);
  EXPECT_EQ(At(13, 12), SourceAt(3, 2));
  EXPECT_EQ(At(18, 12), clWhite);
  BitBlt(Dc(), 10, 10, 8, 6, Source(), 0, 0, SRCINVERT);
  EXPECT_EQ(At(13, 12), clBlack) << "a colour xor itself";
  // The xor left black, so OR-ing the source in gives the plain source colours again; DSTINVERT
  // then flips all 24 colour bits.
  BitBlt(Dc(), 10, 10, 8, 6, Source(), 0, 0, SRCPAINT);
  BitBlt(Dc(), 10, 10, 8, 6, nullptr, 0, 0, DSTINVERT);
  EXPECT_EQ(At(13, 12), SourceAt(3, 2) ^ 0xFFFFFF);
  BitBlt(Dc(), 0, 0, 4, 4, nullptr, 0, 0, WHITENESS);
  BitBlt(Dc(), 0, 0, 2, 2, nullptr, 0, 0, BLACKNESS);
  EXPECT_EQ(At(1, 1), clBlack);
  EXPECT_EQ(At(2, 2), clWhite);
  EXPECT_FALSE(BitBlt(Dc(), 0, 0, 2, 2, nullptr, 0, 0, SRCCOPY)) << "no source to copy";
}

TEST_F(Blit, PatternOperationsUseTheSelectedBrush) {
  SelectObject(Dc(), GetStockObject(GRAY_BRUSH));
  PatBlt(Dc(), 0, 0, 4, 4, PATCOPY);
  EXPECT_EQ(At(3, 3), RGB(128, 128, 128));
  // The brush is xored with the grey it has just painted: 128 ^ 128 = 0 in each channel.
  PatBlt(Dc(), 0, 0, 4, 4, PATINVERT);
  EXPECT_EQ(At(3, 3), clBlack);
  // From the corner 8 a size of -4 covers 4 to 7 on both axes, so (8, 8) itself stays white.
  PatBlt(Dc(), 8, 8, -4, -4, PATCOPY);
  EXPECT_EQ(At(4, 4), RGB(128, 128, 128)) << "negative sizes count back from the corner";
  EXPECT_EQ(At(8, 8), clWhite);
}

TEST_F(Blit, OverlappingCopiesWithinOneSurfaceUseTheOldPixels) {
  BitBlt(Dc(), 0, 0, 8, 6, Source(), 0, 0, SRCCOPY);
  // Copying in place from the top left would have replaced (7, 5) before it is read for (9, 6).
  BitBlt(Dc(), 2, 1, 8, 6, Dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(At(2, 1), SourceAt(0, 0));
  EXPECT_EQ(At(9, 6), SourceAt(7, 5));
  TRect uncovered;
  Clear(clWhite);
  BitBlt(Dc(), 0, 0, 8, 6, Source(), 0, 0, SRCCOPY);
  const TRect area = Rect(0, 0, 8, 6);
  // Rows 0 to 3 move to 2 to 5; rows 4 and 5 would land on 6 and 7, outside the clip, and are
  // dropped. Rows 0 and 1 receive nothing and are reported as uncovered.
  ScrollDC(Dc(), 0, 2, &area, &area, nullptr, &uncovered);
  EXPECT_EQ(At(3, 2), SourceAt(3, 0));
  EXPECT_EQ(At(3, 6), clWhite) << "nothing is scrolled out of the clip rectangle";
  EXPECT_EQ(uncovered, Rect(0, 0, 8, 2));
}

TEST_F(Blit, StretchPicksNearestPixelsAndMirrors) {
  StretchBlt(Dc(), 0, 0, 16, 12, Source(), 0, 0, 8, 6, SRCCOPY);
  EXPECT_EQ(At(0, 0), SourceAt(0, 0));
  EXPECT_EQ(At(1, 1), SourceAt(0, 0));
  EXPECT_EQ(At(15, 11), SourceAt(7, 5));
  // The source columns are read from 7 down to 0, so column 7 lands on 20 and column 0 on 27.
  StretchBlt(Dc(), 20, 0, 8, 6, Source(), 7, 0, -8, 6, SRCCOPY);
  EXPECT_EQ(At(20, 0), SourceAt(7, 0)) << "a negative source width mirrors from the pixel at x";
  EXPECT_EQ(At(27, 3), SourceAt(0, 3));
  // With a negative destination width the drawing runs left from 37 to 30 instead.
  StretchBlt(Dc(), 37, 10, -8, 6, Source(), 0, 0, 8, 6, SRCCOPY);
  EXPECT_EQ(At(37, 10), SourceAt(0, 0));
  EXPECT_EQ(At(30, 10), SourceAt(7, 0));
}

TEST_F(Blit, StretchAtTheSameSizeCopiesPixelForPixel) {
  StretchBlt(Dc(), 3, 2, 8, 6, Source(), 0, 0, 8, 6, SRCCOPY);
  EXPECT_EQ(At(3, 2), SourceAt(0, 0));
  EXPECT_EQ(At(10, 7), SourceAt(7, 5));
  // Columns 6 to 9 are asked for but the source ends at 7, so x = 23, which would need column 9,
  // shows column 7.
  StretchBlt(Dc(), 20, 20, 4, 2, Source(), 6, 0, 4, 2, SRCCOPY);
  EXPECT_EQ(At(21, 21), SourceAt(7, 1));
  EXPECT_EQ(At(23, 21), SourceAt(7, 1)) << "past the source's edge its edge pixels repeat";
}

TEST_F(Blit, HalftoneStretchAveragesTheCoveredArea) {
  TBitmap two(2, 2, pf32bit);
  two.Handle()->SetPixel(0, 0, RGB(0, 0, 0));
  two.Handle()->SetPixel(1, 0, RGB(100, 30, 255));
  two.Handle()->SetPixel(0, 1, RGB(200, 60, 0));
  two.Handle()->SetPixel(1, 1, RGB(40, 90, 1));
  HDC from = two.Canvas().Handle();
  EXPECT_EQ(GetStretchBltMode(Dc()), COLORONCOLOR);
  EXPECT_EQ(SetStretchBltMode(Dc(), HALFTONE), COLORONCOLOR);
  EXPECT_EQ(SetStretchBltMode(Dc(), 1), 0) << "only the two modes";
  // Two pixels over three: the middle one covers a third of each neighbour, so it is their mean.
  StretchBlt(Dc(), 0, 0, 3, 1, from, 0, 0, 2, 1, SRCCOPY);
  EXPECT_EQ(At(0, 0), RGB(0, 0, 0));
  EXPECT_EQ(At(1, 0), RGB(50, 15, 128)) << "255 / 2 = 127.5 rounds up";
  EXPECT_EQ(At(2, 0), RGB(100, 30, 255));
  // Four pixels into one: (0 + 100 + 200 + 40) / 4 = 85, (0 + 30 + 60 + 90) / 4 = 45, 256 / 4 = 64.
  StretchBlt(Dc(), 10, 0, 1, 1, from, 0, 0, 2, 2, SRCCOPY);
  EXPECT_EQ(At(10, 0), RGB(85, 45, 64));
  // A whole factor repeats pixels; a mirrored one repeats them backwards.
  StretchBlt(Dc(), 20, 0, 4, 4, from, 0, 0, 2, 2, SRCCOPY);
  EXPECT_EQ(At(21, 1), RGB(0, 0, 0));
  EXPECT_EQ(At(22, 3), RGB(40, 90, 1));
  // Two columns from 1 leftwards, each doubled: 30 and 31 show column 1, 32 and 33 show column 0.
  StretchBlt(Dc(), 30, 0, 4, 2, from, 1, 0, -2, 2, SRCCOPY);
  EXPECT_EQ(At(30, 0), RGB(100, 30, 255));
  EXPECT_EQ(At(33, 1), RGB(200, 60, 0));
  // The mode is part of the state SaveDC keeps.
  const int level = SaveDC(Dc());
  SetStretchBltMode(Dc(), COLORONCOLOR);
  RestoreDC(Dc(), level);
  EXPECT_EQ(GetStretchBltMode(Dc()), HALFTONE);
}

TEST_F(Blit, MonochromeSourcesTakeTheDestinationColours) {
  TBitmap mask(4, 1, pf1bit);
  mask.Handle()->SetPixel(1, 0, clWhite);
  SetTextColor(Dc(), clRed);
  SetBkColor(Dc(), clBlue);
  BitBlt(Dc(), 0, 0, 4, 1, mask.Canvas().Handle(), 0, 0, SRCCOPY);
  EXPECT_EQ(At(0, 0), clRed);
  EXPECT_EQ(At(1, 0), clBlue);
  // Going to one bit, the background colour of the source context decides, not that of the mask:
  // pixels equal to it become 1, others 0.
  SetBkColor(Source(), SourceAt(2, 0));
  BitBlt(mask.Canvas().Handle(), 0, 0, 4, 1, Source(), 0, 0, SRCCOPY);
  EXPECT_EQ(mask.Handle()->Pixel(2, 0), clWhite) << "the source's background colour becomes 1";
  EXPECT_EQ(mask.Handle()->Pixel(1, 0), clBlack);
}

TEST_F(Blit, TransparentDrawingLeavesTheKeyColour) {
  source.Handle()->SetPixel(2, 2, clFuchsia);
  source.SetTransparent(true);
  source.SetTransparentColor(clFuchsia);
  Canvas().Draw(5, 5, source);
  EXPECT_EQ(At(7, 7), clWhite);
  EXPECT_EQ(At(8, 7), SourceAt(3, 2));
  // The factor is 2, so the key pixel (2, 2) covers 24 and 25 on both axes and must leave them
  // white.
  Canvas().StretchDraw(Rect(20, 20, 36, 32), source);
  EXPECT_EQ(At(24, 24), clWhite);
  EXPECT_EQ(At(20, 20), SourceAt(0, 0));
}

TEST_F(Blit, PixelsOutsideTheClipAreInvalid) {
  EXPECT_EQ(SetPixel(Dc(), 3, 3, clRed), clRed);
  EXPECT_EQ(GetPixel(Dc(), 3, 3), clRed);
  EXPECT_EQ(GetPixel(Dc(), 64, 3), CLR_INVALID);
  EXPECT_EQ(SetPixel(Dc(), -1, 3, clRed), CLR_INVALID);
  // (3, 3) still holds the red set above, but the smaller clip makes it unreadable.
  IntersectClipRect(Dc(), 0, 0, 2, 2);
  EXPECT_EQ(GetPixel(Dc(), 3, 3), CLR_INVALID);
}

}  // namespace
