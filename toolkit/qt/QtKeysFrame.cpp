/*
 * Draws the style's focus rectangle, either around a given rectangle or across the top of an empty
 * item view.
 */
#include "toolkit/qt/QtKeysFrame.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStyleOptionViewItem>

void DrawKeysFrame(QPainter& painter, const QWidget& widget, const QRect& rect) {
  QStyleOptionFocusRect frame;
  frame.initFrom(&widget);
  frame.state |= QStyle::State_KeyboardFocusChange;
  frame.rect = rect;
  widget.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, &widget);
}

// Call it while the viewport is being painted, as Qt lets a widget be painted only then. The
// invalid index makes the delegate measure without an item.
void FrameFirstItemPlace(QAbstractItemView& view, const QStyleOptionViewItem& option) {
  const int itemHeight = view.itemDelegate()->sizeHint(option, QModelIndex()).height();
  QPainter painter(view.viewport());
  DrawKeysFrame(painter, view, QRect(0, 0, view.viewport()->width(), itemHeight));
}
