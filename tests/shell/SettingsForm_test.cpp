// The settings window: its colours, options, sounds and libraries pages,
// driven by keys and clicks while it shows modally over the main window.

#include "shell/SettingsForm.h"

#include <filesystem>
#include <fstream>

#include "console/Sounds.h"
#include "runtime/Help.h"
#include "shell/LibMan.h"
#include "tests/runtime/Packer.h"
#include "tests/shell/PageKeys.h"
#include "tests/shell/SettingsFixture.h"
#include "toolkit/controls/GroupBox.h"
#include "toolkit/controls/Menus.h"
#include "toolkit/controls/PageControl.h"
#include "toolkit/qt/Screenshot.h"
#include "toolkit/win/Styles.h"
#include "toolkit/win/Window.h"

namespace fs = std::filesystem;

namespace {

// The place of the scheme in cmbScheme, handed to Choose. The first test checks that this item
// reads " Deep blue", so a scheme added before it shifts this number.
constexpr int DeepBlue = 4;

// Adds to the shared fixture what these tests repeat: files in the program's libs folder, stored
// library lists, and readers that turn rows, cells and managers into plain strings to compare.
// What a test wants in place at start-up, it stores before StartAll. Checks after InSettings see
// the program once the window has closed, so each set of steps ends by closing it.
class SettingsFormTest : public SettingsTest {
protected:
  SettingsFormTest() { SetDocumentOpener(&opener); }
  // Runs before the opener member is destroyed and before the base destructor frees the windows,
  // so the pointer set in the constructor never outlives its object.
  ~SettingsFormTest() override { SetDocumentOpener(nullptr); }
  // Sets the page directly, without the keys, then lets the pending events run so that the next
  // click or focus change meets the page as shown.
  void ShowPage(TTabSheet* page) {
    settings->PageControl->SetActivePage(page);
    ProcessEverything();
  }
  void Ok() { ClickButton(*settings->OKButton); }
  std::vector<std::string> Rows(TCustomListBox& list) {
    std::vector<std::string> rows;
    for (int i = 0; i < list.Items().Count(); ++i) rows.push_back(list.Items().Strings(i));
    return rows;
  }
  // The text of the row's first cell after the caption. A row without cells gives "", the same as
  // an empty cell, so both read as no sound.
  std::string SoundCell(int row) {
    TStrings& cells = settings->lstSounds->Items().Item(row)->SubItems();
    return cells.Count() > 0 ? cells.Strings(0) : "";
  }
  // Writes the file under libs, making the folder when needed and replacing a file of the same
  // name. Binary mode keeps the bytes as given. The returned path is the one the tests later
  // compare with what the window and the manager hold.
  std::string Library(const std::string& name, const std::string& text = "") {
    const fs::path file = program.Path() / "libs" / name;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
  }
  std::string SourceLibrary(const std::string& name) {
    return Library(name + ".tarn", "library " + name + ";\nbegin end.");
  }
  std::string PackedLibrary(const std::string& name) {
    return Library(name + ".tarl", PackText("library " + name + ";\nbegin end.", PackedLibraryKey, PackedLibrarySeed));
  }
  // Call it before StartAll. The entries count from 1 while the vector counts from 0: two files
  // give a Count of 2, with files[0] under L_1_File and files[1] under L_2_File, each marked to
  // load.
  void StoreLibraries(const std::vector<std::string>& files) {
    Store("LIBS", "Count", std::to_string(files.size()));
    Store("LIBS", "Libraries", "1");
    for (size_t i = 0; i < files.size(); ++i) {
      Store("LIBS", "L_" + std::to_string(i + 1) + "_File", files[i]);
      Store("LIBS", "L_" + std::to_string(i + 1) + "_Load", "1");
    }
  }
  // File names in the manager's order. It serves both the list the settings window edits and the
  // one the main window holds, so a test can compare them before and after OK.
  std::vector<std::string> Files(const TLibMan& manager) {
    std::vector<std::string> files;
    for (int i = 0; i < manager.Count(); ++i) files.push_back(manager.GetItem(i).FileName);
    return files;
  }
  TDataDrawTree& PreviewTree() { return *settings->Preview->Tree; }
  TRecordedOpener opener;
  // Steps along the root nodes from the first, counting from 0, so PreviewLine(7) is the eighth
  // line. It gives null when there are fewer lines.
  PDataNode PreviewLine(int index) {
    PDataNode node = PreviewTree().FirstRootNodeRaw();
    for (int i = 0; node && i < index; ++i) node = PreviewTree().NextSiblingOf(node);
    return node;
  }
};

TEST_F(SettingsFormTest, DeepBlueCancelledLeavesTheConsoleAndConfirmedTurnsBothConsolesNavy) {
  StartAll();
  // Read before the window opens, as the value that a cancelled choice must leave in place.
  const TColor background = form->Console->GetBackColor();
  // The steps are handed over before F5 is pressed and run inside the modal loop. They may capture
  // locals by reference because the key press returns only once the window has closed.
  InSettings([&] {
    EXPECT_EQ(settings->ClientWidth(), 579);
    EXPECT_EQ(settings->ClientHeight(), 408);
    EXPECT_EQ(settings->PageControl->ActivePage(), settings->LibrariesPage) << "the first page shows first";
    EXPECT_EQ(settings->cmbScheme->Text(), " Custom ");
    KeyIn(*settings->PageControl, VK_RIGHT);
    EXPECT_EQ(settings->PageControl->ActivePage(), settings->ColoursPage);
    Choose(*settings->cmbScheme, DeepBlue);
    EXPECT_EQ(settings->cmbScheme->Text(), " Deep blue");
    EXPECT_EQ(settings->Preview->GetBackColor(), clNavy);
    EXPECT_EQ(settings->clbConsole->Selected(), clNavy) << "the controls show the scheme";
    // Escape with the keys still on the scheme box must cancel the whole window, not just leave
    // the box.
    KeyIn(*settings->cmbScheme, VK_ESCAPE, "\x1b");
  });
  EXPECT_FALSE(settings->Visible());
  EXPECT_EQ(form->Console->GetBackColor(), background);
  EXPECT_EQ(form->Syntax->Attrs().Integers().Color, clMaroon);

  InSettings([&] {
    // The scheme cancelled a moment ago must not linger: the same window object is shown again, so
    // it has to reload its controls and preview from the console.
    EXPECT_EQ(settings->cmbScheme->Text(), " Custom ") << "each showing starts from the console";
    EXPECT_EQ(settings->Preview->GetBackColor(), background);
    Choose(*settings->cmbScheme, DeepBlue);
    KeyIn(*settings->cmbScheme, VK_RETURN, "\r");
  });
  // The one OK has to reach the editor's console as well as the main one, though the window was
  // opened from the main window.
  for (TConsole* console : {form->Console, editor->Console}) {
    EXPECT_EQ(console->GetBackColor(), clNavy);
    EXPECT_EQ(console->LineAttrs.Errors.Color, clTeal);
    EXPECT_EQ(console->LineAttrs.Inputs.Text.Color, clCream);
  }
  EXPECT_EQ(form->Syntax->Attrs().Integers().Color, clYellow);
  EXPECT_EQ(form->CommandLine->Color(), clNavy) << "the command line takes the input look";
}

// Ctrl+Tab and Ctrl+Shift+Tab walk the pages of Settings and of the
// editor's settings, also with the keys on their buttons.
TEST_F(SettingsFormTest, CtrlTabWalksThePagesOfBothSettingsWindows) {
  StartAll();
  InSettings([&] {
    ExpectCtrlTabWalksThePages(*settings->PageControl, "Settings");
    for (TButton* button : {settings->OKButton, settings->CancelButton, settings->HelpButton})
      ExpectCtrlTabFromSwitchesThePage(*settings->PageControl, *button, "Settings, " + button->Caption());
    ClickButton(*settings->CancelButton);
  });
  // The editor's settings are reached through the editor's own menu, so its window is shown first.
  ShowEditor();
  InEditorSettings([&] {
    ExpectCtrlTabWalksThePages(*edSetts->PageControl, "Editor Settings");
    for (TButton* button : {edSetts->OKButton, edSetts->CancelButton, edSetts->HelpButton})
      ExpectCtrlTabFromSwitchesThePage(*edSetts->PageControl, *button, "Editor Settings, " + button->Caption());
    ClickButton(*edSetts->CancelButton);
  });
}

// The page Ctrl+Shift+Tab shows gives the keys to its first control,
// "Console window stay on top", before the page is painted; two Tabs take
// them on to Mantissa, and the box looks as it does without them: only
// one control shows the keys.
TEST_F(SettingsFormTest, TheControlAPageShownGaveTheKeysShowsNoCueOnceTheyLeave) {
  StartAll();
  InSettings([&] {
    TPageControl& pages = *settings->PageControl;
    // Puts the keys on OK first, so that turning to the page leaves them there and the picture
    // below is of a box that never had them.
    settings->OKButton->SetFocus();
    pages.SetActivePage(settings->OptionsPage);
    ProcessEverything();
    const TWindowPicture plain = GrabWindow(settings->chkOnTop->Handle());
    pages.SetActivePage(settings->LibrariesPage);
    settings->LibList->SetFocus();
    // Each stroke goes to whichever control holds the keys at that moment, so a run of calls
    // follows the focus as a user's typing would.
    const auto press = [](TInputModifiers modifiers) {
      SynthesizeKeyStroke(GetFocus(), VK_TAB, "", modifiers);
      ProcessEverything();
    };
    // The first two flags together make this Ctrl+Shift+Tab; the empty braces further down are a
    // plain Tab. Libraries is the first page, so stepping back from it wraps round to Options.
    press({true, true, false});
    // Without this the comparison at the end would prove nothing: the box must have held the keys
    // before it can be shown to have dropped its cue.
    ASSERT_EQ(GetFocus(), settings->chkOnTop->Handle());
    press({});
    press({});
    ASSERT_EQ(GetFocus(), settings->edtMan->Handle());
    EXPECT_EQ(GrabWindow(settings->chkOnTop->Handle()).Pixels, plain.Pixels);
    ClickButton(*settings->CancelButton);
  });
}

TEST_F(SettingsFormTest, ASyntaxStyleMakesTheSchemeCustomAndAColourDoesNot) {
  StartAll();
  InSettings([&] {
    ShowPage(settings->ColoursPage);
    Choose(*settings->cmbScheme, DeepBlue);
    // No look has been picked yet, so the colour goes to the one chosen when the window shows,
    // which the next check names as Outputs.
    ChooseColour(*settings->clbLine, clRed);
    EXPECT_EQ(settings->Preview->LineAttrs.Outputs.Color, clRed) << "Outputs, the first look, is chosen";
    // The token class serves as the row number, so the list's order has to follow the order of
    // these constants.
    ClickItem(*settings->lsbSyntax, skInteger);
    ChooseColour(*settings->clbElement, clBlue);
    EXPECT_EQ(settings->Syntax->Attrs().Integers().Color, clBlue);
    EXPECT_EQ(settings->cmbScheme->ItemIndex(), DeepBlue) << "colours keep the scheme";
    // Up to here two colours have changed and the scheme has stayed. Bold is the first change of
    // style, and it alone turns the scheme to Custom.
    Toggle(*settings->chkSynBold);
    EXPECT_EQ(settings->Syntax->Attrs().Integers().Styles, fsBold);
    EXPECT_EQ(settings->cmbScheme->Text(), " Custom ");
    Ok();
  });
  EXPECT_EQ(form->Syntax->Attrs().Integers().Color, clBlue);
  EXPECT_EQ(form->Syntax->Attrs().Integers().Styles, fsBold);
  EXPECT_EQ(form->Console->LineAttrs.Outputs.Color, clRed);
}

TEST_F(SettingsFormTest, EachLookEditReachesThePreviewAtOnce) {
  StartAll();
  InSettings([&] {
    ShowPage(settings->ColoursPage);
    // A reference into the preview's own attributes, so each check below reads what the controls
    // have just written, with no OK in between.
    TLineAttr& errors = settings->Preview->LineAttrs.Errors;
    // As with the token classes, the kind of line is used as the row number. Choosing it loads the
    // look's current values into the controls, the prefix among them.
    ClickItem(*settings->lsbElement, lkError);
    EXPECT_EQ(settings->edtPrefix->Text(), "  Error : ");
    TypeInto(*settings->edtPrefix, "E: ");
    ChooseColour(*settings->clbPrefix, clGreen);
    Toggle(*settings->chkPrefItalic);
    ChooseColour(*settings->clbText, clPurple);
    Toggle(*settings->chkTextBold);
    Toggle(*settings->chkShadow);
    Toggle(*settings->chkIcon);
    EXPECT_EQ(errors.PrefixStr, "E: ");
    EXPECT_EQ(errors.Prefix.Color, clGreen);
    // Only italic was toggled, so bold is what the prefix had from the start: a toggle must add
    // its own style and keep the others.
    EXPECT_EQ(errors.Prefix.Styles, fsBold | fsItalic);
    EXPECT_EQ(errors.Text.Color, clPurple);
    EXPECT_EQ(errors.Text.Styles, fsBold);
    EXPECT_TRUE(errors.Shadow);
    EXPECT_FALSE(errors.Icon);
    Toggle(*settings->chkSyntax);
    EXPECT_TRUE(errors.Syntax);
    EXPECT_FALSE(settings->grpText->Enabled()) << "the text's font is the tokens' then";
    // The console's colour and a look's line colour are separate settings. After black for the
    // console, the box for the line still shows the colour of the Errors look.
    ChooseColour(*settings->clbConsole, clBlack);
    EXPECT_EQ(settings->Preview->GetBackColor(), clBlack);
    EXPECT_EQ(settings->clbLine->Selected(), clWindow) << "the line colour stays the look's";
    KeyIn(*settings->cmbScheme, VK_ESCAPE, "\x1b");
  });
  EXPECT_EQ(form->Console->LineAttrs.Errors.PrefixStr, "  Error : ") << "cancelled";
}

TEST_F(SettingsFormTest, AClickOnTheFatalSampleLineChoosesItsLook) {
  StartAll();
  InSettings([&] {
    ShowPage(settings->ColoursPage);
    EXPECT_EQ(Rows(*settings->lsbElement), (std::vector<std::string>{" Outputs", " Results", " Inputs", " Information",
                                                                      " Warnings", " Errors", " Splitters", " Fatal errors"}));
    EXPECT_EQ(settings->lsbSyntax->Items().Count(), 13) << "every token class but the gutter's";
    EXPECT_EQ(settings->lsbSyntax->Items().Strings(12), " Binary numbers");
    // The sample lines do not follow the order of the list: the separator is drawn first but
    // stands seventh in the list. The fatal line is the eighth in both, hence index 7.
    const TRect row = PreviewTree().NodeDisplayRect(PreviewLine(7), ColumnNone, false);
    // The point is 60 pixels in from the left edge at half the row's height. One click has to
    // choose the look in the list and load all its controls, which the checks below go through.
    SynthesizeClick(PreviewTree().Handle(), {row.Left + 60, (row.Top + row.Bottom) / 2});
    ProcessEverything();
    EXPECT_EQ(settings->lsbElement->ItemIndex(), lkFatal);
    EXPECT_EQ(settings->edtPrefix->Text(), "  FATAL : ");
    EXPECT_EQ(settings->clbLine->Selected(), clMaroon);
    EXPECT_EQ(settings->clbText->Selected(), clWhite);
    EXPECT_TRUE(settings->chkShadow->Checked());
    KeyIn(*settings->lsbElement, VK_ESCAPE, "\x1b");
  });
}

TEST_F(SettingsFormTest, ThePreviewShowsTheEightSampleLinesInDeepBlue) {
  StartAll();
  InSettings([&] {
    ShowPage(settings->ColoursPage);
    Choose(*settings->cmbScheme, DeepBlue);
    TDataDrawTree& tree = PreviewTree();
    // The picture taken next holds only the window's client area, so a row cut off at the bottom
    // would spoil the pixel counts rather than fail with a clear reason.
    EXPECT_LE(tree.NodeDisplayRect(PreviewLine(7), ColumnNone, false).Bottom, tree.ClientHeight()) << "all eight show";
    const CountedPtr<TGdiBitmap> image = RenderWindow(tree.Handle());
    // The row colour of each line, where no text lies.
    const TColor rows[] = {clNavy, clNavy, clNavy, clNavy, clNavy, clNavy, clTeal, clMaroon};
    for (int i = 0; i < 8; ++i) {
      const TRect row = tree.NodeDisplayRect(PreviewLine(i), ColumnNone, false);
      // A strip 38 pixels wide at the right end of the row, one pixel short at top and bottom and
      // two at the right, to keep clear of the text and the edges.
      const TRect tail{row.Right - 40, row.Top + 1, row.Right - 2, row.Bottom - 1};
      if (i == 0) {
        // A single rule one pixel high can give at most as many aqua pixels as the row is wide.
        // Asking for more than that width therefore needs a second one.
        EXPECT_GT(CountPixels(*image, row, clAqua), row.Width()) << "the separator's two rules";
        continue;
      }
      // Three quarters of the strip must have the row's colour, which leaves room for stray
      // pixels. In a row 20 pixels high the strip is 38 by 18, or 684 pixels, and more than 513
      // must match.
      EXPECT_GT(CountPixels(*image, tail, rows[i]), tail.Width() * tail.Height() * 3 / 4) << "row " << i;
      const TRect text{row.Left, row.Top, row.Left + 200, row.Bottom};
      // Counts what differs from the row colour in the first 200 pixels. Without it, rows filled
      // with the right colour but with no text drawn would pass.
      EXPECT_GT(text.Width() * text.Height() - CountPixels(*image, text, rows[i]), 10) << "the ink of row " << i;
    }
    KeyIn(*settings->cmbScheme, VK_ESCAPE, "\x1b");
  });
}

TEST_F(SettingsFormTest, AnInvalidMantissaIsRedAndIgnoredAndAValidOnePrintsAtOnce) {
  StartAll();
  // Each text gets a showing of its own, closed with OK. As the mantissa must still be 8 after
  // each one, every round starts from the same value: 19 and 0 are out of range, and the other two
  // are not numbers.
  for (const char* text : {"19", "abc", "0", ""}) {
    InSettings([&] {
      ShowPage(settings->OptionsPage);
      TypeInto(*settings->edtMan, text);
      EXPECT_EQ(settings->edtMan->Font().Color(), clRed) << text;
      // A wrong entry does not block the window: OK stays available, and the old value is kept.
      EXPECT_TRUE(settings->OKButton->Enabled());
      Ok();
    });
    EXPECT_EQ(Params.FMantissa, 8) << text;
  }
  InSettings([&] {
    ShowPage(settings->OptionsPage);
    EXPECT_EQ(settings->edtMan->Text(), "8");
    TypeInto(*settings->edtMan, "12");
    EXPECT_NE(settings->edtMan->Font().Color(), clRed);
    // A bad exponent beside a good mantissa: each box is judged alone, so after OK the mantissa is
    // 12 while the exponent is still 1.
    TypeInto(*settings->edtExp, "5");
    EXPECT_EQ(settings->edtExp->Font().Color(), clRed);
    Toggle(*settings->chkOnTop);
    Toggle(*settings->chkClip);
    Ok();
  });
  EXPECT_EQ(Params.FMantissa, 12);
  EXPECT_EQ(Params.FExponent, 1);
  EXPECT_TRUE(Params.CopyClip);
  EXPECT_EQ(form->FormStyle(), fsStayOnTop) << "at once";
  // The new mantissa holds for the very next result without a restart: 12 gives twelve digits
  // after the point.
  Enter("1/3");
  EXPECT_EQ(LastLine(), (TShownLine{"0.333333333333", lkResult}));
}

TEST_F(SettingsFormTest, RemoveAllUnbindsEveryEventAndDisabledSoundsPlayNothing) {
  // Bound before the start, so that the window opens with one event that has a sound. Remove All
  // is enabled only while there is something to remove.
  BindSound(sndResult, "ding.wav");
  StartAll();
  InSettings([&] {
    ShowPage(settings->SoundsPage);
    EXPECT_EQ(settings->lstSounds->Items().Item(sndResult)->Caption(), " Result");
    EXPECT_EQ(SoundCell(sndResult), Storage->AppFolder + "DATA/ding.wav");
    EXPECT_EQ(SoundCell(sndFatal), "");
    EXPECT_TRUE(EnabledNow(settings->actRemoveAll));
    // PressButton runs an idle pass first, so the button is clicked in the state its action has at
    // that moment.
    PressButton(*settings, settings->actRemoveAll);
    EXPECT_EQ(SoundCell(sndResult), "");
    EXPECT_FALSE(EnabledNow(settings->actRemoveAll));
    Ok();
  });
  // An event refers to its sound by index, and -1 means that it has none. The check runs over all
  // events, not only the one bound above.
  for (int i = 0; i < AppSounds->EventCount(); ++i) EXPECT_EQ(AppSounds->GetEvent(i).Sound, -1) << i;

  // The first restart carries the emptied bindings through a save and a load; the second brings in
  // the sound bound between them. The result then has a sound, so silence later comes from the
  // switch.
  RestartAll();
  BindSound(sndResult, "dong.wav");
  RestartAll();
  InSettings([&] {
    ShowPage(settings->SoundsPage);
    Toggle(*settings->chkNoSounds);
    Ok();
  });
  EXPECT_FALSE(AppSounds->Enabled);
  // Drops the requests made so far, so that the check below counts only what the calculation asks
  // for.
  sounds.ClearRequests();
  Enter("1+1");
  EXPECT_TRUE(sounds.Requests().empty()) << "the result plays nothing";
}

TEST_F(SettingsFormTest, SetTakesTheFileAsChosenAndPlayPlaysItOnce) {
  StartAll();
  // The space and the mixed letter case are deliberate: the path must come back from the cell, and
  // later from the sound itself, exactly as chosen.
  const fs::path chosen = program.Path() / "My Sounds" / "Ding.WAV";
  fs::create_directories(chosen.parent_path());
  fs::copy_file(ProgramSounds() / "switch.wav", chosen);
  InSettings([&] {
    ShowPage(settings->SoundsPage);
    EXPECT_FALSE(EnabledNow(settings->actBrowse)) << "no row chosen";
    ClickRow(*settings->lstSounds, sndError);
    EXPECT_TRUE(EnabledNow(settings->actBrowse));
    EXPECT_FALSE(EnabledNow(settings->actPlay)) << "the row has no sound";
    // The answer is prepared before the press, because the button opens the file dialog at once
    // and takes the next scripted reply.
    dialogs.Script({.Confirmed = true, .FileName = chosen.string()});
    PressButton(*settings, settings->actBrowse);
    ASSERT_EQ(dialogs.Requests.size(), 1u);
    EXPECT_EQ(dialogs.Requests[0].Folder, Storage->AppFolder + "DATA/");
    EXPECT_EQ(SoundCell(sndError), chosen.string()) << "the letter case kept";
    sounds.ClearRequests();
    PressButton(*settings, settings->actPlay);
    ASSERT_EQ(sounds.Requests().size(), 1u);
    EXPECT_EQ(sounds.Requests()[0].Kind, TNullSoundBackend::TKind::Play);
    EXPECT_TRUE(sounds.Requests()[0].Wait);
    // ClickRow with true sends a full click and then a double click. The count goes from 1 to 2,
    // so the plain click adds no request and the double click adds exactly one.
    ClickRow(*settings->lstSounds, sndError, true);
    EXPECT_EQ(sounds.Requests().size(), 2u) << "a double click plays as well";
    ClickRow(*settings->lstSounds, sndInfo);
    // A cancelled dialog still records the folder it was opened in. That shows the folder of the
    // last chosen file is remembered, while the row stays empty.
    dialogs.ScriptCancel();
    PressButton(*settings, settings->actBrowse);
    ASSERT_EQ(dialogs.Requests.size(), 2u);
    EXPECT_EQ(dialogs.Requests[1].Folder, chosen.parent_path().string() + "/") << "where the last file was";
    EXPECT_EQ(SoundCell(sndInfo), "") << "cancelled";
    Ok();
  });
  // The event holds only an index, so the sound is looked up through it. This is read after OK,
  // from the program's own sounds and not from the window's list.
  const TSound* sound = AppSounds->GetSound(AppSounds->GetEvent(sndError).Sound);
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->FileName(), chosen.string());
}

TEST_F(SettingsFormTest, AddTakesAnExistingFileOnceHoweverItIsNamed) {
  const std::string first = SourceLibrary("First");
  const fs::path link = program.Path() / "libs" / "link.tarn";
  // A second name for the same file. Comparing paths as text would take it for another library.
  fs::create_symlink(first, link);
  StartAll();
  InSettings([&] {
    EXPECT_TRUE(Rows(*settings->LibList).empty());
    // Four picks leave one row: the file itself, the same path again, the link to it, and a path
    // where no file exists. The row keeps the path that was picked first.
    for (const std::string& file : {first, first, link.string(), (program.Path() / "libs/none.tarn").string()}) {
      dialogs.Script({.Confirmed = true, .FileName = file});
      PressButton(*settings, settings->actAddLib);
    }
    EXPECT_EQ(Rows(*settings->LibList), std::vector<std::string>{" First"});
    // A library just added is ticked, and after OK the tick arrives as the Load flag in the main
    // window's manager.
    EXPECT_TRUE(settings->LibList->Checked(0));
    EXPECT_EQ(settings->edtFile->Text(), first);
    EXPECT_EQ(dialogs.Requests[0].Filters.size(), 2u);
    Ok();
  });
  EXPECT_EQ(Files(*form->LibMan), std::vector<std::string>{first});
  EXPECT_TRUE(form->LibMan->GetItem(0).Load);
}

TEST_F(SettingsFormTest, UpDownAndRemoveMoveTheRowsAndTheBoxSetsItsOwnRow) {
  const std::vector<std::string> files{SourceLibrary("A"), SourceLibrary("B"), SourceLibrary("C")};
  StoreLibraries(files);
  StartAll();
  InSettings([&] {
    EXPECT_EQ(Rows(*settings->LibList), (std::vector<std::string>{" A", " B", " C"})) << "the names loaded";
    EXPECT_EQ(settings->LibList->ItemIndex(), 0);
    EXPECT_EQ(settings->edtFile->Text(), files[0]);
    // The first row cannot go up and the last cannot go down; the checks after the click on row 2
    // cover the other end.
    EXPECT_FALSE(EnabledNow(settings->actMoveUp));
    EXPECT_TRUE(EnabledNow(settings->actMoveDown));
    ClickItem(*settings->LibList, 2);
    EXPECT_TRUE(EnabledNow(settings->actMoveUp));
    EXPECT_FALSE(EnabledNow(settings->actMoveDown));
    // C is at row 2 and swaps with B, giving A, C, B. The choice stays at row 2, which now holds
    // B, so the file box must turn to files[1].
    PressButton(*settings, settings->actMoveUp);
    EXPECT_EQ(Rows(*settings->LibList), (std::vector<std::string>{" A", " C", " B"}));
    EXPECT_EQ(settings->LibList->ItemIndex(), 2) << "the choice stays on its place";
    EXPECT_EQ(settings->edtFile->Text(), files[1]);

    // Chooses a row other than the one whose box is clicked next. Were both the same, a box that
    // set the chosen row instead of its own would go unnoticed.
    ClickItem(*settings->LibList, 0);
    const TRect third = settings->LibList->ItemRect(2);
    // Eight pixels in from the left falls on the tick box, not on the name. Row 2 is B since the
    // move.
    SynthesizeClick(settings->LibList->Handle(), {third.Left + 8, (third.Top + third.Bottom) / 2});
    ProcessEverything();
    EXPECT_FALSE(settings->Libraries->GetItem(2).Load) << "the row whose box was clicked";
    EXPECT_TRUE(settings->Libraries->GetItem(0).Load);

    ClickItem(*settings->LibList, 1);
    // Row 1 is C by now, so A and B remain.
    PressButton(*settings, settings->actRemoveLib);
    EXPECT_EQ(Rows(*settings->LibList), (std::vector<std::string>{" A", " B"}));
    // Allows either outcome for the choice after a removal, a row or none, but the file box has to
    // agree with it.
    EXPECT_EQ(settings->edtFile->Text(), settings->LibList->ItemIndex() < 0 ? "" : Files(*settings->Libraries)[settings->LibList->ItemIndex()]);
    Ok();
  });
  EXPECT_EQ(Files(*form->LibMan), (std::vector<std::string>{files[0], files[1]}));
  // B was unticked at row 2 and is now at row 1: the flag travels with its library and does not
  // stay at the position.
  EXPECT_FALSE(form->LibMan->GetItem(1).Load);
}

TEST_F(SettingsFormTest, HelpShowsTheLibrarysOwnAndARemovedLibraryLeavesTheHelpMenu) {
  const std::string alpha = SourceLibrary("Alpha");
  // A library's help is a file beside it with the same base name. Alpha has a text file, Beta a
  // web page and Plain nothing, which is why the menu below has two items for three libraries.
  Library("Alpha.txt", "help");
  const std::string beta = SourceLibrary("Beta");
  Library("Beta.htm", "help");
  const std::string plain = SourceLibrary("Plain");
  StoreLibraries({alpha, beta, plain});
  StartAll();
  ASSERT_EQ(form->mnuLibraries->Count(), 2);
  InSettings([&] {
    EXPECT_TRUE(EnabledNow(settings->actLibHelp));
    PressButton(*settings, settings->actLibHelp);
    EXPECT_EQ(opener.Opened, std::vector<std::string>{(program.Path() / "libs/Alpha.txt").string()});
    ClickItem(*settings->LibList, 2);
    EXPECT_FALSE(EnabledNow(settings->actLibHelp)) << "no help beside it";
    // Back to Alpha, as the press below removes the chosen row.
    ClickItem(*settings->LibList, 0);
    PressButton(*settings, settings->actRemoveLib);
    Ok();
  });
  ASSERT_EQ(form->mnuLibraries->Count(), 1);
  EXPECT_EQ(form->mnuLibraries->Items(0)->Caption(), "Beta");
  // Forgets the page opened from the window, so that the last check sees only what the menu item
  // opens.
  opener.Opened.clear();
  form->mnuLibraries->Items(0)->Click();
  EXPECT_EQ(opener.Opened, std::vector<std::string>{(program.Path() / "libs/Beta.htm").string()});
}

TEST_F(SettingsFormTest, F5AndTheSettingsItemsOfBothMenusOpenIt) {
  StartAll();
  InSettings([&] { KeyIn(*settings->PageControl, VK_ESCAPE, "\x1b"); });
  EXPECT_FALSE(settings->Visible());
  for (TPopupMenu* menu : {form->MainMenu, form->PopupMenu}) {
    TMenuItem* item = nullptr;
    // The item is found by its action and not by its caption, so the caption can be checked on its
    // own afterwards.
    for (int i = 0; i < menu->Items().Count(); ++i)
      if (menu->Items().Items(i)->Action() == form->actSettings) item = menu->Items().Items(i);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Caption(), "&Settings ...");
    // Steps that never run cannot fail, so without this flag a menu item that opened nothing would
    // pass.
    bool shown = false;
    WhenShown(*settings, [&] {
      shown = true;
      KeyIn(*settings->PageControl, VK_ESCAPE, "\x1b");
    });
    item->Click();
    EXPECT_TRUE(shown);
  }
  InSettings([&] {
    // Brings the help action up to date, as an idle pass would, before F1 calls for it.
    settings->actHelp->Update();
    KeyIn(*settings->PageControl, VK_F1);
    ClickButton(*settings->HelpButton);
    KeyIn(*settings->PageControl, VK_ESCAPE, "\x1b");
  });
  // Two equal entries, one from the key and one from the button: both lead to the same page, and
  // neither opens it twice.
  EXPECT_EQ(help.Pages, (std::vector<std::string>{HelpFolder() + "a1_02_03.htm", HelpFolder() + "a1_02_03.htm"}));
}

TEST_F(SettingsFormTest, WithWinsInTaskTheWindowIsAToolWindowOfTheMainWindow) {
  Params.WinsInTask = true;
  // StartAll calls Params.Load before it makes the windows, so the option is stored as well as set
  // in Params.
  Store("PARAMS", "WinsInTask", "1");
  StartAll();
  EXPECT_TRUE(GetWindowLongPtr(settings->Handle(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  // The owner, unlike the style, differs between the two: the settings window belongs to the main
  // window, while the editor's settings belong to the editor.
  EXPECT_EQ(GetWindow(settings->Handle(), GW_OWNER), form->Handle());
  EXPECT_TRUE(GetWindowLongPtr(edSetts->Handle(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  EXPECT_EQ(GetWindow(edSetts->Handle(), GW_OWNER), editor->Handle());
}

}  // namespace
