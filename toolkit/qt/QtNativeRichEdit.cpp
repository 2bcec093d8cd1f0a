// A rich edit as a Qt text edit: plain text with character formats (colour
// and style) that formatting messages set without notifying a change or
// moving the caret, and a limit of what the user types or pastes. Only
// changes of the text report EN_CHANGE. A rich edit of one line (without
// ES_MULTILINE) neither wraps nor scrolls, and Enter does nothing in it:
// its owner sees WM_CHAR 13 and 10 and acts on them.
// While WM_SETREDRAW holds the redraw off, formats pile up unlaid.
// The document keeps no undo of its own, which would take formats for
// edits: the widget undoes the user's edits of the text itself.

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QTextCursor>
#include <QTextEdit>
#include <QWheelEvent>

#include "toolkit/qt/QtLimitedTextEdit.h"
#include "toolkit/qt/QtNativeKinds.h"
#include "toolkit/qt/QtTextPositions.h"
#include "toolkit/qt/QtPainter.h"
#include "toolkit/win/ControlMessages.h"
#include "toolkit/win/Window.h"

namespace {

// The user's edits, newest last, each kept as the part of the text it
// replaced; the text as the last change left it is kept whole to find that
// part. What Undo took back can be redone until the user edits anew. Text
// set by code starts it anew: there is nothing before it to go back to.
class TEditHistory {
public:
  // Characters Start .. Start + Length - 1 of the text replaced Before.
  struct TStep {
    qsizetype Start;
    qsizetype Length;
    QString Before;
  };

  void Restart(const QString& text) {
    undo_.clear();
    redo_.clear();
    current_ = text;
  }
  // Called on every change of the text; a text that stayed is no edit.
  void Record(const QString& text) {
    if (text == current_) return;
    undo_.push_back(Difference(current_, text));
    redo_.clear();
    current_ = text;
  }
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  // The newest edit (or undo), taken back here; the caller takes it back in
  // the text.
  TStep Undo() { return TakeBack(undo_, redo_); }
  TStep Redo() { return TakeBack(redo_, undo_); }

private:
  // Takes back the newest step of From and keeps its inverse in To.
  TStep TakeBack(QList<TStep>& from, QList<TStep>& to) {
    TStep step = from.takeLast();
    to.push_back({step.Start, step.Before.size(), current_.mid(step.Start, step.Length)});
    current_.replace(step.Start, step.Length, step.Before);
    return step;
  }
  static TStep Difference(const QString& before, const QString& after) {
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype start = 0;
    while (start < shorter && before[start] == after[start]) ++start;
    qsizetype end = 0;
    while (end < shorter - start && before[before.size() - 1 - end] == after[after.size() - 1 - end]) ++end;
    return {start, after.size() - end - start, before.mid(start, before.size() - end - start)};
  }

  QList<TStep> undo_;
  QList<TStep> redo_;
  QString current_;
};

class TRichTextEdit final : public TLimitedTextEdit<QTextEdit> {
public:
  TRichTextEdit(QWidget* parent, bool multiLine) : TLimitedTextEdit(parent), multiLine_(multiLine) {
    document()->setUndoRedoEnabled(false);
    // Wherever its caret goes, a one-line field shows it, as a line edit
    // does: a middle click that pastes nothing moves it without scrolling,
    // and one on the field's top edge, above the line, moves it to the start.
    if (!multiLine_) connect(this, &QTextEdit::cursorPositionChanged, this, [this] { ensureCursorVisible(); });
    connect(this, &QTextEdit::textChanged, this, [this] {
      history_.Record(toPlainText());
      if (!isEnabled()) ShowEnabledState();
    });
  }

  // Text from code: nothing to undo.
  void SetText(const QString& text) {
    setPlainText(text);
    history_.Restart(text);
  }
  void ReplaceSelection(const QString& text, bool undoable) {
    textCursor().insertText(text);
    if (!undoable) history_.Restart(toPlainText());
  }

protected:
  void changeEvent(QEvent* event) override {
    QTextEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) ShowEnabledState();
  }
  // Made narrower, a one-line field scrolls to its caret too, and the
  // wheel does not scroll it.
  void resizeEvent(QResizeEvent* event) override {
    TLimitedTextEdit::resizeEvent(event);
    if (!multiLine_) ensureCursorVisible();
  }
  void wheelEvent(QWheelEvent* event) override {
    if (multiLine_)
      TLimitedTextEdit::wheelEvent(event);
    else
      event->ignore();
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (event->matches(QKeySequence::Undo)) {
      Undo();
      return;
    }
    if (IsRedoKey(*event)) {
      Redo();
      return;
    }
    const bool lineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (lineBreak && !multiLine_) return;
    TLimitedTextEdit::keyPressEvent(event);
  }
  // The widget's own menu, its Undo and Redo being this widget's.
  void contextMenuEvent(QContextMenuEvent* event) override {
    QMenu* menu = createStandardContextMenu(event->pos());
    Redirect(menu->findChild<QAction*>("edit-undo"), history_.CanUndo(), [this] { Undo(); });
    Redirect(menu->findChild<QAction*>("edit-redo"), history_.CanRedo(), [this] { Redo(); });
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
  }

private:
  // Ctrl+Y redoes as in the edits of the desktop the program was made for,
  // whatever this desktop binds Redo to.
  static bool IsRedoKey(const QKeyEvent& event) {
    const bool ctrlY = event.key() == Qt::Key_Y && event.modifiers() == Qt::ControlModifier;
    return ctrlY || event.matches(QKeySequence::Redo);
  }
  void Redirect(QAction* action, bool enabled, const std::function<void()>& run) {
    if (!action) return;
    QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
    action->setEnabled(enabled);
    connect(action, &QAction::triggered, this, run);
  }
  void Undo() {
    if (!isReadOnly() && history_.CanUndo()) Apply(history_.Undo());
  }
  void Redo() {
    if (!isReadOnly() && history_.CanRedo()) Apply(history_.Redo());
  }
  // Only the part the step replaced changes: the characters around it keep their formats.
  void Apply(const TEditHistory::TStep& step) {
    QTextCursor cursor = textCursor();
    cursor.setPosition(static_cast<int>(step.Start));
    cursor.setPosition(static_cast<int>(step.Start + step.Length), QTextCursor::KeepAnchor);
    cursor.insertText(step.Before);
    setTextCursor(cursor);
  }

  // Disabled, the text shows grey whatever colours its characters have.
  void ShowEnabledState() {
    QList<ExtraSelection> greyed;
    if (!isEnabled()) {
      ExtraSelection all;
      all.cursor = QTextCursor(document());
      all.cursor.select(QTextCursor::Document);
      all.format.setForeground(palette().color(QPalette::Disabled, QPalette::Text));
      greyed.append(all);
    }
    setExtraSelections(greyed);
  }

  bool multiLine_;
  TEditHistory history_;
};

class TNativeRichEdit final : public TNativeWidget {
public:
  using TNativeWidget::TNativeWidget;

protected:
  QWidget* MakeWidget(QWidget* parent) override {
    const auto style = GetWindowLongPtr(Window(), GWL_STYLE);
    const bool multiLine = (style & ES_MULTILINE) != 0;
    auto* edit = new TRichTextEdit(parent, multiLine);
    edit->setFrameStyle(QFrame::NoFrame);
    edit->setAcceptRichText(false);
    edit->setTabChangesFocus(!multiLine);
    edit->setReadOnly(style & ES_READONLY);
    if (!multiLine) {
      edit->setLineWrapMode(QTextEdit::NoWrap);
      edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      edit->document()->setDocumentMargin(1);
    }
    QObject::connect(edit, &QTextEdit::textChanged, Context(), [this] { TextMayHaveChanged(); });
    QObject::connect(edit, &QTextEdit::selectionChanged, Context(), [this] {
      if (settingSelection_) return;
      NMHDR header;
      Notify(header, EN_SELCHANGE);
    });
    return edit;
  }
  TUnrealised UnrealisedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    if (message == WM_NCCREATE) {
      // The first text, set without notifying, is the one changes are measured from.
      const char* name = reinterpret_cast<const CREATESTRUCT*>(lParam)->lpszName;
      lastText_ = QString::fromUtf8(name ? name : "");
    }
    return TNativeWidget::UnrealisedMessage(message, wParam, lParam, result);
  }
  bool ControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    switch (message) {
      case EM_GETSEL: {
        const QTextCursor cursor = Selection();
        result = AnswerSelection(PlainText(), {cursor.selectionStart(), cursor.selectionEnd()}, wParam, lParam);
        return true;
      }
      case EM_SETSEL: {
        QTextCursor cursor = Selection();
        const TTextSelection selection = RequestedSelection(PlainText(), cursor.position(), wParam, lParam);
        cursor.setPosition(selection.Start);
        cursor.setPosition(selection.End, QTextCursor::KeepAnchor);
        SetSelection(cursor);
        return true;
      }
      case EM_REPLACESEL: edit().ReplaceSelection(QString::fromUtf8(reinterpret_cast<const char*>(lParam)), wParam != 0); return true;
      case EM_GETMODIFY: result = edit().document()->isModified(); return true;
      case EM_SETMODIFY: edit().document()->setModified(wParam != 0); return true;
      case EM_SETREADONLY: edit().setReadOnly(wParam != 0); result = 1; return true;
      case EM_LIMITTEXT: edit().SetLimit(static_cast<int>(std::min<WPARAM>(wParam, std::numeric_limits<int>::max()))); return true;
      case WM_SETREDRAW: HoldLayout(wParam == 0); return false;
      case EM_SETCHARFORMAT: result = SetFormat(wParam, *reinterpret_cast<const CHARFORMAT*>(lParam)); return true;
      case EM_GETCHARFORMAT: GetFormat(*reinterpret_cast<CHARFORMAT*>(lParam)); result = 1; return true;
      default: return false;
    }
  }
  std::string Text() const override { return edit().toPlainText().toStdString(); }
  void SetText(const std::string& text) override { edit().SetText(QString::fromStdString(text)); }
  LRESULT DialogCode() const override { return DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL; }

private:
  TRichTextEdit& edit() const { return *static_cast<TRichTextEdit*>(Widget()); }

  // Formatting changes the document too: only a change of the text reports.
  void TextMayHaveChanged() {
    const QString text = edit().toPlainText();
    if (text == lastText_) return;
    lastText_ = text;
    NotifyCommand(EN_UPDATE);
    NotifyCommand(EN_CHANGE);
  }

  // While the redraw is held, formats pile up unlaid and the selection is
  // kept aside: moving the widget's caret would lay the line out each time.
  void HoldLayout(bool hold) {
    if (hold == held_.has_value()) return;
    edit().setUpdatesEnabled(!hold);
    if (hold) {
      held_.emplace(edit().document());
      held_->beginEditBlock();
      heldSelection_ = edit().textCursor();
      heldText_ = edit().toPlainText();
    } else {
      held_->endEditBlock();
      held_.reset();
      ShowSelection(*heldSelection_);
      heldSelection_.reset();
    }
  }
  QTextCursor Selection() const { return heldSelection_ ? *heldSelection_ : edit().textCursor(); }
  // Formats leave the text as it is: while held, the text read when the hold began.
  QString PlainText() const { return held_ ? heldText_ : edit().toPlainText(); }
  void SetSelection(const QTextCursor& cursor) {
    if (heldSelection_)
      heldSelection_ = cursor;
    else
      ShowSelection(cursor);
  }
  // The code's selection, which the owner hears nothing of.
  void ShowSelection(const QTextCursor& cursor) {
    const QScopedValueRollback setting(settingSelection_, true);
    edit().setTextCursor(cursor);
  }

  LRESULT SetFormat(WPARAM scope, const CHARFORMAT& values) {
    QTextCharFormat format;
    if (values.dwMask & CFM_COLOR) {
      if (values.dwEffects & CFE_AUTOCOLOR)
        format.clearForeground();
      else
        format.setForeground(QColorOf(values.crTextColor));
    }
    if (values.dwMask & CFM_BOLD) format.setFontWeight((values.dwEffects & CFE_BOLD) ? QFont::Bold : QFont::Normal);
    if (values.dwMask & CFM_ITALIC) format.setFontItalic(values.dwEffects & CFE_ITALIC);
    if (values.dwMask & CFM_UNDERLINE) format.setFontUnderline(values.dwEffects & CFE_UNDERLINE);
    if (values.dwMask & CFM_STRIKEOUT) format.setFontStrikeOut(values.dwEffects & CFE_STRIKEOUT);
    // A cursor of its own: the widget's caret and selection stay where they are.
    QTextCursor cursor(edit().document());
    const QTextCursor shown = Selection();
    if (scope & SCF_ALL) {
      cursor.select(QTextCursor::Document);
    } else {
      cursor.setPosition(shown.selectionStart());
      cursor.setPosition(shown.selectionEnd(), QTextCursor::KeepAnchor);
    }
    if (cursor.hasSelection())
      cursor.mergeCharFormat(format);
    else
      edit().mergeCurrentCharFormat(format);
    return 1;
  }

  void GetFormat(CHARFORMAT& values) const {
    const QTextCursor shown = Selection();
    QTextCursor cursor(edit().document());
    cursor.setPosition(shown.hasSelection() ? shown.selectionStart() + 1 : shown.position());
    const QTextCharFormat format = shown.hasSelection() || shown.position() > 0 ? cursor.charFormat() : edit().currentCharFormat();
    values.dwMask = CFM_COLOR | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT;
    values.dwEffects = 0;
    if (format.hasProperty(QTextFormat::ForegroundBrush)) {
      const QColor color = format.foreground().color();
      values.crTextColor = RGB(color.red(), color.green(), color.blue());
    } else {
      values.dwEffects |= CFE_AUTOCOLOR;
      const QColor color = edit().palette().color(QPalette::Text);
      values.crTextColor = RGB(color.red(), color.green(), color.blue());
    }
    if (format.fontWeight() >= QFont::Bold) values.dwEffects |= CFE_BOLD;
    if (format.fontItalic()) values.dwEffects |= CFE_ITALIC;
    if (format.fontUnderline()) values.dwEffects |= CFE_UNDERLINE;
    if (format.fontStrikeOut()) values.dwEffects |= CFE_STRIKEOUT;
  }

  QString lastText_;
  bool settingSelection_ = false;
  std::optional<QTextCursor> held_;
  std::optional<QTextCursor> heldSelection_;
  QString heldText_;
};

}  // namespace

std::unique_ptr<TNativeWidget> MakeNativeRichEdit(HWND window, QWidget* host) {
  return std::make_unique<TNativeRichEdit>(window, host);
}
