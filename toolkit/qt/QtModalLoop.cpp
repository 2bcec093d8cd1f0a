#include "toolkit/qt/QtModalLoop.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include "toolkit/win/MessageQueue.h"

namespace {

constexpr const char* InToolkitLoop = "quantrelInToolkitLoop";

}  // namespace

void RunWhileVisible(QWidget& widget, const std::function<void()>& end) {
  const QPointer<QWidget> shown(&widget);
  widget.setProperty(InToolkitLoop, true);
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
