#include "toolkit/qt/QtModalLoop.h"

#include <QPointer>
#include <QWidget>

#include "toolkit/win/MessageQueue.h"

void RunWhileVisible(QWidget& widget, const std::function<void()>& end) {
  const QPointer<QWidget> shown(&widget);
  while (shown && shown->isVisible()) {
    switch (ModalLoopStep()) {
      case TModalStep::End: end(); break;
      case TModalStep::Idle: WaitMessage(); break;
      case TModalStep::Dispatched: break;
    }
  }
}
