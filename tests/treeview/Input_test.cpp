// Keys, mouse buttons, the wheel and the scroll bars, driven by messages.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <utility>

#include "tests/treeview/TreeTestSupport.h"
#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Menus.h"
#include "toolkit/qt/Screenshot.h"
#include "toolkit/qt/SyntheticInput.h"
#include "runtime/Help.h"
#include "toolkit/win/Input.h"
#include "toolkit/win/Keys.h"
#include "treeview/DTHeader.h"
#include "treeview/DataTreeColumns.h"
#include "treeview/DataTreeOptions.h"
#include "treeview/ScrollBarOptions.h"

namespace {

// A tree whose client holds exactly five rows of 18 pixels.
class InputTest : public testing::Test {
protected:
  // The tree is placed 90 pixels high with 20 top-level rows, so 90 / 18 = 5 rows show at a time.
  // The scroll bar option is set first to the vertical bar alone, so no horizontal bar takes
  // height from those five rows.
  InputTest() : form(nullptr) {
    tree.ScrollBarOptions().SetScrollBars(ssVertical);
    rows = PlaceTree(form, tree, 90, 20);
  }
  // The key state behind SetKeyDown lives outside the fixture, so Shift and Ctrl are let go here,
  // or a modifier left down would reach the next test. The tree leaves the form while both objects
  // still exist.
  ~InputTest() override {
    for (WORD key : {VK_SHIFT, VK_CONTROL}) SetKeyDown(key, false);
    tree.SetParent(nullptr);
  }

  // Sends one WM_KEYDOWN straight to the tree, whatever has the focus. The message carries no
  // modifiers, so those are put into the key state around the call and released only after the
  // handler has returned. No WM_KEYUP or character follows.
  void Key(WORD key, std::initializer_list<WORD> held = {}) {
    for (WORD modifier : held) SetKeyDown(modifier, true);
    tree.Perform(WM_KEYDOWN, key, 0);
    for (WORD modifier : held) SetKeyDown(modifier, false);
  }
  // The point is in client pixels: with nothing scrolled, visible row r has its middle at y = r *
  // 18 + 9. Modifiers travel as MK_ flags in the message here, not through the key state that Key
  // uses.
  void Click(int x, int y, WPARAM keys = 0) {
    tree.Perform(WM_LBUTTONDOWN, keys, MAKELPARAM(x, y));
    tree.Perform(WM_LBUTTONUP, keys, MAKELPARAM(x, y));
  }

  // Declared before the tree, so it is destroyed after it.
  TForm form;
  TTestTree tree;
  // The top-level nodes from the top. An index equals the visible row only while nothing above it
  // is expanded and the view is not scrolled.
  std::vector<PDataNode> rows;
};

// Five rows fit, and a page moves the focus by one row less, 4: from 1 to 5, on to 9, and back to
// 5.
TEST_F(InputTest, PagesWalkOneClientHeight) {
  ASSERT_EQ(tree.ClientHeight(), 90);
  tree.SetFocusedNode(rows[1]);
  Key(VK_NEXT);
  EXPECT_EQ(tree.FocusedNode(), rows[5]);
  Key(VK_NEXT);
  EXPECT_EQ(tree.FocusedNode(), rows[9]);
  Key(VK_PRIOR);
  EXPECT_EQ(tree.FocusedNode(), rows[5]);
  EXPECT_EQ(tree.SortedSelection(false), TNodeArray{rows[5]}) << "the focus carries the selection";
  CheckTree(tree);
}

// Right on a folded node opens it and leaves the focus; Right on an open one steps to its first
// child. Left mirrors this: from the child to its parent, then it folds the parent.
TEST_F(InputTest, LeftAndRightFoldAndWalkTheLevels) {
  const PDataNode child = tree.AppendChildNode(rows[0]);
  tree.SetFocusedNode(rows[0]);
  Key(VK_RIGHT);
  EXPECT_TRUE(rows[0]->Has(nsExpanded));
  Key(VK_RIGHT);
  EXPECT_EQ(tree.FocusedNode(), child);
  Key(VK_LEFT);
  EXPECT_EQ(tree.FocusedNode(), rows[0]);
  Key(VK_LEFT);
  EXPECT_FALSE(rows[0]->Has(nsExpanded));
  CheckTree(tree);
}

// The plain Down from row 2 lands on row 3 and makes it the anchor. Two Shift+Downs stretch the
// selection to 3..5, and Shift+Up takes back row 5 while the anchor stays. The focus is then on
// row 4, so the last plain Down selects row 5 alone.
TEST_F(InputTest, ShiftArrowsExtendAndShrinkAroundTheAnchor) {
  Include(tree, toMultiSelect);
  tree.SetFocusedNode(rows[2]);
  Key(VK_DOWN);
  Key(VK_DOWN, {VK_SHIFT});
  Key(VK_DOWN, {VK_SHIFT});
  EXPECT_EQ(tree.SortedSelection(false), (TNodeArray{rows[3], rows[4], rows[5]}));
  Key(VK_UP, {VK_SHIFT});
  EXPECT_EQ(tree.SortedSelection(false), (TNodeArray{rows[3], rows[4]}));
  Key(VK_DOWN);
  EXPECT_EQ(tree.SortedSelection(false), TNodeArray{rows[5]}) << "a plain key leaves one node selected";
  CheckTree(tree);
}

// Row 15 starts at 15 * 18 = 270 pixels, far below the 90 in view. An offset of 0 therefore leaves
// the focused row out of sight, which shows that the view and the focus move apart.
TEST_F(InputTest, CtrlHomeScrollsWithoutMovingTheFocus) {
  tree.SetFocusedNode(rows[15]);
  Key(VK_HOME, {VK_CONTROL});
  EXPECT_EQ(tree.FocusedNode(), rows[15]);
  EXPECT_EQ(tree.OffsetY(), 0);
}

TEST_F(InputTest, KeypadKeysAndSelectAll) {
  tree.SetNodeChildCount(rows[0], 2);
  // Each of the two children gets two of its own, so the subtree below row 0 has 2 + 4 = 6 nodes
  // on two levels. Multiply has to open both levels to reach 26 visible rows.
  for (PDataNode child = rows[0]->FirstChild; child; child = child->NextSibling) tree.SetNodeChildCount(child, 2);
  tree.SetFocusedNode(rows[0]);
  Key(VK_MULTIPLY);
  EXPECT_EQ(tree.VisibleCount(), 20u + 2u + 4u);
  Key(VK_DIVIDE);
  EXPECT_EQ(tree.VisibleCount(), 20u);
  // Neither setting the focus from code nor the fold keys selected anything, so the count is still
  // 0 when Ctrl+A is refused.
  Key('A', {VK_CONTROL});
  EXPECT_EQ(tree.SelectionCount(), 0) << "only with toMultiSelect";
  Include(tree, toMultiSelect);
  Key('A', {VK_CONTROL});
  // The subtree is folded again at this point, so select all takes the 20 visible rows and leaves
  // out the 6 hidden nodes.
  EXPECT_EQ(tree.SelectionCount(), 20);
  CheckTree(tree);
}

// The sign keys of the main keyboard reach the tree as the characters they type.
TEST_F(InputTest, TypedSignsActAsTheKeypadKeys) {
  // One child with children of its own tells the two signs apart: + opens one level and shows 20 +
  // 2 = 22 rows, while * opens both and shows 24.
  tree.SetNodeChildCount(rows[0], 2);
  tree.SetNodeChildCount(rows[0]->FirstChild, 2);
  tree.SetFocusedNode(rows[0]);
  // InjectKey names no window, so the tree must have the focus for the keys to reach it.
  SetFocus(tree.Handle());
  InjectKey(VK_OEM_PLUS, true, false, U"+", {});
  EXPECT_EQ(tree.VisibleCount(), 22u) << "+ expands the focused node";
  InjectKey(VK_OEM_MINUS, true, false, U"-", {});
  EXPECT_EQ(tree.VisibleCount(), 20u) << "- collapses it";
  InjectKey('8', true, false, U"*", {.Shift = true});
  EXPECT_EQ(tree.VisibleCount(), 24u) << "* expands the whole subtree";
  InjectKey(VK_OEM_2, true, false, U"/", {});
  EXPECT_EQ(tree.VisibleCount(), 20u) << "/ collapses it";
  // The same key code as in the first stroke, with another character. The count stays at 20, so it
  // is the typed character that decides and not the key.
  InjectKey(VK_OEM_PLUS, true, false, U"=", {});
  EXPECT_EQ(tree.VisibleCount(), 20u) << "the key's own sign does not count";
  EXPECT_TRUE(KeyDownCharacters().empty()) << "outside a key message nothing is typed";
  CheckTree(tree);
}

// F1 asks the focused node, then its parents, then the controls for a help context.
TEST_F(InputTest, F1OpensTheHelpOfTheFocusedNode) {
  struct TViewer : IHelpViewer {
    void ShowPage(const std::string& address) override { Shown.push_back(address); }
    void ShowIndex(const std::vector<THelpKeyword>&, std::size_t) override {}
    std::vector<std::string> Shown;
  } viewer;
  // The viewer is a local object known elsewhere by its address, so it has to be unset before the
  // test ends.
  SetHelpViewer(&viewer);
  const PDataNode child = tree.AppendChildNode(rows[3]);
  tree.SetFocusedNode(child);
  std::vector<PDataNode> asked;
  // Leaving context untouched means that the node has none and the question goes on to its parent.
  // Here the child gives no answer and rows[3] gives 1020.
  tree.OnGetHelpContext = [&](TBaseDataTree*, PDataNode node, TColumnIndex column, int& context) {
    EXPECT_EQ(column, 0);
    asked.push_back(node);
    if (node == rows[3]) context = 1020;
  };
  Key(VK_F1);
  EXPECT_EQ(asked, (TNodeArray{child, rows[3]})) << "the walk stops at the first context";
  EXPECT_EQ(viewer.Shown.size(), 1u);
  tree.OnGetHelpContext = nullptr;
  Key(VK_F1);
  EXPECT_EQ(viewer.Shown.size(), 1u) << "no context anywhere: no help";
  // With the handler gone no node has a context, so the search leaves the tree and finds the 7 of
  // the form, its parent control.
  form.HelpContext = 7;
  Key(VK_F1);
  EXPECT_EQ(viewer.Shown.size(), 2u) << "the parent control's context serves";
  SetHelpViewer(nullptr);
}

// A Ctrl click on a node that may be dragged waits for the release before it toggles.
TEST_F(InputTest, CtrlClickOnADraggableNodeTogglesOnTheRelease) {
  // The two full-row options let x = 100 count as a hit on the row for both selecting and
  // dragging, and the handler below allows a drag for any node.
  Include(tree, toMultiSelect);
  Include(tree, toFullRowSelect);
  Include(tree, toFullRowDrag);
  tree.OnDragAllowed = [](TBaseDataTree*, PDataNode, TColumnIndex, bool& allowed) { allowed = true; };
  Click(100, 9);
  // The y of 2 * 18 + 9 = 45 is the middle of row 2. The press alone must leave the selection as
  // it was, because it could still turn into a drag; the toggle is only noted in the tree's state
  // until the button comes up.
  tree.Perform(WM_LBUTTONDOWN, MK_CONTROL, MAKELPARAM(100, 2 * 18 + 9));
  EXPECT_EQ(tree.SortedSelection(false), TNodeArray{rows[0]}) << "nothing toggled while a drag may start";
  EXPECT_TRUE(tree.TreeStates().Contains(tsToggleFocusedSelection));
  tree.Perform(WM_LBUTTONUP, MK_CONTROL, MAKELPARAM(100, 2 * 18 + 9));
  EXPECT_EQ(tree.SortedSelection(false), (TNodeArray{rows[0], rows[2]}));
  EXPECT_FALSE(tree.TreeStates().Contains(tsToggleFocusedSelection));
  Click(100, 2 * 18 + 9, MK_CONTROL);
  EXPECT_EQ(tree.SortedSelection(false), TNodeArray{rows[0]}) << "the second Ctrl click toggles it off";
  // Pressed on row 3 at y = 63 and released on row 4 at y = 81: the pending toggle is dropped, for
  // neither row.
  tree.Perform(WM_LBUTTONDOWN, MK_CONTROL, MAKELPARAM(100, 3 * 18 + 9));
  tree.Perform(WM_LBUTTONUP, MK_CONTROL, MAKELPARAM(100, 4 * 18 + 9));
  EXPECT_EQ(tree.SortedSelection(false), TNodeArray{rows[0]}) << "a release on another row toggles nothing";
  CheckTree(tree);
}

// Two handlers can stop a key: OnKeyDown by setting the key to 0, and OnKeyAction by clearing
// doDefault. Down would otherwise move the focus from row 2 to row 3.
TEST_F(InputTest, SwallowedOrRefusedKeysDoNothing) {
  tree.SetFocusedNode(rows[2]);
  tree.OnKeyDown = [](TObject*, WORD& key, TShiftState) { key = 0; };
  Key(VK_DOWN);
  EXPECT_EQ(tree.FocusedNode(), rows[2]);
  tree.OnKeyDown = nullptr;
  tree.OnKeyAction = [](TBaseDataTree*, WORD&, TShiftState&, bool& doDefault) { doDefault = false; };
  Key(VK_DOWN);
  EXPECT_EQ(tree.FocusedNode(), rows[2]);
  // Compared as a whole, so the answer must not contain DLGC_WANTTAB either: with the options set
  // here the tree does not claim the Tab key.
  EXPECT_EQ(tree.Perform(WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTCHARS);
}

// Three columns of 96, 192 and 96 pixels in a client less than 200 pixels wide.
class ColumnKeysTest : public InputTest {
protected:
  // The base constructor has already placed the tree. The columns begin at 0, 96 and 288 and end
  // at 384. toExtendedFocus lets the focus rest on a single cell, and the tests start from row 0,
  // column 0.
  ColumnKeysTest() {
    TDataTreeColumns& columns = tree.Header().Columns();
    for (int width : {96, 192, 96}) columns.AddColumn().SetWidth(width);
    tree.Header().SetOptions(tree.Header().Options() + TDTHeaderOptions{hoVisible});
    Include(tree, toExtendedFocus);
    tree.FocusNodeAndColumn(rows[0], 0);
  }
  // OnFocusChanging refuses the columns named.
  void Refuse(std::set<TColumnIndex> refused) {
    // The set is captured by value because the handler outlives this call. A further call replaces
    // the handler, so refusals do not add up: after Refuse({0}), Refuse({2}) accepts column 0
    // again.
    tree.OnFocusChanging = [refused](TBaseDataTree*, PDataNode, PDataNode, TColumnIndex, TColumnIndex column,
                                     bool& allowed) { allowed = !refused.contains(column); };
  }
  // Node and column as one value, so that a test compares both halves of the focus at once.
  std::pair<PDataNode, TColumnIndex> Focus() const { return {tree.FocusedNode(), tree.FocusedColumn()}; }
};

TEST_F(ColumnKeysTest, TabWalksTheCellsRowByRowAndSkipsRefusedColumns) {
  // From cell (0, 0), Tab visits columns 1 and 2 and then wraps to column 0 of the next row.
  const std::pair<PDataNode, TColumnIndex> expected[] = {{rows[0], 1}, {rows[0], 2}, {rows[1], 0}};
  for (const auto& cell : expected) {
    Key(VK_TAB);
    EXPECT_EQ(Focus(), cell);
  }
  Key(VK_TAB, {VK_SHIFT});
  EXPECT_EQ(Focus(), std::make_pair(rows[0], TColumnIndex{2})) << "Shift+Tab goes back into the row before";
  Refuse({0});
  // The focus stands on row 0, column 2. The next cell would be row 1, column 0, which is refused,
  // so Tab goes on to column 1 in the same keystroke.
  Key(VK_TAB);
  EXPECT_EQ(Focus(), std::make_pair(rows[1], TColumnIndex{1})) << "the refused first column is passed";
  // With column 0 refused and column 2 hidden, column 1 is the one stop left in a row, so Tab goes
  // from row 1 straight to row 2.
  tree.Header().Columns().ColumnAt(2).SetOptions(tree.Header().Columns().ColumnAt(2).Options() - TDTColumnOptions{coVisible});
  Key(VK_TAB);
  EXPECT_EQ(Focus(), std::make_pair(rows[2], TColumnIndex{1})) << "hidden columns are no stops";
  CheckTree(tree);
}

TEST_F(ColumnKeysTest, HomeAndEndTakeTheFirstAcceptedColumn) {
  tree.SetFocusedNode(rows[7]);
  // With no column to accept the focus, neither key may move the node or scroll sideways, not even
  // Ctrl+End, which would otherwise change the row as well.
  Refuse({0, 1, 2});
  Key(VK_HOME);
  Key(VK_END, {VK_CONTROL});
  EXPECT_EQ(Focus(), std::make_pair(rows[7], TColumnIndex{0})) << "every column refused: nothing happens";
  EXPECT_EQ(tree.OffsetX(), 0);
  // End looks for a column from the right: 2 is refused, so it settles on 1. The row stays at 7
  // because toGridExtensions is set and Ctrl is not held.
  Refuse({2});
  Include(tree, toGridExtensions);
  Key(VK_END);
  EXPECT_EQ(Focus(), std::make_pair(rows[7], TColumnIndex{1})) << "grid extensions: End moves the column only";
  // Home looks from the left, passes the refused column 0 and takes 1; Ctrl adds the jump from row
  // 7 to row 0.
  Refuse({0});
  Key(VK_HOME, {VK_CONTROL});
  EXPECT_EQ(Focus(), std::make_pair(rows[0], TColumnIndex{1})) << "with Ctrl the first node too";
  CheckTree(tree);
}

TEST_F(ColumnKeysTest, AFocusedColumnOutsideTheWindowScrollsIntoView) {
  const int width = tree.ClientWidth();
  // The test needs column 2 to start wholly out of view. In a client of 288 pixels or more, part
  // of it would show without any scrolling.
  ASSERT_LT(width, 288) << "column 2 spans 288 to 384 of the tree";
  tree.FocusNodeAndColumn(rows[1], 2);
  // The rectangle is in client coordinates with the scroll offset already applied, so both of its
  // edges must fall between 0 and the client width. Offsets grow negative as the view moves right.
  const TRect cell = tree.NodeDisplayRect(rows[1], 2, false);
  EXPECT_GE(cell.Left, 0);
  EXPECT_LE(cell.Right, width);
  EXPECT_LT(tree.OffsetX(), 0);
  tree.FocusNodeAndColumn(rows[1], 0);
  EXPECT_EQ(tree.OffsetX(), 0) << "and back for column 0";
}

TEST_F(InputTest, WheelAndScrollBars) {
  // One notch towards the user is -120 in the high word. Offsets are negative downwards, so three
  // rows of 18 pixels give -54.
  tree.Perform(WM_MOUSEWHEEL, MAKEWPARAM(0, -120), 0);
  EXPECT_EQ(tree.OffsetY(), -3 * 18) << "three lines per notch";
  // A line step of the bar is 20 pixels and not a row's 18, which takes the offset from -54 to
  // -74. The page below adds a client height of 90, giving -164.
  tree.Perform(WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(tree.OffsetY(), -3 * 18 - 20);
  tree.Perform(WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(tree.OffsetY(), -3 * 18 - 20 - 90);
  // All rows together are 20 * 18 = 360 pixels high, and the last page begins 90 above their end,
  // so the offset stops at -270.
  tree.Perform(WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(tree.OffsetY(), 90 - 20 * 18) << "the last page, clamped";
  tree.Perform(WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(tree.OffsetY(), 0);
  CheckTree(tree);
}

TEST_F(InputTest, ClicksSelectFocusAndToggle) {
  Include(tree, toMultiSelect);
  Include(tree, toFullRowSelect);
  // Once row 0 is expanded, this child takes visible row 1 and the top-level nodes after it move
  // down by one. That is why a click on visible row 2 finds rows[1], and one on row 4 finds
  // rows[3].
  tree.AppendChildNode(rows[0]);
  const int indent = static_cast<int>(tree.Indent());
  // Half an indent from the left is where the expand button of a top-level node is hit.
  Click(indent / 2, 9);
  EXPECT_TRUE(rows[0]->Has(nsExpanded)) << "the button toggles";
  EXPECT_EQ(tree.SelectionCount(), 0) << "and selects nothing";
  EXPECT_EQ(tree.FocusedNode(), nullptr);
  Click(100, 2 * 18 + 9);
  EXPECT_EQ(tree.FocusedNode(), rows[1]);
  EXPECT_EQ(tree.SortedSelection(false), TNodeArray{rows[1]});
  Click(100, 4 * 18 + 9, MK_CONTROL);
  EXPECT_EQ(tree.SortedSelection(false), (TNodeArray{rows[1], rows[3]}));
  Click(100, 4 * 18 + 9, MK_CONTROL);
  EXPECT_EQ(tree.SortedSelection(false), TNodeArray{rows[1]}) << "Ctrl toggles";
  // The last Ctrl click took rows[3] out of the selection and still left the anchor there. Shift
  // on rows[2] therefore selects rows[2] and rows[3] and drops rows[1].
  Click(100, 3 * 18 + 9, MK_SHIFT);
  EXPECT_EQ(tree.SortedSelection(false), (TNodeArray{rows[2], rows[3]})) << "Shift selects from the anchor Ctrl set";
  // The point is on rows[0], so a right click that did select would move the focus away from
  // rows[2].
  tree.Perform(WM_RBUTTONDOWN, 0, MAKELPARAM(100, 9));
  tree.Perform(WM_RBUTTONUP, 0, MAKELPARAM(100, 9));
  EXPECT_EQ(tree.FocusedNode(), rows[2]) << "without toRightClickSelect a right click changes nothing";
  CheckTree(tree);
}

TEST_F(InputTest, DoubleClickTogglesWholeRows) {
  // With full-row selection x = 150 counts as a hit on row 0, although it is away from the button.
  Include(tree, toFullRowSelect);
  tree.AppendChildNode(rows[0]);
  tree.Perform(WM_LBUTTONDBLCLK, 0, MAKELPARAM(150, 9));
  EXPECT_TRUE(rows[0]->Has(nsExpanded));
  CheckTree(tree);
}

// A double click of these buttons counts only when the button may select, by toMiddleClickSelect
// and toRightClickSelect. Once allowed, the middle one opens row 0 and the right one folds it
// again.
TEST_F(InputTest, MiddleAndRightDoubleClicksToggleOnlyWhenTheyMaySelect) {
  Include(tree, toFullRowSelect);
  Include(tree, toToggleOnDblClick);
  tree.AppendChildNode(rows[0]);
  tree.Perform(WM_MBUTTONDBLCLK, 0, MAKELPARAM(150, 9));
  tree.Perform(WM_RBUTTONDBLCLK, 0, MAKELPARAM(150, 9));
  EXPECT_FALSE(rows[0]->Has(nsExpanded));
  Include(tree, toMiddleClickSelect);
  tree.Perform(WM_MBUTTONDBLCLK, 0, MAKELPARAM(150, 9));
  EXPECT_TRUE(rows[0]->Has(nsExpanded));
  Include(tree, toRightClickSelect);
  tree.Perform(WM_RBUTTONDBLCLK, 0, MAKELPARAM(150, 9));
  EXPECT_FALSE(rows[0]->Has(nsExpanded));
  // The states that mark a double click in progress must not outlast its message.
  EXPECT_FALSE(tree.TreeStates().Contains(tsMiddleDblClick) || tree.TreeStates().Contains(tsRightDblClick));
  CheckTree(tree);
}

// The handler is told of changes and not of moves: the second move stays within row 0 and is
// silent, the third at y = 30 enters row 1, and the second leave finds no hot node left to report.
TEST_F(InputTest, HotNodeFollowsTheMouseAndLeavesWithIt) {
  Include(tree, toFullRowSelect);
  std::vector<std::pair<PDataNode, PDataNode>> told;
  tree.OnHotChange = [&](TBaseDataTree*, PDataNode oldNode, PDataNode newNode) { told.emplace_back(oldNode, newNode); };
  tree.Perform(WM_MOUSEMOVE, 0, MAKELPARAM(50, 5));
  tree.Perform(WM_MOUSEMOVE, 0, MAKELPARAM(60, 10));
  tree.Perform(WM_MOUSEMOVE, 0, MAKELPARAM(60, 30));
  tree.Perform(CM_MOUSELEAVE, 0, 0);
  tree.Perform(CM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(told, (std::vector<std::pair<PDataNode, PDataNode>>{
                      {nullptr, rows[0]}, {rows[0], rows[1]}, {rows[1], nullptr}}));
  EXPECT_EQ(tree.CurrentHotNode(), nullptr);
}

TEST_F(InputTest, PopupMenusAreAskedUpTheParents) {
  const PDataNode child = tree.AppendChildNode(rows[4]);
  TPopupMenu menu(nullptr);
  std::vector<PDataNode> asked;
  tree.OnGetPopupMenu = [&](TBaseDataTree*, PDataNode node, TColumnIndex, TPoint, bool& askParent,
                            TPopupMenu*& popupMenu) {
    asked.push_back(node);
    // A handler that sets no menu leaves askParent as it was, and the search climbs on. From the
    // child it reaches rows[4], which has the menu, and stops there.
    if (node == rows[4]) popupMenu = &menu;
    if (!node) askParent = false;
  };
  EXPECT_EQ(tree.FindPopupMenu(child, ColumnNone, Point(0, 0)), &menu);
  EXPECT_EQ(asked, (std::vector<PDataNode>{child, rows[4]}));
  asked.clear();
  EXPECT_EQ(tree.FindPopupMenu(rows[2], ColumnNone, Point(0, 0)), nullptr) << "up to the root, which is not asked";
  // The handler would also have recorded a null node, so this list shows that the search from
  // rows[2] ended without asking about one.
  EXPECT_EQ(asked, std::vector<PDataNode>{rows[2]});
  EXPECT_TRUE(tree.NodeHasPopupMenu(child, ColumnNone, Point(0, 0)));
}

// Records where it was asked to show instead of running a menu loop.
class TRecordingPopupMenu : public TPopupMenu {
public:
  using TPopupMenu::TPopupMenu;
  // The point arrives in screen coordinates. Returning at once lets the test go on as if the menu
  // had been shown.
  void Popup(int x, int y) override { Shown.push_back(Point(x, y)); }
  std::vector<TPoint> Shown;
};

// Rows whose content is 40 pixels wide, so the mouse can miss it.
class TLabelTree : public TTestTree {
public:
  // A fixed width, whatever the text, font or column, lets the tests use plain x values: the label
  // starts at 22 and ends at 22 + 40 = 62, so 30 and 50 hit it while 100 and 150 miss.
  int NodeContentWidth(PDataNode, TColumnIndex, TCanvas&) override { return 40; }
};

// Ten rows of a multi-selection tree whose labels span x 22..62.
class ClickMatrixTest : public testing::Test {
protected:
  // The ten rows of 18 pixels fill the 180 exactly, so all of them are in view and At needs no
  // scroll offset.
  ClickMatrixTest() : form(nullptr) {
    Include(tree, toMultiSelect);
    rows = PlaceTree(form, tree, 180, 10);
  }
  ~ClickMatrixTest() override {
    // Alt is part of the key state outside the fixture, so it must not stay down after a test that
    // ended early.
    SetKeyDown(VK_MENU, false);
    tree.SetParent(nullptr);
  }
  // The middle of a row in client coordinates: At(30, 2) is the point (30, 45). It holds only
  // while the tree is not scrolled and nothing is expanded.
  static LPARAM At(int x, int row) { return MAKELPARAM(x, row * 18 + 9); }
  // Replaces the selection and then sets the focus. The tests rely on the selection surviving that
  // last step.
  void Select(std::initializer_list<int> indexes, int focused) {
    tree.UnselectAll();
    for (int index : indexes) tree.SetNodeSelected(rows[index], true);
    tree.FocusNode(rows[focused], false);
  }
  // Keeps the order given. Comparisons with SortedSelection(false) depend on order, so the indexes
  // are listed from top to bottom.
  TNodeArray Rows(std::initializer_list<int> indexes) const {
    TNodeArray nodes;
    for (int index : indexes) nodes.push_back(rows[index]);
    return nodes;
  }

  TForm form;
  TLabelTree tree;
  std::vector<PDataNode> rows;
};

TEST_F(ClickMatrixTest, APlainClickOnASelectedNodeClearsAtOnceOrOnTheReleaseOfADrag) {
  tree.OnDragAllowed = [](TBaseDataTree*, PDataNode, TColumnIndex, bool& allowed) { allowed = true; };
  // Row 2 is selected already and may be dragged, so the press must keep all three rows for the
  // drag. Only the release, with no drag in between, reduces the selection to the row clicked.
  Select({1, 2, 3}, 1);
  tree.Perform(WM_LBUTTONDOWN, 0, At(30, 2));
  EXPECT_EQ(tree.SortedSelection(false), Rows({1, 2, 3})) << "kept for a drag";
  EXPECT_TRUE(tree.TreeStates().Contains(tsClearPending));
  tree.Perform(WM_LBUTTONUP, 0, At(30, 2));
  EXPECT_EQ(tree.SortedSelection(false), Rows({2}));
  // Without the handler no drag can start, so there is nothing to wait for and the press itself
  // clears the other rows.
  tree.OnDragAllowed = nullptr;
  Select({1, 2, 3}, 1);
  tree.Perform(WM_LBUTTONDOWN, 0, At(30, 3));
  EXPECT_EQ(tree.SortedSelection(false), Rows({3})) << "no drag possible: cleared at once";
  tree.Perform(WM_LBUTTONUP, 0, At(30, 3));
  CheckTree(tree);
}

TEST_F(ClickMatrixTest, TheApplicationKeyOpensTheFocusedNodesMenuAtItsText) {
  TRecordingPopupMenu menu(nullptr);
  tree.OnGetPopupMenu = [&](TBaseDataTree*, PDataNode, TColumnIndex, TPoint, bool&, TPopupMenu*& popupMenu) {
    popupMenu = &menu;
  };
  // The handler offers a menu for any node, so an empty list here can only come from the missing
  // focus.
  tree.Perform(WM_KEYDOWN, VK_APPS, 0);
  EXPECT_TRUE(menu.Shown.empty()) << "no focused node, no menu";
  tree.SetFocusedNode(rows[2]);
  tree.Perform(WM_KEYDOWN, VK_APPS, 0);
  ASSERT_EQ(menu.Shown.size(), 1u);
  const TRect text = tree.NodeDisplayRect(rows[2], ColumnNone, true);
  // The tree passes a screen point, which is turned back into client coordinates to compare it
  // with the text rectangle. The menu belongs at the text's middle height and strictly between its
  // left and right edges.
  const TPoint at = tree.ScreenToClient(menu.Shown[0]);
  EXPECT_EQ(at.Y, (text.Top + text.Bottom) / 2);
  EXPECT_GT(at.X, text.Left);
  EXPECT_LT(at.X, text.Right);
  EXPECT_EQ(menu.PopupComponent, &tree);
  EXPECT_TRUE(tree.TreeStates().Contains(tsPopupMenuShown));
}

TEST_F(ClickMatrixTest, ANodeIsHotOnlyOverItsText) {
  // Without toFullRowSelect only the label itself makes a node hot: x = 100 lies right of its end
  // at 62, x = 30 lies within it.
  tree.Perform(WM_MOUSEMOVE, 0, At(100, 2));
  EXPECT_EQ(tree.CurrentHotNode(), nullptr) << "beside the text";
  tree.Perform(WM_MOUSEMOVE, 0, At(30, 2));
  EXPECT_EQ(tree.CurrentHotNode(), rows[2]);
}

TEST_F(ClickMatrixTest, AltCtrlAndShiftClicks) {
  Select({1, 2, 3}, 1);
  // Mouse messages have no MK_ flag for Alt, so it has to come from the key state and must be down
  // while the press is handled.
  SetKeyDown(VK_MENU, true);
  tree.Perform(WM_LBUTTONDOWN, 0, At(30, 5));
  SetKeyDown(VK_MENU, false);
  tree.Perform(WM_LBUTTONUP, 0, At(30, 5));
  EXPECT_EQ(tree.SortedSelection(false), Rows({5})) << "Alt: that node alone";
  tree.Perform(WM_LBUTTONDOWN, MK_CONTROL, At(30, 1));
  tree.Perform(WM_LBUTTONUP, MK_CONTROL, At(30, 1));
  EXPECT_EQ(tree.SortedSelection(false), Rows({1, 5}));
  EXPECT_EQ(tree.RangeAnchor(), rows[1]) << "Ctrl moves the anchor";
  // The range runs from the anchor at row 1 to row 3 and is added to row 5, giving 1, 2, 3, 5. The
  // anchor stays at row 1, so the plain Shift click on row 2 then selects 1..2 and drops 3 and 5.
  tree.Perform(WM_LBUTTONDOWN, MK_CONTROL | MK_SHIFT, At(30, 3));
  tree.Perform(WM_LBUTTONUP, MK_CONTROL | MK_SHIFT, At(30, 3));
  EXPECT_EQ(tree.SortedSelection(false), Rows({1, 2, 3, 5})) << "Ctrl+Shift adds the range";
  tree.Perform(WM_LBUTTONDOWN, MK_SHIFT, At(30, 2));
  tree.Perform(WM_LBUTTONUP, MK_SHIFT, At(30, 2));
  EXPECT_EQ(tree.SortedSelection(false), Rows({1, 2})) << "Shift: from the anchor only";
  CheckTree(tree);
}

TEST_F(ClickMatrixTest, ARightClickKeepsASelectionThatHasAPopupMenu) {
  Include(tree, toRightClickSelect);
  TPopupMenu menu(nullptr);
  tree.OnGetPopupMenu = [&](TBaseDataTree*, PDataNode, TColumnIndex, TPoint, bool&, TPopupMenu*& popupMenu) {
    popupMenu = &menu;
  };
  Select({1, 2, 3}, 1);
  // Row 2 belongs to the selection and a menu is on offer, so the press moves the focus and keeps
  // all three rows for the menu to act on.
  tree.Perform(WM_RBUTTONDOWN, 0, At(30, 2));
  EXPECT_EQ(tree.SortedSelection(false), Rows({1, 2, 3}));
  EXPECT_EQ(tree.FocusedNode(), rows[2]);
  // Taken away before the release, so that neither the release nor the second click gets a menu.
  tree.OnGetPopupMenu = nullptr;
  tree.Perform(WM_RBUTTONUP, 0, At(30, 2));
  tree.Perform(WM_RBUTTONDOWN, 0, At(30, 3));
  tree.Perform(WM_RBUTTONUP, 0, At(30, 3));
  EXPECT_EQ(tree.SortedSelection(false), Rows({3})) << "without a menu the right click selects";
  CheckTree(tree);
}

TEST_F(ClickMatrixTest, APressOnAFullRowSelectsItAndArmsABand) {
  Include(tree, toFullRowSelect);
  tree.Perform(WM_LBUTTONDOWN, 0, At(150, 2));
  EXPECT_EQ(tree.FocusedNode(), rows[2]);
  EXPECT_EQ(tree.SortedSelection(false), Rows({2}));
  EXPECT_TRUE(tree.TreeStates().Contains(tsDrawSelPending)) << "dragging from a row selects rows, as the console does";
  // The band runs straight down at x = 150, clear of the labels that end at 62, so it adds nothing
  // and row 2 stays selected from the press.
  tree.Perform(WM_MOUSEMOVE, 0, At(150, 5));
  EXPECT_EQ(tree.SortedSelection(false), Rows({2})) << "a band right of the texts meets none";
  // The band now spans x 50 to 150 and overlaps the labels by 12 pixels, in rows 2 to 5.
  tree.Perform(WM_MOUSEMOVE, 0, At(50, 5));
  tree.Perform(WM_LBUTTONUP, 0, At(50, 5));
  EXPECT_EQ(tree.SortedSelection(false), Rows({2, 3, 4, 5}));
  Include(tree, toSimpleDrawSelection);
  // The same straight band at x = 150 now selects rows 7 to 9, because toSimpleDrawSelection looks
  // at the height of the band and not at the labels.
  tree.Perform(WM_LBUTTONDOWN, 0, At(150, 7));
  tree.Perform(WM_MOUSEMOVE, 0, At(150, 9));
  tree.Perform(WM_LBUTTONUP, 0, At(150, 9));
  EXPECT_EQ(tree.SortedSelection(false), Rows({7, 8, 9})) << "with toSimpleDrawSelection the rows count";
  CheckTree(tree);
}

TEST(RubberBandSelectionTest, SelectsTheRowsWhoseContentMeetsTheBand) {
  TForm form(nullptr);
  TLabelTree tree;
  Include(tree, toMultiSelect);
  const std::vector<PDataNode> rows = PlaceTree(form, tree, 150, 20);
  // A press beside the labels only arms the band. The next move, 2 pixels across and 3 down, is
  // still too short to start it.
  tree.Perform(WM_LBUTTONDOWN, 0, MAKELPARAM(150, 5));
  EXPECT_TRUE(tree.TreeStates().Contains(tsDrawSelPending));
  tree.Perform(WM_MOUSEMOVE, 0, MAKELPARAM(148, 8));
  EXPECT_FALSE(tree.TreeStates().Contains(tsDrawSelecting)) << "not past the drag threshold";
  // The band covers y 5 to 60 and reaches into row 3, which starts at 54. Pulled back to y = 30 it
  // ends inside row 1, which spans 18 to 36, so rows 2 and 3 have to lose their selection again.
  tree.Perform(WM_MOUSEMOVE, 0, MAKELPARAM(30, 60));
  EXPECT_EQ(tree.SortedSelection(false), (TNodeArray{rows[0], rows[1], rows[2], rows[3]}));
  tree.Perform(WM_MOUSEMOVE, 0, MAKELPARAM(30, 30));
  EXPECT_EQ(tree.SortedSelection(false), (TNodeArray{rows[0], rows[1]})) << "the band shrank";
  // The band from x 100 to 150 has the same height as before but misses the labels, which end at
  // 62, so its selection empties while the drag goes on.
  tree.Perform(WM_MOUSEMOVE, 0, MAKELPARAM(100, 60));
  EXPECT_EQ(tree.SelectionCount(), 0) << "right of every row's content";
  tree.Perform(WM_MOUSEMOVE, 0, MAKELPARAM(30, 40));
  tree.Perform(WM_LBUTTONUP, 0, MAKELPARAM(30, 40));
  EXPECT_FALSE(tree.TreeStates().Contains(tsDrawSelecting));
  EXPECT_EQ(tree.SortedSelection(false), (TNodeArray{rows[0], rows[1], rows[2]}));
  CheckTree(tree);
  tree.SetParent(nullptr);
}

// A band swept over 10,000 rows, down and back up past its start, with the window
// scrolled along, against the rows whose text span meets it.
TEST(RubberBandSelectionTest, ASweptBandSelectsExactlyTheRowsItMeets) {
  constexpr int RowCount = 10000;
  constexpr int TextLeft = 4 + 18;  // margin and the root level's indent
  constexpr int TextRight = TextLeft + 40;
  for (const bool ctrl : {false, true}) {
    TForm form(nullptr);
    TLabelTree tree;
    Include(tree, toMultiSelect);
    const std::vector<PDataNode> rows = PlaceTree(form, tree, 150, RowCount);
    // Every third row starts out selected. A plain press drops these rows, while with Ctrl they
    // are the state that the band toggles.
    for (int i = 0; i < RowCount; i += 3) tree.SetNodeSelected(rows[i], true);
    const TPoint start{150, 100};
    tree.Perform(WM_LBUTTONDOWN, ctrl ? MK_CONTROL : 0, MAKELPARAM(start.X, start.Y));
    // Moves the free end of the band to a point in tree coordinates and compares the selection
    // with a plain test of every row. The ASSERT leaves only this lambda, so after a failure the
    // sweep goes on with its next step.
    auto expectBandTo = [&](int x, int treeY) {
      // Scrolls so that the end of the band lies near client y = 100. For treeY = 9022 the offset
      // is -8922. Without this the y would not fit the message, whose coordinates have 16 bits
      // while the rows reach down to 180000.
      tree.SetVertOffset(std::min(0, 100 - treeY));
      // The offset is read back from the tree, so the client y is right even where the tree
      // limited the offset asked for.
      tree.Perform(WM_MOUSEMOVE, 0, MAKELPARAM(x, treeY + tree.OffsetY()));
      const TRect band = NormalizeRect(Rect(start.X, start.Y, x, treeY));
      TNodeArray expected;
      for (int i = 0; i < RowCount; ++i) {
        // Row i covers i * 18 to i * 18 + 18, and an edge that only touches does not count: a band
        // ending at 36 meets row 1 and not row 2.
        const bool meets = i * 18 < band.Bottom && i * 18 + 18 > band.Top && TextLeft < band.Right &&
                           TextRight > band.Left;
        const bool before = ctrl && i % 3 == 0;
        // With Ctrl a row is selected when exactly one of the two holds, met by the band or
        // selected before, so a met row 3 goes off and a met row 4 goes on. Without Ctrl, before
        // is false and the band alone decides.
        if (meets != before) expected.push_back(rows[static_cast<size_t>(i)]);
      }
      // Both lists are sorted by node address, so only their content is compared.
      std::sort(expected.begin(), expected.end());
      TNodeArray actual = tree.SortedSelection(false);
      std::sort(actual.begin(), actual.end());
      ASSERT_EQ(actual, expected) << "band to (" << x << ", " << treeY << ")" << (ctrl ? " with Ctrl" : "");
    };
    // Steps of 9000 pixels, 500 rows at a time: the first ends at 40 + 9000 - 18 = 9022, the last
    // at 180022, just below the last row. The x changes at each step and stays left of 62, so the
    // labels are always met.
    for (int step = 1; step <= 20; ++step) expectBandTo(step % 2 ? 30 : 50, 40 + step * RowCount * 18 / 20 - 18);
    // The way back starts with a jump from 180022 to 85540 and then climbs 4500 pixels a step to y
    // = 40. That is above the start at 100, so the band turns over and the start becomes its lower
    // edge.
    for (int step = 19; step >= 0; --step) expectBandTo(step % 3 ? 45 : 10, 40 + step * RowCount * 9 / 20);
    expectBandTo(10, 5);
    tree.Perform(WM_LBUTTONUP, 0, MAKELPARAM(10, 40));
    CheckTree(tree);
    tree.SetParent(nullptr);
  }
}

TEST(RubberBandSelectionTest, ScrollsTheTreeAtTheEdgeAfterTheDelay) {
  // Declared first, so the fake clock is in place before the tree exists and until after it is
  // gone.
  TFakeClockScope time;
  TForm form(nullptr);
  TLabelTree tree;
  Include(tree, toMultiSelect);
  Include(tree, toAutoScroll);
  PlaceTree(form, tree, 150, 100);
  tree.Perform(WM_LBUTTONDOWN, 0, MAKELPARAM(150, 5));
  // The point is 5 pixels above the lower edge of the 150-pixel client: still inside the window,
  // but near enough to arm the scrolling.
  tree.Perform(WM_MOUSEMOVE, 0, MAKELPARAM(30, 145));
  EXPECT_TRUE(tree.TreeStates().Contains(tsScrollPending));
  time.AdvanceAndDispatch(500);
  EXPECT_EQ(tree.OffsetY(), 0) << "not before AutoScrollDelay";
  // That makes 1100 on the clock, past the delay. The expected offset of 20 means that a single
  // step has been taken.
  time.AdvanceAndDispatch(600);
  EXPECT_TRUE(tree.TreeStates().Contains(tsScrolling));
  const int insideStep = -tree.OffsetY();
  EXPECT_EQ(insideStep, 20) << "one vertical increment inside the window";
  // At y = 160 the mouse is 10 pixels below the client, so one step is 20 * 10 = 200 pixels
  // instead of 20.
  tree.Perform(WM_MOUSEMOVE, 0, MAKELPARAM(30, 160));
  time.AdvanceAndDispatch(10);
  EXPECT_EQ(-tree.OffsetY() - insideStep, 20 * 10) << "outside: the increment times the distance";
  // In whole numbers 150 / 18 is 8, the rows that fit in the window. More than that can be
  // selected only if the band keeps its start in the tree while the content scrolls.
  EXPECT_GT(tree.SelectionCount(), 150 / 18) << "the band grew with the scroll";
  tree.Perform(WM_LBUTTONUP, 0, MAKELPARAM(30, 160));
  EXPECT_FALSE(tree.TreeStates().Contains(tsScrolling));
  CheckTree(tree);
  tree.SetParent(nullptr);
}

TEST_F(InputTest, TheHotNodeShowsTheHotCursor) {
  Include(tree, toHotTrack);
  Include(tree, toFullRowSelect);
  tree.HotCursor = crHandPoint;
  std::vector<TCursor> asked;
  tree.OnGetCursor = [&](TBaseDataTree*, TCursor& cursor) { asked.push_back(cursor); };
  // WM_SETCURSOR carries the hit-test code in the low word and the mouse message in the high word.
  // HTCLIENT makes it a question about the client area.
  const LPARAM client = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE);
  // Asked once before any mouse move, when no node is hot, and once after. The handler sees the
  // cursor the tree has chosen: first the default, then HotCursor.
  tree.Perform(WM_SETCURSOR, reinterpret_cast<WPARAM>(tree.Handle()), client);
  tree.Perform(WM_MOUSEMOVE, 0, MAKELPARAM(50, 5));
  tree.Perform(WM_SETCURSOR, reinterpret_cast<WPARAM>(tree.Handle()), client);
  EXPECT_EQ(asked, (std::vector<TCursor>{crDefault, crHandPoint}));
}

TEST_F(InputTest, TheHotNodeFollowsTheContentUnderAStillMouse) {
  Include(tree, toFullRowSelect);
  form.SetBounds(0, 0, 240, 140);
  form.Show();
  ProcessEverything();
  std::vector<PDataNode> hot;
  tree.OnHotChange = [&](TBaseDataTree*, PDataNode, PDataNode node) { hot.push_back(node); };
  // The mouse rests at y = 45, on row 2. Scrolling by two rows puts tree position 45 + 36 = 81
  // under it, which is row 4, without a further mouse move.
  InjectMouseMove(tree.ClientToScreen(Point(60, 2 * 18 + 9)), {});
  tree.SetVertOffset(-2 * 18);
  EXPECT_EQ(tree.CurrentHotNode(), rows[4]) << "the row now under the mouse";
  // The point is on the form outside the tree, so the hot node is cleared. The scroll back to 0
  // that follows must then report nothing.
  InjectMouseMove(form.ClientToScreen(Point(230, 120)), {});
  ProcessEverything();
  tree.SetVertOffset(0);
  EXPECT_EQ(hot, (std::vector<PDataNode>{rows[2], rows[4], nullptr})) << "a mouse beside the tree tracks nothing";
}

// The road from Qt's events to the tree's handlers.
TEST_F(InputTest, RealInputReachesTheHandlers) {
  Include(tree, toFullRowSelect);
  form.SetBounds(0, 0, 240, 140);
  form.Show();
  ProcessEverything();
  // Synthetic input goes through Qt's event queue, so the events are processed before each check.
  // The y of 27 is the middle of row 1.
  SynthesizeClick(tree.Handle(), Point(60, 18 + 9));
  ProcessEverything();
  EXPECT_EQ(tree.FocusedNode(), rows[1]);
  SynthesizeKeyStroke(tree.Handle(), VK_DOWN, "");
  ProcessEverything();
  EXPECT_EQ(tree.FocusedNode(), rows[2]);
  SynthesizeWheel(tree.Handle(), Point(60, 40), -120);
  ProcessEverything();
  EXPECT_EQ(tree.OffsetY(), -3 * 18);
}

// The frame and the scroll bar are not the rows: a press there, with any
// button, scrolls or does nothing, and the keys stay with the control that
// had them, as with any control's bar; a press on a row takes them.
TEST_F(InputTest, OnlyAPressOnTheRowsTakesTheKeys) {
  tree.SetBorderStyle(bsSingle);
  // A second control that can hold the focus. It sits on the same form below the tree, so a press
  // that wrongly takes the keys shows up as a change of focus.
  TTestTree other;
  PlaceTree(form, other, 40, 1);
  other.SetTop(100);
  form.SetBounds(0, 0, 240, 180);
  form.Show();
  ProcessEverything();
  const int middle = tree.ClientHeight() / 2;
  const struct {
    const char* Name;
    TPoint Client;
    TInputButton Button;
  } presses[] = {
      {"the bar's track", {tree.ClientWidth() + 8, middle}, TInputButton::Left},
      {"the bar's arrow", {tree.ClientWidth() + 8, 4}, TInputButton::Left},
      {"the bar, right button", {tree.ClientWidth() + 8, middle}, TInputButton::Right},
      {"the bar, middle button", {tree.ClientWidth() + 8, middle}, TInputButton::Middle},
      {"the frame", {-1, middle}, TInputButton::Left},
  };
  for (const auto& press : presses) {
    // The focus goes back to the other control before each press, so every case is judged on its
    // own.
    other.SetFocus();
    // The synthetic mouse takes positions within the whole window, frame and bar included, so the
    // client point is converted first.
    const TPoint at = ClientPointInWindow(tree.Handle(), press.Client);
    SynthesizeMouse(tree.Handle(), at, TSyntheticMouse::Press, press.Button);
    SynthesizeMouse(tree.Handle(), at, TSyntheticMouse::Release, press.Button);
    ProcessEverything();
    EXPECT_EQ(GetFocus(), other.Handle()) << press.Name;
  }
  EXPECT_LT(tree.OffsetY(), 0) << "the track's press scrolled";
  SynthesizeClick(tree.Handle(), ClientPointInWindow(tree.Handle(), {60, 9}));
  ProcessEverything();
  EXPECT_EQ(GetFocus(), tree.Handle()) << "a press on a row";
  // The second tree is local to the test and dies before the fixture's form, so it is detached
  // while the form still exists.
  other.SetParent(nullptr);
}

// An event of the tree frees it: the tree's handling of the message that
// raised it stops there.
struct TTreeFreeingCase {
  const char* Name;
  // Hooks free into the one event that Message is expected to raise.
  std::function<void(TBaseDataTree& tree, std::function<void()> free)> Arrange;
  UINT Message;
  WPARAM WParam;
};

// GoogleTest finds this overload through the type's namespace and prints the case name on failure,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const TTreeFreeingCase& c, std::ostream* out) { *out << c.Name; }

// The returned lambda accepts any arguments, so one helper fits events of different signatures. It
// holds a copy of free because the handler is called long after this function has returned.
auto Freeing(std::function<void()> free) {
  return [free](auto&&...) { free(); };
}

// The names become parts of the test names, so they must be unique and contain no spaces or
// punctuation.
const TTreeFreeingCase TreeFreeingCases[] = {
    {"Press", [](TBaseDataTree& tree, auto free) { tree.OnMouseDown = Freeing(free); }, WM_LBUTTONDOWN, MK_LBUTTON},
    {"MiddlePress", [](TBaseDataTree& tree, auto free) { tree.OnMouseDown = Freeing(free); }, WM_MBUTTONDOWN, MK_MBUTTON},
    {"RightRelease", [](TBaseDataTree& tree, auto free) { tree.OnMouseUp = Freeing(free); }, WM_RBUTTONUP, 0},
    {"DoubleClick", [](TBaseDataTree& tree, auto free) { tree.OnDblClick = Freeing(free); }, WM_LBUTTONDBLCLK, MK_LBUTTON},
    {"MouseMove", [](TBaseDataTree& tree, auto free) { tree.OnMouseMove = Freeing(free); }, WM_MOUSEMOVE, 0},
    {"KeyDown", [](TBaseDataTree& tree, auto free) { tree.OnKeyDown = Freeing(free); }, WM_KEYDOWN, VK_DOWN},
    {"SpaceReleased", [](TBaseDataTree& tree, auto free) { tree.OnKeyUp = Freeing(free); }, WM_KEYUP, VK_SPACE},
};

class TreeFreedByItsEvent : public testing::TestWithParam<TTreeFreeingCase> {};

TEST_P(TreeFreedByItsEvent, StopsHandlingTheMessage) {
  const TTreeFreeingCase& c = GetParam();
  TForm form(nullptr);
  // Made on the heap, because the event handler deletes it.
  auto* tree = new TTestTree(&form);
  PlaceTree(form, *tree, 90, 20);
  bool freed = false;
  c.Arrange(*tree, [tree, &freed] {
    // The flag is set before the delete, so a second call, even one raised while the tree is being
    // destroyed, does not delete it again.
    if (!std::exchange(freed, true)) delete tree;
  });
  // The point (20, 27) is in row 1; the key messages get the same value as key data. The tree is
  // gone when this returns, so only the flag may be read after it.
  tree->Perform(c.Message, c.WParam, MAKELPARAM(20, 27));
  EXPECT_TRUE(freed) << "the message did not raise the event";
}

INSTANTIATE_TEST_SUITE_P(Events, TreeFreedByItsEvent, testing::ValuesIn(TreeFreeingCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace

namespace {

// The vertical bar's middle column as the window holds it now.
std::vector<std::uint32_t> VertBarPixels(TTestTree& tree) {
  const TWindowPicture picture = GrabWindow(tree.Handle());
  const TPoint top = ClientPointInWindow(tree.Handle(), {tree.ClientWidth() + 8, 0});
  std::vector<std::uint32_t> column;
  for (int y = top.Y; y < top.Y + tree.ClientHeight(); ++y)
    column.push_back(picture.Pixels[static_cast<std::size_t>(y * picture.Width + top.X)]);
  return column;
}

// The bar as shown is the bar painted anew for the view: its thumb is where
// the rows are, whatever moved them.
void ExpectBarShowsTheView(TTestTree& tree, const char* after) {
  // Pending paints are carried out first, so the first picture is what a user would see. It has to
  // be taken before the forced repaint, which would cover up a bar left behind by a scroll.
  ProcessEverything();
  const std::vector<std::uint32_t> shown = VertBarPixels(tree);
  // RDW_FRAME includes the non-client area, where the bar is drawn, and works only together with
  // RDW_INVALIDATE.
  RedrawWindow(tree.Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  ProcessEverything();
  EXPECT_EQ(shown, VertBarPixels(tree)) << after;
}

// A line added and scrolled to while changes are batched, as a console adds
// its lines, in the middle of the rows and after a thumb drag up.
void AddLineInABatch(TTestTree& tree) {
  // The view is asked to move to the new node while updates are still held back, so the taller
  // range and the new offset must both have reached the bar after EndUpdate.
  tree.BeginUpdate();
  const PDataNode added = tree.AppendChildNode(nullptr);
  tree.ScrollNodeIntoView(added, false);
  tree.EndUpdate();
}

TEST_F(InputTest, TheScrollBarShowsTheViewHoweverItMoved) {
  form.SetBounds(0, 0, 240, 140);
  form.Show();
  ProcessEverything();
  tree.SetVertOffset(-5 * 18);
  ExpectBarShowsTheView(tree, "an offset set");
  AddLineInABatch(tree);
  ExpectBarShowsTheView(tree, "a line added in a batch");
  // Adding a line has left the view at the end, so Home comes first to give End a distance to
  // travel.
  Key(VK_HOME);
  Key(VK_END);
  ExpectBarShowsTheView(tree, "End");
  const int x = tree.ClientWidth() + 8;
  // After End the thumb is at the bottom of its track, so a press 20 pixels above the lower end
  // grabs it. The drag takes it up to y = 30.
  const TPoint thumb = ClientPointInWindow(tree.Handle(), {x, tree.ClientHeight() - 20});
  const TPoint up = ClientPointInWindow(tree.Handle(), {x, 30});
  SynthesizeMouse(tree.Handle(), thumb, TSyntheticMouse::Press, TInputButton::Left);
  SynthesizeMouse(tree.Handle(), up, TSyntheticMouse::Move, TInputButton::Left);
  SynthesizeMouse(tree.Handle(), up, TSyntheticMouse::Release, TInputButton::Left);
  ProcessEverything();
  // The lowest offset is ClientHeight - RangeY, with 21 rows 90 - 378 = -288. The view has to be
  // above that now, or the line added next would not need to scroll from the middle.
  ASSERT_GT(tree.OffsetY(), tree.ClientHeight() - tree.RangeY()) << "the drag moved the view up";
  ExpectBarShowsTheView(tree, "a thumb drag");
  AddLineInABatch(tree);
  // The second line makes 22 rows, 396 pixels, so the view must end at 90 - 396 = -306.
  EXPECT_EQ(tree.OffsetY(), tree.ClientHeight() - tree.RangeY()) << "the new line is in view";
  ExpectBarShowsTheView(tree, "a new line after a thumb drag");
}

}  // namespace
