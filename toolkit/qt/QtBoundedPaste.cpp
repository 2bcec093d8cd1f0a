#include "toolkit/qt/QtBoundedPaste.h"

#include <QAbstractSpinBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

#include "toolkit/qt/QtClipboardReader.h"
#include "toolkit/qt/QtNativeWidget.h"
#include "toolkit/qt/QtWindowHost.h"

namespace {

// The line edit that the widget's keys and menu are for: the widget itself,
// or the field of a spin box or an editable combo box (which take the keys
// and the menu of their field).
QLineEdit* LineEditOf(QObject& widget) {
  if (auto* edit = qobject_cast<QLineEdit*>(&widget)) return edit;
  if (auto* combo = qobject_cast<QComboBox*>(&widget)) return combo->lineEdit();
  if (qobject_cast<QAbstractSpinBox*>(&widget))
    return widget.findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
  return nullptr;
}

// A line edit's insertion joins the undo step of the typing around it;
// moving the caret ends a step. Moved away and back, it ends one without a
// trace. An empty field has nowhere to move it.
void EndUndoStep(QLineEdit& edit) {
  if (edit.text().isEmpty() || edit.hasSelectedText()) return;
  const int caret = edit.cursorPosition();
  edit.setCursorPosition(caret == 0 ? 1 : 0);
  edit.setCursorPosition(caret);
}

// A paste is an undo step of its own, as in Qt's own paste.
void PasteFrom(QLineEdit& edit, QClipboard::Mode mode) {
  if (edit.isReadOnly()) return;
  const QString text = ClipboardText(mode);
  if (text.isEmpty() && !edit.hasSelectedText()) return;
  EndUndoStep(edit);
  edit.insert(text);
  EndUndoStep(edit);
}

// An item under Qt's own words for it, with its key when it has one.
template <class Act>
void AddItem(QMenu& menu, QObject& actor, const char* words, QKeySequence::StandardKey key, bool enabled,
             const Act& act) {
  const QString shortcut = QKeySequence(key).toString(QKeySequence::NativeText);
  QAction* item = menu.addAction(QLineEdit::tr(words) + (shortcut.isEmpty() ? "" : "\t" + shortcut));
  item->setEnabled(enabled);
  QObject::connect(item, &QAction::triggered, &actor, act);
}

// Qt's edit menu of a line edit, Paste enabled as the bounded reader finds
// text; a spin box's adds its steps.
void ShowMenu(QWidget& owner, QLineEdit& edit, const QPoint& where) {
  auto* menu = new QMenu(&owner);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const bool editable = !edit.isReadOnly();
  const bool shown = edit.echoMode() == QLineEdit::Normal;
  const bool selected = edit.hasSelectedText();
  AddItem(*menu, edit, "&Undo", QKeySequence::Undo, editable && edit.isUndoAvailable(), [&edit] { edit.undo(); });
  AddItem(*menu, edit, "&Redo", QKeySequence::Redo, editable && edit.isRedoAvailable(), [&edit] { edit.redo(); });
  menu->addSeparator();
  AddItem(*menu, edit, "Cu&t", QKeySequence::Cut, editable && shown && selected, [&edit] { edit.cut(); });
  AddItem(*menu, edit, "&Copy", QKeySequence::Copy, shown && selected, [&edit] { edit.copy(); });
  AddItem(*menu, edit, "&Paste", QKeySequence::Paste, editable && ClipboardHasText(QClipboard::Clipboard),
          [&edit] { PasteFrom(edit, QClipboard::Clipboard); });
  AddItem(*menu, edit, "Delete", QKeySequence::UnknownKey, editable && selected, [&edit] { edit.del(); });
  menu->addSeparator();
  AddItem(*menu, edit, "Select All", QKeySequence::SelectAll, !edit.text().isEmpty() && edit.selectedText() != edit.text(),
          [&edit] { edit.selectAll(); });
  if (auto* spinBox = qobject_cast<QAbstractSpinBox*>(&owner)) {
    menu->addSeparator();
    AddItem(*menu, *spinBox, "&Step up", QKeySequence::UnknownKey, editable, [spinBox] { spinBox->stepUp(); });
    AddItem(*menu, *spinBox, "Step &down", QKeySequence::UnknownKey, editable, [spinBox] { spinBox->stepDown(); });
  }
  menu->popup(where);
}

// A completer's list open under a field (a file dialog's name) takes the
// field's keys and hands them on to it past every filter.
QLineEdit* KeyedLineEditOf(QObject& widget) {
  const auto* popup = qobject_cast<QWidget*>(&widget);
  if (popup && popup->windowType() == Qt::Popup) return qobject_cast<QLineEdit*>(popup->focusProxy());
  return LineEditOf(widget);
}

bool Paste(QObject& watched, const QKeyEvent& event) {
  QLineEdit* edit = KeyedLineEditOf(watched);
  if (!edit || !event.matches(QKeySequence::Paste)) return false;
  PasteFrom(*edit, QClipboard::Clipboard);
  return true;
}

bool PasteSelection(QObject& watched, const QMouseEvent& event) {
  auto* edit = qobject_cast<QLineEdit*>(&watched);
  if (!edit || event.button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection()) return false;
  if (!edit->isReadOnly()) edit->deselect();
  PasteFrom(*edit, QClipboard::Selection);
  return true;
}

// A field whose policy hands the menu to its owner (an editable combo box's)
// lets the owner show it.
bool Menu(QWidget& watched, const QContextMenuEvent& event) {
  QLineEdit* edit = LineEditOf(watched);
  if (!edit || watched.contextMenuPolicy() != Qt::DefaultContextMenu) return false;
  ShowMenu(watched, *edit, event.globalPos());
  return true;
}

class TBoundedPaste final : public QObject {
public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
        return ForTheWidget(*watched) && Paste(*watched, *static_cast<QKeyEvent*>(event)) && Accept(*event);
      case QEvent::MouseButtonRelease:
        return ForTheWidget(*watched) && PasteSelection(*watched, *static_cast<QMouseEvent*>(event)) && Accept(*event);
      case QEvent::ContextMenu:
        return ForTheWidget(*watched) && Menu(static_cast<QWidget&>(*watched), *static_cast<QContextMenuEvent*>(event)) &&
               Accept(*event);
      default: return false;
    }
  }

private:
  // The desktop's input to a widget in one of the program's windows goes to
  // the window core first, which hands it to the widget as it decides:
  // only that delivery is the widget's.
  static bool ForTheWidget(const QObject& watched) {
    return watched.isWidgetType() &&
           (DeliveringNativeInput() || !TopLevelWindowOf(static_cast<const QWidget&>(watched)));
  }
  static bool Accept(QEvent& event) {
    event.accept();
    return true;
  }
};

}  // namespace

void BoundLineEditPastes() {
  QCoreApplication* application = QCoreApplication::instance();
  application->installEventFilter(new TBoundedPaste(application));
}
