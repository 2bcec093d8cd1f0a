// Marker symbols through stamps draw what the symbol drawing draws: for
// more pens than there are stamps kept, one after another and back again,
// and for a brush with a pattern bitmap.

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/PlotShapes.h"
#include "graphics/SymbolStamps.h"
#include "toolkit/gdi/Bitmap.h"
#include "toolkit/gdi/Canvas.h"

namespace {

std::vector<std::uint32_t> WordsOf(const TBitmap& bitmap) {
  std::vector<std::uint32_t> words(std::size_t(bitmap.Width()) * bitmap.Height());
  for (int y = 0; y < bitmap.Height(); ++y)
    bitmap.Handle()->FetchRow(y, 0, bitmap.Width(), words.data() + std::size_t(y) * bitmap.Width());
  return words;
}

class SymbolStampsTest : public testing::Test {
protected:
  SymbolStampsTest() : stamped(200, 120, pf32bit), drawn(200, 120, pf32bit) {}
  // The same symbol on both, through the stamps and drawn.
  void Both(TSymbol symbol, TPoint p, int r, TColor pen, TColor fill) {
    for (TBitmap* bitmap : {&stamped, &drawn}) {
      bitmap->Canvas().Pen().SetColor(pen);
      bitmap->Canvas().Brush().SetColor(fill);
    }
    stamps.Draw(stamped.Canvas(), symbol, p, r);
    DrawSymbolShape(drawn.Canvas(), symbol, p, r);
  }
  TSymbolStamps stamps;
  TBitmap stamped, drawn;
};

TEST_F(SymbolStampsTest, MorePensThanStampsKeptDrawAsTheSymbols) {
  const TSymbol symbols[] = {smCircle, smCross, smSquare, smDiamond};
  for (int round = 0; round < 2; ++round)
    for (int k = 0; k < 40; ++k)
      Both(symbols[k % 4], {10 + k * 4 + round, 20 + (k % 7) * 12 + round * 3}, 1 + k % 5, RGB(k * 6, 0, 255 - k * 6),
           RGB(255, k * 6, round * 90));
  EXPECT_EQ(WordsOf(stamped), WordsOf(drawn));
}

TEST_F(SymbolStampsTest, APatternBitmapBrushDrawsAsTheSymbol) {
  TBitmap pattern(8, 8, pf32bit);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) pattern.Handle()->SetPixel(x, y, (x + y) % 3 ? clYellow : clPurple);
  stamped.Canvas().Brush().SetBitmap(&pattern);
  drawn.Canvas().Brush().SetBitmap(&pattern);
  for (int k = 0; k < 12; ++k) Both(smSquare, {15 + k * 13, 30 + k * 5}, 4, clBlack, clWhite);
  EXPECT_EQ(WordsOf(stamped), WordsOf(drawn));
  stamped.Canvas().Brush().SetBitmap(nullptr);
  drawn.Canvas().Brush().SetBitmap(nullptr);
}

}  // namespace
