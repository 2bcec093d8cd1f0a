// Long flat chains of one precedence level (1+1+...+1) evaluate to the
// value of the left fold, however long they are: building, checking,
// lowering, evaluating and freeing them must not recurse once per operator.

#include <string>

#include "tests/engine/ProgramFixture.h"
#include "tests/runtime/StackThread.h"

namespace {

// first, then count times step.
std::string OperatorChain(const std::string& first, const std::string& step, int count) {
  std::string text = first;
  text.reserve(first.size() + step.size() * count);
  for (int i = 0; i < count; ++i) text += step;
  return text;
}

constexpr int HundredThousand = 100'000;

struct TChainCase {
  const char* Name;
  std::string Text;   // 100,000 operators
  const char* Kind;   // of the program's variable
  const char* Value;  // as a result line prints it
};

// Subtract and Multiply would give other values folded from the right.
const TChainCase ChainCases[] = {
    // Integer steps, then Real ones.
    {"Add", OperatorChain("0", "+1", HundredThousand / 2) + OperatorChain("", "+0.5", HundredThousand / 2), "Real",
     "75000"},
    {"Subtract", OperatorChain("100000", "-1", HundredThousand), "Integer", "0"},
    {"Multiply", OperatorChain("1", "*2 div 2", HundredThousand / 2), "Integer", "1"},
    {"And", OperatorChain("true", " and true", HundredThousand - 1) + " and false", "Boolean", "False"},
};

}  // namespace

class LongChainCasesTest : public ProgramFixture, public ::testing::WithParamInterface<TChainCase> {};

// On a stack of 1 MB, as with ulimit -s 1024.
TEST_P(LongChainCasesTest, AHundredThousandOperatorsEvaluateAsALineAndInAProgram) {
  const TChainCase& c = GetParam();
  std::string line;
  std::vector<std::string> written;
  RunWithStack(1024 * 1024, [&] {
    line = Result(c.Text);
    written = Texts(std::string("var x : ") + c.Kind + "; begin x := " + c.Text + "; Write(x) end.");
  });
  EXPECT_EQ(line, c.Value);
  EXPECT_EQ(written, std::vector<std::string>{c.Value});
  EXPECT_TRUE(Compiled);
}

INSTANTIATE_TEST_SUITE_P(Cases, LongChainCasesTest, ::testing::ValuesIn(ChainCases),
                         [](const ::testing::TestParamInfo<TChainCase>& info) { return std::string(info.param.Name); });

// A hundred thousand operators as a console line on a 256 KB stack: the
// tree is built, evaluated and freed there, and the engine goes on. A
// recursion once per operator ends the process there from fewer than
// 10,000 on.
using LongChainTest = ProgramFixture;

TEST_F(LongChainTest, AHundredThousandOperatorsEvaluateOnASmallStack) {
  const std::string line = OperatorChain("100000", "-1", HundredThousand);
  std::string result;
  RunWithStack(256 * 1024, [&] { result = Result(line); });
  EXPECT_EQ(result, "0");
  EXPECT_EQ(Result("1 + 1"), "2");
}
