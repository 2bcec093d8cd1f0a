// Long chains of named kinds, each built on the one before. Declaring them
// walks no chain at all; making variables of them, copying, comparing and
// writing those walk it to its end. On any stack every such program runs,
// or is refused with one "Nesting is too deep" line, and the engine goes on.

#include <string>
#include <vector>

#include "tests/engine/ProgramFixture.h"
#include "tests/runtime/StackThread.h"

namespace {

struct TKindChainCase {
  const char* Name;
  std::string (*Link)(const std::string& inner);  // the kind built on inner
};

std::string RecordLink(const std::string& inner) { return "record a : " + inner + " end"; }
std::string ArrayLink(const std::string& inner) { return "array [1..1] of " + inner; }

const TKindChainCase KindChainCases[] = {{"Records", RecordLink}, {"Arrays", ArrayLink}};

// type P0 = link(Integer); P1 = link(P0); ... Pn = link(Pn-1);
std::string KindChain(const TKindChainCase& c, const std::string& prefix, int n) {
  std::string text = "type " + prefix + "0 = " + c.Link("Integer") + "; ";
  for (int i = 1; i <= n; ++i)
    text += prefix + std::to_string(i) + " = " + c.Link(prefix + std::to_string(i - 1)) + "; ";
  return text;
}

// Variables of the chain's last kind made, copied, written, and assigned
// to a variable of an equal chain declared apart in a routine, whose kinds
// are compared level by level.
std::string ChainVariables(const TKindChainCase& c, int n) {
  const std::string last = std::to_string(n);
  return KindChain(c, "T", n) + "var v, w : T" + last + "; procedure P(); " + KindChain(c, "U", n) + "var u : U" +
         last + "; begin u := v; Write('compared') end; begin w := v; Write(w); P() end.";
}

constexpr int ThreeThousandKinds = 3000;
constexpr int HundredThousandKinds = 100'000;

}  // namespace

class ChainedKindsTest : public ProgramFixture, public ::testing::WithParamInterface<TKindChainCase> {
protected:
  // Either the program's lines without an error, or its one error line,
  // "Nesting is too deep".
  void ExpectRunOrRefused(const std::vector<TLine>& lines, const std::string& where) {
    std::vector<std::string> errors;
    for (const TLine& line : lines)
      if (line.Kind == lkError) errors.push_back(line.Text);
    if (errors.empty()) {
      EXPECT_TRUE(Compiled) << where;
      ASSERT_EQ(lines.size(), 2u) << where;
      EXPECT_EQ(lines[1].Text, "compared") << where;
      return;
    }
    EXPECT_FALSE(Compiled) << where;
    ASSERT_EQ(lines.size(), 1u) << where;
    EXPECT_EQ(errors[0].substr(0, 19), "Nesting is too deep") << where;
  }
};

INSTANTIATE_TEST_SUITE_P(Cases, ChainedKindsTest, ::testing::ValuesIn(KindChainCases),
                         [](const ::testing::TestParamInfo<TKindChainCase>& info) {
                           return std::string(info.param.Name);
                         });

TEST_P(ChainedKindsTest, ChainsOfAnyLengthAreDeclaredOnASmallStack) {
  for (int n : {ThreeThousandKinds, HundredThousandKinds}) {
    std::vector<std::string> written;
    RunWithStack(256 * 1024, [&] { written = Texts(KindChain(GetParam(), "T", n) + "begin Write('ok') end."); });
    EXPECT_EQ(written, std::vector<std::string>{"ok"}) << n;
    EXPECT_TRUE(Compiled) << n;
  }
}

// From a stack too small to make the variables to one large enough for
// everything, each recursion in turn is the one to find the stack short.
TEST_P(ChainedKindsTest, VariablesOfALongChainRunOrAreRefusedOnStacksOfEverySize) {
  const std::string text = ChainVariables(GetParam(), ThreeThousandKinds);
  for (std::size_t kilobytes = 256; kilobytes <= 4096; kilobytes += 256) {
    std::vector<TLine> lines;
    std::string sum;
    RunWithStack(kilobytes * 1024, [&] {
      lines = Run(text);
      sum = Result("1 + 1");
    });
    ExpectRunOrRefused(lines, std::to_string(kilobytes) + " KB");
    EXPECT_EQ(sum, "2") << kilobytes << " KB";
  }
}

TEST_P(ChainedKindsTest, VariablesOfAChainDeeperThanAnyStackAreRefused) {
  std::vector<TLine> lines;
  RunWithStack(256 * 1024, [&] { lines = Run(ChainVariables(GetParam(), HundredThousandKinds)); });
  ASSERT_EQ(lines.size(), 1u);
  ExpectRunOrRefused(lines, "100,000 kinds");
  EXPECT_EQ(Result("1 + 1"), "2");
}

// Each kind holds the one before twice: 2^100 paths lead to the innermost
// kind, and the variable's size is worked out without walking them all.
using ChainedKindsSizeTest = ProgramFixture;

TEST_F(ChainedKindsSizeTest, AKindWhoseFieldsShareOneKindIsSizedOncePerKind) {
  std::string text = "type T0 = record a, b : Integer end; ";
  for (int i = 1; i <= 100; ++i)
    text += "T" + std::to_string(i) + " = record a, b : T" + std::to_string(i - 1) + " end; ";
  EXPECT_EQ(Error(text + "var v : T100; begin end."), "Not enough memory in \"_Untitled_n\" at [1:2928] ");
}
