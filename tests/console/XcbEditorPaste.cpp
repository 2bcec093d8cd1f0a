// The text editor's paste from a clipboard that another client holds on a
// real X server (run on a display of its own with the xcb platform by
// CTest): its owner let a question go unanswered, as one that was stopped,
// and answers again. The next paste the user asks for pastes, as in every
// other field; nothing waits for the time a silent owner is spared the
// questions nobody asked for (the test's clock stands still).

#include <string>

#include <gtest/gtest.h>

#include "tests/console/EditorFixture.h"
#include "tests/toolkit/OtherClient.h"
#include "toolkit/win/Keys.h"

namespace {

class XcbEditorPasteTest : public EditorTest {
protected:
  XcbEditorPasteTest() {
    EXPECT_TRUE(ContentChanges([&] { other.Own(TextContent("back")); })) << "the clipboard never told of its owner";
    editor->SetFocus();
    ProcessEverything();
  }
  // The text after the keys, in an editor emptied first.
  std::string PastedBy(WORD key, TInputModifiers modifiers) {
    SetText("");
    SynthesizeKeyStroke(editor->Handle(), key, "", modifiers);
    ProcessEverything();
    return editor->Lines().Text();
  }

  TOtherClient other;
};

TEST_F(XcbEditorPasteTest, ThePasteAfterTheOwnerAnswersPastes) {
  struct TKey {
    const char* Name;
    WORD Key;
    TInputModifiers Modifiers;
  };
  for (const TKey& key : {TKey{"Ctrl+V", 'V', {.Control = true}}, TKey{"Shift+Insert", VK_INSERT, {.Shift = true}}}) {
    other.SetAnswers(false);
    EXPECT_EQ(PastedBy(key.Key, key.Modifiers), "") << key.Name << " while the owner is silent";
    other.SetAnswers(true);
    EXPECT_EQ(PastedBy(key.Key, key.Modifiers), "back\r\n") << key.Name << " once the owner answers";
  }
}

}  // namespace
