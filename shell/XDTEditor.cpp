/*
 * Edits one script variable in place inside the tree. PrepareEditor picks a control from the
 * variable's kind code and fills it, the tree places and shows it, and CommitEdit reads it back
 * through StoreValue. The recorded editor kind decides later which cast of the control and of the
 * variable is valid, so it has to change together with the control. The control has the tree as
 * its parent but is deleted here, and the methods the tree calls on it assert that it exists.
 */
#include "shell/XDTEditor.h"

#include "engine/Kind.h"
#include "engine/Tarnscript.h"
#include "engine/Value.h"
#include "engine/Var.h"
#include "runtime/Exceptions.h"
#include "runtime/NumberText.h"
#include "toolkit/controls/ComboBox.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/ListBox.h"
#include "toolkit/win/Keys.h"
#include "toolkit/win/MessageQueue.h"
#include "treeview/BaseDataTree.h"
#include "treeview/DTHeader.h"

namespace {

constexpr TColumnIndex ValueColumn = 1;

}  // namespace

TXDTEditor::TXDTEditor(TVar* var, ITarnscript* engine) : variable_(var), engine_(engine) {}

TXDTEditor::~TXDTEditor() { FreeEditor(); }

// Detaches the control from the tree before deleting it. The pointer is cleared, so a second call,
// as from the destructor after a failed PrepareEditor, does nothing.
void TXDTEditor::FreeEditor() {
  if (!editor_) return;
  editor_->SetParent(nullptr);
  delete editor_;
  editor_ = nullptr;
}

bool TXDTEditor::ShowEditor() {
  QASSERT(editor_, "no editor control");
  editor_->Show();
  editor_->SetFocus();
  // The cast is null for the drop-down and the check list; only a text edit has its content
  // selected, so that typing replaces the old value.
  if (auto* edit = dynamic_cast<TEdit*>(editor_)) edit->SelectAll();
  return true;
}

bool TXDTEditor::HideEditor() {
  QASSERT(editor_, "no editor control");
  editor_->Hide();
  return true;
}

// An edit that ends while a script runs stores nothing: the script owns the values.
bool TXDTEditor::CommitEdit() {
  QASSERT(editor_, "no editor control");
  if (!engine_ || !engine_->IsRunning()) StoreValue();
  // After the store, so that the cell is drawn with the new value.
  tree_->RepaintNode(node_);
  editor_->Hide();
  tree_->SetFocus();
  return true;
}

// False means that this variable cannot be edited: there is none, it has no kind, or its kind has
// no editor. The control is then null and the other methods must not be called.
bool TXDTEditor::PrepareEditor(TBaseDataTree* tree, PDataNode node, TColumnIndex) {
  tree_ = tree;
  node_ = node;
  column_ = ValueColumn;
  FreeEditor();
  editorKind_ = ekNone;
  if (!variable_ || !variable_->Kind()) return false;
  const TKindCode code = variable_->Kind()->Code();
  // A set is read member by member through TSetVar, so it branches off before the cast to
  // TBaseVar.
  if (code == kcSet) {
    auto* set = dynamic_cast<TSetVar*>(variable_);
    if (!set || !set->ElemKind()) return false;
    MakeList(ekSet);
    return true;
  }
  auto* base = dynamic_cast<TBaseVar*>(variable_);
  if (!base) return false;
  const TValue value = base->GetValue();
  switch (code) {
    case kcInteger:
      editorKind_ = ekInteger;
      MakeEdit(std::to_string(value.AsInt()), true);
      return true;
    case kcReal:
      editorKind_ = ekReal;
      shownText_ = RealToText(value.AsReal());
      MakeEdit(shownText_, true);
      return true;
    case kcString:
      editorKind_ = ekString;
      MakeEdit(value.Str(), false);
      return true;
    case kcChar:
      editorKind_ = ekChar;
      MakeEdit(std::string(1, value.AsChar()), false);
      // The cast holds because MakeEdit has just made a TEdit. StoreValue reads back only the
      // first byte.
      static_cast<TEdit*>(editor_)->SetMaxLength(1);
      return true;
    case kcBoolean: MakeList(ekBoolean); return true;
    case kcEnum: MakeList(ekEnum); return true;
    default: return false;
  }
}

// The edit starts hidden: the tree sets its bounds before ShowEditor makes it visible. OnChange is
// attached after SetText, so filling in the first text runs no check.
void TXDTEditor::MakeEdit(const std::string& text, bool numeric) {
  auto* edit = new TEdit(nullptr);
  editor_ = edit;
  edit->SetVisible(false);
  edit->SetParent(tree_);
  edit->Font().Assign(tree_->Font());
  edit->SetText(text);
  // The clipboard's keys act on the value being typed, never on the window's cells.
  edit->OwnsClipboardKeys = true;
  edit->OnKeyDown = [this](TObject*, WORD& key, TShiftState shift) { EditorKeyDown(key, shift); };
  if (numeric) edit->OnChange = [this](TObject*) { EditorChange(); };
}

// Booleans and enumerations choose one name, sets check any of their members'.
void TXDTEditor::MakeList(TEditorKind kind) {
  editorKind_ = kind;
  TStrings* items = nullptr;
  if (kind == ekSet) {
    auto* list = new TCheckListBox(nullptr);
    editor_ = list;
    items = &list->Items();
  } else {
    auto* combo = new TComboBox(nullptr);
    combo->SetStyle(csDropDownList);
    editor_ = combo;
    items = &combo->Items();
  }
  editor_->SetVisible(false);
  editor_->SetParent(tree_);
  editor_->Font().Assign(tree_->Font());
  editor_->OnKeyDown = [this](TObject*, WORD& key, TShiftState shift) { EditorKeyDown(key, shift); };
  if (kind == ekBoolean) {
    items->Add("False");
    items->Add("True");
    // False is added first, so the item index equals the truth value; StoreValue relies on the
    // same order.
    static_cast<TComboBox*>(editor_)->SetItemIndex(static_cast<TBaseVar*>(variable_)->GetValue().AsBool() ? 1 : 0);
    return;
  }
  // A set takes its names from its element kind, an enumeration from the variable's own kind.
  const TEnumKind* members = kind == ekSet ? static_cast<TSetVar*>(variable_)->ElemKind()
                                           : static_cast<const TEnumKind*>(variable_->Kind());
  // The item index is the member's ordinal. Contains, SetItemIndex and StoreValue all count on it,
  // so the list must stay in this order.
  for (int i = 0; i < members->Count(); ++i) items->Add(members->GetName(i));
  if (kind == ekSet) {
    auto* list = static_cast<TCheckListBox*>(editor_);
    for (int i = 0; i < members->Count(); ++i) list->SetChecked(i, static_cast<TSetVar*>(variable_)->Contains(i));
  } else {
    static_cast<TComboBox*>(editor_)->SetItemIndex(
        static_cast<int>(static_cast<TBaseVar*>(variable_)->GetValue().AsInt()));
  }
}

void TXDTEditor::StoreValue() {
  if (editorKind_ == ekSet) {
    auto* list = static_cast<TCheckListBox*>(editor_);
    auto* set = static_cast<TSetVar*>(variable_);
    // Passes the state of every member, the unchecked ones too, so that clearing a check takes the
    // member out.
    for (int i = 0; i < list->Items().Count(); ++i) SetVarInclude(*set, i, list->Checked(i));
    return;
  }
  auto& base = static_cast<TBaseVar&>(*variable_);
  const std::string text = editor_->Text();
  switch (editorKind_) {
    case ekString: base.SetValue(TValue::String(text)); break;
    // With nothing selected the index is -1, which stores False.
    case ekBoolean: base.SetValue(TValue::Boolean(static_cast<TComboBox*>(editor_)->ItemIndex() > 0)); break;
    case ekEnum: base.SetValue(TValue::Enum(static_cast<TComboBox*>(editor_)->ItemIndex())); break;
    case ekReal: {
      long double x = 0;
      // If 0.123456 is shown as 0.1235, accepting it untouched keeps 0.123456. Typing the same
      // text again counts as untouched too.
      if (text != shownText_ && TextToReal(text, x)) base.SetValue(TValue::Real(x));
      break;
    }
    case ekInteger: {
      std::int64_t n = 0;
      if (TextToInt(text, n)) base.SetValue(TValue::Integer(n));
      break;
    }
    // An emptied edit stores the zero character.
    case ekChar: base.SetValue(TValue::Char(text.empty() ? '\0' : text[0])); break;
    default: break;
  }
}

TRect TXDTEditor::GetEditorBounds() {
  QASSERT(editor_, "no editor control");
  return editor_->BoundsRect();
}

void TXDTEditor::ForwardMessage(TMessage& message) {
  QASSERT(editor_, "no editor control");
  message.Result = editor_->Perform(message.Msg, message.WParam, message.LParam);
}

// From the cell the tree gave to the Value column's right edge; a check
// list is taller, so that several members show.
void TXDTEditor::SetEditorBounds(TRect r) {
  QASSERT(editor_, "no editor control");
  int left = 0;
  int right = 0;
  tree_->Header().Columns().ColumnHorzExtent(ValueColumn, left, right);
  // The left edge stays the one the tree gave; only the right one comes from the column.
  r.Right = right;
  // A cell 18 pixels high gives a check list of 146.
  if (editorKind_ == ekSet) r.Bottom += SetListExtraHeight;
  editor_->SetBounds(r.Left, r.Top, r.Width(), r.Height());
}

// Up and Down move the tree's focus (which ends the edit), except in a
// check list and in an open drop-down list, which move in their items.
void TXDTEditor::EditorKeyDown(WORD& key, TShiftState shift) {
  QASSERT(editor_, "no editor control");
  // Setting the key to 0 marks it as handled, so the control does not act on it as well.
  switch (key) {
    case VK_RETURN:
      key = 0;
      tree_->AcceptNodeEdit();
      return;
    case VK_ESCAPE:
      key = 0;
      tree_->CancelNodeEdit();
      tree_->SetFocus();
      return;
    case VK_UP:
    case VK_DOWN: {
      // Arrows with a modifier stay with the control, for example to extend a selection.
      if (shift != 0 || editorKind_ == ekSet) return;
      auto* combo = dynamic_cast<TComboBox*>(editor_);
      if (combo && combo->DroppedDown()) return;
      // Posted, not sent: the tree acts on it after this handler has returned, since moving the
      // focus ends the edit this control belongs to. The key is cleared only after it has been
      // passed on.
      PostMessage(tree_->Handle(), WM_KEYDOWN, key, 0);
      key = 0;
      return;
    }
    default: return;
  }
}

// Every kind but integer is read as a real, so this serves numeric edits only, the ones whose
// OnChange is attached.
bool TXDTEditor::TextIsValid() {
  const std::string text = editor_->Text();
  std::int64_t n = 0;
  long double x = 0;
  return editorKind_ == ekInteger ? TextToInt(text, n) : TextToReal(text, x);
}

void TXDTEditor::EditorChange() { editor_->Font().SetColor(TextIsValid() ? clWindowText : clRed); }
