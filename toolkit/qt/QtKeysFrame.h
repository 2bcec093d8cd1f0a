#pragma once
// The frame that shows where the keys are, for the Qt backend's own files.
// Qt's style frames a focused tab or item only after Qt's own Tab key moved
// the focus, and the toolkit keeps the focus itself: its widgets draw the
// style's focus frame whenever their window has the keys.

class QAbstractItemView;
class QPainter;
class QRect;
class QStyleOptionViewItem;
class QWidget;

void DrawKeysFrame(QPainter& painter, const QWidget& widget, const QRect& rect);
// An empty view shows the keys where its first item would be, as the
// platform's lists do: Qt's views show nothing there. Option: the view's
// own item option.
void FrameFirstItemPlace(QAbstractItemView& view, const QStyleOptionViewItem& option);
