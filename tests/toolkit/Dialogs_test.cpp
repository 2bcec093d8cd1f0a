/*
 * Checks the file, folder, colour and font dialogs from both ends. Most tests install
 * TScriptedDialogs, let Execute run against a prepared answer, and then compare the recorded
 * request and the fields taken from the answer. Others install the Qt dialogs and drive them with
 * callbacks, which must be registered before Execute because that call does not return until the
 * dialog closes. The installed dialogs are shared by the whole program, so each test that replaces
 * them has to put the earlier ones back.
 */
#include "toolkit/controls/Dialogs.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include <QApplication>
#include <QFontDialog>
#include <QFontInfo>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "tests/runtime/TempFolder.h"
#include "tests/toolkit/DialogScript.h"
#include "toolkit/qt/DialogDriver.h"
#include "toolkit/qt/QtDialogs.h"
#include "toolkit/win/Keys.h"

namespace {

const char* const PictureFilter = "Bitmaps (*.bmp)|*.bmp|Metafiles (*.wmf)|*.wmf|Enhanced Metafiles (*.emf)|*.emf";

TEST(FileDialog, ThePictureSaveRecordsItsFiltersAndIndexAndTakesTheAnswer) {
  TScriptedDialogs dialogs;
  TSaveDialog save(nullptr);
  save.Filter = PictureFilter;
  // Filter indexes count from 1, so 3 is the enhanced metafile entry.
  save.FilterIndex = 3;
  save.DefaultExt = ".emf";
  save.Options = ofOverwritePrompt | ofHideReadOnly;
  // The name and the index disagree on purpose: .bmp is the first filter, yet the index says 2.
  // Both must be taken over as answered, without one correcting the other.
  dialogs.Script({.Confirmed = true, .FileName = "pic.bmp", .FilterIndex = 2});
  ASSERT_TRUE(save.Execute());
  EXPECT_EQ(save.FileName, "pic.bmp");
  EXPECT_EQ(save.FilterIndex, 2);
  ASSERT_EQ(dialogs.Requests.size(), 1u);
  const TDialogRequest& request = dialogs.Requests[0];
  EXPECT_EQ(request.Kind, TDialogKind::Save);
  EXPECT_EQ(request.Filters, (std::vector<TFileFilter>{{"Bitmaps (*.bmp)", {"*.bmp"}},
                                                        {"Metafiles (*.wmf)", {"*.wmf"}},
                                                        {"Enhanced Metafiles (*.emf)", {"*.emf"}}}));
  EXPECT_EQ(request.FilterIndex, 3);
  EXPECT_EQ(request.DefaultExt, "emf") << "the extension goes without its dot";
  EXPECT_EQ(request.Options, ofOverwritePrompt | ofHideReadOnly);
}

TEST(FileDialog, CancelLeavesTheNameAndIndexAlone) {
  TScriptedDialogs dialogs;
  TOpenDialog open(nullptr);
  open.FileName = "old.tarn";
  open.FilterIndex = 2;
  dialogs.ScriptCancel();
  EXPECT_FALSE(open.Execute());
  EXPECT_EQ(open.FileName, "old.tarn");
  EXPECT_EQ(open.FilterIndex, 2);
}

// ParseFileFilter splits the text at the bars into names and patterns, and QtNameFilter joins them
// in Qt's form. Semicolons become spaces, *.* becomes *, a name without patterns in brackets gets
// them added, and an empty text gives no filters.
TEST(FileDialog, FiltersBecomeQtNameFilters) {
  const struct {
    const char* Filter;
    std::vector<std::string> Qt;
  } cases[] = {
      {"Tarnscript Files (*.tarn;*.tarl)|*.tarn;*.tarl", {"Tarnscript Files (*.tarn *.tarl)"}},
      {"Variable File (*.xvar)|*.xvar|All Files (*.*)|*.*", {"Variable File (*.xvar)", "All Files (*)"}},
      {PictureFilter, {"Bitmaps (*.bmp)", "Metafiles (*.wmf)", "Enhanced Metafiles (*.emf)"}},
      {"Text|*.txt", {"Text (*.txt)"}},
      {"", {}},
  };
  for (const auto& entry : cases) {
    std::vector<std::string> converted;
    for (const TFileFilter& filter : ParseFileFilter(entry.Filter)) converted.push_back(QtNameFilter(filter));
    EXPECT_EQ(converted, entry.Qt) << entry.Filter;
  }
}

TEST(FileDialog, TheQtSaveDialogAddsTheDefaultExtensionToATypedName) {
  TempFolder folder;
  TSaveDialog save(nullptr);
  save.Filter = "Tarnscript Files (*.tarn;*.tarl)|*.tarn;*.tarl|All Files (*.*)|*.*";
  save.DefaultExt = ".tarn";
  save.InitialDir = folder.Path().string();
  // This object remembers the dialogs installed before it, and its destructor puts them back
  // however the test ends, even though the Qt dialogs replace it in between.
  TScriptedDialogs notScripted;
  SetCommonDialogs(&QtCommonDialogs());
  WhenModalDialogShown([] {
    TypeIntoModalDialog("prog");
    PressModalDialogKey(VK_RETURN);
  });
  const bool confirmed = save.Execute();
  SetCommonDialogs(&notScripted);
  ASSERT_TRUE(confirmed);
  EXPECT_EQ(save.FileName, folder / "prog.tarn");
  EXPECT_EQ(save.FilterIndex, 1);
}

// The last format was a bitmap; the filter chosen in the dialog decides
// the extension a typed name gets, and the overwrite question names that
// file, the one written.
TEST(FileDialog, TheOverwriteQuestionNamesTheFileOfTheChosenFilter) {
  TempFolder folder;
  // All three files must exist, since the overwrite question is asked only for a name already
  // taken, and the inner callback below waits for that question.
  for (const char* existing : {"g2d.bmp", "g2d.wmf", "g2d.emf"}) std::ofstream(folder / existing) << "picture";
  TScriptedDialogs notScripted;
  SetCommonDialogs(&QtCommonDialogs());
  for (const auto& [filter, name] : {std::pair{1, "g2d.bmp"}, {2, "g2d.wmf"}, {3, "g2d.emf"}}) {
    TSaveDialog save(nullptr);
    save.Filter = PictureFilter;
    save.FilterIndex = 1;
    // The default extension stays .bmp in every round, so g2d.wmf and g2d.emf can only come from
    // the filter chosen in the dialog.
    save.DefaultExt = ".bmp";
    save.Options = ofOverwritePrompt | ofHideReadOnly;
    save.InitialDir = folder.Path().string();
    std::string question;
    WhenModalDialogShown([&question, index = filter] {
      ChooseModalDialogFilter(index);
      TypeIntoModalDialog("g2d");
      // Registered before the Return key is pressed, because that key opens the question and
      // nothing else would answer it.
      WhenAnotherModalDialogShown([&question] {
        question = ModalDialogText();
        ClickModalDialogButton("Yes");
      });
      PressModalDialogKey(VK_RETURN);
    });
    ASSERT_TRUE(save.Execute()) << name;
    // The question begins with the file name, so the text up to the first space is compared.
    EXPECT_EQ(question.substr(0, question.find(' ')), name);
    EXPECT_EQ(save.FileName, folder / name);
    EXPECT_EQ(save.FilterIndex, filter);
  }
  SetCommonDialogs(&notScripted);
}

TEST(SelectFolder, AnswersTheScriptedFolderAndCancelLeavesTheFolder) {
  TScriptedDialogs dialogs;
  std::string folder = "/home/user";
  dialogs.Script({.Confirmed = true, .Folder = "/home/user/Libraries"});
  EXPECT_TRUE(SelectFolder("Select folder", folder));
  EXPECT_EQ(folder, "/home/user/Libraries");
  dialogs.ScriptCancel();
  EXPECT_FALSE(SelectFolder("Select folder", folder));
  EXPECT_EQ(folder, "/home/user/Libraries");
  // The folder argument works both ways: it is sent as the starting folder and replaced only on
  // confirmation, so the second request starts at the first answer.
  EXPECT_EQ(dialogs.Requests[1].Folder, "/home/user/Libraries");
  EXPECT_EQ(dialogs.Requests[1].Kind, TDialogKind::Folder);
}

TEST(ColorAndFontDialogs, TakeTheAnswerOnlyWhenConfirmed) {
  TScriptedDialogs dialogs;
  TColorDialog color(nullptr);
  color.Color = RGB(1, 2, 3);
  dialogs.ScriptCancel();
  EXPECT_FALSE(color.Execute());
  dialogs.Script({.Confirmed = true, .Color = 0x00336699});
  EXPECT_TRUE(color.Execute());
  EXPECT_EQ(color.Color, 0x00336699u);
  TFontDialog font(nullptr);
  dialogs.Script({.Confirmed = true, .Font = {"DejaVu Sans", -13, fsBold | fsItalic, RGB(255, 0, 0)}});
  EXPECT_TRUE(font.Execute());
  EXPECT_EQ(font.Font().Name(), "DejaVu Sans");
  EXPECT_EQ(font.Font().Height(), -13);
  EXPECT_EQ(font.Font().Style(), fsBold | fsItalic);
  EXPECT_EQ(font.Font().Color(), RGB(255, 0, 0));
}

// The desktop's font dialog lists its own families and point sizes: it
// opens at the family the desktop draws for the name asked about (a
// Windows name has a substitute) and at its size; OK without a change
// keeps the font exactly, Cancel keeps it too.
TEST(FontDialog, TheQtDialogOpensAtTheFontAndKeepsItUnlessChanged) {
  TScriptedDialogs notScripted;
  SetCommonDialogs(&QtCommonDialogs());
  TFontDialog dialog(nullptr);
  dialog.Font().SetName("Courier New");
  dialog.Font().SetHeight(-13);
  dialog.Font().SetStyle(fsBold | fsItalic);
  dialog.Font().SetColor(RGB(0, 0, 255));
  // The height of -13 means 13 pixels of character height, hence the positive pixel size.
  // QFontInfo then tells which family Qt really uses for this name, which need not be Courier New.
  QFont wanted("Courier New");
  wanted.setPixelSize(13);
  // Both rounds use the same dialog object, so the Cancel round also starts from the font that OK
  // left behind.
  for (const char* button : {"OK", "Cancel"}) {
    QFont shown;
    WhenModalDialogShown([&shown, button] {
      // The cast relies on the font dialog being the active modal widget, which holds while this
      // callback runs.
      shown = static_cast<QFontDialog*>(QApplication::activeModalWidget())->currentFont();
      ClickModalDialogButton(button);
    });
    EXPECT_EQ(dialog.Execute(), button == std::string("OK"));
    EXPECT_EQ(shown.family().toStdString(), QFontInfo(wanted).family().toStdString()) << button;
    // 13 pixels are 13 * 72 / 96 = 9.75 points, shown as 10.
    EXPECT_EQ(shown.pointSize(), 10) << "13 pixels at 96 dots per inch";
    EXPECT_TRUE(shown.bold() && shown.italic());
    // The name asked for must stay, not the substitute family that the dialog displayed.
    EXPECT_EQ(dialog.Font().Name(), "Courier New") << button;
    EXPECT_EQ(dialog.Font().Height(), -13);
    EXPECT_EQ(dialog.Font().Style(), fsBold | fsItalic);
    EXPECT_EQ(dialog.Font().Color(), RGB(0, 0, 255));
  }
  SetCommonDialogs(&notScripted);
}

TEST(CommonDialogs, AnUnscriptedDialogFailsTheTestInsteadOfWaiting) {
  TOpenDialog open(nullptr);
  open.Title = "Open program";
  // Starts as true so that the last check proves Execute really returned false.
  bool confirmed = true;
  // The macro catches the expected test failure and looks for the given text in its message, so
  // this test itself passes. No script is installed here, so the request goes to the dialogs that
  // were already in place.
  EXPECT_NONFATAL_FAILURE(confirmed = open.Execute(), "unexpected dialog \"Open program\"");
  EXPECT_FALSE(confirmed);
}

}  // namespace
