#pragma once
// The form skinning provider: a component dropped on a form that makes the
// form look like the active skin. It takes the form's window method over
// (NewWindowProc), gives the form a frame of its own while it is skinned,
// and lets a control adapter skin the form's child controls. Without an
// active skin it passes nearly every message on and the form looks
// standard. A form answers sub-command 4 with its provider.
//
// The sources: SkinProvider.cpp (making, freeing, loading, properties),
// ProviderSkinning.cpp (taking a skin and giving it back, menus),
// ProviderWindowProc.cpp (the window method and its skin commands),
// ProviderGeometry.cpp (the non-client measures), TitleButtons.cpp (the
// user caption buttons and the caption icon), ProviderMouse.cpp (mouse
// buttons on the frame and system commands).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Collection.h"
#include "skin/adapters/SkMainWnd.h"
#include "skin/forms/CaptionButtons.h"
#include "skin/menus/MenuLineSource.h"
#include "toolkit/base/Rect.h"
#include "toolkit/controls/Component.h"
#include "toolkit/controls/Control.h"
#include "toolkit/controls/WindowProcChain.h"
#include "toolkit/gdi/Color.h"
#include "toolkit/gdi/DeviceContext.h"
#include "toolkit/win/Messages.h"

class TBitmap;
class TForm;
class TMenuItem;
class TSkCtrlAdapter;
class TSkScrollWnd;
class TSkinCommonData;
class TSkinManager;
class TSkinMDIForm;
class TSkinProvider;
class TSkinSystemMenu;
struct TBackdropQuery;

enum TSkinGripMode { gmNone, gmRightBottom };
enum TSkinResizeMode { rmStandard, rmBorder };

// Asked by the control adapter for each child control it meets: clearing
// canBeAdded leaves the control alone, skinSection may name another section.
using TAddItemEvent = std::function<void(TComponent* item, bool& canBeAdded, std::string& skinSection)>;

// The skin data's class code of a form provider.
constexpr int ProviderClassCode = 224;

// A user caption button; its record places and draws it like the system ones.
class TSkinTitleButton : public TCollectionItem {
public:
  TSkinTitleButton();
  ~TSkinTitleButton() override;

  bool Enabled = true;
  std::string Name = "TSkinTitleButton";
  bool UseSkinData = true;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TCaptionButtonData Data;

  // Owned; written by copying the picture in. Null or empty: no glyph.
  TBitmap* Glyph() const { return glyph_.get(); }
  void SetGlyph(const TBitmap* glyph);
  const std::string& DisplayName() const { return Name; }
  void Assign(const TCollectionItem& source) override;

private:
  std::unique_ptr<TBitmap> glyph_;
};

class TSkinTitleButtons : public TCollection {
public:
  explicit TSkinTitleButtons(TSkinProvider* provider);
  TSkinProvider* Provider() const { return provider_; }
  TSkinTitleButton& Item(int index) const { return static_cast<TSkinTitleButton&>(Items(index)); }
  TSkinTitleButton& AddButton() { return static_cast<TSkinTitleButton&>(Add()); }

private:
  TSkinProvider* provider_;
};

// The caption icon's options: a glyph of its own and a size (0: automatic).
// Writing them does not repaint.
class TSkinTitleIcon : public TPersistent {
public:
  TSkinTitleIcon();
  ~TSkinTitleIcon() override;
  TBitmap* Glyph() const { return glyph_.get(); }
  void SetGlyph(const TBitmap* glyph);
  int Width = 0;
  int Height = 0;

private:
  std::unique_ptr<TBitmap> glyph_;
};

class TSkinProvider : public TComponent, public TSkMenuLineSource {
public:
  // Attaches to the first form of the owner chain: takes its window method
  // over and lists it among the skinned forms (not while designing, nor as
  // a second provider of the form); ends with AfterConstruction.
  explicit TSkinProvider(TComponent* owner);
  // Gives back what it took, in the reverse order of taking it.
  ~TSkinProvider() override;

  // ---- published properties
  TAlignment CaptionAlignment() const { return captionAlignment_; }
  void SetCaptionAlignment(TAlignment value);
  // The form's skin data (section "FORM").
  virtual TSkinCommonData& SkinData() const;
  TSkinGripMode GripMode = gmNone;
  bool MakeSkinMenu = false;
  // Empty: "MENULINE".
  const std::string& MenuLineSkin() const { return menuLineSkin_; }
  void SetMenuLineSkin(const std::string& value);
  TSkinResizeMode ResizeMode = rmStandard;
  bool ScreenSnap = false;
  int SnapBuffer = 10;
  bool ShowAppIcon() const { return showAppIcon_; }
  void SetShowAppIcon(bool value);
  TSkinTitleButtons& TitleButtons() const { return *titleButtons_; }
  // Copies the buttons in, item by item.
  void SetTitleButtons(const TSkinTitleButtons& value);
  TSkinTitleIcon& TitleIcon() const { return *titleIcon_; }
  // Empty: "FORMTITLE".
  const std::string& TitleSkin() const { return titleSkin_; }
  void SetTitleSkin(const std::string& value);
  bool UseGlobalColor() const { return useGlobalColor_; }
  void SetUseGlobalColor(bool value);
  TAddItemEvent OnSkinItem;

  // The form that owns it, whether or not this provider attached to it.
  // Window adapters of the form take over this form's window method.
  virtual TForm* Form() const;
  // The form this provider skins; null without a form in the owner chain
  // and for a second provider of a form.
  TForm* HostForm() const { return hostForm_; }
  // The skin data's Skinned test with the active check.
  bool Skinned() const;

  // ---- lifecycle
  // With an active manager (not while designing): AttachSkin.
  void AfterConstruction();
  // Called by whoever sets the provider up once its properties are read.
  void Loaded() override;
  // Creates the control adapter and lets it attach the form's controls;
  // nothing while designing or unskinned.
  virtual void AdaptControls();

  // ---- taking a skin and giving it back
  void AttachSkin();
  // Tells the control adapter the skin went and frees it.
  void DetachSkin();
  // Hands a copy of the message to the control adapter; its failures are swallowed.
  void SendToAdapter(const TMessage& message);
  // Takes WS_SYSMENU off the form (Remove) or gives it back when it took it.
  void ToggleSysMenuStyle(bool remove);
  // Hooks (or unhooks) the form's menus into the default manager's skinnable menus.
  void SkinFormMenus(bool enable);
  // Tells the main menu's first item once that the menu changed; false
  // without items or when called again from inside.
  bool RefreshMainMenu();
  // ---- MDI client skinning (ProviderSkinning.cpp)
  // Enable: makes this provider the MDI frame's one with its client
  // skinning, unless it has that already; else drops the client skinning.
  void EnableMdiClientSkin(bool enable);
  // The client skinning, made when missing, adapts the client unless it has.
  void ConnectMdiClient();
  std::unique_ptr<TSkinMDIForm> MdiClientSkin;  // an MDI frame's; null otherwise
  // ---- end of MDI client skinning
  // Marks every cached picture stale and repaints the frame; the send's result.
  LRESULT RequestFullRepaint();
  // Cuts the form's window region again and rebuilds the cached pictures of its frame.
  virtual void RebuildRegionAndCaches();

  // The form's window method while the provider is attached.
  void NewWindowProc(TMessage& message);

  // ---- Provider MDI support (ProviderMdi.cpp)
  // Repaints the MDI frame (MdiMainProvider's, nothing without one) after a
  // child changed: its cache, caption and menu line, then its client.
  static void MdiRefresh();
  // Stops or restarts the form's drawing, with the MDI frame's as well for
  // a child when withFrame.
  void FreezeForm(bool withFrame);
  void ThawForm(bool withFrame);
  // ---- end of provider MDI support

  // ---- non-client measures (ProviderGeometry.cpp)
  bool HasFrame() const;
  bool HasSizingFrame() const;
  bool BigButtons() const;
  bool IconShown() const;
  bool GripShown() const;
  bool MenuLineShown() const;
  bool ChildButtonsShown() const;
  bool CacheSizeStale() const;
  bool SingleStateBorder() const;
  int FrameWidth() const;
  int FrameHeight() const override;
  int EdgeHeight() const;
  int TitleHeight() const;
  int MenuBarHeight() const;
  // Counted once, until MenuRowCount is set to -1; at least 1.
  int MenuRows();
  int PaintWidth() const;
  int ClientOffsetX() const;
  int ClientOffsetY() const;
  int TopAreaHeight() const;
  int IconWidth() const;
  int IconHeight() const;
  static int IconSizeFor(int height);
  TRect IconRect() const;
  TPoint FormOrigin() const;
  TPoint ToFormPoint(int x, int y) const;
  TPoint GripPosition() const;

  // ---- non-client painting (NonClientPainting.cpp)
  // Paints the frame, caption, menu line and grip into the skin data's cache.
  void PaintNonClientCache();
  // Repaints the caption parts within Area over the restored caption cache.
  void PaintTitleFromCache(const TRect& area);
  void SaveTitleCache();
  // The cache behind the caption buttons; Full takes the whole top area.
  void SaveButtonsBackdrop(bool full);
  void RestoreButtonsBackdrop();
  // Repaints the cache when stale and copies its four border strips to Dc.
  void CopyCacheToWindow(HDC dc);
  // The WM_NCPAINT handler.
  void PaintNonClient();
  // The corners the skin's border masks cut out of the window.
  void BuildBorderCutRects();
  // The window's shape placed at (X, Y); the caller owns the region.
  HRGN MakeFormRegion(int x, int y) const;
  void ApplyWindowRegion(bool redraw);
  void PaintGrip(HDC dc);
  void PaintTitleIcon();
  // A snapshot of the cache over the form while the desktop paints its own caption.
  void ShowCover(bool full);
  void HideCover();

  // ---- caption buttons (CaptionButtons.cpp)
  // Sizes from the buttons' skin masks (21, or 16 for the child buttons,
  // without a mask).
  int CaptionButtonHeight() const;
  int SystemButtonWidth(const TCaptionButtonData& button) const;
  int UserButtonWidth(const TSkinTitleButton& button) const;
  int ChildButtonWidth() const;
  int ChildButtonHeight() const;
  // The caption's width taken by its buttons, from the right edge.
  int ButtonsAreaWidth() const;
  // Places every caption button from the right and paints it into the cache.
  void LayoutCaptionButtons();
  // The hit code of WM_NCHITTEST at the message's point (its Result when no
  // button nor the grip lies there); makes the button there hot.
  LRESULT CaptionHitTest(const TMessage& message);
  void SetHotButton(int code, bool redraw);
  void SetPressedButton(int code);
  // Paints the button into the cache over its backdrop and copies it to the window.
  void RedrawCaptionButton(int code);
  // The skinned system menu at a screen point.
  void ShowSystemMenu(int x, int y);
  // The user button's OnMouseDown (down) or OnMouseUp with the button as
  // sender: the left button, no shift keys, the message's screen point.
  // Nothing for codes of other buttons.
  void FireTitleButtonMouse(int code, bool down, const TMessage& message);

  // ---- client painting (ClientPainting.cpp)
  // The client background: the form's Color unskinned or with a custom
  // colour, else the section's HOTCOLOR while active and COLOR otherwise.
  TColor ClientColor() const;
  // Paints the client background into dc (origin at the client's) from the
  // cache, or only the child being repainted alone; withControls then asks
  // the children to repaint from their own caches.
  void PaintClientArea(class TDeviceContext* dc, bool withControls);
  // The erase work; a null dc takes the form's device context for the call.
  void EraseClient(class TDeviceContext* dc);
  // The paint work between BeginPaint and EndPaint.
  void PaintClient(TMessage& message);
  // A form with AutoScroll gets emulated scroll bars while it is skinned
  // and its own bars back otherwise; nothing without AutoScroll.
  void SetupScrollBars();

  // The menu line for the skinnable menus: its picture (none until the
  // frame is painted from the skin) below the caption and the frame.
  TBitmap* MenuLineImage() const override;
  int CaptionHeight() const override { return TitleHeight(); }

  // The walk of MenuRows over the menu line, shared by the frame's items
  // and the merged items of its active MDI child, by counting and painting.
  struct TMenuWalk {
    int X = 0;
    int Rows = 1;
    // Told of each item placed: its rectangle with the menu line's top left
    // as origin, and whether it is one of the active MDI child's.
    std::function<void(TMenuItem& item, const TRect& rect, bool merged)> Visit;
  };
  // Places the maximized child's icon, the frame's items and the child's
  // merged ones along the line; answers the rows they take.
  int WalkMenuLine(TMenuWalk& walk);
  // Counts a row when an item of width no longer fits after X, then places it.
  void PlaceMenuItem(TMenuWalk& walk, TMenuItem& item, int width, bool merged) const;
  // The MDI frame's menu line starts with its maximized child's icon.
  bool ChildIconShown() const;
  // The room the icon takes at the line's left end.
  int ChildIconWidth() const;

  // ---- state
  std::vector<TRect> BorderCutRects;  // cut out of the window region
  bool RegionStale = true;
  int HotCode = 0;  // the caption button hot or pressed
  std::unique_ptr<TBitmap> ButtonsBackdrop;
  // The provider took WS_SYSMENU off the form: its own caption then shows
  // the close button, and the system menu its window items.
  bool SysMenuStyleRemoved = false;
  bool DwmAttributesSet = false;
  bool MdiSetupPending = false;
  bool MenuItemsRefreshed = false;
  TCaptionButtons Buttons;
  TRect LastClientRect{};
  bool InMenuLoop = false;
  BYTE LastShowState = 0;  // 1 normal, 2 iconic, 3 zoomed
  bool ShowAnimationActive = false;
  TSkAdapterPtr<TSkScrollWnd> ScrollWnd;
  std::unique_ptr<TSkCtrlAdapter> ControlAdapter;
  bool SettingRegion = false;
  bool TitleStale = true;
  bool ActiveLook = true;
  std::unique_ptr<TBitmap> MenuLineBitmap;
  int MenuRowCount = -1;
  TSkinSystemMenu* SysMenu = nullptr;  // owned; made at the first skin attach
  std::unique_ptr<TBitmap> TitleCache;
  std::unique_ptr<TForm> CoverForm;
  TWndMethodRef CoverSavedWindowProc;
  bool FirstPaintDone = false;
  // The form's window method before the provider took it over.
  TWndMethodRef SavedWindowProc;

protected:
  // For stand-ins in tests: a provider that attaches to nothing and keeps
  // no skin data of its own worth asking (they answer SkinData themselves).
  struct TBare {};
  TSkinProvider(TComponent* owner, TBare);

  void Notification(TComponent* component, TOperation operation) override;

private:
  static void WindowProcOf(TObject* self, TMessage& message);
  void AttachToForm();
  bool Designing() const;
  bool IsMdiFrame() const;
  // The form, or this provider with it, is being destroyed.
  bool FormGoing() const;
  // The form's own method, WS_SYSMENU and the desktop's frame come back.
  void GiveFormBack();
  // An MDI child's menu merged into its frame's menu line changed.
  void TellMdiFrameMenuChanged();
  // The manager's global colour, unless the form keeps its own.
  void ApplyGlobalColor();
  // The form has a frame of its own (or the desktop's back); the desktop's
  // frame comes back only where the provider took it away.
  void SetFrameOwn(bool own);
  // A caption property changed: the cache goes stale and a visible form repaints its frame.
  void CaptionLookChanged();
  // The user buttons take the skin's "TITLEBUTTON" mask.
  void PickUserButtonMasks();

  // ProviderWindowProc.cpp
  // Sub-commands 2, 7, 34, 36, 60 and 61, and the attach of 1; true when the message ends there.
  bool HandleCommandOfEveryState(TMessage& message);
  void SkinRemoved(TMessage& message);
  void AnswerBackgroundRequest(TBackdropQuery& query);
  void PassThrough(TMessage& message);
  void SkinAppliedUnskinned(const TMessage& message);
  void AfterMdiChildActivation();
  void SkinnedWindowProc(TMessage& message);
  void WindowCreated(TMessage& message);
  void SkinAppliedSkinned();
  void SkinChangedSkinned();

  // ---- skinned path of the window method (ProviderWindowProc.cpp)
  // Skin commands of the skinned path; any other sub-command ends here.
  void SkinnedCommand(TMessage& message);
  // The rows that pass the message on first and follow it up.
  void AfterPassingOn(const TMessage& message);
  bool FormCreating() const;
  bool FormShowing() const;
  bool FormIsMdiChild() const;
  bool IsMaximizedMdiChild() const;
  bool ManagerDesigning() const;
  // The form's window; null before it is made.
  HWND FormWindow() const;
  bool ComplexFormBackground() const;
  void AdaptControlAsked(const TMessage& message);
  void RedrawAfterScroll();
  void RepaintAfterSkinChange();
  void MdiChildActivated();
  void RepaintOtherMdiChildren();
  void Activated(TMessage& message);
  void WindowShowing(TMessage& message);
  void NonClientActivated(TMessage& message);
  void TakeOverActiveLook(const TMessage& message);
  void ActivatedMdiChildRepaintsFrame();
  void NonClientActivatedFinish();
  void FinishCreationActivation();
  void ShowingChanged(TMessage& message);
  const class TSkFormAnimation* ShowAnimation() const;
  void RunShowAnimation(int time);
  // Passes the message on while covering's cover lies over its form.
  void PassOnUnderCover(TSkinProvider& covering, TMessage& message);
  void CaptionTextChanging(TMessage& message);
  void CaptionHitTested(TMessage& message);
  void CaptionRightClicked(TMessage& message);
  void NonClientPaintAsked(TMessage& message);
  void CaptionDoubleClicked(TMessage& message);
  void CacheFreezeAsked(TMessage& message);
  void SizeChanged(TMessage& message);
  void MaximizedChildRepaintsFrame();
  void InvalidateGripAfterResize(const TRect& last, const TRect& client, bool grew, bool shrank);
  void InvalidateRightCornersAfterResize(const TRect& last);
  void ColorChanged(TMessage& message);
  void VisibilityChanged(const TMessage& message);
  void ControlListChanged(TMessage& message);
  void ChildNotified(TMessage& message);
  void MenuItemMeasured(const TMessage& message);

  // ---- mouse buttons on the frame and system commands (ProviderMouse.cpp)
  void NonClientPressed(TMessage& message);
  void IconPressed();
  // WM_NCLBUTTONUP and WM_LBUTTONUP, each hit-tested at its point.
  void ButtonReleased(TMessage& message);
  // False when the release is to be passed on; atScreen holds the code and the screen point.
  bool CaptionButtonReleased(int code, const TMessage& atScreen);
  bool MinimizeReleased(bool pressed, TPoint formPoint);
  bool MaximizeReleased(bool pressed);
  void ChildButtonReleased(int code, bool pressed);
  void SystemCommand(TMessage& message);
  // ---- Provider MDI support (ProviderMdi.cpp)
  // WM_SYSCOMMAND of an MDI child after the steps every form takes.
  void MdiChildSystemCommand(TMessage& message);
  void MdiChildMinimize(TMessage& message, bool refresh);
  void MdiChildMaximize(TMessage& message);
  void MdiChildClose(TMessage& message, bool refresh);
  void MdiChildRestore(TMessage& message, bool refresh);
  void RestoreOtherMdiChildren();
  // WM_ENTERMENULOOP and WM_EXITMENULOOP.
  void MenuLoopEntered(TMessage& message);
  void MenuLoopExited(TMessage& message);
  void ShowMdiIcons();
  // ---- end of provider MDI support
  void Minimized();
  void MaximizedOrRestored(bool restored);
  void ShowSystemMenuBelowIcon();
  void SendCommandToForm(WPARAM command);

  // ---- non-client painting's own steps (NonClientPainting.cpp)
  void PaintWholeCache();
  void PaintFrameIntoCache();
  void PaintFormIntoCache(TBitmap& cache);
  // The caption's section: TitleSkin, else "FORMTITLE"; -1 when the skin lacks it.
  int TitleSectionIndex() const;
  void PaintTitleBand(int right);
  void PaintTitleBar(int right);
  void DrawCaptionText(int top, int right);
  void PaintMenuLine();
  void PaintMdiArea();
  void CopyEdgeBands(HDC dc);
  void CopyBorderUnderGrip(TBitmap& picture);
  void PaintCover();

  // ---- caption buttons' own steps (CaptionButtons.cpp)
  // The record of a system, child or user button code; null for others.
  TCaptionButtonData* ButtonRecord(int code);
  // The user button of a code from HTUSERBUTTON on; null for others.
  TSkinTitleButton* UserButtonOfCode(int code) const;
  // Sets Rect.Left and the vertical place from Rect.Right, draws the mask's
  // image State into the cache (faded unless active and enabled).
  void PlaceCaptionButton(TCaptionButtonData& button, int mask, const TSkinTitleButton* item, bool enabled);
  // The user button's glyph centred in its rectangle in the cache; offset while pressed.
  void DrawUserGlyph(const TSkinTitleButton& item, int offset);
  // Draws the mask image of a button's state into the cache at its place.
  void DrawButtonMask(const TCaptionButtonData& button, int mask, bool faded);
  // "BICONNORM" (or another restore mask) of "GLOBALINFO", else of the form section.
  int GlobalOrFormMask(const char* name) const;
  // The mask a button is drawn with now (the restore glyph on a maximized
  // form's maximize button...) and whether it is enabled.
  int CurrentButtonMask(int code) const;
  bool CaptionButtonEnabled(int code) const;
  // The hit code in the caption band at x (HTCAPTION where no enabled button lies).
  int CaptionBandCode(int x);
  // Below the caption: the grip, then the maximized MDI child's buttons; 0 for none.
  int CodeBelowCaption(TPoint p);
  void LayoutChildButtons();

  // ---- client painting's own steps (ClientPainting.cpp)
  // The skinned window method's handlers of WM_PAINT, WM_ERASEBKGND and WM_PRINT.
  void PaintMessage(TMessage& message);
  void EraseBackgroundMessage(TMessage& message);
  void PrintMessage(TMessage& message);
  void PaintChildAlone(class TDeviceContext* dc, TControl* wanted);
  void CutChildCache();

  TForm* hostForm_ = nullptr;
  // The same form seen as a component: still asked while the form's own parts are being destroyed.
  TComponent* hostComponent_ = nullptr;
  std::unique_ptr<TSkinCommonData> skinData_;
  TAlignment captionAlignment_ = taLeftJustify;
  std::string menuLineSkin_;
  bool showAppIcon_ = true;
  std::unique_ptr<TSkinTitleButtons> titleButtons_;
  std::unique_ptr<TSkinTitleIcon> titleIcon_;
  std::string titleSkin_;
  bool useGlobalColor_ = true;
  bool tookOwnFrame_ = false;
};

// Process-wide state of the providers (the MDI frame's provider is
// MdiMainProvider of the skinnable menus).
extern TSkinProvider* ActiveChildProvider;  // of the active MDI child
extern bool ButtonPressed;                  // a caption button is held down
extern bool MaximizeNewChild;               // a new MDI child comes up maximized
extern bool UseDwmFrames;
// ---- Provider MDI support (ProviderMdi.cpp)
// While a menu loop runs on the MDI frame with a maximized child: a strip
// of the frame's menu line over the place where the menu tracking draws
// the standard MDI buttons, so the skinned ones stay in view.
extern TForm* MdiIconsForm;
void FreeMdiIconsForm();
// ---- end of provider MDI support
// Puts the shared state back as at start (the MDI frame's provider is the menus').
void ResetProviderGlobals();
