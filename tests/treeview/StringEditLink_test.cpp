// The text tree's own editor over a real Qt edit: keys, focus, sizing,
// Unicode, and its release after the tree is gone.

#include <functional>
#include <map>
#include <utility>

#include <gtest/gtest.h>

#include "tests/toolkit/ToolkitTestSupport.h"
#include "tests/treeview/TreeTestSupport.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/Form.h"
#include "toolkit/qt/SyntheticInput.h"
#include "toolkit/win/ControlMessages.h"
#include "toolkit/win/Keys.h"
#include "toolkit/win/Messages.h"
#include "toolkit/win/Paint.h"
#include "toolkit/win/Window.h"
#include "treeview/DTEdit.h"
#include "treeview/DataStringTree.h"
#include "treeview/StringEditLink.h"

namespace {

// Republishing EditLink lets the fixture fetch the link the tree is editing with and cast it to
// TStringEditLink.
class TLinkTree : public TDataStringTree {
public:
  using TDataStringTree::TDataStringTree;
  using TDataStringTree::EditLink;
};

// Cell texts live in the texts map, not in the tree: OnGetText reads them, OnNewText writes an
// accepted text back and logs it in newTexts, and cancelled counts the edits that were dropped. A
// test drives an edit with StartEdit, Type and Key, then judges it by these records and by
// EditInProgress.
class StringEditLinkTest : public testing::Test {
protected:
  StringEditLinkTest() : form(nullptr), tree(new TLinkTree(&form)), other(new TEdit(&form)) {
    form.SetBounds(0, 0, 520, 260);
    tree->SetParent(&form);
    tree->SetBounds(0, 0, 400, 200);
    other->SetParent(&form);
    other->SetBounds(410, 0, 100, 21);
    for (int width : {100, 150, 100}) tree->Header().Columns().AddColumn().SetWidth(width);
    Include(*tree, toEditable);
    // The key is the node's index with the column. operator[] adds an empty text for a missing
    // key, and a request for a type other than ttNormal leaves text as it came.
    tree->OnGetText = [this](TBaseDataTree*, PDataNode node, TColumnIndex column, TDSTTextType type,
                             std::string& text) {
      if (type == ttNormal) text = texts[{node->Index, column}];
    };
    tree->OnNewText = [this](TBaseDataTree*, PDataNode node, TColumnIndex column, const std::string& text) {
      newTexts.push_back(text);
      texts[{node->Index, column}] = text;
    };
    tree->OnEditCancelled = [this](TBaseDataTree*, PDataNode, TColumnIndex) { ++cancelled; };
    tree->SetRootNodeCount(4);
    rows = AllNodes(*tree);
    // Filled before Show, so the first paint finds the texts. The cells of a row share one text:
    // row 2 reads "r2" in all three columns.
    for (unsigned row = 0; row < 4; ++row)
      for (int column = 0; column < 3; ++column) texts[{row, column}] = "r" + std::to_string(row);
    form.Show();
    ProcessEverything();
  }

  // The checks are EXPECT because gtest's ASSERT macros need a function returning void. The edit
  // belongs to the link, so callers must not delete it, and each new edit needs a fresh call.
  TDTEdit& StartEdit(PDataNode node, TColumnIndex column) {
    EXPECT_TRUE(tree->StartNodeEdit(node, column));
    auto* link = dynamic_cast<TStringEditLink*>(tree->EditLink());
    EXPECT_NE(link, nullptr);
    return *link->Edit();
  }
  // Key hands the control a bare WM_KEYDOWN at once, with no character following it. Type sends
  // text with key code 0 through the synthetic input path and then processes what is pending.
  void Key(TDTEdit& edit, WORD key) { edit.Perform(WM_KEYDOWN, key, 0); }
  void Type(TDTEdit& edit, const std::string& text) {
    SynthesizeKeyStroke(edit.Handle(), 0, text);
    ProcessEverything();
  }

  TForm form;
  TLinkTree* tree;
  TEdit* other;
  std::vector<PDataNode> rows;
  std::map<std::pair<unsigned, TColumnIndex>, std::string> texts;
  std::vector<std::string> newTexts;
  int cancelled = 0;
};

TEST_F(StringEditLinkTest, TheEditorShowsTheCellTextSelectedAndFocused) {
  TDTEdit& edit = StartEdit(rows[1], 1);
  EXPECT_TRUE(edit.Visible());
  EXPECT_EQ(GetWindowText(edit.Handle()), "r1");
  // Two is the whole length of "r1". Because everything is selected, the first typed character
  // replaces the old text, which is why later tests expect "kept" and not "r1kept".
  EXPECT_EQ(edit.SelLength(), 2);
  EXPECT_TRUE(edit.Focused());
  EXPECT_EQ(edit.Parent(), tree);
  const DWORD style = static_cast<DWORD>(GetWindowLongPtr(edit.Handle(), GWL_STYLE));
  // The edit is a multi-line control even for a single-line node; ES_AUTOHSCROLL is what stops it
  // from wrapping.
  EXPECT_TRUE(style & ES_MULTILINE);
  EXPECT_TRUE(style & ES_AUTOHSCROLL) << "a single-line node edits one unwrapped line";
  EXPECT_FALSE(style & WS_VSCROLL);
  EXPECT_TRUE(style & WS_BORDER);
}

TEST_F(StringEditLinkTest, EscapeCancelsAndEnterWithoutAChangeStoresNothing) {
  TDTEdit& edit = StartEdit(rows[0], 1);
  // Typing first gives Escape a real change to discard.
  Type(edit, "x");
  Key(edit, VK_ESCAPE);
  EXPECT_FALSE(tree->EditInProgress());
  EXPECT_EQ(cancelled, 1);
  EXPECT_TRUE(newTexts.empty());
  EXPECT_EQ(tree->CellText(rows[0], 1), "r0");
  EXPECT_TRUE(tree->Focused()) << "the focus goes back to the tree";

  int edited = 0;
  // OnEdited reports that the edit ended normally, so it fires once here although OnNewText is
  // never called for the untouched text.
  tree->OnEdited = [&](TBaseDataTree*, PDataNode, TColumnIndex) { ++edited; };
  TDTEdit& again = StartEdit(rows[0], 1);
  Key(again, VK_RETURN);
  EXPECT_FALSE(tree->EditInProgress());
  EXPECT_EQ(edited, 1);
  EXPECT_TRUE(newTexts.empty());
  ProcessEverything();
}

TEST_F(StringEditLinkTest, TypedUnicodeReachesOnNewTextUnchanged) {
  TDTEdit& edit = StartEdit(rows[2], 1);
  // The literal is split before "e" because a hex escape takes every hex digit that follows, and
  // "\x9Fe" would be one escape. The text mixes UTF-8 sequences of one to four bytes.
  const std::string typed = "Gr\xC3\xBC\xC3\x9F" "e, \xE4\xB8\x96\xE7\x95\x8C \xF0\x9F\x98\x80";
  Type(edit, typed);
  Key(edit, VK_RETURN);
  ASSERT_EQ(newTexts.size(), 1u);
  EXPECT_EQ(newTexts[0], typed);
  EXPECT_EQ(tree->CellText(rows[2], 1), typed);
  ProcessEverything();
}

TEST_F(StringEditLinkTest, LeavingTheEditorStoresOrCancelsByTheOption) {
  TDTEdit& edit = StartEdit(rows[1], 0);
  Type(edit, "kept");
  other->SetFocus();
  ProcessEverything();
  EXPECT_FALSE(tree->EditInProgress());
  EXPECT_EQ(newTexts, std::vector<std::string>{"kept"});

  // With no string options set, the same loss of focus that stored "kept" now cancels: newTexts
  // stays at one entry and cancelled rises to 1.
  tree->TreeOptions().SetStringOptions({});
  TDTEdit& second = StartEdit(rows[1], 2);
  Type(second, "dropped");
  other->SetFocus();
  ProcessEverything();
  EXPECT_FALSE(tree->EditInProgress());
  EXPECT_EQ(newTexts.size(), 1u);
  EXPECT_EQ(cancelled, 1);
}

TEST_F(StringEditLinkTest, NarrowCellsGetThirtyPixelsGrowingAwayFromTheAlignment) {
  // The minimum goes down first, so that it cannot hold the column above the 20 pixels set next.
  tree->Header().Columns().ColumnAt(1).SetMinWidth(10);
  tree->Header().Columns().ColumnAt(1).SetWidth(20);
  // An empty text keeps the fit-to-text sizing from widening the editor, leaving the 30-pixel
  // floor as what decides.
  texts[{0, 1}] = "";
  TDTEdit& edit = StartEdit(rows[0], 1);
  EXPECT_EQ(edit.Width(), 30);
  const int left = edit.Left();
  tree->CancelNodeEdit();
  tree->Header().Columns().ColumnAt(1).SetAlignment(taRightJustify);
  TDTEdit& right = StartEdit(rows[0], 1);
  EXPECT_EQ(right.Width(), 30);
  EXPECT_LT(right.Left(), left) << "a right-aligned editor grows to the left";
  // The right edge is the fixed one: a 30-pixel editor on a 20-pixel column starts further left
  // instead of reaching past the column's right side.
  EXPECT_EQ(right.Left() + right.Width(), tree->NodeDisplayRect(rows[0], 1, true, true).Right);
}

TEST_F(StringEditLinkTest, ASingleLineEditorFitsItsText) {
  TDTEdit& edit = StartEdit(rows[3], 1);
  const int start = edit.Width();
  Type(edit, "a much longer text than before");
  const int grown = edit.Width();
  EXPECT_GT(grown, start);
  EXPECT_EQ(edit.Left(), tree->NodeDisplayRect(rows[3], 1, true, true).Left) << "left-aligned: the left edge stays";
  // Clearing the pending update region first means that whatever GetUpdateRect reports below comes
  // from the shrinking editor.
  ValidateRect(tree->Handle(), nullptr);
  // Ten of the 30 typed characters go, leaving "a much longer text t". Messages are not processed
  // here, since a paint would empty the update region before it is read.
  for (int i = 0; i < 10; ++i) SynthesizeKeyStroke(edit.Handle(), VK_BACK, "\b");
  EXPECT_LT(edit.Width(), grown);
  TRect update;
  EXPECT_TRUE(GetUpdateRect(tree->Handle(), &update, false)) << "the uncovered cell is painted again";
  EXPECT_GE(update.Right, edit.Left() + grown - 1);
  EXPECT_TRUE(tree->EditInProgress());
  tree->CancelNodeEdit();
}

TEST_F(StringEditLinkTest, InAMultiLineNodeEnterBreaksTheLineAndCtrlEnterAccepts) {
  // Set before the edit starts, because the editor takes its wrapping and scroll bar from the
  // node.
  rows[1]->Include(nsMultiline);
  TDTEdit& edit = StartEdit(rows[1], 1);
  const DWORD style = static_cast<DWORD>(GetWindowLongPtr(edit.Handle(), GWL_STYLE));
  EXPECT_TRUE(style & WS_VSCROLL);
  EXPECT_FALSE(style & ES_AUTOHSCROLL) << "the text wraps";
  Type(edit, "one");
  SynthesizeKeyStroke(edit.Handle(), VK_RETURN, "\r");
  Type(edit, "two");
  EXPECT_TRUE(tree->EditInProgress());
  // The second modifier flag is Ctrl. The accepted text has no trailing break, so this Enter ends
  // the edit without typing anything, and the earlier "\r" is stored as a single "\n".
  SynthesizeKeyStroke(edit.Handle(), VK_RETURN, "\n", {false, true, false});
  ProcessEverything();
  EXPECT_FALSE(tree->EditInProgress());
  ASSERT_EQ(newTexts.size(), 1u);
  EXPECT_EQ(newTexts[0], "one\ntwo");
}

TEST_F(StringEditLinkTest, UpAndDownMoveTheCaretInOneLine) {
  TDTEdit& edit = StartEdit(rows[0], 1);
  // This puts the caret between "r" and "0". Down moves it to 2, the end, and two Ups bring it
  // back through 1 to 0.
  edit.SetSelStart(1);
  Key(edit, VK_DOWN);
  EXPECT_EQ(edit.SelStart(), 2);
  Key(edit, VK_UP);
  Key(edit, VK_UP);
  EXPECT_EQ(edit.SelStart(), 0);
  EXPECT_TRUE(tree->EditInProgress());
  // The arrows stayed in the editor; had the tree handled them, the focus would have left the
  // first row.
  EXPECT_EQ(tree->FocusedNode(), rows[0]);
  tree->CancelNodeEdit();
}

TEST_F(StringEditLinkTest, TheEditReadsAndAlignsAsItsColumn) {
  tree->Header().Columns().ColumnAt(2).SetBiDiMode(bdRightToLeft);
  TDTEdit& edit = StartEdit(rows[0], 2);
  EXPECT_TRUE(GetWindowLongPtr(edit.Handle(), GWL_EXSTYLE) & WS_EX_RTLREADING);
  EXPECT_TRUE(GetWindowLongPtr(edit.Handle(), GWL_STYLE) & ES_RIGHT) << "left-justified text mirrors to the right";
  tree->CancelNodeEdit();
}

TEST_F(StringEditLinkTest, TabAndEscapeCharactersNeverType) {
  TDTEdit& edit = StartEdit(rows[0], 1);
  // The whole "r0" is selected, so a character that got through would replace it and show up in
  // the text below.
  edit.Perform(WM_CHAR, '\t', 0);
  edit.Perform(WM_CHAR, 0x1B, 0);
  EXPECT_EQ(GetWindowText(edit.Handle()), "r0");
  // Asking for all keys is how a control gets Tab, Enter and Escape before dialog navigation uses
  // them.
  EXPECT_EQ(edit.Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, DLGC_WANTALLKEYS);
  tree->CancelNodeEdit();
}

TEST_F(StringEditLinkTest, ACommittedTextResortsTheTreeSoundly) {
  tree->OnCompareNodes = [this](TBaseDataTree*, PDataNode a, PDataNode b, TColumnIndex column, int& result) {
    result = texts[{a->Index, column}].compare(texts[{b->Index, column}]);
  };
  // The sort runs inside OnEdited, so the nodes are relinked while the tree is still finishing the
  // edit.
  tree->OnEdited = [](TBaseDataTree* sender, PDataNode, TColumnIndex column) {
    sender->SortWholeTree(column, sdAscending);
  };
  // The rows read "b", "c", "d" and "e"; turning the last into "a" must bring it to the front.
  for (unsigned row = 0; row < 4; ++row) texts[{row, 0}] = std::string(1, static_cast<char>('b' + row));
  TDTEdit& edit = StartEdit(rows[3], 0);
  Type(edit, "a");
  Key(edit, VK_RETURN);
  EXPECT_EQ(newTexts, std::vector<std::string>{"a"});
  EXPECT_EQ(tree->FirstRootNode(), rows[3]) << "the new text sorts first";
  EXPECT_EQ(tree->FocusedNode(), rows[3]);
  CheckTree(*tree);
  ProcessEverything();
}

TEST_F(StringEditLinkTest, ANodeOutOfViewIsScrolledToAndEdited) {
  tree->SetRootNodeCount(40);
  rows = AllNodes(*tree);
  tree->FocusNodeAndColumn(rows[35], 1);
  // Scrolling back to the top leaves the focused row 35 out of view, so F2 has to scroll before it
  // can edit.
  tree->SetVertOffset(0);
  tree->Perform(WM_KEYDOWN, VK_F2, 0);
  ASSERT_TRUE(tree->EditInProgress());
  EXPECT_LT(tree->OffsetY(), 0);
  TDTEdit& edit = *dynamic_cast<TStringEditLink*>(tree->EditLink())->Edit();
  EXPECT_EQ(edit.Top(), tree->NodeDisplayRect(rows[35], 1, true).Top);
  tree->CancelNodeEdit();
}

// However the view scrolls away from the edited row, the edit ends with
// what was typed, as a click elsewhere in the tree ends it: nothing typed
// later goes into a cell out of sight. A row still wholly shown keeps it.
TEST_F(StringEditLinkTest, AnEditWhoseRowScrollsOutOfSightEndsTakingItsText) {
  tree->SetRootNodeCount(40);
  rows = AllNodes(*tree);
  const int rowTop = tree->NodeDisplayRect(rows[1], 1, false).Top;
  const std::pair<const char*, std::function<void()>> scrolls[] = {
      {"a wheel notch", [&] { tree->Perform(WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0); }},
      {"a page on the scroll bar", [&] { tree->Perform(WM_VSCROLL, SB_PAGEDOWN, 0); }},
      {"the bar's bottom", [&] { tree->Perform(WM_VSCROLL, SB_BOTTOM, 0); }},
      {"one pixel too far", [&] { tree->SetVertOffset(-rowTop - 1); }},
  };
  for (const auto& [how, scroll] : scrolls) {
    tree->SetVertOffset(0);
    newTexts.clear();
    // From the second pass on the cell already holds "typed", stored by OnNewText. Typing it again
    // still counts as a change and is reported.
    TDTEdit& edit = StartEdit(rows[1], 1);
    Type(edit, "typed");
    scroll();
    ProcessEverything();
    EXPECT_FALSE(tree->EditInProgress()) << how;
    EXPECT_EQ(newTexts, std::vector<std::string>{"typed"}) << how;
  }

  tree->SetVertOffset(0);
  StartEdit(rows[1], 1);
  tree->SetVertOffset(-rowTop);
  EXPECT_TRUE(tree->EditInProgress()) << "the row still shows whole";
  tree->CancelNodeEdit();
}

TEST_F(StringEditLinkTest, DestroyingTheTreeWhileEditingReleasesTheEdit) {
  StartEdit(rows[0], 1);
  // Reading the cell from inside the handler shows that node, column and text are still usable
  // while the tree is being destroyed.
  tree->OnEditCancelled = [this](TBaseDataTree* sender, PDataNode node, TColumnIndex column) {
    ++cancelled;
    EXPECT_EQ(static_cast<TCustomDataStringTree*>(sender)->CellText(node, column), "r0") << "the tree is still whole";
  };
  delete tree;
  tree = nullptr;
  // Messages still queued for the tree or its edit are handled now, after both should be out of
  // use.
  ProcessEverything();
  EXPECT_TRUE(newTexts.empty()) << "the tree's end cancels the edit";
  EXPECT_EQ(cancelled, 1);
}

}  // namespace
