#pragma once
// Tells the program what the X server tells of its input focus on a
// top-level window (a focus-in or focus-out event, XCB_FOCUS_IN or
// XCB_FOCUS_OUT, with its mode and detail), as the server's own event
// would reach it, through Qt's native event filters.

#include <cstdint>

#include <QAbstractEventDispatcher>
#include <QWindow>

#include <xcb/xcb.h>

inline void TellServerFocus(const QWindow& window, std::uint8_t kind, std::uint8_t mode, std::uint8_t detail) {
  xcb_focus_in_event_t event{};
  event.response_type = kind;
  event.detail = detail;
  event.mode = mode;
  event.event = static_cast<xcb_window_t>(window.winId());
  qintptr result = 0;
  QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", &event, &result);
}
