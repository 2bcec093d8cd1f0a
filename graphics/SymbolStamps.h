#pragma once
// Marker symbols drawn as stamps: a symbol of one radius in one pen and
// brush style is drawn once and put down wherever it is drawn again, in
// any brush colour, which leaves the same pixels as drawing it there. The
// few stamps in use are kept (a plot uses one or two); a canvas a stamp
// cannot serve (a recording, a hatched brush, a mixing pen) and large
// symbols are drawn as before.

#include <memory>
#include <vector>

#include "graphics/XData.h"
#include "toolkit/base/Rect.h"

class TCanvas;
class TShapeStamp;

class TSymbolStamps {
public:
  TSymbolStamps();
  ~TSymbolStamps();
  TSymbolStamps(const TSymbolStamps&) = delete;
  TSymbolStamps& operator=(const TSymbolStamps&) = delete;

  // What DrawSymbolShape draws, in the canvas's pen and brush.
  void Draw(TCanvas& Canvas, TSymbol Symbol, TPoint P, int R);

private:
  struct TEntry;
  const TShapeStamp& StampFor(TCanvas& Canvas, TSymbol Symbol, int R);

  std::vector<std::unique_ptr<TEntry>> entries_;  // oldest first
};
