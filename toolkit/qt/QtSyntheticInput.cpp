/*
 * Plays mouse, wheel, key and drag input into the program by building Qt events and sending them
 * to the Qt window of the target's top-level window. Points go from the target window to the
 * screen and from there to the top-level widget. Delivery is synchronous: the handlers have run
 * when a call returns, which is how a drag can answer with its effect. Mouse calls share the
 * record of held buttons, so a press needs its release.
 */
#include "toolkit/qt/SyntheticInput.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTimer>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <memory>

#include "toolkit/qt/QtKeys.h"
#include "toolkit/qt/QtMimeTypes.h"
#include "toolkit/qt/QtWindowHost.h"
#include "toolkit/win/Keys.h"
#include "toolkit/win/Window.h"

namespace {

// The buttons down between calls, which each mouse and wheel event reports. After a left press a
// move carries the left button, as in a real drag, until the release takes it out.
Qt::MouseButtons HeldButtons;

Qt::KeyboardModifiers QtModifiers(TInputModifiers modifiers) {
  Qt::KeyboardModifiers result;
  if (modifiers.Shift) result |= Qt::ShiftModifier;
  if (modifiers.Control) result |= Qt::ControlModifier;
  if (modifiers.Alt) result |= Qt::AltModifier;
  return result;
}

Qt::MouseButton QtButton(TInputButton button) {
  switch (button) {
    case TInputButton::Right: return Qt::RightButton;
    case TInputButton::Middle: return Qt::MiddleButton;
    default: return Qt::LeftButton;
  }
}

// The top-level Qt window that receives the window's input.
QWidget* TopWidget(HWND window) {
  QWidget* widget = WidgetOfWindow(GetAncestor(window, GA_ROOT));
  // Asking for the id creates the native window, without which a widget not shown yet has no
  // windowHandle() to send to.
  if (widget) widget->winId();
  return widget;
}

void Deliver(QWidget* top, QEvent& event) {
  // Sent to the Qt window and not to a widget, so that Qt itself picks the widget inside, as it
  // does for the desktop's input. The event stays the caller's, who can read its acceptance
  // afterwards.
  if (top && top->windowHandle()) QCoreApplication::sendEvent(top->windowHandle(), &event);
}

QPointF GlobalPoint(HWND window, TPoint point) {
  TRect bounds;
  GetWindowRect(window, bounds);
  // The point counts from the corner of the whole window, frame included: (5, 7) in a window at
  // (100, 50) is (105, 57) on the screen.
  return QPointF(bounds.Left + point.X, bounds.Top + point.Y);
}

QEvent::Type MouseEventType(TSyntheticMouse action) {
  switch (action) {
    case TSyntheticMouse::Press: return QEvent::MouseButtonPress;
    case TSyntheticMouse::Release: return QEvent::MouseButtonRelease;
    case TSyntheticMouse::DoubleClick: return QEvent::MouseButtonDblClick;
    default: return QEvent::MouseMove;
  }
}

}  // namespace

QWindow* InputQtWindow(HWND window) {
  QWidget* top = TopWidget(window);
  return top ? top->windowHandle() : nullptr;
}

bool ActiveOnTheDesktop(HWND window) { return QGuiApplication::focusWindow() == InputQtWindow(window); }

TPoint InputQtWindowPoint(HWND window, TPoint point) {
  QWidget* top = TopWidget(window);
  if (!top) return point;
  const QPoint local = top->mapFromGlobal(GlobalPoint(window, point)).toPoint();
  return {local.x(), local.y()};
}

void SynthesizeMouse(HWND window, TPoint point, TSyntheticMouse action, TInputButton button, TInputModifiers modifiers) {
  QWidget* top = TopWidget(window);
  if (!top) return;
  const QPointF global = GlobalPoint(window, point);
  const QPointF local = top->mapFromGlobal(global);
  const Qt::MouseButton qtButton = action == TSyntheticMouse::Move ? Qt::NoButton : QtButton(button);
  // Updated before the event is built, as Qt has it: a press already lists its own button among
  // those held, a release no longer does.
  if (action == TSyntheticMouse::Press || action == TSyntheticMouse::DoubleClick) HeldButtons |= qtButton;
  if (action == TSyntheticMouse::Release) HeldButtons &= ~qtButton;
  QMouseEvent event(MouseEventType(action), local, local, global, qtButton, HeldButtons, QtModifiers(modifiers));
  Deliver(top, event);
}

void SynthesizeMouseAtScreen(TPoint screenPoint, TSyntheticMouse action, TInputButton button) {
  const QPoint global(screenPoint.X, screenPoint.Y);
  // The program's topmost window at the point takes the input, whichever it is. With none there,
  // nothing is sent and HeldButtons stays as it was.
  QWidget* top = QApplication::topLevelAt(global);
  if (!top) return;
  const Qt::MouseButton qtButton = action == TSyntheticMouse::Move ? Qt::NoButton : QtButton(button);
  if (action == TSyntheticMouse::Press || action == TSyntheticMouse::DoubleClick) HeldButtons |= qtButton;
  if (action == TSyntheticMouse::Release) HeldButtons &= ~qtButton;
  const QPointF local = top->mapFromGlobal(QPointF(global));
  QMouseEvent event(MouseEventType(action), local, local, QPointF(global), qtButton, HeldButtons, Qt::NoModifier);
  Deliver(top, event);
}

void SynthesizeClick(HWND window, TPoint point, TInputButton button) {
  SynthesizeMouse(window, point, TSyntheticMouse::Press, button);
  SynthesizeMouse(window, point, TSyntheticMouse::Release, button);
}

void SynthesizeWheel(HWND window, TPoint point, int delta, TInputModifiers modifiers) {
  QWidget* top = TopWidget(window);
  if (!top) return;
  const QPointF global = GlobalPoint(window, point);
  // The delta goes in as the vertical angle, in eighths of a degree: 120 is one notch of a common
  // wheel. The pixel delta stays empty, as for a mouse without fine scrolling.
  QWheelEvent event(top->mapFromGlobal(global), global, QPoint(), QPoint(0, delta), HeldButtons,
                    QtModifiers(modifiers), Qt::NoScrollPhase, false);
  Deliver(top, event);
}

namespace {

void DeliverKey(HWND window, int qtKey, const std::string& text, bool press, Qt::KeyboardModifiers modifiers) {
  QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, qtKey, modifiers, QString::fromStdString(text));
  Deliver(TopWidget(window), event);
}

}  // namespace

void SynthesizeKey(HWND window, WORD virtualKey, const std::string& text, bool press, TInputModifiers modifiers) {
  Qt::KeyboardModifiers qtModifiers = QtModifiers(modifiers);
  const bool keypad = (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_DIVIDE);
  // Qt gives a keypad digit the same key code as the digit above the letters; only this modifier
  // tells them apart.
  if (keypad) qtModifiers |= Qt::KeypadModifier;
  DeliverKey(window, QtKeyOfVirtualKey(virtualKey), text, press, qtModifiers);
}

void SynthesizeKeyStroke(HWND window, WORD virtualKey, const std::string& text, TInputModifiers modifiers) {
  SynthesizeKey(window, virtualKey, text, true, modifiers);
  SynthesizeKey(window, virtualKey, text, false, modifiers);
}

// Qt's key of a printable ASCII character is its code (letters upper
// case), as a keyboard reports it: the character's code taken as a virtual
// key would make "(" the Down key and "$" the Home key.
void SynthesizeTyping(HWND window, const std::string& text) {
  for (const char c : text) {
    // Both "a" (97) and "A" (65) give key 65 and differ in their text alone, for no Shift is
    // reported. The cast keeps a byte above 127 from becoming a negative key.
    const int key = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : static_cast<unsigned char>(c);
    DeliverKey(window, key, std::string(1, c), true, Qt::NoModifier);
    DeliverKey(window, key, std::string(1, c), false, Qt::NoModifier);
  }
}

namespace {

// The caller owns the result.
QMimeData* MimeDataOf(const TDataObject& data) {
  auto* mime = new QMimeData;
  for (const std::string& name : data.Formats()) {
    const auto bytes = data.Data(name);
    mime->setData(MimeTypeOf(name), MimeBytesOf(name, bytes));
  }
  return mime;
}

Qt::DropActions QtDropActions(DWORD effects) {
  Qt::DropActions actions;
  if (effects & DROPEFFECT_COPY) actions |= Qt::CopyAction;
  if (effects & DROPEFFECT_MOVE) actions |= Qt::MoveAction;
  if (effects & DROPEFFECT_LINK) actions |= Qt::LinkAction;
  return actions;
}

// Read after delivery: the effect the target chose, or none if it left the event unaccepted. An
// action without a matching effect also counts as none.
DWORD EffectOf(const QDropEvent& event) {
  if (!event.isAccepted()) return DROPEFFECT_NONE;
  switch (event.dropAction()) {
    case Qt::CopyAction: return DROPEFFECT_COPY;
    case Qt::MoveAction: return DROPEFFECT_MOVE;
    case Qt::LinkAction: return DROPEFFECT_LINK;
    default: return DROPEFFECT_NONE;
  }
}

}  // namespace

namespace {

// Sends one step of a drag straight to the window, with no drag of the desktop's running; the
// caller plays the steps in order. The left button is reported as held whatever HeldButtons says.
// The event only points to the data, which must live until the delivery returns.
DWORD DeliverDrag(HWND window, TPoint point, TSyntheticDrag action, const QMimeData& mime, DWORD allowedEffects,
                  TInputModifiers modifiers) {
  QWidget* top = TopWidget(window);
  if (!top) return DROPEFFECT_NONE;
  const QPoint local = top->mapFromGlobal(GlobalPoint(window, point)).toPoint();
  const Qt::DropActions actions = QtDropActions(allowedEffects);
  const Qt::KeyboardModifiers qtModifiers = QtModifiers(modifiers);
  switch (action) {
    case TSyntheticDrag::Enter: {
      QDragEnterEvent event(local, actions, &mime, Qt::LeftButton, qtModifiers);
      Deliver(top, event);
      return EffectOf(event);
    }
    case TSyntheticDrag::Move: {
      QDragMoveEvent event(local, actions, &mime, Qt::LeftButton, qtModifiers);
      Deliver(top, event);
      return EffectOf(event);
    }
    case TSyntheticDrag::Leave: {
      // A leave carries no position or data and has no answer to read.
      QDragLeaveEvent event;
      Deliver(top, event);
      return DROPEFFECT_NONE;
    }
    default: {
      QDropEvent event(local, actions, &mime, Qt::LeftButton, qtModifiers);
      Deliver(top, event);
      return EffectOf(event);
    }
  }
}

}  // namespace

DWORD SynthesizeDrag(HWND window, TPoint point, TSyntheticDrag action, const TDataObject& data, DWORD allowedEffects,
                     TInputModifiers modifiers) {
  const std::unique_ptr<QMimeData> mime(MimeDataOf(data));
  return DeliverDrag(window, point, action, *mime, allowedEffects, modifiers);
}

DWORD SynthesizeTextDrag(HWND window, TPoint point, TSyntheticDrag action, const std::string& text,
                         DWORD allowedEffects) {
  QMimeData mime;
  // Offered as Qt's own plain text, without the toolkit's format names that SynthesizeDrag
  // translates.
  mime.setText(QString::fromStdString(text));
  return DeliverDrag(window, point, action, mime, allowedEffects, {});
}

// The action runs from the calling thread's event loop, so it needs one running, and even with 0
// milliseconds it does not run before this returns.
void RunLater(int milliseconds, std::function<void()> action) { QTimer::singleShot(milliseconds, std::move(action)); }
