// Rows on the screen: display rectangles, hit tests, the scroll offsets and
// ranges, the scroll bars, scrolling a node into view and the repaint
// operations that invalidate only what changed.

#include <algorithm>

#include "runtime/Exceptions.h"
#include "toolkit/gdi/GdiObject.h"
#include "toolkit/gdi/ImageList.h"
#include "toolkit/gdi/Region.h"
#include "toolkit/win/Input.h"
#include "toolkit/win/Paint.h"
#include "toolkit/win/ScrollBar.h"
#include "toolkit/win/Styles.h"
#include "toolkit/win/Window.h"
#include "treeview/BaseDataTree.h"
#include "treeview/DTHeader.h"
#include "treeview/DataTreeOptions.h"
#include "treeview/ScrollBarOptions.h"
#include "treeview/TreeRoutines.h"

namespace {

// Maps rows to window pixels and back, and keeps scroll offsets, scroll bars and painted area in
// step. offsetX_ and offsetY_ are zero or negative and are added to content positions;
// effectiveOffsetX_ is the horizontal one with its sign turned. Scrolling goes through
// SetScrollOffset, which clamps, moves pixels and updates the bars; the bar updates call it again
// with the position read back, and an unchanged offset ends that circle. NodeDisplayRect and the
// hit tests must lay out a cell alike: indentation, margin, check image, state image, normal
// image, text.
constexpr UINT RedrawNowFlags = RDW_INVALIDATE | RDW_VALIDATE | RDW_NOERASE | RDW_NOCHILDREN | RDW_UPDATENOW;

}  // namespace

// ---- Ranges and properties -----------------------------------------------------------

int TBaseDataTree::RangeX() const {
  // Without columns the range is the widest row as last measured by UpdateHorzScrollBar, so it can
  // change while scrolling vertically.
  return header_->HasColumns() ? header_->Columns().TotalColumnsWidth() : widestRow_;
}

int TBaseDataTree::RangeY() const {
  // The hidden root's own height is part of its total but takes no room on screen. A root of 18
  // over ten rows of 20 totals 218, giving 200, or 230 with a bottom space of 30.
  return static_cast<int>(root_->TotalHeight) - root_->NodeHeight + static_cast<int>(bottomSpace_);
}

void TBaseDataTree::SetBottomSpace(unsigned space) {
  if (space == bottomSpace_) return;
  bottomSpace_ = space;
  UpdateVertScrollBar(true);
}

void TBaseDataTree::SetIndent(unsigned indent) {
  if (indent == indent_) return;
  indent_ = indent;
  if (IsLoading() || updateCount_ > 0 || !HandleAllocated()) return;
  // The indentation is part of the widest row, so the horizontal range may change along with the
  // picture.
  RefreshScrollBars(true);
  Invalidate();
}

void TBaseDataTree::SetMargin(int margin) {
  if (margin == margin_) return;
  margin_ = margin;
  if (HandleAllocated() && !IsLoading()) Invalidate();
}

void TBaseDataTree::SetBiDiMode(TBiDiMode mode) {
  if (mode == biDiMode_) return;
  biDiMode_ = mode;
  TDataTreeColumns& columns = header_->Columns();
  for (TColumnIndex column = 0; column < columns.Count(); ++column) columns.ColumnAt(column).SyncParentBiDiMode();
  if (options_->AutoOptions().Contains(toAutoBidiColumnOrdering)) columns.ResetPositions(mode == bdRightToLeft);
  if (HandleAllocated()) Invalidate();
}

// An existing column answers for itself. For ColumnNone or an unknown index the tree's mode
// decides, and every mode but bdLeftToRight counts as right to left.
bool TBaseDataTree::ReadsRightToLeft(TColumnIndex column) const {
  const TDataTreeColumns& columns = header_->Columns();
  return columns.ColumnExists(column) ? columns.ColumnAt(column).ReadsRightToLeft() : biDiMode_ != bdLeftToRight;
}

void TBaseDataTree::ColumnsChanged() {
  if (!HandleAllocated()) return;
  UpdateHorzScrollBar(false);
  Invalidate();
}

void TBaseDataTree::ColumnResized(TColumnIndex column) {
  if (IsLoading() || !HandleAllocated()) return;
  // Multi-line rows wrap at the column's width: their heights no longer hold.
  for (PDataNode node = FirstInitializedNode(); node; node = NextInitializedNode(node))
    if (node->Has(nsMultiline)) node->Exclude(nsHeightMeasured);
  UpdateHorzScrollBar(false);
  if (column >= 0) {
    // What moves: the columns after it, or right to left those before it.
    TRect r = ClientRect();
    // With spanning on, text from a neighbouring cell may run across this column, so the whole
    // client area is repainted instead of one side.
    if (!options_->AutoOptions().Contains(toAutoSpanColumns)) {
      int left = 0;
      int right = 0;
      header_->Columns().ColumnHorzExtent(column, left, right);
      if (biDiMode_ == bdRightToLeft)
        r.Right = right;
      else
        r.Left = left;
    }
    InvalidateRect(Handle(), &r, false);
    header_->InvalidateHeader(column, true);
  }
  // The edited cell may have moved or changed width, so the editor is placed again.
  PlaceEditor();
  // Painting at once during header tracking keeps the rows level with the header instead of
  // waiting for the next paint message.
  if (header_->States().Contains(hdTracking)) UpdateWindow(Handle());
  if (OnColumnResize) OnColumnResize(header_.get(), column);
}

bool TBaseDataTree::NodeHasImage(PDataNode node, TDTImageKind kind, TColumnIndex column) {
  bool ghosted = false;
  // An index that no handler sets stays at -1 and so means no image; 0 is already a valid image.
  int index = -1;
  FireGetImageIndex(node, kind, column, ghosted, index);
  return index >= 0;
}

int TBaseDataTree::ImagesWidth(PDataNode node, TColumnIndex column) {
  int width = CheckImageWidth(node, column);
  // Each image takes its width plus 2 pixels, so two 16-pixel images without a check image need
  // 36. The hit tests step by the same amounts and must change together with this.
  if (StateImages() && NodeHasImage(node, ikState, column)) width += StateImages()->Width() + 2;
  if (Images() && NodeHasImage(node, ikNormal, column)) width += Images()->Width() + 2;
  return width;
}

int TBaseDataTree::Indentation(PDataNode node) const {
  // With an indent of 18, a node at level 1 starts at 36 when toShowRoot is set and at 18
  // otherwise.
  const unsigned levels = NodeLevel(node) + (options_->PaintOptions().Contains(toShowRoot) ? 1 : 0);
  return static_cast<int>(levels * indent_);
}

// ---- Rectangles ------------------------------------------------------------------------

TRect TBaseDataTree::NodeDisplayRect(PDataNode node, TColumnIndex column, bool textOnly, bool unclipped) {
  QASSERT(node != nullptr, "Node must not be nil.");
  QASSERT(node != root_, "Node must not be the hidden root node.");
  Initialized(node);
  int top = 0;
  // A row that is not shown gives an empty rectangle, which callers recognise by Bottom not being
  // greater than Top.
  if (!NodeRowTop(node, top)) return TRect{};
  const TDataTreeColumns& columns = header_->Columns();
  const bool mainColumn = column == header_->MainColumn();
  TRect r = Rect(0, top, std::max(ClientWidth(), RangeX()), top + node->NodeHeight);
  TAlignment alignment = Alignment();
  if (column <= ColumnNone || !columns.ColumnExists(column)) {
    OffsetRect(r, -effectiveOffsetX_, offsetY_);
  } else {
    // The column's extent already includes the horizontal scroll, so only the vertical offset is
    // added below. The row without a column needs both.
    columns.ColumnHorzExtent(column, r.Left, r.Right);
    --r.Right;
    OffsetRect(r, 0, offsetY_);
    alignment = columns.ColumnAt(column).Alignment();
  }
  if (!textOnly) return r;
  // With a margin of 4, images of 18 and an indentation of 36, the text starts 58 pixels from the
  // side reading begins at.
  int offset = margin_ + ImagesWidth(node, column);
  if (mainColumn) offset += Indentation(node);
  const bool rightToLeft = ReadsRightToLeft(column);
  if (rightToLeft) {
    r.Right -= offset;
    alignment = Mirrored(alignment);
  } else {
    r.Left += offset;
  }
  const int width = NodeContentWidth(node, column, Canvas());
  // Unclipped, the rectangle takes the text's full width: 160 pixels of text in a cell of 100
  // reach 60 past it. Clipped, text that wide leaves the cell's rectangle as it is.
  if (unclipped) {
    // Text wider than its cell runs on from the side reading starts at.
    if (r.Width() < width) alignment = rightToLeft ? taRightJustify : taLeftJustify;
    NarrowTo(r, width, alignment);
  } else if (width < r.Width()) {
    NarrowTo(r, width, alignment);
  }
  return r;
}

// ---- Hit tests -------------------------------------------------------------------------

void TBaseDataTree::HitTestAt(int x, int y, bool relative, THitInfo& hitInfo) {
  hitInfo = THitInfo{};
  // These tests use the point as passed in, before scrolling is added. Two may hold at once, for
  // example above and to the left, and then no node is looked up.
  if (x < 0) hitInfo.HitPositions.Include(htToLeft);
  if (x > std::max(ClientWidth(), RangeX())) hitInfo.HitPositions.Include(htToRight);
  if (y < 0) hitInfo.HitPositions.Include(htAbove);
  if (y > std::max(ClientHeight(), RangeY())) hitInfo.HitPositions.Include(htBelow);
  if (relative) {
    // Fixed columns do not scroll. With 50 pixels of them and a scroll of 30, x = 40 stays 40
    // while x = 60 becomes 90 in content coordinates.
    if (x > header_->Columns().FixedColumnsWidth()) x += effectiveOffsetX_;
    y -= offsetY_;
  }
  if (!hitInfo.HitPositions.Empty()) return;
  int top = 0;
  hitInfo.HitNode = Initialized(NodeAtPosition(x, y, false, top));
  const TDataTreeColumns& columns = header_->Columns();
  int left = 0;
  int right = std::max(ClientWidth(), RangeX());
  TAlignment alignment = Alignment();
  if (header_->HasColumns()) {
    hitInfo.HitColumn = columns.ColumnAndBoundsAt(x, left, right, false);
    if (hitInfo.HitNode && hitInfo.HitColumn >= 0) SpanEmptyCells(hitInfo.HitNode, hitInfo.HitColumn, left, right);
    if (hitInfo.HitColumn >= 0) alignment = columns.ColumnAt(hitInfo.HitColumn).Alignment();
  }
  if (!hitInfo.HitNode || hitInfo.HitColumn == ColumnNotFound) {
    hitInfo.HitPositions.Include(htNowhere);
    return;
  }
  hitInfo.HitPositions.Include(htOnItem);
  // Both methods get the point relative to the cell's left edge and the cell's width, so they need
  // not know where the column lies.
  if (ReadsRightToLeft(hitInfo.HitColumn))
    HitPositionRightToLeft(x - left, right - left, alignment, hitInfo);
  else
    HitPositionLeftToRight(x - left, right - left, alignment, hitInfo);
}

void TBaseDataTree::SpanEmptyCells(PDataNode node, TColumnIndex& column, int& left, int& right) {
  if (!options_->AutoOptions().Contains(toAutoSpanColumns)) return;
  const TDataTreeColumns& columns = header_->Columns();
  const TColumnIndex main = header_->MainColumn();
  // An empty cell belongs to the nearest filled one before it, though the walk stops at the main
  // column or the first visible one. Stepping from a cell at 100 to an 80-wide column before it
  // moves left to 20.
  while (column != main && FireGetCellIsEmpty(node, column)) {
    const TColumnIndex previous = columns.PreviousVisibleColumn(column);
    if (previous == ColumnNotFound) break;
    column = previous;
    left -= columns.ColumnAt(column).Width();
  }
  for (TColumnIndex next = columns.NextVisibleColumn(column);
       next != ColumnNotFound && next != main && FireGetCellIsEmpty(node, next);
       next = columns.NextVisibleColumn(next))
    right += columns.ColumnAt(next).Width();
}

void TBaseDataTree::HitPositionLeftToRight(int pos, int right, TAlignment alignment, THitInfo& hitInfo) {
  const PDataNode node = hitInfo.HitNode;
  const bool mainHit = hitInfo.HitColumn == header_->MainColumn();
  const int indentation = mainHit ? Indentation(node) : 0;
  THitPositions& positions = hitInfo.HitPositions;
  // Zones are tried from the left edge inwards, and edge later moves past one image at a time, so
  // the order of these tests must match the drawing order.
  if (pos < indentation) {
    // Only the innermost level holds the button. With an indentation of 36 and an indent of 18,
    // positions 18 to 35 hit the button and 0 to 17 the plain indentation.
    if (options_->PaintOptions().Contains(toShowButtons) && node->Has(nsHasChildren) &&
        pos >= indentation - static_cast<int>(indent_))
      positions.Include(htOnItemButton);
    else
      positions.Include(htOnItemIndent);
    return;
  }
  // In report mode the other columns report only htOnItem, without telling image from text.
  if (!mainHit && options_->MiscOptions().Contains(toReportMode)) return;
  const int checkWidth = CheckImageWidth(node, hitInfo.HitColumn);
  int edge = indentation + margin_ + checkWidth;
  if (mainHit && pos < edge) {
    // The margin counts as part of the check box when there is one; without one, a hit on the
    // margin adds nothing to htOnItem.
    if (checkWidth > 0) positions.Include(htOnItemCheckbox);
    return;
  }
  if (StateImages() && NodeHasImage(node, ikState, hitInfo.HitColumn)) {
    edge += StateImages()->Width() + 2;
    if (pos < edge) {
      positions.Include(htOnStateIcon);
      return;
    }
  }
  if (Images() && NodeHasImage(node, ikNormal, hitInfo.HitColumn)) {
    edge += Images()->Width() + 2;
    if (pos < edge) {
      positions.Include(htOnNormalIcon);
      return;
    }
  }
  const int textWidth = NodeContentWidth(node, hitInfo.HitColumn, Canvas());
  // Text that does not fit fills the rest of the cell, so alignment no longer matters and any
  // remaining position is on the label.
  if (right - edge < textWidth) {
    positions.Include(htOnItemLabel);
    return;
  }
  switch (alignment) {
    case taRightJustify: positions.Include(pos < right - textWidth ? htOnItemLeft : htOnItemLabel); break;
    case taCenter: {
      // The text is centred in the space after the images. In a cell of 200 with edge at 40 and
      // text of 60 it starts at (200 + 40 - 60) / 2 = 90 and ends before 150.
      const int start = (right + edge - textWidth) / 2;
      positions.Include(pos < start ? htOnItemLeft : pos < start + textWidth ? htOnItemLabel : htOnItemRight);
      break;
    }
    case taLeftJustify: positions.Include(pos < edge + textWidth ? htOnItemLabel : htOnItemRight); break;
  }
}

void TBaseDataTree::HitPositionRightToLeft(int pos, int right, TAlignment alignment, THitInfo& hitInfo) {
  const PDataNode node = hitInfo.HitNode;
  const bool mainHit = hitInfo.HitColumn == header_->MainColumn();
  // The levels run in from the right edge; the content lies left of them.
  const int indentStart = right - (mainHit ? Indentation(node) : 0);
  THitPositions& positions = hitInfo.HitPositions;
  if (mainHit && pos >= indentStart) {
    // The button lies in the level next to the content, here the leftmost one. In a cell of 200
    // with an indentation of 36 and an indent of 18, it covers 164 to 182.
    if (options_->PaintOptions().Contains(toShowButtons) && node->Has(nsHasChildren) &&
        pos <= indentStart + static_cast<int>(indent_))
      positions.Include(htOnItemButton);
    else
      positions.Include(htOnItemIndent);
    return;
  }
  if (!mainHit && options_->MiscOptions().Contains(toReportMode)) return;
  const int checkWidth = CheckImageWidth(node, hitInfo.HitColumn);
  // From here edge moves left past each image, the reverse of the left-to-right method, and the
  // comparisons turn round with it.
  int edge = indentStart - margin_ - checkWidth;
  if (mainHit && pos > edge) {
    if (checkWidth > 0) positions.Include(htOnItemCheckbox);
    return;
  }
  if (StateImages() && NodeHasImage(node, ikState, hitInfo.HitColumn)) {
    edge -= StateImages()->Width() + 2;
    if (pos > edge) {
      positions.Include(htOnStateIcon);
      return;
    }
  }
  if (Images() && NodeHasImage(node, ikNormal, hitInfo.HitColumn)) {
    edge -= Images()->Width() + 2;
    if (pos > edge) {
      positions.Include(htOnNormalIcon);
      return;
    }
  }
  const int textWidth = NodeContentWidth(node, hitInfo.HitColumn, Canvas());
  // The text space runs from 0 to edge, so edge itself is the room left for the text.
  if (edge < textWidth) {
    positions.Include(htOnItemLabel);
    return;
  }
  // The alignment is turned round first, so a left-justified column keeps its text against the
  // images on the right.
  switch (Mirrored(alignment)) {
    case taRightJustify: positions.Include(pos < edge - textWidth ? htOnItemLeft : htOnItemLabel); break;
    case taCenter: {
      const int start = (edge - textWidth) / 2;
      positions.Include(pos < start ? htOnItemLeft : pos < start + textWidth ? htOnItemLabel : htOnItemRight);
      break;
    }
    case taLeftJustify: positions.Include(pos > textWidth ? htOnItemRight : htOnItemLabel); break;
  }
}

// ---- Scrolling ----------------------------------------------------------------------------

bool TBaseDataTree::SetScrollOffset(TPoint value, TOffsetUpdateFlags flags, const TRect* clip) {
  // With a window of 300 and a range of 1000 the offset stays within -700 and 0. If the content is
  // smaller than the window the lower bound turns positive, and the outer min brings the result
  // back to 0.
  value.X = std::min(std::max(value.X, ClientWidth() - RangeX()), 0);
  value.Y = std::min(std::max(value.Y, ClientHeight() - RangeY()), 0);
  const int deltaX = value.X - offsetX_;
  const int deltaY = value.Y - offsetY_;
  // This return also ends the calls that the scroll bar updates make back into this method.
  if (deltaX == 0 && deltaY == 0) return false;
  // The new offsets are stored before the bars are updated, because those updates read them and
  // scroll to whatever position the bar accepted.
  offsetX_ = value.X;
  offsetY_ = value.Y;
  effectiveOffsetX_ = -offsetX_;
  if (updateCount_ == 0 && HandleAllocated()) {
    if (flags & oufClientArea) {
      // Pixels are worth moving only where they are seen and still valid:
      // a hidden or wholly invalid window paints everything anew anyway.
      if (Showing() && !ClientAreaInvalid())
        ScrollClientArea(deltaX, deltaY, clip);
      else
        Invalidate();
    }
    if (flags & oufFrame) {
      const bool repaintBars = (flags & oufScrollBars) != 0;
      const bool horizontalBar = scrollBarOptions_->HasHorizontal();
      if (deltaX != 0 && !states_.Contains(tsSizing) && horizontalBar) UpdateHorzScrollBar(repaintBars);
      // While the thumb is being dragged the vertical bar is left alone, so the update does not
      // interfere with the drag.
      if (deltaY != 0 && !states_.Contains(tsSizing) && !states_.Contains(tsThumbTracking)) {
        UpdateVertScrollBar(repaintBars);
        // Without columns the range is the widest row in the window, and a vertical scroll brings
        // other rows into it.
        if (!header_->HasColumns() && horizontalBar) UpdateHorzScrollBar(repaintBars);
      }
    }
  }
  // The editor follows its cell first; then the edit ends if its row is no longer sufficiently in
  // view.
  PlaceEditor();
  EndEditOutOfSight();
  // Rows have moved beneath a mouse that may be standing still, so the hot node has to be looked
  // up again.
  TrackHotNodeUnderMouse();
  FireScroll(deltaX, deltaY);
  return true;
}

void TBaseDataTree::TrackHotNodeUnderMouse() {
  if (!HandleAllocated()) return;
  TPoint cursor;
  GetCursorPos(cursor);
  // Only a mouse over the tree itself, not over a window covering it.
  if (WindowFromPoint(cursor) != Handle()) return;
  const TPoint client = ScreenToClient(cursor);
  if (PtInRect(ClientRect(), client)) TrackHotNode(client.X, client.Y);
}

bool TBaseDataTree::ClientAreaInvalid() {
  // GetUpdateRgn fills an existing region, so an empty one is made for it and deleted after its
  // box has been read.
  const HRGN region = CreateRectRgn(0, 0, 0, 0);
  const int kind = GetUpdateRgn(Handle(), region, false);
  TRect box;
  GetRgnBox(region, &box);
  DeleteObject(region);
  const TRect client = ClientRect();
  // Only a simple region proves full coverage: a complex one can have a box as large as the window
  // and still leave valid parts inside.
  return kind == SIMPLEREGION && box.Left <= client.Left && box.Top <= client.Top && box.Right >= client.Right &&
         box.Bottom >= client.Bottom;
}

void TBaseDataTree::ScrollClientArea(int deltaX, int deltaY, const TRect* clip) {
  const int fixedWidth = header_->Columns().FixedColumnsWidth();
  if (deltaX != 0 && fixedWidth > 0) {
    // The fixed columns stay; only the part right of them moves sideways.
    const TRect movable = Rect(fixedWidth, 0, ClientWidth(), ClientHeight());
    // The rectangle serves as both source and clip, so pixels moving left do not run over the
    // fixed columns. A vertical move has to include those columns and is therefore made
    // separately.
    ScrollWindowEx(Handle(), deltaX, 0, &movable, &movable, nullptr, nullptr, SW_INVALIDATE);
    if (deltaY != 0) ScrollWindowEx(Handle(), 0, deltaY, nullptr, clip, nullptr, nullptr, SW_INVALIDATE);
    return;
  }
  ScrollWindowEx(Handle(), deltaX, deltaY, nullptr, clip, nullptr, nullptr, SW_INVALIDATE | SW_SCROLLCHILDREN);
}

bool TBaseDataTree::SetHorzOffset(int x) { return SetScrollOffset({x, offsetY_}, oufAll, nullptr); }

bool TBaseDataTree::SetVertOffset(int y) { return SetScrollOffset({offsetX_, y}, oufAll, nullptr); }

bool TBaseDataTree::ScrollFocusIntoView(PDataNode node, bool center) {
  return ScrollNodeIntoView(node, center, !options_->AutoOptions().Contains(toDisableAutoscrollOnFocus));
}

bool TBaseDataTree::ScrollNodeIntoView(PDataNode node, bool center, bool horizontally) {
  if (!node || node == root_) return false;
  // A row below a collapsed ancestor has no rectangle, so the ancestors are opened first. A
  // handler may refuse, in which case the empty rectangle leads to the return of false below.
  for (PDataNode ancestor = node->Parent; ancestor != root_; ancestor = ancestor->Parent)
    if (!ancestor->Has(nsExpanded)) ToggleExpanded(ancestor);
  const TColumnIndex column = header_->HasColumns() ? focusedColumn_ : ColumnNone;
  // Only a horizontal scroll needs the text's extent, which is measured on
  // the window: a hidden form's tree scrolls rows into view without one.
  const TRect r = NodeDisplayRect(node, column, horizontally && !options_->MiscOptions().Contains(toGridExtensions));
  if (r.Bottom <= r.Top) return false;
  bool scrolled = false;
  const int clientHeight = ClientHeight();
  // Uncentred, the row moves just far enough. At offset -100 a row whose top is at -20 leads to
  // -80; in a window of 300 a row ending at 310 leads to -110.
  if (r.Top < 0)
    scrolled = SetVertOffset(offsetY_ - r.Top + (center ? clientHeight / 2 : 0));
  else if (r.Bottom > clientHeight || center)
    scrolled = SetVertOffset(center ? offsetY_ - r.Bottom + clientHeight / 2 : offsetY_ + clientHeight - r.Bottom);
  // The horizontal call stands first in the expression, since after a successful vertical scroll
  // it would otherwise be skipped.
  if (horizontally) scrolled = ScrollIntoViewHorizontally(r) || scrolled;
  return scrolled;
}

bool TBaseDataTree::ScrollIntoViewHorizontally(const TRect& r) {
  const int fixedWidth = header_->Columns().FixedColumnsWidth();
  int newOffset;
  if (fixedWidth == 0) {
    if (r.Left >= 0 && r.Right <= ClientWidth()) return false;
    // The rectangle's middle goes to the middle of the window: 400 to 500 in an unscrolled window
    // of 300 gives 450 - 150 = 300. A rectangle already fully inside does not scroll.
    newOffset = (r.Left + r.Right) / 2 + effectiveOffsetX_ - ClientWidth() / 2;
  } else {
    // With fixed columns the cell is brought against their right edge, and a difference of one
    // pixel is left alone.
    if (std::abs(r.Left - fixedWidth) <= 1) return false;
    newOffset = effectiveOffsetX_ - (r.Left - fixedWidth);
  }
  // newOffset counts positive like effectiveOffsetX_, while the stored offset is negative.
  return SetHorzOffset(-newOffset);
}

void TBaseDataTree::ScrollNodeToTop(PDataNode node) {
  if (!node) return;
  for (PDataNode ancestor = node->Parent; ancestor != root_; ancestor = ancestor->Parent)
    if (!ancestor->Has(nsExpanded)) ToggleExpanded(ancestor);
  const TRect r = NodeDisplayRect(node, header_->MainColumn(), true);
  // SetScrollOffset limits the move, so a node near the end of the tree may stop below the top
  // edge.
  SetVertOffset(offsetY_ - r.Top);
}

// ---- Scroll bars -------------------------------------------------------------------------

void TBaseDataTree::SetScrollBarShown(int bar, bool show) {
  ShowScrollBar(Handle(), bar, show);
  if (OnShowScrollbar) OnShowScrollbar(this, bar, show);
}

void TBaseDataTree::RefreshScrollBars(bool doRepaint) {
  // Showing or hiding the vertical bar changes the client width, which the horizontal bar then
  // uses as its page.
  UpdateVertScrollBar(doRepaint);
  UpdateHorzScrollBar(doRepaint);
}

void TBaseDataTree::SetUpScrollBar(int bar, int range, int page, int position, bool doRepaint) {
  SCROLLINFO info;
  const bool alwaysVisible = scrollBarOptions_->AlwaysVisible();
  if (page < range || alwaysVisible) {
    SetScrollBarShown(bar, true);
    // SIF_DISABLENOSCROLL keeps a bar with nothing to scroll in place and disabled, where Windows
    // would otherwise remove it.
    info.fMask = SIF_ALL | (alwaysVisible ? SIF_DISABLENOSCROLL : 0);
    info.nMax = range;
    // Windows lets the position reach nMax - nPage + 1. For a range of 1000 and a page of 300 that
    // is 1000 - 301 + 1 = 700, the same limit SetScrollOffset keeps.
    info.nPage = static_cast<UINT>(std::max(0, page + 1));
    info.nPos = position;
    SetScrollInfo(Handle(), bar, info, doRepaint);
    EnableScrollBar(Handle(), static_cast<UINT>(bar), page < range ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
  } else {
    info.fMask = SIF_ALL;
    SetScrollInfo(Handle(), bar, info, false);
    SetScrollBarShown(bar, false);
  }
}

void TBaseDataTree::UpdateVertScrollBar(bool doRepaint) {
  if (!HandleAllocated() || !scrollBarOptions_->HasVertical()) {
    if (HandleAllocated()) SetScrollBarShown(SB_VERT, false);
    // Without a bar there is no position to read back, so the present offset is passed again just
    // to be clamped to the new range.
    SetVertOffset(offsetY_);
    return;
  }
  SetUpScrollBar(SB_VERT, RangeY(), ClientHeight(), -offsetY_, doRepaint);
  // Windows may have cut the position down to the new range, so the offset is taken from the bar
  // rather than kept.
  SetVertOffset(-GetScrollPos(Handle(), SB_VERT));
}

void TBaseDataTree::UpdateHorzScrollBar(bool doRepaint) {
  // The widest row is measured among the rows in the window.
  if (!header_->HasColumns() && HandleAllocated()) widestRow_ = WidestVisibleRow();
  effectiveOffsetX_ = -offsetX_;
  if (!HandleAllocated() || !scrollBarOptions_->HasHorizontal()) {
    if (HandleAllocated()) SetScrollBarShown(SB_HORZ, false);
    SetHorzOffset(offsetX_);
    return;
  }
  SetUpScrollBar(SB_HORZ, RangeX(), ClientWidth(), effectiveOffsetX_, doRepaint);
  SetHorzOffset(-GetScrollPos(Handle(), SB_HORZ));
}

int TBaseDataTree::WidestVisibleRow() {
  int top = 0;
  PDataNode node = NodeAtPosition(0, 0, true, top);
  // With no row at the top of the window, only the margin is left as width.
  if (!node) return margin_;
  int indentation = Indentation(node);
  int widest = 0;
  for (int height = top; node && height < Height();) {
    Initialized(node);
    widest = std::max(widest, indentation + ImagesWidth(node, ColumnNone) +
                                  NodeContentWidth(node, ColumnNone, Canvas()));
    height += node->NodeHeight;
    const PDataNode next = NextShownRow(node);
    // The indentation is carried on by the change of level instead of being worked out afresh for
    // each row: two levels up at an indent of 18 take 36 off.
    if (next) indentation += LevelDifference(node, next) * static_cast<int>(indent_);
    node = next;
  }
  return widest + margin_;
}

int TBaseDataTree::WidestCellInColumn(TColumnIndex column) {
  const bool mainColumn = column == header_->MainColumn();
  int widest = 0;
  // This goes through all visible nodes, not just those in the window, so its cost grows with the
  // tree and rows off screen count as well.
  for (PDataNode node = FirstVisibleNode(); node; node = NextVisibleNode(node)) {
    const int width = (mainColumn ? Indentation(node) : 0) + margin_ + ImagesWidth(node, column) +
                      NodeContentWidth(node, column, Canvas());
    widest = std::max(widest, width);
  }
  return widest + (options_->PaintOptions().Contains(toShowVertGridLines) ? 1 : 0);
}

// ---- Heights ------------------------------------------------------------------------------

void TBaseDataTree::MeasureNodeHeight(TCanvas& canvas, PDataNode node) {
  if (node->Has(nsHeightMeasured)) return;
  // Marked before the event, so a handler that causes the same node to be measured again returns
  // at once instead of recursing.
  node->Include(nsHeightMeasured);
  int height = node->NodeHeight;
  FireMeasureItem(canvas, node, height);
  // A negative height from the handler is raised to 0 before the conversion to unsigned, which
  // would turn it into a huge number.
  if (height != node->NodeHeight) SetNodeRowHeight(node, static_cast<unsigned>(std::max(height, 0)));
}

// ---- Repainting ------------------------------------------------------------------------------

void TBaseDataTree::RepaintNode(PDataNode node) {
  if (updateCount_ > 0 || !HandleAllocated() || !node || node == root_) return;
  const TRect r = NodeDisplayRect(node, ColumnNone, false);
  if (r.Bottom > r.Top) InvalidateRect(Handle(), &r, false);
}

void TBaseDataTree::RepaintColumn(TColumnIndex column) {
  if (updateCount_ > 0 || !HandleAllocated() || !header_->Columns().ColumnExists(column)) return;
  TRect r = ClientRect();
  header_->Columns().ColumnHorzExtent(column, r.Left, r.Right);
  InvalidateRect(Handle(), &r, false);
}

void TBaseDataTree::RepaintFromNodeDown(PDataNode node) {
  if (updateCount_ > 0 || !HandleAllocated()) return;
  if (!node || node == root_) {
    Invalidate();
    return;
  }
  int top = 0;
  if (!node->Has(nsInitialized) || !node->Has(nsVisible) || !NodeRowTop(node, top)) return;
  // NodeRowTop answers in content coordinates; adding the offset gives the window position that is
  // compared and invalidated.
  top += offsetY_;
  if (top >= ClientHeight()) return;
  TRect r = ClientRect();
  // For a node above the window the repaint starts at the top edge, as the rows following it may
  // be in view.
  r.Top = std::max(top, 0);
  InvalidateRect(Handle(), &r, false);
}

void TBaseDataTree::RedrawNodeNow(PDataNode node) {
  // An open update does not hold this back, unlike RepaintNode; the row is painted before the call
  // returns.
  if (!node || node == root_ || !HandleAllocated()) return;
  const TRect r = NodeDisplayRect(node, ColumnNone, false);
  RedrawWindow(Handle(), &r, nullptr, RedrawNowFlags);
}

// ---- Window ----------------------------------------------------------------------------------

void TBaseDataTree::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  params.Style |= WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  // The border inherited from the base class is removed first, so that only borderStyle_ and
  // ctl3D_ decide which kind is set.
  params.Style &= ~WS_BORDER;
  if (borderStyle_ == bsSingle) {
    if (ctl3D_)
      params.ExStyle |= WS_EX_CLIENTEDGE;
    else
      params.Style |= WS_BORDER;
  }
  if (scrollBarOptions_->HasHorizontal()) params.Style |= WS_HSCROLL;
  if (scrollBarOptions_->HasVertical()) params.Style |= WS_VSCROLL;
}

void TBaseDataTree::SetBorderStyle(TBorderStyle style) {
  if (style == borderStyle_) return;
  borderStyle_ = style;
  // The border enters through CreateParams, so an existing window has to be created again to show
  // it.
  if (HandleAllocated()) RecreateWnd();
}

void TBaseDataTree::SetCtl3D(bool value) {
  if (value == ctl3D_) return;
  ctl3D_ = value;
  // ctl3D_ only chooses between two kinds of single border; without a border the window can stay
  // as it is.
  if (borderStyle_ == bsSingle && HandleAllocated()) RecreateWnd();
}

void TBaseDataTree::CreateWnd() {
  ChangeTreeStates({tsWindowCreating}, {});
  TCustomControl::CreateWnd();
  ChangeTreeStates({}, {tsWindowCreating, tsUseThemes});
  // Scroll bars and drop target both need the handle, so they are set up after the base class has
  // made the window, and again whenever it is recreated.
  RefreshScrollBars(false);
  RegisterDropTarget();
}
