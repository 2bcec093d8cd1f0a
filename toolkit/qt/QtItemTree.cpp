/*
 * Shows a tree of items whose painting and label editing an owner may take over. Each paint first
 * asks the owner to draw the whole area on a bitmap, then asks again for each row over a copy of
 * that background; the answers decide whether Qt's own drawing follows. Image indexes are stored
 * in the items' data roles, and the icons composed from them are cached until an image list is
 * replaced. The functions that take a QTreeWidget and use its style, images or editor cast it to
 * the local type, so it must come from MakeItemTree.
 */
#include "toolkit/qt/QtItemTree.h"

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include <QApplication>
#include <QIcon>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPersistentModelIndex>
#include <QPixmap>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "toolkit/gdi/Bitmap.h"
#include "toolkit/gdi/Canvas.h"
#include "toolkit/gdi/DeviceContext.h"
#include "toolkit/gdi/Gdi.h"
#include "toolkit/gdi/ImageList.h"
#include "toolkit/qt/QtBitmap.h"
#include "toolkit/qt/QtFont.h"
#include "toolkit/qt/QtInput.h"
#include "toolkit/qt/QtKeysFrame.h"
#include "toolkit/qt/QtPainter.h"
#include "toolkit/qt/QtPalette.h"
#include "toolkit/win/ControlMessages.h"
#include "toolkit/win/Window.h"

namespace {

// Slots are numbered upward from Qt::UserRole + 1, so each slot has a role of its own and
// Qt::UserRole itself stays free.
int RoleOf(TItemImage slot) { return Qt::UserRole + 1 + static_cast<int>(slot); }

TColor RgbOf(const QColor& color) { return RGB(color.red(), color.green(), color.blue()); }

// The list's images, made once when the list is given (the widget keeps no pointer to it).
std::vector<QPixmap> PixmapsOf(const TImageList* images) {
  std::vector<QPixmap> pixmaps;
  // No list gives no pixmaps, which SetImages and ImageOf take as a slot without pictures.
  if (!images) return pixmaps;
  for (int index = 0; index < images->Count(); ++index) {
    TBitmap image(images->Width(), images->Height(), pf32bit);
    images->GetBitmap(index, image);
    // The bitmap's fourth byte is its alpha.
    QImage pixels = ImageView(*image.Handle()).copy();
    // Only the format's label changes and the pixel bytes stay; converting from a format without
    // alpha would make every pixel opaque.
    pixels.reinterpretAsFormat(QImage::Format_ARGB32);
    pixmaps.push_back(QPixmap::fromImage(pixels));
  }
  return pixmaps;
}

// Painting relies on an order: paintEvent fills background_ before Qt calls drawRow, which copies
// the row's part out of it.
class TItemTree final : public QTreeWidget {
public:
  TItemTree(QWidget* parent, HWND window, IItemTreeOwner& owner, TItemTreeStyle style);

  QTreeWidgetItem* ItemOf(const QModelIndex& index) const { return itemFromIndex(index); }
  void SetImages(TItemImage list, const TImageList* images);
  void ShowImages(QTreeWidgetItem& item) const;
  void SetHot(const QModelIndex& index);
  QTreeWidgetItem* Hit(const QPoint& point) const;
  // An area of the viewport in the control's client coordinates.
  TRect ClientRectOf(const QRect& area) const;
  // Null unless a label is being edited and the focus lies within the tree. Both tests are needed:
  // the state tells that an edit runs, the focus which widget takes its keys.
  QWidget* Editor() const {
    QWidget* focus = QApplication::focusWidget();
    return state() == EditingState && focus && isAncestorOf(focus) ? focus : nullptr;
  }

  IItemTreeOwner& Owner;
  TItemTreeStyle Style;

protected:
  void paintEvent(QPaintEvent* event) override;
  void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

private:
  QPixmap Composed(const QPixmap* state, const QPixmap* image) const;
  const QPixmap* ImageOf(const QTreeWidgetItem& item, TItemImage slot) const;
  QIcon IconOf(const QTreeWidgetItem& item) const;

  // Serves the normal and the selected slot alike; state images have a list of their own.
  std::vector<QPixmap> images_;
  // The icons composed so far, by state, normal and selected image index:
  // many items share few, and composing one paints.
  mutable std::map<std::tuple<int, int, int>, QIcon> icons_;
  std::vector<QPixmap> stateImages_;
  QSize imageSize_;
  QSize stateSize_;
  // The native control's window: whether it has the keys.
  HWND window_;
  // Column 0 of the hot row, invalid when there is none. Being persistent, it follows its row when
  // others are inserted or removed, and turns invalid when the row itself goes.
  QPersistentModelIndex hot_;
  // What the current paint shows under the rows: the owner's whole-area
  // drawing, or the plain background.
  std::unique_ptr<TBitmap> background_;
};

// Without full-row selection the other columns never show the selection;
// an edited label's new text stays only when the owner accepts it.
class TItemDelegate final : public QStyledItemDelegate {
public:
  explicit TItemDelegate(TItemTree& tree) : QStyledItemDelegate(&tree), tree_(tree) {}

protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    if (!tree_.Style.FullRowSelect && index.column() > 0) option->state &= ~QStyle::State_Selected;
  }
  // Rows are as high as the images they show.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Without images the icon size is unset and its height -1, so the text's height stands.
    size.setHeight(std::max(size.height(), tree_.iconSize().height()));
    return size;
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    const auto* line = qobject_cast<QLineEdit*>(editor);
    QTreeWidgetItem* item = tree_.ItemOf(index);
    // Stays false when the owner throws, as Guarded catches it, so the old label remains.
    bool accepted = false;
    Guarded([&] { accepted = line && item && tree_.Owner.AcceptsLabel(*item, line->text().toStdString()); });
    if (accepted) QStyledItemDelegate::setModelData(editor, model, index);
  }

private:
  TItemTree& tree_;
};

TItemTree::TItemTree(QWidget* parent, HWND window, IItemTreeOwner& owner, TItemTreeStyle style)
    : QTreeWidget(parent), Owner(owner), Style(style), window_(window) {
  // paintEvent covers the whole viewport with background_, so Qt need not fill it first.
  viewport()->setAutoFillBackground(false);
  setEditTriggers(EditKeyPressed | SelectedClicked);
  // The view does not own its delegate; the delegate makes the tree its parent and is deleted with
  // it.
  setItemDelegate(new TItemDelegate(*this));
}

// The owner draws in the control's client coordinates: a device context
// whose origin puts them where the area lies on the bitmap.
LRESULT AskOwner(IItemTreeOwner& owner, QTreeWidgetItem* item, UINT state, TCanvas& canvas, const TRect& area,
                 TColor& textColor) {
  SetViewportOrgEx(canvas.Handle(), -area.Left, -area.Top, nullptr);
  // The answer that stands when the owner throws: Qt then draws as if nothing had been asked.
  LRESULT answer = CDRF_DODEFAULT;
  Guarded([&] { answer = owner.AskCustomDraw(item, state, canvas.Handle(), area, textColor); });
  SetViewportOrgEx(canvas.Handle(), 0, 0, nullptr);
  return answer;
}

// The viewport may lie inside the control, below a header for instance, so its position is added.
// QRect's right() is the last pixel inside, while TRect ends one past it: 100 pixels from client x
// 1 give Left 1 and Right 101.
TRect TItemTree::ClientRectOf(const QRect& area) const {
  const QRect client = area.translated(viewport()->pos());
  return {client.left(), client.top(), client.right() + 1, client.bottom() + 1};
}

// The owner may paint the whole client area first; what it leaves is the background.
void TItemTree::paintEvent(QPaintEvent* event) {
  const QRect area = viewport()->rect();
  // As large as the viewport, not just the part to repaint, so that drawRow can copy any row by
  // its viewport coordinates.
  background_ = std::make_unique<TBitmap>(area.width(), area.height(), pf32bit);
  background_->Canvas().Brush().SetColor(RgbOf(palette().color(QPalette::Base)));
  background_->Canvas().FillRect({0, 0, area.width(), area.height()});
  TColor textColor = 0;
  const LRESULT answer = AskOwner(Owner, nullptr, 0, background_->Canvas(), ClientRectOf(area), textColor);
  {
    // In a block of its own: this painter must end before QTreeWidget::paintEvent opens another on
    // the same viewport.
    QPainter painter(viewport());
    painter.drawImage(0, 0, ImageView(*background_->Handle()));
  }
  // When the owner answers CDRF_SKIPDEFAULT here, Qt paints no rows, so drawRow does not ask about
  // them either.
  if (!(answer & CDRF_SKIPDEFAULT)) QTreeWidget::paintEvent(event);
  // Goes on only for an empty tree whose native window has the keys: there is then no row to show
  // the focus.
  if (topLevelItemCount() > 0 || GetFocus() != window_) return;
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  FrameFirstItemPlace(*this, option);
}

// Each row, branches included, may be painted by the owner into a bitmap of
// its own, over what lies under the row.
void TItemTree::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QTreeWidgetItem* item = itemFromIndex(index);
  const QRect rect = option.rect;
  TBitmap bitmap(rect.width(), rect.height(), pf32bit);
  if (background_)
    BitBlt(bitmap.Canvas().Handle(), 0, 0, rect.width(), rect.height(), background_->Canvas().Handle(), rect.left(),
           rect.top(), SRCCOPY);
  // Compared by row and parent, since hot_ is in column 0 and index may be in another column.
  const bool hot = Style.HotTracking && hot_.isValid() && hot_.row() == index.row() && hot_.parent() == index.parent();
  const UINT state = (selectionModel()->isSelected(index) ? CDIS_SELECTED : 0) |
                     (currentIndex() == index && hasFocus() ? CDIS_FOCUS : 0) | (hot ? CDIS_HOT : 0);
  TColor textColor = 0;
  const LRESULT answer = AskOwner(Owner, item, state, bitmap.Canvas(), ClientRectOf(rect), textColor);
  // What the owner drew on the bitmap shows only with CDRF_SKIPDEFAULT. Otherwise the picture is
  // dropped, and just the text colour and the font left selected in the device context can still
  // count.
  if (answer & CDRF_SKIPDEFAULT) {
    painter->drawImage(rect.topLeft(), ImageView(*bitmap.Handle()));
    return;
  }
  QStyleOptionViewItem changed = option;
  if (hot) {
    changed.font.setUnderline(true);
    SetEnabledColor(changed.palette, QPalette::Text, QColorOf(ColorToRGB(clHotLight)));
  }
  // Comes after the hot look, so the owner wins: its colour replaces the hot one and its font the
  // underlined one. An owner that answers CDRF_NEWFONT without setting textColor gets 0, black.
  if (answer & CDRF_NEWFONT) {
    SetEnabledColor(changed.palette, QPalette::Text, QColorOf(textColor));
    if (auto* font = static_cast<TGdiFont*>(GetCurrentObject(bitmap.Canvas().Handle(), OBJ_FONT)))
      changed.font = QFontOfHandle(font);
  }
  QTreeWidget::drawRow(painter, changed, index);
}

bool TItemTree::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  // Qt also calls this for clicks and keys that start no edit; they go straight on, so the owner
  // is asked only when an edit could begin.
  if (!(trigger & editTriggers())) return QTreeWidget::edit(index, trigger, event);
  QTreeWidgetItem* item = itemFromIndex(index);
  bool allowed = false;
  Guarded([&] { allowed = item && index.column() == 0 && Owner.MayEditLabel(*item); });
  if (!allowed) return false;
  // Items are not editable by default, and Qt refuses to edit one without this flag. The flag
  // stays set afterwards, but the next such trigger asks the owner again.
  item->setFlags(item->flags() | Qt::ItemIsEditable);
  return QTreeWidget::edit(index, trigger, event);
}

void TItemTree::mousePressEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  // Without full-row selection, a press on a row's later columns clears the selection and does not
  // reach Qt, so it neither selects nor edits. A press below the last row has no index and goes on
  // to Qt.
  if (index.isValid() && !Hit(event->position().toPoint())) {
    clearSelection();
    return;
  }
  QTreeWidget::mousePressEvent(event);
}

// Takes viewport coordinates, as indexAt does. Without full-row selection a point in column 1 or
// beyond hits nothing, though a row lies there.
QTreeWidgetItem* TItemTree::Hit(const QPoint& point) const {
  const QModelIndex index = indexAt(point);
  if (!index.isValid() || (!Style.FullRowSelect && index.column() > 0)) return nullptr;
  return itemFromIndex(index);
}

void TItemTree::SetHot(const QModelIndex& index) {
  // Reduced to column 0, so moving along one row repaints nothing. An invalid index has an invalid
  // sibling, which clears the hot row.
  const QModelIndex first = index.sibling(index.row(), 0);
  if (first == hot_) return;
  hot_ = first;
  // The whole viewport, as both the row that was hot and the new one change their look.
  viewport()->update();
}

void TItemTree::SetImages(TItemImage list, const TImageList* images) {
  (list == TItemImage::State ? stateImages_ : images_) = PixmapsOf(images);
  (list == TItemImage::State ? stateSize_ : imageSize_) = images ? QSize(images->Width(), images->Height()) : QSize();
  // An empty list takes no room; its size must not be added, since an unset QSize is -1 wide.
  // State images of 16 by 16 with images of 32 by 32 make icons 48 wide and 32 high.
  const int width = (stateImages_.empty() ? 0 : stateSize_.width()) + (images_.empty() ? 0 : imageSize_.width());
  const int height = std::max(stateImages_.empty() ? 0 : stateSize_.height(), images_.empty() ? 0 : imageSize_.height());
  setIconSize(width > 0 ? QSize(width, height) : QSize());
  // The cached icons show the old list and must go before the items get new ones. The sizes are
  // set by now, as Composed lays its picture out by them.
  icons_.clear();
  for (QTreeWidgetItemIterator it(this); *it; ++it) ShowImages(**it);
}

// State indexes count from 1: the platform's state image 0 is none.
const QPixmap* TItemTree::ImageOf(const QTreeWidgetItem& item, TItemImage slot) const {
  const std::vector<QPixmap>& pixmaps = slot == TItemImage::State ? stateImages_ : images_;
  const int index = ItemImage(item, slot);
  // The index is checked, not shifted: with three state pixmaps, 1 and 2 show a picture, while 0,
  // 3 and the -1 of an unset slot show none.
  const int first = slot == TItemImage::State ? 1 : 0;
  return index >= first && index < static_cast<int>(pixmaps.size()) ? &pixmaps[static_cast<size_t>(index)] : nullptr;
}

// The state image, then the image, as one picture of the icon size.
QPixmap TItemTree::Composed(const QPixmap* state, const QPixmap* image) const {
  QPixmap picture(iconSize());
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  // Room for the state image is kept even when this item has none, so that the images of all items
  // line up. Both pictures are centred in height: one 16 high in an icon 32 high starts at 8.
  const int imageLeft = stateImages_.empty() ? 0 : stateSize_.width();
  if (state) painter.drawPixmap(0, (picture.height() - state->height()) / 2, *state);
  if (image) painter.drawPixmap(imageLeft, (picture.height() - image->height()) / 2, *image);
  return picture;
}

QIcon TItemTree::IconOf(const QTreeWidgetItem& item) const {
  const auto key = std::make_tuple(ItemImage(item, TItemImage::State), ItemImage(item, TItemImage::Normal),
                                   ItemImage(item, TItemImage::Selected));
  if (const auto found = icons_.find(key); found != icons_.end()) return found->second;
  const QPixmap* state = ImageOf(item, TItemImage::State);
  const QPixmap* image = ImageOf(item, TItemImage::Normal);
  const QPixmap* selected = ImageOf(item, TItemImage::Selected);
  // Stays empty when no slot has a picture, and is cached like the others.
  QIcon icon;
  if (state || image) icon.addPixmap(Composed(state, image), QIcon::Normal);
  // Without a selected image, Qt makes the selected look from the normal picture.
  if (selected) icon.addPixmap(Composed(state, selected), QIcon::Selected);
  return icons_.emplace(key, icon).first->second;
}

void TItemTree::ShowImages(QTreeWidgetItem& item) const { item.setIcon(0, IconOf(item)); }

TItemTree& TreeOf(QTreeWidget& tree) { return static_cast<TItemTree&>(tree); }

}  // namespace

// A parent given here owns the tree. The owner is held by reference and must outlive it.
QTreeWidget* MakeItemTree(QWidget* parent, HWND window, IItemTreeOwner& owner, TItemTreeStyle style) {
  return new TItemTree(parent, window, owner, style);
}

void SetItemTreeStyle(QTreeWidget& tree, TItemTreeStyle style) {
  // A row that is hot now loses its mark with the repaint when HotTracking is off, as drawRow
  // checks the style too.
  TreeOf(tree).Style = style;
  tree.viewport()->update();
}

// Fills in the header, stage, device context and area; the item's own fields must be set by the
// caller. The parent gets the address of draw and answers before this returns, so the caller can
// read what it changed there.
LRESULT SendCustomDraw(HWND window, NMCUSTOMDRAW& draw, DWORD stage, HDC dc, const TRect& rect) {
  draw.hdr.hwndFrom = window;
  draw.hdr.idFrom = static_cast<UINT_PTR>(GetWindowLongPtr(window, GWL_ID));
  draw.hdr.code = NM_CUSTOMDRAW;
  draw.dwDrawStage = stage;
  draw.hdc = dc;
  draw.rc = rect;
  return SendMessage(GetParent(window), WM_NOTIFY, draw.hdr.idFrom, reinterpret_cast<LPARAM>(&draw));
}

void SetItemTreeImages(QTreeWidget& tree, TItemImage list, const TImageList* images) {
  // Setting icons would make the tree emit itemChanged for the items. Only the tree's signals are
  // held back; the model's still reach the view, which repaints.
  const QSignalBlocker blocker(tree);
  TreeOf(tree).SetImages(list, images);
}

void SetItemImage(QTreeWidget& tree, QTreeWidgetItem& item, TItemImage slot, int index) {
  SetItemImages(tree, item, {{slot, index}});
}

void SetItemImages(QTreeWidget& tree, QTreeWidgetItem& item, const TItemImageIndexes& images) {
  const QSignalBlocker blocker(tree);
  // All indexes are stored before the icon is made, so a change of several slots composes it once.
  for (const auto& [slot, index] : images) item.setData(0, RoleOf(slot), index);
  TreeOf(tree).ShowImages(item);
}

int ItemImage(const QTreeWidgetItem& item, TItemImage slot) {
  const QVariant index = item.data(0, RoleOf(slot));
  // -1 marks a slot that was never set; ImageOf finds no picture for it.
  return index.isValid() ? index.toInt() : -1;
}

bool ItemTreeEditing(QTreeWidget& tree) { return TreeOf(tree).Editor() != nullptr; }

// Never null: keys go to the label's editor while it has the focus, else to the tree.
QWidget* ItemTreeKeyTarget(QTreeWidget& tree) {
  QWidget* editor = TreeOf(tree).Editor();
  return editor ? editor : &tree;
}

void TrackHotItem(QTreeWidget& tree, const QPoint* point) {
  TItemTree& itemTree = TreeOf(tree);
  // No point, or a style without hot tracking, passes an invalid index, which clears the hot row.
  itemTree.SetHot(point && itemTree.Style.HotTracking ? tree.indexAt(*point) : QModelIndex());
}

QTreeWidgetItem* ItemTreeHit(QTreeWidget& tree, const QPoint& point) { return TreeOf(tree).Hit(point); }
