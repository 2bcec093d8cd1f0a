#include "toolkit/qt/QtDialogs.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>

#include "toolkit/gdi/Color.h"
#include "toolkit/qt/KeyboardHandOver.h"
#include "toolkit/qt/QtBitmap.h"
#include "toolkit/qt/QtClipboardReader.h"
#include "toolkit/qt/QtMimeTypes.h"
#include "toolkit/qt/QtModalLoop.h"
#include "toolkit/qt/QtWindowHost.h"
#include "toolkit/win/Window.h"

namespace {

QMessageBox::Icon IconOf(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

// A button of a box: one of Qt's own where it has one (the desktop's texts
// and icons), else a text with its role.
struct TButtonChoice {
  QMessageBox::StandardButton Standard;
  const char* Text;
  QMessageBox::ButtonRole Role;
  int Id;
};

std::vector<TButtonChoice> ButtonsOf(UINT type) {
  constexpr auto Custom = QMessageBox::NoButton;
  const TButtonChoice ok{QMessageBox::Ok, "", QMessageBox::AcceptRole, IDOK};
  const TButtonChoice cancel{QMessageBox::Cancel, "", QMessageBox::RejectRole, IDCANCEL};
  const TButtonChoice retry{QMessageBox::Retry, "", QMessageBox::AcceptRole, IDRETRY};
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {ok, cancel};
    case MB_ABORTRETRYIGNORE:
      return {{QMessageBox::Abort, "", QMessageBox::RejectRole, IDABORT},
              retry,
              {QMessageBox::Ignore, "", QMessageBox::AcceptRole, IDIGNORE}};
    case MB_YESNOCANCEL:
      return {{QMessageBox::Yes, "", QMessageBox::YesRole, IDYES},
              {QMessageBox::No, "", QMessageBox::NoRole, IDNO},
              cancel};
    case MB_YESNO:
      return {{QMessageBox::Yes, "", QMessageBox::YesRole, IDYES}, {QMessageBox::No, "", QMessageBox::NoRole, IDNO}};
    case MB_RETRYCANCEL: return {retry, cancel};
    case MB_CANCELTRYCONTINUE:
      return {cancel,
              {Custom, "&Try Again", QMessageBox::ActionRole, IDTRYAGAIN},
              {Custom, "&Continue", QMessageBox::AcceptRole, IDCONTINUE}};
    default: return {ok};
  }
}

// Esc and the close box answer Cancel where the box has it and OK for a lone
// OK; the other boxes can only be answered by a button.
const TButtonChoice* CloseChoice(const std::vector<TButtonChoice>& choices) {
  for (const TButtonChoice& choice : choices)
    if (choice.Id == IDCANCEL) return &choice;
  return choices.size() == 1 ? &choices.front() : nullptr;
}

// A dialog that goes hands the keyboard back to the program's active
// window first (the dialog hides itself as it is answered).
template <class Dialog>
class TDesktopDialog final : public Dialog {
public:
  using Dialog::Dialog;

  void setVisible(bool visible) override {
    if (!visible && this->isVisible()) HandOnTheKeyboard(*this, WidgetOfWindow(GetActiveWindow()));
    Dialog::setVisible(visible);
  }
};

// Keeps Esc and the close box from answering a box that has no close answer
// (Qt would pick a button for them).
class TCloseGuard final : public QObject {
public:
  explicit TCloseGuard(QMessageBox& box) : box_(box) {}

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) return static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
    if (event->type() == QEvent::Close && !box_.clickedButton()) {
      event->ignore();
      return true;
    }
    return false;
  }

private:
  QMessageBox& box_;
};

// A button's letter, typed alone or with Alt, answers the box at once. Qt
// would press the button and click it only a moment later: a key typed on
// meanwhile (Enter, which clicks the default button) would answer the box
// first, or reach the box instead of the window that has the keys after it.
class TLetterAnswers final : public QObject {
public:
  explicit TLetterAnswers(QMessageBox& box) : box_(box) {
    box.installEventFilter(this);
    for (QAbstractButton* button : box.buttons()) button->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    QAbstractButton* answer = nullptr;
    if (event->type() == QEvent::Shortcut)
      answer = qobject_cast<QAbstractButton*>(watched);
    else if (event->type() == QEvent::KeyPress && watched == &box_)
      answer = ButtonOfLetter(*static_cast<QKeyEvent*>(event));
    if (!answer) return false;
    answer->click();
    return true;
  }

private:
  QAbstractButton* ButtonOfLetter(const QKeyEvent& key) const {
    if (key.modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) return nullptr;
    for (QAbstractButton* button : box_.buttons())
      if (!button->shortcut().isEmpty() && button->shortcut()[0].key() == key.key()) return button;
    return nullptr;
  }

  QMessageBox& box_;
};

QAbstractButton* AddButton(QMessageBox& box, const TButtonChoice& choice) {
  if (choice.Standard != QMessageBox::NoButton) return box.addButton(choice.Standard);
  return box.addButton(QString::fromUtf8(choice.Text), choice.Role);
}

// The program waits on a modal dialog: a desktop that minimizes it all the
// same (one whose frames always have the button) gets it back at once,
// while the program has the keyboard.
class TKeepUnminimized final : public QObject {
public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WindowStateChange) RestoredAtOnce(*static_cast<QWidget*>(watched));
    return false;
  }
};

// The keys go back, once the dialog has gone, to the window it took them
// from, unless another took them meanwhile or that window could not have
// kept them: gone, hidden, disabled, or its top-level window no longer the
// active one.
void GiveKeysBack(HWND keys) {
  if (!keys || GetFocus() || !IsWindowVisible(keys) || GetAncestor(keys, GA_ROOT) != GetActiveWindow()) return;
  for (HWND window = keys; window; window = GetAncestor(window, GA_PARENT))
    if (!IsWindowEnabled(window)) return;
  SetFocus(keys);
}

// Modal to the application; returns when the dialog is hidden, rejected
// when the program is asked to end. It shows in front of every window of
// the program, whatever its owner; MB_TOPMOST keeps it above every window.
// It takes the mouse from the window that held it (the button whose click
// opened it), which it blocks, and the keys from the window that had them,
// as the program's own modal windows do: the core keeps its focus while the
// desktop's activation is elsewhere, and that window would go on showing
// its caret or focus frame behind the dialog that has the keys.
void RunModal(QDialog& dialog, UINT placement) {
  ReleaseCapture();
  const HWND keys = SetFocus(nullptr);
  if (placement & MB_TOPMOST) dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
  TKeepUnminimized keepUnminimized;
  dialog.installEventFilter(&keepUnminimized);
  ShowModalDialog(dialog);
  RunWhileVisible(dialog, [&dialog] { dialog.reject(); });
  GiveKeysBack(keys);
}

class TQtMessageBoxes final : public IMessageBoxes {
public:
  int Show(HWND owner, const std::string& text, const std::string& caption, UINT type) override {
    TDesktopDialog<QMessageBox> box(IconOf(type), QString::fromStdString(caption), QString::fromStdString(text),
                                    QMessageBox::NoButton, WidgetToComeUpWith(owner));
    const auto choices = ButtonsOf(type);
    std::vector<QAbstractButton*> buttons;
    for (const TButtonChoice& choice : choices) buttons.push_back(AddButton(box, choice));
    const size_t defaultIndex = (type & MB_DEFBUTTON2) && choices.size() > 1 ? 1 : 0;
    box.setDefaultButton(static_cast<QPushButton*>(buttons[defaultIndex]));
    TCloseGuard guard(box);
    const TButtonChoice* closeChoice = CloseChoice(choices);
    if (closeChoice)
      box.setEscapeButton(buttons[static_cast<size_t>(closeChoice - choices.data())]);
    else
      box.installEventFilter(&guard);
    const TLetterAnswers letterAnswers(box);
    RunModal(box, type);
    // Esc and the close box click the close answer's button; a box hidden
    // with none clicked (an end request, the quit) was not answered.
    for (size_t i = 0; i < choices.size(); ++i)
      if (box.clickedButton() == buttons[i]) return choices[i].Id;
    return IDUNANSWERED;
  }
};

QString Text(const std::string& text) { return QString::fromStdString(text); }

QStringList QtNameFilters(const std::vector<TFileFilter>& filters) {
  QStringList names;
  for (const TFileFilter& filter : filters) names << Text(QtNameFilter(filter));
  return names;
}

// The extension a typed name without one gets: that of the filter chosen
// (its first mask's, "*.wmf" gives "wmf"), else the request's default. A
// request without a default extension adds none.
QString SuffixFor(const TDialogRequest& request, int filterIndex) {
  if (request.DefaultExt.empty()) return {};
  if (filterIndex >= 0 && filterIndex < static_cast<int>(request.Filters.size())) {
    const std::vector<std::string>& masks = request.Filters[static_cast<size_t>(filterIndex)].Masks;
    const std::string mask = masks.empty() ? "" : masks.front();
    if (mask.size() > 2 && mask.compare(0, 2, "*.") == 0 && mask.find_first_of("*?", 2) == std::string::npos)
      return Text(mask.substr(2));
  }
  return Text(request.DefaultExt);
}

void SetUpFileDialog(QFileDialog& dialog, const TDialogRequest& request, const QStringList& filters) {
  const bool save = request.Kind == TDialogKind::Save;
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(!save && (request.Options & ofFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  if (!(request.Options & ofOverwritePrompt)) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  // Masks match ignoring case: "PROG.TARN" is a Tarnscript file too.
  dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
  int filterIndex = -1;
  if (!filters.isEmpty()) {
    filterIndex = std::clamp(request.FilterIndex, 1, static_cast<int>(filters.size())) - 1;
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.value(filterIndex));
  }
  dialog.setDefaultSuffix(SuffixFor(request, filterIndex));
  // The overwrite question is asked about the name the dialog answers.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, &request, filters](const QString& filter) {
    dialog.setDefaultSuffix(SuffixFor(request, static_cast<int>(filters.indexOf(filter))));
  });
  if (!request.FileName.empty()) dialog.selectFile(Text(request.FileName));
}

TDialogAnswer RunFileDialog(const TDialogRequest& request) {
  TDesktopDialog<QFileDialog> dialog(WidgetToComeUpWith(request.Owner), Text(request.Title), Text(request.Folder));
  const QStringList filters = QtNameFilters(request.Filters);
  SetUpFileDialog(dialog, request, filters);
  RunModal(dialog, 0);
  if (dialog.result() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  TDialogAnswer answer;
  answer.Confirmed = true;
  answer.FileName = dialog.selectedFiles().first().toStdString();
  answer.FilterIndex = filters.isEmpty() ? request.FilterIndex : static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
  return answer;
}

TDialogAnswer RunFolderDialog(const TDialogRequest& request) {
  TDesktopDialog<QFileDialog> dialog(WidgetToComeUpWith(request.Owner), Text(request.Title), Text(request.Folder));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  RunModal(dialog, 0);
  if (dialog.result() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  TDialogAnswer answer;
  answer.Confirmed = true;
  answer.Folder = dialog.selectedFiles().first().toStdString();
  return answer;
}

QColor QtColor(TColor color) {
  const TColor rgb = ColorToRGB(color);
  return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

TDialogAnswer RunColorDialog(const TDialogRequest& request) {
  TDesktopDialog<QColorDialog> dialog(QtColor(request.Color), WidgetToComeUpWith(request.Owner));
  RunModal(dialog, 0);
  if (dialog.result() != QDialog::Accepted) return {};
  const QColor chosen = dialog.currentColor();
  TDialogAnswer answer;
  answer.Confirmed = true;
  answer.Color = RGB(chosen.red(), chosen.green(), chosen.blue());
  return answer;
}

// Heights are pixels here: the character height (negative) or the cell's.
// The dialog lists only the desktop's families and whole point sizes: it
// opens at the family the desktop draws for the name (a Windows family
// name is drawn in a substitute) and at the nearest point size.
QFont InitialFont(const TFontChoice& font) {
  QFont wanted(Text(font.Name));
  wanted.setPixelSize(std::max(1, std::abs(font.Height)));
  QFont initial(QFontInfo(wanted).family());
  initial.setPointSizeF(std::max(1, std::abs(font.Height)) * 72.0 / TFont::PixelsPerInch);
  initial.setBold(font.Style & fsBold);
  initial.setItalic(font.Style & fsItalic);
  initial.setUnderline(font.Style & fsUnderline);
  initial.setStrikeOut(font.Style & fsStrikeOut);
  return initial;
}

TFontChoice ChoiceOf(const QFont& font, TColor color) {
  const int pixels = font.pixelSize() > 0 ? font.pixelSize() : qRound(font.pointSizeF() * TFont::PixelsPerInch / 72);
  return {font.family().toStdString(), -pixels,
          (font.bold() ? fsBold : 0) | (font.italic() ? fsItalic : 0) | (font.underline() ? fsUnderline : 0) |
              (font.strikeOut() ? fsStrikeOut : 0),
          color};
}

// Confirmed without a change, the font stays exactly the one asked about,
// not the dialog's rendering of it.
TDialogAnswer RunFontDialog(const TDialogRequest& request) {
  TDesktopDialog<QFontDialog> dialog(InitialFont(request.Font), WidgetToComeUpWith(request.Owner));
  const QFont shown = dialog.currentFont();
  RunModal(dialog, 0);
  if (dialog.result() != QDialog::Accepted) return {};
  const QFont chosen = dialog.currentFont();
  TDialogAnswer answer;
  answer.Confirmed = true;
  answer.Font = chosen == shown ? request.Font : ChoiceOf(chosen, request.Font.Color);
  return answer;
}

class TQtCommonDialogs final : public ICommonDialogs {
public:
  TDialogAnswer Run(const TDialogRequest& request) override {
    switch (request.Kind) {
      case TDialogKind::Color: return RunColorDialog(request);
      case TDialogKind::Font: return RunFontDialog(request);
      case TDialogKind::Folder: return RunFolderDialog(request);
      default: return RunFileDialog(request);
    }
  }
};


// The desktop clipboard; what one opening sets is collected and handed
// over as one content when it closes.
class TQtClipboardStore final : public IClipboardStore {
public:
  bool Open() override {
    pending_.reset(new QMimeData);
    changed_ = false;
    return true;
  }
  void Close() override {
    if (changed_) QGuiApplication::clipboard()->setMimeData(pending_.release());
    pending_.reset();
  }
  void Clear() override {
    pending_.reset(new QMimeData);
    changed_ = true;
  }
  bool HasFormat(UINT format) const override {
    if (format == CF_TEXT || format == CF_UNICODETEXT) return ClipboardHasText(QClipboard::Clipboard);
    if (format == CF_BITMAP || format == CF_DIB) return ClipboardHasImage();
    const QStringList types = MimeTypesOf(ClipboardFormatName(format));
    return std::any_of(types.begin(), types.end(), ClipboardHasFormat);
  }
  std::string Text() const override { return ClipboardText(QClipboard::Clipboard).toStdString(); }
  void SetText(const std::string& text) override { Change()->setText(QString::fromStdString(text)); }
  CountedPtr<TGdiBitmap> Image() const override {
    const QImage image = ClipboardImage();
    if (image.isNull()) return nullptr;
    auto bitmap = MakeCounted<TGdiBitmap>(1, 1, pf32bit);
    AssignImage(*bitmap, image);
    return bitmap;
  }
  void SetImage(const TGdiBitmap& image) override {
    auto copy = image.Clone();
    Change()->setImageData(ImageView(*copy).copy());
  }
  std::vector<std::uint8_t> Data(const std::string& formatName) const override {
    for (const QString& type : MimeTypesOf(formatName))
      if (ClipboardHasFormat(type)) return FormatBytesOf(formatName, ClipboardData(type));
    return {};
  }
  void SetData(const std::string& formatName, std::vector<std::uint8_t> data) override {
    const QByteArray bytes = MimeBytesOf(formatName, data);
    for (const QString& type : MimeTypesOf(formatName)) Change()->setData(type, bytes);
  }

private:
  QMimeData* Change() {
    if (!pending_) pending_.reset(new QMimeData);
    changed_ = true;
    return pending_.get();
  }

  std::unique_ptr<QMimeData> pending_;
  bool changed_ = false;
};

}  // namespace

IMessageBoxes& QtMessageBoxes() {
  static TQtMessageBoxes boxes;
  return boxes;
}

// Qt reads the masks from the parentheses at the end of a filter's text,
// separated by blanks; "*.*" means every file here, where names need no dot.
std::string QtNameFilter(const TFileFilter& filter) {
  std::string description = filter.Description;
  const size_t open = description.rfind('(');
  if (open != std::string::npos && description.back() == ')') description.erase(open);
  while (!description.empty() && description.back() == ' ') description.pop_back();
  std::string masks;
  for (const std::string& mask : filter.Masks) masks += (masks.empty() ? "" : " ") + (mask == "*.*" ? "*" : mask);
  return description + " (" + masks + ")";
}

ICommonDialogs& QtCommonDialogs() {
  static TQtCommonDialogs dialogs;
  return dialogs;
}

IClipboardStore& QtClipboardStore() {
  static TQtClipboardStore store;
  return store;
}
