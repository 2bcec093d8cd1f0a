#pragma once
// Looking at drawn pixels: how many have a colour, and where the ink is.

#include <algorithm>

#include "toolkit/base/Rect.h"
#include "toolkit/gdi/GdiBitmap.h"

inline int CountPixels(const TGdiBitmap& image, const TRect& area, TColor color) {
  int count = 0;
  for (int y = area.Top; y < area.Bottom; ++y)
    for (int x = area.Left; x < area.Right; ++x)
      if (image.Pixel(x, y) == color) ++count;
  return count;
}

// The bounds of the points of the area for which found(x, y) holds.
template <typename Found>
TRect BoundsWhere(const TRect& area, Found found) {
  TRect bounds{area.Right, area.Bottom, area.Left, area.Top};
  for (int y = area.Top; y < area.Bottom; ++y)
    for (int x = area.Left; x < area.Right; ++x)
      if (found(x, y)) {
        bounds.Left = std::min(bounds.Left, x);
        bounds.Top = std::min(bounds.Top, y);
        bounds.Right = std::max(bounds.Right, x + 1);
        bounds.Bottom = std::max(bounds.Bottom, y + 1);
      }
  return IsRectEmpty(bounds) ? TRect{} : bounds;
}

// The bounds of every pixel in the area that differs from the background.
inline TRect InkBounds(const TGdiBitmap& image, const TRect& area, TColor background) {
  return BoundsWhere(area, [&](int x, int y) { return image.Pixel(x, y) != background; });
}

inline bool SamePixels(const TGdiBitmap& a, const TGdiBitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
  return true;
}

// The bounds of every pixel in the area where the two images differ.
inline TRect DifferenceBounds(const TGdiBitmap& a, const TGdiBitmap& b, const TRect& area) {
  return BoundsWhere(area, [&](int x, int y) { return a.Pixel(x, y) != b.Pixel(x, y); });
}

// The bounds of every pixel of the colour in the area.
inline TRect ColorBounds(const TGdiBitmap& image, const TRect& area, TColor color) {
  return BoundsWhere(area, [&](int x, int y) { return image.Pixel(x, y) == color; });
}
