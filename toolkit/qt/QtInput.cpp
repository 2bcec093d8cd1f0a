/*
 * Turns Qt key, mouse and wheel events into calls to the window core's Inject functions. A Report
 * function first stores the event's time, then converts position, modifiers and key or button with
 * the local helpers. The injecting call runs inside Guarded, which hands anything thrown to
 * HandleEscapedException. The stored time is the state the functions share, read back through
 * LastInputTimestamp.
 */
#include "toolkit/qt/QtInput.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "toolkit/qt/QtKeys.h"
#include "toolkit/qt/QtWindowHost.h"
#include "toolkit/win/Input.h"
#include "toolkit/win/Keys.h"

namespace {

// Qt's global positions are fractional: 10.6 becomes 11 here, where a plain cast would give 10.
TPoint ScreenPoint(const QPointF& global) { return {qRound(global.x()), qRound(global.y())}; }

TInputModifiers ModifiersOf(Qt::KeyboardModifiers modifiers) {
  return {modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::ControlModifier),
          modifiers.testFlag(Qt::AltModifier)};
}

// On false, button is left unset and must not be read; back, forward and other extra buttons end
// there.
bool ButtonOf(Qt::MouseButton qtButton, TInputButton& button) {
  switch (qtButton) {
    case Qt::LeftButton: button = TInputButton::Left; return true;
    case Qt::RightButton: button = TInputButton::Right; return true;
    case Qt::MiddleButton: button = TInputButton::Middle; return true;
    default: return false;
  }
}

// The control character a key types as on the platform (0: none):
// Backspace, Tab, Enter and Esc, Ctrl+Enter a line feed, Ctrl with a letter
// the characters 1 to 26, whatever the desktop's text says.
char32_t ControlCharacterOf(WORD key, Qt::KeyboardModifiers modifiers) {
  // Alt rules out a control character even for Ctrl+Alt+letter, so CharactersOf falls back to Qt's
  // text.
  if (modifiers.testFlag(Qt::AltModifier)) return 0;
  const bool control = modifiers.testFlag(Qt::ControlModifier);
  // Ctrl+C gives 'C' - 'A' + 1 = 3.
  if (control && key >= 'A' && key <= 'Z') return key - 'A' + 1;
  switch (key) {
    case VK_BACK: return control ? 0x7F : 8;
    case VK_TAB: return control ? 0 : 9;
    case VK_RETURN: return control ? 10 : 13;
    case VK_ESCAPE: return 27;
    default: return 0;
  }
}

std::u32string CharactersOf(const QKeyEvent& event, WORD key) {
  // A release types nothing.
  if (event.type() != QEvent::KeyPress) return {};
  if (const char32_t character = ControlCharacterOf(key, event.modifiers())) return std::u32string(1, character);
  return event.text().toStdU32String();
}

std::uint64_t LastTimestamp = 0;

}  // namespace

std::uint64_t LastInputTimestamp() { return LastTimestamp; }

void ReportKeyEvent(const QKeyEvent& event) {
  LastTimestamp = event.timestamp();
  const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
  // Qt gives a keypad digit the same key code as the main row's; the modifier tells them apart.
  const WORD key = VirtualKeyOfQtKey(event.key(), keypad);
  const bool down = event.type() == QEvent::KeyPress;
  const std::u32string characters = CharactersOf(event, key);
  Guarded([&] { InjectKey(key, down, event.isAutoRepeat(), characters, ModifiersOf(event.modifiers())); });
}

void ReportMouseEvent(const QWidget& receiver, const QMouseEvent& event) {
  LastTimestamp = event.timestamp();
  const TPoint point = ScreenPoint(event.globalPosition());
  const TInputModifiers modifiers = ModifiersOf(event.modifiers());
  const HWND desktopWindow = TopLevelWindowOf(receiver);
  // Moves leave before the button is looked at: a move carries none, and ButtonOf would drop it.
  if (event.type() == QEvent::MouseMove) {
    Guarded([&] { InjectMouseMove(point, modifiers, desktopWindow); });
    return;
  }
  TInputButton button;
  if (!ButtonOf(event.button(), button)) return;
  // Qt sends a double click in place of the second press, so it counts as down as well.
  const bool down = event.type() != QEvent::MouseButtonRelease;
  const bool doubleClick = event.type() == QEvent::MouseButtonDblClick;
  Guarded([&] { InjectMouseButton(point, button, down, doubleClick, modifiers, desktopWindow); });
}

void ReportWheelEvent(const QWidget& receiver, const QWheelEvent& event) {
  LastTimestamp = event.timestamp();
  const QPoint angle = event.angleDelta();
  // A turn with any vertical part counts as vertical: (30, 120) reports 120 and drops the 30,
  // while (120, 0) reports -120 as horizontal.
  const bool horizontal = angle.y() == 0 && angle.x() != 0;
  // Qt counts a wheel turned left as positive; the platform counts right.
  const int delta = horizontal ? -angle.x() : angle.y();
  Guarded([&] {
    InjectMouseWheel(ScreenPoint(event.globalPosition()), delta, horizontal, ModifiersOf(event.modifiers()),
                     TopLevelWindowOf(receiver));
  });
}
