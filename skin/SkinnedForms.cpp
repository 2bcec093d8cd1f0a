/*
 * Keeps a list of forms and uses it to freeze and thaw their redrawing around a skin change and to
 * pass messages on to them. FreezeSkinnedForms comes before the change and ThawSkinnedForms after
 * it; the two share the AnimationRunning flag and pick their forms by the same test,
 * ProviderTakingPart. The broadcasts run through the application's components, the list and the
 * dialog providers, delivering by SendMessage or Perform. The program's icons are a separate
 * matter: they are fetched at the first request after LoadApplicationIcons.
 */
#include "skin/SkinnedForms.h"

#include <algorithm>
#include <memory>

#include "runtime/SysInfo.h"
#include "skin/ControlRoutines.h"
#include "skin/GeneralRoutines.h"
#include "skin/SkinCommonData.h"
#include "skin/forms/SkinProvider.h"
#include "skin/menus/SkProvider.h"
#include "skin/skins/SkinManager.h"
#include "toolkit/controls/Application.h"
#include "toolkit/gdi/Icon.h"
#include "toolkit/win/FileIcons.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/Paint.h"

namespace {

// Plain pointers that own nothing. The loops below dereference each entry, so a form must be taken
// out before it is destroyed.
std::vector<TComponent*> Forms;
std::unique_ptr<TIcon> SmallIcon;
std::unique_ptr<TIcon> LargeIcon;
bool IconsWanted = false;

// The flag is cleared before the lookup, so an icon that comes back null is not looked up again at
// every request, only after another LoadApplicationIcons.
void FetchWantedIcons() {
  if (!IconsWanted) return;
  IconsWanted = false;
  SmallIcon = FileIcon(ProgramFileName(), SHGFI_SMALLICON);
  LargeIcon = FileIcon(ProgramFileName(), SHGFI_LARGEICON);
}

// The form's provider when the form takes part in freezing for the manager; null when it does not.
TSkinProvider* ProviderTakingPart(TComponent* component, TSkinManager* manager) {
  auto* form = dynamic_cast<TForm*>(component);
  if (!form || form->FormStyle() == fsMDIChild || form->Parent() || !form->Visible() ||
      form->WindowState() == wsMinimized || !form->HandleAllocated())
    return nullptr;
  // The skin command's result is the provider's address carried as an integer; zero means the form
  // has none. A provider that paints from another manager counts as not taking part.
  auto* provider = reinterpret_cast<TSkinProvider*>(SendSkinCommand(form->Handle(), scGetProvider, 0));
  return provider && provider->SkinData().GetSkinManager() == manager ? provider : nullptr;
}

constexpr UINT FullRedraw = RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW;

// The message to the form and its controls, and to an MDI frame's client window.
void DeliverToForm(TForm& form, const TMessage& message) {
  if (form.HandleAllocated())
    SendMessage(form.Handle(), message.Msg, message.WParam, message.LParam);
  else
    form.Perform(message.Msg, message.WParam, message.LParam);
  // The children get a copy, so the message the next form receives is still the caller's.
  TMessage copy = message;
  BroadcastToChildren(&form, copy);
  if (form.FormStyle() == fsMDIForm && form.ClientHandle())
    SendMessage(form.ClientHandle(), message.Msg, message.WParam, message.LParam);
}

// While the forms faded in, the skinned controls of every other form left
// the paints the change asked for undone: those forms repaint as after a
// change without the fade.
void RedrawFormsNotFadedIn(TSkinManager* manager) {
  TApplication& application = Application();
  for (int i = 0; i < application.ComponentCount(); ++i) {
    auto* form = dynamic_cast<TForm*>(application.Components(i));
    if (!form || form->FormStyle() == fsMDIChild || !form->Visible() || !form->HandleAllocated() ||
        ProviderTakingPart(form, manager))
      continue;
    RedrawWindow(form->Handle(), nullptr, nullptr, FullRedraw);
  }
}

}  // namespace

const std::vector<TComponent*>& SkinnedForms() { return Forms; }

void AddSkinnedForm(TComponent* form) {
  if (std::find(Forms.begin(), Forms.end(), form) == Forms.end()) Forms.push_back(form);
}

void RemoveSkinnedForm(TComponent* form) {
  const auto found = std::find(Forms.begin(), Forms.end(), form);
  // Removing an unlisted form does nothing. Otherwise the last entry fills the gap: taking B out
  // of A, B, C, D leaves A, D, C.
  if (found == Forms.end()) return;
  *found = Forms.back();
  Forms.pop_back();
}

void FreezeSkinnedForms(TSkinManager* manager) {
  if (Application().Minimized()) return;
  // Only the default manager raises this flag, and only when it animates skin changes;
  // ThawSkinnedForms reads it to learn whether a fade took place.
  if (manager && manager == DefaultManager() && manager->SkinChangeAnimated()) AnimationRunning = true;
  // Sending a message can run code that adds or removes forms, so the loop walks a copy of the
  // list and its iterators stay valid.
  for (TComponent* form : std::vector<TComponent*>(Forms))
    if (ProviderTakingPart(form, manager))
      SendMessage(static_cast<TForm*>(form)->Handle(), WM_SETREDRAW, 0, 0);
}

void ThawSkinnedForms(TSkinManager* manager, bool repaint) {
  if (Application().Minimized()) return;
  // Read before the next line clears the flag, because the answer is still needed after the loop.
  const bool faded = manager && manager == DefaultManager() && AnimationRunning;
  if (manager && manager == DefaultManager()) AnimationRunning = false;
  const bool animated = manager && manager->SkinChangeAnimated();
  // The size is read again at each step, since fading and redrawing run form code that may alter
  // the list.
  for (size_t i = 0; i < Forms.size(); ++i) {
    TSkinProvider* provider = ProviderTakingPart(Forms[i], manager);
    if (!provider) continue;
    auto* form = static_cast<TForm*>(Forms[i]);
    // The fade runs before WM_SETREDRAW turns the form's redrawing back on. The region and caches
    // are then rebuilt ahead of RedrawWindow, which paints at once and so needs them up to date.
    if (repaint && animated) AnimateFormShow(form, manager->SkinChangeAnimationTime());
    SendMessage(form->Handle(), WM_SETREDRAW, 1, 0);
    if (!repaint) continue;
    provider->RebuildRegionAndCaches();
    RedrawWindow(form->Handle(), nullptr, nullptr, FullRedraw);
  }
  if (repaint && faded) RedrawFormsNotFadedIn(manager);
}

void BroadcastToForms(const TMessage& message) {
  TApplication& application = Application();
  for (int i = application.ComponentCount() - 1; i >= 0; --i) {
    // Forms that went away meanwhile end the broadcast.
    if (i >= application.ComponentCount()) return;
    auto* form = dynamic_cast<TForm*>(application.Components(i));
    if (!form || form->FormStyle() == fsMDIChild || (form->ComponentState() & (csDestroying | csLoading))) continue;
    // A form with a provider hears it through the skinned forms.
    if (form->Perform(SM_SKINCMD, SkinCommand(scIsSkinnable), 0) == 1) continue;
    DeliverToForm(*form, message);
  }
  BroadcastToSkinnedForms(message);
}

void BroadcastToSkinnedForms(const TMessage& message) {
  for (size_t i = 0; i < Forms.size(); ++i) {
    auto* form = dynamic_cast<TForm*>(Forms[i]);
    if (form && !form->IsDestroying()) DeliverToForm(*form, message);
  }
  // Entries may be null, and windows that are not visible are passed over.
  for (size_t i = 0; i < DialogProviders.size(); ++i) {
    const TSkProvider* provider = DialogProviders[i];
    if (provider && IsWindowVisible(provider->DialogWnd))
      SendMessage(provider->DialogWnd, message.Msg, message.WParam, message.LParam);
  }
}

TIcon* AppSmallIcon() {
  FetchWantedIcons();
  return SmallIcon.get();
}

TIcon* AppLargeIcon() {
  FetchWantedIcons();
  return LargeIcon.get();
}

void LoadApplicationIcons() { IconsWanted = true; }

// Clearing the flag keeps a later request from loading the icons again. Pointers handed out by
// AppSmallIcon and AppLargeIcon are invalid from here on; the forms themselves are only forgotten,
// not deleted.
void FreeApplicationIcons() {
  IconsWanted = false;
  SmallIcon.reset();
  LargeIcon.reset();
  Forms.clear();
}
