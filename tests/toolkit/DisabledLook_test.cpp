// Every control kind draws its disabled state with grey text (clGrayText),
// whether the toolkit draws it or a Qt widget realises it, when it is
// disabled itself and when a parent of it is.
#include <functional>

#include "tests/toolkit/FormFixture.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/ColorBox.h"
#include "toolkit/controls/ComboBox.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/GroupBox.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/ListBox.h"
#include "toolkit/controls/RichEdit.h"
#include "toolkit/controls/TreeView.h"

namespace {

// Makes the control on the parent, showing "Wide Text".
struct TKind {
  const char* Name;
  // The parent passed in becomes both owner and parent of the new control. The caller deletes the
  // control once it has been measured.
  std::function<TControl*(TWinControl* parent)> Make;
};

template <class Control>
Control* On(TWinControl* parent) {
  auto* control = new Control(parent);
  control->SetParent(parent);
  return control;
}

template <class Control>
Control* WithCaption(TWinControl* parent) {
  Control* control = On<Control>(parent);
  control->SetCaption("Wide Text");
  return control;
}

// The item is added before it is chosen, since index 0 exists only once the list has an entry. The
// chosen item is the text the closed box shows.
TControl* ChosenItem(TCustomComboBox* combo) {
  combo->HandleNeeded();
  combo->Items().Add("Wide Text");
  combo->SetItemIndex(0);
  return combo;
}

// The handler changes the style of the canvas font and not its colour, so the grey that the tests
// count has to come from the toolkit even while an owner handler takes part in the drawing.
TControl* DrawnTree(TWinControl* parent) {
  auto* tree = On<TTreeView>(parent);
  tree->HandleNeeded();
  tree->Items().AddChild(nullptr, "Wide Text");
  // Drawn by its owner with a font of its own, as the New Variable dialog's type tree.
  tree->OnCustomDrawItem = [tree](TObject*, TTreeNode*, TCustomDrawState, bool&) {
    tree->Canvas().Font().SetStyle(fsBold);
  };
  return tree;
}

const TKind Kinds[] = {
    {"label", &WithCaption<TLabel>},
    {"group box", &WithCaption<TGroupBox>},
    {"button", &WithCaption<TButton>},
    {"check box", &WithCaption<TCheckBox>},
    {"radio button", &WithCaption<TRadioButton>},
    {"edit",
     [](TWinControl* parent) {
       auto* edit = On<TEdit>(parent);
       edit->SetText("Wide Text");
       return edit;
     }},
    {"drop-down list",
     [](TWinControl* parent) {
       auto* combo = On<TComboBox>(parent);
       combo->SetStyle(csDropDownList);
       return ChosenItem(combo);
     }},
    {"colour box",
     [](TWinControl* parent) {
       auto* box = On<TColorBox>(parent);
       box->SetStyle(cbStandardColors | cbPrettyNames);
       box->HandleNeeded();
       // Black is not clGrayText, so a swatch filled with it adds nothing to the grey count.
       box->SetSelected(clBlack);
       return box;
     }},
    {"rich edit with coloured text",
     [](TWinControl* parent) {
       auto* edit = On<TRichEdit>(parent);
       edit->SetText("Wide Text");
       edit->SelectAll();
       // The red belongs to the text itself, not to the control's font, so the disabled look has
       // to win over a colour stored in the content.
       edit->SelAttributes().SetColor(clRed);
       edit->SetSelStart(0);
       return edit;
     }},
    {"list box",
     [](TWinControl* parent) {
       auto* list = On<TListBox>(parent);
       list->HandleNeeded();
       list->Items().Add("Wide Text");
       return list;
     }},
    {"tree view", &DrawnTree},
};

class DisabledLookTest : public FormFixture {
protected:
  // The control on the form (or on a group box of its own), at a place of its own.
  TControl* Place(const TKind& kind, TWinControl* parent) {
    TControl* control = kind.Make(parent);
    control->SetBounds(10, 20, 160, 60);
    return control;
  }
  // Counts pixels of exactly the grey text colour inside the control's rectangle in a fresh
  // picture of the whole form. The corner is first turned into form coordinates, because in a
  // group box Left and Top count from the group.
  int GreyInk(TControl& control) {
    const TPoint at = InForm(control, {0, 0});
    return CountPixels(*Render(), Bounds(at.X, at.Y, control.Width(), control.Height()), ColorToRGB(clGrayText));
  }
};

TEST_F(DisabledLookTest, EachKindDrawsItsTextGreyWhenDisabled) {
  for (const TKind& kind : Kinds) {
    TControl* control = Place(kind, form);
    // Frames and other parts may hold this grey already, so the enabled picture gives the base
    // count: with 15 such pixels, the disabled picture needs at least 36.
    const int enabledGrey = GreyInk(*control);
    control->SetEnabled(false);
    EXPECT_GT(GreyInk(*control), enabledGrey + 20) << kind.Name;
    delete control;
  }
}

TEST_F(DisabledLookTest, EachKindLooksDisabledInADisabledParent) {
  for (const TKind& kind : Kinds) {
    auto* group = new TGroupBox(form);
    group->SetParent(form);
    group->SetBounds(20, 20, 300, 150);
    TControl* control = Place(kind, group);
    const int enabledGrey = GreyInk(*control);
    // The group alone is disabled; the control's own SetEnabled is not called, so its grey must
    // come from the parent's state.
    group->SetEnabled(false);
    EXPECT_GT(GreyInk(*control), enabledGrey + 20) << kind.Name;
    group->SetEnabled(true);
    EXPECT_EQ(GreyInk(*control), enabledGrey) << kind.Name << " enabled again";
    // The control goes before the group, which is its owner as well as its parent: an owner frees
    // what it owns, so the other order would delete the control twice.
    delete control;
    delete group;
  }
}

TEST_F(DisabledLookTest, AControlDisabledBeforeItsWindowIsMadeLooksDisabled) {
  auto* box = new TCheckBox(form);
  // Disabling comes before SetParent, so the state must be carried into the window made later.
  // There is no enabled picture to compare with, hence the plain limit of 20.
  box->SetEnabled(false);
  box->SetParent(form);
  box->SetCaption("Wide Text");
  box->SetBounds(10, 20, 160, 60);
  EXPECT_GT(GreyInk(*box), 20);
}

}  // namespace
