// The editor settings dialog, opened from the program editor's Edit menu
// and driven by keys and clicks while it shows modally.

#include "shell/EdSettsForm.h"

#include <algorithm>
#include <string>
#include <vector>

#include "console/SrcEdit.h"
#include "runtime/Params.h"
#include "tests/shell/SettingsFixture.h"
#include "toolkit/controls/PageControl.h"
#include "toolkit/win/Window.h"

namespace {

// The entries of the scheme box in their order, used directly as item indices; a scheme inserted
// in the box shifts those after it here too.
enum { NoHighlight, Custom, Default, Classic, Midnight, Blues, Soft };

// Tests start the editor and pass their steps to InEditorSettings, which run while the dialog is
// modal. The steps must end with Ok or Cancel or another way of closing it; what the dialog left
// behind is checked afterwards.
class EdSettsFormTest : public SettingsTest {
protected:
  void StartWithEditor() {
    StartAll();
    ShowEditor();
  }
  void ShowColours() {
    // The colour controls take real clicks and keys, so their page has to be in front before a
    // test uses them.
    edSetts->PageControl->SetActivePage(edSetts->ColoursPage);
    ProcessEverything();
  }
  void Ok() { ClickButton(*edSetts->OKButton); }
  void Cancel() { ClickButton(*edSetts->CancelButton); }
  // The attributes the dialog works on. They are separate from editor->Syntax, which must not
  // change before OK, so tests compare the two.
  TSymAttrs& PreviewAttrs() { return edSetts->Syntax->Attrs(); }
  // The cast is unchecked: it relies on each page of the editor being a TSrcTab.
  std::vector<TTarnEditor*> TabEditors() {
    std::vector<TTarnEditor*> editors;
    for (int i = 0; i < editor->PageControl->PageCount(); ++i)
      editors.push_back(static_cast<TSrcTab*>(editor->PageControl->Pages(i))->Edit()->Editor());
    return editors;
  }
};

TEST_F(EdSettsFormTest, TheGutterWidthShowsItsNearestEntryAndEnableGivesTheChosenOne) {
  struct TCase {
    int Stored;
    bool Enabled;
    const char* Shown;
  };
  // Width 0 means no gutter, and the box then offers 48. A width of 20 shows as 16, its nearest
  // entry, and 200 as 80.
  for (const TCase& loaded : {TCase{0, false, " 48"}, TCase{20, true, " 16"}, TCase{200, true, " 80"}}) {
    // The form is still null in the first round; later rounds restart, so that no dialog state
    // carries over from the width before.
    form ? RestartAll() : StartAll();
    ShowEditor();
    // Stored before the dialog opens, since the expectations concern what it shows at opening.
    editor->Setts.GutterWidth = loaded.Stored;
    InEditorSettings([&] {
      EXPECT_EQ(edSetts->chkGutter->Checked(), loaded.Enabled) << loaded.Stored;
      EXPECT_EQ(edSetts->cmbGutWidth->Text(), loaded.Shown) << loaded.Stored;
      EXPECT_EQ(edSetts->cmbGutWidth->Enabled(), loaded.Enabled);
      EXPECT_EQ(edSetts->clbGutter->Enabled(), loaded.Enabled);
      EXPECT_EQ(edSetts->chkGutLines->Enabled(), loaded.Enabled);
      EXPECT_EQ(edSetts->Preview->GutterWidth(), loaded.Stored) << "kept until a width is chosen";
      if (!loaded.Enabled) {
        // Enabling the gutter takes the entry the box already shows, 48; choosing entry 1 then
        // makes it 16.
        Toggle(*edSetts->chkGutter);
        EXPECT_EQ(edSetts->Preview->GutterWidth(), 48);
        EXPECT_TRUE(edSetts->cmbGutWidth->Enabled());
        Choose(*edSetts->cmbGutWidth, 1);
        EXPECT_EQ(edSetts->Preview->GutterWidth(), 16);
      }
      Ok();
    });
    // Widths 20 and 200 survive OK although the box showed 16 and 80, because no entry was chosen.
    // Only the case that began at 0 ends with 16.
    EXPECT_EQ(editor->Setts.GutterWidth, loaded.Enabled ? loaded.Stored : 16);
  }
}

TEST_F(EdSettsFormTest, BluesGivesEveryTabItsLook) {
  StartWithEditor();
  // The two tabs exist before the dialog opens, so the new look has to reach editors that are
  // already open.
  Key('N', Ctrl);
  Key('N', Ctrl);
  InEditorSettings([&] {
    EXPECT_EQ(edSetts->Caption(), "Editor Settings");
    EXPECT_EQ(edSetts->cmbScheme->Text(), " Default") << "the scheme a first opening shows";
    ShowColours();
    Choose(*edSetts->cmbScheme, Blues);
    EXPECT_EQ(edSetts->clbEditor->Selected(), clSkyBlue);
    Ok();
  });
  const TSymAttrs& attrs = editor->Syntax->Attrs();
  EXPECT_EQ(attrs.GetAttr(skText).Color, clNavy);
  EXPECT_EQ(attrs.GetAttr(skReserved).Color, clBlue);
  EXPECT_EQ(attrs.GetAttr(skReserved).Styles, fsBold);
  EXPECT_EQ(attrs.GetAttr(skComment).Color, clGray);
  EXPECT_EQ(attrs.GetAttr(skComment).Styles, fsItalic);
  EXPECT_EQ(attrs.GetAttr(skBinary).Color, clGreen) << "with the hex numbers";
  EXPECT_EQ(attrs.GetAttr(skGutter).Color, clGray) << "the gutter text stays";
  ASSERT_EQ(TabEditors().size(), 2u);
  for (TTarnEditor* tab : TabEditors()) EXPECT_EQ(tab->Color(), TColor(0xF0CAA6));
  // A second opening shows whether the scheme is remembered by name, apart from the colours it
  // set.
  InEditorSettings([&] {
    EXPECT_EQ(edSetts->cmbScheme->Text(), " Blues") << "the last choice stays";
    Cancel();
  });
}

TEST_F(EdSettsFormTest, AnElementsColourMakesTheSchemeCustomTheGutterColourDoesNot) {
  StartWithEditor();
  InEditorSettings([&] {
    ShowColours();
    Choose(*edSetts->cmbScheme, Midnight);
    EXPECT_EQ(edSetts->Preview->Color(), clBlack);
    // The gutter colour is no part of a scheme, so the box must stay at Midnight, whereas the
    // element's colour below turns it to Custom.
    ChooseColour(*edSetts->clbGutter, clSilver);
    EXPECT_EQ(edSetts->Preview->GutterColor(), clSilver);
    EXPECT_EQ(edSetts->cmbScheme->ItemIndex(), Midnight);
    // The rows of the element list follow the symbol kinds, so a kind's constant serves as its
    // row.
    ClickItem(*edSetts->lsbElement, skString);
    EXPECT_EQ(edSetts->clbElement->Selected(), clYellow);
    ChooseColour(*edSetts->clbElement, clRed);
    EXPECT_EQ(PreviewAttrs().GetAttr(skString).Color, clRed);
    EXPECT_EQ(edSetts->cmbScheme->Text(), " Custom");

    // Going back to a named scheme first makes the next step meaningful: the box has to leave
    // Classic for Custom again, this time because of a style and not a colour.
    Choose(*edSetts->cmbScheme, Classic);
    ClickItem(*edSetts->lsbElement, skComment);
    Toggle(*edSetts->chkItalic);
    EXPECT_EQ(PreviewAttrs().GetAttr(skComment).Styles, fsItalic);
    EXPECT_EQ(edSetts->cmbScheme->ItemIndex(), Custom);

    Choose(*edSetts->cmbScheme, NoHighlight);
    for (int kind = 0; kind < SymKindCount; ++kind) {
      EXPECT_EQ(PreviewAttrs().GetAttr(kind).Color, clBlack) << kind;
      EXPECT_EQ(PreviewAttrs().GetAttr(kind).Styles, 0) << kind;
    }
    // The preview and the colour box part here: the preview turns to the window colour while the
    // box stays navy. Choosing Default brings both to clWindow.
    EXPECT_EQ(edSetts->Preview->Color(), clWindow);
    EXPECT_EQ(edSetts->clbEditor->Selected(), clNavy) << "the editor colour box left as it was";
    Choose(*edSetts->cmbScheme, Default);
    EXPECT_EQ(PreviewAttrs().GetAttr(skReserved).Styles, fsBold);
    EXPECT_EQ(PreviewAttrs().GetAttr(skFunc).Color, clNavy);
    EXPECT_EQ(edSetts->clbEditor->Selected(), clWindow);
    ChooseColour(*edSetts->clbEditor, clCream);
    EXPECT_EQ(edSetts->Preview->Color(), clCream);
    EXPECT_EQ(edSetts->cmbScheme->ItemIndex(), Custom);
    Cancel();
  });
  // Every choice above went to the dialog's own attributes, so after Cancel the editor still has
  // its black reserved words.
  EXPECT_EQ(editor->Syntax->Attrs().GetAttr(skReserved).Color, clBlack) << "cancelled";
}

TEST_F(EdSettsFormTest, ExecutionTimeOffIsTakenAtOkOnly) {
  // Set both in memory and in the stored settings, so that the option is on whichever of them the
  // start goes by.
  Params.ExecTime = true;
  Store("PARAMS", "ExecTime", "1");
  StartWithEditor();
  Key('N', Ctrl);
  // Runs the program and counts its timing lines; each match adds 1. A second run is expected to
  // give 1 and not 2, so the console must hold the latest run only.
  const auto timeLines = [&] {
    Key(VK_F9);
    int count = 0;
    for (const TShownLine& line : EditorConsole()) count += line.Text.starts_with("Execution time : ");
    return count;
  };
  EXPECT_EQ(timeLines(), 1);
  // Cancel has to come first: it leaves the option on, which the check at the start of the second
  // round needs. OK then turns it off for good.
  for (const bool confirm : {false, true}) {
    InEditorSettings([&] {
      EXPECT_TRUE(edSetts->chkExectime->Checked());
      Toggle(*edSetts->chkExectime);
      confirm ? Ok() : Cancel();
    });
    EXPECT_EQ(Params.ExecTime, !confirm);
    EXPECT_EQ(timeLines(), confirm ? 0 : 1);
  }
}

TEST_F(EdSettsFormTest, SaveAutomaticallyGreysPromptUserWhichKeepsItsState) {
  StartWithEditor();
  InEditorSettings([&] {
    EXPECT_TRUE(edSetts->chkPrompt->Checked());
    EXPECT_TRUE(edSetts->chkPrompt->Enabled());
    // Greying must not clear the tick: SavePrompt is still true after OK, ready for when automatic
    // saving is turned off.
    Toggle(*edSetts->chkSaveAuto);
    EXPECT_FALSE(edSetts->chkPrompt->Enabled());
    EXPECT_TRUE(edSetts->chkPrompt->Checked());
    Ok();
  });
  EXPECT_TRUE(editor->Setts.SaveAuto);
  EXPECT_TRUE(editor->Setts.SavePrompt);
  InEditorSettings([&] {
    EXPECT_FALSE(edSetts->chkPrompt->Enabled()) << "greyed from the start";
    Cancel();
  });
}

TEST_F(EdSettsFormTest, OpeningListsTheFourteenElementsAndHelpShowsItsPage) {
  StartWithEditor();
  InEditorSettings([&] {
    ShowColours();
    // Asserted, because reading entries 0 and 13 makes sense only if the list is complete.
    ASSERT_EQ(edSetts->lsbElement->Items().Count(), SymKindCount);
    EXPECT_EQ(edSetts->lsbElement->Items().Strings(0), " Plain text");
    EXPECT_EQ(edSetts->lsbElement->Items().Strings(13), " Gutter text");
    EXPECT_EQ(edSetts->lsbElement->ItemIndex(), 0);
    EXPECT_EQ(edSetts->Preview->Lines().Count(), 11);
    EXPECT_TRUE(edSetts->Preview->ReadOnly());
    ClickButton(*edSetts->HelpButton);
    Cancel();
  });
  EXPECT_EQ(help.Pages, std::vector<std::string>{HelpFolder() + "a1_02_05.htm"});
}

// Ctrl+Tab gives the keys to the Colours page's first control; Tab goes
// round the page's stops and the buttons back to it, and Shift+Tab the
// other way, both past the preview, which shows no caret to tell that it
// holds the keys. Esc then closes the dialog as Cancel does.
TEST_F(EdSettsFormTest, TabGoesRoundTheColoursPagePastThePreviewAndEscCancels) {
  StartWithEditor();
  InEditorSettings([&] {
    // The flags after the text are the modifiers, Shift first and Ctrl second, so this is
    // Ctrl+Tab.
    SynthesizeKeyStroke(GetFocus(), VK_TAB, "", {false, true, false});
    ProcessEverything();
    const HWND start = edSetts->cmbScheme->Handle();
    ASSERT_EQ(GetFocus(), start);
    // Gives Esc something to discard: had Blues been taken, the reserved words would be blue at
    // the end.
    Choose(*edSetts->cmbScheme, Blues);
    for (const bool back : {false, true}) {
      std::vector<HWND> stops;
      // The key is pressed before the test for the start, since the round begins there. The limit
      // of 20 ends a round that never comes back, and the check below then reports it.
      do {
        SynthesizeKeyStroke(GetFocus(), VK_TAB, "", {back, false, false});
        ProcessEverything();
        stops.push_back(GetFocus());
      } while (stops.back() != start && stops.size() < 20);
      const std::string round = back ? "Shift+Tab" : "Tab";
      EXPECT_EQ(stops.back(), start) << round << " never came back to the scheme";
      EXPECT_EQ(std::ranges::count(stops, edSetts->Preview->Handle()), 0) << round << " stopped at the preview";
    }
    SynthesizeKeyStroke(GetFocus(), VK_ESCAPE, "\x1b");
    ProcessEverything();
  });
  EXPECT_EQ(editor->Syntax->Attrs().GetAttr(skReserved).Color, clBlack) << "Blues was not cancelled";
}

// A click gives the keys to the preview, which does nothing with Tab or
// Esc: Tab and Shift+Tab take them on to the stops after and before it,
// and Esc closes the dialog as Cancel does.
TEST_F(EdSettsFormTest, KeysClickedIntoThePreviewLeaveByTabAndEscCancels) {
  StartWithEditor();
  InEditorSettings([&] {
    ShowColours();
    TTarnEditor& preview = *edSetts->Preview;
    // Clicks anew for each key, because the Tab before has moved the focus away. A failed
    // assertion leaves only this lambda, not the test.
    const auto pressInPreview = [&](WORD key, const char* text, bool shift) {
      SynthesizeClick(preview.Handle(), {preview.ClientWidth() / 2, preview.ClientHeight() / 2});
      ProcessEverything();
      ASSERT_EQ(GetFocus(), preview.Handle()) << "the click gave the preview the keys";
      SynthesizeKeyStroke(preview.Handle(), key, text, {shift, false, false});
      ProcessEverything();
    };
    Choose(*edSetts->cmbScheme, Blues);
    pressInPreview(VK_TAB, "", false);
    EXPECT_EQ(GetFocus(), edSetts->OKButton->Handle()) << "Tab";
    pressInPreview(VK_TAB, "", true);
    EXPECT_EQ(GetFocus(), edSetts->clbGutter->Handle()) << "Shift+Tab";
    pressInPreview(VK_ESCAPE, "\x1b", false);
  });
  EXPECT_EQ(editor->Syntax->Attrs().GetAttr(skReserved).Color, clBlack) << "Blues was not cancelled";
}

TEST_F(EdSettsFormTest, TheMidnightPreviewShowsItsColoursAndTheGutterNumbers) {
  StartWithEditor();
  InEditorSettings([&] {
    ShowColours();
    Choose(*edSetts->cmbScheme, Midnight);
    TTarnEditor& preview = *edSetts->Preview;
    // Drawn while the dialog is still open, as the preview's handle is needed for it.
    const CountedPtr<TGdiBitmap> image = RenderWindow(preview.Handle());
    const int gutter = preview.GutterWidth();
    // Leaves out the gutter and a margin at the edges, so that only the text area is counted.
    const TRect text{gutter + 2, 2, preview.ClientWidth() - 20, preview.ClientHeight() - 20};
    // The background must fill more than half of the area, while the letters need only a few
    // pixels of their colour, which leaves room for differences between fonts.
    EXPECT_GT(CountPixels(*image, text, clBlack), text.Width() * text.Height() / 2) << "the black background";
    EXPECT_GT(CountPixels(*image, text, clAqua), 20) << "the reserved words";
    EXPECT_GT(CountPixels(*image, text, clWhite), 20) << "the names";
    // The strip left of the text, kept 2 pixels inside the gutter, so that neither its edge nor
    // the text adds to the count of grey.
    const TRect numbers{2, 2, gutter - 2, preview.ClientHeight() - 20};
    EXPECT_GT(CountPixels(*image, numbers, ColorToRGB(clGray)), 20) << "the gutter's numbers";
    Cancel();
  });
}

}  // namespace
