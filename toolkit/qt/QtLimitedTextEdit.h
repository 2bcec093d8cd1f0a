#pragma once
// A Qt text edit (QTextEdit or QPlainTextEdit) as the platform's edit
// controls take input: the user may bring the text to a limit of
// characters by typing or pasting, 32,767 until the owner sets another
// (0: none); text set by code is not cut. Only text is pasted, and only
// when there is some: Qt's own paste faults on a clipboard that holds
// none (no owner, only a picture). The clipboard is read so that its
// owner cannot hold the program (QtClipboardReader.h).

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <limits>

#include "toolkit/qt/QtClipboardReader.h"

template <class TextEdit>
class TLimitedTextEdit : public TextEdit {
public:
  using TextEdit::TextEdit;
  void SetLimit(int limit) { limit_ = limit; }

protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (InsertsText(*event) && RoomLeft() < event->text().size()) return;
    TextEdit::keyPressEvent(event);
  }
  bool canInsertFromMimeData(const QMimeData* source) const override { return MimeDataHasText(*source); }
  void insertFromMimeData(const QMimeData* source) override {
    const QString text = MimeDataText(*source);
    if (text.isEmpty()) return;
    // One edit block: an undo step of its own, not a part of the typing before it.
    QTextCursor cursor = this->textCursor();
    cursor.beginEditBlock();
    this->insertPlainText(text.left(std::max(0, RoomLeft())));
    cursor.endEditBlock();
  }

private:
  static bool InsertsText(const QKeyEvent& event) {
    const QString text = event.text();
    return !text.isEmpty() && (text[0].isPrint() || text[0] == '\r' || text[0] == '\t');
  }
  // What may still be inserted in place of the selection.
  int RoomLeft() const {
    if (limit_ <= 0) return std::numeric_limits<int>::max();
    const QTextCursor cursor = this->textCursor();
    return limit_ - (this->document()->characterCount() - 1) + (cursor.selectionEnd() - cursor.selectionStart());
  }

  int limit_ = 32767;
};
