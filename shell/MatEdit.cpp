/*
 * Shows a vector or matrix variable of the engine in a grid and lets the user edit it. Row 0 and
 * column 0 are headers, so the grid's other cells carry the element indexes, counted from 1.
 * LoadVariable fits the grid to a variable; after that the grid's events ask for cell texts,
 * drawing and edits, and typed and pasted numbers both end in StoreElement. Variable() answers nil
 * once the tree node no longer stands for the loaded variable, and the editing and copying code
 * then does nothing. A changed selection posts a message whose handler copies the selected block
 * into the script variable "selection". While a script runs the editor writes no values, and that
 * copy waits for RunEnded.
 */
#include "shell/MatEdit.h"

#include <algorithm>
#include <vector>

#include "engine/ArrVar.h"
#include "engine/Kind.h"
#include "engine/Lib.h"
#include "engine/MessageChannel.h"
#include "engine/Tarnscript.h"
#include "engine/Value.h"
#include "graphics/RGBColor.h"
#include "runtime/AsciiCase.h"
#include "runtime/NumberText.h"
#include "shell/SelectionHook.h"
#include "toolkit/controls/Clipboard.h"
#include "toolkit/controls/CoolBar.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/controls/ToolBar.h"
#include "toolkit/gdi/Canvas.h"
#include "toolkit/win/MessageQueue.h"
#include "treeview/BaseDataTree.h"

namespace {

// Fills for the headers beside the selection, for selected cells with a number, for selected cells
// with other text, and for such text outside the selection.
constexpr TColor SelectedHeaderColor = RGB(255, 192, 64);
constexpr TColor SelectedNumberColor = RGB(166, 202, 240);
constexpr TColor SelectedTextColor = RGB(255, 192, 255);
constexpr TColor BadTextColor = RGB(255, 192, 192);
constexpr int TextInset = 4;
// Digits asked for in copied numbers; the cells use RealToText's defaults.
constexpr int CopyDigits = 18;

// Uses the same conversion that stores the elements, so a cell is coloured as a number exactly
// when its text could be stored.
bool IsNumber(const std::string& text) {
  long double x = 0;
  return TextToReal(text, x);
}

// The comma separates too, so "1,5" pastes as the two numbers 1 and 5.
bool IsSeparator(char c) { return c == '\t' || c == ' ' || c == ',' || c == ';'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// The text's numbers line by line; runs of separators count as one, blank lines are skipped.
std::vector<std::vector<std::string>> PasteLines(const std::string& text) {
  // Starts with one empty line so that back() is valid from the first token on. With "1 2", CR,
  // LF, "3" the CR closes {1, 2} and opens a new line, the LF finds that line empty and adds none,
  // and 3 goes into it: two lines result.
  std::vector<std::vector<std::string>> lines(1);
  std::string token;
  const auto endToken = [&] {
    if (!token.empty()) lines.back().push_back(std::move(token));
    // A moved-from string has no certain content, so it is emptied before the next token.
    token.clear();
  };
  for (char c : text) {
    if (IsLineEnd(c)) {
      endToken();
      if (!lines.back().empty()) lines.emplace_back();
    } else if (IsSeparator(c)) {
      endToken();
    } else {
      token += c;
    }
  }
  endToken();
  // A text that ends with a line break leaves an empty last line. A text without tokens gives no
  // lines at all.
  if (lines.back().empty()) lines.pop_back();
  return lines;
}

// A paste token as a number; one that is not gives its error line.
bool ReadNumber(const std::string& token, long double& x) {
  if (TextToReal(token, x)) return true;
  ReportError("Failed to convert \"" + token + "\" into a real number", NoPosition, nullptr);
  return false;
}

}  // namespace

TMatEdit::TMatEdit(TComponent* owner, ITarnscript& engine, TBaseDataTree& tree, TVariableRows rows)
    : TFrame(owner), engine_(engine), tree_(tree), rows_(std::move(rows)) {
  MECoolBar = new TCoolBar(this);
  MECoolBar->SetParent(this);
  MECoolBar->SetAlign(alTop);
  MECoolBar->SetAutoSize(true);
  METools = new TToolBar(this);
  METools->SetParent(MECoolBar);
  Grid = new TDrawGrid(this);
  Grid->SetParent(this);
  Grid->SetAlign(alClient);
  Grid->SetDefaultColWidth(DefaultColWidth);
  Grid->SetDefaultRowHeight(20);
  // The grid paints nothing of a cell itself: DrawCell does background, text and focus frame.
  Grid->DefaultDrawing = false;
  Grid->SetParentFont(false);
  Grid->Font().SetName("Courier New");
  Grid->Font().SetHeight(-13);
  Grid->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect |
                   goDrawFocusSelected | goColSizing | goEditing | goTabs | goThumbTracking);
  Grid->OnGetCellText = [this](TObject*, int col, int row, std::string& text) { text = CellText(col, row); };
  Grid->OnDrawCell = [this](TObject*, int col, int row, const TRect& rect, TGridDrawState state) {
    DrawCell(col, row, rect, state);
  };
  Grid->OnSelectCell = [this](TObject*, int col, int row, bool& canSelect) {
    // The headers can never become the current cell. The grid is still asking at this point and
    // its selection has not moved, so the copy is posted for later instead of being made here.
    canSelect = col > 0 && row > 0;
    if (canSelect) PostSync();
  };
  Grid->OnGetEditText = [this](TObject*, int col, int row, std::string& text) { EditStarted(col, row, text); };
  Grid->OnSetEditText = [this](TObject*, int col, int row, const std::string& text) {
    EditTextChanged(col, row, text);
  };
  Grid->OnAcceptEditText = [this](TObject*, int col, int row, const std::string& text) {
    EditAccepted(col, row, text);
  };
  Grid->OnMouseDown = [this](TObject*, TMouseButton button, TShiftState, int x, int y) { GridMouseDown(button, x, y); };
  Grid->OnMouseMove = [this](TObject*, TShiftState, int x, int y) {
    GridMouseMove(x, y);
    // Narrowing a column brings others into view.
    MeasureNeededColumns();
  };
  Grid->OnTopLeftChanged = [this](TObject*) { MeasureNeededColumns(); };
  Grid->OnResize = [this](TObject*) { MeasureNeededColumns(); };
  Grid->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { dragging_ = false; };
}

// ---------------------------------------------------------------- the variable

void TMatEdit::LoadVariable(TArrVar* var, PDataNode node, bool adjustWidths) {
  // Refused texts are kept by cell, not by variable: left in place they would cover the new
  // variable's elements.
  badTexts_.clear();
  Var = var;
  Node = node;
  // Must be set before the calls below, since WidestRow and GiveOneColumn branch on it.
  IsVector = SameKind(var->Kind(), FindKind("vector"));
  if (auto* tab = dynamic_cast<TTabSheet*>(Parent()))
    tab->SetCaption(" " + rows_.PathOf(node) + " : " + AsciiLowered(var->Kind()->GetText(true)) + " ");
  // During a run the variable stays as it is. The grid then still shows one cell, and StoreElement
  // makes the element when something is stored there.
  if (!engine_.IsRunning()) GiveOneColumn(*var);
  const int rows = std::max(ArrLength(var), 1);
  // Rows may differ in length: rows of 3 and 5 elements give 5 columns, and the cells without an
  // element stay blank.
  const int cols = std::max(WidestRow(*var), 1);
  // One more for the header. Both counts are therefore at least 2, which leaves a cell to select
  // beside the fixed column and row.
  Grid->SetColCount(cols + 1);
  Grid->SetRowCount(rows + 1);
  Grid->SetFixedCols(1);
  Grid->SetFixedRows(1);
  if (adjustWidths) {
    TCanvas& canvas = Grid->Canvas();
    canvas.Font().Assign(Grid->Font());
    // Sized for the highest row number, the widest one the header has to show.
    Grid->SetColWidths(0, canvas.TextWidth("  " + std::to_string(rows)));
    // A tab not yet laid out shows at most a screen's height.
    const int shownHeight = Grid->ClientHeight() > 0 ? Grid->ClientHeight() : Screen().Height();
    // First and last row to measure. With top row 1, a height of 400 and rows 20 high this is 1 to
    // 1 + 20 + 1 = 22, or less when the variable has fewer rows.
    widthRows_ = {Grid->TopRow(), std::min(rows, Grid->TopRow() + shownHeight / Grid->DefaultRowHeight() + 1)};
    // One flag for each grid column. The header column has just got its width, so its flag is
    // cleared.
    unmeasured_.assign(static_cast<std::size_t>(cols) + 1, true);
    unmeasured_[0] = false;
    MeasureNeededColumns();
  }
  Grid->Invalidate();
  RepaintTreeRow();
}

// Widths are measured over the rows shown when the widths were asked for:
// a longer number further down is clipped. A column is measured when it
// first comes into view, so that a wide matrix opens at the cost of the
// columns shown; the last columns, whose widths set the horizontal scroll
// bar's range, are measured at once.
void TMatEdit::MeasureNeededColumns() {
  const int line = Grid->GridLineWidth();
  const int clientWidth = Grid->ClientWidth() > 0 ? Grid->ClientWidth() : Screen().Width();
  int fixedWidth = 0;
  for (int col = 0; col < Grid->FixedCols(); ++col) fixedWidth += Grid->ColWidths(col) + line;
  // The position moves on by the width after measuring, so a column that grew pushes later ones
  // out of view and they are left for another call.
  for (int col = Grid->LeftCol(), x = fixedWidth; col < Grid->ColCount() && x < clientWidth; ++col) {
    MeasureColumn(col);
    x += Grid->ColWidths(col) + line;
  }
  const int room = clientWidth - fixedWidth;
  for (int col = Grid->ColCount() - 1, used = 0; col >= Grid->FixedCols() && used <= room + line; --col) {
    MeasureColumn(col);
    used += Grid->ColWidths(col) + line;
  }
}

// Widened, never narrowed.
void TMatEdit::MeasureColumn(int col) {
  // The flags cover the columns of the last load that asked for widths. Columns beyond them, or
  // all columns before such a load, keep the width they have.
  if (col >= static_cast<int>(unmeasured_.size()) || !unmeasured_[static_cast<std::size_t>(col)]) return;
  // Cleared before the width is set, so that a call coming back here from the grid finds nothing
  // left to do for this column.
  unmeasured_[static_cast<std::size_t>(col)] = false;
  TCanvas& canvas = Grid->Canvas();
  canvas.Font().Assign(Grid->Font());
  int width = std::max(Grid->ColWidths(col), DefaultColWidth);
  for (int row = widthRows_.first; row <= widthRows_.second; ++row)
    width = std::max(width, canvas.TextWidth(CellText(col, row) + "  "));
  Grid->SetColWidths(col, width);
}

// A matrix that has rows but no elements in them gives 0, just like one without rows, and
// GiveOneColumn takes both as empty.
int TMatEdit::WidestRow(TArrVar& var) {
  if (IsVector) return var.Count() > 0 ? 1 : 0;
  int widest = 0;
  for (std::int32_t i = 0; i < var.Count(); ++i)
    widest = std::max(widest, ArrLength(dynamic_cast<TArrVar*>(var.ElemAt(i))));
  return widest;
}

// The grid always shows a cell to type into, and that cell is an element.
void TMatEdit::GiveOneColumn(TArrVar& var) {
  // Does nothing for a variable with any element. An empty matrix becomes 1 by 1, and one with
  // three empty rows 3 by 1.
  if (WidestRow(var) > 0) return;
  if (IsVector)
    SetVecSize(var, 1, true);
  else
    SetMatSize(var, std::max(var.Count(), 1), 1, true);
}

// Only compares pointers and does not look into Var, which may be gone already. Callers ask again
// at each use and keep no result across events.
TArrVar* TMatEdit::Variable() { return Var && Node && rows_.VariableOf(Node) == Var ? Var : nullptr; }

bool TMatEdit::HasElement(int col, int row) {
  TArrVar* var = Variable();
  return var && HasElement(*var, col, row);
}

// In a matrix with rows of 3 and 5 elements, column 4 exists in row 2 but not in row 1. Elem
// counts from 1 like the grid; ElemAt, used in WidestRow, counts from 0.
bool TMatEdit::HasElement(TArrVar& var, int col, int row) {
  if (row < 1 || col < 1 || row > var.Count()) return false;
  if (IsVector) return col == 1;
  const auto* line = dynamic_cast<TArrVar*>(var.Elem(row));
  return line && col <= line->Count();
}

// The caller makes sure with HasElement that the element exists. The grid names the column first,
// the engine the row.
long double TMatEdit::ElementAt(TArrVar& var, int col, int row) {
  return IsVector ? GetVecElem(var, row) : GetMatElem(var, row, col);
}

// Stores one number and tells whether there was an element to take it. It does not ask whether a
// script runs; the callers do that first.
bool TMatEdit::StoreElement(int col, int row, long double x) {
  TArrVar* var = Variable();
  if (!var) return false;
  // The first cell is shown even for an empty variable, so storing there has to create the
  // element.
  if (col == 1 && row == 1) GiveOneColumn(*var);
  if (!HasElement(*var, col, row)) return false;
  if (IsVector)
    SetVecElem(*var, row, x);
  else
    SetMatElem(*var, row, col, x);
  return true;
}

// The order of the tests matters: headers first, then a refused text, which hides the stored
// value, and only then the element. A vector has no column numbers.
std::string TMatEdit::CellText(int col, int row) {
  if (row == 0) return col > 0 && !IsVector ? std::to_string(col) : "";
  if (col == 0) return std::to_string(row);
  if (const auto kept = badTexts_.find({col, row}); kept != badTexts_.end()) return kept->second;
  TArrVar* var = Variable();
  return var && HasElement(*var, col, row) ? RealToText(ElementAt(*var, col, row)) : "";
}

// Climbs from the node to its ancestor right below the root, because an element changed deep down
// also changes the row that stands for the whole variable. Without a node nothing is repainted.
void TMatEdit::RepaintTreeRow() {
  PDataNode top = Node;
  while (top && top->Parent && top->Parent != tree_.RootNode()) top = top->Parent;
  if (top) tree_.RepaintNode(top);
}

// ---------------------------------------------------------------- drawing

void TMatEdit::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
  TCanvas& canvas = Grid->Canvas();
  const std::string text = CellText(col, row);
  // An empty text counts as a number here, so that cells without an element do not turn pink.
  const bool number = text.empty() || IsNumber(text);
  const TGridRect selection = Grid->Selection();
  TColor base = Grid->Color();
  TColor end = base;
  if (state & gdFixed) {
    // A column header lights up by its column, a row header by its row. The corner matches
    // neither, since the selection starts at 1.
    const bool inSelection = (col >= selection.Left && col <= selection.Right) ||
                             (row >= selection.Top && row <= selection.Bottom);
    base = inSelection ? SelectedHeaderColor : Grid->FixedColor();
    end = AdjustColor(base, inSelection ? 0.7f : 0.75f, 1.0f);
  } else if (state & gdSelected) {
    base = number ? SelectedNumberColor : SelectedTextColor;
    end = AdjustColor(base, number ? 0.9f : 0.8f, 1.0f);
  } else if (!number) {
    base = end = BadTextColor;
  }
  // Equal colours mean a plain cell; the others get a gradient.
  if (base == end) {
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(base);
    canvas.FillRect(rect);
  } else {
    FillGradient(canvas, rect, base, end, end, base);
  }
  canvas.Font().Assign(Grid->Font());
  canvas.Brush().SetStyle(bsClear);
  const TSize size = canvas.TextExtent(text);
  const int width = size.cx;
  // Numbers are aligned to the right: in a cell ending at 200 a text 50 wide starts at 200 - 4 -
  // 50 = 146.
  const int x = rect.Right - TextInset - width;
  const int y = (rect.Top + rect.Bottom - size.cy) / 2;
  TRect clip = rect;
  // A text this wide would start at the cell's left edge or before it. The narrower clip keeps it
  // off the grid lines, and the front of the number is what gets cut.
  if (width >= rect.Width() - TextInset) clip = {rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1};
  canvas.TextRect(clip, x, y, text);
  // The focused cell is drawn selected with the keys or without them: the
  // frame tells that the grid has them.
  if (state & gdFocused) canvas.DrawFocusRect({rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1});
}

// ---------------------------------------------------------------- editing

void TMatEdit::EditStarted(int col, int row, const std::string& text) {
  // Remembers the cell, its text and its exact value, for EditTextChanged to compare with.
  TArrVar* var = Variable();
  const bool present = var && HasElement(*var, col, row);
  editStart_ = {{col, row}, text, present, present ? ElementAt(*var, col, row) : 0.0L};
}

// Every text that is a number is stored as it is typed; any other turns
// the font red and leaves the element as it was. The text the edit started
// with stands for the element then, to the last bit (it shows fewer
// digits). A running script owns the values.
void TMatEdit::EditTextChanged(int col, int row, const std::string& text) {
  long double x = 0;
  const bool number = TextToReal(text, x);
  // Done before the test for a running script, so the colour follows the typing even when nothing
  // is stored.
  if (TEdit* edit = Grid->InplaceEditor()) edit->Font().SetColor(number ? clWindowText : clRed);
  if (!number || engine_.IsRunning()) return;
  const TEditStart& start = editStart_;
  // If a cell shows 0.3333 for one third, typing 5 and then going back to 0.3333 restores one
  // third and not the rounded number.
  if (start.Cell == TGridCoord{col, row} && start.HadElement && text == start.Text) x = start.Element;
  // The cell has a number again, so an earlier refused text must no longer cover it.
  badTexts_.erase({col, row});
  if (StoreElement(col, row, x)) RepaintTreeRow();
}

// A text that is not a number stays in its pink cell until the next load.
void TMatEdit::EditAccepted(int col, int row, const std::string& text) {
  // During a run the refused text is dropped, and the cell goes on showing its element.
  if (!engine_.IsRunning() && !IsNumber(text)) badTexts_[{col, row}] = text;
}

// ---------------------------------------------------------------- selection

void TMatEdit::GridMouseDown(TMouseButton button, int x, int y) {
  if (button != mbLeft) return;
  // Lets GridMouseMove ignore movements inside the cell that was pressed.
  lastCell_ = Grid->MouseCoord(x, y);
  SelectFromCell(lastCell_, true);
  dragging_ = true;
}

void TMatEdit::GridMouseMove(int x, int y) {
  const TGridCoord cell = Grid->MouseCoord(x, y);
  if (cell == lastCell_) return;
  lastCell_ = cell;
  if (dragging_) SelectFromCell(cell, false);
}

// With start set, puts the anchor and selects the pressed cell, row or column; otherwise spans the
// block from the anchor to the cell. Setting a selection from code is followed by PostSync, as a
// moved cell is in OnSelectCell.
void TMatEdit::SelectFromCell(TGridCoord cell, bool start) {
  const int lastCol = Grid->ColCount() - 1;
  const int lastRow = Grid->RowCount() - 1;
  TGridRect rect;
  if (start) {
    anchor_ = cell;
    rect = {cell.X, cell.Y, cell.X, cell.Y};
    // A press on a row header takes the whole row. With 5 columns, a press at row 3 selects
    // columns 1 to 5 and anchors at column 5, so that dragging down the headers to row 6 selects
    // all of rows 3 to 6.
    if (cell.X <= 0) {
      rect.Left = 1;
      rect.Right = lastCol;
      anchor_.X = lastCol;
    }
    // The same for a column header, anchored in the last row. In the corner both branches apply
    // and everything is selected.
    if (cell.Y <= 0) {
      rect.Top = 1;
      rect.Bottom = lastRow;
      anchor_ = {rect.Right, lastRow};
    }
  } else {
    rect = {std::min(cell.X, anchor_.X), std::min(cell.Y, anchor_.Y), std::max(cell.X, anchor_.X),
            std::max(cell.Y, anchor_.Y)};
  }
  // A header has coordinate 0, which must not get into the selection: a drag that ends on one
  // stops at the first row or column.
  rect.Left = std::max(rect.Left, 1);
  rect.Top = std::max(rect.Top, 1);
  rect.Right = std::max(rect.Right, 1);
  rect.Bottom = std::max(rect.Bottom, 1);
  if (rect == Grid->Selection()) return;
  Grid->SetSelection(rect);
  PostSync();
}

// Posting lets the current grid event finish first, so the handler reads the selection as it ended
// up. Without a window handle there is nothing to post to, and the change is not copied.
void TMatEdit::PostSync() {
  if (HandleAllocated()) PostMessage(Handle(), WM_SYNCSELECTION, 0, 0);
}

void TMatEdit::Dispatch(TMessage& message) {
  if (message.Msg == WM_SYNCSELECTION) {
    SyncSelection();
    return;
  }
  TFrame::Dispatch(message);
}

// One cell gives a real, part of a single row or column a vector, and a block such as 3 by 4 a
// matrix. StoreSelection makes the same distinction and has to stay in step with it.
TKind* TMatEdit::SelectionKind() {
  const TGridRect s = Grid->Selection();
  if (s.Left == s.Right && s.Top == s.Bottom) return BaseKind(kcReal);
  return FindKind(s.Left == s.Right || s.Top == s.Bottom ? "vector" : "matrix");
}

// Only the Workspace's own variable is ever written: another library's
// global of that name is left alone, and so is one that cannot be replaced.
TVar* TMatEdit::SelectionVariable(TKind* kind) {
  TVar* selection = engine_.FindVariable("selection");
  if (selection && (!selection->Lib() || !SameAsciiText(selection->Lib()->Name(), "Workspace"))) return nullptr;
  // Going from a vector to a matrix, for example, needs a variable of another kind, so the old one
  // is deleted first.
  if (selection && !IsAssignable(selection->Kind(), kind)) {
    engine_.DeleteVariable("selection");
    // Still finding the name means that it is taken, and then nothing is written.
    if (engine_.FindVariable("selection")) return nullptr;
    selection = nullptr;
  }
  return selection ? selection : engine_.AddVariable("selection", kind);
}

void TMatEdit::SyncSelection() {
  // Telling the data clients below can lead back here; the flag stops such a nested call.
  if (syncing_ || !Variable()) return;
  if (engine_.IsRunning()) {
    // One flag is enough however many changes a run holds back, because the selection is read
    // afresh when the copy is made.
    syncAfterRun_ = true;
    return;
  }
  syncing_ = true;
  try {
    if (TVar* selection = SelectionVariable(SelectionKind())) {
      StoreSelection(*selection);
      Grid->Invalidate();
      engine_.NotifyDataClients(1);
      if (AfterSelectionSync) AfterSelectionSync();
    }
  } catch (...) {
    // Left set after an exception, the flag would block each later copy.
    syncing_ = false;
    throw;
  }
  syncing_ = false;
}

// Called after a run; posts a single copy if at least one was held back.
void TMatEdit::RunEnded() {
  if (!syncAfterRun_) return;
  syncAfterRun_ = false;
  PostSync();
}

// Relies on SyncSelection, which has checked Variable() and chosen the target by SelectionKind for
// this same selection. The casts below depend on that kind.
void TMatEdit::StoreSelection(TVar& target) {
  const TGridRect s = Grid->Selection();
  TArrVar& shown = *Variable();
  // Cells without an element count as 0, so a ragged matrix still fills a full block.
  const auto value = [&](int col, int row) { return HasElement(shown, col, row) ? ElementAt(shown, col, row) : 0.0L; };
  if (s.Left == s.Right && s.Top == s.Bottom) {
    static_cast<TBaseVar&>(target).SetValue(TValue::Real(value(s.Left, s.Top)));
    return;
  }
  auto& array = static_cast<TArrVar&>(target);
  if (s.Left == s.Right || s.Top == s.Bottom) {
    const bool column = s.Left == s.Right;
    // Rows 2 to 5 of one column give 5 - 2 + 1 = 4 elements, the first of them from row 2.
    const int count = column ? s.Bottom - s.Top + 1 : s.Right - s.Left + 1;
    SetVecSize(array, count, true);
    for (int k = 0; k < count; ++k)
      SetVecElem(array, k + 1, column ? value(s.Left, s.Top + k) : value(s.Left + k, s.Top));
    return;
  }
  // The block is renumbered from 1: rows 2 to 3 and columns 4 to 6 become a 2 by 3 matrix whose
  // element 1, 1 comes from row 2, column 4.
  SetMatSize(array, s.Bottom - s.Top + 1, s.Right - s.Left + 1, true);
  for (int row = s.Top; row <= s.Bottom; ++row)
    for (int col = s.Left; col <= s.Right; ++col)
      SetMatElem(array, row - s.Top + 1, col - s.Left + 1, value(col, row));
}

// ---------------------------------------------------------------- clipboard

std::string TMatEdit::SelectionText() {
  // Writes tabs between columns and a line break after each row. A missing element still gets its
  // tab, so later columns keep their place. The caller has checked Variable().
  const TGridRect s = Grid->Selection();
  TArrVar& shown = *Variable();
  std::string text;
  for (int row = s.Top; row <= s.Bottom; ++row) {
    for (int col = s.Left; col <= s.Right; ++col) {
      if (col > s.Left) text += '\t';
      if (HasElement(shown, col, row)) text += RealToText(ElementAt(shown, col, row), CopyDigits, 0);
    }
    text += '\n';
  }
  return text;
}

bool TMatEdit::CopySelection() {
  if (!Variable()) return false;
  try {
    Clipboard().SetAsText(SelectionText());
    return true;
  } catch (const std::exception&) {
    // A clipboard that cannot be written is answered with false, which keeps Cut from deleting.
    return false;
  }
}

bool TMatEdit::WholeColumnsSelected() {
  const TGridRect s = Grid->Selection();
  return s.Top == 1 && s.Bottom == Grid->RowCount() - 1;
}

bool TMatEdit::WholeRowsSelected() {
  const TGridRect s = Grid->Selection();
  return s.Left == 1 && s.Right == Grid->ColCount() - 1;
}

bool TMatEdit::Changeable() { return Variable() && !engine_.IsRunning(); }

// Only whole rows or columns can go, as taking out a smaller block would leave a hole in the
// matrix.
bool TMatEdit::CanCut() { return Changeable() && (WholeColumnsSelected() || WholeRowsSelected()); }

// Nothing is deleted unless its copy reached the clipboard.
void TMatEdit::Cut() {
  if (!CanCut() || !CopySelection()) return;
  TArrVar& var = *Variable();
  const TGridRect s = Grid->Selection();
  // The full selection is tested first, since it also meets the two tests for columns and rows. A
  // vector has a single column, so any of its selections spans whole rows and the rows are its
  // elements. The grid keeps its size here; LoadVariable is what fits it.
  if (WholeColumnsSelected() && WholeRowsSelected())
    var.Reset();
  else if (IsVector)
    var.DeleteRange(s.Top, s.Bottom);
  else if (WholeColumnsSelected())
    DeleteMatCols(var, s.Left, s.Right);
  else
    DeleteMatRows(var, s.Top, s.Bottom);
}

// Asked at each idle pass: the formats answer, the text would cost a fetch.
bool TMatEdit::CanPaste() { return Changeable() && Clipboard().HasFormat(CF_TEXT); }

// At least 1, so that an empty variable still has a place for the first pasted number.
int TMatEdit::LastRow() { return std::max(ArrLength(Variable()), 1); }
int TMatEdit::LastCol() { return IsVector ? 1 : Grid->ColCount() - 1; }

// Each text line fills one grid row (transposed: one column) from the
// selection's top-left corner, up to the variable's end for one selected
// cell, else inside the selection. The first token that is not a number
// ends the paste; numbers past the last column are dropped. The text is
// fetched without asking first whether there is some: the user's paste
// asks the owner of another program's clipboard even when it let an
// earlier question go unanswered.
void TMatEdit::Paste(bool transposed) {
  if (!Changeable()) return;
  std::string text;
  try {
    text = Clipboard().AsText();
  } catch (const std::exception&) {
    return;
  }
  const auto lines = PasteLines(text);
  const TGridRect s = Grid->Selection();
  const bool single = s.Left == s.Right && s.Top == s.Bottom;
  const int lastRow = single ? LastRow() : s.Bottom;
  const int lastCol = single ? LastCol() : std::min(s.Right, LastCol());
  // A line follows the text's lines, a place the numbers within one. Pasting "1 2" over "3 4" at
  // column 2, row 3 puts the 2 at column 3, row 3 and the 3 at column 2, row 4; transposed, these
  // two change places.
  const int firstLine = transposed ? s.Left : s.Top;
  const int lastLine = transposed ? lastCol : lastRow;
  const int firstPlace = transposed ? s.Top : s.Left;
  const int lastPlace = transposed ? lastRow : lastCol;
  for (std::size_t i = 0; i < lines.size() && firstLine + static_cast<int>(i) <= lastLine; ++i) {
    const int line = firstLine + static_cast<int>(i);
    for (std::size_t k = 0; k < lines[i].size(); ++k) {
      const int place = firstPlace + static_cast<int>(k);
      long double x = 0;
      if (!ReadNumber(lines[i][k], x)) {
        // Each unreadable token is reported, but only one that would land inside the target ends
        // the paste. What was stored before it stays.
        if (place <= lastPlace) return;
        continue;
      }
      if (place > lastPlace) continue;
      // The answer is not needed: a place without an element is passed over and the paste goes on.
      StoreElement(transposed ? line : place, transposed ? place : line, x);
    }
  }
}

// ---------------------------------------------------------------- the tab

namespace {
// Only counts up, so a closed tab's name is not given to a new one.
int TabsMade = 0;
}  // namespace

// Tab and editor are both made without an owner, so the tab has to free the editor itself.
TMETab::TMETab(ITarnscript& engine, TBaseDataTree& tree, TVariableRows rows) : TTabSheet(nullptr) {
  SetName("TMETab" + std::to_string(++TabsMade));
  Editor = new TMatEdit(nullptr, engine, tree, std::move(rows));
  Editor->SetParent(this);
  Editor->SetAlign(alClient);
}

TMETab::~TMETab() {
  // Detached first, so that the tab no longer has the editor as a child when it is deleted.
  Editor->SetParent(nullptr);
  delete Editor;
}
