// Scrolling of the text editor: vertical scrolls shift the pixels already
// painted and paint only the rows they uncover.

#include <algorithm>

#include "console/TxCustomEditor.h"
#include "runtime/Utf8Cells.h"
#include "toolkit/gdi/Gdi.h"
#include "toolkit/win/Paint.h"

void TTxCustomEditor::Scroll(bool vertical, int pos) {
  // Under the update lock only the fields move: nothing is painted and OnScroll is not called.
  if (updateLock_ > 0) {
    (vertical ? topRow_ : leftCol_) = pos;
    RecomputeLastVisible();
    return;
  }
  {
    TCaretHidden hidden(*this);
    if (vertical) {
      ScrollVertically(pos);
    } else {
      leftCol_ = pos;
      Invalidate();
    }
    // Must come before the margin is painted, since PaintRightMargin compares the margin's column
    // with lastVisibleCol_.
    RecomputeLastVisible();
    if (HandleAllocated()) PaintRightMargin(0, ClientHeight());
  }
  if (OnScroll) OnScroll(this);
}

void TTxCustomEditor::ScrollVertically(int pos) {
  // Taken before topRow_ changes. Positive moves the pixels down: from top row 10 to 7 with
  // 16-pixel cells it is 48, which uncovers 48 pixels at the top.
  const int distance = (topRow_ - pos) * cellHeight_;
  topRow_ = pos;
  if (!HandleAllocated()) return;
  if (std::abs(distance) < ClientHeight()) {
    // One row more than the full ones, so that a row cut off by the lower edge moves along.
    const TRect area{0, 0, ClientWidth(), (visibleRowCount_ + 1) * cellHeight_};
    TRect uncovered;
    HDC dc = GetDC(Handle());
    ScrollDC(dc, 0, distance, &area, &area, nullptr, &uncovered);
    ReleaseDC(Handle(), dc);
    InvalidateRect(Handle(), &uncovered, false);
  } else {
    Invalidate();
  }
  // Paints the uncovered rows at once; left pending, the next scroll could shift pixels that were
  // not painted yet.
  Update();
}

void TTxCustomEditor::RecomputeLastVisible() {
  // Both are inclusive: with leftCol_ 5 and 80 visible columns the last one is 84.
  lastVisibleCol_ = leftCol_ + visibleColCount_ - 1;
  lastVisibleRow_ = topRow_ + visibleRowCount_ - 1;
}

void TTxCustomEditor::SetLeftTop(int col, int row) {
  col = std::max(col, 0);
  row = std::max(row, 0);
  // An unchanged coordinate is skipped, which saves a repaint and an OnScroll call.
  if (col != leftCol_) {
    scrollBarHorz_.SetPosition(col);
    Scroll(false, col);
  }
  if (row != topRow_) {
    scrollBarVert_.SetPosition(row);
    Scroll(true, row);
  }
}

void TTxCustomEditor::MakeRowVisible(int row) {
  // A row already in view moves nothing. Otherwise it lands near the middle: row 100 with 30
  // visible rows makes row 85 the top.
  if (row < topRow_ || row > lastVisibleRow_) SetLeftTop(leftCol_, std::max(row - visibleRowCount_ / 2, 0));
}

// Only line, page and thumb-track requests move the view.
void TTxCustomEditor::ScrollBarScroll(bool vertical, int code, int pos) {
  switch (code) {
    case SB_LINEUP:
    case SB_LINEDOWN:
    case SB_PAGEUP:
    case SB_PAGEDOWN:
    case SB_THUMBTRACK: Scroll(vertical, pos); break;
    default: break;
  }
}

bool TTxCustomEditor::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
  if (TCustomControl::DoMouseWheel(shift, wheelDelta, mousePos)) return true;
  // A wheel notch of 120 moves three rows, upwards when positive. The position is read back from
  // the bar, so view and bar agree.
  scrollBarVert_.SetPosition(scrollBarVert_.Position() - wheelDelta / 40);
  Scroll(true, scrollBarVert_.Position());
  return true;
}

int TTxCustomEditor::LongestRow() const {
  int longest = 0;
  // Counts the characters of every row, so the cost grows with the whole text; an empty text gives
  // 0.
  for (int row = 0; row < lines_->Count(); ++row) longest = std::max(longest, lines_->RowLength(row));
  return longest;
}
