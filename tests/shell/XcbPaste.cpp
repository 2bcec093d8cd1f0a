// The Paste of the program editor and of the matrix editor, from a
// clipboard that another client holds on a real X server (run on a display
// of its own with the xcb platform by CTest): its owner let a question go
// unanswered, as one that was stopped, and answers again. The next Ctrl+V
// pastes, as in every other field, and the Paste greyed meanwhile (its
// idle updates spare a silent owner) is enabled once the owner answered.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/shell/EditorFormFixture.h"
#include "tests/shell/WorkFormEditorsFixture.h"
#include "tests/toolkit/OtherClient.h"

namespace {

// The clipboard's owner, silent until the test lets it answer.
class TStalledOwner {
public:
  explicit TStalledOwner(const std::string& text) {
    EXPECT_TRUE(ContentChanges([&] { other_.Own(Unanswered(TextContent(text))); }))
        << "the clipboard never told of its owner";
  }
  void Answer() { other_.SetAnswers(true); }

private:
  TOtherClient other_;
};

class XcbEditorFormPasteTest : public EditorFormTest {
protected:
  TStalledOwner owner{"back"};
};

TEST_F(XcbEditorFormPasteTest, CtrlVPastesOnceTheOwnerAnswers) {
  StartShown();
  Key('N', Ctrl);
  SetText("");
  Key('V', Ctrl);
  EXPECT_EQ(Rows(), std::vector<std::string>{}) << "the paste while the owner is silent";
  owner.Answer();
  Key('V', Ctrl);
  EXPECT_EQ(Rows(), std::vector<std::string>{"back"}) << "the paste once the owner answers";
  Idle();
  EXPECT_TRUE(editor->actEditPaste->Enabled()) << "the Paste of the menu and the tool bar";
}

class XcbMatEditPasteTest : public WorkFormEditorsTest {
protected:
  TStalledOwner owner{"9 8"};
};

TEST_F(XcbMatEditPasteTest, CtrlVInTheGridPastesOnceTheOwnerAnswers) {
  Open();
  Enter("m := {{1, 2}, {3, 4}}");
  TMatEdit& matrix = OpenTab("m");
  matrix.Grid->SetSelection({1, 1, 1, 1});
  matrix.Grid->SetFocus();
  const auto paste = [&matrix] {
    SynthesizeKeyStroke(matrix.Grid->Handle(), 'V', "", Ctrl);
    ProcessEverything();
  };
  paste();
  EXPECT_EQ(GetMatElem(Array("m"), 1, 1), 1.0L) << "the paste while the owner is silent";
  owner.Answer();
  paste();
  EXPECT_EQ(GetMatElem(Array("m"), 1, 1), 9.0L) << "the paste once the owner answers";
  EXPECT_EQ(GetMatElem(Array("m"), 1, 2), 8.0L) << "the paste once the owner answers";
  Idle();
  EXPECT_TRUE(work->actMEPaste->Enabled()) << "the Paste of the tool bar";
}

}  // namespace
