// Edits as Qt widgets: one line (QLineEdit) and several lines
// (QPlainTextEdit), answering the edit messages and reporting EN_UPDATE
// and EN_CHANGE on every change of the text, the user's or the code's.
// The line edit pastes as every line edit does (QtBoundedPaste.h).

#include <QApplication>
#include <QBasicTimer>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>
#include <limits>

#include "toolkit/qt/QtLimitedTextEdit.h"
#include "toolkit/qt/QtNativeKinds.h"
#include "toolkit/qt/QtTextPositions.h"
#include "toolkit/win/ControlMessages.h"
#include "toolkit/win/Styles.h"
#include "toolkit/win/Window.h"

namespace {

DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongPtr(window, GWL_STYLE)); }

// Right wins over centre when a style has both bits, and a style with neither aligns left. The
// line edit uses both halves of the answer; the multi-line edit masks the vertical half off.
Qt::Alignment AlignmentOf(DWORD style) {
  if (style & ES_RIGHT) return Qt::AlignRight | Qt::AlignVCenter;
  if (style & ES_CENTER) return Qt::AlignHCenter | Qt::AlignVCenter;
  return Qt::AlignLeft | Qt::AlignVCenter;
}

// Qt draws no caret in a read-only line, so such a field holding the keys
// showed nothing while empty or unselected. This one blinks a caret there,
// as the platform's read-only fields do; the arrows move it as in Qt.
class TLineEdit final : public QLineEdit {
public:
  // A caret that moves is lit again at once, so it can't vanish in the dark half of a blink while
  // the arrows are held.
  explicit TLineEdit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::cursorPositionChanged, this, [this] { ShowCaret(); });
  }

protected:
  void focusInEvent(QFocusEvent* event) override {
    QLineEdit::focusInEvent(event);
    ShowCaret();
  }
  // The timer stops with the focus, and the repaint wipes a caret still on the screen, since
  // paintEvent draws none without the focus.
  void focusOutEvent(QFocusEvent* event) override {
    blink_.stop();
    QLineEdit::focusOutEvent(event);
    update();
  }
  void timerEvent(QTimerEvent* event) override {
    // QLineEdit runs timers of its own through this same event, so those that aren't blink_ must
    // reach the base class.
    if (event->timerId() != blink_.timerId()) return QLineEdit::timerEvent(event);
    caretOn_ = !caretOn_;
    update();
  }
  void paintEvent(QPaintEvent* event) override {
    QLineEdit::paintEvent(event);
    // An editable line gets its caret from Qt, and drawing here as well would show two.
    if (!isReadOnly() || !hasFocus() || !caretOn_) return;
    QPainter painter(this);
    const QRect around = cursorRect();
    // cursorRect() is wider than the caret, so the line goes down its middle: a rectangle with
    // left 10 and width 9 gives x = 14.
    painter.fillRect(around.center().x(), around.top(), 1, around.height(), palette().text());
  }

private:
  // On at once, then blinking at the desktop's rate (steady where it has none).
  void ShowCaret() {
    if (!hasFocus() || !isReadOnly()) return;
    caretOn_ = true;
    // The flash time covers a whole cycle, on and off, so each phase lasts half of it: 1000 ms
    // toggles every 500 ms. Starting a running timer begins a new full phase. At zero or less no
    // timer starts and caretOn_ stays true.
    if (const int half = QApplication::cursorFlashTime() / 2; half > 0) blink_.start(half, this);
    update();
  }

  QBasicTimer blink_;
  // The phase of the blink. It matters only while the field is read-only and has the focus, and
  // ShowCaret sets it before the first paint that needs it.
  bool caretOn_ = false;
};

// Answers the edit messages straight from a QLineEdit and keeps no copy of the text, selection or
// limit, so the widget's state is the only state.
class TNativeLineEdit final : public TNativeWidget {
public:
  using TNativeWidget::TNativeWidget;

protected:
  // The window's style is read once, here; a later change of the read-only state comes by
  // EM_SETREADONLY.
  QWidget* MakeWidget(QWidget* parent) override {
    auto* edit = new TLineEdit(parent);
    const DWORD style = StyleOf(Window());
    edit->setFrame(false);
    edit->setAlignment(AlignmentOf(style));
    edit->setReadOnly(style & ES_READONLY);
    if (style & ES_PASSWORD) edit->setEchoMode(QLineEdit::Password);
    edit->setContextMenuPolicy(Qt::DefaultContextMenu);
    // textChanged fires for typing and for setText alike, where textEdited would miss changes by
    // code. EN_UPDATE goes before EN_CHANGE, the platform's order.
    QObject::connect(edit, &QLineEdit::textChanged, Context(), [this] {
      NotifyCommand(EN_UPDATE);
      NotifyCommand(EN_CHANGE);
    });
    return edit;
  }
  // True means the message was answered here, even when result is left as the caller set it; false
  // hands it back unanswered.
  bool ControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    switch (message) {
      case EM_GETSEL: result = AnswerSelection(edit().text(), Selection(), wParam, lParam); return true;
      case EM_SETSEL: {
        const TTextSelection selection = RequestedSelection(edit().text(), edit().cursorPosition(), wParam, lParam);
        // An empty range just moves the cursor, which also drops an old selection. Otherwise Qt
        // wants a length: Start 2 and End 5 select 3 characters and leave the cursor at 5.
        if (selection.Start == selection.End)
          edit().setCursorPosition(selection.Start);
        else
          edit().setSelection(selection.Start, selection.End - selection.Start);
        return true;
      }
      // insert() replaces the selection, or adds at the cursor without one, and keeps to the
      // maximum length. An empty text therefore deletes the selection.
      case EM_REPLACESEL: edit().insert(QString::fromUtf8(reinterpret_cast<const char*>(lParam))); return true;
      case EM_GETMODIFY: result = edit().isModified(); return true;
      case EM_SETMODIFY: edit().setModified(wParam != 0); return true;
      case EM_SETREADONLY: edit().setReadOnly(wParam != 0); result = 1; return true;
      // Zero lifts the limit, as on the platform, by setting the largest int. Qt cuts a text that
      // is already longer than a new limit.
      case EM_LIMITTEXT: edit().setMaxLength(wParam ? static_cast<int>(wParam) : 0x7FFFFFFF); return true;
      case EM_GETRECT: *reinterpret_cast<TRect*>(lParam) = FormattingRect(); return true;
      case EM_SETRECTNP: SetFormattingRect(*reinterpret_cast<const TRect*>(lParam)); return true;
      default: return false;
    }
  }
  std::string Text() const override { return edit().text().toStdString(); }
  // setText also moves the cursor to the end, clears the undo history and resets the modified
  // flag. The notifications follow only if the text differs from the old one.
  void SetText(const std::string& text) override { edit().setText(QString::fromStdString(text)); }
  // Without DLGC_WANTALLKEYS, Enter, Escape and Tab stay with the dialog; compare the multi-line
  // edit.
  LRESULT DialogCode() const override { return DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL; }

private:
  // Holds only once MakeWidget has run: the widget is dereferenced without a test, and the cast
  // relies on MakeWidget's type.
  QLineEdit& edit() const { return *static_cast<QLineEdit*>(Widget()); }

  TTextSelection Selection() const {
    // Qt answers -1 as the start when nothing is selected, so the cursor's place stands for both
    // ends.
    if (!edit().hasSelectedText()) return {edit().cursorPosition(), edit().cursorPosition()};
    const int start = edit().selectionStart();
    return {start, start + static_cast<int>(edit().selectedText().size())};
  }
  TRect FormattingRect() const {
    const QMargins margins = edit().textMargins();
    const QRect rect = edit().rect().marginsRemoved(margins);
    // QRect's right and bottom are the last pixels inside, TRect's the first outside, hence the
    // +1. A 100 by 20 edit with margins 2, 1, 2, 1 answers {2, 1, 98, 19}.
    return {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
  }
  void SetFormattingRect(const TRect& rect) {
    // The inverse of FormattingRect: {2, 1, 98, 19} in a 100 by 20 edit gives back margins 2, 1,
    // 2, 1. What is kept is the margins, so the rectangle follows a later change of size.
    edit().setTextMargins(rect.Left, rect.Top, edit().width() - rect.Right, edit().height() - rect.Bottom);
  }
};

// The viewport's margins are protected in Qt: this opens them.
class TPlainTextEdit final : public TLimitedTextEdit<QPlainTextEdit> {
public:
  using TLimitedTextEdit::TLimitedTextEdit;
  void SetMargins(const QMargins& margins) { setViewportMargins(margins); }
};

// The counterpart for several lines. Selection goes through a QTextCursor, and the modified flag
// and line count belong to the document rather than to the widget.
class TNativeTextEdit final : public TNativeWidget {
public:
  using TNativeWidget::TNativeWidget;

protected:
  QWidget* MakeWidget(QWidget* parent) override {
    auto* edit = new TPlainTextEdit(parent);
    const DWORD style = StyleOf(Window());
    edit->setFrameStyle(QFrame::NoFrame);
    edit->setReadOnly(style & ES_READONLY);
    // Fixed policies keep the bars from coming and going with the length of the text, which would
    // change the width it wraps at.
    edit->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    edit->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    QTextOption option = edit->document()->defaultTextOption();
    // The document's own option is copied, changed and set back, so its other settings survive.
    // Only the horizontal part of the alignment applies to text that starts at the top.
    option.setAlignment(AlignmentOf(style) & Qt::AlignHorizontal_Mask);
    if (GetWindowLongPtr(Window(), GWL_EXSTYLE) & WS_EX_RTLREADING) option.setTextDirection(Qt::RightToLeft);
    edit->document()->setDefaultTextOption(option);
    // Either a horizontal bar or ES_AUTOHSCROLL means long lines run on instead of wrapping.
    const bool wraps = !(style & (WS_HSCROLL | ES_AUTOHSCROLL));
    edit->setLineWrapMode(wraps ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    // Tab puts a tab into the text; this goes with DLGC_WANTALLKEYS in DialogCode, which keeps the
    // dialog from taking the key first.
    edit->setTabChangesFocus(false);
    QObject::connect(edit, &QPlainTextEdit::textChanged, Context(), [this] {
      NotifyCommand(EN_UPDATE);
      NotifyCommand(EN_CHANGE);
    });
    return edit;
  }
  bool ControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    switch (message) {
      case EM_GETSEL: {
        const QTextCursor cursor = edit().textCursor();
        // selectionStart() is never after selectionEnd(), whichever end the cursor is at.
        result = AnswerSelection(edit().toPlainText(), {cursor.selectionStart(), cursor.selectionEnd()}, wParam, lParam);
        return true;
      }
      case EM_SETSEL: {
        QTextCursor cursor = edit().textCursor();
        const TTextSelection selection = RequestedSelection(edit().toPlainText(), cursor.position(), wParam, lParam);
        // The first call moves both anchor and position to Start, the second only the position.
        // textCursor() is a copy, so nothing shows until setTextCursor.
        cursor.setPosition(selection.Start);
        cursor.setPosition(selection.End, QTextCursor::KeepAnchor);
        edit().setTextCursor(cursor);
        return true;
      }
      case EM_REPLACESEL: edit().insertPlainText(QString::fromUtf8(reinterpret_cast<const char*>(lParam))); return true;
      case EM_GETMODIFY: result = edit().document()->isModified(); return true;
      case EM_SETMODIFY: edit().document()->setModified(wParam != 0); return true;
      case EM_SETREADONLY: edit().setReadOnly(wParam != 0); result = 1; return true;
      // A limit beyond int's range would change its value in the cast, so it is capped first:
      // 0xFFFFFFFF becomes 2147483647.
      case EM_LIMITTEXT: edit().SetLimit(static_cast<int>(std::min<WPARAM>(wParam, std::numeric_limits<int>::max()))); return true;
      // Blocks are the pieces between line breaks. An empty document has one, so the answer is at
      // least 1.
      case EM_GETLINECOUNT: result = edit().document()->blockCount(); return true;
      case EM_GETRECT: {
        // The viewport's place within the edit, already free of the margins and scroll bars.
        const QRect rect = edit().viewport()->geometry();
        *reinterpret_cast<TRect*>(lParam) = {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
        return true;
      }
      case EM_SETRECTNP: {
        const auto& rect = *reinterpret_cast<const TRect*>(lParam);
        edit().SetMargins(QMargins(rect.Left, rect.Top, edit().width() - rect.Right, edit().height() - rect.Bottom));
        return true;
      }
      default: return false;
    }
  }
  std::string Text() const override { return edit().toPlainText().toStdString(); }
  // The undo history goes with the old text, and the change is reported through textChanged.
  void SetText(const std::string& text) override { edit().setPlainText(QString::fromStdString(text)); }
  LRESULT DialogCode() const override { return DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL | DLGC_WANTALLKEYS; }

private:
  TPlainTextEdit& edit() const { return *static_cast<TPlainTextEdit*>(Widget()); }
};

}  // namespace

std::unique_ptr<TNativeWidget> MakeNativeEdit(HWND window, QWidget* host) {
  // The style is looked at once, so ES_MULTILINE must be set before this call.
  if (StyleOf(window) & ES_MULTILINE) return MakeNativeTextEdit(window, host);
  return std::make_unique<TNativeLineEdit>(window, host);
}

// Gives several lines whatever the style says, as ES_MULTILINE isn't consulted here.
std::unique_ptr<TNativeWidget> MakeNativeTextEdit(HWND window, QWidget* host) {
  return std::make_unique<TNativeTextEdit>(window, host);
}
