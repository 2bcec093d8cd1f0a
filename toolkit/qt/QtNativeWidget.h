#pragma once
// Native widgets, for the Qt backend's own files: the Qt widget that
// realises a window whose class names it, filling the window's client area
// inside its host widget. Input on the widget (and on its inner widgets) is
// reported to the window core instead of reaching the widget; the window's
// default procedure (NativeWindowProc) hands it back through Message. Each
// kind of widget answers its control protocol in ControlMessage.
//
// A Qt widget is costly to make, and most windows are made hidden at
// start-up: the widget is made when its window first shows (Realise), or
// earlier when a message needs it. Until then the window's text, font and
// colours are kept for it, and a kind may keep more of its state and
// answer its messages from that (UnrealisedMessage), exactly as its widget
// would; made, the widget takes over what was kept.

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "toolkit/base/Handles.h"
#include "toolkit/base/Rect.h"

class QEvent;
class QObject;
class QWidget;
struct NMHDR;
struct SCROLLINFO;

class TNativeWidget {
public:
  // Host: the window's host widget, the parent of the widget once it is
  // made; the host deletes the widget.
  TNativeWidget(HWND window, QWidget* host);
  virtual ~TNativeWidget();
  TNativeWidget(const TNativeWidget&) = delete;
  TNativeWidget& operator=(const TNativeWidget&) = delete;

  // Makes the widget, if it is not made yet, with everything kept for it.
  void Realise();
  bool Realised() const { return widget_ != nullptr; }

  // The default procedure's handling; false leaves the message to DefWindowProc.
  bool Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  // The widget's own scroll bar; false when it has none.
  virtual bool ScrollInfo(int bar, SCROLLINFO& info);

  // The input filter's part: an event on the widget or an inner widget.
  bool FilterEvent(QObject* watched, QEvent* event);
  // Qt's focus for the widget of the window that has the keys, so that it
  // shows them; nothing before the widget is made.
  void TakeQtFocus();

protected:
  // What a message is to a window whose widget is not made yet.
  enum class TUnrealised {
    Answered,     // answered from what is kept (Message returns true)
    Passed,       // the widget would leave it alone (Message returns false)
    NeedsWidget,  // only the widget can answer: it is made first
  };

  HWND Window() const { return window_; }
  // Null until the widget is made.
  QWidget* Widget() const { return widget_; }
  // The kind's widget, a child of Parent, set up and connected; made once.
  virtual QWidget* MakeWidget(QWidget* parent) = 0;
  // Gives the widget just made what the kind kept for it, notifying nothing.
  virtual void RestoreState() {}
  // A message to the window before its widget is made. The kind answers
  // what it keeps the state of and hands the rest to this one, which keeps
  // the window's text, font and colours and passes what no widget answers.
  virtual TUnrealised UnrealisedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  // The kind's protocol (EM_*, LB_*, ...) once the widget is made; false for messages it does not answer.
  virtual bool ControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) = 0;
  virtual std::string Text() const;
  virtual void SetText(const std::string& text);
  // Before the widget is made: the text it would answer, for a kind that
  // keeps it (none: the widget is needed), and a new text taken without it
  // (false: the widget is needed).
  virtual std::optional<std::string> KeptText() const { return std::nullopt; }
  virtual bool KeepText(const std::string&) { return false; }
  // WM_GETDLGCODE's answer, also before the widget is made.
  virtual LRESULT DialogCode() const { return 0; }
  // Whether a click gives the window the focus.
  virtual bool FocusOnClick() const { return true; }
  // Where keys go: the widget, or an inner widget of its own that takes them for now (an item's editor).
  virtual QWidget* KeyTarget() const { return widget_; }
  // Where the widget goes in the client area (client coordinates); the whole of it by default.
  virtual TRect WidgetArea(const TRect& client) const { return client; }
  // Notifications to the parent window: WM_COMMAND (id, code, window) and WM_NOTIFY.
  void NotifyCommand(WORD code) const;
  LRESULT Notify(NMHDR& header, UINT code) const;
  // The context of the kind's signal connections: they end with this object, before the widget goes.
  QObject* Context() const { return filter_; }
  // Watches the widget and every inner widget it makes, now or later.
  void WatchInput(QObject* object);
  // Puts the widget where WidgetArea says, again when that area changes (a tab bar that gets its first tab).
  void PlaceInClientArea();

private:
  bool DeliverInput(UINT message, WPARAM wParam, LPARAM lParam);
  void DeliverKey(UINT message, WPARAM wParam);
  void DeliverMouse(UINT message, WPARAM wParam, LPARAM lParam);
  void DeliverWheel(UINT message, WPARAM wParam, LPARAM lParam);
  void DeliverContextMenu(LPARAM lParam);
  void Render(LPARAM dc);
  // Paints the window anew with the widget's look after its focus changed.
  void ShowFocusChange();
  void ApplyColors();
  void ApplyFont();
  void Scroll(int bar, WORD request);

  HWND window_;
  QWidget* host_;
  QWidget* widget_ = nullptr;
  QObject* filter_;
  QWidget* pressTarget_ = nullptr;
  // Where the widget's area starts in the client area.
  TPoint areaOffset_{0, 0};
  WPARAM font_ = 0;
  // CM_NATIVECOLORS's background and text (RGB values); none until it comes.
  std::optional<std::pair<WPARAM, LPARAM>> colors_;
  // The window's first text, given to the widget when it is made.
  std::string initialText_;
};

// The native widget a class names ("QLineEdit", "QPushButton", ...), to be
// made as a child of the host widget; null for names no kind makes.
std::unique_ptr<TNativeWidget> CreateNativeWidget(const std::string& name, HWND window, QWidget* host);
// Whether an input event on its way now is one a default procedure is handing to its widget.
bool DeliveringNativeInput();
// Whether an input event reaching a parent of a native widget (or an inner
// widget's parent) is the one a default procedure is handing to the widget,
// passed on by Qt: no new input.
bool PassedOnFromNativeDelivery(const QObject& watched, const QEvent& event);
