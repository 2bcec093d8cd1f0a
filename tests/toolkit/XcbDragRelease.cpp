// Text dragged out of a field and released, with keys that come in the same
// batch as the release, on a real X server, where a drag of Qt's own runs a
// loop of its own (a display of its own with the xcb platform): the
// release and the keys come inside the drag's loop, as Qt delivers them
// when it reads them with the release. Everything the release does is done
// before the keys come: the field hears of the release before their
// characters, and they land where the release leaves the caret, not on the
// text dragged. The fields that drag their text are the text edits, of one
// line (a rich edit, as the command line) and of several (a memo); a line
// edit's text does not drag.

#include <QGuiApplication>
#include <QTest>
#include <QWindow>

#include <ostream>
#include <string>

#include "tests/toolkit/NativeControlFixture.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/RichEdit.h"

namespace {

// While it lives, a procedure in the window's chain notes the release of
// the left button ('^') and the characters, in the order they come.
class TReleaseAndKeys {
public:
  explicit TReleaseAndKeys(HWND window) : window_(window) {
    Seen().clear();
    Replaced() = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&NotingProcedure)));
  }
  ~TReleaseAndKeys() { SetWindowLongPtr(window_, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(Replaced())); }
  TReleaseAndKeys(const TReleaseAndKeys&) = delete;
  TReleaseAndKeys& operator=(const TReleaseAndKeys&) = delete;

  static const std::string& Order() { return Seen(); }

private:
  static WNDPROC& Replaced() {
    static WNDPROC replaced = nullptr;
    return replaced;
  }
  static std::string& Seen() {
    static std::string seen;
    return seen;
  }
  static LRESULT NotingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONUP) Seen() += '^';
    if (message == WM_CHAR) Seen() += static_cast<char>(wParam);
    return CallWindowProc(Replaced(), window, message, wParam, lParam);
  }

  HWND window_;
};

// The release and the keys, delivered as Qt delivers what it has read in
// one batch: one after the other, nothing posted meanwhile handled between
// them (QTest's own functions handle it after each). Keys: small letters.
void ReleaseWithKeys(QWindow& window, QPoint point, const std::string& keys) {
  QTestPrivate::qtestMouseButtons.setFlag(Qt::LeftButton, false);
  qt_handleMouseEvent(&window, point, window.mapToGlobal(point), QTestPrivate::qtestMouseButtons, Qt::LeftButton,
                      QEvent::MouseButtonRelease, Qt::NoModifier, ++QTest::lastMouseTimestamp);
  for (const char key : keys)
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
      qt_handleKeyEvent(&window, type, Qt::Key_A + (key - 'a'), Qt::NoModifier, QString(QChar(key)));
}

bool DragRuns() {
  for (const QWindow* window : QGuiApplication::allWindows())
    if (window->inherits("QShapedPixmapWindow") && window->isVisible()) return true;
  return false;
}

// A rich edit of one line, as the command line, and a memo.
enum class TFieldKind { RichEdit, Memo };

const char* NameOf(TFieldKind kind) { return kind == TFieldKind::Memo ? "Memo" : "RichEdit"; }

void PrintTo(TFieldKind kind, std::ostream* out) { *out << NameOf(kind); }

class XcbDragRelease : public NativeControlTest, public ::testing::WithParamInterface<TFieldKind> {
protected:
  TWinControl& MakeField() {
    if (GetParam() == TFieldKind::Memo) return *Make<TMemo>(10, 10, 200, 60);
    return *Make<TRichEdit>(10, 10, 200, 24);
  }
  QWindow* Window() { return InputQtWindow(form->Handle()); }
  // Point: in the field's window coordinates.
  QPoint At(TWinControl& field, TPoint point) {
    const TPoint inWindow = InputQtWindowPoint(field.Handle(), point);
    return {inWindow.X, inWindow.Y};
  }
};

TEST_P(XcbDragRelease, TheKeysReadWithTheReleaseComeAfterEverythingItDoes) {
  TWinControl& field = MakeField();
  field.SetText("dragged");
  field.SetFocus();
  ProcessEverything();
  QTest::keyClick(Window(), Qt::Key_End);
  QTest::keyClick(Window(), Qt::Key_Home, Qt::ShiftModifier);
  ProcessEverything();
  const TReleaseAndKeys noted(field.Handle());
  QTest::mousePress(Window(), Qt::LeftButton, Qt::NoModifier, At(field, {12, 12}));
  ProcessEverything();
  // Released beside the field, past its lower right corner: the caret goes
  // to the end.
  const QPoint beside = At(field, {field.Width() + 60, field.Height() + 40});
  const TRunWhen releaseWithKeys(DragRuns, [&] { ReleaseWithKeys(*Window(), beside, "ab"); });
  // The text's drag begins within the moves past the drag distance.
  for (const int x : {20, 40, 80}) QTest::mouseMove(Window(), At(field, {x, 12}));
  QTest::mouseMove(Window(), beside);
  ProcessEverything();
  ASSERT_TRUE(releaseWithKeys.Ran()) << "no drag ran";
  EXPECT_EQ(TReleaseAndKeys::Order(), "^ab") << "the release came to the field after the keys read with it";
  EXPECT_EQ(field.Text(), "draggedab") << "the keys did not land where the release left the caret";
}

INSTANTIATE_TEST_SUITE_P(EveryTextField, XcbDragRelease, ::testing::Values(TFieldKind::RichEdit, TFieldKind::Memo),
                         [](const ::testing::TestParamInfo<TFieldKind>& info) {
                           return std::string(NameOf(info.param));
                         });

}  // namespace
