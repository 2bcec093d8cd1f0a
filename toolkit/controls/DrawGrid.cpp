/*
 * Draws a grid of cells with fixed leading columns and rows, and handles its selection, scrolling,
 * sizing and in-place editing. Painting, hit testing and scroll limits are all worked out from the
 * column and row sizes and topLeft_, the first scrolling cell shown. Moves by mouse, wheel and key
 * go through MoveCurrent or MoveAnchor, which change current_ and anchor_; the selection is the
 * rectangle between the two. The editor is a child edit laid over current_, and MoveCurrent closes
 * it before moving on. Event handlers can destroy the grid, so many steps take a TComponentWatch
 * and stop once it reports the object freed.
 */
#include "toolkit/controls/DrawGrid.h"

#include <algorithm>

#include "runtime/Exceptions.h"
#include "runtime/Utf8Cells.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/win/Cursor.h"
#include "toolkit/win/Edges.h"
#include "toolkit/win/Input.h"
#include "toolkit/win/Keys.h"
#include "toolkit/win/Paint.h"
#include "toolkit/win/ScrollBar.h"

namespace {

// A press this near a column (row) edge in the fixed cells starts sizing it.
constexpr int SizingReach = 2;

// Columns (rows) are shown in this order: the fixed ones, then the
// scrolling ones from the first shown.
int FirstShown(int fixedCount, int first) { return fixedCount > 0 ? 0 : first; }
// With one fixed column and LeftCol 5 the walk goes 0, 5, 6 and so on. Without fixed columns index
// + 1 never equals 0, so it simply counts up from the first.
int NextShown(int index, int fixedCount, int first) { return index + 1 == fixedCount ? first : index + 1; }

// The corners may come in any order, since the anchor can lie on either side of the focused cell:
// (4,1) and (2,3) give Left 2, Top 1, Right 4, Bottom 3. The far edges are inclusive.
TGridRect RectOf(TGridCoord a, TGridCoord b) {
  return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

}  // namespace

// The in-place editor: an edit over the focused cell. It hands the keys that
// move between cells back to the grid, and every change of its text to the
// cell at once. The clipboard's keys are its own: they act on its text
// alone, never on the grid's cells.
class TInplaceEdit : public TEdit {
public:
  explicit TInplaceEdit(TDrawGrid& grid) : TEdit(&grid), grid_(grid) {
    SetBorderStyle(bsNone);
    AutoSelect = false;
    OwnsClipboardKeys = true;
    Hide();
  }

protected:
  void Change() override {
    const TComponentWatch watch(*this);
    TEdit::Change();
    // grid_ is a member of this editor, so it is read only once the watch shows that a change
    // handler has not destroyed the editor.
    if (!watch.Freed()) grid_.EditorTextChanged(Text());
  }

  void KeyDown(WORD& key, TShiftState shift) override {
    const TComponentWatch watch(*this);
    TEdit::KeyDown(key, shift);
    if (watch.Freed()) return;
    // A key that TEdit::KeyDown has set to 0 matches none of these and stays handled. Left, Right,
    // Home and End are left to the edit for its caret.
    const bool toGrid = key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT ||
                        (key == VK_TAB && (grid_.Options() & goTabs));
    if (toGrid) grid_.KeyDown(key, shift);
  }

  // Enter ends editing with the text typed, Esc with the text the edit started with.
  void KeyPress(char32_t& key) override {
    const TComponentWatch watch(*this);
    TEdit::KeyPress(key);
    if (watch.Freed() || (key != U'\r' && key != 27)) return;
    const bool accept = key == U'\r';
    // Cleared before HideEditor, because ending the edit runs handlers that can destroy this
    // editor; nothing here is touched afterwards.
    key = 0;
    grid_.HideEditor(accept);
  }

  void Dispatch(TMessage& message) override {
    const TComponentWatch watch(*this);
    TEdit::Dispatch(message);
    if (watch.Freed()) return;
    if (message.Msg == WM_KILLFOCUS) {
      // The focus going anywhere but to the grid ends the edit there.
      const auto next = reinterpret_cast<HWND>(message.WParam);
      // WParam of WM_KILLFOCUS is the window receiving the focus. The typed text is kept, and
      // refocus is false because taking the focus back would pull it away from where the user
      // went.
      if (next != grid_.Handle()) grid_.HideEditor(true, false);
      return;
    }
    if (message.Msg != WM_GETDLGCODE) return;
    // Added to what TEdit answered. Without these bits a dialog's keyboard handling could use the
    // arrows and Tab to move between controls before KeyDown sees them.
    message.Result |= DLGC_WANTARROWS | DLGC_WANTCHARS;
    if (grid_.Options() & goTabs) message.Result |= DLGC_WANTTAB;
  }

private:
  TDrawGrid& grid_;
};

TDrawGrid::TDrawGrid(TComponent* owner) : TCustomControl(owner) {
  ControlStyle |= csOpaque | csDoubleClicks;
  SetBounds(0, 0, 320, 120);
  SetColor(clWindow);
  TabStop = true;
  // The two vectors hold exactly one size for each column and row. The unchecked indexing
  // elsewhere relies on that, so ResizeGrid changes the counts and the vectors together.
  colWidths_.assign(static_cast<size_t>(colCount_), defaultColWidth_);
  rowHeights_.assign(static_cast<size_t>(rowCount_), defaultRowHeight_);
}

TDrawGrid::~TDrawGrid() = default;

void TDrawGrid::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  params.ExStyle |= WS_EX_CLIENTEDGE;
  if (scrollBars_ == ssBoth || scrollBars_ == ssVertical) params.Style |= WS_VSCROLL;
  if (scrollBars_ == ssBoth || scrollBars_ == ssHorizontal) params.Style |= WS_HSCROLL;
}

// ---------------------------------------------------------------- size and content

void TDrawGrid::ResizeGrid(int cols, int rows) {
  const int oldCols = colCount_;
  const int oldRows = rowCount_;
  colWidths_.resize(static_cast<size_t>(cols), defaultColWidth_);
  rowHeights_.resize(static_cast<size_t>(rows), defaultRowHeight_);
  colCount_ = cols;
  rowCount_ = rows;
  // Called once counts and vectors agree but before the cells are clamped. It gets the old counts
  // so that an override can tell what was added or removed.
  SizeChanged(oldCols, oldRows);
  const auto clampInto = [this](TGridCoord& cell) {
    // Pulls a cell back into the scrolling area: after shrinking from 10 columns to 4, X 7 becomes
    // 3. The inner min keeps the lower bound from passing the upper one, which std::clamp
    // requires.
    cell.X = std::clamp(cell.X, std::min(fixedCols_, colCount_ - 1), colCount_ - 1);
    cell.Y = std::clamp(cell.Y, std::min(fixedRows_, rowCount_ - 1), rowCount_ - 1);
  };
  clampInto(current_);
  clampInto(anchor_);
  clampInto(topLeft_);
  UpdateScrollBars();
  Invalidate();
}

void TDrawGrid::SetColCount(int count) {
  if (count == colCount_) return;
  // Equality is refused too, so at least one scrolling column remains; the clamps to colCount_ - 1
  // and MaxTopLeft depend on it.
  if (count <= fixedCols_) throw EInvalidOperation("Fixed column count must be less than column count");
  ResizeGrid(count, rowCount_);
}

void TDrawGrid::SetRowCount(int count) {
  if (count == rowCount_) return;
  if (count <= fixedRows_) throw EInvalidOperation("Fixed row count must be less than row count");
  ResizeGrid(colCount_, count);
}

void TDrawGrid::SetFixedCols(int count) {
  if (count < 0 || count >= colCount_) throw EInvalidOperation("Fixed column count must be less than column count");
  fixedCols_ = count;
  // The counts stay the same; the call is made for its clamping, which moves the focused cell, the
  // anchor and the first shown column out of columns that just became fixed. Fixing 2 columns
  // moves X 1 to 2.
  ResizeGrid(colCount_, rowCount_);
}

void TDrawGrid::SetFixedRows(int count) {
  if (count < 0 || count >= rowCount_) throw EInvalidOperation("Fixed row count must be less than row count");
  fixedRows_ = count;
  ResizeGrid(colCount_, rowCount_);
}

void TDrawGrid::SetDefaultColWidth(int width) {
  defaultColWidth_ = width;
  std::fill(colWidths_.begin(), colWidths_.end(), width);
  UpdateScrollBars();
  Invalidate();
}

void TDrawGrid::SetDefaultRowHeight(int height) {
  defaultRowHeight_ = height;
  std::fill(rowHeights_.begin(), rowHeights_.end(), height);
  UpdateScrollBars();
  Invalidate();
}

int TDrawGrid::ColWidths(int col) const { return colWidths_.at(static_cast<size_t>(col)); }

void TDrawGrid::SetColWidths(int col, int width) {
  colWidths_.at(static_cast<size_t>(col)) = std::max(width, 0);
  UpdateScrollBars();
  Invalidate();
}

int TDrawGrid::RowHeights(int row) const { return rowHeights_.at(static_cast<size_t>(row)); }

void TDrawGrid::SetRowHeights(int row, int height) {
  rowHeights_.at(static_cast<size_t>(row)) = std::max(height, 0);
  UpdateScrollBars();
  Invalidate();
}

void TDrawGrid::SetGridLineWidth(int width) {
  gridLineWidth_ = std::max(width, 0);
  Invalidate();
}

void TDrawGrid::SetFixedColor(TColor color) {
  fixedColor_ = color;
  Invalidate();
}

void TDrawGrid::SetOptions(TGridOptions options) {
  options_ = options;
  Invalidate();
}

void TDrawGrid::SetScrollBars(TScrollStyle style) {
  if (style == scrollBars_) return;
  scrollBars_ = style;
  // The bars are window styles set in CreateParams, so a new choice takes effect by creating the
  // window again.
  RecreateWnd();
}

void TDrawGrid::SizeChanged(int, int) {}

std::string TDrawGrid::CellText(int col, int row) {
  std::string text;
  if (OnGetCellText) OnGetCellText(this, col, row, text);
  return text;
}

void TDrawGrid::InvalidateCell(int col, int row) {
  if (!HandleAllocated()) return;
  const TRect rect = CellRect(col, row);
  if (!IsRectEmpty(rect)) InvalidateRect(Handle(), &rect, false);
}

// ---------------------------------------------------------------- geometry

int TDrawGrid::FixedWidth() const {
  int width = 0;
  for (int col = 0; col < fixedCols_; ++col) width += colWidths_[static_cast<size_t>(col)] + gridLineWidth_;
  return width;
}

int TDrawGrid::FixedHeight() const {
  int height = 0;
  for (int row = 0; row < fixedRows_; ++row) height += rowHeights_[static_cast<size_t>(row)] + gridLineWidth_;
  return height;
}

// Left edge of a column shown (fixed, or from LeftCol on); a column scrolled
// out of view to the left has no place (-1). Past the client area the walk
// stops: any edge beyond it will do, so that finding one is never a walk
// over every column.
int TDrawGrid::ColumnLeft(int col) const {
  if (col >= fixedCols_ && col < topLeft_.X) return -1;
  const int limit = ClientRect().Right;
  int x = 0;
  // Each step adds the column's line as well. With one fixed column of 20, others of 60, lines of
  // 1 and LeftCol 5, column 6 starts at 21 + 61 = 82.
  for (int c = FirstShown(fixedCols_, topLeft_.X); c < col && x <= limit; c = NextShown(c, fixedCols_, topLeft_.X))
    x += colWidths_[static_cast<size_t>(c)] + gridLineWidth_;
  return x;
}

int TDrawGrid::RowTop(int row) const {
  if (row >= fixedRows_ && row < topLeft_.Y) return -1;
  const int limit = ClientRect().Bottom;
  int y = 0;
  for (int r = FirstShown(fixedRows_, topLeft_.Y); r < row && y <= limit; r = NextShown(r, fixedRows_, topLeft_.Y))
    y += rowHeights_[static_cast<size_t>(r)] + gridLineWidth_;
  return y;
}

TRect TDrawGrid::CellRect(int col, int row) {
  if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_) return {};
  const int left = ColumnLeft(col);
  const int top = RowTop(row);
  const TRect client = ClientRect();
  // ColumnLeft and RowTop stop early, so an edge beyond the client area is not exact; such cells
  // get an empty rectangle, which callers test for. A cell that starts inside may still run past
  // the client's far edge.
  if (left < 0 || top < 0 || left >= client.Right || top >= client.Bottom) return {};
  return {left, top, left + colWidths_[static_cast<size_t>(col)], top + rowHeights_[static_cast<size_t>(row)]};
}

// Each cell owns the grid line after it.
TGridCoord TDrawGrid::MouseCoord(int x, int y) {
  const auto find = [](int at, int fixedCount, int first, int count, const std::vector<int>& sizes, int line) {
    int edge = 0;
    for (int i = FirstShown(fixedCount, first); i < count; i = NextShown(i, fixedCount, first)) {
      edge += sizes[static_cast<size_t>(i)] + line;
      // With a width of 60 and a line of 1, x 60 lies on the line and still belongs to column 0,
      // while x 61 is the next column. A zero-width column keeps only its line. Past the last cell
      // the result is -1.
      if (at < edge) return i;
    }
    return -1;
  };
  if (x < 0 || y < 0) return {-1, -1};
  return {find(x, fixedCols_, topLeft_.X, colCount_, colWidths_, gridLineWidth_),
          find(y, fixedRows_, topLeft_.Y, rowCount_, rowHeights_, gridLineWidth_)};
}

void TDrawGrid::MouseToCell(int x, int y, int& col, int& row) {
  const TGridCoord cell = MouseCoord(x, y);
  col = cell.X;
  row = cell.Y;
}

int TDrawGrid::VisibleColCount() {
  int x = FixedWidth();
  int count = 0;
  for (int col = topLeft_.X; col < colCount_; ++col) {
    x += colWidths_[static_cast<size_t>(col)] + gridLineWidth_;
    // The line after a column may be cut off, the column itself may not. With a client width of
    // 200, 21 for the fixed part and columns of 60 plus 1, the columns end at 81, 142 and 203, so
    // two count.
    if (x - gridLineWidth_ > ClientWidth()) break;
    ++count;
  }
  // At least 1 even when no column fits whole, so that paging still moves and ClampInView can put
  // the wanted column first.
  return std::max(count, 1);
}

int TDrawGrid::VisibleRowCount() {
  int y = FixedHeight();
  int count = 0;
  for (int row = topLeft_.Y; row < rowCount_; ++row) {
    y += rowHeights_[static_cast<size_t>(row)] + gridLineWidth_;
    if (y - gridLineWidth_ > ClientHeight()) break;
    ++count;
  }
  return std::max(count, 1);
}

// ---------------------------------------------------------------- painting

TGridDrawState TDrawGrid::StateOf(int col, int row) {
  if (col < fixedCols_ || row < fixedRows_) return gdFixed;
  TGridDrawState state = 0;
  const bool focusCell = col == current_.X && row == current_.Y;
  if (focusCell && Focused()) state |= gdFocused;
  // The focused cell is left out of the highlight only while the grid has the focus and neither
  // option asks for it. Once the focus leaves, it is shown selected like the rest of the range.
  if (Selection().Contains(col, row) && (!focusCell || (options_ & (goDrawFocusSelected | goRowSelect)) || !Focused()))
    state |= gdSelected;
  return state;
}

void TDrawGrid::Paint() {
  const TRect client = ClientRect();
  const TRect clip = Canvas().ClipRect();
  int right = 0;
  int y = 0;
  for (int row = FirstShown(fixedRows_, topLeft_.Y); row < rowCount_ && y < client.Bottom;
       row = NextShown(row, fixedRows_, topLeft_.Y)) {
    const int height = rowHeights_[static_cast<size_t>(row)];
    int x = 0;
    for (int col = FirstShown(fixedCols_, topLeft_.X); col < colCount_ && x < client.Right;
         col = NextShown(col, fixedCols_, topLeft_.X)) {
      const TRect cell{x, y, x + colWidths_[static_cast<size_t>(col)], y + height};
      TRect shown;
      // Cells outside the clip are passed over, but x still advances below, so the cells after
      // them keep their places.
      if (IntersectRect(shown, cell, clip)) DrawCell(col, row, cell, StateOf(col, row));
      x = cell.Right + gridLineWidth_;
    }
    right = x;
    y += height + gridLineWidth_;
  }
  const int bottom = y;
  DrawGridLines(std::min(right, client.Right), std::min(bottom, client.Bottom));
  // What lies beyond the last column and row.
  Canvas().Brush().SetStyle(bsSolid);
  Canvas().Brush().SetColor(Color());
  if (right < client.Right) Canvas().FillRect({right, 0, client.Right, client.Bottom});
  if (bottom < client.Bottom) Canvas().FillRect({0, bottom, std::min(right, client.Right), client.Bottom});
}

// A line runs after each column and row: across the whole grid after a
// fixed one (fixed lines), across the scrolling cells after another (normal lines).
void TDrawGrid::DrawGridLines(int right, int bottom) {
  if (gridLineWidth_ <= 0) return;
  TCanvas& canvas = Canvas();
  canvas.Brush().SetStyle(bsSolid);
  const auto draw = [&](bool vertical) {
    const int count = vertical ? colCount_ : rowCount_;
    const int fixedCount = vertical ? fixedCols_ : fixedRows_;
    const int first = vertical ? topLeft_.X : topLeft_.Y;
    const int limit = vertical ? right : bottom;
    const int across = vertical ? bottom : right;
    const int fixedAcross = vertical ? FixedHeight() : FixedWidth();
    const std::vector<int>& sizes = vertical ? colWidths_ : rowHeights_;
    int at = 0;
    for (int i = FirstShown(fixedCount, first); i < count && at < limit; i = NextShown(i, fixedCount, first)) {
      at += sizes[static_cast<size_t>(i)];
      const bool fixedLine = i < fixedCount;
      const bool shown = options_ & (fixedLine ? (vertical ? goFixedVertLine : goFixedHorzLine)
                                               : (vertical ? goVertLine : goHorzLine));
      // A line that is switched off is still filled, in the colour of its surroundings, because
      // the cell rectangles do not include those pixels.
      canvas.Brush().SetColor(shown ? (fixedLine ? clBlack : clSilver) : (fixedLine ? fixedColor_ : Color()));
      const int from = fixedLine ? 0 : fixedAcross;
      canvas.FillRect(vertical ? TRect{at, from, at + gridLineWidth_, across}
                               : TRect{from, at, across, at + gridLineWidth_});
      // A normal line through the fixed cells takes the fixed look.
      if (!fixedLine && fixedAcross > 0) {
        // Covers the stretch the fill above left out by starting at fixedAcross. Its look depends
        // on the fixed option alone, so the fixed cells can show lines while the scrolling ones
        // show none.
        canvas.Brush().SetColor((options_ & (vertical ? goFixedVertLine : goFixedHorzLine)) ? clBlack : fixedColor_);
        canvas.FillRect(vertical ? TRect{at, 0, at + gridLineWidth_, fixedAcross}
                                 : TRect{0, at, fixedAcross, at + gridLineWidth_});
      }
      at += gridLineWidth_;
    }
  };
  draw(true);
  draw(false);
}

void TDrawGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
  TCanvas& canvas = Canvas();
  if (DefaultDrawing) {
    // Assigned anew for each cell, because a selected cell leaves clHighlightText in the canvas
    // font.
    canvas.Font().Assign(Font());
    canvas.Brush().SetStyle(bsSolid);
    if (state & gdFixed) {
      canvas.Brush().SetColor(fixedColor_);
    } else if (state & gdSelected) {
      canvas.Brush().SetColor(clHighlight);
      canvas.Font().SetColor(clHighlightText);
    } else {
      canvas.Brush().SetColor(Color());
    }
    canvas.TextRect(rect, rect.Left + 2, rect.Top + 2, CellText(col, row));
    if (state & gdFixed) {
      TRect edge = rect;
      DrawEdge(canvas.Handle(), edge, BDR_RAISEDINNER, BF_RECT);
    }
  }
  // Runs after the default drawing so that a handler can paint over it, and before the focus
  // rectangle so that this stays on top. With DefaultDrawing off the handler alone paints the
  // cell.
  if (OnDrawCell) OnDrawCell(this, col, row, rect, state);
  if (DefaultDrawing && (state & gdFocused) && !(options_ & (goDrawFocusSelected | goRowSelect)))
    canvas.DrawFocusRect(rect);
}

// ---------------------------------------------------------------- selection

bool TDrawGrid::SelectCell(int col, int row) {
  bool canSelect = true;
  if (OnSelectCell) OnSelectCell(this, col, row, canSelect);
  return canSelect;
}

TGridRect TDrawGrid::Selection() const { return RectOf(current_, anchor_); }

void TDrawGrid::SetSelection(const TGridRect& selection) {
  const TGridRect old = Selection();
  anchor_ = {selection.Left, selection.Top};
  current_ = {selection.Right, selection.Bottom};
  SelectionMoved(old);
}

void TDrawGrid::SetCol(int col) {
  if (col != current_.X) MoveCurrent(col, current_.Y, true, true);
}

void TDrawGrid::SetRow(int row) {
  if (row != current_.Y) MoveCurrent(current_.X, row, true, true);
}

void TDrawGrid::MoveCurrent(int col, int row, bool moveAnchor, bool show) {
  // A target outside the scrolling cells is ignored, not clamped; KeyDown and DoMouseWheel clamp
  // before they call.
  if (col < fixedCols_ || col >= colCount_ || row < fixedRows_ || row >= rowCount_) return;
  const TComponentWatch watch(*this);
  if (!SelectCell(col, row) || watch.Freed()) return;
  const TGridRect old = Selection();
  // The editor closes while current_ still names its cell, because its text changes, including the
  // return to the start text, are written to current_.
  HideEditor();
  if (watch.Freed()) return;
  current_ = {col, row};
  // Without goRangeSelect the anchor follows every move, which keeps the selection to one cell, or
  // to one row with goRowSelect.
  if (moveAnchor || !(options_ & goRangeSelect)) anchor_ = current_;
  if (options_ & goRowSelect) {
    // The focus stays in the first scrolling column and the anchor in the last, so the rectangle
    // between them spans whole rows.
    anchor_.X = colCount_ - 1;
    current_.X = fixedCols_;
  }
  if (show) ClampInView(current_);
  if (watch.Freed()) return;
  SelectionMoved(old);
  if (options_ & goAlwaysShowEditor) ShowEditor();
}

// Extends the range from the focused cell; with editing the focus moves instead.
void TDrawGrid::MoveAnchor(TGridCoord anchor) {
  // Only goRangeSelect without goEditing passes this test. With both set, the masked value differs
  // from goRangeSelect and the focus moves.
  if ((options_ & (goRangeSelect | goEditing)) != goRangeSelect) {
    MoveCurrent(anchor.X, anchor.Y, true, true);
    return;
  }
  const TGridRect old = Selection();
  anchor_ = {std::clamp(anchor.X, fixedCols_, colCount_ - 1), std::clamp(anchor.Y, fixedRows_, rowCount_ - 1)};
  if (options_ & goRowSelect) anchor_.X = colCount_ - 1;
  const TComponentWatch watch(*this);
  ClampInView(anchor_);
  if (!watch.Freed()) SelectionMoved(old);
}

void TDrawGrid::SelectionMoved(const TGridRect& old) {
  const TGridRect now = Selection();
  if (now == old) return;
  InvalidateGridRect(old);
  InvalidateGridRect(now);
}

void TDrawGrid::InvalidateGridRect(const TGridRect& rect) {
  if (!HandleAllocated()) return;
  // Starts no earlier than the first scrolling cell shown, since a cell scrolled away has an empty
  // rectangle and would end the call although part of the range is visible.
  const int left = std::max(rect.Left, topLeft_.X);
  const int top = std::max(rect.Top, topLeft_.Y);
  const TRect first = CellRect(left, top);
  if (IsRectEmpty(first)) return;
  TRect area{first.Left, first.Top, ClientWidth(), ClientHeight()};
  const TRect last = CellRect(rect.Right, rect.Bottom);
  // When the last cell has no place in the client area, the default above stands and everything
  // from the first cell to the far corner is repainted.
  if (!IsRectEmpty(last)) area = {first.Left, first.Top, last.Right, last.Bottom};
  InvalidateRect(Handle(), &area, false);
}

// ---------------------------------------------------------------- scrolling

TGridCoord TDrawGrid::MaxTopLeft() {
  const auto lastFirst = [](int count, int fixedCount, const std::vector<int>& sizes, int line, int room) {
    int first = count - 1;
    int used = sizes[static_cast<size_t>(first)] + line;
    // Works back from the last column while the one before still fits; the last grid line may be
    // cut off. With 10 columns of 60 plus 1 and a room of 200, used goes 61, 122, 183 and stops
    // before 244, so the result is 7. A last column wider than the room is still reachable.
    while (first > fixedCount && used + sizes[static_cast<size_t>(first) - 1] + line <= room + line)
      used += sizes[static_cast<size_t>(--first)] + line;
    return std::max(first, fixedCount);
  };
  return {lastFirst(colCount_, fixedCols_, colWidths_, gridLineWidth_, ClientWidth() - FixedWidth()),
          lastFirst(rowCount_, fixedRows_, rowHeights_, gridLineWidth_, ClientHeight() - FixedHeight())};
}

void TDrawGrid::SetTopLeft(TGridCoord topLeft) {
  const TGridCoord limit = MaxTopLeft();
  // MaxTopLeft never goes below the fixed counts, so the bounds are in order. Callers can pass
  // targets before the first or past the last position and rely on this clamp.
  topLeft = {std::clamp(topLeft.X, fixedCols_, limit.X), std::clamp(topLeft.Y, fixedRows_, limit.Y)};
  if (topLeft == topLeft_) return;
  topLeft_ = topLeft;
  UpdateScrollBars();
  const TComponentWatch watch(*this);
  UpdateEditor();
  if (watch.Freed()) return;
  Invalidate();
  if (OnTopLeftChanged) OnTopLeftChanged(this);
}

void TDrawGrid::SetLeftCol(int col) { SetTopLeft({col, topLeft_.Y}); }

void TDrawGrid::SetTopRow(int row) { SetTopLeft({topLeft_.X, row}); }

void TDrawGrid::ClampInView(TGridCoord cell) {
  TGridCoord topLeft = topLeft_;
  if (cell.X < topLeft.X) topLeft.X = cell.X;
  if (cell.Y < topLeft.Y) topLeft.Y = cell.Y;
  if (cell.X >= topLeft_.X + VisibleColCount()) topLeft.X = cell.X - VisibleColCount() + 1;
  // With rows 3 to 7 visible, going to row 9 gives 9 - 5 + 1 = 5, which makes row 9 the last one
  // shown when the rows are equally high.
  if (cell.Y >= topLeft_.Y + VisibleRowCount()) topLeft.Y = cell.Y - VisibleRowCount() + 1;
  SetTopLeft(topLeft);
}

// A bar's positions are the scrolling columns (rows); it shows while some
// are hidden. A bar is set (and repainted) only when it changes, so that
// sizing every column of a wide grid does not repaint the bars each time.
void TDrawGrid::UpdateScrollBars() {
  if (!HandleAllocated()) return;
  const TGridCoord limit = MaxTopLeft();
  const auto update = [this](int bar, int first, int fixedCount, int count, int last) {
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    info.nMin = 0;
    info.nMax = count - fixedCount - 1;
    // Windows lets the thumb go up to nMax - nPage + 1. With 10 columns, 1 fixed and a limit of 7,
    // nMax is 8 and the page 3, so the last position is 6, which stands for column 7. When
    // everything fits, the page equals the whole range and Windows hides the bar.
    info.nPage = last > fixedCount ? static_cast<UINT>(count - last) : static_cast<UINT>(info.nMax + 1);
    info.nPos = first - fixedCount;
    SCROLLINFO shown;
    shown.fMask = SIF_ALL;
    if (GetScrollInfo(Handle(), bar, shown) && shown.nMin == info.nMin && shown.nMax == info.nMax &&
        shown.nPage == info.nPage && shown.nPos == info.nPos)
      return;
    SetScrollInfo(Handle(), bar, info, true);
  };
  if (scrollBars_ == ssBoth || scrollBars_ == ssHorizontal) update(SB_HORZ, topLeft_.X, fixedCols_, colCount_, limit.X);
  if (scrollBars_ == ssBoth || scrollBars_ == ssVertical) update(SB_VERT, topLeft_.Y, fixedRows_, rowCount_, limit.Y);
}

void TDrawGrid::ScrollRequest(int bar, int request) {
  const bool vertical = bar == SB_VERT;
  const int fixedCount = vertical ? fixedRows_ : fixedCols_;
  const int first = vertical ? topLeft_.Y : topLeft_.X;
  const int page = vertical ? VisibleRowCount() : VisibleColCount();
  const int last = vertical ? MaxTopLeft().Y : MaxTopLeft().X;
  SCROLLINFO info;
  // The thumb position is read from the bar because the scroll message carries only 16 bits of it,
  // too few for a very long grid.
  info.fMask = SIF_TRACKPOS;
  GetScrollInfo(Handle(), bar, info);
  int target = first;
  switch (request) {
    case SB_LINEUP: target = first - 1; break;
    case SB_LINEDOWN: target = first + 1; break;
    case SB_PAGEUP: target = first - page; break;
    case SB_PAGEDOWN: target = first + page; break;
    case SB_THUMBTRACK:
      // Without goThumbTracking the grid stays put during the drag and moves when SB_THUMBPOSITION
      // arrives on release.
      if (!(options_ & goThumbTracking)) return;
      target = fixedCount + info.nTrackPos;
      break;
    case SB_THUMBPOSITION: target = fixedCount + info.nTrackPos; break;
    case SB_TOP: target = fixedCount; break;
    case SB_BOTTOM: target = last; break;
    default: return;
  }
  // target may be out of range, as with first - page near the top; SetTopLeft clamps it.
  if (vertical)
    SetTopRow(target);
  else
    SetLeftCol(target);
}

void TDrawGrid::WMHScroll(TMessage& message) { ScrollRequest(SB_HORZ, LOWORD(message.WParam)); }

void TDrawGrid::WMVScroll(TMessage& message) { ScrollRequest(SB_VERT, LOWORD(message.WParam)); }

void TDrawGrid::WMSize(TMessage& message) {
  const TComponentWatch watch(*this);
  // The qualified call goes straight to the base class; a virtual one would come back to this
  // handler through the message table.
  TCustomControl::Dispatch(message);
  if (watch.Freed()) return;
  UpdateScrollBars();
  // Passing the current value still matters: in a larger window fewer columns and rows need to be
  // scrolled away, so topLeft_ may now exceed the limit and is pulled back.
  SetTopLeft(topLeft_);
}

// ---------------------------------------------------------------- mouse and keys

int TDrawGrid::SizingColumnAt(int x, int y) {
  // Columns are sized only from within the fixed rows. Without any, FixedHeight is 0 and no point
  // in the client area qualifies.
  if (!(options_ & goColSizing) || y >= FixedHeight()) return -1;
  for (int col = FirstShown(fixedCols_, topLeft_.X); col < colCount_; col = NextShown(col, fixedCols_, topLeft_.X)) {
    const int left = ColumnLeft(col);
    if (left < 0 || left > ClientWidth()) break;
    const int edge = left + colWidths_[static_cast<size_t>(col)];
    // A column ending at 60 reacts from 58 to 62. Where two edges lie that close together, the one
    // reached first wins.
    if (std::abs(x - edge) <= SizingReach) return col;
  }
  return -1;
}

int TDrawGrid::SizingRowAt(int x, int y) {
  if (!(options_ & goRowSizing) || x >= FixedWidth()) return -1;
  for (int row = FirstShown(fixedRows_, topLeft_.Y); row < rowCount_; row = NextShown(row, fixedRows_, topLeft_.Y)) {
    const int top = RowTop(row);
    if (top < 0 || top > ClientHeight()) break;
    const int edge = top + rowHeights_[static_cast<size_t>(row)];
    if (std::abs(y - edge) <= SizingReach) return row;
  }
  return -1;
}

void TDrawGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  const TComponentWatch watch(*this);
  if (button == mbLeft && CanFocus() && !Focused()) SetFocus();
  if (watch.Freed()) return;
  if (button == mbLeft) {
    // Column edges are tried before row edges, the order WMSetCursor uses too, so the cursor shown
    // matches what a press starts.
    if ((sizingIndex_ = SizingColumnAt(x, y)) >= 0) {
      state_ = TGridState::ColSizing;
      // MouseMove sets the starting width plus the distance from this point: pressed at 100 with a
      // width of 60, x 130 gives 90. Because the distance is measured from the press, the old
      // width returns when the mouse does.
      sizingOrigin_ = x;
      sizingStart_ = colWidths_[static_cast<size_t>(sizingIndex_)];
    } else if ((sizingIndex_ = SizingRowAt(x, y)) >= 0) {
      state_ = TGridState::RowSizing;
      sizingOrigin_ = y;
      sizingStart_ = rowHeights_[static_cast<size_t>(sizingIndex_)];
    } else {
      const TGridCoord cell = MouseCoord(x, y);
      if (cell.X >= fixedCols_ && cell.Y >= fixedRows_) {
        if (shift & ssShift)
          MoveAnchor(cell);
        else
          MoveCurrent(cell.X, cell.Y, true, true);
        if (watch.Freed()) return;
        state_ = TGridState::Selecting;
      }
    }
  }
  TCustomControl::MouseDown(button, shift, x, y);
}

void TDrawGrid::MouseMove(TShiftState shift, int x, int y) {
  const TComponentWatch watch(*this);
  switch (state_) {
    case TGridState::Selecting: {
      const TGridCoord cell = MouseCoord(x, y);
      // Points over fixed cells or past the last cell, where MouseCoord gives -1, leave the
      // selection as it is.
      if (cell.X >= fixedCols_ && cell.Y >= fixedRows_) MoveAnchor(cell);
      break;
    }
    case TGridState::ColSizing: SetColWidths(sizingIndex_, sizingStart_ + x - sizingOrigin_); break;
    case TGridState::RowSizing: SetRowHeights(sizingIndex_, sizingStart_ + y - sizingOrigin_); break;
    case TGridState::Normal: break;
  }
  if (!watch.Freed()) TCustomControl::MouseMove(shift, x, y);
}

void TDrawGrid::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  state_ = TGridState::Normal;
  TCustomControl::MouseUp(button, shift, x, y);
}

// The wheel moves the focused cell a row per notch.
bool TDrawGrid::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
  const TComponentWatch watch(*this);
  if (TCustomControl::DoMouseWheel(shift, wheelDelta, mousePos) || watch.Freed()) return true;
  // Turning the wheel away from the user is positive, so 120 becomes -1, one row up, and -240
  // becomes two rows down. The clamp below stops at the first or last row, where MoveCurrent would
  // ignore a target outside.
  const int rows = -wheelDelta / WHEEL_DELTA;
  if (rows != 0) MoveCurrent(current_.X, std::clamp(current_.Y + rows, fixedRows_, rowCount_ - 1), true, true);
  return true;
}

void TDrawGrid::KeyDown(WORD& key, TShiftState shift) {
  const TComponentWatch watch(*this);
  TCustomControl::KeyDown(key, shift);
  if (key == 0 || watch.Freed()) return;
  const bool extend = (shift & ssShift) && (options_ & goRangeSelect) && key != VK_TAB;
  // Shift moves the anchor and leaves the focused cell in place. Tab is excluded because its Shift
  // means going back.
  TGridCoord target = extend ? anchor_ : current_;
  const int page = VisibleRowCount();
  switch (key) {
    case VK_UP: --target.Y; break;
    case VK_DOWN: ++target.Y; break;
    case VK_LEFT: --target.X; break;
    case VK_RIGHT: ++target.X; break;
    case VK_PRIOR: target.Y -= page; break;
    case VK_NEXT: target.Y += page; break;
    case VK_HOME: target.X = fixedCols_; break;
    case VK_END: target.X = colCount_ - 1; break;
    case VK_TAB:
      if (!(options_ & goTabs)) return;
      target = TabTarget(!(shift & ssShift));
      break;
    case VK_F2:
      ShowEditor();
      key = 0;
      return;
    default: return;
  }
  // Page Down near the end goes to the last row instead of being ignored by MoveCurrent.
  target = {std::clamp(target.X, fixedCols_, colCount_ - 1), std::clamp(target.Y, fixedRows_, rowCount_ - 1)};
  if (extend)
    MoveAnchor(target);
  else
    MoveCurrent(target.X, target.Y, true, true);
  // Zero marks the key as used up; keys the switch does not handle have returned above unchanged.
  key = 0;
}

// Tab goes on to the next cell, from a row's last cell to the next row's
// first and from the last cell to the first; Shift+Tab goes back.
TGridCoord TDrawGrid::TabTarget(bool forward) const {
  TGridCoord target = current_;
  target.X += forward ? 1 : -1;
  // With scrolling columns 1 to 2 and rows 1 to 3, Tab from (2,3) goes to (1,1), and Shift+Tab
  // from (1,1) goes to (2,3).
  if (target.X >= colCount_) {
    target.X = fixedCols_;
    target.Y = target.Y + 1 < rowCount_ ? target.Y + 1 : fixedRows_;
  } else if (target.X < fixedCols_) {
    target.X = colCount_ - 1;
    target.Y = target.Y > fixedRows_ ? target.Y - 1 : rowCount_ - 1;
  }
  return target;
}

// Enter opens and closes the editor; a typed character starts it with that character.
void TDrawGrid::KeyPress(char32_t& key) {
  const TComponentWatch watch(*this);
  TCustomControl::KeyPress(key);
  if (watch.Freed()) return;
  if (key == U'\r') {
    SetEditorMode(!EditorMode());
    key = 0;
  } else if (key >= 32 && key != 127 && (options_ & goEditing)) {
    ShowEditorChar(key);
    key = 0;
  }
}

void TDrawGrid::Dispatch(TMessage& message) {
  static const TMessageHandlers<TDrawGrid> handlers{
      {WM_GETDLGCODE, &TDrawGrid::WMGetDlgCode}, {WM_HSCROLL, &TDrawGrid::WMHScroll},
      {WM_VSCROLL, &TDrawGrid::WMVScroll},       {WM_SIZE, &TDrawGrid::WMSize},
      {WM_SETCURSOR, &TDrawGrid::WMSetCursor},   {WM_LBUTTONDBLCLK, &TDrawGrid::WMLButtonDblClk},
  };
  const TComponentWatch watch(*this);
  if (!handlers.Dispatch(*this, message)) TCustomControl::Dispatch(message);
  if (watch.Freed()) return;
  // In StateOf only the focused cell depends on whether the grid has the focus, so repainting that
  // one is enough.
  if (message.Msg == WM_SETFOCUS || message.Msg == WM_KILLFOCUS) InvalidateGridRect({current_.X, current_.Y, current_.X, current_.Y});
}

void TDrawGrid::WMGetDlgCode(TMessage& message) {
  message.Result = DLGC_WANTARROWS;
  if (options_ & goTabs) message.Result |= DLGC_WANTTAB;
  if (options_ & goEditing) message.Result |= DLGC_WANTCHARS;
}

// Over a column or row edge that can be dragged, the sizing cursor.
void TDrawGrid::WMSetCursor(TMessage& message) {
  if (LOWORD(static_cast<uintptr_t>(message.LParam)) == HTCLIENT && state_ == TGridState::Normal) {
    TPoint point;
    GetCursorPos(point);
    point = ScreenToClient(point);
    if (SizingColumnAt(point.X, point.Y) >= 0 || SizingRowAt(point.X, point.Y) >= 0) {
      ::SetCursor(Screen().Cursors(SizingColumnAt(point.X, point.Y) >= 0 ? crSizeWE : crSizeNS));
      message.Result = 1;
      return;
    }
  }
  TCustomControl::Dispatch(message);
}

void TDrawGrid::WMLButtonDblClk(TMessage& message) {
  const TComponentWatch watch(*this);
  TCustomControl::Dispatch(message);
  if (watch.Freed()) return;
  const TGridCoord cell = MouseCoord(GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam));
  if (cell == current_) ShowEditor();
}

// ---------------------------------------------------------------- editing

std::string TDrawGrid::GetEditText(int col, int row) {
  std::string text = CellText(col, row);
  if (OnGetEditText) OnGetEditText(this, col, row, text);
  return text;
}

void TDrawGrid::SetEditText(int col, int row, const std::string& value) {
  if (OnSetEditText) OnSetEditText(this, col, row, value);
}

TEdit* TDrawGrid::InplaceEditor() const { return editor_; }

bool TDrawGrid::EditorMode() const { return editor_ && editor_->Visible(); }

void TDrawGrid::SetEditorMode(bool editing) {
  if (editing)
    ShowEditor();
  else
    HideEditor();
}

void TDrawGrid::ShowEditor() {
  if (!(options_ & goEditing) || !HandleAllocated()) return;
  const TComponentWatch watch(*this);
  ClampInView(current_);
  if (watch.Freed()) return;
  if (!editor_) {
    editor_ = new TInplaceEdit(*this);
    editor_->SetParent(this);
    // Its window first, so that loading the text below is the only change it reports.
    editor_->HandleNeeded();
  }
  // Kept as the text Esc restores, and as the one HideEditor compares with to decide whether
  // anything changed.
  editStartText_ = GetEditText(current_.X, current_.Y);
  if (watch.Freed()) return;
  // The flag keeps EditorTextChanged from writing the loaded text back to the cell as if the user
  // had typed it.
  loadingEditor_ = true;
  editor_->SetText(editStartText_);
  if (watch.Freed()) return;
  loadingEditor_ = false;
  editor_->Show();
  // Comes after Show, because UpdateEditor does nothing while the editor is hidden.
  UpdateEditor();
  // Leaving the grid for its editor is the grid's exit.
  editor_->SetFocus();
  if (watch.Freed()) return;
  editor_->SetSelStart(static_cast<int>(editor_->Text().size()));
}

void TDrawGrid::ShowEditorChar(char32_t key) {
  const TComponentWatch watch(*this);
  ShowEditor();
  if (watch.Freed() || !EditorMode()) return;
  std::string text;
  AppendUtf8(text, key);
  // Not marked as loading, so the character replaces the cell's text at once. editStartText_ still
  // holds the old text, so Esc brings it back.
  editor_->SetText(text);
  if (watch.Freed()) return;
  editor_->SetSelStart(static_cast<int>(text.size()));
}

// The editor hides before anyone hears of the end, so that an edit ends once.
void TDrawGrid::HideEditor(bool accept, bool refocus) {
  // Hiding a focused editor can send it WM_KILLFOCUS, whose handler calls back here; endingEdit_
  // turns that second call away.
  if (!EditorMode() || endingEdit_) return;
  endingEdit_ = true;
  // Cell, focus and text are taken before anything changes: hiding gives up the focus, and
  // handlers run on the way may move current_.
  const TGridCoord cell = current_;
  const bool hadFocus = editor_->Focused();
  const std::string text = editor_->Text();
  const TComponentWatch watch(*this);
  // Typed changes have already reached the cell, so undoing them means setting the start text,
  // which takes the same way back. With a start of "12" and "15" typed, Esc writes "12" again and
  // reports nothing, while Enter passes "15" to OnAcceptEditText.
  if (!accept && text != editStartText_) editor_->SetText(editStartText_);
  if (watch.Freed()) return;
  editor_->Hide();
  if (watch.Freed()) return;
  endingEdit_ = false;
  if (hadFocus && refocus) SetFocus();
  if (watch.Freed()) return;
  InvalidateCell(cell.X, cell.Y);
  if (accept && text != editStartText_ && OnAcceptEditText) OnAcceptEditText(this, cell.X, cell.Y, text);
}

void TDrawGrid::UpdateEditor() {
  if (!EditorMode()) return;
  const TRect cell = CellRect(current_.X, current_.Y);
  if (IsRectEmpty(cell)) {
    // An empty rectangle means the cell has no visible place, for example after scrolling, so the
    // edit ends instead of covering other cells.
    HideEditor();
    return;
  }
  editor_->SetBounds(cell.Left, cell.Top, cell.Width(), cell.Height());
}

void TDrawGrid::EditorTextChanged(const std::string& text) {
  if (!loadingEditor_) SetEditText(current_.X, current_.Y, text);
}
