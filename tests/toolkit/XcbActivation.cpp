// Activation behind a real window manager (openbox, on a display of its own
// with the xcb platform): a window shown and hidden again before the
// program hears that the window manager has mapped it, as a dialog closed
// by a key typed before it came up, leaves Qt's focus where the keys are;
// and a key typed before another window is activated reaches the window it
// was typed in, even when the program draws into a minimized window
// meanwhile (a plot sent to a minimized graph window).

#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/RichEdit.h"
#include "toolkit/qt/QtWindowHost.h"
#include "toolkit/win/Paint.h"

namespace {

xcb_connection_t* Connection() { return qApp->nativeInterface<QNativeInterface::QX11Application>()->connection(); }

xcb_atom_t Atom(const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(Connection(), xcb_intern_atom(Connection(), 0, std::strlen(name), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(reply);
  return atom;
}

// Sees the X server tell of the window's mapping before the platform does.
class TMappingWatch final : public QAbstractNativeEventFilter {
public:
  explicit TMappingWatch(xcb_window_t window) : window_(window) { qApp->installNativeEventFilter(this); }
  ~TMappingWatch() override { qApp->removeNativeEventFilter(this); }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if (type == "xcb_generic_event_t" && (event->response_type & ~0x80) == XCB_MAP_NOTIFY &&
        static_cast<const xcb_map_notify_event_t*>(message)->window == window_)
      Mapped = true;
    return false;
  }

  bool Mapped = false;

private:
  xcb_window_t window_;
};

// Until the window manager has mapped the window, asked of the X server
// alone: the program hears nothing of it meanwhile.
void AwaitMappedOnTheServer(xcb_window_t window) {
  for (bool viewable = false; !viewable;) {
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(Connection(), xcb_get_window_attributes(Connection(), window), nullptr);
    viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attributes);
  }
}

xcb_window_t Root() { return xcb_setup_roots_iterator(xcb_get_setup(Connection())).data->root; }

// Until the window manager has done what it was asked before (it answers a
// request for a window's frame extents by setting them on the window),
// asked of the X server alone.
void AwaitTheWindowManagerOnTheServer() {
  const xcb_window_t root = Root();
  const xcb_window_t probe = xcb_generate_id(Connection());
  xcb_create_window(Connection(), XCB_COPY_FROM_PARENT, probe, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  const xcb_atom_t extents = Atom("_NET_FRAME_EXTENTS");
  xcb_client_message_event_t request{};
  request.response_type = XCB_CLIENT_MESSAGE;
  request.format = 32;
  request.window = probe;
  request.type = Atom("_NET_REQUEST_FRAME_EXTENTS");
  xcb_send_event(Connection(), 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&request));
  for (bool answered = false; !answered;) {
    xcb_get_property_reply_t* property = xcb_get_property_reply(
        Connection(), xcb_get_property(Connection(), 0, probe, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
    answered = property && property->type == XCB_ATOM_CARDINAL;
    std::free(property);
  }
  xcb_destroy_window(Connection(), probe);
}

// The same, and the program has handled what the X server told meanwhile.
void AwaitTheWindowManager() {
  AwaitTheWindowManagerOnTheServer();
  ProcessEverything();
}

// The keyboard's key that types the character without Shift.
xcb_keycode_t KeyOf(char character) {
  const xcb_setup_t* setup = xcb_get_setup(Connection());
  const int count = setup->max_keycode - setup->min_keycode + 1;
  xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
      Connection(), xcb_get_keyboard_mapping(Connection(), setup->min_keycode, count), nullptr);
  xcb_keycode_t found = 0;
  if (mapping) {
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping);
    for (int key = 0; key < count && !found; ++key)
      if (symbols[key * mapping->keysyms_per_keycode] == xcb_keysym_t(character))
        found = xcb_keycode_t(setup->min_keycode + key);
  }
  std::free(mapping);
  return found;
}

void PressAndRelease(xcb_keycode_t key) {
  for (const uint8_t type : {XCB_KEY_PRESS, XCB_KEY_RELEASE})
    xcb_test_fake_input(Connection(), type, key, XCB_CURRENT_TIME, Root(), 0, 0, 0);
}

// As a pager or a task bar asks the window manager, for the user.
void RequestActivation(xcb_window_t window) {
  xcb_client_message_event_t request{};
  request.response_type = XCB_CLIENT_MESSAGE;
  request.format = 32;
  request.window = window;
  request.type = Atom("_NET_ACTIVE_WINDOW");
  request.data.data32[0] = 2;
  xcb_send_event(Connection(), 0, Root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&request));
}

TRichEdit* AddField(TForm& form) {
  auto* field = new TRichEdit(&form);
  field->SetParent(&form);
  field->SetBounds(10, 10, 200, 24);
  return field;
}

TEST(XcbActivationTest, AWindowHiddenBeforeTheDesktopMapsItLeavesTheFocusWithTheKeys) {
  TForm main(nullptr);
  main.SetBounds(100, 100, 400, 200);
  auto* edit = new TRichEdit(&main);
  edit->SetParent(&main);
  edit->SetBounds(10, 10, 300, 24);
  main.Show();
  AwaitDesktopActivation(main.Handle());
  edit->SetFocus();
  ProcessEverything();
  QWidget* field = QApplication::focusWidget();
  ASSERT_TRUE(field && WidgetOfWindow(edit->Handle())->isAncestorOf(field)) << "the field has Qt's focus";

  // The window manager's moves vary in order: whether it gives the window
  // the focus before it hears of the hiding. Each round may go either way.
  TForm dialog(nullptr);
  dialog.SetBounds(150, 150, 200, 100);
  for (int round = 1; round <= 3; ++round) {
    dialog.Show();
    const xcb_window_t shown = WidgetOfWindow(dialog.Handle())->winId();
    AwaitMappedOnTheServer(shown);
    dialog.Hide();
    const TMappingWatch watch(shown);
    while (!watch.Mapped) ProcessEverything();
    AwaitTheWindowManager();

    EXPECT_EQ(QGuiApplication::focusWindow(), WidgetOfWindow(main.Handle())->windowHandle()) << "round " << round;
    EXPECT_EQ(QApplication::focusWidget(), field) << "round " << round;
  }
}

// The key lies in the program's queue when the other window's activation
// comes; drawing into the minimized window then must not handle the
// activation first, which would hand the key to the other window.
TEST(XcbActivationTest, AKeyTypedBeforeAnotherWindowIsActivatedStaysWhereItWasTyped) {
  TForm minimized(nullptr);
  minimized.SetBounds(100, 400, 300, 150);
  minimized.Show();
  AwaitDesktopActivation(minimized.Handle());
  minimized.SetWindowState(wsMinimized);
  while (WidgetOfWindow(minimized.Handle())->windowHandle()->isExposed()) ProcessEverything();

  TForm other(nullptr);
  other.SetBounds(500, 100, 300, 150);
  TRichEdit* otherField = AddField(other);
  other.Show();
  TForm main(nullptr);
  main.SetBounds(100, 100, 300, 150);
  TRichEdit* field = AddField(main);
  main.Show();
  AwaitDesktopActivation(main.Handle());
  field->SetFocus();
  ProcessEverything();

  const xcb_keycode_t x = KeyOf('x');
  ASSERT_NE(x, 0) << "the keyboard has a key for x";
  PressAndRelease(x);
  RequestActivation(WidgetOfWindow(other.Handle())->winId());
  AwaitTheWindowManagerOnTheServer();
  PresentNow(minimized.Handle());
  AwaitDesktopActivation(other.Handle());
  ProcessEverything();

  EXPECT_EQ(field->Text(), "x");
  EXPECT_EQ(otherField->Text(), "");
}

}  // namespace
