#include "engine/RunState.h"

#include "engine/Value.h"
#include "engine/VarText.h"
#include "tests/engine/EngineFixture.h"

namespace {

// What one run leaves in the engine's process-wide state must not reach
// the next engine, or the next test.
TEST_F(EngineFixture, ResetEngineStateRestoresFormatsFlagsTheListingAndUntitledNumbers) {
  Engine->CompileText("begin end.");
  Engine->SetIntegerFormat(ifHex);
  EXPECT_EQ(Result("255"), "$FF");
  AbortFlag = BreakFlag = ExitFlag = NoUIFlag = true;
  ListLevel = 3;
  ListLabel = "m[2]";
  ListKind = lkError;

  ResetEngineState();
  EXPECT_EQ(Result("255"), "255");
  EXPECT_FALSE(AbortFlag || BreakFlag || ContinueFlag || ExitFlag || NoUIFlag);
  EXPECT_EQ(ListLevel, 0);
  EXPECT_EQ(ListLabel, "");
  EXPECT_EQ(ListKind, lkOutput);
  Sink->Lines.clear();
  Engine->CompileText("begin x end.");
  EXPECT_EQ(ErrorTexts(), (std::vector<std::string>{"Unknown identifier \"x\" in \"_Untitled_1\" at [1:7] "}))
      << "programs without a name are numbered from 1 again";
}

// An error in a guarded run ends it as an abort would, in the runs around
// it too, and each of them knows it has reported one; the stop is lifted
// when the outermost guard ends, but an abort raised meanwhile stays. An
// error outside a guarded run stops nothing, also one reported by the
// windows' handlers while a guarded run lets them through (with no sink
// set, as errors are counted without one too).
TEST(RunEndsAtFirstError, AnErrorStopsTheRunsUntilTheOutermostOneEnds) {
  ResetRunState();
  ReportError("outside", NoPosition, nullptr);
  EXPECT_FALSE(AbortFlag);
  {
    const TRunEndsAtFirstError outer;
    bool pumped = false;
    SetMessagePump([&pumped] {
      pumped = true;
      ReportError("a window's", NoPosition, nullptr);
    });
    ResetEngineState();  // the next pump is due at once
    PumpMessagesWhenDue();
    SetMessagePump(nullptr);
    ASSERT_TRUE(pumped);
    EXPECT_FALSE(AbortFlag || outer.ErrorReported()) << "the pump's error is not the run's";
    {
      const TRunEndsAtFirstError inner;
      EXPECT_FALSE(AbortFlag);
      ReportError("first", NoPosition, nullptr);
      EXPECT_TRUE(AbortFlag);
      EXPECT_TRUE(inner.ErrorReported());
    }
    EXPECT_TRUE(AbortFlag) << "the outer run has failed as well";
    EXPECT_TRUE(outer.ErrorReported());
  }
  EXPECT_FALSE(AbortFlag);
  {
    const TRunEndsAtFirstError run;
    ReportError("first", NoPosition, nullptr);
    RaiseAbortFlag();
  }
  EXPECT_TRUE(AbortFlag) << "the abort of the whole run";
  ResetRunState();
}

// A host's event is a run of its own: the engine is running meanwhile, an
// abort ends with it, and its end is announced as the engine's runs are.
TEST_F(EngineFixture, AnEventIsARunWhoseAbortEndsWithIt) {
  int ends = 0;
  Engine->SetOnRunEnd([&ends] { ++ends; });
  bool running = false;
  RunAsEvent([&] {
    running = Engine->IsRunning();
    Engine->Abort();
    RunAsEvent([] {});
    EXPECT_TRUE(AbortFlag) << "an event fired during the run is part of it";
  });
  Engine->SetOnRunEnd(nullptr);
  EXPECT_TRUE(running);
  EXPECT_FALSE(Engine->IsRunning());
  EXPECT_FALSE(AbortFlag);
  EXPECT_EQ(ends, 1);
}

}  // namespace
