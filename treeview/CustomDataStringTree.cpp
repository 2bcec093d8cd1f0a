/*
 * Gives the cells of a tree their texts, then measures and paints them. A text starts as the
 * default text and passes through OnGetText; changes go out through OnNewText, so the application
 * holds the strings. The main column's width is kept in a slot inside each node, where 0 means not
 * measured, and whatever can change that width has to zero the slot. Measuring a width and
 * painting both set the tree's font first and then let OnPaintText alter it, so that the two
 * agree.
 */
#include "treeview/CustomDataStringTree.h"

#include <cstddef>

#include "runtime/Exceptions.h"
#include "toolkit/gdi/Bitmap.h"
#include "toolkit/gdi/Canvas.h"
#include "toolkit/win/Messages.h"
#include "treeview/DTColors.h"
#include "treeview/DTHeader.h"
#include "treeview/StringEditLink.h"
#include "treeview/TreeRoutines.h"

namespace {

unsigned AlignmentFlag(TAlignment alignment) {
  switch (alignment) {
    case taRightJustify: return DT_RIGHT;
    case taCenter: return DT_CENTER;
    default: return DT_LEFT;
  }
}

// What of a font changes the width of a text.
struct TFontLook {
  std::string Name;
  int Height;
  TFontStyles Style;
  int Orientation;

  explicit TFontLook(const TFont& font)
      : Name(font.Name()), Height(font.Height()), Style(font.Style()), Orientation(font.Orientation()) {}
  // Colour is not compared, so a handler that only recolours a text causes no new measuring.
  bool operator==(const TFontLook&) const = default;
};

// The character height of the canvas font.
int FontHeightOn(TCanvas& canvas) {
  canvas.TextExtent("");  // selects the canvas font into its device context
  TTextMetric metric;
  GetTextMetrics(canvas.Handle(), &metric);
  return metric.tmHeight;
}

}  // namespace

TCustomDataStringTree::TCustomDataStringTree(TComponent* owner)
    : TBaseDataTree(owner), measureBitmap_(std::make_unique<TBitmap>(1, 1, pf32bit)) {
  ReplaceTreeOptions(std::make_unique<TCustomStringTreeOptions>(*this));
  // Sets aside four bytes in each node for the cached width; TextWidthCache adds this offset to
  // the node's address.
  textWidthOffset_ = ReserveInternalData(sizeof(int32_t));
  MeasureFontMetrics();
}

TCustomDataStringTree::~TCustomDataStringTree() {
  // The editor ends while the text tree is still whole: its link calls back into it.
  CancelNodeEdit();
}

void TCustomDataStringTree::SetDefaultText(const std::string& text) {
  if (text == defaultText_) return;
  defaultText_ = text;
  if (IsLoading()) return;
  // Widths measured with the old text would be wrong.
  ResetTextWidths();
  if (HandleAllocated()) Invalidate();
}

int32_t* TCustomDataStringTree::TextWidthCache(PDataNode node) const {
  // The root node has no cached width, so callers must expect null for it as well as for a nil
  // node.
  if (!node || node == RootNode()) return nullptr;
  return reinterpret_cast<int32_t*>(reinterpret_cast<std::byte*>(node) + textWidthOffset_);
}

// ---- Texts --------------------------------------------------------------------------------

std::string TCustomDataStringTree::CellText(PDataNode node, TColumnIndex column) {
  QASSERT(node, "Node must not be nil.");
  // The node is initialized before OnGetText runs, so the handler can rely on the node's data
  // being set up.
  EnsureNodeInitialized(node, false);
  // This stays the answer when there is no handler or the handler leaves the text alone.
  std::string text = defaultText_;
  FireGetText(node, column, ttNormal, text);
  return text;
}

void TCustomDataStringTree::SetCellText(PDataNode node, TColumnIndex column, const std::string& text) {
  // The handler has to store the text before RepaintNode drops the cached width, since the next
  // measurement reads the text back through OnGetText.
  FireNewText(node, column, text);
  RepaintNode(node);
}

void TCustomDataStringTree::FireGetText(PDataNode node, TColumnIndex column, TDSTTextType textType,
                                        std::string& text) {
  if (OnGetText) OnGetText(this, node, column, textType, text);
}

void TCustomDataStringTree::FireNewText(PDataNode node, TColumnIndex column, const std::string& text) {
  if (OnNewText) OnNewText(this, node, column, text);
  // During an update the scroll bar is left alone, which spares a recalculation for each changed
  // text.
  if (UpdateCount() == 0) UpdateHorzScrollBar(true);
}

void TCustomDataStringTree::FirePaintText(PDataNode node, TCanvas& canvas, TDSTTextType textType,
                                          TColumnIndex column) {
  if (OnPaintText) OnPaintText(this, canvas, node, column, textType);
}

std::string TCustomDataStringTree::FireShortenString(TCanvas& canvas, PDataNode node, TColumnIndex column,
                                                     const std::string& text, int width, int ellipsisWidth) {
  std::string result;
  bool done = false;
  // The handler's result counts only when it sets done, and then even an empty string is used.
  // Otherwise the result is dropped and ElideText does the shortening.
  if (OnShortenString) OnShortenString(this, canvas, node, column, text, width, result, done);
  if (done) return result;
  canvas.TextExtent("");  // selects the canvas font into its device context
  return ElideText(canvas.Handle(), text, width, ellipsisWidth);
}

void TCustomDataStringTree::FireGetHint(PDataNode node, TColumnIndex column,
                                        TDTTooltipLineBreakStyle& lineBreakStyle, std::string& hintText) {
  if (OnGetHint) OnGetHint(this, node, column, lineBreakStyle, hintText);
}

std::string TCustomDataStringTree::NodeHint(PDataNode node, TColumnIndex column,
                                            TDTTooltipLineBreakStyle& lineBreakStyle) {
  std::string hint = TBaseDataTree::NodeHint(node, column, lineBreakStyle);
  FireGetHint(node, column, lineBreakStyle, hint);
  return hint;
}

std::string TCustomDataStringTree::NodeTooltip(PDataNode node, TColumnIndex column,
                                               TDTTooltipLineBreakStyle& lineBreakStyle) {
  // Called even when its text goes unused, because it receives lineBreakStyle by reference and may
  // change it.
  std::string tooltip = TBaseDataTree::NodeTooltip(node, column, lineBreakStyle);
  if (!OnGetHint) return CellText(node, column);
  FireGetHint(node, column, lineBreakStyle, tooltip);
  return tooltip;
}

int TCustomDataStringTree::FireIncrementalSearch(PDataNode node, const std::string& searchText) {
  if (OnIncrementalSearch) return TBaseDataTree::FireIncrementalSearch(node, searchText);
  // 0 means a match. The comparison is an exact, case-sensitive prefix test: "App" matches
  // "Apple", "app" does not, and an empty search text matches every node.
  return CellText(node, FocusedColumn()).starts_with(searchText) ? 0 : 1;
}

CountedPtr<IDTEditLink> TCustomDataStringTree::FireCreateEditor(PDataNode node, TColumnIndex column) {
  if (OnCreateEditor) return TBaseDataTree::FireCreateEditor(node, column);
  return CountedPtr<IDTEditLink>(new TStringEditLink);
}

bool TCustomDataStringTree::FireGetCellIsEmpty(PDataNode node, TColumnIndex column) {
  // A cell with text never counts as empty; the base class is asked only when the text is empty,
  // and both must agree.
  return CellText(node, column).empty() && TBaseDataTree::FireGetCellIsEmpty(node, column);
}

// ---- Measuring ------------------------------------------------------------------------------

TCanvas& TCustomDataStringTree::MeasuringCanvas(TCanvas& canvas) {
  // The tree's own canvas needs a window, so before there is one the bitmap's canvas takes its
  // place. Other canvases are used as they come.
  if (&canvas == &Canvas() && !HandleAllocated()) return measureBitmap_->Canvas();
  return canvas;
}

void TCustomDataStringTree::UseTreeFont(TCanvas& canvas) {
  TFont& font = canvas.Font();
  // Undoes what a handler did to the font for an earlier cell. If the look still matches,
  // restoring the colour is enough and the full assignment is saved.
  if (TFontLook(font) == TFontLook(Font()))
    font.SetColor(Font().Color());
  else
    font.Assign(Font());
}

void TCustomDataStringTree::MeasureFontMetrics() {
  TCanvas& canvas = measureBitmap_->Canvas();
  UseTreeFont(canvas);
  // Both values hold for the tree's own font only. Code that lets OnPaintText change the font must
  // not use them afterwards.
  textHeight_ = FontHeightOn(canvas);
  ellipsisWidth_ = canvas.TextWidth("...");
}

void TCustomDataStringTree::ResetTextWidths() {
  // Relies on the walk never reaching the root node, for which TextWidthCache returns null.
  for (PDataNode node = FirstRootNodeRaw(); node; node = NextNodeInOrderRaw(node)) *TextWidthCache(node) = 0;
}

int TCustomDataStringTree::TextWidthOf(TCanvas& canvas, PDataNode, const std::string& text, TColumnIndex) {
  return canvas.TextWidth(text);
}

int TCustomDataStringTree::MeasureCellText(TCanvas& canvas, PDataNode node, const std::string& text,
                                           TColumnIndex column) {
  // The margins are always part of the width: with a margin of 4, a text 50 wide gives 58 and an
  // empty one gives 8.
  int width = 2 * TextMargin();
  if (text.empty()) return width;
  UseTreeFont(canvas);
  // Runs before measuring because the handler may choose another font, such as bold, for this
  // cell.
  FirePaintText(node, canvas, ttNormal, column);
  return width + TextWidthOf(canvas, node, text, column);
}

int TCustomDataStringTree::TextHeightOf(TCanvas& canvas, PDataNode node, TColumnIndex column,
                                        const std::string& text) {
  // An empty argument stands for the cell's current text.
  const std::string measured = text.empty() ? CellText(node, column) : text;
  TDTPaintInfo paintInfo;
  paintInfo.Node = node;
  paintInfo.Column = column;
  const TDataTreeColumns& columns = Header().Columns();
  if (columns.ColumnExists(column))
    columns.ColumnAt(column).AbsoluteExtent(paintInfo.CellRect.Left, paintInfo.CellRect.Right);
  else
    paintInfo.CellRect.Right = ClientWidth();
  TColumnIndex next = ColumnNotFound;
  // The cell may reach over empty neighbours, and a wider cell wraps into fewer lines, so this
  // must come before the rectangle is built.
  AdjustCellRect(paintInfo, next);
  // Only the width matters, as DT_CALCRECT works out the height without drawing. A column from 100
  // to 250 gives a rectangle 150 wide, less or more if the cell was adjusted.
  TRect r = Rect(0, 0, paintInfo.CellRect.Width(), 0);
  unsigned format = DT_CALCRECT | DT_NOPREFIX | DT_WORDBREAK;
  if (ReadsRightToLeft(column)) format |= DT_RTLREADING | DT_RIGHT;
  TCanvas& measuring = MeasuringCanvas(canvas);
  return measuring.TextRect(r, measured, format);
}

int TCustomDataStringTree::NodeContentWidth(PDataNode node, TColumnIndex column, TCanvas& canvas) {
  const TDataTreeColumns& columns = Header().Columns();
  // Multiline text wraps inside its column, so the column sets the width and nothing is measured.
  if (node->Has(nsMultiline) && columns.ColumnExists(column)) return columns.ColumnAt(column).Width();
  TCanvas& measuring = MeasuringCanvas(canvas);
  // Each node has one slot, which belongs to the main column; other columns are measured on every
  // call.
  int32_t* cached = column == Header().MainColumn() ? TextWidthCache(node) : nullptr;
  if (!cached) return MeasureCellText(measuring, node, CellText(node, column), column);
  if (*cached == 0) *cached = MeasureCellText(measuring, node, CellText(node, column), column);
  return *cached;
}

void TCustomDataStringTree::CellTextInfo(PDataNode node, TColumnIndex column, TFont& font, TRect& r,
                                         std::string& text) {
  TBaseDataTree::CellTextInfo(node, column, font, r, text);
  TCanvas& canvas = measureBitmap_->Canvas();
  canvas.Font().Assign(font);
  // Taken before the handler runs, to tell afterwards whether it changed the font.
  const TFontLook before(canvas.Font());
  FirePaintText(node, canvas, ttNormal, column);
  int height = textHeight_;
  if (!(TFontLook(canvas.Font()) == before)) {
    font.Assign(canvas.Font());
    height = FontHeightOn(canvas);
  }
  text = CellText(node, column);
  r = NodeDisplayRect(node, column, true, !node->Has(nsMultiline));
  if (TreeOptions().PaintOptions().Contains(toShowHorzGridLines)) --r.Bottom;
  // Centres the text's height in the cell. A cell 20 high and a text of 14 give 3 off each side;
  // with a grid line the height is 19 and each side loses 2. A text taller than the cell makes
  // this negative, and the rectangle grows instead.
  const int shrink = (r.Height() - height) / 2;
  r.Top += shrink;
  r.Bottom -= shrink;
}

// ---- Cache resets ---------------------------------------------------------------------------

void TCustomDataStringTree::RepaintNode(PDataNode node) {
  if (int32_t* cached = TextWidthCache(node)) {
    *cached = 0;
    // The node's height may depend on its text, so it has to be measured again along with the
    // width.
    node->Exclude(nsHeightMeasured);
  }
  TBaseDataTree::RepaintNode(node);
}

void TCustomDataStringTree::ReinitializeNode(PDataNode node, bool recursive) {
  // Initializing the node again may change its text, so the old width must not survive.
  if (int32_t* cached = TextWidthCache(node)) *cached = 0;
  TBaseDataTree::ReinitializeNode(node, recursive);
}

void TCustomDataStringTree::MainColumnSwitched() {
  // The slots hold widths of the former main column. They are cleared first so that anything the
  // base class measures starts afresh.
  ResetTextWidths();
  TBaseDataTree::MainColumnSwitched();
}

void TCustomDataStringTree::Dispatch(TMessage& message) {
  // The base class handles the message first; the metrics and widths are then renewed from the new
  // font.
  TBaseDataTree::Dispatch(message);
  if (message.Msg != CM_FONTCHANGED) return;
  MeasureFontMetrics();
  ResetTextWidths();
}

// ---- Painting -------------------------------------------------------------------------------

void TCustomDataStringTree::PaintNodeContent(TDTPaintInfo& paintInfo) {
  const PDataNode node = paintInfo.Node;
  const std::string text = CellText(node, paintInfo.Column);
  // Must come before the static text, which is placed by ContentWidth, a value this call may
  // correct.
  if (!text.empty()) PaintCellText(paintInfo, text);
  // Static text sits beside the normal text, which leaves no place for it with centred or wrapped
  // text.
  if (Alignment() == taCenter || node->Has(nsMultiline) ||
      !TreeOptions().StringOptions().Contains(toShowStaticText))
    return;
  std::string staticText;
  // Starts from an empty string, not the default text, so without a handler no static text is
  // drawn.
  FireGetText(node, paintInfo.Column, ttStatic, staticText);
  if (!staticText.empty()) PaintCellStaticText(paintInfo, staticText);
}

void TCustomDataStringTree::PrepareTextFont(TDTPaintInfo& paintInfo) {
  TCanvas& canvas = *paintInfo.Canvas;
  UseTreeFont(canvas);
  const PDataNode node = paintInfo.Node;
  if (TreeOptions().PaintOptions().Contains(toHotTrack) && node == CurrentHotNode()) {
    canvas.Font().SetStyle(canvas.Font().Style() | fsUnderline);
    canvas.Font().SetColor(Colors().Color(HotColor));
  }
  const bool fullRow = TreeOptions().SelectionOptions().Contains(toFullRowSelect);
  // Selection is applied last, so its colour replaces the hot colour while the underline stays.
  // Without full-row selection only the focused column is highlighted.
  if (!paintInfo.PaintOptions.Contains(ptoSelection) || (paintInfo.Column != FocusedColumn() && !fullRow)) return;
  if (ShowsSelected(node)) canvas.Font().SetColor(clHighlightText);
}

bool TCustomDataStringTree::ShowsSelected(PDataNode node) const {
  // A selected node keeps its normal text colour while the tree does not show focus, unless it is
  // the drop target.
  return node->Has(nsSelected) && (node == DropTargetNode() || ShowsFocus());
}

void TCustomDataStringTree::UseDisabledColor(TDTPaintInfo& paintInfo) {
  // Called after OnPaintText, so the disabled colour overrides one set by the handler.
  if (paintInfo.Node->Has(nsDisabled) || !Enabled()) paintInfo.Canvas->Font().SetColor(Colors().Color(DisabledColor));
}

void TCustomDataStringTree::PaintCellText(TDTPaintInfo& paintInfo, const std::string& cellText) {
  TCanvas& canvas = *paintInfo.Canvas;
  const PDataNode node = paintInfo.Node;
  const TColumnIndex column = paintInfo.Column;
  PrepareTextFont(paintInfo);
  TRect r = paintInfo.ContentRect;
  r.Left += TextMargin();
  r.Right -= TextMargin();
  // Cleared before the handler runs, so that flags set for an earlier cell do not carry over.
  canvas.TextFlags = 0;
  std::string text = cellText;
  unsigned format = 0;
  if (node->Has(nsMultiline)) {
    FirePaintText(node, canvas, ttNormal, column);
    UseDisabledColor(paintInfo);
    // DT_EDITCONTROL leaves out a last line that would be only partly visible.
    format = AlignmentFlag(paintInfo.Alignment) | DT_NOPREFIX | DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS;
  } else {
    const TFontLook before(canvas.Font());
    int ellipsisWidth = ellipsisWidth_;
    FirePaintText(node, canvas, ttNormal, column);
    if (!(TFontLook(canvas.Font()) == before)) {
      // The handler changed the font, so the stored ellipsis width no longer fits and 0 is passed
      // in its place. The content width is measured anew for the same reason.
      ellipsisWidth = 0;
      paintInfo.ContentWidth = 2 * TextMargin() + canvas.TextWidth(text);
    }
    UseDisabledColor(paintInfo);
    format = DT_NOPREFIX | DT_VCENTER | DT_SINGLELINE;
    if (column == ColumnNone) {
      format |= AlignmentFlag(paintInfo.Alignment);
    } else if (r.Width() < paintInfo.ContentWidth - 2 * TextMargin()) {
      // ContentWidth includes both margins: 108 with a margin of 4 means a text of 100, which a
      // rectangle 80 wide cannot hold. Of the alignments only right is kept here; a centred text
      // that is cut starts at the left.
      text = FireShortenString(canvas, node, column, text, r.Width(), ellipsisWidth);
      if (paintInfo.Alignment == taRightJustify) format |= DT_RIGHT;
    } else {
      format |= AlignmentFlag(paintInfo.Alignment);
    }
  }
  if (ReadsRightToLeft(column)) format |= DT_RTLREADING;
  DrawCellText(paintInfo, text, r, format);
}

void TCustomDataStringTree::PaintCellStaticText(TDTPaintInfo& paintInfo, const std::string& text) {
  TCanvas& canvas = *paintInfo.Canvas;
  const PDataNode node = paintInfo.Node;
  UseTreeFont(canvas);
  // Unlike the normal text, static text turns to the highlight colour only with full-row
  // selection, whatever column has the focus.
  if (TreeOptions().SelectionOptions().Contains(toFullRowSelect) && ShowsSelected(node))
    canvas.Font().SetColor(clHighlightText);
  canvas.TextFlags = 0;
  FirePaintText(node, canvas, ttStatic, paintInfo.Column);
  UseDisabledColor(paintInfo);
  TRect r = paintInfo.ContentRect;
  // Moves the edge past the normal text. ContentWidth already includes its two margins, so a width
  // of 60 and a margin of 4 shift the edge by 64.
  if (paintInfo.Alignment == taRightJustify)
    r.Right -= paintInfo.ContentWidth + TextMargin();
  else
    r.Left += paintInfo.ContentWidth + TextMargin();
  DrawCellText(paintInfo, text, r, DT_NOPREFIX | DT_VCENTER | DT_SINGLELINE);
}

void TCustomDataStringTree::DrawCellText(TDTPaintInfo& paintInfo, const std::string& text, TRect& r,
                                         unsigned drawFormat) {
  TCanvas& canvas = *paintInfo.Canvas;
  // A handler asks for the background behind the text with ETO_OPAQUE; the brush stays usable afterwards.
  const TBrushStyle style = canvas.Brush().Style();
  canvas.Brush().SetStyle(canvas.TextFlags & ETO_OPAQUE ? bsSolid : bsClear);
  canvas.TextRect(r, text, drawFormat);
  canvas.Brush().SetStyle(style);
}

void TCustomDataStringTree::AdjustCellRect(TDTPaintInfo& paintInfo, TColumnIndex& nextNonEmpty) {
  const bool spans = TreeOptions().AutoOptions().Contains(toAutoSpanColumns) && Header().HasColumns() &&
                     !ReadsRightToLeft(paintInfo.Column);
  if (!spans) {
    TBaseDataTree::AdjustCellRect(paintInfo, nextNonEmpty);
    return;
  }
  // The right edge is passed by reference, so it can move over the empty cells that follow.
  // Right-to-left columns and trees without columns never get here.
  nextNonEmpty = SpanFollowingEmptyCells(paintInfo.Node, paintInfo.Column, paintInfo.CellRect.Right);
}
