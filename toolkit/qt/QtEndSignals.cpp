#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDrag>
#include <QMessageBox>
#include <QSocketNotifier>

#include "toolkit/controls/Application.h"
#include "toolkit/qt/QtPlatform.h"
#include "toolkit/qt/QtInput.h"
#include "toolkit/qt/QtModalLoop.h"
#include "toolkit/qt/QtWindowHost.h"

namespace {

// A signal handler may only write: the byte wakes the window thread.
int Pipe[2] = {-1, -1};

// The button that answers a box the way Esc does: the one it names, else
// the one that refuses (Cancel, then No), else a lone button (a notice).
QAbstractButton* RefusingButton(QMessageBox& box) {
  if (QAbstractButton* escape = box.escapeButton()) return escape;
  for (const QMessageBox::ButtonRole role : {QMessageBox::RejectRole, QMessageBox::NoRole})
    for (QAbstractButton* button : box.buttons())
      if (box.buttonRole(button) == role) return button;
  return box.buttons().size() == 1 ? box.buttons().front() : nullptr;
}

// Ends a dialog that waits for the user so that it decides nothing. A box
// that Qt asks in a loop of its own is read by its caller from the button
// clicked alone, a box hidden with none as consent (a file dialog deletes
// unless the answer is No): it gets its refusing answer. Every other
// dialog is rejected, which its owner reads as unanswered.
void EndUnanswered(QDialog& dialog) {
  auto* box = qobject_cast<QMessageBox*>(&dialog);
  QAbstractButton* refusal = box && !RunsInToolkitLoop(dialog) ? RefusingButton(*box) : nullptr;
  if (refusal)
    refusal->click();
  else
    dialog.reject();
}

// While the end is asked, a box that Qt shows in a loop of its own ends as
// it shows: a file dialog's Delete asks once per chosen file, the next box
// as the last one ends.
class TEndLaterBoxes final : public QObject {
public:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Show && Application().Ending())
      if (auto* dialog = qobject_cast<QDialog*>(object); dialog && dialog->isModal())
        QMetaObject::invokeMethod(
            dialog, [dialog] { if (dialog->isVisible()) EndUnanswered(*dialog); }, Qt::QueuedConnection);
    return false;
  }
};

// Nobody answers at a logout: what waits for the user in a loop of Qt's own
// (a drag, a file dialog's menu, a box the dialog asks) ends unanswered
// too, so that the loops of the program see the request.
void EndDesktopWaits() {
  QDrag::cancel();
  static TEndLaterBoxes* later = nullptr;
  if (!later) QCoreApplication::instance()->installEventFilter(later = new TEndLaterBoxes);
  CloseDesktopPopups();
  for (QWidget* window : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible() && dialog->isModal())
      EndUnanswered(*dialog);
}

void Arrived(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(Pipe[1], &byte, 1);
}

void TakeArrivedSignals() {
  char bytes[16];
  while (read(Pipe[0], bytes, sizeof bytes) > 0) {
  }
}

void Listen() {
  if (Pipe[0] >= 0) return;
  if (pipe2(Pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* notifier = new QSocketNotifier(Pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, [] {
    TakeArrivedSignals();
    Guarded([] { Application().RequestEnd(); });
    EndDesktopWaits();
  });
}

}  // namespace

void HandleEndSignals(bool on) {
  if (on) Listen();
  if (Pipe[0] < 0) return;
  // A signal that came while no loop ran was for what ran then.
  if (on) TakeArrivedSignals();
  struct sigaction action {};
  action.sa_handler = on ? &Arrived : SIG_DFL;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
}
