// Activation behind a real window manager (openbox, on a display of its own
// with the xcb platform): a window shown and hidden again before the
// program hears that the window manager has mapped it, as a dialog closed
// by a key typed before it came up, leaves Qt's focus where the keys are;
// a request to activate a window moves no focus; a press beside the field
// that has the keys leaves its selection; and drawing into a minimized
// window holds no typed keys back. Keys typed on as a box goes reach the
// window beneath, or the one that took them from it as it went too,
// whichever window takes the keys next, and a field that gave up the keys
// in a window that was not active yet does not take them back when the
// window is activated.

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/controls/CustomControl.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/RichEdit.h"
#include "toolkit/qt/QtDialogs.h"
#include "toolkit/qt/QtWindowHost.h"
#include "toolkit/qt/SyntheticInput.h"
#include "toolkit/win/Input.h"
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

// Until the window manager has done what it was asked before (it answers a
// request for a window's frame extents by setting them on the window), and
// the program has handled what the X server told meanwhile.
void AwaitTheWindowManager() {
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(Connection())).data->root;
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
  ProcessEverything();
}

// Shows the form at the place and waits until the desktop has activated it.
void ShowActive(TForm& form, int left, int top, int width, int height) {
  form.SetBounds(left, top, width, height);
  form.Show();
  AwaitDesktopActivation(form.Handle());
}

xcb_window_t XWindowOf(TForm& form) { return static_cast<xcb_window_t>(WidgetOfWindow(form.Handle())->winId()); }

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

// The X server's input focus, as it says now.
xcb_window_t ServerFocus() {
  xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(Connection(), xcb_get_input_focus(Connection()), nullptr);
  const xcb_window_t focus = reply ? reply->focus : xcb_window_t(XCB_NONE);
  std::free(reply);
  return focus;
}

// Qt asks the window manager to activate a window with a message that
// reaches the program too. The request is no activation: the window
// manager may not carry it out, and until the server's focus moves, Qt's
// stays where the server's is.
TEST(XcbActivationTest, ARequestForAnActivationMovesNoFocus) {
  TForm other(nullptr);
  ShowActive(other, 450, 100, 300, 150);
  TForm main(nullptr);
  main.SetBounds(100, 100, 300, 150);
  main.Show();
  QWindow* const shown = WidgetOfWindow(main.Handle())->windowHandle();
  while (ServerFocus() != shown->winId() || QGuiApplication::focusWindow() != shown) ProcessEverything();

  xcb_client_message_event_t request{};
  request.response_type = XCB_CLIENT_MESSAGE;
  request.format = 32;
  request.window = static_cast<xcb_window_t>(WidgetOfWindow(other.Handle())->winId());
  request.type = Atom("_NET_ACTIVE_WINDOW");
  request.data.data32[0] = 1;
  request.data.data32[1] = XCB_CURRENT_TIME;
  request.data.data32[2] = static_cast<uint32_t>(shown->winId());
  xcb_send_event(Connection(), 0, request.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&request));
  AwaitTheWindowManager();

  EXPECT_EQ(ServerFocus(), shown->winId());
  EXPECT_EQ(QGuiApplication::focusWindow(), shown) << "Qt's focus went where the server's did not";
}

// A click on a box's label or body reaches the box: the window manager
// activates it, then the press comes. The press leaves the field that has
// the keys as it showed, its default selected, with Qt's focus.
TEST(XcbActivationTest, APressOnALabelOrOnTheBodyLeavesTheFieldAsItShowed) {
  TForm box(nullptr);
  box.SetBounds(100, 100, 373, 84);
  auto* edit = new TLabeledEdit(&box);
  edit->SetParent(&box);
  edit->SetBounds(8, 24, 300, 21);
  edit->EditLabel().SetCaption("Name");
  edit->SetText("dflt");
  box.Show();
  AwaitDesktopActivation(box.Handle());
  edit->SetFocus();
  edit->SelectAll();
  ProcessEverything();
  QWidget* field = QApplication::focusWidget();
  ASSERT_TRUE(field && WidgetOfWindow(edit->Handle())->isAncestorOf(field)) << "the field has Qt's focus";
  const TLabel& label = edit->EditLabel();
  const std::pair<const char*, TPoint> presses[] = {
      {"on the label", {label.Left() + 2, label.Top() + label.Height() / 2}},
      {"on the body", {box.ClientWidth() - 4, box.ClientHeight() - 4}}};
  for (const auto& [where, point] : presses) {
    SynthesizeClick(box.Handle(), ClientPointInWindow(box.Handle(), point));
    ProcessEverything();
    EXPECT_EQ(edit->SelStart(), 0) << where;
    EXPECT_EQ(edit->SelLength(), 4) << where;
    EXPECT_EQ(QApplication::focusWidget(), field) << where;
  }
}

// Drawing into a minimized window (a plot sent to a minimized graph
// window) handles no events meanwhile: handled then, the desktop's
// activation of another window would come ahead of keys typed before it,
// which would then reach that window.
TEST(XcbActivationTest, DrawingIntoAMinimizedWindowHandlesNoEvents) {
  TForm minimized(nullptr);
  ShowActive(minimized, 100, 100, 300, 150);
  minimized.SetWindowState(wsMinimized);
  while (WidgetOfWindow(minimized.Handle())->windowHandle()->isExposed()) ProcessEverything();

  bool handled = false;
  QTimer::singleShot(0, [&handled] { handled = true; });
  PresentNow(minimized.Handle());
  EXPECT_FALSE(handled) << "an event handled while drawing";
  ProcessEverything();
  EXPECT_TRUE(handled) << "the event handled once the program's loop runs";
}

// A window with a field that has the keys, active on the desktop, with the
// pointer away from it (over no window, the keys would go nowhere).
struct TWindowBeneath {
  TWindowBeneath() : Form(nullptr) {
    Form.SetBounds(100, 100, 400, 200);
    Field = new TRichEdit(&Form);
    Field->SetParent(&Form);
    Field->SetBounds(10, 10, 300, 24);
    Form.Show();
    AwaitDesktopActivation(Form.Handle());
    Field->SetFocus();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(Connection())).data->root;
    xcb_warp_pointer(Connection(), XCB_NONE, root, 0, 0, 0, 0, 1000, 740);
    ProcessEverything();
  }

  TForm Form;
  TRichEdit* Field;
};

// The keys a user types on at once as a box goes, as the server has them
// while the window manager waits: the box gone, before the window manager
// could choose the window that takes the keyboard. Holding the server, the
// program types lower-case letters through the server's test extension.
class TTypedAsTheBoxGoes {
public:
  TTypedAsTheBoxGoes() {
    const xcb_setup_t* setup = xcb_get_setup(Connection());
    first_ = setup->min_keycode;
    const auto count = static_cast<uint8_t>(setup->max_keycode - first_ + 1);
    xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
        Connection(), xcb_get_keyboard_mapping(Connection(), first_, count), nullptr);
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping);
    for (int key = 0; key < count; ++key) symbols_.push_back(symbols[key * mapping->keysyms_per_keycode]);
    std::free(mapping);
  }

  // From now on the window manager waits.
  void HoldTheServer() const { xcb_grab_server(Connection()); }

  // Once the program has told the server all it had to say.
  void Type(const std::string& letters) const {
    Send(letters);
    xcb_ungrab_server(Connection());
    AwaitTheKeys();
  }

  // The server has the keys once it has the program's requests so far:
  // the program hears of them with what comes after.
  void Send(const std::string& letters) const {
    xcb_flush(Connection());
    for (const char letter : letters) {
      const uint8_t code = CodeOf(static_cast<unsigned char>(letter));
      xcb_test_fake_input(Connection(), XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
      xcb_test_fake_input(Connection(), XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }
  }

private:
  uint8_t CodeOf(xcb_keysym_t symbol) const {
    for (size_t key = 0; key < symbols_.size(); ++key)
      if (symbols_[key] == symbol) return static_cast<uint8_t>(first_ + key);
    ADD_FAILURE() << "no key types " << symbol;
    return 0;
  }

  // A message the program sends itself after the keys comes after every
  // event the keys made.
  static void AwaitTheKeys() {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(Connection())).data->root;
    const xcb_window_t target = xcb_generate_id(Connection());
    xcb_create_window(Connection(), XCB_COPY_FROM_PARENT, target, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const TMessageWatch watch(target);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = target;
    message.type = Atom("QUANTREL_TEST_KEYS_SENT");
    xcb_send_event(Connection(), 0, target, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(Connection());
    while (!watch.Came) ProcessEverything();
    ProcessEverything();
    xcb_destroy_window(Connection(), target);
  }

  // Sees a client message to the window come.
  class TMessageWatch final : public QAbstractNativeEventFilter {
  public:
    explicit TMessageWatch(xcb_window_t window) : window_(window) { qApp->installNativeEventFilter(this); }
    ~TMessageWatch() override { qApp->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
      const auto* event = static_cast<const xcb_generic_event_t*>(message);
      if (type != "xcb_generic_event_t" || (event->response_type & ~0x80) != XCB_CLIENT_MESSAGE ||
          static_cast<const xcb_client_message_event_t*>(message)->window != window_)
        return false;
      Came = true;
      return true;
    }

    bool Came = false;

  private:
    xcb_window_t window_;
  };

  uint8_t first_ = 0;
  std::vector<xcb_keysym_t> symbols_;
};

// A dialog of the desktop's (a message box) hands the keyboard back to the
// window beneath before it goes: the keys typed on at once, which the
// server has before the window manager could choose a window, reach it.
TEST(XcbActivationTest, KeysTypedOnAsABoxOfTheDesktopsClosesReachTheWindowBeneath) {
  TWindowBeneath beneath;
  const TTypedAsTheBoxGoes keys;
  const TRunWhen answer(
      [] {
        const QWidget* box = QApplication::activeModalWidget();
        return box && box->isActiveWindow();
      },
      [&] {
        keys.HoldTheServer();
        static_cast<QDialog*>(QApplication::activeModalWidget())->accept();
      });
  QtMessageBoxes().Show(beneath.Form.Handle(), "Done", "Note", MB_OK);
  keys.Type("abc");

  EXPECT_EQ(beneath.Field->Text(), "abc");
}

// The box hands the keyboard to the window beneath, and the server tells
// of that later: by then another window may have been activated (a key
// typed on at once brings it), which keeps the activation, and the keys.
TEST(XcbActivationTest, AWindowActivatedAsABoxClosesKeepsTheActivation) {
  int activations = 0;  // outlives the windows, which activate as they go
  TWindowBeneath beneath;
  TForm box(nullptr);
  box.SetBounds(150, 150, 200, 100);
  const TRunWhen answer([&box] { return ActiveOnTheDesktop(box.Handle()); }, [&box] { box.SetModalResult(mrOk); });
  box.ShowModal();
  TForm next(nullptr);
  next.SetBounds(500, 100, 200, 100);
  beneath.Form.OnActivate = [&activations](TObject*) { ++activations; };
  next.Show();
  AwaitDesktopActivation(next.Handle());

  EXPECT_EQ(GetActiveWindow(), next.Handle());
  EXPECT_EQ(activations, 0) << "the window beneath took the activation back";
}

// The window a key the server addressed to the X window reaches, once the
// program's filters of the server's events have read it.
xcb_window_t AddressedTo(xcb_window_t window) {
  xcb_key_press_event_t key{};
  key.response_type = XCB_KEY_PRESS;
  key.event = window;
  qintptr result = 0;
  QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", &key, &result);
  return key.event;
}

// A key the server sent to a box before the box handed the keyboard on
// arrives addressed to the box, which may be gone by then: it reaches the
// window that took the keyboard. Keys to the box shown again are its own.
TEST(XcbActivationTest, KeysSentToABoxThatWentReachTheWindowThatTookTheKeyboard) {
  TWindowBeneath beneath;
  TForm box(nullptr);
  ShowActive(box, 150, 150, 200, 100);
  box.Hide();
  EXPECT_EQ(AddressedTo(XWindowOf(box)), XWindowOf(beneath.Form));
  box.Show();
  EXPECT_EQ(AddressedTo(XWindowOf(box)), XWindowOf(box));
}

// The window that took the keyboard from the box goes too, at a key typed
// on (a file dialog answered by Esc, then F10 hides its window): the keys
// the server sent to the box reach the window that has the keyboard now.
TEST(XcbActivationTest, KeysSentToABoxReachTheWindowAtTheEndOfTheHandOvers) {
  TWindowBeneath beneath;
  TForm middle(nullptr);
  ShowActive(middle, 120, 120, 300, 150);
  TForm box(nullptr);
  ShowActive(box, 150, 150, 200, 100);
  box.Hide();
  middle.Hide();
  EXPECT_EQ(AddressedTo(XWindowOf(box)), XWindowOf(beneath.Form));
}

// The window that the key Q hides, as a tool window's key hides it again
// (F4 typed twice at once: the editor shown and hidden again).
TForm* HiddenAtQ = nullptr;
bool HideAtQ(const MSG& message) {
  if (message.message != WM_KEYDOWN || message.wParam != 'Q' || !HiddenAtQ) return false;
  HiddenAtQ->Hide();
  return true;
}

// A window brought to the front with the keys is hidden again by a key
// typed before the window manager mapped it, which the program reads
// together with the mapping and the window's focus: the window beneath
// keeps the activation, and the keys typed after reach its field. Activated
// after the hiding, as the desktop's news came, the hidden window took the
// keys to where the user could not see them, until a click.
TEST(XcbActivationTest, AWindowShownAndHiddenAtOnceLeavesTheKeysWithTheWindowBeneath) {
  TWindowBeneath beneath;
  const TTypedAsTheBoxGoes keys;
  TForm tool(nullptr);
  tool.SetBounds(150, 150, 200, 100);
  keys.HoldTheServer();
  tool.Show();
  SetForegroundWindow(tool.Handle());
  const xcb_window_t shown = XWindowOf(tool);
  keys.Send("q");
  xcb_ungrab_server(Connection());
  AwaitMappedOnTheServer(shown);
  while (ServerFocus() != shown) xcb_flush(Connection());
  HiddenAtQ = &tool;
  SetKeyPreview(HideAtQ);
  ProcessEverything();
  SetKeyPreview(nullptr);
  HiddenAtQ = nullptr;
  ASSERT_FALSE(IsWindowVisible(tool.Handle())) << "the key hid the window";
  AwaitTheWindowManager();
  keys.Type("abc");

  EXPECT_EQ(GetActiveWindow(), beneath.Form.Handle());
  EXPECT_EQ(beneath.Field->Text(), "abc");
}

// The window manager activates a window a moment after it shows. Qt then
// gives its focus to the native field that last had it in that window:
// one that gave the keys to another control meanwhile takes them back no
// more.
TEST(XcbActivationTest, AFieldThatGaveUpTheKeysBeforeItsWindowWasActivatedDoesNotTakeThemBack) {
  TWindowBeneath beneath;
  TForm shown(nullptr);
  shown.SetBounds(150, 150, 300, 150);
  auto* field = new TEdit(&shown);
  field->SetParent(&shown);
  field->SetBounds(10, 10, 200, 24);
  auto* painted = new TCustomControl(&shown);
  painted->SetParent(&shown);
  painted->SetBounds(10, 50, 100, 30);
  shown.Show();
  field->SetFocus();
  painted->SetFocus();
  AwaitDesktopActivation(shown.Handle());
  ProcessEverything();

  EXPECT_EQ(GetFocus(), painted->Handle());
}

}  // namespace
