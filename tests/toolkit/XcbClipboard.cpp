// The clipboard of a real X server (run on a display of its own with the xcb
// platform by CTest), held by another client from a connection and a
// thread of its own. The program asks what the clipboard offers at every
// idle moment, menu and paste, in its own fields and in those the platform
// draws in its dialogs: its owner is asked that once per content. An owner
// that does not answer is spared those questions for a while (on a clock
// of the test's own), but each paste, and each command the user gives,
// asks it again. An answer that comes after the bound is no answer.

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include "tests/runtime/TestWatchdog.h"
#include "tests/toolkit/OtherClient.h"
#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/controls/ActionList.h"
#include "toolkit/controls/Clipboard.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/RichEdit.h"
#include "toolkit/qt/QtPlatform.h"
#include "toolkit/qt/QtWindowHost.h"
#include "toolkit/qt/SyntheticInput.h"
#include "toolkit/win/Clock.h"
#include "toolkit/win/Messages.h"

namespace {

// Whether the edit menu open now has Paste enabled; it closes.
std::optional<bool> OpenMenuOffersPaste() {
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (!menu) return std::nullopt;
  std::optional<bool> offered;
  for (const QAction* item : menu->actions())
    if (item->text().startsWith("&Paste")) offered = item->isEnabled();
  menu->close();
  return offered;
}

struct TOwnerCase {
  const char* Name;
  TSelectionContent Content;
  bool OffersText;
  std::string Text;
  // Requests a round of questions makes of one content.
  int RequestsPerContent;
};

void PrintTo(const TOwnerCase& owner, std::ostream* out) { *out << owner.Name; }

const TOwnerCase OwnerCases[] = {
    // What it offers once, its text at each paste.
    {"AnswersWithText", TextContent("offered"), true, "offered", 3},
    {"OffersNothing", {}, false, "", 1},
    // What it offers, once, and again at each paste: the owner may answer by then.
    {"NeverAnswers", Unanswered(TextContent("held back")), false, "", 3},
};

// A shown form, the clipboard held by another client, and a clock of the
// test's own, which the time a silent owner is spared runs on.
class XcbClipboardFixture {
protected:
  XcbClipboardFixture() {
    SetClock(&clock_);
    form_.SetBounds(100, 100, 400, 200);
    form_.Show();
    ProcessEverything();
  }
  ~XcbClipboardFixture() { SetClock(nullptr); }

  template <class Edit>
  Edit* Make() {
    auto* edit = new Edit(&form_);
    edit->SetParent(&form_);
    edit->SetBounds(10, 10, 200, 24);
    ProcessEverything();
    return edit;
  }
  // Whether the edit's menu, opened from the keyboard, has Paste enabled.
  static std::optional<bool> MenuOffersPaste(TWinControl& edit) {
    std::optional<bool> offered;
    RunLater(0, [&offered] { offered = OpenMenuOffersPaste(); });
    edit.Perform(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit.Handle()), -1);
    return offered;
  }
  static std::string PastedInto(TWinControl& edit) {
    edit.SetFocus();
    SynthesizeKeyStroke(edit.Handle(), 'V', "", {.Control = true});
    ProcessEverything();
    return edit.Text();
  }

  TFakeClock clock_;
  TOtherClient other_;

private:
  TForm form_{nullptr};
};

class XcbClipboardTest : public XcbClipboardFixture, public testing::TestWithParam<TOwnerCase> {
protected:

  // The questions of the actions' idle updates, and the menus and pastes
  // of both kinds of edit Qt realises.
  void AskRound() {
    const UINT csv = RegisterClipboardFormat("CSV");
    EXPECT_EQ(Clipboard().HasFormat(CF_TEXT), GetParam().OffersText);
    const std::pair<const char*, TWinControl*> edits[] = {{"a line edit", Make<TEdit>()},
                                                           {"a rich edit", Make<TRichEdit>()}};
    for (const auto& [kind, edit] : edits) {
      EXPECT_EQ(MenuOffersPaste(*edit), GetParam().OffersText) << "the menu of " << kind;
      EXPECT_EQ(PastedInto(*edit), GetParam().Text) << "the paste of " << kind;
    }
    EXPECT_EQ(Clipboard().HasFormat(CF_UNICODETEXT), GetParam().OffersText);
    EXPECT_FALSE(Clipboard().HasFormat(csv));
    EXPECT_TRUE(Clipboard().Data(csv).empty());
  }
};

TEST_P(XcbClipboardTest, TheOwnerIsAskedOncePerContent) {
  const int perContent = GetParam().RequestsPerContent;
  ASSERT_TRUE(ContentChanges([&] { other_.Own(GetParam().Content); })) << "the clipboard never told of its owner";
  AskRound();
  EXPECT_EQ(other_.Requests(), perContent) << "requests of the first content";
  ASSERT_TRUE(ContentChanges([&] { other_.Own(GetParam().Content); })) << "the clipboard never told of its change";
  AskRound();
  EXPECT_EQ(other_.Requests(), 2 * perContent) << "requests of both contents";
}

// An owner that was stopped and goes on again, its content the same: the
// program hears of no change.
class XcbStalledOwnerTest : public XcbClipboardFixture, public testing::Test {
protected:
  XcbStalledOwnerTest() {
    EXPECT_TRUE(ContentChanges([&] { other_.Own(Unanswered(TextContent("back"))); }))
        << "the clipboard never told of its owner";
  }
};

TEST_F(XcbStalledOwnerTest, APasteAsksAgainAndSucceedsOnceTheOwnerAnswers) {
  auto* line = Make<TEdit>();
  auto* rich = Make<TRichEdit>();
  EXPECT_EQ(PastedInto(*line), "") << "the paste while the owner is silent";
  other_.SetAnswers(true);
  const int asked = other_.Requests();
  EXPECT_EQ(MenuOffersPaste(*line), false) << "a menu right after spares the owner";
  EXPECT_EQ(other_.Requests(), asked) << "the menu asked the owner";
  EXPECT_EQ(PastedInto(*line), "back") << "the paste of a line edit";
  EXPECT_EQ(PastedInto(*rich), "back") << "the paste of a rich edit";
  EXPECT_EQ(MenuOffersPaste(*line), true) << "the menu once the owner answered a paste";
}

TEST_F(XcbStalledOwnerTest, WhatIsOfferedIsAskedAgainAfterAWhile) {
  EXPECT_FALSE(Clipboard().HasFormat(CF_TEXT)) << "asked while the owner is silent";
  other_.SetAnswers(true);
  ProcessEverything();
  const int asked = other_.Requests();
  EXPECT_FALSE(Clipboard().HasFormat(CF_TEXT)) << "asked a moment later";
  EXPECT_EQ(other_.Requests(), asked) << "the owner was asked a moment later";
  clock_.Advance(2000);
  EXPECT_TRUE(Clipboard().HasFormat(CF_TEXT)) << "asked two seconds later";
}

// The Paste of a key, a menu or a button: an action enabled while the
// clipboard offers text. The update that decides whether it runs asks for
// the user; the idle updates spare a silent owner.
TEST_F(XcbStalledOwnerTest, ACommandTheUserGivesAsksAgain) {
  TAction paste(nullptr);
  paste.OnUpdate = [&paste](TObject*) { paste.SetEnabled(Clipboard().HasFormat(CF_TEXT)); };
  std::string pasted;
  paste.OnExecute = [&pasted](TObject*) { pasted = Clipboard().AsText(); };
  EXPECT_FALSE(paste.Execute()) << "the command while the owner is silent";
  other_.SetAnswers(true);
  ProcessEverything();
  paste.Update();
  EXPECT_FALSE(paste.Enabled()) << "an idle update right after spares the owner";
  EXPECT_TRUE(paste.Execute()) << "the command once the owner answers";
  EXPECT_EQ(pasted, "back");
  paste.Update();
  EXPECT_TRUE(paste.Enabled()) << "an idle update once the owner answered the command";
}

// A middle click pastes what is selected; with nothing selected anywhere,
// it still moves the caret to the point clicked, or to the text's start
// when that lies above the line (the top edge of a field without a
// border, as the command line). A one-line field scrolled to the end of a
// long line shows its caret there.
class XcbNothingSelectedTest : public XcbClipboardFixture, public testing::Test {};

TEST_F(XcbNothingSelectedTest, AMiddleClickOnAOneLineFieldLeavesItsCaretInView) {
  auto* rich = Make<TRichEdit>();
  rich->SetBorderStyle(bsNone);
  rich->SetText(std::string(80, 'x'));
  rich->SetFocus();
  rich->SetSelStart(80);
  ProcessEverything();
  auto* field = WidgetOfWindow(rich->Handle())->findChild<QTextEdit*>();
  ASSERT_TRUE(field);
  for (const int top : {12, 0}) {
    SynthesizeClick(rich->Handle(), {100, top}, TInputButton::Middle);
    ProcessEverything();
    const QRect caret = field->cursorRect();
    EXPECT_TRUE(field->viewport()->rect().intersects(caret))
        << "clicked at " << top << " px from the top: the caret at " << caret.x() << " of a view "
        << field->viewport()->width() << " wide";
  }
  EXPECT_EQ(rich->Text(), std::string(80, 'x')) << "nothing pasted";
}

// An owner slow to send its content, in parts (the way of a large one):
// each part comes in good time after the one before, the last ones after
// the bound. A paste that gave up takes nothing of it, then or later.
class XcbSlowOwnerTest : public XcbClipboardFixture, public testing::Test {
protected:
  XcbSlowOwnerTest() {
    TSelectionContent slow = TextContent("sent in five parts");
    slow.PartSize = 4;
    slow.PartPause = std::chrono::milliseconds(150);
    EXPECT_TRUE(ContentChanges([&] { other_.Own(slow); })) << "the clipboard never told of its owner";
  }
};

TEST_F(XcbSlowOwnerTest, AnAnswerAfterTheBoundInsertsNothing) {
  const std::pair<const char*, TWinControl*> edits[] = {{"a line edit", Make<TEdit>()},
                                                         {"a rich edit", Make<TRichEdit>()}};
  for (const auto& [kind, edit] : edits) {
    EXPECT_EQ(PastedInto(*edit), "") << "the paste of " << kind;
    ProcessEverything();
    EXPECT_EQ(edit->Text(), "") << "after the paste of " << kind;
  }
  EXPECT_EQ(Clipboard().AsText(), "") << "the clipboard's text";
}

// Fields of the platform's dialogs: a line edit (a file dialog's name,
// with its completer), a spin box (a colour dialog's) and an editable
// combo box. Their menus, pastes by key and one by the middle button ask
// the clipboard's and the selection's owner as the program's own fields do.
class XcbPlatformFieldsTest : public XcbClipboardTest {
protected:
  XcbPlatformFieldsTest() {
    auto* fields = new QVBoxLayout(&dialog_);
    for (QWidget* field : {static_cast<QWidget*>(line_), static_cast<QWidget*>(spinBox_), static_cast<QWidget*>(combo_)})
      fields->addWidget(field);
    combo_->setEditable(true);
    dialog_.show();
    ProcessEverything();
  }

  // Whether the menu a right click on the field opens (one that runs its
  // own loop, as Qt's spin box's does, too) has Paste enabled.
  static std::optional<bool> MenuOffersPaste(QWidget& field) {
    std::optional<bool> offered;
    RunLater(0, [&offered] { offered = OpenMenuOffersPaste(); });
    const QPoint inside(4, 4);
    QContextMenuEvent click(QContextMenuEvent::Mouse, inside, field.mapToGlobal(inside));
    QApplication::sendEvent(&field, &click);
    ProcessEverything();
    return offered;
  }

  QDialog dialog_;
  QLineEdit* line_ = new QLineEdit(&dialog_);
  QSpinBox* spinBox_ = new QSpinBox(&dialog_);
  QComboBox* combo_ = new QComboBox(&dialog_);
};

TEST_P(XcbPlatformFieldsTest, TheOwnerIsAskedOncePerContent) {
  ASSERT_TRUE(ContentChanges([&] { other_.Own(GetParam().Content); })) << "the clipboard never told of its owner";
  EXPECT_EQ(MenuOffersPaste(*line_), GetParam().OffersText) << "the menu of a line edit";
  EXPECT_EQ(MenuOffersPaste(*spinBox_->findChild<QLineEdit*>()), GetParam().OffersText) << "the menu of a spin box";
  EXPECT_EQ(MenuOffersPaste(*combo_->lineEdit()), GetParam().OffersText) << "the menu of a combo box";
  QTest::keyClick(combo_, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(combo_->currentText().toStdString(), GetParam().Text) << "the paste of a combo box";
  QTest::mouseClick(line_, Qt::MiddleButton);
  EXPECT_EQ(line_->text().toStdString(), GetParam().Text) << "the selection's paste of a line edit";
  // The next paste comes in a pass of the event loop of its own, as the user's do.
  ProcessEverything();
  // A completer's list open under the field takes its keys.
  auto* completer = new QCompleter(QStringList{"a", "ab"}, line_);
  line_->setCompleter(completer);
  line_->clear();
  completer->complete();
  QWidget* list = QApplication::activePopupWidget();
  ASSERT_NE(list, nullptr) << "no completer's list";
  QTest::keyClick(list, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(line_->text().toStdString(), GetParam().Text) << "the paste of a line edit under its completer's list";
  // The clipboard is asked as in a round of the program's own fields (two
  // pastes); the selection what it offers, and its text if it offers some.
  const int selectionRequests = GetParam().OffersText ? 2 : 1;
  EXPECT_EQ(other_.Requests(), GetParam().RequestsPerContent + selectionRequests) << "requests of both selections";
}

INSTANTIATE_TEST_SUITE_P(Owners, XcbPlatformFieldsTest, testing::ValuesIn(OwnerCases),
                         [](const testing::TestParamInfo<TOwnerCase>& info) { return info.param.Name; });

INSTANTIATE_TEST_SUITE_P(Owners, XcbClipboardTest, testing::ValuesIn(OwnerCases),
                         [](const testing::TestParamInfo<TOwnerCase>& info) { return info.param.Name; });

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  StartQtPlatform(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  WatchEachTest();
  return RUN_ALL_TESTS();
}
