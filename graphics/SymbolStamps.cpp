#include "graphics/SymbolStamps.h"

#include "graphics/PlotShapes.h"
#include "toolkit/gdi/Canvas.h"
#include "toolkit/gdi/ShapeStamp.h"

namespace {

// Beyond this radius a symbol is drawn: its stamp would cost more than it saves.
constexpr int LargestStampedRadius = 32;
// Mesh markers change only their brush colour, which a stamp takes at each
// put: a handful of stamps serves every plot.
constexpr std::size_t StampsKept = 16;

}  // namespace

// A stamp and what the canvas held when it was taken.
struct TSymbolStamps::TEntry {
  TSymbol Symbol;
  int R;
  TColor PenColor;
  int PenWidth;
  TPenStyle PenStyle;
  TPenMode PenMode;
  TBrushStyle BrushStyle;
  TShapeStamp Stamp;

  bool Fits(TCanvas& canvas, TSymbol symbol, int r) const {
    TPen& pen = canvas.Pen();
    return Symbol == symbol && R == r && PenColor == pen.Color() && PenWidth == pen.Width() &&
           PenStyle == pen.Style() && PenMode == pen.Mode() && BrushStyle == canvas.Brush().Style();
  }
};

TSymbolStamps::TSymbolStamps() = default;

TSymbolStamps::~TSymbolStamps() = default;

void TSymbolStamps::Draw(TCanvas& Canvas, TSymbol Symbol, TPoint P, int R) {
  if (Symbol == smNone) return;
  // A pattern bitmap lies where the brush origin puts it: no stamp serves it.
  const bool stamped = R >= 0 && R <= LargestStampedRadius && !Canvas.Brush().Bitmap();
  if (!stamped || !StampFor(Canvas, Symbol, R).Put(Canvas, P.X, P.Y)) DrawSymbolShape(Canvas, Symbol, P, R);
}

// Taken around (0, 0), with a pixel to spare on every side.
const TShapeStamp& TSymbolStamps::StampFor(TCanvas& Canvas, TSymbol Symbol, int R) {
  for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry)
    if ((*entry)->Fits(Canvas, Symbol, R)) return (*entry)->Stamp;
  if (entries_.size() == StampsKept) entries_.erase(entries_.begin());
  TPen& pen = Canvas.Pen();
  TBrush& brush = Canvas.Brush();
  entries_.push_back(std::make_unique<TEntry>(TEntry{
      Symbol, R, pen.Color(), pen.Width(), pen.Style(), pen.Mode(), brush.Style(),
      TShapeStamp(Rect(-R - 2, -R - 2, R + 3, R + 3), pen, brush,
                  [&](TCanvas& canvas) { DrawSymbolShape(canvas, Symbol, {0, 0}, R); })}));
  return entries_.back()->Stamp;
}
