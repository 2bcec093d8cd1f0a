// Tree states, the selection array, the focus and the signalling of changes.

#include <algorithm>

#include "runtime/Exceptions.h"
#include "toolkit/win/Timers.h"
#include "treeview/BaseDataTree.h"
#include "treeview/DTHeader.h"
#include "treeview/DataTreeOptions.h"
#include "treeview/TreeGlobals.h"
#include "treeview/TreeRoutines.h"

namespace {

// Keeps the selected nodes in selection_, sorted by address, in step with each node's nsSelected
// flag and with the count in selectionLive_. Bulk changes gather nodes in the temporary array and
// pass through MergeIntoSelection, while deselected entries are first flagged in place and later
// removed by PackSelection. The focus is tied in through the range anchor, which falls back to the
// focused node when the selection empties. Changes are noted first and then reported at once or by
// timer, and an update in progress holds the report back.
uintptr_t Address(PDataNode node) { return reinterpret_cast<uintptr_t>(node); }
// Marks an entry as dropped by setting the lowest address bit, which is zero in an aligned node
// pointer. 0x1000 becomes 0x1001 and still sorts before the next node, so flagging in place keeps
// the array in order. A flagged pointer must not be dereferenced.
PDataNode Flagged(PDataNode node) { return reinterpret_cast<PDataNode>(Address(node) | 1); }

// Selection entries are ordered by their value, flagged ones included.
bool Before(PDataNode a, PDataNode b) { return Address(a) < Address(b); }

}  // namespace

void TBaseDataTree::ChangeTreeStates(TDataTreeStates enter, TDataTreeStates leave) {
  // A tree being destroyed no longer tells its owner, who may be gone already.
  if (OnStateChange && !BeingDestroyed()) {
    // Only real changes raise the event, but the handler receives the full sets asked for. It runs
    // before states_ is updated and so still finds the old states there.
    const TDataTreeStates entered = enter - states_;
    const TDataTreeStates left = states_ * leave;
    if (!(entered + left).Empty()) OnStateChange(this, enter, leave);
  }
  states_ = (states_ + enter) - leave;
}

// ---- Selection ---------------------------------------------------------------------

bool TBaseDataTree::MergeIntoSelection(TNodeArray& items, int count, bool forceInsert) {
  // Forced nodes skip the checks below, so the caller must pass only nodes that are not selected
  // yet; others would be entered and counted twice.
  if (forceInsert) {
    for (int i = 0; i < count; ++i) items[static_cast<size_t>(i)]->Include(nsSelected);
  } else if (count > 0) {
    const TDTSelectionOptions options = options_->SelectionOptions();
    const bool levelConstraint = options.Contains(toLevelSelectConstraint);
    const bool siblingConstraint = options.Contains(toSiblingSelectConstraint);
    // A level of -1 means none is set, and the first node then sets it. In the same way a missing
    // anchor is taken from the first node, which the parent comparison below relies on.
    if (levelConstraint && lastSelectionLevel_ == -1) lastSelectionLevel_ = static_cast<int>(NodeLevel(items[0]));
    if (siblingConstraint && !rangeAnchor_) rangeAnchor_ = items[0];
    for (int i = 0; i < count; ++i) {
      PDataNode& item = items[static_cast<size_t>(i)];
      const bool refused = item->Has(nsSelected | nsDisabled) ||
                           (levelConstraint && static_cast<int>(NodeLevel(item)) != lastSelectionLevel_) ||
                           (siblingConstraint && item->Parent != rangeAnchor_->Parent);
      if (refused)
        item = Flagged(item);
      else
        item->Include(nsSelected);
    }
    // Removes the refused entries; a negative result leaves the count as it was.
    const int kept = CompactNodeArray(items, count);
    if (kept >= 0) count = kept;
  }
  if (count <= 0) return false;
  // Only the first count items are in use, since the temporary array can be longer. Both halves
  // must be sorted for the merge, which is cheaper than sorting the whole selection again.
  std::sort(items.begin(), items.begin() + count, Before);
  const auto oldEnd = static_cast<std::ptrdiff_t>(selection_.size());
  selection_.insert(selection_.end(), items.begin(), items.begin() + count);
  std::inplace_merge(selection_.begin(), selection_.begin() + oldEnd, selection_.end(), Before);
  selectionLive_ += count;
  return true;
}

bool TBaseDataTree::SelectOneNode(PDataNode node, bool forceInsert) {
  QASSERT(node != nullptr, "Node must not be nil!");
  TNodeArray one{node};
  return MergeIntoSelection(one, 1, forceInsert);
}

void TBaseDataTree::SelectNode(PDataNode node) {
  if (!SelectOneNode(node, false)) return;
  RepaintNode(node);
  SignalChange(node);
}

void TBaseDataTree::SelectNodeArray(TNodeArray& items, int count, bool forceInsert) {
  // Read before merging, because the merge may flag or reorder the items.
  const PDataNode single = count == 1 ? items[0] : nullptr;
  if (!MergeIntoSelection(items, count, forceInsert)) return;
  if (single) {
    RepaintNode(single);
  } else if (HandleAllocated() && updateCount_ == 0) {
    Invalidate();
  }
  SignalChange(single);
}

// Binary search for the first entry not below the node; a negative bound stands for that end of
// the array. Without a match, index is the place where the node would go: among 0x10, 0x20 and
// 0x30, looking for 0x28 gives index 2 and false.
bool TBaseDataTree::FindInSelection(PDataNode node, int& index, int lowBound, int highBound) const {
  int high = highBound < 0 ? static_cast<int>(selection_.size()) - 1 : highBound;
  int low = lowBound < 0 ? 0 : lowBound;
  bool found = false;
  while (low <= high) {
    const int middle = (low + high) / 2;
    const PDataNode entry = selection_[static_cast<size_t>(middle)];
    if (Before(entry, node)) {
      low = middle + 1;
    } else {
      high = middle - 1;
      if (entry == node) {
        low = middle;
        found = true;
      }
    }
  }
  index = low;
  return found;
}

void TBaseDataTree::DeselectNode(PDataNode node) {
  QASSERT(node != nullptr, "Node must not be nil!");
  if (!node->Has(nsSelected)) return;
  node->Exclude(nsSelected);
  int index;
  if (FindInSelection(node, index, -1, -1)) {
    selection_.erase(selection_.begin() + index);
    --selectionLive_;
  }
  if (selectionLive_ == 0) ResetAnchor();
  SignalChange(node);
}

// Deselects without moving the other entries, so many nodes can be dropped at the cost of a single
// compaction. The caller must run PackSelection afterwards. A node already flagged is no longer
// found and gives false.
bool TBaseDataTree::FlagDeselected(PDataNode node) {
  int index;
  if (!FindInSelection(node, index, -1, -1)) return false;
  node->Exclude(nsSelected);
  selection_[static_cast<size_t>(index)] = Flagged(node);
  --selectionLive_;
  return true;
}

void TBaseDataTree::PackSelection() {
  const int kept = CompactNodeArray(selection_, static_cast<int>(selection_.size()));
  if (kept >= 0) selection_.resize(static_cast<size_t>(kept));
}

void TBaseDataTree::DropSelection() {
  // The loop below dereferences the entries, so flagged ones have to go first.
  PackSelection();
  for (auto entry = selection_.rbegin(); entry != selection_.rend(); ++entry) (*entry)->Exclude(nsSelected);
  ResetAnchor();
  selection_.clear();
  selectionLive_ = 0;
  ChangeTreeStates({}, {tsClearPending});
}

void TBaseDataTree::UnselectAll() {
  if (selectionLive_ == 0 || BeingDestroyed()) return;
  // The repainting finds its rows by nsSelected and selectionLive_, both of which DropSelection
  // clears.
  RepaintShownSelection();
  DropSelection();
  SignalChange(nullptr);
}

void TBaseDataTree::ResetAnchor() {
  // The next range starts from the focus, and the next selected node may set a new level.
  rangeAnchor_ = focusedNode_;
  lastSelectionLevel_ = -1;
}

void TBaseDataTree::CacheTempNode(PDataNode node) {
  const auto size = static_cast<int>(tempNodes_.size());
  // Grows from 0 to 100 entries, then by a tenth: 110, 121 and so on. The array's size is
  // therefore not the number of nodes; tempNodeCount_ is.
  if (tempNodeCount_ == size) tempNodes_.resize(static_cast<size_t>(size < 100 ? 100 : size + size / 10));
  tempNodes_[static_cast<size_t>(tempNodeCount_++)] = node;
}

void TBaseDataTree::ClearTempNodeCache() {
  tempNodes_.clear();
  tempNodeCount_ = 0;
}

void TBaseDataTree::SetNodeSelected(PDataNode node, bool value) {
  if (!node || node == root_ || node->Has(nsSelected) == value) return;
  if (value) {
    // The anchor is set before SelectNode, because the sibling constraint compares the node's
    // parent with the anchor's.
    if (selectionLive_ == 0)
      rangeAnchor_ = node;
    else if (!options_->SelectionOptions().Contains(toMultiSelect))
      UnselectAll();
    SelectNode(node);
    const TDataTreeColumns& columns = header_->Columns();
    const TColumnIndex mainColumn = header_->MainColumn();
    // A selection needs a visible focused column: the main column if it is visible, else the first
    // visible one.
    if ((focusedColumn_ < 0 || !columns.IsVisible(focusedColumn_)) && mainColumn >= 0)
      focusedColumn_ = columns.IsVisible(mainColumn) ? mainColumn : columns.FirstVisibleColumn();
    if (!rangeAnchor_) rangeAnchor_ = node;
  } else {
    DeselectNode(node);
    if (selectionLive_ == 0) ResetAnchor();
  }
  if (NodeFullyShown(node)) RepaintNode(node);
}

// ---- Focus -------------------------------------------------------------------------

void TBaseDataTree::FocusNode(PDataNode node, bool ask) {
  // An edit that cannot be accepted keeps the focus where it is.
  if (states_.Contains(tsEditing) && !AcceptNodeEdit()) return;
  if (node == root_) node = nullptr;
  const bool autoExpand = options_->AutoOptions().Contains(toAutoExpand);
  if (node != focusedNode_ && (!ask || FireFocusChanging(focusedNode_, node, focusedColumn_, focusedColumn_))) {
    if (focusedNode_) {
      // With auto-expand, moving to a sibling closes the node being left.
      if (autoExpand && node && node->Parent == focusedNode_->Parent && focusedNode_->Has(nsExpanded))
        ToggleExpanded(focusedNode_);
      else
        RepaintNode(focusedNode_);
    }
    // True only when the focus appears or disappears, not when it passes from one node to another.
    const bool keysMarkMoves = !focusedNode_ != !node;
    focusedNode_ = node;
    if (keysMarkMoves) RepaintKeysMark();
  }
  // Also reached when the focus did not change or the change was refused; the current node is then
  // repainted and scrolled into view.
  if (focusedNode_) {
    const int columnCount = header_->Columns().Count();
    if (columnCount > 0 && (focusedColumn_ < 0 || focusedColumn_ >= columnCount)) focusedColumn_ = 0;
    if (autoExpand && !focusedNode_->Has(nsExpanded)) ToggleExpanded(focusedNode_);
    RepaintNode(focusedNode_);
    if (updateCount_ == 0) {
      const bool buttonDown = states_.Contains(tsLeftButtonDown) || states_.Contains(tsMiddleButtonDown) ||
                              states_.Contains(tsRightButtonDown);
      // No centring while a mouse button is down, so that the row does not jump away under the
      // pointer.
      const bool center = options_->SelectionOptions().Contains(toCenterScrollIntoView) && !buttonDown;
      ScrollFocusIntoView(focusedNode_, center);
    }
  }
  if (selectionLive_ == 0) ResetAnchor();
}

void TBaseDataTree::SetFocusedNode(PDataNode node) {
  if (node == root_) node = nullptr;
  const PDataNode old = focusedNode_;
  FocusNode(node, true);
  // FocusNode may have been refused, so the event needs both the wanted node in place and a
  // difference from the old one.
  if (focusedNode_ == node && node != old) FireFocusChanged(focusedNode_, focusedColumn_);
}

// ---- Change signalling ----------------------------------------------------------------

void TBaseDataTree::NoteChange(bool isStructure, PDataNode node, TChangeReason reason) {
  if (isStructure) {
    // A timer already running is stopped, so that SignalStructureChange can start the delay afresh
    // and a burst of changes ends in one event.
    if (states_.Contains(tsStructureChangePending))
      KillTreeTimer(StructureChangeTimer);
    else
      ChangeTreeStates({tsStructureChangePending}, {});
    lastStructureChangeNode_ = node;
    // The first real reason is kept; a second one turns it into crAccumulated, even if both are
    // the same.
    if (lastStructureChangeReason_ == crIgnore)
      lastStructureChangeReason_ = reason;
    else if (reason != crIgnore)
      lastStructureChangeReason_ = crAccumulated;
  } else {
    if (states_.Contains(tsChangePending))
      KillTreeTimer(ChangeTimer);
    else
      ChangeTreeStates({tsChangePending}, {});
    lastChangedNode_ = node;
  }
}

void TBaseDataTree::SignalChange(PDataNode node) {
  NoteChange(false, node, crIgnore);
  // During an update the change is only noted.
  if (updateCount_ > 0) return;
  // Without a window there is nothing to attach a timer to, so the event fires at once.
  if (changeDelay_ == 0 || states_.Contains(tsSynchMode) || !HandleAllocated())
    FireChange(node);
  else
    SetTimer(Handle(), ChangeTimer, changeDelay_, nullptr);
}

void TBaseDataTree::SignalStructureChange(PDataNode node, TChangeReason reason) {
  NoteChange(true, node, reason);
  if (updateCount_ > 0) return;
  if (changeDelay_ == 0 || states_.Contains(tsSynchMode) || !HandleAllocated())
    FireStructureChange(node, reason);
  else
    SetTimer(Handle(), StructureChangeTimer, changeDelay_, nullptr);
}

void TBaseDataTree::Dispatch(TMessage& message) {
  if (HeaderMessage(message) || InputMessage(message) || HintMessage(message) || AccessibilityMessage(message)) return;
  // The message still goes on to the inherited Dispatch below, as does CM_SYSCOLORCHANGE.
  if (message.Msg == WM_NCDESTROY) {
    RevokeDropTarget();
    KillTreeTimer(ChangeTimer);
    KillTreeTimer(StructureChangeTimer);
  }
  // The rows paint their own background: erasing first would flicker.
  if (message.Msg == WM_ERASEBKGND) {
    // A nonzero result tells Windows that the background is done.
    message.Result = 1;
    return;
  }
  if (message.Msg == CM_SYSCOLORCHANGE) {
    InitTreeGlobals().ReloadCheckImages();
    InitTreeGlobals().ReloadUtilityImages();
    if (HandleAllocated()) Invalidate();
  }
  if (message.Msg == WM_TIMER && message.WParam == ExpandTimer) {
    AutoExpandDropTarget();
    return;
  }
  if (message.Msg == WM_TIMER && message.WParam == ChangeTimer) {
    FireChange(lastChangedNode_);
    return;
  }
  if (message.Msg == WM_TIMER && message.WParam == StructureChangeTimer) {
    FireStructureChange(lastStructureChangeNode_, lastStructureChangeReason_);
    return;
  }
  TCustomControl::Dispatch(message);
}

// ---- Ranges --------------------------------------------------------------------------

PDataNode TBaseDataTree::RangeStart(PDataNode startNode) {
  if (!startNode) return FirstRootNode();
  if (NodeFullyShown(startNode)) return startNode;
  const PDataNode previous = PrevVisibleNode(startNode);
  return previous ? previous : FirstRootNode();
}

void TBaseDataTree::SelectRange(PDataNode startNode, PDataNode endNode, bool addOnly) {
  QASSERT(endNode != nullptr, "EndNode must not be nil!");
  ClearTempNodeCache();
  startNode = RangeStart(startNode);
  if (!startNode) return;
  PDataNode first = startNode;
  PDataNode last = endNode;
  if (CompareNodeOrder(first, last) > 0) std::swap(first, last);
  // DropSelection resets the anchor, so it is saved here and put back at the end if it is still
  // selected.
  const PDataNode anchor = rangeAnchor_;
  if (!addOnly) DropSelection();
  for (PDataNode run = first; run; run = run == last ? nullptr : NextVisibleNode(run)) CacheTempNode(run);
  // Nodes that were selected already are refused by the merge, so addOnly makes no duplicates.
  SelectNodeArray(tempNodes_, tempNodeCount_, false);
  ClearTempNodeCache();
  int index;
  if (anchor && FindInSelection(anchor, index, -1, -1)) rangeAnchor_ = anchor;
}

void TBaseDataTree::ToggleRange(PDataNode startNode, PDataNode endNode) {
  QASSERT(endNode != nullptr, "EndNode must not be nil!");
  startNode = RangeStart(startNode);
  if (!startNode) return;
  const int order = CompareNodeOrder(startNode, endNode);
  if (order == 0) return;
  ClearTempNodeCache();
  const PDataNode first = order < 0 ? startNode : endNode;
  const PDataNode last = order < 0 ? endNode : startNode;
  auto toggle = [this](PDataNode node) {
    if (node->Has(nsSelected))
      FlagDeselected(node);
    else
      CacheTempNode(node);
  };
  // An end is switched only on the side away from the anchor. With the anchor on row 3, going from
  // row 4 to 5 switches row 5, and going back from 5 to 4 switches row 5 again, while row 4 keeps
  // its state.
  if (rangeAnchor_ && CompareNodeOrder(first, rangeAnchor_) < 0) toggle(first);
  for (PDataNode run = NextVisibleNode(first); run && run != last; run = NextVisibleNode(run)) toggle(run);
  if (rangeAnchor_ && CompareNodeOrder(last, rangeAnchor_) > 0) toggle(last);
  PackSelection();
  // The anchor stays selected even when the range passed over it.
  if (rangeAnchor_ && !rangeAnchor_->Has(nsSelected)) CacheTempNode(rangeAnchor_);
  if (tempNodeCount_ > 0) SelectNodeArray(tempNodes_, tempNodeCount_, false);
  ClearTempNodeCache();
}

void TBaseDataTree::DeselectRange(PDataNode startNode, PDataNode endNode) {
  QASSERT(endNode != nullptr, "EndNode must not be nil!");
  startNode = RangeStart(startNode);
  if (!startNode) return;
  PDataNode first = startNode;
  PDataNode last = endNode;
  if (CompareNodeOrder(first, last) > 0) std::swap(first, last);
  // Flags the whole range first and compacts once, instead of shifting the array for each node.
  for (PDataNode run = first; run; run = run == last ? nullptr : NextVisibleNode(run)) FlagDeselected(run);
  PackSelection();
}

void TBaseDataTree::SelectAllNodes(bool visibleOnly) {
  // Without multiple selection this does nothing.
  if (!options_->SelectionOptions().Contains(toMultiSelect)) return;
  ClearTempNodeCache();
  if (visibleOnly) {
    for (PDataNode node = FirstVisibleNode(); node; node = NextVisibleNode(node))
      if (!node->Has(nsSelected)) CacheTempNode(node);
  } else {
    for (PDataNode node = FirstRootNode(); node; node = NextNodeInOrder(node))
      if (!node->Has(nsSelected)) CacheTempNode(node);
  }
  SelectNodeArray(tempNodes_, tempNodeCount_, false);
  ClearTempNodeCache();
  if (HandleAllocated()) Invalidate();
}

void TBaseDataTree::RepaintShownSelection() {
  if (updateCount_ > 0 || !HandleAllocated()) return;
  int top = 0;
  PDataNode node = TopVisibleNode();
  if (!node || !NodeRowTop(node, top)) return;
  // Counts down the selected nodes still to be met, so the walk can end before the window's bottom
  // edge.
  int left = selectionLive_;
  // NodeRowTop gives tree coordinates; adding offsetY_ makes them window coordinates. A row at 90
  // with an offset of -100 starts at -10, partly above the window.
  for (top += offsetY_; node && left > 0 && top < ClientHeight(); node = NextShownRow(node)) {
    if (node->Has(nsSelected)) {
      RepaintNode(node);
      --left;
    }
    top += node->NodeHeight;
  }
}

// ---- Focus and columns ---------------------------------------------------------------------

void TBaseDataTree::FocusNodeAndColumn(PDataNode node, TColumnIndex column) {
  if (node == root_) node = nullptr;
  const bool changed = node != focusedNode_ || column != focusedColumn_;
  const TColumnIndex oldColumn = focusedColumn_;
  // Set before FocusNode, so that its scrolling and repainting already use the new column; a
  // refusal puts the old one back.
  focusedColumn_ = column;
  FocusNode(node, true);
  if (focusedNode_ == node) {
    CancelNodeEdit();
    if (changed) FireFocusChanged(focusedNode_, focusedColumn_);
  } else {
    focusedColumn_ = oldColumn;
  }
}

void TBaseDataTree::MoveFocusColumn(TColumnIndex column, bool scrollIntoView) {
  // The same column, or a refusal by the handler, leaves everything as it is, including a running
  // edit. After that the edit is cancelled, not accepted as in FocusNode.
  if (column == focusedColumn_ || !FireFocusChanging(focusedNode_, focusedNode_, focusedColumn_, column)) return;
  CancelNodeEdit();
  focusedColumn_ = column;
  if (focusedNode_) {
    if (scrollIntoView)
      ScrollFocusIntoView(focusedNode_, options_->SelectionOptions().Contains(toCenterScrollIntoView));
    RepaintNode(focusedNode_);
  }
  if (dropTargetNode_) RepaintNode(dropTargetNode_);
  FireFocusChanged(focusedNode_, focusedColumn_);
}
