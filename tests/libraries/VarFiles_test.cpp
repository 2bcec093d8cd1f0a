/*
 * Checks saving and loading of whole workspaces and of single variables, by comparing exact file
 * bytes, the error lines written and the variables that exist afterwards. A typical test defines
 * variables through console lines, saves them, clears the workspace, loads the file and compares
 * the text of the result. The failure tests put bad or old files in place first and then show that
 * a failed load leaves the variables, and a failed save the old file, as they were. Sink->Lines is
 * cleared by hand before calls that do not go through Eval, since otherwise earlier lines would be
 * compared too.
 */
#include "libraries/VarFiles.h"

#include <filesystem>
#include <iterator>

#include "engine/ArrVar.h"
#include "engine/Func.h"
#include "engine/Kind.h"
#include "engine/VarText.h"
#include "tests/libraries/DataFileEngine.h"
#include "tests/runtime/FileSizeLimit.h"

namespace {

// Counts the notifications that variables changed.
class TCountingClient final : public IXDataClient {
public:
  // Adds the comparison's result, 1 or 0, so that other notifications leave the count unchanged.
  void Update(std::uint8_t what) override { Updates += what == dcVariables; }
  // The mask has one bit per kind of notification, and this one asks for variable changes alone.
  std::uint8_t GetMask() override { return 1u << dcVariables; }
  void* AddItem(void*, void*, std::uint8_t) override { return nullptr; }

  int Updates = 0;
};

// An engine with a record, an enumeration and a set type.
class VarFiles : public DataFileEngine {
protected:
  // TColor is registered first, because the set kind and the record's color field both hold a
  // pointer to it. The record gets its fields before it is moved into the registry.
  VarFiles() {
    TLib* system = Engine->FindLibrary("System");
    Engine->RegisterType("TColor", "( red, green, blue )");
    auto* color = static_cast<TEnumKind*>(Engine->Kinds().FindKind("TColor"));
    Engine->Kinds().Register(std::make_unique<TSetKind>("TColors", color, system), system);
    auto point = std::make_unique<TRecKind>("TPoint", system);
    point->AddField(BaseKind(kcReal), "x", false, -1);
    point->AddField(BaseKind(kcString), "name", false, -1);
    point->AddField(color, "color", false, -1);
    Engine->Kinds().Register(std::move(point), system);
  }

  // Runs the lines, then drops ans, which they made.
  void Define(std::initializer_list<const char*> lines) {
    // Errors in a line are recognised by the " at [" of their position, so the text of a good
    // result must not contain it.
    for (const char* line : lines) EXPECT_EQ(Eval(line).find(" at ["), std::string::npos) << line;
    // Left in place, ans would be saved with the workspace and would appear in the expected texts
    // and files.
    Engine->DeleteVariable(AnsVarName);
  }
  TVar* Add(const char* name, const char* kind) { return Engine->AddVariable(name, Engine->Kinds().FindKind(kind)); }
  TVar* Find(const char* name) { return Engine->FindVariable(name); }
  long double RealOf(const char* name) { return static_cast<TBaseVar*>(Find(name))->GetValue().AsReal(); }

  // Every Workspace variable with its text, in the order of the enumeration.
  std::string WorkspaceText() {
    std::string text;
    // The callback returns true to go on to the next variable.
    Engine->ForEachVariable(
        [&text](TVar* var) {
          text += var->Name() + "=" + VarToText(var, true, false) + ";";
          return true;
        },
        WorkspaceLibName);
    return text;
  }

  // Saves and reloads the workspace; true when both succeeded.
  bool RoundTrip() {
    if (!SaveWorkspaceFile(Path("ws.xws"))) return false;
    // Without the clearing, a load that did nothing would still find the variables and pass.
    Engine->ClearWorkspace();
    return LoadWorkspaceFile(Path("ws.xws"));
  }
};

TEST_F(VarFiles, WorkspaceFileHoldsNamesKindsAndValues) {
  Define({"x := 3", "v := {1, 2.5}", "b := True"});
  // The file starts with the number of variables; each then gives its name, its kind and its
  // value. An array writes its length before its elements, so {1, 2.5} becomes "2", "1" and "2.5"
  // on lines of their own.
  EXPECT_TRUE(SaveWorkspaceFile(Path("ws.xws")));
  // The enumeration visits b, v, x; the Boolean byte touches the next name.
  EXPECT_EQ(FileText("ws.xws"), "3\nb\nBoolean\n1v\nVector\n2\n1\n2.5\nx\nInteger\n3\n");
  Engine->ClearWorkspace();
  EXPECT_EQ(WorkspaceText(), "");
  EXPECT_TRUE(LoadWorkspaceFile(Path("ws.xws")));
  EXPECT_EQ(WorkspaceText(), "b=True;v={1, 2.5};x=3;");
}

TEST_F(VarFiles, EveryKindRoundTrips) {
  Define({"c := 'x'", "e := blue", "f := Sin", "r := 1/3", "i := Inf", "n := -Inf", "t := 1E-4000",
          "s := 'text'", "m := {{1, 2}, {3, 1/7}}", "k := -9223372036854775807", "z := False"});
  // These three are declared by kind before use: a set, a record whose fields are assigned one by
  // one, and a routine variable that stays unassigned.
  Add("cs", "TColors");
  Add("p", "TPoint");
  Add("nf", "TMathFunc");
  Define({"cs := [red, blue]", "p.x := 2/3", "p.name := 'pt'", "p.color := green"});
  // A carriage return inside a string must survive; of the two line-end characters only the line
  // feed is refused.
  static_cast<TBaseVar*>(Find("s"))->SetValue(TValue::String("a\rb"));
  const std::string before = WorkspaceText();
  // The long doubles are kept besides the text, so that the comparison does not depend on how many
  // digits the text shows. 1/3 and 1/7 have no finite decimal form, and 1E-4000 lies below the
  // range of a double.
  const long double reals[] = {RealOf("r"), RealOf("i"), RealOf("n"), RealOf("t"),
                               GetMatElem(static_cast<TArrVar&>(*Find("m")), 2, 2)};

  ASSERT_TRUE(RoundTrip()) << FileText("ws.xws");
  EXPECT_EQ(WorkspaceText(), before);
  // Looks the variables up again, since clearing the workspace removed the ones read before.
  const long double back[] = {RealOf("r"), RealOf("i"), RealOf("n"), RealOf("t"),
                              GetMatElem(static_cast<TArrVar&>(*Find("m")), 2, 2)};
  for (std::size_t i = 0; i < std::size(reals); ++i) EXPECT_EQ(back[i], reals[i]) << i;
  EXPECT_EQ(static_cast<TBaseVar*>(Find("s"))->GetValue().Str(), "a\rb");
  EXPECT_EQ(static_cast<TFuncVar*>(Find("f"))->Func(), Engine->Funcs().Find("Sin"));
  // A routine variable without a routine comes back unassigned, not as a failed load.
  EXPECT_EQ(static_cast<TFuncVar*>(Find("nf"))->Func(), nullptr);
}

TEST_F(VarFiles, LongArraysRoundTrip) {
  auto& v = static_cast<TArrVar&>(*Add("v", "Vector"));
  const std::int32_t count = 200000;
  SetVecSize(v, count, true);
  // Division by 3 gives most elements a long decimal form, so the file is large and its digits
  // matter.
  for (std::int32_t i = 1; i <= count; ++i) SetVecElem(v, i, i / 3.0L);
  ASSERT_TRUE(RoundTrip());
  const auto& back = static_cast<TArrVar&>(*Find("v"));
  ASSERT_EQ(back.Count(), count);
  // Samples one element in 997; the last one sampled is 199401, so the end of the array is checked
  // separately below.
  for (std::int32_t i = 1; i <= count; i += 997) EXPECT_EQ(GetVecElem(back, i), i / 3.0L) << i;
  EXPECT_EQ(GetVecElem(back, count), count / 3.0L);
}

TEST_F(VarFiles, AnEmptyWorkspaceIsSavedAndLoaded) {
  EXPECT_TRUE(SaveWorkspaceFile(Path("empty.xws")));
  EXPECT_EQ(FileText("empty.xws"), "0\n");
  TLib* system = Engine->FindLibrary("System");
  // Bounds 1 and 0 with an empty name make an anonymous array kind. A record refers to its kind by
  // name, so a workspace file leaves such a variable out and its count stays 0.
  Engine->AddVariable("a", Engine->Kinds().Register(std::make_unique<TArrKind>(BaseKind(kcInteger), "", system, 1, 0), system));
  EXPECT_TRUE(SaveWorkspaceFile(Path("anonymous.xws")));
  EXPECT_EQ(FileText("anonymous.xws"), "0\n");
  EXPECT_TRUE(LoadWorkspaceFile(Path("empty.xws")));
  EXPECT_EQ(WorkspaceText(), "");
}

TEST_F(VarFiles, FilesThatDoNotLoadLeaveTheWorkspaceAsItWas) {
  // Each case fails at another point of the format: a count beyond 32 bits, a negative length,
  // fewer records than announced, a wrong number, or TColor 3 where blue, the last, is 2. The
  // first case fails only at its second record, when x has already been read, so the load must not
  // leave a partial result. Names are compared without case, which makes X a duplicate of x. An
  // empty Lines means the load fails without a message.
  const struct {
    const char* Bytes;
    const char* Lines;
  } cases[] = {
      {"2\nx\nInteger\n5\ny\nNoSuchKind\n1\n", "Unknown variable type \"NoSuchKind\""},
      {"1\nv\nVector\n2000000000\n1\n", ""},
      {"1\nv\nVector\n-1\n", ""},
      {"1\nv\nVector\n99999999999\n", ""},
      {"99999999999\n", ""},
      {"3\nx\nInteger\n1\n", ""},
      {"1\nx\nInteger\nabc\n", ""},
      {"1\ne\nTColor\n3\n", ""},
      {"1\nf\nTMathFunc\nNope\n", "Failed to read function \"Nope\""},
      {"1\nf\nTMathFunc\nPi\n", "Failed to read function \"Pi\""},
      {"1\nf\nTMathFunc\n", ""},
      {"1\nPi\nReal\n3\n", "Failed to create variable \"Pi\""},
      {"2\nx\nInteger\n1\nX\nInteger\n2\n", "Failed to create variable \"X\""},
      {"", ""},
  };
  Define({"z := 7", "w := {1, 2}"});
  // Taken once, because no case may change the workspace for the next.
  const std::string before = WorkspaceText();
  for (const auto& c : cases) {
    WriteFile("bad.xws", c.Bytes);
    Sink->Lines.clear();
    EXPECT_FALSE(LoadWorkspaceFile(Path("bad.xws"))) << c.Bytes;
    EXPECT_EQ(LinesText(), c.Lines) << c.Bytes;
    EXPECT_EQ(WorkspaceText(), before) << c.Bytes;
  }
}

TEST_F(VarFiles, LoadingTellsTheDataClientsEitherWay) {
  Define({"x := 1"});
  const auto client = MakeCounted<TCountingClient>();
  // Added after x is defined, so that only the later save and loads can be counted.
  Engine->AddDataClient(client);
  ASSERT_TRUE(SaveWorkspaceFile(Path("ws.xws")));
  EXPECT_TRUE(LoadWorkspaceFile(Path("ws.xws")));
  WriteFile("bad.xws", "1\nx\nNoSuchKind\n");
  EXPECT_FALSE(LoadWorkspaceFile(Path("bad.xws")));
  // One notification comes from the good load and one from the failed load; saving sends none.
  EXPECT_EQ(client->Updates, 2);
}

TEST_F(VarFiles, AWorkspaceFileThatDoesNotOpen) {
  Define({"z := 7"});
  Sink->Lines.clear();
  EXPECT_FALSE(LoadWorkspaceFile(Path("missing.xws")));
  // Two lines are written: the system's reason first, then the device that could not be created.
  EXPECT_EQ(LinesText(), "Cannot open file \"" + Path("missing.xws") +
                             "\": No such file or directory|Failed to create IO device \"file://" +
                             Path("missing.xws") + "\"");
  EXPECT_EQ(WorkspaceText(), "z=7;");
  Sink->Lines.clear();
  EXPECT_FALSE(SaveWorkspaceFile(Path("no/such/folder.xws")));
  EXPECT_EQ(Sink->Lines.back().Text, "Failed to create IO device \"file://" + Path("no/such/folder.xws") + "\"");
}

TEST_F(VarFiles, StringsWithLineFeedsAreRefusedAndTheOldFileStays) {
  Define({"s := 'text'"});
  // Sets the value directly, putting a real line feed into the string. As line feeds separate the
  // values in the file, such a string could not be read back as one value.
  static_cast<TBaseVar*>(Find("s"))->SetValue(TValue::String("a\nb"));
  WriteFile("ws.xws", "old");
  WriteFile("s.xvar", "old");
  Sink->Lines.clear();
  EXPECT_FALSE(SaveWorkspaceFile(Path("ws.xws")));
  EXPECT_FALSE(SaveVariableFile(Find("s"), Path("s.xvar")));
  EXPECT_EQ(LinesText(), "Cannot save a string containing a line feed|Cannot save a string containing a line feed");
  EXPECT_EQ(FileText("ws.xws"), "old");
  EXPECT_EQ(FileText("s.xvar"), "old");
}

TEST_F(VarFiles, AReadOnlyFileIsNotReplaced) {
  Define({"x := 1"});
  for (const char* name : {"ws.xws", "x.xvar"}) {
    WriteFile(name, "old");
    // Mode 0444 takes write permission from the old file only; its folder still accepts new files.
    // The refusal therefore has to respect the file's own mode.
    std::filesystem::permissions(Path(name), std::filesystem::perms(0444));
  }
  Sink->Lines.clear();
  EXPECT_FALSE(SaveWorkspaceFile(Path("ws.xws")));
  EXPECT_FALSE(SaveVariableFile(Find("x"), Path("x.xvar")));
  // Saving a workspace adds a line about the device, while saving a variable reports the system's
  // reason alone.
  EXPECT_EQ(LinesText(), "Cannot create file \"" + Path("ws.xws") + "\": Permission denied|Failed to create IO device \"file://" +
                             Path("ws.xws") + "\"|Cannot create file \"" + Path("x.xvar") + "\": Permission denied");
  EXPECT_EQ(FileText("ws.xws"), "old");
  EXPECT_EQ(FileText("x.xvar"), "old");
}

// A file whose completion fails is not saved; the window says so.
TEST_F(VarFiles, AFileThatCannotBeCompletedIsNotSavedAndTheOldFileStays) {
  Define({"x := 1"});
  WriteFile("ws.xws", "old");
  WriteFile("x.xvar", "old");
  Sink->Lines.clear();
  {
    // With a limit of 0 bytes a file can still be created but takes no data, so the failure comes
    // when writing. That is why the lines say "Cannot write" and not "Cannot create".
    TFileSizeLimit full(0);
    EXPECT_FALSE(SaveWorkspaceFile(Path("ws.xws")));
    EXPECT_FALSE(SaveVariableFile(Find("x"), Path("x.xvar")));
  }
  EXPECT_EQ(LinesText(), "Cannot write file \"" + Path("ws.xws") + "\": File too large|Cannot write file \"" +
                             Path("x.xvar") + "\": File too large");
  EXPECT_EQ(FileText("ws.xws"), "old");
  EXPECT_EQ(FileText("x.xvar"), "old");
}

TEST_F(VarFiles, VariableFilesHoldOneRecord) {
  Define({"v := {1, 2.5}"});
  EXPECT_TRUE(SaveVariableFile(Find("v"), Path("v.xvar")));
  // A variable file has neither count nor name, just the kind and the value; the caller chooses
  // the name when loading, which is how v comes back as w.
  EXPECT_EQ(FileText("v.xvar"), "Vector\n2\n1\n2.5\n");
  EXPECT_TRUE(LoadVariableFile(Path("v.xvar"), "w"));
  EXPECT_EQ(WorkspaceText(), "v={1, 2.5};w={1, 2.5};");
  EXPECT_EQ(Find("w")->Lib(), Engine->FindLibrary(WorkspaceLibName));
  WriteFile("marked.xvar", "\xEF\xBB\xBFVector\n1\n3\n");
  EXPECT_TRUE(LoadVariableFile(Path("marked.xvar"), "x")) << "a byte-order mark before the text is skipped";
  EXPECT_EQ(WorkspaceText(), "v={1, 2.5};w={1, 2.5};x={3};");
}

TEST_F(VarFiles, VariableFilesThatDoNotLoad) {
  Define({"v := {1, 2.5}"});
  const struct {
    const char* Bytes;
    const char* Name;
    const char* Lines;
  } cases[] = {
      {"Vector\n2\n1\n2.5\n", "v", "Variable named \"v\" already exists|Failed to create variable \"v\""},
      {"Func\n", "w", "Unknown variable type \"Func\""},
      {"Vector\n3\n1\n", "w", ""},
      {"", "w", ""},
  };
  for (const auto& c : cases) {
    WriteFile("bad.xvar", c.Bytes);
    Sink->Lines.clear();
    EXPECT_FALSE(LoadVariableFile(Path("bad.xvar"), c.Name)) << c.Bytes;
    EXPECT_EQ(LinesText(), c.Lines) << c.Bytes;
    EXPECT_EQ(WorkspaceText(), "v={1, 2.5};") << c.Bytes;
  }
}

TEST_F(VarFiles, AnonymousKindsAreWrittenUnderTheLineFunc) {
  TLib* system = Engine->FindLibrary("System");
  TVar* a = Engine->AddVariable(
      "a", Engine->Kinds().Register(std::make_unique<TArrKind>(BaseKind(kcInteger), "", system, 1, 0), system));
  EXPECT_TRUE(SaveVariableFile(a, Path("a.xvar")));
  // Unlike a workspace file, a single-variable file does include an anonymous kind, with "Func" in
  // place of the name and 0 as the array's length. "Func" is not a known kind, so loading such a
  // file is refused.
  EXPECT_EQ(FileText("a.xvar"), "Func\n0\n");
}

}  // namespace
