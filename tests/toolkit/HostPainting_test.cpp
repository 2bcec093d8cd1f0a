// A window's surface is drawn on the desktop once for each change: neither
// an activation nor what the window paints while its surface is being
// drawn asks for another drawing of the whole window.

#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QWidget>

#include "tests/toolkit/NativeControlFixture.h"
#include "toolkit/qt/QtWindowHost.h"
#include "toolkit/win/Paint.h"

namespace {

// Counts the paint events a widget receives.
class TPaintCounter final : public QObject {
public:
  explicit TPaintCounter(QWidget& widget) { widget.installEventFilter(this); }
  int Paints = 0;

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++Paints;
    return false;
  }
};

class HostPaintingTest : public NativeControlTest {
protected:
  QWidget& Widget() { return *WidgetOfWindow(form->Handle()); }
};

TEST_F(HostPaintingTest, FocusComingAndGoingDoesNotRepaintTheWindow) {
  TPaintCounter counter(Widget());
  QFocusEvent focusIn(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
  QCoreApplication::sendEvent(&Widget(), &focusIn);
  QFocusEvent focusOut(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QCoreApplication::sendEvent(&Widget(), &focusOut);
  ProcessEverything();
  EXPECT_EQ(counter.Paints, 0);
}

TEST_F(HostPaintingTest, WhatAWindowPaintsWhileItsSurfaceIsDrawnIsDrawnOnce) {
  TPaintCounter counter(Widget());
  InvalidateRect(form->Handle(), nullptr, true);
  Widget().repaint();
  ProcessEverything();
  EXPECT_EQ(counter.Paints, 1) << "the window's own WM_PAINT asked for a second drawing";
}

TEST_F(HostPaintingTest, AWindowJustShownAndPresentedAtOnceIsDrawnOnce) {
  TForm shown(nullptr);
  shown.SetBorderStyle(bsNone);
  shown.SetBounds(150, 150, 200, 100);
  shown.Show();
  TPaintCounter counter(*WidgetOfWindow(shown.Handle()));
  PresentNow(shown.Handle());
  EXPECT_EQ(counter.Paints, 1) << "drawn again after its exposure drew it";
}

}  // namespace
