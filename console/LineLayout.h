#pragma once
// A line of text laid out from x, a run at a time, each run in its
// attribute's style, drawing only what reaches into the visible span.
// Adjacent runs of one style are gathered into pieces of at most PieceBytes,
// each measured in one call, and only the runs of the pieces that reach
// into the span are drawn: a line of millions of characters costs a sum
// over its bytes and the drawing of what shows, not a drawing call for
// each of its runs.

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "console/SymAttrs.h"
#include "toolkit/base/Rect.h"

class TCanvas;

class TLineLayout {
public:
  using TDraw = std::function<void(int x, std::string_view run, const TSymAttr& attr)>;

  static constexpr std::size_t PieceBytes = 256;

  // Without draw, nothing is drawn: the layout only measures.
  TLineLayout(TCanvas& canvas, int x, const TRect& visible = {}, TDraw draw = nullptr);

  // Runs follow each other on the line; a run may be of any length.
  void Add(std::string_view run, const TSymAttr& attr);
  // Where the text ends.
  int Finish();

private:
  struct TPart {
    std::size_t Bytes;
    const TSymAttr* Attr;
  };

  bool Continues(std::string_view run, const TSymAttr& attr) const;
  std::size_t PartBytes(std::string_view run) const;
  void Flush();

  TCanvas& canvas_;
  int x_;
  TRect visible_;
  TDraw draw_;
  // The piece being gathered: its bytes, its style and its runs.
  const char* begin_ = nullptr;
  std::size_t bytes_ = 0;
  TFontStyles styles_ = 0;
  std::vector<TPart> parts_;
};
