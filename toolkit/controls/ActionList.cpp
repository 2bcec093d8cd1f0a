/*
 * Keeps actions, their client links and their lists in step, and carries commands from keys to
 * handlers. A property change goes from the action through its links to the clients; a key goes
 * from FindShortCut through a list to Execute, which updates the action before running it. Links
 * and lists hold plain pointers in both directions, so each destructor detaches itself from the
 * other side. Loops that call handlers or detach entries walk a copy of the vector, because the
 * original may change meanwhile.
 */
#include "toolkit/controls/ActionList.h"

#include <algorithm>

#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/controls/UserCommand.h"
#include "toolkit/win/Window.h"

TActionLink::~TActionLink() { SetAction(nullptr); }

// Leaves the old action's links before joining the new one's, so a link is registered with one
// action at most. Setting the same action again returns early and applies nothing.
void TActionLink::SetAction(TAction* action) {
  if (action == action_) return;
  if (action_) {
    auto& links = action_->links_;
    links.erase(std::remove(links.begin(), links.end(), this), links.end());
  }
  action_ = action;
  if (action_) {
    action_->links_.push_back(this);
    ActionChanged();
  }
}

void TActionLink::ActionChanged() {
  if (action_ && apply_) apply_(*action_);
}

bool TActionLink::Execute(TComponent* client) {
  if (!action_) return false;
  action_->ActionComponent = client;
  // Kept in a local because the handler may relink this client, which changes action_;
  // ActionComponent must be cleared on the action that ran.
  TAction* action = action_;
  const bool executed = action->Execute();
  action->ActionComponent = nullptr;
  return executed;
}

TAction::TAction(TComponent* owner) : TComponent(owner) {}

// Destroying comes first so that Update and Execute refuse from here on. The links are just set to
// null without applying anything, so clients keep the look they last had.
TAction::~TAction() {
  Destroying();
  SetActionList(nullptr);
  for (TActionLink* link : std::vector<TActionLink*>(links_)) link->action_ = nullptr;
}

void TAction::Changed() {
  for (TActionLink* link : std::vector<TActionLink*>(links_)) link->ActionChanged();
}

void TAction::SetCaption(const std::string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  Changed();
}

void TAction::SetHint(const std::string& hint) {
  if (hint == hint_) return;
  hint_ = hint;
  Changed();
}

void TAction::SetShortCut(TShortCut shortCut) {
  if (shortCut == shortCut_) return;
  shortCut_ = shortCut;
  Changed();
}

void TAction::SetImageIndex(int imageIndex) {
  if (imageIndex == imageIndex_) return;
  imageIndex_ = imageIndex;
  Changed();
}

void TAction::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  Changed();
}

void TAction::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Changed();
}

void TAction::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  Changed();
}

// Removes the action from its old list before adding it to the end of the new one; null just
// detaches it. The order in a list matters, since IsShortCut takes the first match.
void TAction::SetActionList(TActionList* list) {
  if (list == actionList_) return;
  if (actionList_) {
    auto& actions = actionList_->actions_;
    actions.erase(std::remove(actions.begin(), actions.end(), this), actions.end());
  }
  actionList_ = list;
  if (list) list->actions_.push_back(this);
}

// An action being destroyed neither updates nor runs: its handlers may
// reach an owner whose destructor has run.
bool TAction::Update() {
  if (IsDestroying()) return false;
  bool handled = false;
  // The list's handler goes first, and if it sets handled the action's own OnUpdate is skipped.
  // Execute follows the same order.
  if (actionList_ && actionList_->OnUpdate) actionList_->OnUpdate(this, handled);
  if (handled) return true;
  if (!OnUpdate) return false;
  OnUpdate(this);
  return true;
}

// Only the update runs as the user's command: the command itself may run
// a loop (a dialog, a script) whose idle updates nobody asked for.
bool TAction::Execute() {
  {
    const TUserCommand command;
    Update();
  }
  // Tested after the update, since OnUpdate may just have enabled, disabled or hidden the action.
  if (!enabled_ || !visible_ || IsDestroying()) return false;
  bool handled = false;
  if (actionList_ && actionList_->OnExecute) actionList_->OnExecute(this, handled);
  if (handled) return true;
  if (!OnExecute) return false;
  OnExecute(this);
  return true;
}

TActionList::TActionList(TComponent* owner) : TComponent(owner) {}

TActionList::~TActionList() {
  Destroying();
  // SetActionList erases the action from actions_, so the loop needs the copy. The actions are
  // detached here, not deleted.
  for (TAction* action : std::vector<TAction*>(actions_)) action->SetActionList(nullptr);
}

bool TActionList::IsShortCut(WORD key, TShiftState shift, const TWinControl& focused) {
  // Other shift state, such as a held mouse button, is masked out so that it can't spoil the
  // match.
  const TShortCut wanted = ::ShortCut(key, shift & (ssShift | ssCtrl | ssAlt));
  for (TAction* action : std::vector<TAction*>(actions_))
    if (action->ShortCut() == wanted && action->ShortCutActsAt(focused)) return action->Execute();
  return false;
}

void TActionList::UpdateActions() {
  for (TAction* action : std::vector<TAction*>(actions_)) action->Update();
}

namespace {

// Finds lists among the owner's direct components; one owned by a nested component isn't found.
std::vector<TActionList*> ActionListsOf(const TComponent& owner) {
  std::vector<TActionList*> lists;
  for (int i = 0; i < owner.ComponentCount(); ++i)
    if (auto* list = dynamic_cast<TActionList*>(owner.Components(i))) lists.push_back(list);
  return lists;
}

// While a modal window runs, only it and the windows it owns have
// shortcuts (a control without a window yet is in none of them).
bool TakesShortCuts(TWinControl& control) {
  return !BlockedByModalWindow(control.HandleAllocated() ? control.Handle() : nullptr);
}

}  // namespace

void UpdateActionsOfVisibleForms() {
  for (int i = 0; i < Screen().FormCount(); ++i)
    if (TForm* form = Screen().Forms(i); form->Visible())
      for (TActionList* list : ActionListsOf(*form)) list->UpdateActions();
}

// Stops at the first place that executes something. A match that is disabled returns false, so the
// search goes on outwards.
bool FindShortCut(TWinControl& focused, WORD key, TShiftState shift) {
  if (!TakesShortCuts(focused)) return false;
  for (TControl* control = &focused; control; control = control->Parent())
    if (control->PopupMenu() && control->PopupMenu()->IsShortCut(key, shift, focused)) return true;
  const auto formShortCut = [key, shift, &focused](TForm& form) {
    if (form.Menu() && form.Menu()->IsShortCut(key, shift, focused)) return true;
    for (TActionList* list : ActionListsOf(form))
      if (list->IsShortCut(key, shift, focused)) return true;
    return false;
  };
  TForm* form = GetParentForm(&focused);
  if (form && formShortCut(*form)) return true;
  TForm* main = Application().MainForm();
  const bool clipboardKey = ClipboardCommandOf(ShortCut(key, shift)) != ccNone;
  // The main form is skipped when it was already searched as the control's own form, and must
  // itself be free of a modal block.
  return main && main != form && !clipboardKey && TakesShortCuts(*main) && formShortCut(*main);
}
