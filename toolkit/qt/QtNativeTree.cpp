// A tree view as a Qt tree widget. Items are the widget's; each carries
// the value its owner gave it (lParam, the owner's node). A change of
// selection or expansion by the user, or of selection by TVM_SELECTITEM,
// asks the parent first (TVN_SELCHANGING, TVN_ITEMEXPANDING: nonzero
// vetoes) and then reports it. Every paint asks the parent to custom-draw
// (NM_CUSTOMDRAW with NMTVCUSTOMDRAW): the whole client area before the
// items, then each item. With TVS_TRACKSELECT the item under the mouse is
// hot; with TVS_EDITLABELS its label is edited in place, asking
// TVN_BEGINLABELEDIT (nonzero: no editing) and TVN_ENDLABELEDIT (nonzero:
// the new text stays). An item's state image is bits 12-15 of its state.

#include <algorithm>

#include <QSignalBlocker>
#include <QTreeWidget>

#include "toolkit/qt/QtItemTree.h"
#include "toolkit/qt/QtNativeKinds.h"
#include "toolkit/qt/QtPainter.h"
#include "toolkit/win/ControlMessages.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/Window.h"

namespace {

// Data role on column 0 that holds an item's lParam; ApplyItem writes it and ParamOf reads it
// back.
constexpr int ParamRole = Qt::UserRole;

// A handle is the item's own address, so it stays good until that item is deleted, and a null item
// and a null handle turn into each other.
HTREEITEM HandleOf(QTreeWidgetItem* item) { return reinterpret_cast<HTREEITEM>(item); }
QTreeWidgetItem* ItemOf(HTREEITEM handle) { return reinterpret_cast<QTreeWidgetItem*>(handle); }
// A null item gives 0, and so does an item whose lParam was never set, because an empty QVariant
// converts to 0.
LPARAM ParamOf(const QTreeWidgetItem* item) { return item ? static_cast<LPARAM>(item->data(0, ParamRole).toLongLong()) : 0; }
// QRect's right() and bottom() are the last pixels inside, while a TRect ends one past them: left
// 10 and width 20 give right() 29 and Right 30.
TRect RectOf(const QRect& rect) { return {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1}; }

DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongPtr(window, GWL_STYLE)); }

// Messages come in through ControlMessage and act on the QTreeWidget; the user's changes come back
// through Qt signals, which SelectionChanged and ExpansionChanged turn into a question to the
// parent and then a report. Changes made by the code itself run inside Silently, so that they do
// not come back as the user's. TVM_SELECTITEM is left out of that on purpose, since it must ask
// the parent too.
class TNativeTreeView final : public TNativeWidget, private IItemTreeOwner {
public:
  using TNativeWidget::TNativeWidget;

protected:
  QWidget* MakeWidget(QWidget* parent) override {
    const DWORD style = StyleOf(Window());
    // The styles are read here once, when the widget is made; TVS_EDITLABELS alone is looked up
    // again at each edit.
    QTreeWidget* tree = MakeItemTree(parent, Window(), *this, {.HotTracking = (style & TVS_TRACKSELECT) != 0});
    tree->setHeaderHidden(true);
    tree->setFrameStyle(QFrame::NoFrame);
    tree->setRootIsDecorated(style & TVS_LINESATROOT);
    tree->setItemsExpandable(true);
    // Lets Qt take one row's height for all of them instead of measuring each item.
    tree->setUniformRowHeights(true);
    // Without tracking, Qt sends mouse moves only while a button is held, and the hot item has to
    // follow a free mouse.
    tree->setMouseTracking(true);
    tree->setVerticalScrollBarPolicy((style & TVS_NOSCROLL) ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    QObject::connect(tree, &QTreeWidget::currentItemChanged, Context(),
                     [this](QTreeWidgetItem* current, QTreeWidgetItem* previous) { SelectionChanged(current, previous); });
    QObject::connect(tree, &QTreeWidget::itemExpanded, Context(),
                     [this](QTreeWidgetItem* item) { ExpansionChanged(item, true); });
    QObject::connect(tree, &QTreeWidget::itemCollapsed, Context(),
                     [this](QTreeWidgetItem* item) { ExpansionChanged(item, false); });
    // The notification is a bare NMHDR and does not name the item clicked.
    QObject::connect(tree, &QTreeWidget::itemDoubleClicked, Context(), [this] {
      NMHDR header;
      Notify(header, NM_DBLCLK);
    });
    return tree;
  }
  bool ControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    switch (message) {
      case TVM_INSERTITEM: result = reinterpret_cast<LRESULT>(Insert(*reinterpret_cast<const TVINSERTSTRUCT*>(lParam))); return true;
      case TVM_DELETEITEM: Delete(reinterpret_cast<HTREEITEM>(lParam)); result = 1; return true;
      case TVM_EXPAND: Expand(ItemOf(reinterpret_cast<HTREEITEM>(lParam)), static_cast<UINT>(wParam)); result = 1; return true;
      case TVM_GETITEMRECT: result = ItemRect(static_cast<bool>(wParam), *reinterpret_cast<TRect*>(lParam)); return true;
      case TVM_GETCOUNT: result = count_; return true;
      case TVM_GETINDENT: result = tree().indentation(); return true;
      case TVM_SETINDENT: tree().setIndentation(static_cast<int>(wParam)); return true;
      case TVM_SETIMAGELIST:
        SetItemTreeImages(tree(), wParam == TVSIL_STATE ? TItemImage::State : TItemImage::Normal,
                          reinterpret_cast<const TImageList*>(lParam));
        return true;
      case TVM_GETNEXTITEM: result = reinterpret_cast<LRESULT>(NextItem(static_cast<UINT>(wParam), reinterpret_cast<HTREEITEM>(lParam))); return true;
      // Not silenced: the change raises currentItemChanged, and so SelectionChanged asks the
      // parent. Selecting the item that is already current raises no signal and sends nothing.
      case TVM_SELECTITEM: tree().setCurrentItem(ItemOf(reinterpret_cast<HTREEITEM>(lParam))); result = 1; return true;
      case TVM_GETITEM: result = GetItem(*reinterpret_cast<TVITEM*>(lParam)); return true;
      case TVM_SETITEM: result = SetItem(*reinterpret_cast<const TVITEM*>(lParam)); return true;
      case TVM_HITTEST: result = reinterpret_cast<LRESULT>(HitTest(*reinterpret_cast<TVHITTESTINFO*>(lParam))); return true;
      case TVM_SORTCHILDREN: Sort(reinterpret_cast<HTREEITEM>(lParam)); result = 1; return true;
      // The answer is the previous colour, so it is read before SetBackground replaces it.
      case TVM_SETBKCOLOR: result = static_cast<LRESULT>(background_); SetBackground(static_cast<TColor>(lParam)); return true;
      case TVM_GETBKCOLOR: result = static_cast<LRESULT>(background_); return true;
      case WM_SETREDRAW: tree().setUpdatesEnabled(wParam != 0); return false;
      case WM_MOUSEMOVE: {
        // The viewport lies inside the tree widget, so its position is taken off to get the
        // coordinates item lookups use.
        const QPoint point = QPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)) - tree().viewport()->pos();
        TrackHotItem(tree(), &point);
        // False lets the base class go on and deliver the move to the widget as well.
        return false;
      }
      case WM_MOUSELEAVE: TrackHotItem(tree(), nullptr); return false;
      default: return false;
    }
  }
  LRESULT DialogCode() const override {
    // This is also asked before the widget is made, hence the test of Widget() ahead of tree().
    // While a label is edited all keys are claimed, so that Enter and Escape are not taken as the
    // dialog's own.
    return DLGC_WANTARROWS | DLGC_WANTCHARS | (Widget() && ItemTreeEditing(tree()) ? DLGC_WANTALLKEYS : 0);
  }
  QWidget* KeyTarget() const override { return ItemTreeKeyTarget(tree()); }

private:
  // Needs a widget already made. Message realises it before calling ControlMessage; MakeWidget,
  // which runs before the pointer is stored, uses its own local one.
  QTreeWidget& tree() const { return *static_cast<QTreeWidget*>(Widget()); }

  LRESULT AskCustomDraw(QTreeWidgetItem* item, UINT state, HDC dc, const TRect& rect, TColor& textColor) override {
    NMTVCUSTOMDRAW draw;
    draw.nmcd.dwItemSpec = reinterpret_cast<UINT_PTR>(HandleOf(item));
    draw.nmcd.lItemlParam = ParamOf(item);
    draw.nmcd.uItemState = state;
    // Adds one level for each ancestor: a top-level item adds none, its grandchild two. The call
    // for the whole area has no item and skips this.
    if (item)
      for (QTreeWidgetItem* parent = item->parent(); parent; parent = parent->parent()) ++draw.iLevel;
    const LRESULT answer = SendCustomDraw(Window(), draw.nmcd, item ? CDDS_ITEMPREPAINT : CDDS_PREPAINT, dc, rect);
    // The parent answers through the structure as well as the result: the text colour is whatever
    // it left in clrText.
    textColor = draw.clrText;
    return answer;
  }

  LRESULT NotifyLabel(QTreeWidgetItem& item, UINT code, const std::string* text) {
    NMTVDISPINFO info;
    info.item.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_TEXT;
    info.item.hItem = HandleOf(&item);
    info.item.lParam = ParamOf(&item);
    // A copy that lives for this one call; the parent must not keep the pointer, and what it
    // writes there is dropped. Without a text given, the item's present label is sent.
    std::string label = text ? *text : item.text(0).toStdString();
    info.item.pszText = label.data();
    return Notify(info.hdr, code);
  }
  bool MayEditLabel(QTreeWidgetItem& item) override {
    // Without the style the parent is not asked at all.
    return (StyleOf(Window()) & TVS_EDITLABELS) && NotifyLabel(item, TVN_BEGINLABELEDIT, nullptr) == 0;
  }
  bool AcceptsLabel(QTreeWidgetItem& item, const std::string& text) override {
    return NotifyLabel(item, TVN_ENDLABELEDIT, &text) != 0;
  }

  template <class Change>
  void Silently(Change change) {
    // Blocks the signals of the tree widget alone; its model and selection still signal, so the
    // view keeps itself up to date. The blocker restores the earlier state, so calls may nest.
    const QSignalBlocker blocker(tree());
    change();
  }

  HTREEITEM Insert(const TVINSERTSTRUCT& insert) {
    auto* item = new QTreeWidgetItem;
    // Filled before it joins the tree, so the view first meets it complete. ApplyItem takes the
    // tree from this object, as the item does not belong to one yet.
    ApplyItem(*item, insert.item);
    QTreeWidgetItem* parent = insert.hParent && insert.hParent != TVI_ROOT ? ItemOf(insert.hParent) : tree().invisibleRootItem();
    // The end is the default, and stays so for a null hInsertAfter, TVI_LAST and TVI_ROOT.
    int place = parent->childCount();
    // After the last child, the common case, without a search.
    const auto after = [&] {
      QTreeWidgetItem* previous = ItemOf(insert.hInsertAfter);
      // With three children, inserting after the third gives 3 at once; after the second, the
      // search finds index 1 and gives 2. An item that is not a child here is found at -1, which
      // gives place 0.
      return place > 0 && parent->child(place - 1) == previous ? place : parent->indexOfChild(previous) + 1;
    };
    if (insert.hInsertAfter == TVI_FIRST)
      place = 0;
    else if (insert.hInsertAfter && insert.hInsertAfter != TVI_LAST && insert.hInsertAfter != TVI_ROOT)
      place = after();
    // From here the tree owns the item; the handle returned owns nothing.
    Silently([&] { parent->insertChild(place, item); });
    ++count_;
    return HandleOf(item);
  }

  // Counts everything below the item but not the item itself: two children, one of them with three
  // of its own, make 5, and Delete then takes 6 off count_.
  static int Descendants(const QTreeWidgetItem* item) {
    int count = item->childCount();
    for (int i = 0; i < item->childCount(); ++i) count += Descendants(item->child(i));
    return count;
  }

  void Delete(HTREEITEM handle) {
    if (handle == TVI_ROOT || !handle) {
      Silently([&] { tree().clear(); });
      count_ = 0;
      return;
    }
    QTreeWidgetItem* item = ItemOf(handle);
    // Counted before the delete, which frees the children along with the item.
    count_ -= 1 + Descendants(item);
    // Must be settled while the item still exists, as IsWithin walks up through it.
    const bool wasCurrent = tree().currentItem() == item || (tree().currentItem() && IsWithin(tree().currentItem(), item));
    Silently([&] { delete item; });
    // Qt would move on to a neighbour of the deleted item; instead nothing stays selected, and the
    // parent gets no notification.
    if (wasCurrent) Silently([&] { tree().setCurrentItem(nullptr); });
  }

  // An item is not within itself, which is why Delete compares the two separately.
  static bool IsWithin(const QTreeWidgetItem* item, const QTreeWidgetItem* ancestor) {
    for (const QTreeWidgetItem* parent = item->parent(); parent; parent = parent->parent())
      if (parent == ancestor) return true;
    return false;
  }

  void Expand(QTreeWidgetItem* item, UINT action) {
    if (!item) return;
    // A toggle opens a closed item and closes an open one.
    const bool expand = action == TVE_EXPAND || (action == TVE_TOGGLE && !item->isExpanded());
    // Silent, so an expansion asked for by message sends neither TVN_ITEMEXPANDING nor
    // TVN_ITEMEXPANDED.
    Silently([&] { item->setExpanded(expand); });
  }

  LRESULT ItemRect(bool textOnly, TRect& rect) {
    // On entry the rectangle's first bytes hold the item's handle, so it must be read before the
    // rectangle is written.
    QTreeWidgetItem* item = ItemOf(*reinterpret_cast<HTREEITEM*>(&rect));
    QRect area = tree().visualItemRect(item);
    // An item with no place in the view, such as one under a collapsed parent, has no rectangle;
    // the caller's structure is then left as it was.
    if (!area.isValid()) return 0;
    // Moves only the left edge, so the row runs from the viewport's edge, indentation included, to
    // the same right end.
    if (!textOnly) area.setLeft(0);
    rect = RectOf(area.translated(tree().viewport()->pos()));
    return 1;
  }

  HTREEITEM NextItem(UINT relation, HTREEITEM from) {
    QTreeWidgetItem* item = from && from != TVI_ROOT ? ItemOf(from) : nullptr;
    switch (relation) {
      case TVGN_CARET: return HandleOf(tree().currentItem());
      case TVGN_ROOT: return HandleOf(tree().topLevelItem(0));
      case TVGN_CHILD: return HandleOf(item ? item->child(0) : tree().topLevelItem(0));
      case TVGN_NEXT: {
        if (!item) return nullptr;
        // Top-level items report no parent; their siblings hang from the invisible root. Past the
        // last sibling child() gives null, which ends the caller's walk.
        QTreeWidgetItem* parent = item->parent() ? item->parent() : tree().invisibleRootItem();
        return HandleOf(parent->child(parent->indexOfChild(item) + 1));
      }
      default: return nullptr;
    }
  }

  // Only the fields named in the mask are touched. Of the state, just the state image is applied;
  // the expanded and selected bits are not looked at.
  void ApplyItem(QTreeWidgetItem& item, const TVITEM& values) {
    TItemImageIndexes images;
    if (values.mask & TVIF_IMAGE) images.push_back({TItemImage::Normal, values.iImage});
    if (values.mask & TVIF_SELECTEDIMAGE) images.push_back({TItemImage::Selected, values.iSelectedImage});
    if ((values.mask & TVIF_STATE) && (values.stateMask & TVIS_STATEIMAGEMASK))
      images.push_back({TItemImage::State, static_cast<int>((values.state & TVIS_STATEIMAGEMASK) >> 12)});
    if (!images.empty()) SetItemImages(tree(), item, images);
    if (values.mask & TVIF_TEXT) item.setText(0, QString::fromUtf8(values.pszText ? values.pszText : ""));
    if (values.mask & TVIF_PARAM) item.setData(0, ParamRole, QVariant::fromValue<qlonglong>(values.lParam));
    // A nonzero cChildren shows the expand button on an item without children, so an owner can add
    // them when TVN_ITEMEXPANDING arrives.
    if (values.mask & TVIF_CHILDREN)
      item.setChildIndicatorPolicy(values.cChildren ? QTreeWidgetItem::ShowIndicator
                                                    : QTreeWidgetItem::DontShowIndicatorWhenChildless);
  }

  LRESULT SetItem(const TVITEM& values) {
    if (!values.hItem) return 0;
    Silently([&] { ApplyItem(*ItemOf(values.hItem), values); });
    return 1;
  }

  LRESULT GetItem(TVITEM& values) {
    if (!values.hItem) return 0;
    QTreeWidgetItem* item = ItemOf(values.hItem);
    if (values.mask & TVIF_PARAM) values.lParam = ParamOf(item);
    if ((values.mask & TVIF_TEXT) && values.pszText && values.cchTextMax > 0) {
      const std::string text = item->text(0).toStdString();
      // cchTextMax includes the terminator: a buffer of 8 takes 7 bytes of a longer text and then
      // the zero.
      const size_t count = std::min(text.size(), static_cast<size_t>(values.cchTextMax - 1));
      text.copy(values.pszText, count);
      values.pszText[count] = '\0';
    }
    // Image 2 comes back as 0x2000. A negative image index is raised to 0 first, as its sign bits
    // would otherwise spill over the other state bits.
    if (values.mask & TVIF_STATE)
      values.state = (item->isExpanded() ? TVIS_EXPANDED : 0) | (tree().currentItem() == item ? TVIS_SELECTED : 0) |
                     INDEXTOSTATEIMAGEMASK(std::max(ItemImage(*item, TItemImage::State), 0));
    if (values.mask & TVIF_CHILDREN)
      values.cChildren = item->childCount() > 0 || item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator;
    return 1;
  }

  HTREEITEM HitTest(TVHITTESTINFO& info) {
    const QPoint point = QPoint(info.pt.X, info.pt.Y) - tree().viewport()->pos();
    QTreeWidgetItem* item = ItemTreeHit(tree(), point);
    info.hItem = HandleOf(item);
    // Tells only item from empty space, not which part of the item was hit.
    info.flags = item ? TVHT_ONITEM : TVHT_NOWHERE;
    return info.hItem;
  }

  void Sort(HTREEITEM parent) {
    QTreeWidgetItem* item = parent && parent != TVI_ROOT ? ItemOf(parent) : tree().invisibleRootItem();
    // Sorts by the label in column 0. Items are moved, not made anew, so handles stay good.
    Silently([&] { item->sortChildren(0, Qt::AscendingOrder); });
  }

  void SetBackground(TColor color) {
    // Kept as given, so TVM_GETBKCOLOR answers CLR_DEFAULT even though the palette then shows
    // white.
    background_ = color;
    QPalette palette = tree().palette();
    palette.setColor(QPalette::Base, color == CLR_DEFAULT ? QColor(Qt::white) : QColorOf(color));
    tree().setPalette(palette);
  }

  // Qt has already made the change: it is undone while the parent is asked.
  void SelectionChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous) {
    Silently([&] { tree().setCurrentItem(previous); });
    NMTREEVIEW change;
    // Qt's signal does not say whether a key or the mouse made the change.
    change.action = TVC_UNKNOWN;
    change.itemOld.hItem = HandleOf(previous);
    change.itemOld.lParam = ParamOf(previous);
    change.itemNew.hItem = HandleOf(current);
    change.itemNew.lParam = ParamOf(current);
    // While asked, a parent that looks up TVGN_CARET still finds the old item; a veto simply
    // leaves it there. By TVN_SELCHANGED it finds the new one.
    if (Notify(change.hdr, TVN_SELCHANGING) != 0) return;
    Silently([&] { tree().setCurrentItem(current); });
    Notify(change.hdr, TVN_SELCHANGED);
  }

  void ExpansionChanged(QTreeWidgetItem* item, bool expanded) {
    // Put back first, as in SelectionChanged, so that during TVN_ITEMEXPANDING the item still
    // reads as it was and a veto needs no further step.
    Silently([&] { item->setExpanded(!expanded); });
    NMTREEVIEW change;
    change.action = expanded ? TVE_EXPAND : TVE_COLLAPSE;
    change.itemNew.hItem = HandleOf(item);
    change.itemNew.lParam = ParamOf(item);
    if (Notify(change.hdr, TVN_ITEMEXPANDING) != 0) return;
    Silently([&] { item->setExpanded(expanded); });
    Notify(change.hdr, TVN_ITEMEXPANDED);
  }

  // Kept by Insert and Delete, so that TVM_GETCOUNT need not walk the tree.
  int count_ = 0;
  TColor background_ = CLR_DEFAULT;
};

}  // namespace

// Reached through CreateNativeWidget's table. Only the wrapper is made here; the Qt widget waits
// for Realise.
std::unique_ptr<TNativeWidget> MakeNativeTreeView(HWND window, QWidget* host) {
  return std::make_unique<TNativeTreeView>(window, host);
}
