/*
 * Cuts a window's shape out of the skin's corner masks and copies its frame out of a cached image
 * of the whole window. The cut rectangles come first, in window coordinates, and are then
 * subtracted from a full rectangle to make the region. The two copying functions are independent
 * of that: they move strips between equal or nearly equal places and keep no state.
 */
#include "skin/forms/FrameShape.h"

#include "skin/skins/SkinManager.h"
#include "toolkit/gdi/Bitmap.h"
#include "toolkit/gdi/Canvas.h"
#include "toolkit/gdi/Gdi.h"
#include "toolkit/gdi/Region.h"
#include "toolkit/win/MessageQueue.h"

bool KeepsOwnRegion(HWND window) {
  // Only an echo of the key counts as yes; a window that does not know the message normally
  // answers 0.
  return SendMessage(window, RegionQuery, RegionQueryKey, 0) == LRESULT(RegionQueryKey);
}

TAOR FrameCutRects(const TSkinManager* manager, int borderMask, int titleSection, int width, int height) {
  TAOR cuts;
  if (!manager) return cuts;
  if (manager->IsMaskIndex(borderMask)) {
    const TSkinMaskData& border = manager->Masks[borderMask];
    CollectKeyRects(cuts, width, border, 0, false);
    // The bottom corners start WB rows above the lower edge: a height of 300 with a WB of 8 puts
    // them at row 292.
    CollectKeyRects(cuts, width, border, height - border.WB, true);
  }
  if (manager->IsSectionIndex(titleSection)) {
    const int mask = manager->MaskIndexOfNames(manager->SectionData[titleSection].SectionName, "BORDERSMASK");
    if (manager->IsMaskIndex(mask)) CollectKeyRects(cuts, width, manager->Masks[mask], 0, false);
  }
  return cuts;
}

// The caller owns the region returned. Without cuts it is the full rectangle, and overlapping cuts
// do no harm.
HRGN MakeCutRegion(const TAOR& cuts, int x, int y, int width, int height) {
  const HRGN region = CreateRectRgn(x, y, x + width, y + height);
  for (const TRect& cut : cuts) {
    const HRGN piece = CreateRectRgn(cut.Left + x, cut.Top + y, cut.Right + x, cut.Bottom + y);
    CombineRgn(region, region, piece, RGN_DIFF);
    DeleteObject(piece);
  }
  return region;
}

void CopyFrameBands(HDC dc, TBitmap& cache, const TFrameBands& b) {
  const HDC src = cache.Canvas().Handle();
  const int right = cache.Width() - b.FrameWidth;
  BitBlt(dc, 0, 0, b.Width, b.Top, src, 0, 0, SRCCOPY);
  BitBlt(dc, 0, b.BandsTop, b.FrameWidth, cache.Height(), src, 0, b.BandsTop, SRCCOPY);
  BitBlt(dc, b.Edge, b.Height - b.Edge, b.Width - b.Edge, b.Edge, src, b.FrameWidth, b.Height - b.FrameHeight,
         SRCCOPY);
  BitBlt(dc, right, b.BandsTop, b.FrameHeight, cache.Height(), src, right, b.BandsTop, SRCCOPY);
}

void CopyEdgeBands(HDC dc, TBitmap& cache, int width, int height, int band) {
  const HDC src = cache.Canvas().Handle();
  // The top strip takes the corners, so the others start band pixels in: with a band of 4 in a
  // height of 200, the sides start at row 4 and the bottom at row 196.
  BitBlt(dc, 0, 0, width, band, src, 0, 0, SRCCOPY);
  BitBlt(dc, 0, band, band, cache.Height(), src, 0, band, SRCCOPY);
  BitBlt(dc, band, height - band, width - band, band, src, band, height - band, SRCCOPY);
  BitBlt(dc, cache.Width() - band, band, band, cache.Height(), src, cache.Width() - band, band, SRCCOPY);
}
