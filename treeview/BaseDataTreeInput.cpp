// The user's input: navigation keys, mouse buttons, the wheel and the
// standard scroll bars.

#include <algorithm>

#include "runtime/Exceptions.h"
#include "toolkit/controls/Application.h"
#include "toolkit/win/Input.h"
#include "toolkit/win/Keys.h"
#include "toolkit/win/Messages.h"
#include "toolkit/win/ScrollBar.h"
#include "treeview/BaseDataTree.h"
#include "treeview/DTDragManager.h"
#include "treeview/DTHeader.h"
#include "treeview/DataTreeOptions.h"
#include "treeview/ScrollBarOptions.h"
#include "treeview/TreeRoutines.h"
#include "toolkit/controls/Menus.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/win/Cursor.h"
#include "toolkit/gdi/Canvas.h"
#include "toolkit/win/Clock.h"
#include "toolkit/win/Timers.h"

namespace {

// Turns keys, mouse buttons, the wheel and the scroll bars into changes of focus, selection,
// editing and scroll offsets. InputMessage decodes window messages and passes them to the mouse,
// scrolling and timer methods, while KeyDown splits keys into navigation keys and the rest.
// states_ carries what must last between messages, such as a pending clear, edit, drag or scroll
// that a later release, move or timer completes or drops. Offsets are zero at the start of the
// content and become negative as it scrolls. Handlers may free the tree, so a TComponentWatch is
// consulted after inherited handling before members are touched again.
constexpr int WheelDelta = 120;
constexpr int LinesPerNotch = 3;
// Mouse movement around the start of wheel panning that scrolls nothing.
constexpr int PanningNeutralZone = 8;

// Keys listed here go to NavigationKey and so do not reach the end of OtherKey, where a typed key
// is marked for the incremental search.
bool IsNavigationKey(WORD key) {
  switch (key) {
    case VK_BACK:
    case VK_TAB:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: return true;
    default: return false;
  }
}

// The sign keys typed on the main keyboard act as the keypad's.
WORD KeypadKeyOfTypedSign(WORD key) {
  const std::u32string& typed = KeyDownCharacters();
  // A key that typed nothing, or more than one character, keeps its code. A single '+' becomes
  // VK_ADD and so expands a node just as the keypad key does.
  if (typed.size() != 1) return key;
  switch (typed[0]) {
    case U'*': return VK_MULTIPLY;
    case U'+': return VK_ADD;
    case U'-': return VK_SUBTRACT;
    case U'/': return VK_DIVIDE;
    default: return key;
  }
}

}  // namespace

// ---- Keys ---------------------------------------------------------------------------------

void TBaseDataTree::KeyDown(WORD& key, TShiftState shift) {
  const TComponentWatch watch(*this);
  TCustomControl::KeyDown(key, shift);
  // A handler that sets the key to 0 has consumed it, and one may also have freed the tree, so
  // both are tested before any member is used.
  if (key == 0 || watch.Freed()) return;
  // Other bits, such as those of mouse buttons, are dropped because later code compares shift with
  // 0 and with ssCtrl exactly.
  shift &= ssShift | ssCtrl | ssAlt;
  if (!FireKeyAction(key, shift)) return;
  // A check box press begun with Space is given up when another key comes in between. The normal
  // end is the release of Space, where WM_KEYUP passes true instead.
  if (key != VK_SPACE) ReleaseCheckKey(false);
  if (IsNavigationKey(key))
    NavigationKey(key, shift);
  else
    OtherKey(key, shift);
}

// Moves the focus and leaves most of the selection work to AfterNavigation. The flags and the old
// focus are taken before the switch, because the cases change the focus and may deselect nodes.
void TBaseDataTree::NavigationKey(WORD key, TShiftState shift) {
  const TDTSelectionOptions selection = options_->SelectionOptions();
  const bool multiSelect = selection.Contains(toMultiSelect);
  const bool shiftRange = (shift & ssShift) && multiSelect && !states_.Contains(tsEditing);
  // Paging, Home and End can jump over rows, so the whole stretch has to be selected. Single steps
  // add or drop one node at a time and set this flag only where they skip siblings.
  bool extendRange = shiftRange && (key == VK_PRIOR || key == VK_NEXT || key == VK_END || key == VK_HOME);
  const bool needInvalidate = extendRange || selectionLive_ > 1;
  const bool gridExtensions = options_->MiscOptions().Contains(toGridExtensions);
  // Shift+Down with multiple selection keeps the selection. An unmodified key, Back and Tab ask
  // for clearing, and so does Ctrl without Shift once grid extensions are on.
  const bool clearNeeded = !(shift != 0 && (!gridExtensions || (shift & ssShift)) && multiSelect &&
                             key != VK_BACK && key != VK_TAB);
  PDataNode oldFocused = focusedNode_;
  if (!oldFocused && shift != 0) oldFocused = FirstVisibleNode();
  // A range needs a starting point: the first selected node if there is one, else the first root
  // node.
  if (!rangeAnchor_) rangeAnchor_ = selectionLive_ > 0 ? FirstSelectedNode() : FirstRootNode();
  const int clientHeight = ClientHeight();
  switch (key) {
    case VK_BACK:
      // During a search Backspace belongs to the search text. The pending flag lets the WM_CHAR
      // that follows reach IncrementalSearchKey instead of moving the focus to the parent.
      if (states_.Contains(tsIncrementalSearching))
        ChangeTreeStates({tsIncrementalSearchPending}, {});
      else if (focusedNode_ && focusedNode_->Parent != root_)
        SetFocusedNode(focusedNode_->Parent);
      break;
    case VK_PRIOR:
    case VK_NEXT: {
      const bool down = key == VK_NEXT;
      if (shift & ssCtrl) {
        // Down means a smaller offset: from -100 with a client height of 300, Ctrl+Page Down asks
        // for -400. The focus stays where it is.
        SetVertOffset(offsetY_ + (down ? -clientHeight : clientHeight));
        break;
      }
      if (!focusedNode_) {
        SetFocusedNode(down ? LastVisibleNode(nullptr) : FirstVisibleNode());
        break;
      }
      PDataNode node = focusedNode_;
      int sum = 0;
      while (true) {
        const PDataNode next = down ? NextVisibleNode(node) : PrevVisibleNode(node);
        // Stops before the heights passed fill the window. With rows of 20 in a height of 100 the
        // sum reaches 80 and the next step fails, so the focus moves four rows and the old row can
        // stay in view.
        if (!next || sum + static_cast<int>(node->NodeHeight) >= clientHeight) break;
        sum += node->NodeHeight;
        node = next;
      }
      SetFocusedNode(node);
      break;
    }
    case VK_TAB:
      if (selection.Contains(toExtendedFocus) && header_->HasColumns()) TabToColumn(!(shift & ssShift));
      break;
    case VK_HOME:
    case VK_END: {
      // Right to left, Home goes where End goes left to right.
      const bool home = (key == VK_HOME) != ReadsRightToLeft(ColumnNone);
      const PDataNode target = home ? FirstVisibleNode() : LastVisibleNode(nullptr);
      if (!target) break;
      const TColumnIndex column = FirstAcceptedColumn(target, home);
      // ColumnNotFound means the focus handler refused every visible column, so neither focus nor
      // offsets change here. ColumnNone, by contrast, is the valid answer of a tree without
      // columns.
      if (column == ColumnNotFound) break;
      // The comparison is exact: Ctrl alone scrolls and leaves the focus, while Ctrl+Shift goes on
      // to move the focus and extend the range.
      if (shift == ssCtrl && !gridExtensions) {
        ScrollFocusIntoView(target, selection.Contains(toCenterScrollIntoView));
        SetHorzOffset(key == VK_HOME && home ? 0 : -2147483647);
        break;
      }
      // With grid extensions a plain Home or End moves within the row; Ctrl is needed to change
      // the row as well.
      if (!gridExtensions || (shift & ssCtrl)) SetFocusedNode(target);
      if (gridExtensions && !selection.Contains(toFullRowSelect) && column != ColumnNone) MoveFocusColumn(column);
      break;
    }
    case VK_LEFT:
    case VK_RIGHT: {
      const bool left = key == VK_LEFT;
      if (shift & ssCtrl) {
        // One indent_ per key press. ReadingDirection flips the sign, so the arrow keeps its
        // visual direction when the tree reads right to left.
        SetHorzOffset(offsetX_ + (left ? 1 : -1) * ReadingDirection() * static_cast<int>(indent_));
        break;
      }
      if (!focusedNode_) {
        SetFocusedNode(FirstVisibleNode());
        break;
      }
      const PDataNode node = focusedNode_;
      const bool hasChildren = node->Has(nsHasChildren);
      if (left) {
        // The first press collapses an open node and the next moves to its parent. With a modifier
        // held nothing is toggled and the focus moves right away.
        if (shift == 0 && node->Has(nsExpanded) && hasChildren) {
          ToggleExpanded(node);
        } else if (node->Parent != root_) {
          if (shiftRange) {
            // Earlier siblings lie between a node with a nonzero Index and its parent, so the
            // range must cover them. For a first child the parent is the row directly above; if
            // that still comes after the anchor, the selection shrinks and the node being left is
            // dropped.
            if (node->Index != 0)
              extendRange = true;
            else if (CompareNodeOrder(node->Parent, rangeAnchor_) > 0)
              DeselectNode(node);
          }
          SetFocusedNode(node->Parent);
        }
      } else {
        if (shift == 0 && !node->Has(nsExpanded) && hasChildren) {
          ToggleExpanded(node);
        } else if (const PDataNode child = node->Has(nsExpanded) ? FirstVisibleChildOf(node) : nullptr) {
          // A child that still comes before the anchor means the focus is moving towards the
          // anchor, so the node being left is dropped from the selection.
          if (shiftRange && CompareNodeOrder(child, rangeAnchor_) < 0) DeselectNode(node);
          SetFocusedNode(child);
        }
      }
      break;
    }
    case VK_UP:
    case VK_DOWN: {
      const bool up = key == VK_UP;
      if (shift & ssCtrl) {
        SetVertOffset(offsetY_ + (up ? 1 : -1) * static_cast<int>(defaultNodeHeight_));
        break;
      }
      // Without a focused node, Up enters the tree at its last visible row and Down at its first.
      const PDataNode target = focusedNode_ ? (up ? PrevVisibleNode(focusedNode_) : NextVisibleNode(focusedNode_))
                                            : (up ? LastVisibleNode(nullptr) : FirstVisibleNode());
      if (!target) {
        if (focusedNode_) RepaintNode(focusedNode_);
        break;
      }
      if (shiftRange && oldFocused && rangeAnchor_) {
        // Moving towards the anchor shrinks the range. With the anchor on row 2 and the focus on
        // row 5, Shift+Up deselects row 5; Shift+Down drops nothing, and AfterNavigation selects
        // row 6.
        const int order = CompareNodeOrder(oldFocused, rangeAnchor_);
        if ((up && order > 0) || (!up && order < 0)) DeselectNode(focusedNode_);
      }
      if (focusedColumn_ == ColumnNone) focusedColumn_ = header_->MainColumn();
      SetFocusedNode(target);
      break;
    }
    default: break;
  }
  AfterNavigation(shift, oldFocused, clearNeeded, extendRange, needInvalidate);
}

// Settles the selection after the focus has moved. The order counts: clearing comes first so that
// it cannot undo the range or the focused node selected afterwards, and the anchor is reset only
// when no modifier is held.
void TBaseDataTree::AfterNavigation(TShiftState shift, PDataNode oldFocused, bool clearNeeded, bool extendRange,
                                    bool needInvalidate) {
  bool cleared = false;
  // When the focus stayed and a single node is selected, clearing and selecting again would change
  // nothing worth signalling, so it is skipped.
  if (clearNeeded && (oldFocused != focusedNode_ || selectionLive_ != 1)) {
    UnselectAll();
    cleared = true;
  }
  if (shift == 0) ResetAnchor();
  if (extendRange && oldFocused && focusedNode_) SelectRange(oldFocused, focusedNode_, true);
  // After a clear the focused node is selected again even if it did not change; otherwise a key at
  // the end of the tree would leave nothing selected.
  if (focusedNode_ && (focusedNode_ != oldFocused || cleared)) SelectNode(focusedNode_);
  if (needInvalidate && HandleAllocated()) Invalidate();
}

// Walks the visible columns from one end and returns the first that the focus handler accepts for
// target. Without columns it answers ColumnNone and asks nobody; if all are refused it answers
// ColumnNotFound.
TColumnIndex TBaseDataTree::FirstAcceptedColumn(PDataNode target, bool forward) {
  if (!header_->HasColumns()) return ColumnNone;
  const TDataTreeColumns& columns = header_->Columns();
  TColumnIndex column = forward ? columns.FirstVisibleColumn() : columns.LastVisibleColumn();
  while (column >= 0 && !FireFocusChanging(focusedNode_, target, focusedColumn_, column))
    column = forward ? columns.NextVisibleColumn(column) : columns.PreviousVisibleColumn(column);
  return column >= 0 ? column : ColumnNotFound;
}

// Walks cell by cell from the focused one and skips cells the focus handler refuses. With columns
// 0, 1 and 2, Tab in column 2 continues in column 0 of the next visible row. If the rows run out,
// the focus stays unchanged.
void TBaseDataTree::TabToColumn(bool forward) {
  if (!focusedNode_) return;
  const TDataTreeColumns& columns = header_->Columns();
  auto step = [&](TColumnIndex column) {
    return forward ? columns.NextVisibleColumn(column) : columns.PreviousVisibleColumn(column);
  };
  PDataNode node = focusedNode_;
  TColumnIndex column = step(focusedColumn_);
  while (true) {
    if (column < 0) {
      // Past the last column the walk goes on in the next row.
      node = forward ? NextVisibleNode(node) : PrevVisibleNode(node);
      if (!node) return;
      column = forward ? columns.FirstVisibleColumn() : columns.LastVisibleColumn();
      if (column < 0) return;
    }
    if (FireFocusChanging(focusedNode_, node, focusedColumn_, column)) break;
    column = step(column);
  }
  FocusNodeAndColumn(node, column);
}

TPoint TBaseDataTree::ApplicationKeyPoint(PDataNode node) {
  const TRect text = NodeDisplayRect(node, focusedColumn_, true);
  const TDataTreeColumns& columns = header_->Columns();
  const int room = columns.ColumnExists(focusedColumn_) ? columns.ColumnAt(focusedColumn_).Width() : ClientWidth();
  // The narrower of content and column keeps the point inside the cell. Text 300 wide in a column
  // of 120 that starts at 40 gives x = 40 + 60 = 100.
  const int width = std::min(NodeContentWidth(node, focusedColumn_, Canvas()), room);
  return Point(text.Left + width / 2, (text.Top + text.Bottom) / 2);
}

// Looks for the first nonzero help context: the handler is asked for the focused node and then its
// ancestors below root_, after that the tree and its parent controls are tried. If the result is
// still 0, no help opens.
void TBaseDataTree::ShowHelpOfFocus() {
  int context = 0;
  if (OnGetHelpContext)
    for (PDataNode run = focusedNode_; run && run != root_ && context == 0; run = run->Parent)
      OnGetHelpContext(this, run, 0, context);
  for (const TControl* control = this; control && context == 0; control = control->Parent())
    context = control->HelpContext;
  if (context != 0) Application().HelpContext(context);
}

// Cases that return have dealt with the key. Those that break fall through to the last line, which
// marks the coming WM_CHAR as input for the incremental search.
void TBaseDataTree::OtherKey(WORD key, TShiftState shift) {
  const PDataNode node = focusedNode_;
  key = KeypadKeyOfTypedSign(key);
  const bool keypadSign = key == VK_MULTIPLY || key == VK_ADD || key == VK_SUBTRACT || key == VK_DIVIDE;
  // While a search is running the signs are text to find, so they must not expand or collapse
  // nodes.
  if (keypadSign && states_.Contains(tsIncrementalSearching)) {
    ChangeTreeStates({tsIncrementalSearchPending}, {});
    return;
  }
  switch (key) {
    case VK_ESCAPE:
      // Escape ends a rubber band first; an edit is cancelled only when no band is pending or
      // being drawn.
      if (states_.Contains(tsDrawSelPending) || states_.Contains(tsDrawSelecting)) {
        EndRubberBand();
      } else {
        CancelNodeEdit();
      }
      return;
    case VK_SPACE:
      // Space works the check box when the focused node has one. Without one it is an ordinary
      // search character.
      if (options_->MiscOptions().Contains(toCheckSupport) && node && node->CheckType != nctNone) {
        PressCheckKey();
        return;
      }
      break;
    case 'A':
      if (!(shift & ssCtrl)) break;
      SelectAllNodes(true);
      return;
    case VK_APPS:
      if (node) ShowPopupMenu(node, focusedColumn_, ApplicationKeyPoint(node));
      return;
    case VK_F1:
      ShowHelpOfFocus();
      return;
    case VK_F2:
      if (shift == 0 && node && CanEditNode(node, focusedColumn_)) {
        // The column is set before BeginEditing, as MouseButtonUp also does before it starts the
        // edit timer.
        editColumn_ = focusedColumn_;
        BeginEditing();
      }
      return;
    case VK_MULTIPLY:
      if (node) ExpandAll(node);
      return;
    case VK_DIVIDE:
      if (node) CollapseAll(node);
      return;
    case VK_ADD:
      // Ctrl+Shift acts on the whole tree and the sign alone on the focused node. Ctrl without
      // Shift does nothing.
      if ((shift & ssCtrl) && (shift & ssShift))
        ExpandAll(nullptr);
      else if (!(shift & ssCtrl) && node && !node->Has(nsExpanded))
        ToggleExpanded(node);
      return;
    case VK_SUBTRACT:
      if ((shift & ssCtrl) && (shift & ssShift))
        CollapseAll(nullptr);
      else if (!(shift & ssCtrl) && node && node->Has(nsExpanded))
        ToggleExpanded(node);
      return;
    default:
      // Ctrl and Alt combinations and codes below 32 type no text, so they must not start a
      // search.
      if ((shift & (ssCtrl | ssAlt)) || key < 32) return;
      break;
  }
  // The character message that follows feeds the incremental search.
  ChangeTreeStates({tsIncrementalSearchPending}, {});
}

// ---- Mouse ----------------------------------------------------------------------------------

void TBaseDataTree::MouseButtonDown(int x, int y, TShiftState keys) {
  // A press during wheel panning just ends the panning; it neither focuses nor selects.
  if (WheelPanningRuns()) {
    EndWheelPanning();
    return;
  }
  // The delayed edit belongs to the previous click. Its timer is stopped before this press is
  // judged, so the edit cannot open in the middle of it.
  if (states_.Contains(tsEditPending)) {
    KillTreeTimer(EditTimer);
    ChangeTreeStates({}, {tsEditPending});
  }
  // If the running edit refuses to finish, the press is ignored and focus and selection stay as
  // they are.
  if (states_.Contains(tsEditing) && !FinishEditing()) return;
  // Only a press on the rows focuses the tree: one on its frame or scroll
  // bars, as on any control's, leaves the keys where they were.
  if (HandleAllocated() && !Focused() && CanFocus()) SetFocus();
  THitInfo hit;
  HitTestAt(x, y, true, hit);
  const PDataNode node = hit.HitNode;
  const TColumnIndex hitColumn = header_->HasColumns() ? hit.HitColumn : ColumnNone;
  // Remembered for the release and the double click, which report a column event only if they hit
  // this same column.
  clickColumn_ = hitColumn;
  const TDTSelectionOptions selection = options_->SelectionOptions();
  const TDTMiscOptions misc = options_->MiscOptions();
  const bool gridExtensions = misc.Contains(toGridExtensions);
  const bool rowWide = selection.Contains(toFullRowSelect) || gridExtensions;
  const bool columnChanged = (hit.HitPositions.Contains(htOnItemLabel) || rowWide) && hitColumn != focusedColumn_;
  // Without toExtendedFocus the column focus is held at the main column whichever cell was
  // clicked.
  const TColumnIndex newColumn = !columnChanged                         ? focusedColumn_
                                 : selection.Contains(toExtendedFocus) ? hitColumn
                                                                       : header_->MainColumn();
  const bool nodeChanged = node != focusedNode_;
  const bool altPressed = (keys & ssAlt) != 0;
  const TShiftState shift = keys & (ssShift | ssCtrl);
  const bool shiftEmpty = shift == 0;
  const bool labelHit = !altPressed && (hit.HitPositions.Contains(htOnItemLabel) ||
                                        hit.HitPositions.Contains(htOnNormalIcon));
  // In row-wide modes a press beside the text still counts as hitting the row, except on the
  // expand button or the check box, which have their own handling below.
  const bool cellHit = !altPressed && !labelHit && node && rowWide &&
                       !hit.HitPositions.Contains(htOnItemButton) && !hit.HitPositions.Contains(htOnItemCheckbox);
  const bool anyHit = labelHit || cellHit;
  const bool multiSelect = selection.Contains(toMultiSelect);
  const bool fullRowDrag = misc.Contains(toFullRowDrag);
  const bool nodeSelected = anyHit && node->Has(nsSelected);
  // Drags start by the application's leave only (OnDragAllowed), or go on.
  bool autoDrag = IsDragging() && (!cellHit || fullRowDrag);
  if (node && !autoDrag) autoDrag = FireDragAllowed(node, newColumn) && (!cellHit || fullRowDrag);
  // Buttons and check boxes return early, so using them leaves focus and selection alone.
  if (node && hit.HitPositions.Contains(htOnItemButton) && node->Has(nsHasChildren)) {
    ToggleExpanded(node);
    return;
  }
  if (node && hit.HitPositions.Contains(htOnItemCheckbox)) {
    PressCheckImage(node);
    return;
  }
  if ((root_->ChildCount > 0 && shiftEmpty) || selectionLive_ == 0) {
    // A press below the last row takes the level of the last visible row.
    const PDataNode levelNode = node ? node : LastVisibleNodeRaw(nullptr);
    if (levelNode) lastSelectionLevel_ = static_cast<int>(NodeLevel(levelNode));
  }
  // A drag may take the whole selection along: the clearing waits for the release.
  if (multiSelect && shiftEmpty && anyHit && autoDrag && nodeSelected) ChangeTreeStates({tsClearPending}, {});
  // A right press on a selected node that has a popup menu keeps the selection, so the menu can
  // apply to all the selected nodes.
  const bool canClear =
      !autoDrag && !(states_.Contains(tsRightButtonDown) && NodeHasPopupMenu(node, hitColumn, Point(x, y)));
  // Two cases clear: a plain press beside the content in multiple selection, and a press on a row
  // that is not being kept for a drag or a menu. In single selection a modifier does not prevent
  // the second.
  if ((multiSelect && shiftEmpty && !anyHit && !fullRowDrag) ||
      (anyHit && (!nodeSelected || canClear) && (shiftEmpty || !multiSelect)))
    ClearSelectionForClick(node, nodeSelected || (altPressed && node && hitColumn == header_->MainColumn()));
  // A second click on the selected focused node edits it once the button is released.
  const bool onText = hit.HitPositions.Contains(htOnItemLabel) || (gridExtensions && hit.HitPositions.Contains(htOnItem));
  if (HandleAllocated() && Focused() && onText && nodeSelected && !nodeChanged && !columnChanged && shiftEmpty)
    ChangeTreeStates({tsEditPending}, {});
  // The band starts even on a cell in row-wide mode, but there the press goes on to focus and
  // select the row. On empty ground the band is all that happens.
  if (!selection.Contains(toDisableDrawSelection) && !labelHit && !fullRowDrag && multiSelect) {
    StartRubberBand(x, y, shift);
    if (!cellHit) return;
  }
  lastClickPos_ = Point(x, y);
  // The focus handler may veto the move. This comes after the clearing and the band, so a refusal
  // leaves their effects in place.
  if (!anyHit || !FireFocusChanging(focusedNode_, node, focusedColumn_, newColumn)) return;
  if (columnChanged) {
    RepaintColumn(focusedColumn_);
    RepaintColumn(newColumn);
    focusedColumn_ = newColumn;
  }
  const PDataNode oldFocused = focusedNode_;
  // The focus moves before the selection is applied, while FireFocusChanged waits until both are
  // settled so that its handler sees the final selection.
  if (nodeChanged || columnChanged) FocusNode(node, false);
  if (!multiSelect || shiftEmpty) {
    if (shiftEmpty) rangeAnchor_ = node;
    if (!nodeSelected) SelectNode(node);
  } else {
    ApplyClickSelection(oldFocused, node, shift, autoDrag);
  }
  if (nodeChanged || columnChanged) FireFocusChanged(focusedNode_, focusedColumn_);
  // The states are read again because handlers have run since the press; a drag starts only if a
  // button still counts as held.
  const bool buttonDown = states_.Contains(tsLeftButtonDown) || states_.Contains(tsMiddleButtonDown) ||
                          states_.Contains(tsRightButtonDown);
  if (autoDrag && buttonDown) StartNodeDrag(false);
}

// Reduces the selection to nothing, or to node alone. If node was already the sole selected node
// the outcome looks the same, so repaint and change signal are left out.
void TBaseDataTree::ClearSelectionForClick(PDataNode node, bool keepOnlyNode) {
  QASSERT(!states_.Contains(tsClearPending), "Pending and direct clearance are mutual exclusive!");
  if (!keepOnlyNode) {
    UnselectAll();
    return;
  }
  const bool several = selectionLive_ > 1;
  DropSelection();
  SelectOneNode(node, true);
  if (!several) return;
  if (HandleAllocated()) Invalidate();
  SignalChange(nullptr);
}

void TBaseDataTree::MouseButtonUp(int x, int y, TShiftState shift) {
  if (HandleAllocated() && GetCapture() == Handle()) ReleaseCapture();
  // A pending drag still owns the press: the deferred steps below and their flags are left
  // untouched.
  if (states_.Contains(tsVCLDragPending)) return;
  EndRubberBand();
  THitInfo hit;
  HitTestAt(x, y, true, hit);
  const TColumnIndex hitColumn = header_->HasColumns() ? hit.HitColumn : ColumnNone;
  // No drag came of the press, so the clearing that MouseButtonDown postponed happens now. Whether
  // the focused node is selected must be read first, because UnselectAll removes that mark.
  if (states_.Contains(tsClearPending)) {
    const bool reselect = focusedNode_ && focusedNode_->Has(nsSelected);
    UnselectAll();
    if (reselect) SelectNode(focusedNode_);
  }
  // Completes the Ctrl click that ApplyClickSelection postponed, provided the button is released
  // over the same node.
  if (states_.Contains(tsToggleFocusedSelection) && hit.HitNode && hit.HitNode == focusedNode_) {
    if (focusedNode_->Has(nsSelected))
      DeselectNode(focusedNode_);
    else
      SelectNode(focusedNode_);
    RepaintNode(focusedNode_);
  }
  ChangeTreeStates({}, {tsToggleFocusedSelection, tsClearPending, tsDrawSelPending, tsOLEDragging, tsOLEDragPending});
  StopAutoScroll();
  ReleaseCheckImage(x, y);
  // Press and release must hit the same real column; negative column values stand for no column
  // and raise no click.
  if (clickColumn_ >= 0 && clickColumn_ == hitColumn) FireColumnClick(hitColumn, shift);
  if (!states_.Contains(tsEditPending)) return;
  // The edit waits for EditDelay so that a double click, which kills the timer, can still turn the
  // clicks into something else. A release elsewhere drops it.
  if (hit.HitNode && hit.HitNode == focusedNode_ && hit.HitPositions.Contains(htOnItem) &&
      CanEditNode(focusedNode_, hitColumn)) {
    editColumn_ = focusedColumn_;
    SetTimer(Handle(), EditTimer, EditDelay, nullptr);
  } else {
    ChangeTreeStates({}, {tsEditPending});
  }
}

void TBaseDataTree::MouseDoubleClick(int x, int y, TShiftState shift) {
  if (states_.Contains(tsEditPending)) {
    KillTreeTimer(EditTimer);
    ChangeTreeStates({}, {tsEditPending});
  }
  if (states_.Contains(tsEditing) && !FinishEditing()) return;
  THitInfo hit;
  HitTestAt(x, y, true, hit);
  const TColumnIndex hitColumn = header_->HasColumns() ? hit.HitColumn : ColumnNone;
  if (hitColumn >= 0 && hitColumn == clickColumn_) FireColumnDblClick(hitColumn, shift);
  if (!hit.HitNode) return;
  // The second press of a fast pair arrives as a double click. Treating it as another press keeps
  // quick clicking on a check box from losing every second click.
  if (hit.HitPositions.Contains(htOnItemCheckbox)) {
    PressCheckImage(hit.HitNode);
    return;
  }
  const THitPositions positions = hit.HitPositions;
  const bool onContent = positions.Contains(htOnItemButton) || positions.Contains(htOnItemLabel) ||
                         positions.Contains(htOnNormalIcon) || positions.Contains(htOnStateIcon) ||
                         options_->SelectionOptions().Contains(toFullRowSelect);
  // The expand button toggles regardless of options; elsewhere on the row it takes
  // toToggleOnDblClick and a hit on content.
  if (positions.Contains(htOnItemButton) || (options_->MiscOptions().Contains(toToggleOnDblClick) && onContent))
    ToggleExpanded(hit.HitNode);
}

// Applies a modified click in multiple selection: Ctrl toggles the node, Shift selects from the
// anchor to it, and both together also select from the anchor but pass a different flag to
// SelectRange. Without multiple selection the modifiers are ignored.
void TBaseDataTree::ApplyClickSelection(PDataNode oldFocused, PDataNode node, TShiftState shift, bool dragPending) {
  (void)oldFocused;
  const bool multiSelect = options_->SelectionOptions().Contains(toMultiSelect);
  if (!multiSelect) shift = 0;
  if ((shift & ssCtrl) && (shift & ssShift)) {
    SelectRange(rangeAnchor_, node, true);
  } else if (shift & ssCtrl) {
    // The anchor follows a Ctrl click, unless selection is bound to siblings; then it stays where
    // it was.
    if (!options_->SelectionOptions().Contains(toSiblingSelectConstraint)) rangeAnchor_ = node;
    // The press may become a drag that needs the present selection, so the toggle waits for
    // MouseButtonUp.
    if (dragPending)
      ChangeTreeStates({tsToggleFocusedSelection}, {});
    else if (node->Has(nsSelected))
      DeselectNode(node);
    else
      SelectNode(node);
  } else if (shift & ssShift) {
    if (!rangeAnchor_) rangeAnchor_ = FirstRootNode();
    SelectRange(rangeAnchor_, node, false);
  } else {
    if (!node->Has(nsSelected)) SelectNode(node);
    rangeAnchor_ = node;
  }
}

// Null means that no node is hot. The event is raised while currentHotNode_ still holds the old
// node, and the two rows are repainted only with hot tracking or check support on.
void TBaseDataTree::TrackHotNode(PDataNode node) {
  if (node == currentHotNode_) return;
  const PDataNode old = currentHotNode_;
  FireHotChange(old, node);
  currentHotNode_ = node;
  if (options_->PaintOptions().Contains(toHotTrack) || options_->MiscOptions().Contains(toCheckSupport)) {
    if (old) RepaintNode(old);
    if (node) RepaintNode(node);
  }
}

void TBaseDataTree::TrackHotNode(int x, int y) {
  THitInfo hit;
  HitTestAt(x, y, true, hit);
  // With full-row selection the whole row counts; otherwise the mouse must be over the label or
  // the check box.
  const bool overContent = hit.HitPositions.Contains(htOnItemLabel) || hit.HitPositions.Contains(htOnItemCheckbox) ||
                           options_->SelectionOptions().Contains(toFullRowSelect);
  TrackHotNode(overContent ? hit.HitNode : nullptr);
}

// Asks the handler for the node and then for its ancestors until a menu comes back or the handler
// clears askParent. Without a node it is asked once with ColumnNone; without a handler the answer
// is null.
TPopupMenu* TBaseDataTree::FindPopupMenu(PDataNode node, TColumnIndex column, TPoint position) {
  if (!OnGetPopupMenu) return nullptr;
  TPopupMenu* menu = nullptr;
  bool askParent = true;
  if (!node) {
    OnGetPopupMenu(this, nullptr, ColumnNone, position, askParent, menu);
    return menu;
  }
  for (PDataNode run = node; run != root_ && !menu && askParent; run = run->Parent)
    OnGetPopupMenu(this, run, column, position, askParent, menu);
  return menu;
}

// This can raise OnGetPopupMenu, so the handler may be asked at the press and again when the menu
// is shown.
bool TBaseDataTree::NodeHasPopupMenu(PDataNode node, TColumnIndex column, TPoint position) {
  return PopupMenu() != nullptr || FindPopupMenu(node, column, position) != nullptr;
}

void TBaseDataTree::ShowPopupMenu(PDataNode node, TColumnIndex column, TPoint position) {
  TPopupMenu* menu = FindPopupMenu(node, column, position);
  if (!menu) return;
  // The flag must be set before the menu opens: the WM_CONTEXTMENU that follows the release checks
  // it and then does not show a second menu.
  ChangeTreeStates({tsPopupMenuShown}, {});
  KillTreeTimer(EditTimer);
  menu->PopupComponent = this;
  const TPoint screen = ClientToScreen(position);
  menu->Popup(screen.X, screen.Y);
}

// ---- Wheel and scroll bars ---------------------------------------------------------------------

void TBaseDataTree::ScrollByWheel(int wheelDelta, TShiftState shift) {
  const int notches = wheelDelta / WheelDelta;
  // The wheel moves rows if the content is taller than the window and scrolls sideways otherwise.
  // A delta of 120 gives 3 lines, so rows of 18 add 54 to the offset. A fine wheel sending 40
  // still moves one line, while its whole notches, used with Ctrl, come to 0.
  if (ClientHeight() < RangeY()) {
    const int lines = (shift & ssCtrl) ? (ClientHeight() / static_cast<int>(defaultNodeHeight_)) * notches
                                       : wheelDelta * LinesPerNotch / WheelDelta;
    SetVertOffset(offsetY_ + lines * static_cast<int>(defaultNodeHeight_));
  } else {
    const int steps = (shift & ssCtrl) ? notches * ClientWidth() : notches;
    SetHorzOffset(offsetX_ + ReadingDirection() * steps * static_cast<int>(indent_));
  }
}

bool TBaseDataTree::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
  EndWheelPanning();
  if (TCustomControl::DoMouseWheel(shift, wheelDelta, mousePos)) return true;
  ScrollByWheel(wheelDelta, shift);
  return true;
}

// Bar positions grow downwards from 0 while offsets fall from 0, hence the reversed signs: line up
// adds to the offset and line down subtracts.
void TBaseDataTree::ScrollBarMessage(TMessage& message, bool vertical) {
  const int code = LOWORD(message.WParam);
  const int increment = vertical ? scrollBarOptions_->VerticalIncrement : scrollBarOptions_->HorizontalIncrement;
  const int page = vertical ? ClientHeight() : ClientWidth();
  const int offset = vertical ? offsetY_ : offsetX_;
  // Right to left, the bar's left end shows the content's right end.
  const bool mirrored = !vertical && ReadsRightToLeft(ColumnNone);
  const int direction = vertical ? 1 : ReadingDirection();
  int next = offset;
  switch (code) {
    case SB_LINEUP: next = offset + increment * direction; break;
    case SB_LINEDOWN: next = offset - increment * direction; break;
    case SB_PAGEUP: next = offset + page * direction; break;
    case SB_PAGEDOWN: next = offset - page * direction; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
      ChangeTreeStates({tsThumbTracking}, {});
      // The message carries just 16 bits of the thumb position. GetScrollInfo gives the full
      // value, which long trees need.
      SCROLLINFO info;
      info.fMask = SIF_TRACKPOS;
      GetScrollInfo(Handle(), vertical ? SB_VERT : SB_HORZ, info);
      // With a client width of 300 and a range of 1000, a mirrored bar at 700 gives offset 0 and
      // at 0 gives -700. Unmirrored, position 150 is simply offset -150.
      next = mirrored ? ClientWidth() + info.nTrackPos - RangeX() : -info.nTrackPos;
      break;
    }
    case SB_TOP: next = 0; break;
    case SB_BOTTOM: next = vertical ? -static_cast<int>(root_->TotalHeight) : -RangeX(); break;
    case SB_ENDSCROLL:
      // Tracking must be marked as over before the bar is refreshed.
      ChangeTreeStates({}, {tsThumbTracking});
      if (vertical)
        RefreshScrollBars(true);
      else
        UpdateHorzScrollBar(false);
      return;
    default: return;
  }
  if (vertical)
    SetVertOffset(next);
  else
    SetHorzOffset(next);
}

// ---- Message routing ---------------------------------------------------------------------------

bool TBaseDataTree::InputMessage(TMessage& message) {
  const int x = GET_X_LPARAM(message.LParam);
  const int y = GET_Y_LPARAM(message.LParam);
  // Mouse messages carry Shift and Ctrl in WParam but not Alt, so Alt is read from the keyboard
  // state. For other messages x, y and shift have no meaning and go unused.
  const TShiftState shift = ShiftStateOfKeys(message.WParam) | (GetKeyState(VK_MENU) < 0 ? ssAlt : 0);
  const TDTSelectionOptions selection = options_->SelectionOptions();
  // The default handling raises the control's events, which may free the tree.
  const TComponentWatch watch(*this);
  switch (message.Msg) {
    case WM_GETDLGCODE:
      // Without these flags a dialog would keep the arrow keys for moving between its controls.
      // Tab is claimed only when WantTabs is set.
      message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | (WantTabs ? DLGC_WANTTAB : 0);
      return true;
    case WM_LBUTTONDOWN:
      ChangeTreeStates({tsLeftButtonDown}, {});
      TCustomControl::Dispatch(message);
      if (!watch.Freed()) MouseButtonDown(x, y, shift);
      return true;
    case WM_LBUTTONUP:
      ChangeTreeStates({}, {tsLeftButtonDown});
      MouseButtonUp(x, y, shift);
      TCustomControl::Dispatch(message);
      return true;
    case WM_LBUTTONDBLCLK:
      DoubleClickMessage(message, tsLeftDblClick, true, shift);
      return true;
    case WM_MBUTTONDBLCLK:
      DoubleClickMessage(message, tsMiddleDblClick, selection.Contains(toMiddleClickSelect), shift);
      return true;
    case WM_RBUTTONDBLCLK:
      DoubleClickMessage(message, tsRightDblClick, selection.Contains(toRightClickSelect), shift);
      return true;
    case WM_MBUTTONDOWN:
      MiddleButtonDown(message, x, y, shift);
      return true;
    case WM_MBUTTONUP:
      MiddleButtonUp(message, x, y, shift);
      return true;
    case WM_RBUTTONDOWN:
      ChangeTreeStates({tsRightButtonDown}, {});
      if (HeaderBusy()) return true;
      TCustomControl::Dispatch(message);
      if (!watch.Freed() && selection.Contains(toRightClickSelect)) MouseButtonDown(x, y, shift);
      return true;
    case WM_RBUTTONUP: {
      ChangeTreeStates({}, {tsRightButtonDown, tsPopupMenuShown});
      if (HeaderBusy()) return true;
      Application().CancelHint();
      // The tree's own menu is about to show: a band being drawn ends.
      if (IsRubberBandActive() && PopupMenu()) EndRubberBand();
      TCustomControl::Dispatch(message);
      if (watch.Freed()) return true;
      THitInfo hit;
      // The hit is taken before MouseButtonUp runs. A menu from the handler is used only when the
      // tree has no PopupMenu of its own, which is left to the default handling.
      HitTestAt(x, y, true, hit);
      if (selection.Contains(toRightClickSelect)) MouseButtonUp(x, y, shift);
      if (!PopupMenu()) ShowPopupMenu(hit.HitNode, hit.HitColumn, Point(x, y));
      return true;
    }
    case WM_SETCURSOR: {
      const bool panning = states_.Contains(tsWheelPanning) || states_.Contains(tsWheelScrolling);
      // The tree picks a cursor only over its own client area, and not while panning or while the
      // application shows a screen-wide cursor. False leaves the message to others.
      if (reinterpret_cast<HWND>(message.WParam) != Handle() || LOWORD(static_cast<uintptr_t>(message.LParam)) != HTCLIENT ||
          panning || Screen().Cursor() != crDefault)
        return false;
      const bool hot = options_->PaintOptions().Contains(toHotTrack) && currentHotNode_ && HotCursor != crDefault;
      TCursor cursor = hot ? HotCursor : Cursor();
      FireGetCursor(cursor);
      ::SetCursor(Screen().Cursors(cursor));
      message.Result = 1;
      return true;
    }
    case WM_CONTEXTMENU:
      ChangeTreeStates({}, {tsClearPending, tsEditPending, tsOLEDragPending, tsVCLDragPending});
      // The menu was shown by the button's release already.
      if (!states_.Contains(tsPopupMenuShown)) TCustomControl::Dispatch(message);
      return true;
    case WM_MOUSEMOVE: {
      TCustomControl::Dispatch(message);
      if (watch.Freed()) return true;
      lastMouse_ = Point(x, y);
      // Moving the pressed middle button far makes click panning drag panning.
      if (states_.Contains(tsWheelPanning) && states_.Contains(tsWheelScrolling) &&
          (std::abs(x - lastClickPos_.X) >= MouseDragThreshold || std::abs(y - lastClickPos_.Y) >= MouseDragThreshold))
        ChangeTreeStates({}, {tsWheelScrolling});
      // The order is deliberate: band and scrolling first, then panning, then a possible drag.
      // Panning and a started drag return early, so the hot node is not tracked during them.
      if (states_.Contains(tsDrawSelPending) || states_.Contains(tsDrawSelecting)) MoveRubberBand(x, y);
      if (CanAutoScrollNow()) ArmAutoScroll(x, y);
      if (WheelPanningRuns()) {
        UpdatePanningCursor(x, y);
        return true;
      }
      if (states_.Contains(tsOLEDragPending) &&
          (std::abs(x - dragStart_.X) > dragThreshold_ || std::abs(y - dragStart_.Y) > dragThreshold_)) {
        RunOleDrag(dragStart_);
        return true;
      }
      TrackHotNode(x, y);
      return true;
    }
    case WM_KEYUP:
      TCustomControl::Dispatch(message);
      if (!watch.Freed() && message.WParam == VK_SPACE) ReleaseCheckKey(true);
      return true;
    case CM_MOUSELEAVE:
      ForgetHintArea();
      // A band or a drag holding the mouse goes on scrolling outside the window.
      if (!WheelPanningRuns() && !(HandleAllocated() && GetCapture() == Handle())) StopAutoScroll();
      TrackHotNode(nullptr);
      TCustomControl::Dispatch(message);
      return true;
    case WM_CHAR:
      // The mark set by the key-down code lets exactly one character through to the search and is
      // then removed, so unmarked characters do not search.
      if (states_.Contains(tsIncrementalSearchPending)) {
        IncrementalSearchKey(static_cast<char32_t>(message.WParam));
        ChangeTreeStates({}, {tsIncrementalSearchPending});
      }
      TCustomControl::Dispatch(message);
      return true;
    case WM_TIMER:
      if (message.WParam == EditTimer) {
        BeginEditing();
        return true;
      }
      if (message.WParam == SearchTimer) {
        ForgetSearch();
        return true;
      }
      // Timers other than the three handled here are reported as unhandled.
      if (message.WParam != ScrollTimer) return false;
      ScrollTimerTick();
      return true;
    case WM_CANCELMODE:
      for (UINT_PTR timer : {ExpandTimer, EditTimer, HeaderTimer, ScrollTimer}) KillTreeTimer(timer);
      ForgetSearch();
      EndRubberBand();
      ChangeTreeStates({}, {tsClearPending, tsEditPending, tsOLEDragPending, tsVCLDragPending});
      TCustomControl::Dispatch(message);
      return true;
    case WM_VSCROLL:
    case WM_HSCROLL:
      ScrollBarMessage(message, message.Msg == WM_VSCROLL);
      return true;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      TCustomControl::Dispatch(message);
      if (message.Msg == WM_KILLFOCUS) {
        EndWheelPanning();
        for (UINT_PTR timer : {ExpandTimer, EditTimer, HeaderTimer, ScrollTimer}) KillTreeTimer(timer);
        ForgetSearch();
        EndRubberBand();
        // The matching button release may go to another window once the focus is lost. The button
        // states are therefore cleared here as well, which WM_CANCELMODE does not do.
        ChangeTreeStates({}, {tsClearPending, tsEditPending, tsLeftButtonDown, tsRightButtonDown, tsMiddleButtonDown,
                              tsScrollPending, tsScrolling, tsOLEDragPending, tsVCLDragPending});
      }
      RepaintForFocus();
      return true;
    default: return false;
  }
}

// ---- Automatic scrolling -------------------------------------------------------------------------

bool TBaseDataTree::CanAutoScrollNow() const {
  const bool panning = WheelPanningRuns();
  const bool dropTarget = dragManager_ && dragManager_->IsDropTargetNow();
  // Edge scrolling needs toAutoScroll and something that drags: a band, a drop or a drag. Panning
  // works without the option, but a header in a state of its own blocks both.
  return (options_->AutoOptions().Contains(toAutoScroll) || panning) && header_->States().Empty() &&
         (IsRubberBandActive() || dropTarget || states_.Contains(tsVCLDragging) || panning);
}

// Returns a set of direction bits, 0 for none. Panning is measured from lastClickPos_: after a
// press at x 100, positions 92 to 108 scroll nothing and 109 scrolls right. It needs no delay.
unsigned TBaseDataTree::AutoScrollDirections(int x, int y) {
  if (!CanAutoScrollNow()) return 0;
  unsigned directions = 0;
  if (WheelPanningRuns()) {
    if (x < lastClickPos_.X - PanningNeutralZone) directions |= ScrollLeft;
    if (x > lastClickPos_.X + PanningNeutralZone) directions |= ScrollRight;
    if (y < lastClickPos_.Y - PanningNeutralZone) directions |= ScrollUp;
    if (y > lastClickPos_.Y + PanningNeutralZone) directions |= ScrollDown;
    return directions;
  }
  const int edge = static_cast<int>(defaultNodeHeight_);
  if (x < edge && offsetX_ != 0) directions |= ScrollLeft;
  if (ClientWidth() + effectiveOffsetX_ < RangeX() && x > ClientWidth() - edge) directions |= ScrollRight;
  if (y < edge && offsetY_ != 0) directions |= ScrollUp;
  // A direction counts only while there is content left that way. Height 300, offset -700 and
  // range 1000 mean the end is reached, so being near the bottom edge gives nothing.
  if (ClientHeight() - offsetY_ < RangeY() && y > ClientHeight() - edge) directions |= ScrollDown;
  if (directions == 0) {
    autoScrollStart_.reset();
    return 0;
  }
  // Scrolling starts only after the mouse stayed AutoScrollDelay in an edge zone.
  const uint64_t now = Clock().Milliseconds();
  if (!autoScrollStart_) autoScrollStart_ = now;
  // The start time is set on first entering an edge zone, and the directions are held back until
  // AutoScrollDelay has passed since then.
  return now - *autoScrollStart_ < AutoScrollDelay ? 0 : directions;
}

// Called on mouse moves to start or stop the scroll timer. Leaving the edge zones resets the start
// time, so coming back waits the full delay again; a timer already under way is not restarted.
void TBaseDataTree::ArmAutoScroll(int x, int y) {
  const bool running = states_.Contains(tsScrollPending) || states_.Contains(tsScrolling);
  if (!CanAutoScrollNow() || !HandleAllocated() || WheelPanningRuns()) return;
  const int edge = static_cast<int>(defaultNodeHeight_);
  const bool inEdge = x < edge || y < edge || x > ClientWidth() - edge || y > ClientHeight() - edge;
  if (!inEdge) {
    autoScrollStart_.reset();
    if (running) StopAutoScroll();
    return;
  }
  if (!autoScrollStart_) autoScrollStart_ = Clock().Milliseconds();
  if (running) return;
  ChangeTreeStates({tsScrollPending}, {});
  SetTimer(Handle(), ScrollTimer, AutoScrollDelay, nullptr);
}

void TBaseDataTree::StopAutoScroll() {
  KillTreeTimer(ScrollTimer);
  ChangeTreeStates({}, {tsScrollPending, tsScrolling});
  autoScrollStart_.reset();
}

void TBaseDataTree::ScrollTimerTick() {
  if (states_.Contains(tsScrollPending)) {
    // The first tick ends the waiting phase. Setting a timer with the same id replaces the long
    // delay by the shorter repeat interval.
    SetTimer(Handle(), ScrollTimer, AutoScrollInterval, nullptr);
    ChangeTreeStates({tsScrolling}, {tsScrollPending});
  }
  const bool panning = WheelPanningRuns();
  const bool inside = PtInRect(ClientRect(), lastMouse_);
  // With the mouse outside the window only a rubber band or panning goes on scrolling.
  if (!IsRubberBandActive() && !inside && !panning) return;
  const unsigned directions = AutoScrollDirections(lastMouse_.X, lastMouse_.Y);
  const TPoint delta = AutoScrollDelta(directions, lastMouse_, inside, panning);
  if (delta.X != 0 || delta.Y != 0) {
    SetScrollOffset({offsetX_ + delta.X, offsetY_ + delta.Y}, oufAll, nullptr);
    // The content moved under a resting mouse and no mouse message follows, so the band is updated
    // from the last known position.
    if (states_.Contains(tsDrawSelecting)) MoveRubberBand(lastMouse_.X, lastMouse_.Y);
  }
  if (directions == 0 && !panning && autoScrollStart_ &&
      Clock().Milliseconds() - *autoScrollStart_ >= AutoScrollDelay)
    StopAutoScroll();
}

// Turns direction bits into an offset change, positive towards the start and negative towards the
// end. With an increment of 20, an upper edge gives 20 inside the window and 100 at 5 pixels above
// it. Panning from y 200 to 170 gives 30 - 8 = 22.
TPoint TBaseDataTree::AutoScrollDelta(unsigned directions, TPoint mouse, bool inside, bool panning) const {
  const TRect client = ClientRect();
  // Limiting the increment to the client height keeps a single step inside the window from passing
  // over unseen rows.
  const int vertical = std::min(scrollBarOptions_->VerticalIncrement, client.Height());
  const int horizontal = scrollBarOptions_->HorizontalIncrement;
  // Panning moves by the distance beyond the neutral zone; an edge by one
  // increment inside the window and by one per pixel outside it.
  auto step = [&](int increment, int outside, int panned) {
    return panning ? panned : inside ? increment : increment * std::abs(outside);
  };
  TPoint delta{0, 0};
  if (directions & ScrollUp)
    delta.Y = step(vertical, client.Top - mouse.Y, lastClickPos_.Y - mouse.Y - PanningNeutralZone);
  if (directions & ScrollDown)
    delta.Y = -step(vertical, mouse.Y - client.Bottom, mouse.Y - lastClickPos_.Y - PanningNeutralZone);
  if (directions & ScrollLeft)
    delta.X = step(horizontal, client.Left - mouse.X, lastClickPos_.X - mouse.X - PanningNeutralZone);
  if (directions & ScrollRight)
    delta.X = -step(horizontal, mouse.X - client.Right, mouse.X - lastClickPos_.X - PanningNeutralZone);
  delta.X *= ReadingDirection();
  return delta;
}

// ---- Middle button -------------------------------------------------------------------------------

void TBaseDataTree::DoubleClickMessage(TMessage& message, TDataTreeState state, bool handled, TShiftState shift) {
  // The state stays set while the control's own events run and is removed afterwards. If a handler
  // freed the tree, there is nothing left to reset, so the method returns first.
  ChangeTreeStates({state}, {});
  const TComponentWatch watch(*this);
  TCustomControl::Dispatch(message);
  if (watch.Freed()) return;
  if (handled) MouseDoubleClick(GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam), shift);
  ChangeTreeStates({}, {state});
}

void TBaseDataTree::MiddleButtonDown(TMessage& message, int x, int y, TShiftState shift) {
  ChangeTreeStates({tsMiddleButtonDown}, {});
  if (HeaderBusy()) return;
  const TComponentWatch watch(*this);
  TCustomControl::Dispatch(message);
  if (watch.Freed()) return;
  // Panning needs content larger than the window in at least one direction. In a tree that fits,
  // the press can still select through toMiddleClickSelect.
  const bool scrollable = ClientWidth() < RangeX() || ClientHeight() < RangeY();
  if (options_->MiscOptions().Contains(toWheelPanning) && !WheelPanningRuns() && scrollable) {
    // This point is the origin for panning speed and for the test that turns click panning into
    // drag panning, so it is set before panning begins.
    lastClickPos_ = Point(x, y);
    BeginWheelPanning(lastClickPos_);
    return;
  }
  EndWheelPanning();
  if (options_->SelectionOptions().Contains(toMiddleClickSelect)) MouseButtonDown(x, y, shift);
}

void TBaseDataTree::MiddleButtonUp(TMessage& message, int x, int y, TShiftState shift) {
  ChangeTreeStates({}, {tsMiddleButtonDown});
  // tsWheelScrolling still being set means that WM_MOUSEMOVE has not seen the mouse go as far as
  // MouseDragThreshold.
  if (WheelPanningRuns()) {
    // A release before the mouse moved far keeps click panning going.
    if (states_.Contains(tsWheelScrolling))
      ChangeTreeStates({}, {tsWheelPanning});
    else
      EndWheelPanning();
    return;
  }
  if (HeaderBusy()) return;
  TCustomControl::Dispatch(message);
  if (options_->SelectionOptions().Contains(toMiddleClickSelect)) MouseButtonUp(x, y, shift);
}

bool TBaseDataTree::HeaderBusy() const {
  return header_->States().Contains(hdDragging) || header_->States().Contains(hdTracking);
}

// The factor for horizontal offsets: 1 for left to right, -1 for right to left.
int TBaseDataTree::ReadingDirection() const { return ReadsRightToLeft(ColumnNone) ? -1 : 1; }

void TBaseDataTree::RepaintForFocus() {
  if (!HandleAllocated()) return;
  const bool ghosted = options_->PaintOptions().Contains(toGhostedIfUnfocused);
  // One row is enough only when nothing is selected, toGhostedIfUnfocused is set and a node has
  // the focus. Otherwise the whole window is repainted.
  if (selectionLive_ > 0 || !ghosted || !focusedNode_)
    Invalidate();
  else
    RepaintNode(focusedNode_);
}
