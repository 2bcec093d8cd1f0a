/*
 * Finds the application's active modal dialog and reads or operates it as a user would: by button
 * text, key events, filter choice or closing. No function keeps a dialog between calls; each looks
 * up the one showing now, so an answer that opens another dialog moves later calls on to that one.
 * Code that opens a modal dialog usually blocks until it is answered, so the waiting functions are
 * called beforehand and run their action from the event loop.
 */
#include "toolkit/qt/DialogDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <utility>

#include "toolkit/qt/QtKeys.h"

namespace {

QWidget* ShowingDialog() {
  QWidget* dialog = QApplication::activeModalWidget();
  return dialog && dialog->isVisible() ? dialog : nullptr;
}

void Deliver(QEvent& event) {
  QWidget* dialog = ShowingDialog();
  if (!dialog) return;
  // Asking for the id creates the native window, without which windowHandle() may be null. The
  // event goes to the window, not the widget, so that Qt passes keys on to the child with the
  // focus.
  dialog->winId();
  QCoreApplication::sendEvent(dialog->windowHandle(), &event);
}

std::vector<QAbstractButton*> VisibleButtons() {
  QWidget* dialog = ShowingDialog();
  if (!dialog) return {};
  std::vector<QAbstractButton*> buttons;
  for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
    if (button->isVisible() && !button->text().isEmpty()) buttons.push_back(button);
  // Children come in creation order, so they are sorted by where they appear; global positions
  // compare buttons that have different parents.
  std::sort(buttons.begin(), buttons.end(), [](QAbstractButton* a, QAbstractButton* b) {
    return a->mapToGlobal(QPoint(0, 0)).x() < b->mapToGlobal(QPoint(0, 0)).x();
  });
  return buttons;
}

std::string PlainText(const QAbstractButton* button) { return button->text().remove('&').toStdString(); }

}  // namespace

namespace {

// Runs the action from the event loop once the dialog showing is one the
// test waits for; gives up after the timeout.
void WhenShowing(std::function<bool(QWidget*)> awaited, std::function<void()> action, int timeoutMilliseconds) {
  auto* poll = new QTimer;
  auto started = std::make_shared<QElapsedTimer>();
  started->start();
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout,
                   [poll, started, awaited = std::move(awaited), action = std::move(action), timeoutMilliseconds] {
                     QWidget* dialog = ShowingDialog();
                     const bool showing = dialog && awaited(dialog);
                     if (!showing && started->elapsed() < timeoutMilliseconds) return;
                     // Stopped before the action runs: the action may run an event loop of its
                     // own, where another tick would start it again. Deletion is deferred because
                     // this lambda belongs to the timer's connection.
                     poll->stop();
                     poll->deleteLater();
                     if (showing) action();
                   });
  poll->start();
}

}  // namespace

void WhenModalDialogShown(std::function<void()> action, int timeoutMilliseconds) {
  WhenShowing([](QWidget*) { return true; }, std::move(action), timeoutMilliseconds);
}

void WhenAnotherModalDialogShown(std::function<void()> action, int timeoutMilliseconds) {
  // Null if no dialog shows yet, so that the first one counts; it also turns null if this dialog
  // is destroyed, so a new one at the same address still counts as another.
  QPointer<QWidget> now = ShowingDialog();
  WhenShowing([now](QWidget* dialog) { return dialog != now; }, std::move(action), timeoutMilliseconds);
}

bool ModalDialogShowing() { return ShowingDialog() != nullptr; }

std::string ModalDialogTitle() {
  QWidget* dialog = ShowingDialog();
  return dialog ? dialog->windowTitle().toStdString() : "";
}

bool ModalDialogStaysOnTop() {
  QWidget* dialog = ShowingDialog();
  return dialog && (dialog->windowFlags() & Qt::WindowStaysOnTopHint);
}

bool ModalDialogActive() {
  QWidget* dialog = ShowingDialog();
  return dialog && dialog->windowHandle() && QGuiApplication::focusWindow() == dialog->windowHandle();
}

std::vector<std::string> ModalDialogButtons() {
  std::vector<std::string> texts;
  for (const QAbstractButton* button : VisibleButtons()) texts.push_back(PlainText(button));
  return texts;
}

std::string ModalDialogText() {
  const auto* box = qobject_cast<QMessageBox*>(ShowingDialog());
  return box ? box->text().toStdString() : "";
}

bool ClickModalDialogButton(const std::string& text) {
  for (QAbstractButton* button : VisibleButtons())
    if (PlainText(button) == text) {
      // The click may close or destroy the dialog, so the buttons collected are not touched after
      // it.
      button->click();
      return true;
    }
  return false;
}

void PressModalDialogKey(WORD virtualKey, const std::string& text) {
  const auto key = QtKeyOfVirtualKey(virtualKey);
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString::fromStdString(text));
  Deliver(press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString::fromStdString(text));
  // Looked up afresh: if the press closed the dialog, the release goes to the one showing now, or
  // nowhere.
  Deliver(release);
}

void TypeIntoModalDialog(const std::string& text) {
  for (const QChar character : QString::fromStdString(text)) {
    const QString typed(character);
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, typed);
    Deliver(press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, typed);
    Deliver(release);
  }
}

bool ChooseModalDialogFilter(int index) {
  QWidget* dialog = ShowingDialog();
  auto* filters = dialog ? dialog->findChild<QComboBox*>("fileTypeCombo") : nullptr;
  if (!filters || index < 1 || index > filters->count()) return false;
  const auto press = [filters](Qt::Key key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(filters, &event);
  };
  // Home selects the first entry and each Down one further: index 3 takes two Downs and ends at
  // row 2. Keys make the combo box report a user's choice, which setting its index would not.
  press(Qt::Key_Home);
  for (int step = 1; step < index; ++step) press(Qt::Key_Down);
  return filters->currentIndex() == index - 1;
}

void CloseModalDialog() {
  QCloseEvent close;
  Deliver(close);
}

bool SaveModalDialogPicture(const std::string& fileName) {
  QWidget* dialog = ShowingDialog();
  return dialog && dialog->grab().save(QString::fromStdString(fileName), "PNG");
}
