#include "toolkit/qt/QtModalLoop.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include "toolkit/qt/QtInput.h"
#include "toolkit/win/Input.h"
#include "toolkit/win/MessageQueue.h"

namespace {

constexpr const char* InToolkitLoop = "quantrelInToolkitLoop";

// Qt sends the keys it reads together with the one that hid the widget
// (Enter on a box's button) to the widget hidden: they are the window
// core's, which holds them until the loop outside takes them.
class TKeysTypedOn final : public QObject {
public:
  explicit TKeysTypedOn(const QPointer<QWidget>& shown) : shown_(shown) { qApp->installEventFilter(this); }
  ~TKeysTypedOn() override { qApp->removeEventFilter(this); }

  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    if (!shown_ || shown_->isVisible() || !receiver->isWidgetType()) return false;
    if (static_cast<QWidget*>(receiver)->window() != shown_) return false;
    ReportKeyEvent(*static_cast<QKeyEvent*>(event));
    return true;
  }

private:
  const QPointer<QWidget>& shown_;
};

}  // namespace

void RunWhileVisible(QWidget& widget, const std::function<void()>& end) {
  const QPointer<QWidget> shown(&widget);
  widget.setProperty(InToolkitLoop, true);
  const TKeysTypedOn keysTypedOn(shown);
  const TUserLoop loop([&shown] { return !shown || !shown->isVisible(); });
  while (shown && shown->isVisible()) {
    switch (ModalLoopStep()) {
      case TModalStep::End: end(); break;
      case TModalStep::Idle: WaitMessage(); break;
      case TModalStep::Dispatched: break;
    }
  }
  if (shown) shown->setProperty(InToolkitLoop, QVariant());
}

bool RunsInToolkitLoop(const QWidget& widget) { return widget.property(InToolkitLoop).toBool(); }
