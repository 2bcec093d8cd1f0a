#pragma once
// What a skinned form and a skinned dialog share of their frames: the
// shape cut from the skin's corner masks, and the copies of the frame from
// the cache bitmap to the window.

#include "skin/paint/MaskDrawing.h"
#include "toolkit/base/Handles.h"

class TBitmap;
class TDeviceContext;
class TGdiRegion;
class TSkinManager;
using HDC = TDeviceContext*;
using HRGN = TGdiRegion*;

// A component answers this query with its WParam to keep its window's shape
// from being set by the skin before it painted.
constexpr UINT RegionQuery = 0xBC4D;
constexpr WPARAM RegionQueryKey = 0x41A2;
// Whether the window keeps its own shape.
bool KeepsOwnRegion(HWND window);

// The key-colour runs of the frame's corners, window width x height: the
// borders mask's top and bottom corners and the title section's
// "BORDERSMASK" top ones (each when it exists).
TAOR FrameCutRects(const TSkinManager* manager, int borderMask, int titleSection, int width, int height);
// The rectangle (x, y, x + width, y + height) less the cut rectangles
// (moved by x, y).
HRGN MakeCutRegion(const TAOR& cuts, int x, int y, int width, int height);

// The frame's four parts copied from the cache to the same places of dc,
// for a window width x height: the top (0, 0, width, top), the left band
// (frameWidth wide) and the right band (frameHeight wide, from cache width
// − frameWidth) from bandsTop down, and the bottom band at (edge, height −
// edge), taken from (frameWidth, height − frameHeight).
struct TFrameBands {
  int Width, Height;
  int Top;       // height of the top part
  int BandsTop;  // where the side bands start
  int FrameWidth, FrameHeight;
  int Edge;  // the bottom band's height
};
void CopyFrameBands(HDC dc, TBitmap& cache, const TFrameBands& bands);
// A frameless sizing window's frame: a band pixels wide on each edge.
void CopyEdgeBands(HDC dc, TBitmap& cache, int width, int height, int band);
