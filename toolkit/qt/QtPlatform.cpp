/*
 * Connects the toolkit's window core and its services to Qt. StartQtPlatform creates the
 * QApplication and then installs a window backend together with the message boxes, clipboard,
 * dialogs, sound and other services. From then on the core's message loops call the backend to
 * wait for events, to be woken, to read screen geometry and to set the cursor. One single-shot
 * timer, shared by timed waits and scheduled wakes, bounds how long Qt sleeps.
 */
#include "toolkit/qt/QtPlatform.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <thread>

#include <fontconfig/fontconfig.h>

#include "toolkit/controls/ToolkitProperties.h"
#include "toolkit/qt/QtAccessibility.h"
#include "toolkit/qt/QtBoundedPaste.h"
#include "toolkit/qt/HelpViewer.h"
#include "toolkit/qt/QtDialogs.h"
#include "toolkit/qt/QtDragDrop.h"
#include "toolkit/qt/QtFileIcons.h"
#include "toolkit/qt/QtSound.h"
#include "toolkit/qt/QtWindowHost.h"
#include "toolkit/win/Cursor.h"

namespace {

// Passes the size because QRect::right() is x + width - 1: a screen 1920 wide at 0 reports 1919.
TRect RectOf(const QRect& rect) { return Bounds(rect.x(), rect.y(), rect.width(), rect.height()); }

// A predefined cursor's handle is its numeric identifier. Null hides the pointer, and unlisted
// values fall back to the arrow.
Qt::CursorShape ShapeOf(HCURSOR cursor) {
  switch (reinterpret_cast<uintptr_t>(cursor)) {
    case IDC_IBEAM: return Qt::IBeamCursor;
    case IDC_WAIT: return Qt::WaitCursor;
    case IDC_CROSS: return Qt::CrossCursor;
    case IDC_UPARROW: return Qt::UpArrowCursor;
    case IDC_SIZENWSE: return Qt::SizeFDiagCursor;
    case IDC_SIZENESW: return Qt::SizeBDiagCursor;
    case IDC_SIZEWE: return Qt::SizeHorCursor;
    case IDC_SIZENS: return Qt::SizeVerCursor;
    case IDC_SIZEALL: return Qt::SizeAllCursor;
    case IDC_NO: return Qt::ForbiddenCursor;
    case IDC_HAND: return Qt::PointingHandCursor;
    case IDC_APPSTARTING: return Qt::BusyCursor;
    case IDC_HELP: return Qt::WhatsThisCursor;
    case 0: return Qt::BlankCursor;
    default: return Qt::ArrowCursor;
  }
}

QCursor CursorOf(HCURSOR cursor) {
  const TCursorPicture* picture = CursorPicture(cursor);
  if (!picture) return QCursor(ShapeOf(cursor));
  // This QImage only borrows the picture's pixels, which must be packed rows of 32-bit values;
  // copy() below detaches the result from them.
  const QImage image(reinterpret_cast<const uchar*>(picture->Pixels.data()), picture->Width, picture->Height,
                     QImage::Format_ARGB32);
  return QCursor(QPixmap::fromImage(image.copy()), picture->HotSpot.X, picture->HotSpot.Y);
}

// The window core on Qt. Posted messages and timers are dispatched by the
// toolkit's own message loops; Qt only has to wake them.
class TQtBackend final : public IWindowBackend {
public:
  TQtBackend() {
    timer_.setSingleShot(true);
    // Its expiry is an event: enough to end a wait for events.
    QObject::connect(&timer_, &QTimer::timeout, [] {});
  }

  std::unique_ptr<IWindowHost> CreateHost(HWND window, HWND parent) override {
    return CreateQtWindowHost(window, parent);
  }

  void Wake() override {
    // Asks for the application thread's dispatcher, not the caller's, so a call from another
    // thread still ends the GUI thread's wait.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(qApp->thread())) dispatcher->wakeUp();
  }

  void ProcessEvents(bool wait, int timeoutMilliseconds) override {
    if (!wait) {
      QCoreApplication::processEvents(QEventLoop::AllEvents);
      return;
    }
    // A negative timeout sets no limit. The wait may also end early, through any event or a wake
    // scheduled before, so returning doesn't prove that the time has passed.
    if (timeoutMilliseconds >= 0) ScheduleWake(timeoutMilliseconds);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }

  void ScheduleWake(int milliseconds) override {
    // Keeps the earliest wake: with 50 ms left, a request for 200 changes nothing and one for 10
    // restarts the timer. An idle timer reports -1 remaining, hence the separate isActive test.
    if (!timer_.isActive() || timer_.remainingTime() > milliseconds) timer_.start(milliseconds);
  }

  TRect ScreenRect() override { return RectOf(QGuiApplication::primaryScreen()->geometry()); }
  TRect WorkArea() override { return RectOf(QGuiApplication::primaryScreen()->availableGeometry()); }
  std::vector<TMonitor> Monitors() override {
    std::vector<TMonitor> monitors;
    for (QScreen* screen : QGuiApplication::screens())
      monitors.push_back({RectOf(screen->geometry()), RectOf(screen->availableGeometry()),
                          screen == QGuiApplication::primaryScreen()});
    if (monitors.empty()) return IWindowBackend::Monitors();
    return monitors;
  }

  void SetCursorShape(HCURSOR cursor) override {
    const QCursor shape = CursorOf(cursor);
    // Replaces the top of Qt's override stack instead of pushing each time, so repeated calls
    // don't make it grow.
    if (QGuiApplication::overrideCursor())
      QGuiApplication::changeOverrideCursor(shape);
    else
      QGuiApplication::setOverrideCursor(shape);
  }

private:
  QTimer timer_;
};

}  // namespace

void StartQtPlatform(int& argc, char** argv) {
  if (QCoreApplication::instance()) return;
  // The widgets follow our device pixels exactly: no fractional scaling.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
  // Reading the desktop's font configuration costs about as much as Qt's
  // own start, and the first text drawn waits for it: read beside Qt's start.
  std::jthread fontConfiguration([] { FcInit(); });
  // QApplication keeps the reference to argc, so argc and argv must outlive it. The font thread is
  // joined when this function returns.
  new QApplication(argc, argv);
  BoundLineEditPastes();
  ReportTheDesktopsActivation();
  KeepDragsInStepWithTheRelease();
  // Static because the core keeps a pointer to it, and built after QApplication because it holds a
  // QTimer.
  static TQtBackend backend;
  SetWindowBackend(&backend);
  SetMessageBoxes(&QtMessageBoxes());
  SetClipboardStore(&QtClipboardStore());
  SetCommonDialogs(&QtCommonDialogs());
  SetDragSource(&QtDragSource());
  SetSoundBackend(&QtSoundBackend());
  RegisterToolkitProperties();
  SetHelpViewer(&HelpViewer());
  SetDocumentOpener(&QtDocumentOpener());
  SetFileIcons(&QtFileIcons());
  StartQtAccessibilityBridge();
}
