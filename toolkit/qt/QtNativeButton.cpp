// Buttons as Qt widgets: push buttons, check boxes and radio buttons,
// answering the button messages and reporting BN_CLICKED when clicked by
// the user or by BM_CLICK. Qt's mnemonic shortcuts stay off: the toolkit
// handles "&" accelerators itself.

#include <QBitmap>
#include <QCheckBox>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

#include <optional>
#include <string>

#include "toolkit/gdi/GdiBitmap.h"
#include "toolkit/qt/QtBitmap.h"
#include "toolkit/qt/QtKeysFrame.h"
#include "toolkit/qt/QtNativeKinds.h"
#include "toolkit/win/ControlMessages.h"
#include "toolkit/win/Window.h"

namespace {

// A check box or radio button of a style that leaves its state to its
// owner (BS_CHECKBOX, BS_3STATE, BS_RADIOBUTTON) does not change it when clicked.
template <class Button>
class TOwnerCheckedButton final : public Button {
public:
  TOwnerCheckedButton(QWidget* parent, bool automatic) : Button(parent), automatic_(automatic) {}

protected:
  void nextCheckState() override {
    if (automatic_) Button::nextCheckState();
  }

private:
  bool automatic_;
};

// Qt's style tells a push button with the keys only by the outline the
// default button has too, so beside a default button the user cannot see
// which holds them: a frame inside tells it.
class TPushButtonShowingKeys final : public QPushButton {
public:
  using QPushButton::QPushButton;

protected:
  void paintEvent(QPaintEvent* event) override {
    QPushButton::paintEvent(event);
    if (!hasFocus()) return;
    QPainter painter(this);
    DrawKeysFrame(painter, *this, rect().adjusted(4, 4, -4, -4));
  }
};

bool IsCheckBox(DWORD type) {
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}

bool IsRadioButton(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }

QAbstractButton* MakeButtonWidget(HWND window, QWidget* parent);

// Before its widget is made, a button keeps its text and its check.
class TNativeButton final : public TNativeWidget {
public:
  using TNativeWidget::TNativeWidget;

protected:
  QWidget* MakeWidget(QWidget* parent) override {
    QAbstractButton* button = MakeButtonWidget(Window(), parent);
    QObject::connect(button, &QAbstractButton::clicked, Context(), [this] { NotifyCommand(BN_CLICKED); });
    return button;
  }
  void RestoreState() override {
    SetText(keptText_.toStdString());
    if (auto* checkBox = qobject_cast<QCheckBox*>(&button()); checkBox && keptTristate_) checkBox->setTristate(true);
    SetCheck(keptCheck_);
  }
  TUnrealised UnrealisedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    switch (message) {
      case BM_GETCHECK: result = static_cast<LRESULT>(keptCheck_); return TUnrealised::Answered;
      case BM_SETCHECK: KeepCheck(wParam); return TUnrealised::Answered;
      case BM_GETSTATE:
        result = static_cast<LRESULT>(keptCheck_ | (GetFocus() == Window() ? BST_FOCUS : 0));
        return TUnrealised::Answered;
      case BM_GETIMAGE: result = reinterpret_cast<LRESULT>(image_); return TUnrealised::Answered;
      default: return TNativeWidget::UnrealisedMessage(message, wParam, lParam, result);
    }
  }
  std::optional<std::string> KeptText() const override { return keptText_.toStdString(); }
  bool KeepText(const std::string& text) override {
    keptText_ = QString::fromStdString(text);
    return true;
  }
  bool ControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    switch (message) {
      case BM_CLICK: button().click(); return true;
      case BM_GETCHECK: result = static_cast<LRESULT>(Check()); return true;
      case BM_SETCHECK: SetCheck(wParam); return true;
      case BM_GETSTATE:
        result = static_cast<LRESULT>(Check() | (button().isDown() ? BST_PUSHED : 0) | (GetFocus() == Window() ? BST_FOCUS : 0));
        return true;
      case BM_SETSTATE: button().setDown(wParam != 0); return true;
      case BM_GETIMAGE: result = reinterpret_cast<LRESULT>(image_); return true;
      case BM_SETIMAGE:
        result = reinterpret_cast<LRESULT>(image_);
        if (wParam == IMAGE_BITMAP) SetImage(reinterpret_cast<HBITMAP>(lParam));
        return true;
      default: return false;
    }
  }
  std::string Text() const override { return button().text().toStdString(); }
  void SetText(const std::string& text) override {
    button().setText(QString::fromStdString(text));
    button().setShortcut(QKeySequence());
  }
  LRESULT DialogCode() const override {
    if (IsRadioButton(Type())) return DLGC_BUTTON | DLGC_RADIOBUTTON;
    if (IsCheckBox(Type())) return DLGC_BUTTON;
    return DLGC_BUTTON | (Type() == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
  }

private:
  QAbstractButton& button() const { return *static_cast<QAbstractButton*>(Widget()); }
  DWORD Type() const { return static_cast<DWORD>(GetWindowLongPtr(Window(), GWL_STYLE)) & BS_TYPEMASK; }

  // The icon is a copy: the bitmap may change or go while the button shows
  // it. Its bottom-left pixel's colour is transparent, as in glyphs.
  void SetImage(HBITMAP bitmap) {
    image_ = bitmap;
    const QImage view = bitmap && !bitmap->IsEmpty() ? ImageView(*bitmap) : QImage();
    if (view.isNull()) {
      button().setIcon(QIcon());
      return;
    }
    QPixmap pixmap = QPixmap::fromImage(view.copy());
    pixmap.setMask(QBitmap::fromImage(view.createMaskFromColor(view.pixel(0, view.height() - 1), Qt::MaskInColor)));
    button().setIcon(QIcon(pixmap));
    button().setIconSize(view.size());
  }

  WPARAM Check() const {
    if (auto* checkBox = qobject_cast<QCheckBox*>(&button()); checkBox && checkBox->checkState() == Qt::PartiallyChecked)
      return BST_INDETERMINATE;
    return button().isChecked() ? BST_CHECKED : BST_UNCHECKED;
  }
  void SetCheck(WPARAM check) {
    if (auto* checkBox = qobject_cast<QCheckBox*>(&button())) {
      if (check == BST_INDETERMINATE) checkBox->setTristate(true);
      checkBox->setCheckState(check == BST_INDETERMINATE ? Qt::PartiallyChecked : check == BST_CHECKED ? Qt::Checked : Qt::Unchecked);
      return;
    }
    button().setChecked(check == BST_CHECKED);
  }
  // As SetCheck would leave the widget: a push button is never checked, a
  // radio button has no third state, and a check box that had it keeps it.
  void KeepCheck(WPARAM check) {
    if (IsCheckBox(Type())) {
      keptTristate_ = keptTristate_ || check == BST_INDETERMINATE;
      keptCheck_ = check == BST_INDETERMINATE || check == BST_CHECKED ? check : BST_UNCHECKED;
    } else if (IsRadioButton(Type())) {
      keptCheck_ = check == BST_CHECKED ? BST_CHECKED : BST_UNCHECKED;
    }
  }

  HBITMAP image_ = nullptr;
  QString keptText_;
  WPARAM keptCheck_ = BST_UNCHECKED;
  bool keptTristate_ = false;
};

QAbstractButton* MakeButtonWidget(HWND window, QWidget* parent) {
  const auto type = static_cast<DWORD>(GetWindowLongPtr(window, GWL_STYLE)) & BS_TYPEMASK;
  switch (type) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: {
      auto* checkBox = new TOwnerCheckedButton<QCheckBox>(parent, type == BS_AUTOCHECKBOX || type == BS_AUTO3STATE);
      checkBox->setTristate(type == BS_AUTO3STATE);
      return checkBox;
    }
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: {
      // Radio buttons of one group are siblings of the toolkit, not of Qt: their owner unchecks the others.
      auto* radio = new TOwnerCheckedButton<QRadioButton>(parent, type == BS_AUTORADIOBUTTON);
      radio->setAutoExclusive(false);
      return radio;
    }
    default: {
      auto* button = new TPushButtonShowingKeys(parent);
      button->setAutoDefault(false);
      button->setDefault(type == BS_DEFPUSHBUTTON);
      return button;
    }
  }
}

}  // namespace

std::unique_ptr<TNativeWidget> MakeNativeButton(HWND window, QWidget* host) {
  return std::make_unique<TNativeButton>(window, host);
}
