// The New Variable dialog: its types, the check of the name as it is
// typed, its two modes and its double click.

#include "runtime/Params.h"
#include "tests/shell/WorkFormFixture.h"
#include "toolkit/win/Styles.h"

namespace {

// Drives the dialog in two ways: ShowDialog leaves it open without a modal loop, for tests that
// look at it between keys, while the double-click test needs ShowModal for its result.
class AddVarDlgTest : public WorkFormTest {
protected:
  // The dialog shown without its modal loop, so that its looks can be read between keys.
  void ShowDialog(bool nameOnly) {
    // The mode is set before Show, so a test that switches modes hides the dialog and shows it
    // again.
    dialog->NameOnly = nameOnly;
    dialog->Show();
    ProcessEverything();
  }
  // Clears the edit and then sends real keys, so the name is checked as it grows. An empty name
  // types nothing and leaves the edit blank. The tests read the state of OK after the Idle at the
  // end.
  void TypeName(const std::string& name) {
    dialog->NameEdit->SetText("");
    SynthesizeTyping(dialog->Handle(), name);
    Idle();
  }
  bool Red() { return dialog->NameEdit->Font().Color() == clRed; }
  // How many pixels of the colour the type tree shows.
  int TreePixels(TColor color) {
    // Both rectangles come in screen coordinates, but the picture starts at the dialog's corner. A
    // tree at 130 in a dialog at 100 is therefore counted from 30. ColorToRGB turns system colours
    // such as clBtnFace into the values that pixels hold.
    TRect tree;
    GetWindowRect(dialog->KindTree->Handle(), tree);
    TRect window;
    GetWindowRect(dialog->Handle(), window);
    OffsetRect(tree, -window.Left, -window.Top);
    return CountPixels(*RenderWindow(dialog->Handle()), tree, ColorToRGB(color));
  }
  // The groups are the top-level nodes; stepping by sibling never goes down into their types.
  std::vector<std::string> Groups() {
    std::vector<std::string> groups;
    for (TTreeNode* node = dialog->KindTree->Items().GetFirstNode(); node; node = node->getNextSibling())
      groups.push_back(node->Text());
    return groups;
  }
  // An unknown group gives an empty list, so a missing group fails the comparison instead of
  // crashing.
  std::vector<std::string> TypesOf(const std::string& group) {
    std::vector<std::string> types;
    for (TTreeNode* node = dialog->KindTree->Items().GetFirstNode(); node; node = node->getNextSibling())
      if (node->Text() == group)
        for (TTreeNode* type = node->getFirstChild(); type; type = type->getNextSibling())
          types.push_back(type->Text());
    return types;
  }
  void DoubleClick(TTreeNode* node) {
    // The middle of the node's text is in client coordinates. It goes to the screen and back to
    // the window's own corner, because the synthetic mouse counts from there and a border would
    // shift it.
    const TRect row = node->DisplayRect(true);
    TPoint point{(row.Left + row.Right) / 2, (row.Top + row.Bottom) / 2};
    ClientToScreen(dialog->KindTree->Handle(), point);
    TRect window;
    GetWindowRect(dialog->KindTree->Handle(), window);
    // As the desktop delivers it: a click, then the second press as a double click.
    for (TSyntheticMouse action : {TSyntheticMouse::Press, TSyntheticMouse::Release, TSyntheticMouse::DoubleClick,
                                   TSyntheticMouse::Release})
      SynthesizeMouse(dialog->KindTree->Handle(), {point.X - window.Left, point.Y - window.Top}, action,
                      TInputButton::Left);
    ProcessEverything();
  }
};

TEST_F(AddVarDlgTest, TheTypesComeGroupedInTheEnginesOrder) {
  Open();
  LoadLibrary("shapes.tarn", ShapesLibrary);
  EXPECT_EQ(dialog->Caption(), " New Variable");
  EXPECT_EQ(Groups(), (std::vector<std::string>{"Fundamental Types", "Array Types", "Record Types",
                                                "Enumerated Types", "Set Types"}));
  const std::vector<std::string> fundamental = TypesOf("Fundamental Types");
  for (const char* type : {"Integer", "Char", "Real", "Boolean", "String"})
    EXPECT_NE(std::find(fundamental.begin(), fundamental.end(), type), fundamental.end()) << type;
  // Enumerations and records are compared whole, so a built-in type that slipped in would fail.
  // The fundamental and array types are only searched for, which leaves room for others.
  EXPECT_EQ(TypesOf("Enumerated Types"), std::vector<std::string>{"TShade"}) << "no built-in enumeration";
  EXPECT_EQ(TypesOf("Record Types"), std::vector<std::string>{"TPoint"}) << "no built-in record (TPlotStyle)";
  const std::vector<std::string> arrays = TypesOf("Array Types");
  for (const char* type : {"Vector", "Matrix", "TPoints"})
    EXPECT_NE(std::find(arrays.begin(), arrays.end(), type), arrays.end()) << type;
}

TEST_F(AddVarDlgTest, ANameInUseOrMalformedIsRedAndKeepsOKDisabled) {
  Open();
  ShowDialog(false);
  // With a type already selected, the name alone decides whether OK is enabled.
  dialog->KindTree->SetSelected(KindNode("Integer"));
  TypeName("w");
  EXPECT_FALSE(Red());
  EXPECT_TRUE(dialog->actOK->Enabled());
  EXPECT_TRUE(dialog->Button1->Enabled());
  Enter("ans");
  // Names fail here for different reasons: ans in either case, a reserved word, type names, a
  // leading digit and no text at all.
  for (const char* name : {"ans", "ANS", "begin", "Integer", "1x", "", "Real"}) {
    TypeName(name);
    EXPECT_TRUE(Red()) << name;
    EXPECT_FALSE(dialog->actOK->Enabled()) << name;
  }
  TypeName("w");
  // The name is valid again, so only the selected group can hold OK back.
  dialog->KindTree->SetSelected(dialog->KindTree->Items().GetFirstNode());
  Idle();
  EXPECT_FALSE(dialog->actOK->Enabled()) << "a group is no type";
}

TEST_F(AddVarDlgTest, NameOnlyModeDisablesTheTypes) {
  Open();
  ShowDialog(true);
  EXPECT_FALSE(dialog->KindTree->Enabled());
  EXPECT_EQ(dialog->KindTree->Color(), clBtnFace);
  // Text and lines also cover part of the tree, so the two backgrounds are compared by which
  // covers more, not by exact counts.
  EXPECT_GT(TreePixels(clBtnFace), TreePixels(clWindow)) << "the button face behind the types";
  EXPECT_GT(TreePixels(clGrayText), 50) << "grey type names";
  EXPECT_EQ(TreePixels(clWindowText), 0) << "no black type names";
  dialog->KindTree->SetSelected(nullptr);
  TypeName("w");
  EXPECT_TRUE(dialog->actOK->Enabled()) << "no type needed";
  dialog->Hide();
  ShowDialog(false);
  EXPECT_TRUE(dialog->KindTree->Enabled());
  EXPECT_EQ(dialog->KindTree->Color(), clWindow);
  EXPECT_GT(TreePixels(clWindow), TreePixels(clBtnFace));
  EXPECT_GT(TreePixels(clWindowText), 50) << "black type names";
}

TEST_F(AddVarDlgTest, SetVarNameKeepsATextOfOtherCase) {
  Open();
  dialog->NameEdit->SetText("x");
  // The new name differs from the text only in case, so the text stays; y is another name and
  // replaces it.
  dialog->SetVarName("X");
  EXPECT_EQ(dialog->GetVarName(), "x");
  dialog->SetVarName("y");
  EXPECT_EQ(dialog->GetVarName(), "y");
}

TEST_F(AddVarDlgTest, ADoubleClickOnATypeAcceptsAndOnAGroupOnlyToggles) {
  Open();
  dialog->NameOnly = false;
  dialog->NameEdit->SetText("w");
  TTreeNode* group = dialog->KindTree->Items().GetFirstNode();
  // Starts as true, so the check below also fails if the steps never run.
  bool expandedAfter = true;
  TModalResult groupResult = mrNone;
  // Set up before ShowModal, which does not return until the dialog closes; the steps run from
  // inside its loop.
  const TRunWhen shown([this] { return dialog->Showing(); }, [&] {
    dialog->KindTree->SetSelected(group);
    DoubleClick(group);
    expandedAfter = group->Expanded();
    groupResult = dialog->ModalResult();
    // The double click closed the group, and Integer has no row to click until it is open again.
    // The false opens this level only.
    group->Expand(false);
    ProcessEverything();
    TTreeNode* integer = KindNode("Integer");
    dialog->KindTree->SetSelected(integer);
    DoubleClick(integer);
    // If the double click did not accept, cancelling lets ShowModal return, and the test fails
    // instead of hanging.
    if (dialog->ModalResult() == mrNone) dialog->SetModalResult(mrCancel);
  });
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  EXPECT_FALSE(expandedAfter) << "the group closed";
  EXPECT_EQ(groupResult, mrNone);
  EXPECT_EQ(dialog->SelectedKind(), BaseKind(kcInteger));
}

TEST_F(AddVarDlgTest, WithWinsInTaskTheWorkspaceOwnsTheDialog) {
  // Set before Open, so that the setting is in force when the windows are made.
  Params.WinsInTask = true;
  Open();
  EXPECT_EQ(GetWindow(dialog->Handle(), GW_OWNER), work->Handle());
  EXPECT_TRUE(GetWindowLongPtr(dialog->Handle(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
}

TEST_F(AddVarDlgTest, HelpOpensTheDialogsPage) {
  Open();
  dialog->Button3->Click();
  EXPECT_EQ(help.Pages, std::vector<std::string>{HelpFolder() + "a1_02_12.htm"});
}

}  // namespace
