#pragma once
// A small drawing made once and put down wherever it is drawn again: what
// it does to the pixels it touches, kept as runs of pixels that take a
// fixed colour (the pen's) and runs that take the brush's colour, which
// may differ at each put. The drawing is taken twice, on different
// backgrounds with different brush colours, which tells the three kinds of
// pixel apart exactly.
//
// A put leaves every pixel as the drawing there would have: it refuses
// (and draws nothing) unless the canvas draws as the taken drawing did
// (the same pen, a brush of the same solid or clear style, a raster mode
// that copies, the same background mode) on 32- or 24-bit pixels without
// a recording. Drawings that depend on where they lie (a hatched brush) or on
// the pixels below cannot be stamped: a stamp of one is not usable.

#include <cstdint>
#include <functional>
#include <vector>

#include "toolkit/base/Rect.h"

class TBrush;
class TCanvas;
class TPen;

class TShapeStamp {
public:
  // Takes what draw does within bounds (its logical coordinates) on a
  // canvas with pen and brush; a drawing that reaches the edge of bounds
  // is not usable.
  TShapeStamp(const TRect& bounds, const TPen& pen, const TBrush& brush, const std::function<void(TCanvas&)>& draw);

  bool Usable() const { return usable_; }
  // Puts the drawing down moved by (dx, dy) with the canvas's brush colour,
  // and moves the pen where the drawing left it. False, with nothing drawn,
  // when the stamp is not usable, the canvas does not draw as the taken
  // drawing did, or the clip or the surface's edge would cut the drawing:
  // the painter may cut a drawing otherwise than its pixels.
  bool Put(TCanvas& canvas, int dx, int dy) const;

private:
  struct TRun {
    int Row;  // from bounds' top
    int Left, Right;  // from bounds' left, Right excluded
    bool Fill;  // the brush's colour, else Pixel
    std::uint32_t Pixel;
  };
  // What the canvas's device context must hold for a put.
  struct TDrawingState {
    int PenStyle = 0, PenWidth = 0;
    std::uint32_t PenColor = 0;
    int BrushStyle = 0;
    int BkMode = 0;
    int PolyFillMode = 0;
  };

  void Classify(const std::vector<std::uint32_t>& first, const std::vector<std::uint32_t>& second,
                const std::uint32_t (&background)[2], const std::uint32_t (&fill)[2]);

  TRect bounds_;
  bool usable_ = false;
  TDrawingState state_;
  std::vector<TRun> runs_;
  bool movesPen_ = false;
  TPoint penAfter_;  // where the drawing left the pen, in its logical coordinates
};
