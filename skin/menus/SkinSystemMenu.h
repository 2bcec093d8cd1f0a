#pragma once
// The system menus of skinned windows: a skinned caption has no system
// menu of the desktop's, so the form provider and the dialog adapter show
// one of these popups instead. Their six items, in the same order, send the
// window the usual system commands; which of them are shown and enabled
// follows the form's border style, border icons and window state, or the
// dialog's frame and saved styles. The form's menu can also list the
// available skins to switch to.

#include <string>

#include "toolkit/controls/Menus.h"

class TForm;
class TSkinProvider;
struct TSkDialogFrame;

class TSkinSystemMenu : public TPopupMenu {
public:
  // The menu of the provider, named "SysMenu" (the menu painter then draws
  // the items' system command glyphs); its items carry their commands as Tag.
  explicit TSkinSystemMenu(TSkinProvider* provider);

  TSkinProvider* Provider() const { return provider_; }
  // The provider's form, set by the provider after construction.
  TForm* Form = nullptr;

  TMenuItem* ItemRestore;
  TMenuItem* ItemMove;
  TMenuItem* ItemSize;
  TMenuItem* ItemMinimize;
  TMenuItem* ItemMaximize;
  TMenuItem* ItemClose;

  // Shows and enables every item by the tests below; nothing without Form.
  void UpdateItems();
  // Puts an item "Available skins" (named "SkinSelectItem") and a separator
  // first, with a radio sub-item per skin of the provider's manager (a new
  // column every 20); choosing one makes it the manager's skin. Nothing
  // without a manager or without skins.
  void AddSkinList();

  // The provider took WS_SYSMENU off the form, so its caption shows a close button.
  bool CloseShown() const;
  bool RestoreShown() const;
  bool SizeShown() const;
  bool MinimizeShown() const;
  bool MaximizeShown() const;
  bool RestoreEnabled() const;
  bool MoveEnabled() const;
  bool SizeEnabled() const;
  bool MinimizeEnabled() const;
  bool MaximizeEnabled() const;

private:
  // The command to the form's window; Restore and Maximize refresh the items after.
  void SendCommand(unsigned command);
  void MinimizeClicked();
  void ChooseSkin(const std::string& name);
  bool IsMdiChild() const;
  // BorderStyle bsSingle or bsSizeable.
  bool HasSystemFrame() const;
  bool Iconic() const;

  TSkinProvider* provider_;
};

// The system menu of a skinned standard dialog.
class TSkSystemMenu : public TPopupMenu {
public:
  TSkSystemMenu();

  // The dialog adapter's view of its dialog, set by the adapter after
  // construction; not owned.
  const TSkDialogFrame* DialogAdapter = nullptr;

  TMenuItem* miRestore;
  TMenuItem* miMove;
  TMenuItem* miSize;
  TMenuItem* miMinimize;
  TMenuItem* miMaximize;
  TMenuItem* miClose;

  // Shows and enables every item by the dialog's frame kind, styles and
  // state; nothing without a dialog. A failure leaves the items as they
  // are: the menu is refreshed again before it is shown.
  void UpdateItems();

private:
  // The command to the dialog's window; Restore and Maximize refresh the items after.
  void SendCommand(unsigned command);
};
