// The node store: child counts, appending, deletion, update brackets and
// (re)initialisation of nodes and children.

#include <cstring>

#include "runtime/Exceptions.h"
#include "toolkit/win/Paint.h"
#include "toolkit/win/Styles.h"
#include "treeview/BaseDataTree.h"
#include "treeview/DataTreeError.h"
#include "treeview/DTHeader.h"
#include "treeview/DataTreeOptions.h"

namespace {

// Keeps the linked nodes and the totals that depend on them in step: each change to the children
// also corrects the child count, the total count and height of the ancestors, the number of
// visible rows and the position cache. Additions end in CreateChildren and deletions in RemoveNode
// and RemoveChildNodes, which call each other down the subtree. The shared updateCount_ holds back
// sorting, scroll bars and painting while it is above zero, and EndUpdate makes up for them when
// it returns to zero.
constexpr int UserDataTooSmallHelp = 2008;

// Runs work inside an update bracket that is closed also when the work throws.
template <class Work>
void InsideUpdate(TBaseDataTree& tree, Work work) {
  // This stands outside the try: the event fires before the count rises, so a handler that throws
  // there leaves no bracket to close.
  tree.BeginUpdate();
  try {
    work();
  } catch (...) {
    tree.EndUpdate();
    throw;
  }
  tree.EndUpdate();
}

}  // namespace

bool TBaseDataTree::BeingDestroyed() const { return destroying_ || IsDestroying(); }

bool TBaseDataTree::ReadOnly() const { return options_->MiscOptions().Contains(toReadOnly); }

// The size is asked for once, with -1 meaning not asked yet. A negative answer is stored as 0, or
// the next call would ask again.
void TBaseDataTree::SettleNodeDataSize() {
  if (nodeDataSize_ != -1) return;
  int size = 0;
  FireGetNodeDataSize(size);
  nodeDataSize_ = std::max(size, 0);
}

// Adds one child by raising the child count and taking the last child, then does the work that was
// held back. Answers null when the tree is read-only.
PDataNode TBaseDataTree::AppendChildNode(PDataNode parent, void* userData) {
  if (ReadOnly()) return nullptr;
  CancelNodeEdit();
  parent = NodeOrRoot(parent);
  if (!parent->Has(nsInitialized)) RunNodeInit(parent);
  // Checked before linking, so a refused pointer leaves no node behind.
  if (userData) {
    SettleNodeDataSize();
    // The pointer itself is stored in the node's data, so with 8-byte pointers a data size of 4 is
    // refused.
    if (nodeDataSize_ < static_cast<int>(sizeof userData))
      RaiseTreeError("Cannot set initial user data because there is not enough user data space allocated.",
                     UserDataTooSmallHelp);
  }
  // With the count raised, SetNodeChildCount does not sort, so the new node is still LastChild
  // when it is fetched below.
  ++updateCount_;
  SetNodeChildCount(parent, parent->ChildCount + 1);
  parent->Exclude(nsAllChildrenHidden);
  --updateCount_;
  const PDataNode node = parent->LastChild;
  if (userData) {
    std::memcpy(NodeUserData(node), &userData, sizeof userData);
    node->Include(nsInitialUserData);
  }
  if (updateCount_ == 0) {
    if (states_.Contains(tsStructureChangePending)) SignalStructureChange(parent == root_ ? nullptr : parent, crChildAdded);
    // Sorting may move the new node away from the end, which is harmless now that its pointer is
    // held in node.
    AutoSortChildren(parent);
    RepaintFromNodeDown(parent);
    RefreshScrollBars(true);
  }
  return node;
}

// Grows or shrinks at the end of the child list: going from 3 to 5 creates two children, from 5 to
// 3 removes the last two. Zero takes the shorter way through RemoveChildNodes, which signals the
// change itself and leaves nsHasChildren set.
void TBaseDataTree::SetNodeChildCount(PDataNode node, unsigned newCount) {
  if (ReadOnly()) return;
  node = NodeOrRoot(node);
  if (newCount == 0) {
    RemoveChildNodes(node, false);
    return;
  }
  if (newCount == node->ChildCount) return;
  const bool shrinks = newCount < node->ChildCount;
  if (shrinks)
    RemoveLastChildren(node, node->ChildCount - newCount);
  else
    CreateChildren(node, newCount - node->ChildCount);
  AutoSortChildren(node);
  if (updateCount_ == 0) {
    RefreshScrollBars(true);
    if (HandleAllocated()) Invalidate();
  }
  SignalStructureChange(node == root_ ? nullptr : node, shrinks ? crChildDeleted : crChildAdded);
}

void TBaseDataTree::CreateChildren(PDataNode node, unsigned count) {
  // Numbering goes on after the last child: if its Index is 2, the new ones get 3, 4 and so on.
  uint32_t index = node->LastChild ? node->LastChild->Index + 1 : 0;
  if (!node->LastChild) node->Include(nsHasChildren);
  node->Exclude(nsAllChildrenHidden | nsHeightMeasured);
  int64_t heights = 0;
  PDataNode first = nullptr;
  for (unsigned i = 0; i < count; ++i) {
    const PDataNode child = AllocateNode();
    child->Index = index++;
    child->Parent = node;
    child->PrevSibling = node->LastChild;
    if (node->LastChild)
      node->LastChild->NextSibling = child;
    else
      node->FirstChild = child;
    node->LastChild = child;
    heights += child->TotalHeight;
    if (!first) first = child;
  }
  node->ChildCount += count;
  // A collapsed node does not count its children's heights, but its total count includes them
  // either way. Three children of height 18 add 54 to an expanded node and nothing to a collapsed
  // one.
  if (node->Has(nsExpanded)) {
    ShiftTotalHeight(node, heights);
    if (NodeFullyShown(node)) visibleCount_ += count;
  }
  ShiftTotalCount(node, count);
  InvalidatePositionCache(first);
}

void TBaseDataTree::RemoveLastChildren(PDataNode node, unsigned count) {
  // RemoveNode moves LastChild back, so each turn meets the next one. Nothing follows the removed
  // node, hence no renumbering.
  for (unsigned i = 0; i < count; ++i) RemoveNode(node->LastChild, false);
}

// Deletes the children from last to first, each with its own subtree. A node without children is
// left untouched, so then neither nsHasChildren nor nsExpanded is cleared, whatever
// resetHasChildren says.
void TBaseDataTree::RemoveChildNodes(PDataNode node, bool resetHasChildren) {
  node = NodeOrRoot(node);
  if (node->ChildCount == 0 && !node->FirstChild) return;
  if (ReadOnly()) return;
  QASSERT(!states_.Contains(tsIterating), "Deleting nodes during tree iteration leads to invalid pointers.");
  InvalidatePositionCache(node->FirstChild);
  ++updateCount_;
  const int oldOffsetX = offsetX_;
  const int oldOffsetY = offsetY_;
  // Settled before the loop, while nsExpanded still holds. Only the direct children are counted
  // off here; deeper rows are left to the nested call that RemoveNode makes.
  const bool rowsShown = node == root_ || (node->Has(nsExpanded) && NodeFullyShown(node));
  // Tells RemoveNode that the parent is being emptied, so it skips the cache, the signal and the
  // hidden-children check for each child and leaves them to this method.
  node->Include(nsClearing);
  for (PDataNode child = node->LastChild; child;) {
    const PDataNode previous = child->PrevSibling;
    if (rowsShown && child->Has(nsVisible)) --visibleCount_;
    child->Include(nsDeleting);
    // Cut before the child is freed, so no sibling chain leads to a dead node.
    if (previous) previous->NextSibling = nullptr;
    RemoveNode(child, true);
    child = previous;
  }
  node->Exclude(nsClearing);
  if (resetHasChildren) node->Exclude(nsHasChildren);
  if (node != root_) node->Exclude(nsExpanded);
  node->ChildCount = 0;
  node->FirstChild = nullptr;
  node->LastChild = nullptr;
  if (node == root_ || node->Has(nsDeleting)) {
    // A cleared tree is as high as a new one; a node being deleted adjusts no ancestor.
    node->TotalHeight = node->NodeHeight;
    node->TotalCount = 1;
  } else {
    // Here false sets the total itself instead of adding a difference: a node of height 18 with 54
    // of children falls from 72 to 18, and its count to 1.
    ShiftTotalHeight(node, node->NodeHeight, false);
    ShiftTotalCount(node, 1, false);
  }
  --updateCount_;
  if (updateCount_ == 0) {
    // While the count was up, RemoveNode only flagged selected nodes as deselected; the selection
    // is packed once for all of them.
    PackSelection();
    RefreshScrollBars(true);
    if (oldOffsetX != offsetX_ || oldOffsetY != offsetY_)
      Invalidate();
    else
      RepaintFromNodeDown(node);
  }
  SignalStructureChange(node == root_ ? nullptr : node, crChildDeleted);
}

// Takes a node out with its subtree: selection first, then the children, then the links, and the
// node itself last. Null, the root and a read-only tree are ignored. Callers that remove several
// siblings pass reindex as false until the last one.
void TBaseDataTree::RemoveNode(PDataNode node, bool reindex) {
  if (!node || node == root_ || ReadOnly()) return;
  QASSERT(!states_.Contains(tsIterating), "Deleting nodes during tree iteration leads to invalid pointers.");
  // Kept because the node must not be touched after FireFreeNode.
  const PDataNode parent = node->Parent;
  const bool parentClearing = parent->Has(nsClearing);
  if (!parentClearing) {
    InvalidatePositionCache(node);
    SignalStructureChange(parent == root_ ? nullptr : parent, crChildDeleted);
  }
  const int oldOffsetX = offsetX_;
  const int oldOffsetY = offsetY_;
  if (node->Has(nsSelected) && updateCount_ == 0) {
    // The change of a removed selection is told at once, never delayed.
    const bool synchronous = states_.Contains(tsSynchMode);
    ChangeTreeStates({tsSynchMode}, {});
    DeselectNode(node);
    if (!synchronous) ChangeTreeStates({}, {tsSynchMode});
  } else if (node->Has(nsSelected)) {
    FlagDeselected(node);
  }
  RepaintFromNodeDown(parent);
  if (states_.Contains(tsHint)) ChangeTreeStates({}, {tsHint});
  RemoveChildNodes(node, false);
  UnlinkNode(node, false, reindex);
  FireFreeNode(node);
  if (!parentClearing) {
    UpdateAllChildrenHidden(parent);
    if (updateCount_ == 0) {
      RefreshScrollBars(true);
      if (oldOffsetX != offsetX_ || oldOffsetY != offsetY_) Invalidate();
    }
  }
}

void TBaseDataTree::RemoveSelectedNodes() {
  // An empty selection has to stop here: below, size() - 1 would wrap around and nodes[0] would
  // not exist.
  if (selectionLive_ == 0 || ReadOnly()) return;
  InsideUpdate(*this, [this] {
    const TNodeArray nodes = SortedSelection(true);
    // Siblings are renumbered only when the next node to go has another parent. For A1, A2, B1
    // that means B1 renumbers, A2 does not, and A1 does so in the last call.
    for (size_t i = nodes.size() - 1; i > 0; --i) RemoveNode(nodes[i], nodes[i]->Parent != nodes[i - 1]->Parent);
    RemoveNode(nodes[0], true);
  });
}

void TBaseDataTree::Clear() {
  if (ReadOnly() && !BeingDestroyed()) return;
  InsideUpdate(*this, [this] {
    CancelNodeEdit();
    if (states_.Contains(tsCutPending) || states_.Contains(tsCopyPending)) {
      EmptyClipboard();
      ChangeTreeStates({}, {tsCutPending, tsCopyPending});
    }
    UnselectAll();
    // These pointers are dropped before any node is freed, so nothing that runs during the removal
    // can follow one to a dead node.
    focusedNode_ = nullptr;
    rangeAnchor_ = nullptr;
    currentHotNode_ = nullptr;
    dropTargetNode_ = nullptr;
    lastChangedNode_ = nullptr;
    lastStructureChangeNode_ = nullptr;
    pressedCheckNode_ = nullptr;
    lastSearchNode_ = nullptr;
    RemoveChildNodes(root_, true);
    visibleCount_ = 0;
    offsetX_ = 0;
    offsetY_ = 0;
  });
}

// Brackets nest: only the outermost one fires usBegin and holds back painting. During destruction
// the count still rises, but no event fires.
void TBaseDataTree::BeginUpdate() {
  if (!BeingDestroyed()) {
    if (updateCount_ == 0) {
      FireUpdating(usBegin);
      SetRedraw(true);
    } else {
      FireUpdating(usUpdate);
    }
  }
  ++updateCount_;
  ChangeTreeStates({tsUpdating}, {});
}

void TBaseDataTree::EndUpdate() {
  // A call too many leaves the count at zero and, with tsUpdating gone, skips the closing work.
  if (updateCount_ > 0) --updateCount_;
  if (BeingDestroyed()) return;
  if (updateCount_ == 0 && states_.Contains(tsUpdating)) {
    if (states_.Contains(tsUpdateHiddenChildrenNeeded)) {
      UpdateAllChildrenHiddenEverywhere();
      ChangeTreeStates({}, {tsUpdateHiddenChildrenNeeded});
    }
    ChangeTreeStates({}, {tsUpdating});
    // The selection and the scroll bars are settled before the handlers run, so these meet a
    // consistent tree. The sort follows the handlers and takes in what they changed.
    PackSelection();
    RefreshScrollBars(false);
    if (states_.Contains(tsStructureChangePending))
      FireStructureChange(lastStructureChangeNode_, lastStructureChangeReason_);
    if (states_.Contains(tsChangePending)) FireChange(lastChangedNode_);
    if (options_->AutoOptions().Contains(toAutoSort)) SortWholeTree(header_->SortColumn(), header_->SortDirection());
    SetRedraw(false);
    // The bars were set while painting was held back: they are painted
    // anew with the rows, or they keep showing the view of before.
    if (HandleAllocated()) RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN);
  }
  FireUpdating(updateCount_ == 0 ? usEnd : usUpdate);
}

void TBaseDataTree::SetNodeRowHeight(PDataNode node, unsigned height) {
  if (!node || node == root_ || ReadOnly()) return;
  if (height > 65535) throw ERangeError();
  if (height == node->NodeHeight) return;
  // Signed, since a row can shrink: from 30 to 18 the difference is -12, where unsigned arithmetic
  // would give a huge height.
  const int64_t difference = int64_t{height} - node->NodeHeight;
  node->NodeHeight = static_cast<uint16_t>(height);
  ShiftTotalHeight(node, difference);
  PlaceEditor();
  if (!NodeFullyShown(node)) return;
  InvalidatePositionCache(node);
  if (updateCount_ == 0) {
    RepaintFromNodeDown(node);
    RefreshScrollBars(true);
  }
}

void TBaseDataTree::EnsureNodeInitialized(PDataNode node, bool recursive) {
  node = NodeOrRoot(node);
  if (!node->Has(nsInitialized)) RunNodeInit(node);
  if (!recursive) return;
  if (node->Has(nsHasChildren) && node->ChildCount == 0) InitNodeChildren(node);
  for (PDataNode child = node->FirstChild; child; child = child->NextSibling) EnsureNodeInitialized(child, true);
}

// Unlike EnsureNodeInitialized, this brings in the direct children even when recursive is false;
// the flag only decides whether it goes deeper.
void TBaseDataTree::EnsureChildrenInitialized(PDataNode node, bool recursive) {
  node = NodeOrRoot(node);
  if (!node->Has(nsInitialized)) RunNodeInit(node);
  if (node->Has(nsHasChildren) && node->ChildCount == 0) InitNodeChildren(node);
  for (PDataNode child = node->FirstChild; child; child = child->NextSibling)
    EnsureNodeInitialized(child, recursive);
}

void TBaseDataTree::ReinitializeChildren(PDataNode node, bool recursive) {
  node = NodeOrRoot(node);
  if (node == root_) {
    // The handler starts from the present count, so one that leaves it alone changes nothing:
    // SetNodeChildCount returns on an equal count.
    unsigned count = root_->ChildCount;
    FireInitChildren(nullptr, count);
    SetNodeChildCount(root_, count);
  } else {
    InitNodeChildren(node);
  }
  for (PDataNode child = node->FirstChild; child; child = child->NextSibling) ReinitializeNode(child, recursive);
}

void TBaseDataTree::ReinitializeNode(PDataNode node, bool recursive) {
  if (node && node != root_) {
    node->Exclude(nsChecking | nsCutOrCopy | nsDeleting | nsHeightMeasured);
    RunNodeInit(node);
  }
  if (recursive) ReinitializeChildren(node, true);
}

void TBaseDataTree::ResetNodeChildren(PDataNode node) {
  CancelNodeEdit();
  if (!node || node == root_) {
    Clear();
    return;
  }
  FireResetNode(node);
  RemoveChildNodes(node, false);
  // Cleared only after the removal, which needs nsExpanded to count off the visible rows. Without
  // nsInitialized the next EnsureNodeInitialized sets the node up afresh.
  node->Exclude(nsInitialized | nsChecking | nsCutOrCopy | nsDeleting | nsExpanded | nsHasChildren |
                nsHeightMeasured);
  RepaintNode(node);
}
