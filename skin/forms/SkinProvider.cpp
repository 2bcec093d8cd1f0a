// The provider component: making it on a form, freeing it, loading,
// hearing of managers and controls, and its properties.

#include "skin/forms/SkinProvider.h"

#include "skin/forms/BorderDrag.h"
#include "skin/ControlRoutines.h"
#include "skin/SkinCommonData.h"
#include "skin/SkinMessageBoxes.h"
#include "skin/SkinnedForms.h"
#include "skin/adapters/SkCtrlAdapter.h"
#include "skin/adapters/SkScrollWnd.h"
#include "skin/menus/SkinMDIForm.h"
#include "skin/menus/SkinSystemMenu.h"
#include "skin/menus/SkinableMenus.h"
#include "skin/skins/SkinManager.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Frame.h"
#include "toolkit/gdi/Bitmap.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/Window.h"

// Ties a provider to its form's lifetime and turns property changes into repaints. The constructor
// finds the form, saves its window method and puts the provider's in its place; AfterConstruction
// attaches a skin if a manager is already active, and Loaded does so again once the properties are
// read. The destructor lets the adapters go first and then hands the form back, unless the form is
// being destroyed as well. Setters store a value, mark the skin data's cache stale where the look
// depends on it, and have the frame repainted.
TSkinProvider* ActiveChildProvider = nullptr;
bool ButtonPressed = false;
bool MaximizeNewChild = false;
bool UseDwmFrames = false;

void ResetProviderGlobals() {
  ActiveChildProvider = nullptr;
  ButtonPressed = false;
  MaximizeNewChild = false;
  UseDwmFrames = false;
  FreeMdiIconsForm();
  ResetBorderDrag();
}

namespace {

// Stores a new value; false when it was already held.
template <class T>
bool Change(T& field, const T& value) {
  if (field == value) return false;
  field = value;
  return true;
}

// Another provider among the components the form owns.
bool FormHasOtherProvider(const TForm* form, const TSkinProvider* self) {
  for (int i = 0; i < form->ComponentCount(); ++i) {
    // The provider asking is skipped, so it does not count itself when the form already lists it.
    auto* other = dynamic_cast<TSkinProvider*>(form->Components(i));
    if (other && other != self) return true;
  }
  return false;
}

}  // namespace

TSkinProvider::TSkinProvider(TComponent* owner, TBare)
    : TComponent(owner),
      skinData_(std::make_unique<TSkinCommonData>(this, true)),
      titleButtons_(std::make_unique<TSkinTitleButtons>(this)),
      titleIcon_(std::make_unique<TSkinTitleIcon>()) {
  skinData_->ClassCode = ProviderClassCode;
}

// The delegated constructor makes the skin data and the title parts first, so the body can use
// them. If the body throws, the destructor runs, because the object already counts as constructed.
TSkinProvider::TSkinProvider(TComponent* owner) : TSkinProvider(owner, TBare{}) {
  hostForm_ = OwnerForm(this);
  if (dynamic_cast<TFrame*>(owner))
    ShowWarning(
        "TSkinProvider component must be used with forms only!\r\nFor frames skinning may be used "
        "TSkinFrameAdapter component.");
  skinData_->SetSkinSection("FORM");
  // A form in the middle of a control state change starts with painting suspended;
  // SkinChangedSkinned is one place that lifts this.
  if (hostForm_ && hostForm_->ControlState != 0) skinData_->SetPaintSuspended(true);
  if (hostForm_ && FormHasOtherProvider(hostForm_, this)) {
    hostForm_ = nullptr;
    if (Designing()) ShowWarning("Only one instance of the TSkinProvider component is allowed!");
  }
  // Set after the check for a second provider, so such a provider holds neither pointer and its
  // destructor takes nothing away from the form.
  hostComponent_ = hostForm_;
  if (!Designing() && hostForm_) AttachToForm();
  AfterConstruction();
}

void TSkinProvider::AttachToForm() {
  ButtonsBackdrop = std::make_unique<TBitmap>();
  MenuLineBitmap = std::make_unique<TBitmap>(0, 0, pf24bit);
  MdiSetupPending = true;
  BorderCutRects.clear();
  MenuRowCount = -1;
  // The current method must be saved before it is replaced: PassThrough forwards to it, and
  // GiveFormBack restores it.
  SavedWindowProc = hostForm_->WindowProc.Current();
  hostForm_->WindowProc = TWndHandler::OfMethod(&WindowProcOf, this);
  AddSkinnedForm(hostForm_);
  ActiveLook = true;
}

// A static function gives the handler a plain address to call; self is the provider handed over in
// AttachToForm.
void TSkinProvider::WindowProcOf(TObject* self, TMessage& message) {
  static_cast<TSkinProvider*>(self)->NewWindowProc(message);
}

// What the skin made of the form goes back in the reverse order of taking
// it: the scroll adapter saved this provider's window method as its own,
// so it goes before the form gets its own method back.
TSkinProvider::~TSkinProvider() {
  // Read once before anything is released, so the decision to give the form back does not change
  // on the way.
  const bool formGone = FormGoing();
  // The client's adapter gives the MDI client window back first, as the scroll adapter does the form.
  MdiClientSkin.reset();
  ScrollWnd.reset();
  ControlAdapter.reset();
  // Tests the component pointer, which is null for a second provider, so only a provider that
  // attached itself undoes the attaching.
  if (hostComponent_ && !Designing()) {
    RemoveSkinnedForm(hostComponent_);
    if (!formGone) GiveFormBack();
    if (MdiMainProvider == this) MdiMainProvider = nullptr;
  }
  // The system menu is held by a plain pointer, so it has to be freed by hand; it is null if no
  // skin was ever attached.
  delete SysMenu;
  if (ActiveChildProvider == this) ActiveChildProvider = nullptr;
}

// The provider's own end marks it as being destroyed too: only its owner's
// (the form's) end, or the host's, takes the form away with it.
bool TSkinProvider::FormGoing() const {
  return (Owner() && Owner()->IsDestroying()) || (hostComponent_ && hostComponent_->IsDestroying());
}

void TSkinProvider::GiveFormBack() {
  // The method goes back first, so messages caused by the style and frame changes below reach the
  // form's own method and not a provider that is half gone.
  hostForm_->WindowProc = SavedWindowProc;
  ToggleSysMenuStyle(false);
  SetFrameOwn(false);
  TellMdiFrameMenuChanged();
}

// A child's menu merged into the frame's menu line goes with it.
void TSkinProvider::TellMdiFrameMenuChanged() {
  if (hostForm_->FormStyle() != fsMDIChild || !hostForm_->Menu() || !MdiMainProvider) return;
  if (MdiMainProvider->FormGoing()) return;
  // Cache and row count are reset before the send, because SendMessage paints the frame before it
  // returns.
  MdiMainProvider->SkinData().CacheStale = true;
  MdiMainProvider->MenuRowCount = -1;
  if (TForm* frame = MdiMainProvider->HostForm(); frame && frame->HandleAllocated())
    SendMessage(frame->Handle(), WM_NCPAINT, 0, 0);
}

TSkinCommonData& TSkinProvider::SkinData() const { return *skinData_; }

TForm* TSkinProvider::Form() const { return OwnerForm(const_cast<TSkinProvider*>(this)); }

bool TSkinProvider::Designing() const { return (ComponentState() & csDesigning) != 0; }

bool TSkinProvider::IsMdiFrame() const { return hostForm_ && hostForm_->FormStyle() == fsMDIForm; }

bool TSkinProvider::Skinned() const { return SkinData().Skinned(true); }

void TSkinProvider::AfterConstruction() {
  TSkinManager* manager = SkinData().GetSkinManager();
  // Without an active manager nothing happens here; a skin that arrives later is attached by
  // HandleCommandOfEveryState or Loaded.
  if (manager && manager->Active() && !Designing()) AttachSkin();
}

void TSkinProvider::Loaded() {
  TComponent::Loaded();
  if (!SkinData().GetSkinManager() || Designing() || !Skinned()) return;
  if (!ControlAdapter) AdaptControls();
  AttachSkin();
  if (SysMenu) SysMenu->UpdateItems();
  // The user buttons come in with the properties, so their masks can be picked only now.
  PickUserButtonMasks();
  if (MdiClientSkin) MdiClientSkin->ConnectClient();
}

void TSkinProvider::PickUserButtonMasks() {
  const TSkinCommonData& data = SkinData();
  const TSkinManager* manager = data.GetSkinManager();
  if (!manager) return;
  int mask = manager->MaskIndexOfNames("GLOBALINFO", "TITLEBUTTON");
  // The skin-wide mask wins; the form's own section is asked only when that lookup gives a
  // negative index. If the index found is 12, buttons with UseSkinData get 12 and the others -1.
  if (mask < 0) mask = manager->MaskIndexOf(data.SectionIndex, data.SkinSection(), "TITLEBUTTON");
  for (int i = 0; i < titleButtons_->Count(); ++i) {
    TSkinTitleButton& button = titleButtons_->Item(i);
    button.Data.ImageIndex = button.UseSkinData ? mask : -1;
  }
}

void TSkinProvider::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (auto* manager = dynamic_cast<TSkinManager*>(component)) {
    TSkinCommonData& data = SkinData();
    // The first manager to appear is adopted and later ones are ignored. On removal the reference
    // is cleared only if it is the one held, so no pointer to a freed manager stays behind.
    if (operation == opInsert && !data.SkinManager()) data.SetSkinManager(manager);
    if (operation == opRemove && data.SkinManager() == manager) data.SetSkinManager(nullptr);
    return;
  }
  auto* control = dynamic_cast<TWinControl*>(component);
  // Controls added before the adapter exists are passed over here; AdaptControls attaches them
  // when it makes the adapter.
  if (operation == opInsert && control && ControlAdapter && ControlAdapter->IsSkinnable(control))
    ControlAdapter->AttachControl(control);
}

void TSkinProvider::SetCaptionAlignment(TAlignment value) {
  if (Change(captionAlignment_, value)) CaptionLookChanged();
}

void TSkinProvider::SetShowAppIcon(bool value) {
  if (Change(showAppIcon_, value)) CaptionLookChanged();
}

void TSkinProvider::SetTitleSkin(const std::string& value) {
  if (Change(titleSkin_, value)) CaptionLookChanged();
}

void TSkinProvider::CaptionLookChanged() {
  // The cache goes stale even for a hidden form, which then shows the new caption when it is next
  // painted.
  SkinData().CacheStale = true;
  if (hostForm_ && hostForm_->Visible() && hostForm_->HandleAllocated())
    SendMessage(hostForm_->Handle(), WM_NCPAINT, 0, 0);
}

void TSkinProvider::SetUseGlobalColor(bool value) {
  // The new value is stored even without a form; only the colouring needs one.
  if (!Change(useGlobalColor_, value) || !hostForm_) return;
  const TSkinCommonData& data = SkinData();
  const bool global = value && Skinned() && !data.CustomColor();
  // The manager is reached only in the skinned case. Switching the option off gives the form the
  // standard face colour.
  hostForm_->SetColor(global ? data.GetSkinManager()->GlobalColor() : clBtnFace);
}

void TSkinProvider::SetMenuLineSkin(const std::string& value) {
  // At run time the name is only stored; the repaint at once is for the designer.
  if (Change(menuLineSkin_, value) && Designing()) SkinData().Invalidate();
}

void TSkinProvider::SetTitleButtons(const TSkinTitleButtons& value) { titleButtons_->Assign(value); }

TBitmap* TSkinProvider::MenuLineImage() const {
  // An empty bitmap is answered as null, so callers have a single case for a menu line not painted
  // yet.
  return MenuLineBitmap && !MenuLineBitmap->Empty() ? MenuLineBitmap.get() : nullptr;
}

void TSkinProvider::RebuildRegionAndCaches() {
  // Set before the repaint request, so the painting it sets off already finds the region stale.
  RegionStale = true;
  RequestFullRepaint();
}

void TSkinProvider::SetFrameOwn(bool own) {
  // Before the window exists nothing is recorded, so a later call with the same value still takes
  // effect.
  if (!hostForm_ || !hostForm_->HandleAllocated() || own == tookOwnFrame_) return;
  // A frame the window already had is not claimed: tookOwnFrame_ stays false, and a later
  // SetFrameOwn(false) then returns at the test above and leaves that frame alone.
  if (own && HasOwnFrame(hostForm_->Handle())) return;
  SetOwnFrame(hostForm_->Handle(), own);
  tookOwnFrame_ = own;
}
