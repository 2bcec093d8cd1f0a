#include "toolkit/qt/QtModalLoop.h"

#include <QPointer>
#include <QWidget>

#include "toolkit/controls/Application.h"
#include "toolkit/win/MessageQueue.h"

void RunWhileVisible(QWidget& widget, const std::function<void()>& end) {
  const QPointer<QWidget> shown(&widget);
  while (shown && shown->isVisible()) {
    MSG message;
    if (Application().Ending()) {
      end();
    } else if (!PeekMessage(message, nullptr, 0, 0, PM_REMOVE)) {
      WaitMessage();
    } else if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));
      end();
    } else {
      DispatchMessage(message);
    }
  }
}
