// A paste is an undo step of its own in every kind of field: Ctrl+Z after it
// gives back the text just before it, the next one the typing before that.
// The fields: the program's edit, memo and rich edit (the command line's
// kind), and a line edit of a dialog the platform draws (a file dialog's
// name field).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include "tests/toolkit/NativeControlFixture.h"
#include "toolkit/controls/Clipboard.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/RichEdit.h"

namespace {

// What the cases do to a field, by keys as the user does.
class TField {
public:
  virtual ~TField() = default;
  virtual void Type(const std::string& text) = 0;
  // The letter with Ctrl.
  virtual void PressControl(char letter) = 0;
  virtual void SelectAll() = 0;
  virtual std::string Text() const = 0;
  void Paste() { PressControl('V'); }
  void Undo() { PressControl('Z'); }
};

// One of the program's controls, its input delivered through the window core.
class TProgramField final : public TField {
public:
  explicit TProgramField(TWinControl& control) : control_(control) {
    control_.SetFocus();
    ProcessEverything();
  }
  ~TProgramField() override { delete &control_; }
  void Type(const std::string& text) override {
    SynthesizeTyping(control_.Handle(), text);
    ProcessEverything();
  }
  void PressControl(char letter) override {
    SynthesizeKeyStroke(control_.Handle(), static_cast<WORD>(letter), "", {.Control = true});
    ProcessEverything();
  }
  void SelectAll() override { SendMessage(control_.Handle(), EM_SETSEL, 0, -1); }
  std::string Text() const override { return control_.Text(); }

private:
  TWinControl& control_;
};

// A line edit in a dialog of the platform's own.
class TPlatformField final : public TField {
public:
  TPlatformField() {
    dialog_.show();
    edit_->setFocus();
    ProcessEverything();
  }
  void Type(const std::string& text) override { QTest::keyClicks(edit_, QString::fromStdString(text)); }
  void PressControl(char letter) override { QTest::keyClick(edit_, static_cast<Qt::Key>(letter), Qt::ControlModifier); }
  void SelectAll() override { edit_->selectAll(); }
  std::string Text() const override { return edit_->text().toStdString(); }

private:
  QDialog dialog_;
  QLineEdit* edit_ = new QLineEdit(&dialog_);
};

struct TUndoCase {
  const char* Name;
  std::function<void(TField&)> Edit;
  // The text after the edit, then after each Ctrl+Z.
  std::vector<std::string> Texts;
};

// The clipboard holds "XYZ". The typing is one character: the rich edit
// undoes typing a character at a time, the others a run of it at once.
const TUndoCase UndoCases[] = {
    {"TypingThenAPaste",
     [](TField& field) {
       field.Type("a");
       field.Paste();
     },
     {"aXYZ", "a", ""}},
    {"TwoPastes",
     [](TField& field) {
       field.Type("a");
       field.Paste();
       field.Paste();
     },
     {"aXYZXYZ", "aXYZ", "a", ""}},
    {"APasteOverASelection",
     [](TField& field) {
       field.Type("a");
       field.SelectAll();
       field.Paste();
     },
     {"XYZ", "a", ""}},
};

// A line edit's typing after a paste is a step of its own, as after Qt's
// own paste there (a text edit's joins the paste, as in Qt's own).
const TUndoCase LineEditUndoCases[] = {
    {"APasteThenTyping",
     [](TField& field) {
       field.Type("a");
       field.Paste();
       field.Type("b");
     },
     {"aXYZb", "aXYZ", "a", ""}},
};

class PasteUndoTest : public NativeControlTest {
protected:
  PasteUndoTest() { Clipboard().SetAsText("XYZ"); }

  // Runs each case on a fresh field of the kind.
  template <size_t Count>
  void ExpectUndoSteps(const TUndoCase (&cases)[Count], const std::string& kind,
                       const std::function<std::unique_ptr<TField>()>& makeField) {
    for (const TUndoCase& undoCase : cases) {
      const std::unique_ptr<TField> field = makeField();
      undoCase.Edit(*field);
      std::vector<std::string> texts{field->Text()};
      for (size_t undo = 1; undo < undoCase.Texts.size(); ++undo) {
        field->Undo();
        texts.push_back(field->Text());
      }
      EXPECT_EQ(texts, undoCase.Texts) << undoCase.Name << " in " << kind;
    }
  }
  template <class Control>
  std::function<std::unique_ptr<TField>()> ProgramFields() {
    return [this] { return std::make_unique<TProgramField>(*Make<Control>(10, 10, 200, 60)); };
  }
};

TEST_F(PasteUndoTest, APasteIsAnUndoStepOfItsOwn) {
  ExpectUndoSteps(UndoCases, "the program's edit", ProgramFields<TEdit>());
  ExpectUndoSteps(UndoCases, "the program's memo", ProgramFields<TMemo>());
  ExpectUndoSteps(UndoCases, "the program's rich edit", ProgramFields<TRichEdit>());
  ExpectUndoSteps(UndoCases, "a platform's line edit", [] { return std::make_unique<TPlatformField>(); });
}

TEST_F(PasteUndoTest, TypingAfterAPasteIsAStepOfItsOwnInALineEdit) {
  ExpectUndoSteps(LineEditUndoCases, "the program's edit", ProgramFields<TEdit>());
  ExpectUndoSteps(LineEditUndoCases, "a platform's line edit", [] { return std::make_unique<TPlatformField>(); });
}

}  // namespace
