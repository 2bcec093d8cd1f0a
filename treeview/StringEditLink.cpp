/*
 * Runs an in-place text edit over one cell of a string tree. PrepareEditor records the tree, node
 * and column and fills the edit control, so it must have succeeded before the editor is placed,
 * hidden or committed. SetEditorBounds positions the control and ShowEditor reveals it with its
 * text selected. HideEditor drops the edit and CommitEdit stores a modified text; both raise the
 * flag that ends the link's work.
 */
#include "treeview/StringEditLink.h"

#include <algorithm>

#include "toolkit/gdi/Font.h"
#include "toolkit/win/ControlMessages.h"
#include "toolkit/win/Window.h"
#include "treeview/CustomDataStringTree.h"
#include "treeview/DTEdit.h"
#include "treeview/DTHeader.h"
#include "treeview/TreeRoutines.h"

namespace {

constexpr int MinimumEditWidth = 30;

}  // namespace

TStringEditLink::TStringEditLink() : edit_(new TDTEdit(*this)) {
  edit_->SetVisible(false);
  edit_->SetBorderStyle(bsNone);
}

TStringEditLink::~TStringEditLink() {
  // EditGone has cleared the pointer if the control was destroyed first, so it is not released
  // twice.
  if (edit_) edit_->ReleaseLater();
}

bool TStringEditLink::ShowEditor() {
  if (stopping_) return false;
  edit_->Show();
  edit_->SelectAll();
  edit_->SetFocus();
  return true;
}

bool TStringEditLink::HideEditor() {
  if (stopping_) return false;
  // Raised before CancelNodeEdit, so a nested hide or commit from the tree returns false instead
  // of recursing.
  stopping_ = true;
  edit_->Hide();
  tree_->CancelNodeEdit();
  edit_->ForgetLink();
  return true;
}

bool TStringEditLink::CommitEdit() {
  if (stopping_) return false;
  stopping_ = true;
  try {
    if (edit_->Modified()) tree_->SetCellText(node_, column_, GetWindowText(edit_->Handle()));
    edit_->Hide();
    edit_->ForgetLink();
  } catch (...) {
    // Storing the text can raise; lowering the flag again leaves the edit usable for another
    // commit or a cancel.
    stopping_ = false;
    throw;
  }
  return true;
}

bool TStringEditLink::PrepareEditor(TBaseDataTree* tree, PDataNode node, TColumnIndex column) {
  auto* stringTree = dynamic_cast<TCustomDataStringTree*>(tree);
  if (!stringTree) return false;
  tree_ = stringTree;
  node_ = node;
  column_ = column;
  TFont font;
  std::string text;
  tree_->CellTextInfo(node, column, font, textBounds_, text);
  const TDataTreeColumns& columns = tree_->Header().Columns();
  alignment_ = columns.ColumnExists(column) ? columns.ColumnAt(column).Alignment() : tree_->Alignment();
  if (tree_->ReadsRightToLeft(column)) alignment_ = Mirrored(alignment_);
  edit_->Attach(*this);
  edit_->Font().Assign(font);
  edit_->Font().SetColor(clWindowText);
  // The window's style follows the node (one line or several) and the alignment.
  edit_->SetParent(tree_);
  if (edit_->HandleAllocated()) edit_->RecreateWnd();
  edit_->HandleNeeded();
  edit_->SetText(text);
  edit_->SetModified(false);
  return true;
}

TRect TStringEditLink::GetEditorBounds() { return edit_->BoundsRect(); }

void TStringEditLink::ForwardMessage(TMessage& message) {
  message.Result = edit_->Perform(message.Msg, message.WParam, message.LParam);
}

void TStringEditLink::SetEditorBounds(TRect r) {
  if (stopping_) return;
  r.Left = std::max(r.Left, 0);
  // A cell from 100 to 110 widens to 130 on the right, or to 80 on the left when right-aligned, so
  // the text keeps its anchored side.
  if (r.Width() < MinimumEditWidth) {
    if (alignment_ == taRightJustify)
      r.Left = r.Right - MinimumEditWidth;
    else
      r.Right = r.Left + MinimumEditWidth;
  }
  r.Right = std::min(r.Right, tree_->ClientWidth());
  edit_->SetBounds(r.Left, r.Top, r.Width(), r.Height());
  // The edited text stands where the cell's text was drawn.
  TRect format = edit_->ClientRect();
  InflateRect(format, 2 - tree_->TextMargin(), 2);
  if (!node_->Has(nsMultiline)) OffsetRect(format, 0, textBounds_.Top - r.Top);
  edit_->Perform(EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&format));
}
