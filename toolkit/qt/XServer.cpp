#include "toolkit/qt/XServer.h"

#include <cstdint>
#include <cstdlib>

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

// Qt's offscreen platform answers as an X application too, but with no
// connection when no X server is at hand.
xcb_connection_t* XServerConnection() {
  const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

xcb_atom_t InternedAtom(xcb_connection_t* connection, std::string_view name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.data()), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(reply);
  return atom;
}
