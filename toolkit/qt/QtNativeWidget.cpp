#include "toolkit/qt/QtNativeWidget.h"

#include "toolkit/qt/QtNativeKinds.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <QWidget>

#include "toolkit/gdi/DeviceContext.h"
#include "toolkit/qt/QtFont.h"
#include "toolkit/qt/QtInput.h"
#include "toolkit/qt/QtKeys.h"
#include "toolkit/qt/QtModalLoop.h"
#include "toolkit/qt/QtPainter.h"
#include "toolkit/qt/QtPalette.h"
#include "toolkit/win/ControlMessages.h"
#include "toolkit/win/Input.h"
#include "toolkit/win/Keys.h"
#include "toolkit/win/Paint.h"
#include "toolkit/win/ScrollBar.h"
#include "toolkit/win/Window.h"
#include "toolkit/win/WindowBackend.h"

namespace {

// The event a default procedure is handing to its widget now, and the
// widget it goes to: the input filters let it through, and host widgets do
// not report it again. A window freed by the handling of the event frees
// its widgets later, once Qt is done with them: the widget outlives its
// delivery.
QEvent* Delivering = nullptr;
QObject* DeliveringTo = nullptr;

void Deliver(QObject* target, QEvent& event) {
  if (event.isInputEvent()) static_cast<QInputEvent&>(event).setTimestamp(LastInputTimestamp());
  QEvent* outer = std::exchange(Delivering, &event);
  QObject* outerTarget = std::exchange(DeliveringTo, target);
  QCoreApplication::sendEvent(target, &event);
  Delivering = outer;
  DeliveringTo = outerTarget;
}

class TInputFilter final : public QObject {
public:
  explicit TInputFilter(TNativeWidget& owner) : owner_(owner) {}
  bool eventFilter(QObject* watched, QEvent* event) override { return owner_.FilterEvent(watched, event); }

private:
  TNativeWidget& owner_;
};

// The Qt flags of those of the virtual keys that the core has down now.
template <class TFlags>
TFlags HeldKeys(std::initializer_list<std::pair<int, typename TFlags::enum_type>> keys) {
  TFlags held;
  for (const auto& [key, flag] : keys)
    if (GetKeyState(key) & 0x8000) held |= flag;
  return held;
}

Qt::KeyboardModifiers HeldModifiers() {
  return HeldKeys<Qt::KeyboardModifiers>(
      {{VK_SHIFT, Qt::ShiftModifier}, {VK_CONTROL, Qt::ControlModifier}, {VK_MENU, Qt::AltModifier}});
}

Qt::MouseButtons HeldButtons() {
  return HeldKeys<Qt::MouseButtons>(
      {{VK_LBUTTON, Qt::LeftButton}, {VK_RBUTTON, Qt::RightButton}, {VK_MBUTTON, Qt::MiddleButton}});
}

Qt::MouseButtons ButtonsOf(WPARAM keys) {
  Qt::MouseButtons buttons;
  if (keys & MK_LBUTTON) buttons |= Qt::LeftButton;
  if (keys & MK_RBUTTON) buttons |= Qt::RightButton;
  if (keys & MK_MBUTTON) buttons |= Qt::MiddleButton;
  return buttons;
}

// The event and button of a client mouse message.
std::pair<QEvent::Type, Qt::MouseButton> MouseEventOf(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN: return {QEvent::MouseButtonPress, Qt::LeftButton};
    case WM_LBUTTONUP: return {QEvent::MouseButtonRelease, Qt::LeftButton};
    case WM_LBUTTONDBLCLK: return {QEvent::MouseButtonDblClick, Qt::LeftButton};
    case WM_RBUTTONDOWN: return {QEvent::MouseButtonPress, Qt::RightButton};
    case WM_RBUTTONUP: return {QEvent::MouseButtonRelease, Qt::RightButton};
    case WM_RBUTTONDBLCLK: return {QEvent::MouseButtonDblClick, Qt::RightButton};
    case WM_MBUTTONDOWN: return {QEvent::MouseButtonPress, Qt::MiddleButton};
    case WM_MBUTTONUP: return {QEvent::MouseButtonRelease, Qt::MiddleButton};
    case WM_MBUTTONDBLCLK: return {QEvent::MouseButtonDblClick, Qt::MiddleButton};
    default: return {QEvent::MouseMove, Qt::NoButton};
  }
}

// Keys whose action widgets take from the character they type, as the
// platform's controls do: a key-press handler that swallows the character
// swallows the action.
bool ActsThroughCharacter(WORD key) {
  if (HeldModifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
  return key == VK_BACK || key == VK_RETURN || key == VK_TAB;
}

int KeyOfControlCharacter(char32_t character) {
  switch (character) {
    case 8: return Qt::Key_Backspace;
    case 9: return Qt::Key_Tab;
    case 13: return Qt::Key_Return;
    default: return 0;
  }
}

// WM_GETTEXTLENGTH's and WM_GETTEXT's answers.
LRESULT AnswerText(const std::string& text, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_GETTEXTLENGTH) return static_cast<LRESULT>(text.size());
  if (wParam == 0 || !lParam) return 0;
  const size_t count = std::min<size_t>(text.size(), wParam - 1);
  text.copy(reinterpret_cast<char*>(lParam), count);
  reinterpret_cast<char*>(lParam)[count] = '\0';
  return static_cast<LRESULT>(count);
}

bool IsInput(UINT message) {
  return (message >= WM_KEYDOWN && message <= WM_SYSKEYUP) || (message >= WM_MOUSEMOVE && message <= WM_MOUSEHWHEEL) ||
         message == WM_CONTEXTMENU;
}

// Messages some kind of widget acts on beyond the ones every widget takes:
// the control protocols (EM_*, BM_*, CB_*, LB_* and those from WM_USER on),
// the redraw switch, the mouse's leaving and input.
bool IsWidgetMessage(UINT message) {
  return (message >= EM_GETSEL && message <= BM_SETIMAGE) || (message >= CB_ADDSTRING && message <= LB_ITEMFROMPOINT) ||
         message >= WM_USER || message == WM_SETREDRAW || message == WM_MOUSELEAVE || IsInput(message);
}

// Qt puts a scroll area's bars, and the corner between them, inside its
// widget; the platform's controls have them on their frame, outside the
// client area, where a press scrolls and leaves the keys where they were.
// Target: the widget's inner widget at Point (the widget's coordinates).
bool OnScrollBars(const QWidget& widget, const QWidget& target, QPoint point) {
  if (qobject_cast<const QScrollBar*>(&target)) return true;
  const auto* area = qobject_cast<const QAbstractScrollArea*>(&widget);
  if (!area || &target != &widget) return false;
  const QScrollBar& vertical = *area->verticalScrollBar();
  const QScrollBar& horizontal = *area->horizontalScrollBar();
  if (!vertical.isVisible() || !horizontal.isVisible()) return false;
  const QPoint columnStart = vertical.mapTo(&widget, QPoint(0, 0));
  const QPoint rowStart = horizontal.mapTo(&widget, QPoint(0, 0));
  return QRect(columnStart.x(), rowStart.y(), vertical.width(), horizontal.height()).contains(point);
}

}  // namespace

bool DeliveringNativeInput() { return Delivering != nullptr; }

// Qt hands an event its widget ignored on to the widget's parents: a key
// event as it is, a mouse or wheel event as a new event of the same type
// and moment. That is still the delivery, not new input to report
// (reported, it would come back here as a new press, and again, without
// end). A key or a click the user makes meanwhile, while the widget's
// handling runs a script, is new input.
bool PassedOnFromNativeDelivery(const QObject& watched, const QEvent& event) {
  if (!Delivering || !watched.isWidgetType() || !DeliveringTo->isWidgetType()) return false;
  if (!static_cast<const QWidget&>(watched).isAncestorOf(static_cast<const QWidget*>(DeliveringTo))) return false;
  if (&event == Delivering) return true;
  if (!event.isSinglePointEvent() || event.type() != Delivering->type()) return false;
  return static_cast<const QInputEvent&>(event).timestamp() == static_cast<const QInputEvent*>(Delivering)->timestamp();
}

TNativeWidget::TNativeWidget(HWND window, QWidget* host) : window_(window), host_(host), filter_(new TInputFilter(*this)) {}

TNativeWidget::~TNativeWidget() { delete filter_; }

// Made late, the widget goes below the windows made in the host before it,
// as it would have gone made first.
void TNativeWidget::Realise() {
  if (widget_) return;
  widget_ = MakeWidget(host_);
  // The toolkit decides focus and keys: no Tab chain, no focus by click.
  widget_->setFocusPolicy(Qt::NoFocus);
  widget_->setAttribute(Qt::WA_NoMousePropagation);
  WatchInput(widget_);
  widget_->lower();
  widget_->show();
  {
    // The window's first text is no change.
    const QSignalBlocker blocker(widget_);
    SetText(initialText_);
  }
  if (colors_) ApplyColors();
  if (font_) ApplyFont();
  {
    const QSignalBlocker blocker(widget_);
    RestoreState();
  }
  PlaceInClientArea();
}

void TNativeWidget::WatchInput(QObject* object) {
  object->installEventFilter(filter_);
  for (QObject* child : object->findChildren<QObject*>())
    if (child->isWidgetType()) child->installEventFilter(filter_);
}

bool TNativeWidget::FilterEvent(QObject* watched, QEvent* event) {
  if (event == Delivering || !watched->isWidgetType() || PassedOnFromNativeDelivery(*watched, *event)) return false;
  // Pop-ups the widget opens (a combo box's list) take their input themselves.
  if (static_cast<QWidget*>(watched)->window() != widget_->window()) return false;
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: ReportKeyEvent(*static_cast<QKeyEvent*>(event)); return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: ReportMouseEvent(*widget_, *static_cast<QMouseEvent*>(event)); return true;
    case QEvent::Wheel: ReportWheelEvent(*widget_, *static_cast<QWheelEvent*>(event)); return true;
    // WM_CONTEXTMENU brings it after the right button's release.
    case QEvent::ContextMenu: return true;
    case QEvent::ChildAdded:
      if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType()) WatchInput(child);
      return false;
    case QEvent::FocusIn:
      if (GetFocus() != window_) Guarded([this] { SetFocus(window_); });
      ShowFocusChange();
      return false;
    case QEvent::FocusOut: ShowFocusChange(); return false;
    default: return false;
  }
}

TNativeWidget::TUnrealised TNativeWidget::UnrealisedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_NCCREATE: {
      const char* name = reinterpret_cast<const CREATESTRUCT*>(lParam)->lpszName;
      initialText_ = name ? name : "";
      KeepText(initialText_);
      return TUnrealised::Passed;
    }
    case WM_SETTEXT:
      return KeepText(lParam ? reinterpret_cast<const char*>(lParam) : "") ? TUnrealised::Passed : TUnrealised::NeedsWidget;
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
      const std::optional<std::string> text = KeptText();
      if (!text) return TUnrealised::NeedsWidget;
      result = AnswerText(*text, message, wParam, lParam);
      return TUnrealised::Answered;
    }
    case WM_SETFONT: font_ = wParam; return TUnrealised::Answered;
    case WM_GETFONT: result = static_cast<LRESULT>(font_); return TUnrealised::Answered;
    case CM_NATIVECOLORS: colors_.emplace(wParam, lParam); return TUnrealised::Answered;
    case WM_GETDLGCODE: result = DialogCode(); return TUnrealised::Answered;
    // The focus cannot be inside a widget not made yet.
    case WM_SIZE:
    case WM_KILLFOCUS: return TUnrealised::Passed;
    case WM_SETFOCUS: return TUnrealised::NeedsWidget;
    case WM_PAINT:
    case WM_PRINTCLIENT: return wParam ? TUnrealised::NeedsWidget : TUnrealised::Passed;
    case WM_VSCROLL:
    case WM_HSCROLL: return lParam ? TUnrealised::Passed : TUnrealised::NeedsWidget;
    default: return IsWidgetMessage(message) ? TUnrealised::NeedsWidget : TUnrealised::Passed;
  }
}

bool TNativeWidget::Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  result = 0;
  if (!widget_) {
    switch (UnrealisedMessage(message, wParam, lParam, result)) {
      case TUnrealised::Answered: return true;
      case TUnrealised::Passed: return false;
      case TUnrealised::NeedsWidget: Realise(); break;
    }
    result = 0;
  }
  if (ControlMessage(message, wParam, lParam, result)) return true;
  switch (message) {
    case WM_SIZE: PlaceInClientArea(); return false;
    case WM_SETTEXT:
      SetText(lParam ? reinterpret_cast<const char*>(lParam) : "");
      return false;
    case WM_GETTEXTLENGTH:
    case WM_GETTEXT: result = AnswerText(Text(), message, wParam, lParam); return true;
    case WM_SETFONT:
      font_ = wParam;
      ApplyFont();
      return true;
    case WM_GETFONT: result = static_cast<LRESULT>(font_); return true;
    case CM_NATIVECOLORS:
      colors_.emplace(wParam, lParam);
      ApplyColors();
      return true;
    case WM_SETFOCUS: TakeQtFocus(); return false;
    // Its window forgets it too: activated later (a window shown with the
    // keys elsewhere in it), Qt would give it the focus back, and the keys
    // typed on then.
    case WM_KILLFOCUS:
      if (QWidget* focus = widget_->window()->focusWidget();
          focus && (focus == widget_ || widget_->isAncestorOf(focus)))
        focus->clearFocus();
      return false;
    case WM_GETDLGCODE: result = DialogCode(); return true;
    case WM_PAINT:
    case WM_PRINTCLIENT:
      if (!wParam) return false;
      Render(static_cast<LPARAM>(wParam));
      return true;
    case WM_VSCROLL:
    case WM_HSCROLL:
      if (lParam) return false;
      Scroll(message == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(wParam));
      return true;
    case WM_CONTEXTMENU: DeliverContextMenu(lParam); return true;
    default: return DeliverInput(message, wParam, lParam);
  }
}

// Input messages reach the widget; system keys, the menu key's release
// and the right button's release go on to DefWindowProc as well (menus,
// WM_CONTEXTMENU).
bool TNativeWidget::DeliverInput(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_CHAR: DeliverKey(message, wParam); return true;
    case WM_KEYUP: DeliverKey(message, wParam); return wParam != VK_APPS;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP: DeliverKey(message, wParam); return false;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL: DeliverWheel(message, wParam, lParam); return true;
    default:
      if (message < WM_MOUSEMOVE || message > WM_MBUTTONDBLCLK) return false;
      DeliverMouse(message, wParam, lParam);
      return message != WM_RBUTTONUP;
  }
}

void TNativeWidget::DeliverKey(UINT message, WPARAM wParam) {
  if (message == WM_CHAR) {
    const auto character = static_cast<char32_t>(wParam);
    if (const int key = KeyOfControlCharacter(character)) {
      QKeyEvent event(QEvent::KeyPress, key, HeldModifiers());
      Deliver(KeyTarget(), event);
    } else if (character >= 0x20 && character != 0x7F) {
      QKeyEvent event(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUcs4(&character, 1));
      Deliver(KeyTarget(), event);
    }
    return;
  }
  const auto key = static_cast<WORD>(wParam);
  const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
  if (down && ActsThroughCharacter(key)) return;
  QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, QtKeyOfVirtualKey(key), HeldModifiers());
  Deliver(KeyTarget(), event);
}

void TNativeWidget::DeliverMouse(UINT message, WPARAM wParam, LPARAM lParam) {
  const QPoint point(GET_X_LPARAM(lParam) - areaOffset_.X, GET_Y_LPARAM(lParam) - areaOffset_.Y);
  const auto [type, button] = MouseEventOf(message);
  const Qt::MouseButtons buttons = ButtonsOf(wParam);
  const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
  QWidget* target = pressTarget_ && (buttons || type == QEvent::MouseButtonRelease) ? pressTarget_ : nullptr;
  if (!target) target = widget_->childAt(point);
  if (!target) target = widget_;
  if (press && button == Qt::LeftButton && FocusOnClick() && !OnScrollBars(*widget_, *target, point) &&
      GetFocus() != window_) {
    // The control's OnEnter may free its window, and this widget with it.
    const HWND window = window_;
    SetFocus(window);
    if (!IsWindow(window)) return;
  }
  if (press) pressTarget_ = target;
  if (!buttons) pressTarget_ = nullptr;
  const QPointF local = target->mapFrom(widget_, point);
  QMouseEvent event(type, local, local, widget_->mapToGlobal(QPointF(point)), button, buttons, HeldModifiers());
  const Qt::MouseButtons heldBefore = HeldButtons();
  const QPointer<QWidget> guarded(target);
  Deliver(target, event);
  // A move may begin a drag of the widget's own, which runs a loop within
  // the move; a drag begun late, once the button is up, ends at once, and
  // the button's release then reaches the widget there, before the move is
  // done. The widget, done with the move, goes on as if the button were
  // held: a text field scrolls on and its next step begins a drag that no
  // release ends, which takes every key. So the widget is told again, once
  // the move is done, of the release that came meanwhile, as it is after a
  // drag's own end; naming no button, it only ends the press. The move may
  // have freed the window, and this object with it: only the widget is
  // touched, while it is there.
  const Qt::MouseButtons released = heldBefore & buttons & ~HeldButtons();
  if (type == QEvent::MouseMove && released && guarded) {
    QMouseEvent release(QEvent::MouseButtonRelease, local, local, event.globalPosition(), Qt::NoButton,
                        buttons & ~released, HeldModifiers());
    Deliver(guarded, release);
  }
}

void TNativeWidget::DeliverWheel(UINT message, WPARAM wParam, LPARAM lParam) {
  const QPoint global(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
  const QPoint point = widget_->mapFromGlobal(global);
  QWidget* target = widget_->childAt(point);
  if (!target) target = widget_;
  const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
  const QPoint angle = message == WM_MOUSEHWHEEL ? QPoint(-delta, 0) : QPoint(0, delta);
  QWheelEvent event(target->mapFrom(widget_, QPointF(point)), QPointF(global), QPoint(), angle,
                    ButtonsOf(LOWORD(wParam)), HeldModifiers(), Qt::NoScrollPhase, false);
  Deliver(target, event);
}

// The widget's own context menu (a text widget's edit menu), when no
// procedure before this one took the message. Qt pops such a menu up and
// frees it once it closes, later; but its command may run a script, whose
// handling of messages would free the menu inside the menu's own handling
// of the key or click. So the menu runs here, as the platform's menus do,
// and goes once it has closed and its handling is over.
void TNativeWidget::DeliverContextMenu(LPARAM lParam) {
  const bool byKeyboard = lParam == -1;
  const QPoint global = byKeyboard ? widget_->mapToGlobal(QPoint(0, 0)) : QPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
  QWidget* target = widget_->childAt(widget_->mapFromGlobal(global));
  if (!target) target = widget_;
  QContextMenuEvent event(byKeyboard ? QContextMenuEvent::Keyboard : QContextMenuEvent::Mouse,
                          target->mapFromGlobal(global), global);
  QWidget* const shownBefore = QApplication::activePopupWidget();
  Deliver(target, event);
  const QPointer<QWidget> menu = QApplication::activePopupWidget();
  if (!menu || menu == shownBefore) return;
  menu->setAttribute(Qt::WA_DeleteOnClose, false);
  RunWhileVisible(*menu, [&menu] { menu->close(); });
  delete menu;
}

std::string TNativeWidget::Text() const { return widget_->windowTitle().toStdString(); }

void TNativeWidget::SetText(const std::string& text) { widget_->setWindowTitle(QString::fromStdString(text)); }

bool TNativeWidget::ScrollInfo(int bar, SCROLLINFO& info) {
  Realise();
  auto* area = qobject_cast<QAbstractScrollArea*>(widget_);
  if (!area) return false;
  const QScrollBar* scrollBar = bar == SB_VERT ? area->verticalScrollBar() : area->horizontalScrollBar();
  info.nMin = scrollBar->minimum();
  info.nPage = static_cast<UINT>(scrollBar->pageStep());
  info.nMax = scrollBar->maximum() + scrollBar->pageStep() - 1;
  info.nPos = scrollBar->value();
  info.nTrackPos = scrollBar->sliderPosition();
  return true;
}

void TNativeWidget::Scroll(int bar, WORD request) {
  auto* area = qobject_cast<QAbstractScrollArea*>(widget_);
  if (!area) return;
  QScrollBar* scrollBar = bar == SB_VERT ? area->verticalScrollBar() : area->horizontalScrollBar();
  switch (request) {
    case SB_LINEUP: scrollBar->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case SB_LINEDOWN: scrollBar->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    case SB_PAGEUP: scrollBar->triggerAction(QAbstractSlider::SliderPageStepSub); break;
    case SB_PAGEDOWN: scrollBar->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
    case SB_TOP: scrollBar->triggerAction(QAbstractSlider::SliderToMinimum); break;
    case SB_BOTTOM: scrollBar->triggerAction(QAbstractSlider::SliderToMaximum); break;
    default: break;
  }
}

void TNativeWidget::PlaceInClientArea() {
  TRect client;
  GetClientRect(window_, client);
  TPoint origin{0, 0};
  ClientToScreen(window_, origin);
  TRect frame;
  GetWindowRect(window_, frame);
  const TRect area = WidgetArea(client);
  areaOffset_ = area.TopLeft();
  widget_->setGeometry(origin.X - frame.Left + area.Left, origin.Y - frame.Top + area.Top, area.Width(), area.Height());
}

void TNativeWidget::TakeQtFocus() {
  if (!widget_) return;
  // Qt's views make an item current when they get the focus; the platform's lists do not choose by focus.
  const QSignalBlocker blocker(widget_);
  widget_->setFocus(Qt::OtherFocusReason);
  // Qt's style frames the focused widget only after its own Tab key
  // moved the focus; the toolkit moves it itself, by key or by click,
  // and the control that holds the keys always shows them.
  widget_->window()->setAttribute(Qt::WA_KeyboardFocusChange);
}

// The window's own pixels hold the widget as it was last painted, and show
// wherever the widget leaves its background unpainted (a check box's
// label): a focus cue caught there would stay once the keys leave, by the
// toolkit's focus or by the desktop's activation.
void TNativeWidget::ShowFocusChange() {
  Guarded([this] { InvalidateRect(window_, nullptr, true); });
}

void TNativeWidget::Render(LPARAM dc) {
  auto* context = reinterpret_cast<TDeviceContext*>(dc);
  QPainter& painter = PainterFor(*context);
  widget_->render(&painter, QPoint(0, 0), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
  ForgetPainterState(*context);
}

// The text colour is the enabled one's; disabled, the text is grey.
void TNativeWidget::ApplyColors() {
  const auto [background, text] = *colors_;
  QPalette palette = widget_->palette();
  palette.setColor(QPalette::Base, QColorOf(static_cast<TColor>(background)));
  for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
    SetEnabledColor(palette, role, QColorOf(static_cast<TColor>(text)));
    palette.setColor(QPalette::Disabled, role, QColorOf(ColorToRGB(clGrayText)));
  }
  widget_->setPalette(palette);
}

void TNativeWidget::ApplyFont() {
  if (!font_) return;
  widget_->setFont(QFontOfHandle(reinterpret_cast<HFONT>(font_)));
  // A kind whose area follows its text (a tab bar) grows or shrinks with the font.
  PlaceInClientArea();
}

void TNativeWidget::NotifyCommand(WORD code) const {
  const HWND parent = GetParent(window_);
  const auto id = static_cast<int>(GetWindowLongPtr(window_, GWL_ID));
  Guarded([&] { SendMessage(parent, WM_COMMAND, MAKEWPARAM(id, code), HandleToParam(window_)); });
}

LRESULT TNativeWidget::Notify(NMHDR& header, UINT code) const {
  header.hwndFrom = window_;
  header.idFrom = static_cast<UINT_PTR>(GetWindowLongPtr(window_, GWL_ID));
  header.code = code;
  LRESULT result = 0;
  Guarded([&] { result = SendMessage(GetParent(window_), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header)); });
  return result;
}

std::unique_ptr<TNativeWidget> CreateNativeWidget(const std::string& name, HWND window, QWidget* host) {
  using TMaker = std::unique_ptr<TNativeWidget> (*)(HWND, QWidget*);
  static const std::pair<const char*, TMaker> kinds[] = {
      // An edit of several lines (ES_MULTILINE) is a plain-text edit.
      {"QLineEdit", &MakeNativeEdit},
      {"QPlainTextEdit", &MakeNativeTextEdit},
      {"QPushButton", &MakeNativeButton},
      {"QCheckBox", &MakeNativeButton},
      {"QRadioButton", &MakeNativeButton},
      {"QListWidget", &MakeNativeListBox},
      {"QListWidget:checkable", &MakeNativeCheckListBox},
      {"QComboBox", &MakeNativeComboBox},
      {"QTabBar", &MakeNativeTabControl},
      {"QTreeWidget", &MakeNativeTreeView},
      {"QTextEdit", &MakeNativeRichEdit},
      // A tree widget without a tree: the report-style list view.
      {"QTreeWidget:report", &MakeNativeListView},
  };
  for (const auto& [kindName, make] : kinds)
    if (name == kindName) return make(window, host);
  return nullptr;
}
