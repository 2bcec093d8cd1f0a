#pragma once
// One-pixel lines, rasterised here rather than by the platform painter so
// that the end point is left out whichever way the line runs: every pixel
// from `from` on, stepping towards `to`, and not `to` itself.

#include <cstdint>
#include <span>

#include "toolkit/gdi/DeviceContext.h"

// With the selected (cosmetic) pen and the ROP2 mode. A styled pen's pattern
// starts phase pixels in, so that a line goes on with the pattern where the
// line before it in a run ended; answers the line's length in pixels (steps
// along its major axis), drawn or not.
std::int64_t DrawCosmeticLine(HDC dc, TPoint from, TPoint to, std::int64_t phase = 0);

// The dash pattern of a pen style in pixels (on, off, on, off ...); empty
// for styles without dashes.
std::span<const int> CosmeticDashes(int style);
