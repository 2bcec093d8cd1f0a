/*
 * Builds two system menus from one shared routine and keeps their items in step with the window
 * they command. AddSystemItems fills the menu's item fields and gives each item a click handler
 * that ends in SendCommand, which passes WM_SYSCOMMAND to the window. UpdateItems then sets what
 * is shown and enabled from the window's present state. Form or DialogAdapter has to be set first:
 * until then a command reaches no window and UpdateItems changes nothing.
 */
#include "skin/menus/SkinSystemMenu.h"

#include <functional>

#include "runtime/StringList.h"
#include "skin/SkinCommonData.h"
#include "skin/SkinTexts.h"
#include "skin/forms/SkinProvider.h"
#include "skin/menus/SkDialogFrame.h"
#include "skin/skins/SkinManager.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/win/Keys.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/Messages.h"

namespace {

constexpr int SkinsPerColumn = 20;
const char* const SkinSelectName = "SkinSelectItem";

// A caption showing the text as it is: "&" alone would underline the next letter.
std::string DoubledAmpersands(const std::string& text) {
  std::string caption;
  for (char c : text) caption += c == '&' ? std::string("&&") : std::string(1, c);
  return caption;
}

// Where a system menu keeps one of its items, and the item's Name.
struct TSystemItemSlot {
  // Refers to the menu's own field, so AddSystemItems fills it in place; the field holds no usable
  // pointer before that.
  TMenuItem*& Item;
  const char* Name;
};

// The six items of a system menu, Restore, Move, Size, Minimize, Maximize
// and Close, put in their slots; each sends its command through send and,
// with tagCommands, carries it as Tag (the menu painter then draws the
// command's glyph). A separator follows Maximize; Close has Alt+F4.
void AddSystemItems(TPopupMenu& menu, const TSystemItemSlot (&slots)[6], bool tagCommands,
                    const std::function<void(unsigned)>& send) {
  // Row i belongs to slots[i], so this order and the order of the callers' slot lists must change
  // together.
  static const struct {
    int TextId;
    unsigned Command;
  } kinds[6] = {{SkinTextId::Restore, SC_RESTORE},   {SkinTextId::Move, SC_MOVE},
                {SkinTextId::Size, SC_SIZE},         {SkinTextId::Minimize, SC_MINIMIZE},
                {SkinTextId::Maximize, SC_MAXIMIZE}, {SkinTextId::Close, SC_CLOSE}};
  for (int i = 0; i < 6; ++i) {
    // The separator goes in just before Close and takes no slot, so the menu has seven entries for
    // six slots.
    if (kinds[i].Command == SC_CLOSE) {
      auto* separator = new TMenuItem(&menu);
      separator->SetCaption("-");
      menu.Items().Add(separator);
    }
    auto* item = new TMenuItem(&menu);
    item->SetCaption(SkinText(kinds[i].TextId));
    item->SetName(slots[i].Name);
    const unsigned command = kinds[i].Command;
    if (tagCommands) item->Tag = command;
    // Both are captured by value: the handler runs long after this function and its loop variable
    // are gone.
    item->OnClick = [send, command](TObject*) { send(command); };
    menu.Items().Add(item);
    slots[i].Item = item;
  }
  // Slot 5 is Close, the last row of kinds.
  slots[5].Item->SetShortCut(scAlt | VK_F4);
}

}  // namespace

TSkinSystemMenu::TSkinSystemMenu(TSkinProvider* provider) : TPopupMenu(provider), provider_(provider) {
  SetName("SysMenu");
  AddSystemItems(*this,
                 {{ItemRestore, "ItemRestore"}, {ItemMove, "ItemMove"}, {ItemSize, "ItemSize"},
                  {ItemMinimize, "ItemMinimize"}, {ItemMaximize, "ItemMaximize"}, {ItemClose, "ItemClose"}},
                 true, [this](unsigned command) { SendCommand(command); });
  // Replaces the plain handler AddSystemItems has just set, so it has to come after that call.
  ItemMinimize->OnClick = [this](TObject*) { MinimizeClicked(); };
}

void TSkinSystemMenu::SendCommand(unsigned command) {
  // SendMessage returns only after the window has handled the command, so the refresh below reads
  // the new window state.
  if (Form) SendMessage(Form->Handle(), WM_SYSCOMMAND, command, 0);
  if (command == SC_RESTORE || command == SC_MAXIMIZE) UpdateItems();
}

// The main form stands for the application: minimizing it minimizes the
// application, which the desktop shows as one window.
void TSkinSystemMenu::MinimizeClicked() {
  // Without a Form this test fails and SendCommand then sends nothing.
  if (Form && Form == Application().MainForm()) {
    Application().Minimize();
    UpdateItems();
  } else {
    SendCommand(SC_MINIMIZE);
  }
}

// This test and the ones below read Form unchecked; UpdateItems returns early without one, and any
// other caller must make sure it is set.
bool TSkinSystemMenu::IsMdiChild() const { return Form->FormStyle() == fsMDIChild; }
bool TSkinSystemMenu::HasSystemFrame() const {
  return Form->BorderStyle() == bsSingle || Form->BorderStyle() == bsSizeable;
}
bool TSkinSystemMenu::Iconic() const { return Form->WindowState() == wsMinimized; }

// Restore, Minimize and Maximize build on this test too, so a form that kept its own WS_SYSMENU
// shows none of the four.
bool TSkinSystemMenu::CloseShown() const { return provider_ && provider_->SysMenuStyleRemoved; }
bool TSkinSystemMenu::RestoreShown() const { return CloseShown() && (IsMdiChild() || HasSystemFrame()); }
bool TSkinSystemMenu::SizeShown() const { return IsMdiChild() || HasSystemFrame() || Form->BorderStyle() == bsSizeToolWin; }
bool TSkinSystemMenu::MinimizeShown() const {
  // A minimized form or an MDI child shows the item whatever its border icons say; a plain
  // bsSingle or bsSizeable form needs biMinimize.
  return CloseShown() && (Iconic() || IsMdiChild() || (HasSystemFrame() && (Form->BorderIcons() & biMinimize)));
}
bool TSkinSystemMenu::MaximizeShown() const {
  return CloseShown() && (Iconic() || IsMdiChild() || (HasSystemFrame() && (Form->BorderIcons() & biMaximize)));
}
bool TSkinSystemMenu::RestoreEnabled() const {
  // A minimized form can always be restored and a normal one never; a maximized one needs
  // biMaximize.
  return Form->WindowState() == wsMinimized || (Form->WindowState() != wsNormal && (Form->BorderIcons() & biMaximize));
}
bool TSkinSystemMenu::MoveEnabled() const { return Form->WindowState() != wsMaximized; }
bool TSkinSystemMenu::SizeEnabled() const { return Form->BorderStyle() != bsSingle && !Iconic(); }
bool TSkinSystemMenu::MinimizeEnabled() const { return (Form->BorderIcons() & biMinimize) && !Iconic(); }
bool TSkinSystemMenu::MaximizeEnabled() const {
  // For an MDI child the item stays enabled even while the child is maximized.
  return (Form->BorderIcons() & biMaximize) &&
         (IsMdiChild() || (Form->WindowState() != wsMaximized && HasSystemFrame()));
}

void TSkinSystemMenu::UpdateItems() {
  if (!Form) return;
  ItemRestore->SetVisible(RestoreShown());
  ItemRestore->SetEnabled(RestoreEnabled());
  ItemMove->SetEnabled(MoveEnabled());
  ItemSize->SetVisible(SizeShown());
  ItemSize->SetEnabled(SizeEnabled());
  ItemMinimize->SetVisible(MinimizeShown());
  ItemMinimize->SetEnabled(MinimizeEnabled());
  ItemMaximize->SetVisible(MaximizeShown());
  ItemMaximize->SetEnabled(MaximizeEnabled());
  ItemClose->SetVisible(CloseShown());
}

// The manager is asked again: it may have changed since the list was made.
void TSkinSystemMenu::ChooseSkin(const std::string& name) {
  if (TSkinManager* manager = provider_->SkinData().GetSkinManager()) manager->SetSkinName(name);
}

// Each item keeps its skin's real name: a caption shows "&" doubled (a
// single one would underline the next letter), and the name is what the
// manager is given, so a skin named "Rock&Roll" can be chosen.
void TSkinSystemMenu::AddSkinList() {
  TSkinManager* manager = provider_ ? provider_->SkinData().GetSkinManager() : nullptr;
  if (!manager) return;
  TStringList names;
  std::string firstName;
  manager->ListSkins(names, 2, firstName);
  // Tested before anything is inserted, so an empty list leaves no bare heading or separator
  // behind.
  if (names.Count() == 0) return;
  auto* list = new TMenuItem(this);
  list->SetCaption(SkinText(SkinTextId::AvailableSkins));
  list->SetName(SkinSelectName);
  // Inserted at 0 and the separator at 1, which moves the system items down by two.
  Items().Insert(0, list);
  auto* separator = new TMenuItem(this);
  separator->SetCaption("-");
  Items().Insert(1, separator);
  for (int i = 0; i < names.Count(); ++i) {
    // A copy the click handler can keep, as names is gone when this method returns.
    const std::string name = names.Strings(i);
    auto* item = new TMenuItem(this);
    item->SetCaption(DoubledAmpersands(name));
    item->SetName(SkinSelectName + std::to_string(i));
    item->SetRadioItem(true);
    // The mark shows the skin in use while the list is built.
    item->SetChecked(name == manager->SkinName());
    // With 45 skins the breaks fall on items 20 and 40, giving columns of 20, 20 and 5; item 0
    // needs no break.
    if (i > 0 && i % SkinsPerColumn == 0) item->SetBreak(mbBreak);
    item->OnClick = [this, name](TObject*) { ChooseSkin(name); };
    list->Add(item);
  }
}

// No component owns this menu, so its creator has to free it.
TSkSystemMenu::TSkSystemMenu() : TPopupMenu(nullptr) {
  AddSystemItems(*this,
                 {{miRestore, "miRestore"}, {miMove, "miMove"}, {miSize, "miSize"}, {miMinimize, "miMinimize"},
                  {miMaximize, "miMaximize"}, {miClose, "miClose"}},
                 false, [this](unsigned command) { SendCommand(command); });
}

void TSkSystemMenu::SendCommand(unsigned command) {
  // The command goes to the window handle held by the dialog's view; without a view nothing is
  // sent.
  if (DialogAdapter) SendMessage(DialogAdapter->Handle, WM_SYSCOMMAND, command, 0);
  if (command == SC_RESTORE || command == SC_MAXIMIZE) UpdateItems();
}

void TSkSystemMenu::UpdateItems() {
  if (!DialogAdapter) return;
  try {
    const TSkDialogFrame& dialog = *DialogAdapter;
    const int kind = dialog.FrameKind;
    // The two frame kinds that can show Restore; Size is also shown for a sizing tool frame, but
    // enabled only when the frame is not fixed.
    const bool fixedOrSizing = kind == FrameKindFixed || kind == FrameKindSizing;
    miRestore->SetVisible(fixedOrSizing && dialog.HasSystemMenu());
    miRestore->SetEnabled(dialog.RestoreEnabled());
    miMove->SetEnabled(!dialog.Zoomed());
    miSize->SetVisible(fixedOrSizing || kind == FrameKindSizingTool);
    miSize->SetEnabled(kind != FrameKindFixed && !dialog.Iconic());
    miMinimize->SetVisible(dialog.HasMinimizeBox());
    miMinimize->SetEnabled(dialog.MinimizeEnabled());
    miMaximize->SetVisible(dialog.HasMaximizeBox());
    miMaximize->SetEnabled(dialog.MaximizeEnabled());
    miClose->SetVisible(dialog.HasSystemMenu());
  } catch (...) {
  }
}
