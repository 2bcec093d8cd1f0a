/*
 * Drives a one-line TRichEdit by synthesized keys, messages and clicks, and checks its text,
 * formats, selection, undo steps and notifications. The fixture gives each test a focused edit
 * holding "> 1+2" and a count of its changes. Its colour helpers work through the edit's
 * selection, so checks of the caret have to come before them. Where the edit's own menu is opened,
 * the test's actions are queued on a timer first, because the message that opens the menu returns
 * only once it has closed.
 */
#include "toolkit/controls/RichEdit.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include "tests/toolkit/NativeControlFixture.h"
#include "tests/toolkit/ServerFocus.h"
#include "toolkit/controls/Clipboard.h"

namespace {

class RichEditTest : public NativeControlTest {
protected:
  // The handler is attached after the text is set, so the count starts at 0 for the tests that
  // expect no change.
  RichEditTest() {
    edit = Make<TRichEdit>(10, 10, 200, 24);
    edit->SetText("> 1+2");
    edit->OnChange = [this](TObject*) { ++changes; };
    edit->SetFocus();
  }
  // SetSelStart drops the old selection, so the length has to be set after it. The coloured range
  // stays selected on return.
  void Colour(int start, int length, TColor color) {
    edit->SetSelStart(start);
    edit->SetSelLength(length);
    edit->SelAttributes().SetColor(color);
  }
  // Moves the selection to the one character asked about, since the attributes are read from what
  // is selected.
  TColor ColourAt(int position) {
    edit->SetSelStart(position);
    edit->SetSelLength(1);
    return edit->SelAttributes().Color();
  }

  TRichEdit* edit;
  int changes = 0;
};

TEST_F(RichEditTest, FormattingColoursCharactersWithoutChangingTheTextOrTheCaret) {
  Colour(0, 2, clBlue);
  Colour(2, 1, clRed);
  edit->SetSelStart(4);
  edit->SelAttributes().SetStyle(fsBold);
  EXPECT_EQ(edit->SelStart(), 4) << "formatting leaves the caret";
  EXPECT_EQ(changes, 0) << "formatting is no change of the text";
  const std::vector<TColor> expected{clBlue, clBlue, clRed, clBlack, clBlack};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ColourAt(i), expected[static_cast<size_t>(i)]) << "character " << i;

  // ColourAt left character 4 selected. The selection is dropped so that its highlight does not
  // mix with the exact colours counted below.
  edit->SetSelStart(0);
  edit->SetSelLength(0);
  const auto grab = Grab(*edit);
  int redPixels = 0, blueLeftOfRed = 0;
  // Starts inside out, so the first red pixel sets all four sides. Right and bottom are exclusive,
  // hence the + 1 below: a single pixel at x = 20 gives 20 to 21.
  TRect redInk{1000, 1000, -1, -1};
  for (int y = 0; y < grab->Height(); ++y)
    for (int x = 0; x < grab->Width(); ++x) {
      const TColor pixel = grab->Handle()->Pixel(x, y);
      if (pixel == clRed) {
        ++redPixels;
        redInk = {std::min(redInk.Left, x), std::min(redInk.Top, y), std::max(redInk.Right, x + 1), std::max(redInk.Bottom, y + 1)};
      }
    }
  for (int y = 0; y < grab->Height(); ++y)
    for (int x = 0; x < redInk.Left; ++x) blueLeftOfRed += grab->Handle()->Pixel(x, y) == clBlue;
  EXPECT_GT(redPixels, 5);
  EXPECT_LE(redInk.Width(), 10) << "red ink in one character cell only";
  EXPECT_GT(blueLeftOfRed, 5) << "the blue \"> \" before it";
}

TEST_F(RichEditTest, TypingNotifiesAndEnterReachesTheOwnerAsCharacters) {
  std::vector<char32_t> keys;
  edit->OnKeyPress = [&keys](TObject*, char32_t& key) { keys.push_back(key); };
  edit->SetSelStart(5);
  Type(edit->Handle(), "3");
  EXPECT_EQ(edit->Text(), "> 1+23");
  EXPECT_EQ(changes, 1);
  Press(edit->Handle(), VK_RETURN);
  // The middle flag is Ctrl: plain Enter arrives as 13, Ctrl+Enter as 10.
  Press(edit->Handle(), VK_RETURN, {false, true, false});
  EXPECT_EQ(keys, (std::vector<char32_t>{'3', 13, 10}));
  EXPECT_EQ(edit->Text(), "> 1+23") << "one line: Enter types nothing";
}

TEST_F(RichEditTest, PositionsCountBytes) {
  // Pi takes bytes 0 and 1 in UTF-8, so "=" is at position 2, not 1.
  edit->SetText("\xCF\x80=1");
  Colour(0, 2, clRed);
  EXPECT_EQ(ColourAt(0), clRed);
  EXPECT_EQ(ColourAt(2), clBlack) << "the character after the two bytes of pi";
}

TEST_F(RichEditTest, PastedTextKeepsItsLineBreaks) {
  Clipboard().SetAsText("a\r\nb");
  edit->SetText("");
  Press(edit->Handle(), 'V', {false, true, false});
  EXPECT_EQ(edit->Text(), "a\nb");
  EXPECT_GE(changes, 1);
}

TEST_F(RichEditTest, FormatsAndSelectionsWhileTheRedrawIsHeldStandWhenItComesBack) {
  edit->SetSelStart(3);
  edit->Perform(WM_SETREDRAW, false, 0);
  // Selections and formats set with the redraw off must be readable at once, and must not be lost
  // when it is turned on.
  Colour(0, 2, clBlue);
  EXPECT_EQ(edit->SelStart(), 0);
  EXPECT_EQ(edit->SelLength(), 2);
  edit->SetSelStart(3);
  edit->Perform(WM_SETREDRAW, true, 0);
  // The caret set last counts, not the range coloured before it. Both selection checks precede
  // ColourAt, which moves the selection.
  EXPECT_EQ(edit->SelStart(), 3);
  EXPECT_EQ(edit->SelLength(), 0);
  EXPECT_EQ(ColourAt(1), clBlue);
  EXPECT_EQ(ColourAt(2), clBlack);
  EXPECT_EQ(edit->Text(), "> 1+2");
  EXPECT_EQ(changes, 0);
}

TEST_F(RichEditTest, UndoTakesBackTheUsersEditsButNotFormatsNorTextFromCode) {
  const TInputModifiers ctrl{false, true, false};
  edit->SetSelStart(5);
  edit->SetModified(false);
  Type(edit->Handle(), "34");
  EXPECT_TRUE(edit->Modified()) << "typing modifies";
  Colour(0, 2, clBlue);
  // Typing left "> 1+234", and each character is a step of its own. The third Ctrl+Z finds
  // nothing: neither the colouring done after the typing nor the fixture's SetText is a step.
  const std::pair<const char*, const char*> undone[] = {{"> 1+23", "typing"}, {"> 1+2", "typing"}, {"> 1+2", "the text set by code"}};
  for (const auto& [text, what] : undone) {
    Press(edit->Handle(), 'Z', ctrl);
    EXPECT_EQ(edit->Text(), text) << what;
  }
  EXPECT_EQ(ColourAt(1), clBlue) << "undoing keeps the formats";
  // ColourAt left character 1 selected, so Delete removes it and gives undo a step, which the
  // SetText that follows must discard.
  Press(edit->Handle(), VK_DELETE);
  edit->SetText("x");
  Press(edit->Handle(), 'Z', ctrl);
  EXPECT_EQ(edit->Text(), "x") << "text set by code leaves nothing to undo";
}

TEST_F(RichEditTest, RedoTakesBackWhatUndoTookBackUntilTheUserEditsAnew) {
  const TInputModifiers ctrl{false, true, false}, ctrlShift{true, true, false};
  edit->SetSelStart(5);
  Type(edit->Handle(), "34");
  Colour(0, 2, clBlue);
  // Each row acts on the text the row before it left, starting from "> 1+234", so the order
  // matters. The last row leaves the 4 undone, which the edit below needs.
  const struct {
    char key;
    TInputModifiers with;
    const char* text;
    const char* what;
  } steps[] = {{'Z', ctrl, "> 1+23", "undo"},          {'Z', ctrl, "> 1+2", "undo"},
               {'Y', ctrl, "> 1+23", "Ctrl+Y redoes"}, {'Z', ctrlShift, "> 1+234", "Ctrl+Shift+Z redoes"},
               {'Y', ctrl, "> 1+234", "nothing left to redo"}, {'Z', ctrl, "> 1+23", "undo after redo"}};
  for (const auto& step : steps) {
    Press(edit->Handle(), step.key, step.with);
    EXPECT_EQ(edit->Text(), step.text) << step.what;
  }
  EXPECT_EQ(ColourAt(1), clBlue) << "redoing keeps the formats";
  // The text is "> 1+23" with the 4 still waiting to be redone. Typing 9 at the end must drop it,
  // or Ctrl+Y would bring the 4 back.
  edit->SetSelStart(6);
  Type(edit->Handle(), "9");
  Press(edit->Handle(), 'Y', ctrl);
  EXPECT_EQ(edit->Text(), "> 1+239") << "an edit leaves nothing to redo";
}

TEST_F(RichEditTest, TheWidgetsMenuOffersUndoAndRedoAsTheKeysDo) {
  edit->SetSelStart(5);
  Type(edit->Handle(), "3");
  Colour(0, 2, clBlue);
  // Chooses Action from the menu once it is up; says whether it was offered.
  const auto choose = [this](const char* action) {
    bool offered = false;
    // Queued before the menu opens, so that it runs in the menu's own event loop. The reference to
    // offered stays valid because Perform below does not return until the menu closes.
    QTimer::singleShot(0, [&offered, action] {
      QWidget* menu = QApplication::activePopupWidget();
      if (!menu) return ADD_FAILURE() << "no menu";
      // Looked up by the action's object name, not by its caption.
      if (auto* chosen = menu->findChild<QAction*>(action)) {
        offered = chosen->isEnabled();
        chosen->trigger();
      }
      // Without this the menu could stay open and Perform would keep waiting.
      menu->close();
    });
    edit->Perform(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit->Handle()), -1);
    return offered;
  };
  EXPECT_FALSE(choose("edit-redo")) << "nothing undone yet";
  EXPECT_TRUE(choose("edit-undo"));
  EXPECT_EQ(edit->Text(), "> 1+2");
  EXPECT_TRUE(choose("edit-redo"));
  EXPECT_EQ(edit->Text(), "> 1+23");
}

// The X server tells at once of its input focus leaving the window; Qt
// tells later, or never when the focus comes back first. The field's own
// menu, holding the keyboard meanwhile, ends all the same on a visit to
// another program however short, and the keys typed after the return reach
// the field, not the menu. Its own opening (a grab) leaves it open.
TEST_F(RichEditTest, TheWidgetsMenuEndsHoweverBrieflyTheServersFocusLeaves) {
  edit->SetSelStart(5);
  const QWindow& window = *InputQtWindow(form->Handle());
  bool stayed = false, ended = false;
  QTimer::singleShot(0, [&] {
    // The focus loss that the menu's own grab causes: the menu has to survive it.
    TellServerFocus(window, XCB_FOCUS_OUT, XCB_NOTIFY_MODE_GRAB, XCB_NOTIFY_DETAIL_NONLINEAR);
    stayed = QApplication::activePopupWidget() != nullptr;
    // A real departure during the grab, with the return following at once. The popup is looked at
    // before control goes back to the event loop, so it must have ended while these events were
    // handled.
    TellServerFocus(window, XCB_FOCUS_OUT, XCB_NOTIFY_MODE_WHILE_GRABBED, XCB_NOTIFY_DETAIL_NONLINEAR);
    TellServerFocus(window, XCB_FOCUS_IN, XCB_NOTIFY_MODE_WHILE_GRABBED, XCB_NOTIFY_DETAIL_NONLINEAR);
    ended = QApplication::activePopupWidget() == nullptr;
    // Lets Perform return, and the test fail by its expectations instead of hanging, if the menu
    // did not end.
    if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
  });
  edit->Perform(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit->Handle()), -1);
  EXPECT_TRUE(stayed) << "the menu's own grab ended it";
  EXPECT_TRUE(ended) << "the menu is still open";
  Type(edit->Handle(), "7");
  EXPECT_EQ(edit->Text(), "> 1+27");
}

// So does the menu of a field in a window of Qt's own (a file dialog's).
TEST_F(RichEditTest, AFieldsMenuInAWindowOfQtsOwnEndsAsTheServersFocusLeaves) {
  QWidget dialog;
  auto* field = new QLineEdit(&dialog);
  dialog.show();
  QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(2, 2), field->mapToGlobal(QPoint(2, 2)));
  // QLineEdit only pops its menu up and returns, so the checks can follow directly, with no timer.
  QCoreApplication::sendEvent(field, &request);
  ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "no menu";
  TellServerFocus(*dialog.windowHandle(), XCB_FOCUS_OUT, XCB_NOTIFY_MODE_WHILE_GRABBED, XCB_NOTIFY_DETAIL_NONLINEAR);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  ProcessEverything();
}

// Counts calls of the virtual SelectionChange in place of the inherited handling.
class TSelectionWatchingEdit : public TRichEdit {
public:
  using TRichEdit::TRichEdit;
  int Changes = 0;

protected:
  void SelectionChange() override { ++Changes; }
};

TEST_F(RichEditTest, TheUsersSelectionsAreReportedTheCodesAreNot) {
  auto* watched = Make<TSelectionWatchingEdit>(10, 40, 200, 24);
  watched->SetText("abc");
  watched->SetFocus();
  watched->SetSelStart(1);
  watched->SetSelLength(1);
  EXPECT_EQ(watched->Changes, 0);
  Press(watched->Handle(), 'A', {false, true, false});
  EXPECT_EQ(watched->Changes, 1) << "Select All";
  // The parent's notification is counted too: one for Select All and none for the two selections
  // set by code.
  EXPECT_EQ(CountOf(WM_NOTIFY, EN_SELCHANGE, watched->Handle()), 1u);
}

TEST_F(RichEditTest, ADoubleClickIsReportedAfterTheWidgetSelectedTheWord) {
  edit->SetText("abc def");
  // Tells the outcomes apart: -1 means the handler never ran, 0 that it ran before the word was
  // selected.
  int selectedAtDoubleClick = -1;
  edit->OnDblClick = [&](TObject*) { selectedAtDoubleClick = edit->SelLength(); };
  DoubleClick(edit->Handle(), {8, edit->ClientHeight() / 2});
  EXPECT_EQ(selectedAtDoubleClick, 3) << "the word abc";
}

}  // namespace
