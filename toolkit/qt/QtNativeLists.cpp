// List boxes (QListWidget, with checkable items for check lists) and combo
// boxes (QComboBox) as Qt widgets. Items carry their strings and a data
// value; selection by code notifies nothing, the user's choice notifies
// LBN_SELCHANGE or CBN_SELCHANGE. Owner-drawn list items are painted by
// the parent's WM_DRAWITEM into a bitmap of the item's size.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

#include "runtime/AsciiCase.h"
#include "toolkit/gdi/Bitmap.h"
#include "toolkit/gdi/Canvas.h"
#include "toolkit/qt/QtInput.h"
#include "toolkit/qt/QtBitmap.h"
#include "toolkit/qt/QtKeysFrame.h"
#include "toolkit/qt/QtNativeKinds.h"
#include "toolkit/win/ControlMessages.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/Window.h"
#include "toolkit/win/WindowBackend.h"

namespace {

// Holds the item data of list and combo boxes alike; the owner-draw delegate reads it from here
// for WM_DRAWITEM.
constexpr int DataRole = Qt::UserRole;

DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongPtr(window, GWL_STYLE)); }

// Copies the sender's UTF-8 text, so the pointer need only last for the message.
QString TextParam(LPARAM lParam) { return QString::fromUtf8(reinterpret_cast<const char*>(lParam)); }

// Copies an item's text into the caller's buffer (large enough, as the
// text-length message said) and answers its length.
LRESULT CopyText(const QString& text, LPARAM buffer) {
  // Lengths are in UTF-8 bytes, as in the text-length answers, without the ending zero: "é" counts
  // 2 and needs a buffer of 3. copy() adds no zero of its own, so one is written after it.
  const std::string bytes = text.toStdString();
  bytes.copy(reinterpret_cast<char*>(buffer), bytes.size());
  reinterpret_cast<char*>(buffer)[bytes.size()] = '\0';
  return static_cast<LRESULT>(bytes.size());
}

// Where a string goes in a sorted list: after the last that sorts before it or equal, ignoring case.
template <class TextAt>
int SortedPlace(int count, const QString& text, TextAt textAt) {
  // Supposes the items are already in order, as the scan stops at the first that sorts after the
  // text. In "apple", "cherry" the text "Banana" goes to 1, and "APPLE" goes to 1 too, after its
  // equal. textAt lets the kept items, the list and the combo share this.
  const std::string key = text.toStdString();
  int place = 0;
  while (place < count && CompareAsciiText(textAt(place).toStdString(), key) <= 0) ++place;
  return place;
}

TRect RectOf(const QRect& rect) { return {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1}; }

// Items of an owner-drawn list: the parent paints each with WM_DRAWITEM.
class TOwnerDrawDelegate final : public QStyledItemDelegate {
public:
  // The parent is the list or combo itself: it frees the delegate, and Draw asks it whether the
  // control is enabled.
  TOwnerDrawDelegate(HWND window, UINT controlType, QObject* parent)
      : QStyledItemDelegate(parent), window_(window), controlType_(controlType) {}
  // One height for all rows. MakeWidget replaces the default with one taken from the font, and
  // LB_SETITEMHEIGHT may change it later.
  int ItemHeight = 16;
  // While false, Qt paints the items as usual and only ItemHeight has an effect.
  bool OwnerDraw = false;

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // Qt's width is kept so that horizontal scrolling still fits the text; only the height is
    // replaced.
    return {QStyledItemDelegate::sizeHint(option, index).width(), ItemHeight};
  }
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (!OwnerDraw) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    // Qt's state flags are turned into the ones WM_DRAWITEM carries; Draw adds the disabled state
    // itself.
    const UINT state = (option.state & QStyle::State_Selected ? ODS_SELECTED : 0) |
                       (option.state & QStyle::State_HasFocus ? ODS_FOCUS : 0);
    Draw(*painter, option.rect, index, state);
  }
  // A widget disabled (itself or in a disabled window) has its items drawn disabled.
  void Draw(QPainter& painter, const QRect& rect, const QModelIndex& index, UINT state) const {
    if (const auto* widget = qobject_cast<const QWidget*>(parent()); widget && !widget->isEnabled()) state |= ODS_DISABLED;
    TBitmap bitmap(rect.width(), rect.height(), pf32bit);
    DRAWITEMSTRUCT item;
    item.CtlType = controlType_;
    item.CtlID = static_cast<UINT>(GetWindowLongPtr(window_, GWL_ID));
    item.itemID = static_cast<UINT>(index.row());
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = state;
    item.hwndItem = window_;
    item.hDC = bitmap.Canvas().Handle();
    // The rectangle starts at 0, 0 because the device context belongs to a bitmap of just this
    // item. A row at y = 40 is still drawn by the parent at 0 and put in its place by drawImage.
    item.rcItem = {0, 0, rect.width(), rect.height()};
    item.itemData = static_cast<UINT_PTR>(index.data(DataRole).toULongLong());
    // SendMessage returns only when the parent has drawn, so the structure and bitmap can live on
    // the stack, and the bitmap is complete when it is copied below.
    Guarded([&] { SendMessage(GetParent(window_), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item)); });
    painter.drawImage(rect.topLeft(), ImageView(*bitmap.Handle()));
  }

private:
  HWND window_;
  UINT controlType_;
};

// Empty, with the keys, the list frames the place of its first item.
class TKeysShowingList final : public QListWidget {
public:
  TKeysShowingList(HWND window, QWidget* parent) : QListWidget(parent), window_(window) {}

protected:
  void paintEvent(QPaintEvent* event) override {
    QListWidget::paintEvent(event);
    // The focus is asked of the toolkit's window, not of the Qt widget. A list with items needs no
    // frame here, as its items show the focus.
    if (count() > 0 || GetFocus() != window_) return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    FrameFirstItemPlace(*this, option);
  }

private:
  HWND window_;
};

// Serves plain and check lists alike; checkable_ decides whether Insert gives an item a check box.
// Changes by message go through Silently, so that the signals connected in MakeWidget come from
// the user.
class TNativeListBox final : public TNativeWidget {
public:
  TNativeListBox(HWND window, QWidget* host, bool checkable) : TNativeWidget(window, host), checkable_(checkable) {}

protected:
  QWidget* MakeWidget(QWidget* parent) override {
    auto* list = new TKeysShowingList(Window(), parent);
    // The list frees the delegate as its child; delegate_ is a plain pointer for reaching the
    // height, valid while the widget lives.
    delegate_ = new TOwnerDrawDelegate(Window(), ODT_LISTBOX, list);
    const DWORD style = StyleOf(Window());
    list->setFrameStyle(QFrame::NoFrame);
    list->setItemDelegate(delegate_);
    // Lets Qt measure one item for all, which holds because the delegate gives every row the same
    // ItemHeight.
    list->setUniformItemSizes(true);
    // The font's height with 2 pixels to spare: 15 gives rows of 17.
    delegate_->ItemHeight = list->fontMetrics().height() + 2;
    delegate_->OwnerDraw = (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
    list->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // Follows the current row, which is also what LB_GETCURSEL answers, so a handler that asks for
    // the choice gets the new one.
    QObject::connect(list, &QListWidget::currentRowChanged, Context(), [this] { NotifyCommand(LBN_SELCHANGE); });
    QObject::connect(list, &QListWidget::itemDoubleClicked, Context(), [this] { NotifyCommand(LBN_DBLCLK); });
    QObject::connect(list, &QListWidget::itemChanged, Context(), [this](QListWidgetItem* item) {
      // Ticking a box makes its row the current one, so that a handler can find it by
      // LB_GETCURSEL. The blocker keeps that move from sending LBN_SELCHANGE as well.
      const QSignalBlocker blocker(this->list());
      this->list().setCurrentItem(item);
      NotifyCommand(LBN_NATIVECHECK);
    });
    return list;
  }
  bool ControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    switch (message) {
      // LBS_SORT matters to this message alone; LB_INSERTSTRING puts the text where it is told,
      // even in a sorted list.
      case LB_ADDSTRING: result = Insert(Sorted() ? SortedPlace(lParam) : list().count(), lParam); return true;
      case LB_INSERTSTRING: {
        const auto index = static_cast<int>(static_cast<intptr_t>(wParam));
        // A negative index, by custom -1, appends.
        result = Insert(index < 0 ? list().count() : index, lParam);
        return true;
      }
      case LB_DELETESTRING:
        if (!Valid(wParam)) return Fail(result);
        // takeItem hands the item over to the caller, who must delete it. The answer below is the
        // count of items left.
        Silently([&] { delete list().takeItem(static_cast<int>(wParam)); });
        result = list().count();
        return true;
      case LB_RESETCONTENT: Silently([&] { list().clear(); }); return true;
      case LB_GETCOUNT: result = list().count(); return true;
      // Qt's -1 for no current row is the platform's LB_ERR, so it needs no translation.
      case LB_GETCURSEL: result = list().currentRow(); return true;
      case LB_GETCARETINDEX: result = list().currentRow(); return true;
      case LB_SETCURSEL: {
        const auto index = static_cast<int>(static_cast<intptr_t>(wParam));
        Silently([&] { list().setCurrentRow(Valid(wParam) ? index : -1); });
        // Clearing the choice with -1 also answers LB_ERR, as on the platform; there it isn't a
        // failure.
        result = Valid(wParam) ? index : LB_ERR;
        return true;
      }
      case LB_GETTEXT: result = Valid(wParam) ? CopyText(list().item(static_cast<int>(wParam))->text(), lParam) : LB_ERR; return true;
      case LB_GETTEXTLEN:
        // Counted in UTF-8 bytes and without the ending zero, to match what CopyText writes; the
        // text's own size() would count UTF-16 units.
        result = Valid(wParam) ? static_cast<LRESULT>(list().item(static_cast<int>(wParam))->text().toStdString().size()) : LB_ERR;
        return true;
      case LB_GETITEMDATA: result = Valid(wParam) ? list().item(static_cast<int>(wParam))->data(DataRole).toLongLong() : LB_ERR; return true;
      case LB_SETITEMDATA:
        if (!Valid(wParam)) return Fail(result);
        // Setting data raises itemChanged just as a tick does. Unblocked, it would move the
        // current row and send LBN_NATIVECHECK.
        Silently([&] { list().item(static_cast<int>(wParam))->setData(DataRole, QVariant::fromValue<qlonglong>(lParam)); });
        return true;
      case LB_GETTOPINDEX: {
        // A point just inside the top left corner hits the first visible row; an empty list has
        // none there and answers 0.
        const QModelIndex top = list().indexAt(QPoint(1, 1));
        result = top.isValid() ? top.row() : 0;
        return true;
      }
      case LB_SETTOPINDEX:
        if (!Valid(wParam)) return Fail(result);
        list().scrollToItem(list().item(static_cast<int>(wParam)), QAbstractItemView::PositionAtTop);
        return true;
      case LB_GETITEMHEIGHT: result = delegate_->ItemHeight; return true;
      case LB_SETITEMHEIGHT:
        // The height is the low word of lParam: 0x00010014 gives 20. The view has stored its
        // layout with the old height, and the reset makes it measure again.
        delegate_->ItemHeight = static_cast<int>(LOWORD(static_cast<uintptr_t>(lParam)));
        list().reset();
        return true;
      case LB_GETITEMRECT:
        if (!Valid(wParam)) return Fail(result);
        *reinterpret_cast<TRect*>(lParam) = ItemRect(static_cast<int>(wParam));
        return true;
      case LB_ITEMFROMPOINT: result = ItemFromPoint(lParam); return true;
      case CM_NATIVEGETCHECK:
        // A row outside the list answers unchecked, not LB_ERR.
        result = Valid(wParam) && list().item(static_cast<int>(wParam))->checkState() == Qt::Checked ? BST_CHECKED : BST_UNCHECKED;
        return true;
      case CM_NATIVESETCHECK:
        if (!Valid(wParam)) return Fail(result);
        // Done silently, so a box ticked by code sends no LBN_NATIVECHECK.
        Silently([&] { list().item(static_cast<int>(wParam))->setCheckState(lParam == BST_CHECKED ? Qt::Checked : Qt::Unchecked); });
        return true;
      default: return false;
    }
  }
  LRESULT DialogCode() const override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

private:
  QListWidget& list() const { return *static_cast<QListWidget*>(Widget()); }
  bool Sorted() const { return (StyleOf(Window()) & LBS_SORT) != 0; }
  // The signed cast turns an index sent as -1 into a negative number, which a test against the
  // count alone would not catch as such.
  bool Valid(WPARAM index) const { return static_cast<intptr_t>(index) >= 0 && static_cast<int>(index) < list().count(); }
  static bool Fail(LRESULT& result) {
    // The sender sees LB_ERR, while true says that the message was answered.
    result = LB_ERR;
    return true;
  }
  // Changes made by messages notify nothing.
  template <class Change>
  void Silently(Change change) {
    // Blocks the widget's signals for the change; the model's own still reach the view. The
    // repaint is then asked for outright, whatever the change was.
    const QSignalBlocker blocker(list());
    change();
    list().viewport()->update();
  }
  int SortedPlace(LPARAM lParam) const {
    // The leading :: is needed: inside the class the plain name finds this member and hides the
    // free function.
    return ::SortedPlace(list().count(), TextParam(lParam), [this](int row) { return list().item(row)->text(); });
  }
  LRESULT Insert(int index, LPARAM lParam) {
    // An index equal to the count appends; the callers have already replaced negative ones.
    if (index > list().count()) return LB_ERR;
    Silently([&] {
      auto* item = new QListWidgetItem(TextParam(lParam));
      if (checkable_) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Qt shows no check box until an item has a check state, so the flag alone wouldn't do.
        item->setCheckState(Qt::Unchecked);
      }
      list().insertItem(index, item);
    });
    return index;
  }
  // Item rectangles in the window's client coordinates.
  TRect ItemRect(int index) const {
    // From viewport to client coordinates; ItemFromPoint subtracts the same offset on the way in.
    const QRect rect = list().visualItemRect(list().item(index));
    return RectOf(rect.translated(list().viewport()->pos()));
  }
  LRESULT ItemFromPoint(LPARAM lParam) const {
    const QPoint point = QPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)) - list().viewport()->pos();
    const QModelIndex index = list().indexAt(point);
    // The low word is the row, the high word says whether the point missed the items. On row 4 the
    // answer is 4; below the last of 5 items it is 0x10004, the last row with the high word 1. An
    // empty list gives row 0 and a 1.
    if (index.isValid()) return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(index.row()), 0));
    const int nearest = list().count() ? list().count() - 1 : 0;
    return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(nearest), 1));
  }

  // Null until MakeWidget runs, so ItemHeight can't be read before then.
  TOwnerDrawDelegate* delegate_ = nullptr;
  bool checkable_;
};

// A combo box that tells its window when its list opens and closes, and
// whose chosen item an owner-drawn box has its parent paint.
class TComboWidget final : public QComboBox {
public:
  using QComboBox::QComboBox;
  // Called with true as the list opens and false as it closes. It holds a pointer to the
  // TNativeComboBox, which clears it in its destructor.
  std::function<void(bool)> OnDropped;
  // Null for a box Qt paints itself; otherwise the delegate that also paints the rows, owned by
  // this widget.
  TOwnerDrawDelegate* OwnerDraw = nullptr;
  void showPopup() override {
    // The parent hears of the opening before the list shows, so a handler can still fill it.
    dropped_ = true;
    if (OnDropped) OnDropped(true);
    QComboBox::showPopup();
  }
  // Qt also hides the list of a combo box that is hidden or freed without
  // having shown it: only a list that dropped down closes up.
  void hidePopup() override {
    QComboBox::hidePopup();
    // Reads and clears the flag in one step, so a second hidePopup in a row reports nothing.
    if (!std::exchange(dropped_, false)) return;
    if (OnDropped) OnDropped(false);
  }

protected:
  void paintEvent(QPaintEvent* event) override {
    if (!OwnerDraw) {
      QComboBox::paintEvent(event);
      return;
    }
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The style draws only the frame and arrow from this option; the chosen item is the parent's
    // to paint.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // Without a choice there is no item to send, and the field stays as the style drew it.
    if (currentIndex() < 0) return;
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    const UINT focus = hasFocus() ? ODS_SELECTED | ODS_FOCUS : 0;
    // ODS_COMBOBOXEDIT tells the parent it paints the closed box's field and not a row of the
    // list. With the focus the field is drawn as selected, as the platform does.
    OwnerDraw->Draw(painter, field, model()->index(currentIndex(), modelColumn(), rootModelIndex()), ODS_COMBOBOXEDIT | focus);
  }

private:
  bool dropped_ = false;
};

// Before its widget is made, a combo box keeps its items, its choice and
// the length of its list; an editable one makes its widget for any change
// of its text or choice.
class TNativeComboBox final : public TNativeWidget {
public:
  using TNativeWidget::TNativeWidget;
  // The widget goes later than this: it must not call back.
  ~TNativeComboBox() override {
    if (Widget()) combo().OnDropped = nullptr;
  }

protected:
  QWidget* MakeWidget(QWidget* parent) override {
    auto* combo = new TComboWidget(parent);
    const DWORD style = StyleOf(Window());
    combo->setEditable(Editable());
    combo->setFrame(false);
    // By default Qt would add a typed text to the list when Enter is pressed.
    combo->setInsertPolicy(QComboBox::NoInsert);
    if (style & CBS_OWNERDRAWFIXED) {
      auto* delegate = new TOwnerDrawDelegate(Window(), ODT_COMBOBOX, combo);
      // One delegate paints both the rows and the closed field, so the two can't differ in look.
      delegate->OwnerDraw = true;
      delegate->ItemHeight = combo->fontMetrics().height() + 2;
      combo->setItemDelegate(delegate);
      combo->OwnerDraw = delegate;
    }
    // A drop-down list has no line edit, hence the test. textEdited fires for the user's typing
    // alone, so texts set by code need no blocking here.
    if (QLineEdit* edit = combo->lineEdit())
      QObject::connect(edit, &QLineEdit::textEdited, Context(), [this] { NotifyCommand(CBN_EDITCHANGE); });
    QObject::connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), Context(),
                     [this] { NotifyCommand(CBN_SELCHANGE); });
    // Runs for CB_SHOWDROPDOWN as well as for the user, since both go through showPopup and
    // hidePopup.
    combo->OnDropped = [this](bool dropped) { NotifyCommand(dropped ? CBN_DROPDOWN : CBN_CLOSEUP); };
    return combo;
  }
  void RestoreState() override {
    // Saved before anything is added: the first item added becomes current and would put its own
    // text in the edit.
    const QString editText = combo().currentText();
    for (size_t index = 0; index < kept_.size(); ++index) {
      combo().addItem(kept_[index].Text);
      // Zero is not stored, as an item without data reads back as 0 anyway.
      if (kept_[index].Data) combo().setItemData(static_cast<int>(index), QVariant::fromValue<qlonglong>(kept_[index].Data), DataRole);
    }
    // Also undoes Qt's choice of the first item: with nothing chosen keptCurrent_ is -1.
    combo().setCurrentIndex(keptCurrent_);
    if (Editable()) combo().setEditText(editText);
    if (keptVisible_) combo().setMaxVisibleItems(*keptVisible_);
    // From here on the widget alone holds the items; kept_ isn't consulted again by
    // ControlMessage.
    kept_.clear();
  }
  // Answers from the kept fields what ControlMessage later answers from the widget, so a change to
  // one must be made in the other. NeedsWidget asks for the widget to be made instead.
  TUnrealised UnrealisedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    const auto count = static_cast<int>(kept_.size());
    const auto index = static_cast<int>(static_cast<intptr_t>(wParam));
    // The sign is tested at full width, before the cast to int can cut it.
    const bool valid = static_cast<intptr_t>(wParam) >= 0 && index < count;
    switch (message) {
      case CB_ADDSTRING: result = Keep(Sorted() ? KeptSortedPlace(lParam) : count, lParam); return TUnrealised::Answered;
      case CB_INSERTSTRING: result = Keep(index < 0 ? count : index, lParam); return TUnrealised::Answered;
      case CB_GETCOUNT: result = count; return TUnrealised::Answered;
      case CB_GETCURSEL: result = keptCurrent_; return TUnrealised::Answered;
      case CB_GETLBTEXT: result = valid ? CopyText(kept_[static_cast<size_t>(index)].Text, lParam) : CB_ERR; return TUnrealised::Answered;
      case CB_GETLBTEXTLEN:
        result = valid ? static_cast<LRESULT>(kept_[static_cast<size_t>(index)].Text.toStdString().size()) : CB_ERR;
        return TUnrealised::Answered;
      case CB_GETITEMDATA: result = valid ? static_cast<LRESULT>(kept_[static_cast<size_t>(index)].Data) : CB_ERR; return TUnrealised::Answered;
      case CB_SETITEMDATA:
        if (valid) kept_[static_cast<size_t>(index)].Data = static_cast<qlonglong>(lParam);
        result = valid ? 0 : CB_ERR;
        return TUnrealised::Answered;
      // Only noted for now; RestoreState passes it to the widget.
      case CB_SETMINVISIBLE: keptVisible_ = index; result = 1; return TUnrealised::Answered;
      case CB_GETDROPPEDSTATE: result = 0; return TUnrealised::Answered;
      case CB_SETCURSEL:
        // Choosing an item in an editable box changes its text too, and that text lives in the
        // widget.
        if (Editable()) return TUnrealised::NeedsWidget;
        keptCurrent_ = valid ? index : -1;
        result = valid ? index : CB_ERR;
        return TUnrealised::Answered;
      case CB_RESETCONTENT:
        if (Editable()) return TUnrealised::NeedsWidget;
        kept_.clear();
        keptCurrent_ = -1;
        return TUnrealised::Answered;
      // Messages not kept here, such as CB_DELETESTRING, are left to the base class.
      default: return TNativeWidget::UnrealisedMessage(message, wParam, lParam, result);
    }
  }
  // A drop-down list shows its chosen item and ignores a text; an
  // editable box's text is its edit's, which its widget keeps.
  std::optional<std::string> KeptText() const override {
    if (Editable()) return std::nullopt;
    // No choice gives an empty text, which is an answer; nullopt says that there is none without
    // the widget. keptCurrent_ is a valid index whenever it isn't negative.
    return keptCurrent_ < 0 ? std::string() : kept_[static_cast<size_t>(keptCurrent_)].Text.toStdString();
  }
  bool KeepText(const std::string&) override { return !Editable(); }
  // The same answers as UnrealisedMessage, now from the widget, with the messages added that need
  // one.
  bool ControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    switch (message) {
      case CB_ADDSTRING: result = Insert(Sorted() ? SortedPlace(lParam) : combo().count(), lParam); return true;
      case CB_INSERTSTRING: {
        const auto index = static_cast<int>(static_cast<intptr_t>(wParam));
        result = Insert(index < 0 ? combo().count() : index, lParam);
        return true;
      }
      case CB_DELETESTRING:
        if (!Valid(wParam)) return Fail(result);
        Silently([&] { combo().removeItem(static_cast<int>(wParam)); });
        result = combo().count();
        return true;
      case CB_RESETCONTENT: Silently([&] { combo().clear(); }); return true;
      case CB_GETCOUNT: result = combo().count(); return true;
      case CB_GETCURSEL: result = combo().currentIndex(); return true;
      case CB_SETCURSEL:
        // An invalid index clears the choice and answers CB_ERR; silently, since CBN_SELCHANGE is
        // for the user's choice.
        Silently([&] { combo().setCurrentIndex(Valid(wParam) ? static_cast<int>(wParam) : -1); });
        result = Valid(wParam) ? static_cast<LRESULT>(wParam) : CB_ERR;
        return true;
      case CB_GETLBTEXT: result = Valid(wParam) ? CopyText(combo().itemText(static_cast<int>(wParam)), lParam) : CB_ERR; return true;
      case CB_GETLBTEXTLEN:
        result = Valid(wParam) ? static_cast<LRESULT>(combo().itemText(static_cast<int>(wParam)).toStdString().size()) : CB_ERR;
        return true;
      case CB_GETITEMDATA: result = Valid(wParam) ? combo().itemData(static_cast<int>(wParam), DataRole).toLongLong() : CB_ERR; return true;
      case CB_SETITEMDATA:
        if (!Valid(wParam)) return Fail(result);
        // Needs no Silently, unlike in the list box: no signal connected in MakeWidget answers to
        // item data.
        combo().setItemData(static_cast<int>(wParam), QVariant::fromValue<qlonglong>(lParam), DataRole);
        return true;
      // The first row's height stands for all. An empty list has none to measure and Qt answers
      // -1, so the font's height is used.
      case CB_GETITEMHEIGHT: result = combo().view()->sizeHintForRow(0) > 0 ? combo().view()->sizeHintForRow(0) : combo().fontMetrics().height(); return true;
      case CB_SHOWDROPDOWN:
        if (wParam)
          combo().showPopup();
        else
          combo().hidePopup();
        result = 1;
        return true;
      case CB_GETDROPPEDSTATE: result = combo().view()->isVisible(); return true;
      case CB_SETMINVISIBLE: combo().setMaxVisibleItems(static_cast<int>(wParam)); result = 1; return true;
      case CB_GETDROPPEDCONTROLRECT: {
        // The view sits in a window of its own, whose place is given in screen coordinates. While
        // it is closed the answer is a rectangle right under the box and of its size: a box of 120
        // by 24 at 100, 50 gives {100, 74, 220, 98}.
        QWidget* popup = combo().view()->window();
        const QRect rect = popup->isVisible() ? QRect(popup->mapToGlobal(QPoint(0, 0)), popup->size())
                                              : QRect(combo().mapToGlobal(QPoint(0, combo().height())), combo().size());
        *reinterpret_cast<TRect*>(lParam) = RectOf(rect);
        result = 1;
        return true;
      }
      default: return false;
    }
  }
  std::string Text() const override { return combo().currentText().toStdString(); }
  void SetText(const std::string& text) override {
    // A drop-down list ignores the text, as KeepText does before the widget exists.
    if (combo().isEditable()) Silently([&] { combo().setEditText(QString::fromStdString(text)); });
  }
  LRESULT DialogCode() const override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

private:
  // An item waiting for its widget. Data of 0 is the same as none.
  struct TKeptItem {
    QString Text;
    qlonglong Data = 0;
  };

  TComboWidget& combo() const { return *static_cast<TComboWidget*>(Widget()); }
  bool Sorted() const { return (StyleOf(Window()) & CBS_SORT) != 0; }
  // The two lowest bits hold the kind as a number: simple is 1, drop-down 2, drop-down list 3. As
  // 3 shares its bits with both others, the kind must be compared whole, not tested bit by bit.
  bool Editable() const { return (StyleOf(Window()) & 0x3) != CBS_DROPDOWNLIST; }
  bool Valid(WPARAM index) const { return static_cast<intptr_t>(index) >= 0 && static_cast<int>(index) < combo().count(); }
  static bool Fail(LRESULT& result) {
    result = CB_ERR;
    return true;
  }
  template <class Change>
  void Silently(Change change) {
    // Blocks the combo box's signals and with them CBN_SELCHANGE. OnDropped is a plain function
    // and isn't affected.
    const QSignalBlocker blocker(combo());
    change();
  }
  int SortedPlace(LPARAM lParam) const {
    return ::SortedPlace(combo().count(), TextParam(lParam), [this](int row) { return combo().itemText(row); });
  }
  int KeptSortedPlace(LPARAM lParam) const {
    return ::SortedPlace(static_cast<int>(kept_.size()), TextParam(lParam),
                         [this](int row) { return kept_[static_cast<size_t>(row)].Text; });
  }
  // As Insert leaves the widget.
  LRESULT Keep(int index, LPARAM lParam) {
    // As in the widget, an index equal to the count appends and a greater one fails.
    if (index > static_cast<int>(kept_.size())) return CB_ERR;
    kept_.insert(kept_.begin() + index, TKeptItem{TextParam(lParam)});
    // The choice stays with its item: with item 2 chosen, an insertion at 1 or 2 makes it 3, one
    // at 3 leaves it. Having no choice, -1, is below any index and stays.
    if (keptCurrent_ >= index) ++keptCurrent_;
    return index;
  }
  // Qt makes the first item of an empty list current; the platform's list stays without a choice.
  LRESULT Insert(int index, LPARAM lParam) {
    if (index > combo().count()) return CB_ERR;
    Silently([&] {
      // The choice and the text are noted before the insertion, which may change both.
      const int current = combo().currentIndex();
      const QString editText = combo().currentText();
      combo().insertItem(index, TextParam(lParam));
      // The same shift as in Keep: current 2 becomes 3 for an insertion at 2, and -1 stays -1.
      combo().setCurrentIndex(current < 0 ? -1 : current + (index <= current ? 1 : 0));
      // Setting the index put the item's text in the edit, so what the user had typed goes back
      // last.
      if (combo().isEditable()) combo().setEditText(editText);
    });
    return index;
  }

  std::vector<TKeptItem> kept_;
  // An index into kept_, or -1 for no choice. Keep, CB_SETCURSEL and CB_RESETCONTENT hold it
  // within range.
  int keptCurrent_ = -1;
  // Empty until CB_SETMINVISIBLE comes, so that otherwise Qt's own default stays.
  std::optional<int> keptVisible_;
};

}  // namespace

std::unique_ptr<TNativeWidget> MakeNativeListBox(HWND window, QWidget* host) {
  return std::make_unique<TNativeListBox>(window, host, false);
}

// The same class as a plain list box; only the flag differs, and it takes effect as items are
// inserted.
std::unique_ptr<TNativeWidget> MakeNativeCheckListBox(HWND window, QWidget* host) {
  return std::make_unique<TNativeListBox>(window, host, true);
}

std::unique_ptr<TNativeWidget> MakeNativeComboBox(HWND window, QWidget* host) {
  return std::make_unique<TNativeComboBox>(window, host);
}
