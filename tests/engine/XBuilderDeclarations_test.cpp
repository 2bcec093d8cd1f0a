// Declarations: constants with their values, variables with initial
// values, types, and the refusals of each section.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Kind.h"
#include "engine/Var.h"
#include "engine/VarText.h"
#include "tests/engine/ProgramFixture.h"

namespace {

// Adds helpers that build a small library or program and compare what it declares, or the error it
// gives, with exact text. Error positions are line and column, both counted from 1.
class XBuilderDeclarationsTest : public ProgramFixture {
protected:
  // Loads declarations as library L; "" when it loaded.
  std::string Load(const std::string& declarations) {
    Run("library L; " + declarations + " end.");
    // A build that fails without any message returns "no error line", so a silent failure cannot
    // pass for the empty string that means success.
    return Compiled ? std::string() : Untitled(ErrorTexts().empty() ? "no error line" : ErrorTexts()[0]);
  }
  // "<kind> <value>" of a variable or constant of L.
  std::string Describe(const std::string& name) {
    TVar* var = Engine->FindVariable(name);
    // A missing variable gives a text that no expectation uses, so the test fails with a readable
    // difference instead of reading through null.
    if (!var) return "<none>";
    return var->Kind()->GetText(true) + " " + VarToText(var, true, false);
  }
  // Takes whole programs with the exact message expected. Compiled is checked too, because a
  // message alone would not prove that the program was turned down.
  void ExpectRefusals(std::initializer_list<std::pair<const char*, const char*>> cases) {
    for (const auto& [text, error] : cases) {
      EXPECT_EQ(Error(text), error) << text;
      EXPECT_FALSE(Compiled) << text;
    }
  }
};

TEST_F(XBuilderDeclarationsTest, ConstantsTakeTheKindOfTheirDeclarationOrValue) {
  // Without a declared kind the value decides: 'x' is a Char and 'xy' a String, while a declared
  // String turns 'x' into a String. $10 is hexadecimal, so $10 + 1 is 17. In a bracketed list the
  // text comes first and the value second, which is why ['Gain', 2, 0, 10] reads as 2.
  const struct {
    const char* Declarations;
    const char* Name;
    const char* Described;
  } cases[] = {
      {"const a = 1;", "a", "Integer 1"},
      {"const r : Real = 1;", "r", "Real 1"},
      {"const c = 'x';", "c", "Char 'x'"},
      {"const s = 'xy';", "s", "String 'xy'"},
      {"const t : String = 'x';", "t", "String 'x'"},
      {"const b = not False;", "b", "Boolean True"},
      {"const h = $10 + 1;", "h", "Integer 17"},
      {"type T = (x, y); const e = y;", "e", "T y"},
      {"type T = (x, y); const e : T = x;", "e", "T x"},
      {"type T = (x, y); S = set of T; const s : S = [y];", "s", "S [ y ]"},
      {"type T = (x, y); S = set of T; const s : S = [];", "s", "S [  ]"},
      {"type P = record x, y : Integer end; const p : P = (x: 1; Y: 2);", "p", "P (x:1; y:2)"},
      {"type A = array [1..2, 1..2] of Integer; const m : A = ((1, 2), (3, 4));", "m", "A {{1, 2}, {3, 4}}"},
      {"const p : Real = ['Gain', 2, 0, 10];", "p", "Real 2"},
      {"const n : Integer = ['Count', 3];", "n", "Integer 3"},
      {"const w : Boolean = ['Wait', True];", "w", "Boolean True"},
  };
  // The cases reuse names such as T, e and s, so one case must leave nothing behind that clashes
  // with the next.
  for (const auto& c : cases) {
    ASSERT_EQ(Load(c.Declarations), "") << c.Declarations;
    EXPECT_EQ(Describe(c.Name), c.Described) << c.Declarations;
    EXPECT_TRUE(Engine->FindVariable(c.Name)->IsConstant()) << c.Declarations;
  }
}

TEST_F(XBuilderDeclarationsTest, ParameterConstantsKeepLabelAndLimits) {
  // The list holds label, value, low and high in that order: 'Gain', 2, 0, 10. The limits may be
  // left out, as q does.
  ASSERT_EQ(Load("const p : Real = ['Gain', 2, 0, 10]; q : Integer = ['Steps', 4];"), "");
  // The cast gives null if the constant was built as another class, and the assertion then stops
  // the test before the pointer is used.
  auto* p = dynamic_cast<TParamVar*>(Engine->FindVariable("p"));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Label(), "Gain");
  EXPECT_TRUE(p->HasLimits());
  EXPECT_EQ(p->Low().AsReal(), 0);
  EXPECT_EQ(p->High().AsReal(), 10);
  auto* q = dynamic_cast<TParamVar*>(Engine->FindVariable("q"));
  ASSERT_NE(q, nullptr);
  EXPECT_FALSE(q->HasLimits());
}

TEST_F(XBuilderDeclarationsTest, GlobalVariablesTakeTheirInitialValues) {
  // One initial value serves every name in its list, so a and b both start at 5, and the integers
  // given for v are taken as reals.
  ASSERT_EQ(Load("var a, b : Integer = 5; v : array [1..3] of Real = (1, 2, 3); c : Char;"), "");
  EXPECT_EQ(Describe("a"), "Integer 5");
  EXPECT_EQ(Describe("b"), "Integer 5");
  EXPECT_EQ(Describe("v"), "Array[1..3] of Real {1, 2, 3}");
  EXPECT_FALSE(Engine->FindVariable("a")->IsConstant());
  // The assignment changes only the current value. Reset must find 5 again, which shows that the
  // initial value is kept apart from it.
  Eval("a := 7");
  Engine->FindVariable("a")->Reset();
  EXPECT_EQ(Describe("a"), "Integer 5");
}

TEST_F(XBuilderDeclarationsTest, TypesAreMadeAndShared) {
  // A new array, record or set takes its declared name, while an alias of something that exists
  // shares that kind and shows its name: V becomes Vector, and F becomes TMathFunc because its
  // signature matches. Kinds declared without a name are spelled out in full.
  const struct {
    const char* Declarations;
    const char* Variable;
    const char* Described;
  } cases[] = {
      {"type T = array [1..3, 1..2] of Real; var t : T;", "t", "T {{0, 0}, {0, 0}, {0, 0}}"},
      {"type T = array [0..0] of Integer; var t : T;", "t", "T {0}"},
      {"type R = Real; var r : R;", "r", "Real 0"},
      {"type V = array of Real; var v : V;", "v", "Vector {}"},
      {"type C = (red, green); S = set of C; var s : S;", "s", "S [  ]"},
      {"type P = record x : Integer; s : String; end; var p : P;", "p", "P (x:0; s:'')"},
      {"type F = function (x : Real) : Real; var f : F;", "f", "TMathFunc nil"},
      {"var a : array [1..2] of record x : Integer end;", "a", "Array[1..2] of Record x : Integer end {(x:0), (x:0)}"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Load(c.Declarations), "") << c.Declarations;
    EXPECT_EQ(Describe(c.Variable), c.Described) << c.Declarations;
  }
}

// Each alias lives in the scope that declares it, so two routines may use
// the same local name.
TEST_F(XBuilderDeclarationsTest, LocalTypeNamesBelongToTheirRoutine) {
  EXPECT_EQ(Texts("procedure A; type R = Real; var r : R; begin r := 1.5; Write(r) end; "
                  "procedure B; type R = Integer; var r : R; begin r := 2; Write(r) end; "
                  "begin A(); B() end."),
            (std::vector<std::string>{"1.5", "2"}));
  EXPECT_TRUE(Compiled);
}

TEST_F(XBuilderDeclarationsTest, RoutinesShadowGlobalNames) {
  // The local x hides the global one even though their kinds differ. The final 1 shows that the
  // routine wrote to its own storage.
  EXPECT_EQ(Texts("var x : Integer; procedure P; var x : String; begin x := 'local'; Write(x) end; "
                  "begin x := 1; P(); Write(x) end."),
            (std::vector<std::string>{"local", "1"}));
}

TEST_F(XBuilderDeclarationsTest, ConstantValuesAreRefusedWithTheirReason) {
  // The position usually marks the offending item: in "const a : Integer = 'x'" the value starts
  // at column 21. The limits are checked before the value, so 2 with limits 5 and 5 is reported as
  // a negative range at the low limit; equal limits count as negative too. Record fields must come
  // in declared order, so y before x is refused.
  ExpectRefusals({
      {"const a : Integer = 'x'; begin end.", " Integer expression required in \"_Untitled_n\" at [1:21] "},
      {"const a : Integer = Write(1); begin end.",
       "Failed to evaluate Integer expression in \"_Untitled_n\" at [1:21] "},
      {"var i : Integer; const a = i; begin end.", "Failed to evaluate expression in \"_Untitled_n\" at [1:28] "},
      {"const p : Real = ['Gain', 20, 0, 10]; begin end.",
       "Constant value is out of the specified range in \"_Untitled_n\" at [1:27] "},
      {"const p : Real = ['Gain', 2, 5, 5]; begin end.",
       "Negative range is specified in \"_Untitled_n\" at [1:30] "},
      {"const p : Integer = [2, 1]; begin end.", "Parameter label expected in \"_Untitled_n\" at [1:22] "},
      {"const b : Boolean = ['Wait', True, False, True]; begin end.",
       "Limits are not allowed for this type in \"_Untitled_n\" at [1:34] "},
      {"type P = record x, y : Integer end; const p : P = (y: 1; x: 2); begin end.",
       "Record field name \"x\" is expected in \"_Untitled_n\" at [1:52] "},
      {"const v : Vector = (1, 2); begin end.", "Cannot assign to a dynamic array in \"_Untitled_n\" at [1:21] "},
      {"type A = array [1..2] of Integer; const a : A = (1); begin end.",
       "Symbol \",\" is expected but Symbol \")\" is found in \"_Untitled_n\" at [1:51] "},
      {"const f : TProcedure = 1; begin end.", " TProcedure expression required in \"_Untitled_n\" at [1:24] "},
      {"type C = (r, g); D = (b, w); S = set of C; const s : S = [b]; begin end.",
       " S expression required in \"_Untitled_n\" at [1:58] "},
      {"procedure P; var a, b : Integer = 5; begin end; begin end.",
       "Cannot initialize local variables in \"_Untitled_n\" at [1:33] "},
  });
}

TEST_F(XBuilderDeclarationsTest, AFailedExpressionAddsTheExpectedKind) {
  // Texts returns error messages as well as written output. Two come here for one mistake: the
  // cause first, then the kind that was wanted, both at the start of the expression.
  EXPECT_EQ(Texts("const a : Real = x; begin end."),
            (std::vector<std::string>{"Unknown identifier \"x\" in \"_Untitled_n\" at [1:18] ",
                                      " Real expression required in \"_Untitled_n\" at [1:18] "}));
  // With no declared kind there is nothing to name, so the second message has no kind in it but
  // keeps its leading space.
  EXPECT_EQ(Texts("const a = x; begin end."),
            (std::vector<std::string>{"Unknown identifier \"x\" in \"_Untitled_n\" at [1:11] ",
                                      " expression required in \"_Untitled_n\" at [1:11] "}));
}

TEST_F(XBuilderDeclarationsTest, NewNamesMustBeFree) {
  // A repeat within one list is reported as a variable with the new spelling, "A". A clash with an
  // earlier declaration is reported as an identifier with the spelling already known, so A after a
  // names "a". Built-in names and members of an enumeration are taken as well.
  ExpectRefusals({
      {"var begin : Integer; begin end.", "Protected name \"begin\" is used as identifier in \"_Untitled_n\" at [1:5] "},
      {"const end = 1; begin end.", "Protected name \"end\" is used as identifier in \"_Untitled_n\" at [1:7] "},
      {"var a, A : Integer; begin end.", "Variable \"A\" is redeclared in \"_Untitled_n\" at [1:8] "},
      {"var a : Integer; A : Real; begin end.", "Identifier \"a\" redeclared in \"_Untitled_n\" at [1:18] "},
      {"var Pi : Real; begin end.", "Identifier \"Pi\" redeclared in \"_Untitled_n\" at [1:5] "},
      {"type T = (red, green); var red : Integer; begin end.",
       "Identifier \"red\" is a member of T enumeration in \"_Untitled_n\" at [1:28] "},
      {"const 5 = 1; begin end.", "Constant name expected but \"5\" is found in \"_Untitled_n\" at [1:7] "},
      {"var ; begin end.", "Variable name expected but \";\" is found in \"_Untitled_n\" at [1:5] "},
      {"var a : Integer; b; begin end.", "Symbol \":\" is expected but Symbol \";\" is found in \"_Untitled_n\" at [1:19] "},
  });
}

TEST_F(XBuilderDeclarationsTest, TypeExpressionsAreRefusedWithTheirReason) {
  // Bounds must fit, and so must the number of elements: -2000000000 and 2000000000 each fit in 32
  // bits, but together they span 4000000001 elements, which is an overflow. Bound errors point at
  // the low bound, except for a bound of the wrong kind such as 2.5, which is marked itself.
  ExpectRefusals({
      {"type T = array [3..1] of Real; begin end.", "Low bound exceeds high bound in \"_Untitled_n\" at [1:17] "},
      {"type T = array [1..4294967296] of Real; begin end.", "Integer overflow in \"_Untitled_n\" at [1:17] "},
      {"type T = array [-2000000000..2000000000] of Real; begin end.",
       "Integer overflow in \"_Untitled_n\" at [1:17] "},
      {"type T = array [1..2.5] of Real; begin end.", " Integer expression required in \"_Untitled_n\" at [1:20] "},
      {"type T = (a, A); begin end.", "Enumeration member redeclared in \"_Untitled_n\" at [1:14] "},
      {"type S = set of Integer; begin end.", "Enumeration type required in \"_Untitled_n\" at [1:17] "},
      {"type S = set of Nothing; begin end.",
       "Enumeration type name is expexted, but \"Nothing\" found in \"_Untitled_n\" at [1:17] "},
      {"type P = record x : Integer; X : Real end; begin end.",
       "Record field \"X\" is redeclared in \"_Untitled_n\" at [1:30] "},
      {"type P = record x : Integer y : Real end; begin end.",
       "Identifier \"end\" is expected but Identifier is found in \"_Untitled_n\" at [1:29] "},
      {"type T = Nothing; begin end.", "Unknown type \"Nothing\" in \"_Untitled_n\" at [1:10] "},
      {"type Vector = array of Integer; begin end.",
       "Type \"Vector\" is already defined in \"System\" in \"_Untitled_n\" at [1:6] "},
      {"type T = Real; T = Integer; begin end.",
       "Type \"T\" is already defined in \"System\" in \"_Untitled_n\" at [1:16] "},
  });
}

// A generic kind only stands for the argument bound to a parameter: what
// holds a value of its own, reached through any alias, is refused.
TEST_F(XBuilderDeclarationsTest, GenericKindsAreForParametersOnly) {
  // An alias of a generic kind may be declared; the refusal comes where something would hold a
  // value of it. The message then names the generic kind behind the alias while the position is
  // that of the alias: T at column 27 is reported as "AnyReal".
  ExpectRefusals({
      {"var x : AnyInteger; begin end.",
       "Generic type \"AnyInteger\" is allowed for parameters only in \"_Untitled_n\" at [1:9] "},
      {"type T = AnyReal; var x : T; begin end.",
       "Generic type \"AnyReal\" is allowed for parameters only in \"_Untitled_n\" at [1:27] "},
      {"procedure P; var e : AnyEnum; begin end; begin end.",
       "Generic type \"AnyEnum\" is allowed for parameters only in \"_Untitled_n\" at [1:22] "},
      {"type R = record x : AnyInteger end; begin end.",
       "Generic type \"AnyInteger\" is allowed for parameters only in \"_Untitled_n\" at [1:21] "},
      {"type T = array of AnyInteger; begin end.",
       "Generic type \"AnyInteger\" is allowed for parameters only in \"_Untitled_n\" at [1:19] "},
      {"type T = array [1..2] of AnyArray; begin end.",
       "Generic type \"AnyArray\" is allowed for parameters only in \"_Untitled_n\" at [1:26] "},
      {"function F : AnyRecord; begin end; begin end.",
       "Generic type \"AnyRecord\" is allowed for parameters only in \"_Untitled_n\" at [1:14] "},
      {"var f : function : AnyInteger; begin end.",
       "Generic type \"AnyInteger\" is allowed for parameters only in \"_Untitled_n\" at [1:20] "},
  });
  // The allowed uses: generic parameters, by value or by var, and a plain variable of AnySet,
  // which unlike the kinds above can hold a value of its own.
  Run("var s : AnySet; procedure P(a : AnyArray; var e : AnyEnum; f : AnyFunction); begin end; begin end.");
  EXPECT_TRUE(Compiled);
}

TEST_F(XBuilderDeclarationsTest, SetsTakeAtMostThirtyTwoMembers) {
  std::string members;
  // Builds m0 to m32, which is 33 names and so one more than a set can take. The enumeration
  // itself is accepted; only the set over it is refused.
  for (int i = 0; i < 33; ++i) members += (i ? ", m" : "m") + std::to_string(i);
  // The column is computed because it depends on the list. Ten characters come before the members
  // and E is the fifteenth after them; the list is 153 long, so the position is 178.
  EXPECT_EQ(Error("type E = (" + members + "); S = set of E; begin end."),
            "Enumeration must have maximum of 32 elements in \"_Untitled_n\" at [1:" +
                std::to_string(10 + members.size() + 15) + "] ");
}

// A String constant is indexed like a variable and stays constant.
TEST_F(XBuilderDeclarationsTest, StringConstantsCanBeIndexed) {
  // Indexes start at 1, so S[2] is 'b'.
  EXPECT_EQ(Texts("const S = 'abc'; begin Write(S[2]) end."), std::vector<std::string>{"b"});
  // Here the index is a constant and the error arises while the declaration is evaluated, so a
  // second message follows for the constant that got no value.
  EXPECT_EQ(Texts("const S = 'abc'; const C = S[5]; begin end."),
            (std::vector<std::string>{"String index is out of range in \"_Untitled_n\" at [1:30] ",
                                      "Failed to evaluate expression in \"_Untitled_n\" at [1:28] "}));
  // With a variable index the value is known only once the program runs, and the message therefore
  // quotes it.
  EXPECT_EQ(Error("const S = 'abc'; var i : Integer; begin i := 5; Write(S[i]) end."),
            "String index = 5 is out of range in \"_Untitled_n\" at [1:57] ");
  // An element of a constant is refused as a target at build time, with the position at the
  // assignment sign.
  ExpectRefusals({
      {"const S = 'abc'; begin S[1] := 'x' end.", "Cannot assign to a constant in \"_Untitled_n\" at [1:29] "},
  });
}

TEST_F(XBuilderDeclarationsTest, EnumerationParameterConstantsKeepTheirLimits) {
  // The limits compare by order of declaration: r, g, b count as 0, 1, 2, so g lies between r and
  // b.
  ASSERT_EQ(Load("type C = (r, g, b); const p : C = ['Colour', g, r, b]; q : C = ['Colour', b];"), "");
  auto* p = dynamic_cast<TParamVar*>(Engine->FindVariable("p"));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Describe("p"), "C g");
  EXPECT_TRUE(p->HasLimits());
  // The stored ordinal counts from 0, which makes b 2.
  EXPECT_EQ(p->High().AsInt(), 2);
  EXPECT_EQ(Describe("q"), "C b");
  // In the first case x is 0 and lies below the limits 1 to 2. In the second the limits run from z
  // down to x, and that is reported before the value is compared with them.
  ExpectRefusals({
      {"type D = (x, y, z); const e : D = ['Colour', x, y, z]; begin end.",
       "Constant value is out of the specified range in \"_Untitled_n\" at [1:46] "},
      {"type D = (x, y, z); const e : D = ['Colour', y, z, x]; begin end.",
       "Negative range is specified in \"_Untitled_n\" at [1:49] "},
  });
}

// Storage that cannot exist is refused before anything is allocated.
TEST_F(XBuilderDeclarationsTest, ImpossibleSizesAreRefused) {
  // Each bound may fit while the product does not: 100000 by 100000 is ten thousand million
  // elements. The type alone draws no error; storage is refused where it would be needed. For a
  // global variable that is at its type, and for a parameter or a function result at the begin of
  // the routine's body, columns 71 and 45 here.
  ExpectRefusals({
      {"var a : array [1..2147483647] of Integer; begin end.", "Not enough memory in \"_Untitled_n\" at [1:9] "},
      {"var a : array [1..100000, 1..100000] of Real; begin end.", "Not enough memory in \"_Untitled_n\" at [1:9] "},
      {"type T = array [1..100000, 1..100000] of Integer; procedure P(a : T); begin end; begin end.",
       "Not enough memory in \"_Untitled_n\" at [1:71] "},
      {"function F : array [1..2000000000] of Real; begin end; begin end.",
       "Not enough memory in \"_Untitled_n\" at [1:45] "},
  });
}

}  // namespace
