/*
 * Runs the script routines that write and read vectors and matrices as text, and checks the bytes
 * of the file, the lines each call writes and the value left in the variable. The fixture's
 * helpers open a file under the script variable h and evaluate one call on it: reads take
 * "in.txt", writes go to "out.txt". Reads fill the script variables v and m, which start non-empty
 * so that a read that empties them shows. Status texts gather in Status until a test installs a
 * handler of its own.
 */
#include "libraries/CSVRoutines.h"

#include <initializer_list>
#include <vector>

#include "engine/ArrVar.h"
#include "libraries/ArrayArgs.h"
#include "libraries/WorkStatus.h"
#include "tests/libraries/DataFileEngine.h"

namespace {

// Also records the workspace window's status texts.
class CSVRoutines : public DataFileEngine {
protected:
  CSVRoutines() {
    SetWorkStatusHandler([this](const std::string& text) { Status.push_back(text); });
    Eval("v := {7}");
    Eval("m := {{7}}");
  }
  // The handler captures this and appends to Status, so it has to be taken out before the members
  // are destroyed.
  ~CSVRoutines() override { SetWorkStatusHandler(nullptr); }

  // Runs a routine on a source holding bytes; the lines it wrote.
  std::string ReadFrom(const std::string& bytes, const std::string& call) {
    // The file must exist with its bytes before h is opened on it. h is left open after the call,
    // so that a test can go on reading from where the routine stopped.
    WriteFile("in.txt", bytes);
    Eval("h := Open(" + Source("in.txt") + ", omRead)");
    return Eval(call);
  }
  // The bytes a routine writes to a new file, with the lines it wrote.
  std::string WrittenBy(const std::string& call, std::string& lines) {
    Eval("h := Open(" + Source("out.txt") + ", omWrite)");
    lines = Eval(call);
    // The text is fetched only after h is closed. Opening for writing does not by itself empty an
    // earlier "out.txt": the tests of empty data rely on finding the previous bytes there.
    Eval("Close(h)");
    return FileText("out.txt");
  }

  struct TReadCase {
    const char* Bytes;
    const char* Lines;  // of the call
    const char* Value;  // the variable read afterwards
  };
  // Reads each case's bytes into the variable var, which holds initial
  // before each read, with routine(h, var).
  void ExpectReads(const std::string& routine, const std::string& var, const std::string& initial,
                   std::initializer_list<TReadCase> cases) {
    for (const TReadCase& c : cases) {
      // Set anew for each case, so that an expected "{}" shows that this read emptied the variable
      // and is no remainder of the case before.
      Eval(var + " := " + initial);
      EXPECT_EQ(ReadFrom(c.Bytes, routine + "(h, " + var + ")"), c.Lines) << c.Bytes;
      EXPECT_EQ(Eval(var), c.Value) << c.Bytes;
    }
  }

  std::vector<std::string> Status;
};

TEST_F(CSVRoutines, WriteVectorWritesBraceGroups) {
  std::string lines;
  EXPECT_EQ(WrittenBy("WriteVector(h, {1, 0.5, -2})", lines), "{1,0.5,-2}");
  EXPECT_EQ(lines, "True");
  EXPECT_EQ(WrittenBy("WriteVector(h, {})", lines), "{}");
  EXPECT_EQ(lines, "True");
}

TEST_F(CSVRoutines, ReadVectorReadsOneGroupAtATime) {
  // The first call stops behind the first "}", so the next one on the same h starts at " 3 , 4 ",
  // where blanks around a number are accepted. The third meets x instead of a brace and empties v.
  EXPECT_EQ(ReadFrom("{1,0.5,-2}{ 3 , 4 }x", "ReadVector(h, v)"), "True");
  ExpectLines({
      {"v", "{1, 0.5, -2}"},
      {"ReadVector(h, v)", "True"},
      {"v", "{3, 4}"},
      {"ReadVector(h, v)", "\"{\" expected but \"x\" found at [1:1] |False"},
      {"v", "{}"},
  });
}

TEST_F(CSVRoutines, ReadVectorRefusals) {
  // "{}" counts as a group with one blank element, not as one with none, so it fails just as the
  // gap in "{1,,2}" does. An empty vector written by WriteVector therefore does not read back.
  ExpectReads("ReadVector", "v", "{7}", {
      {"{}", "Failed to convert to real:  at [1:1] |False", "{}"},
      {"{1,,2}", "Failed to convert to real:  at [1:1] |False", "{}"},
      {"{1,a}", "Failed to convert to real: a at [1:1] |False", "{}"},
      {"{1,2", "End of file at [1:1] |False", "{}"},
      {"", "End of file at [1:1] |False", "{}"},
  });
}

TEST_F(CSVRoutines, VectorsReadBackExactly) {
  // 1E-4000 lies below the range of a double and would come back as 0 if the value passed through
  // one; 1/3 and 2/3 have no finite decimal form.
  Eval("w := {1/3, -Inf, 1E-4000, 2/3}");
  std::string lines;
  const std::string text = WrittenBy("WriteVector(h, w)", lines);
  EXPECT_EQ(ReadFrom(text, "ReadVector(h, v)"), "True") << text;
  // The stored elements are compared rather than their printed text, so that a difference in the
  // last bit shows.
  const auto& w = static_cast<const TArrVar&>(*Engine->FindVariable("w"));
  const auto& v = static_cast<const TArrVar&>(*Engine->FindVariable("v"));
  ASSERT_EQ(v.Count(), 4);
  for (std::int64_t i = 1; i <= 4; ++i) EXPECT_EQ(GetVecElem(v, i), GetVecElem(w, i)) << text;
}

TEST_F(CSVRoutines, ReadVecCSVTakesValuesToTheEnd) {
  // A line end, comma, semicolon, tab or blank ends a value, and CR LF counts as one separator. In
  // "1, 2.5" the comma and the blank are two, with an empty value between them, which is refused.
  // The 1 read before a failure is not kept.
  ExpectReads("ReadVecCSV", "v", "{7}", {
      {"1.5\n2.5", "True", "{1.5, 2.5}"},
      {"1.5\r\n2.5\r\n", "True", "{1.5, 2.5}"},
      {"1,2;3\t4 5", "True", "{1, 2, 3, 4, 5}"},
      {"1, 2.5", "Failed to convert to real:  at [1:1] |False", "{}"},
      {"1\n2x", "Failed to convert to real: 2x at [1:1] |False", "{}"},
      {"", "End of file at [1:1] |False", "{}"},
      {"INF\n-3", "True", "{INF, -3}"},
  });
}

TEST_F(CSVRoutines, ReadVecCSVShowsItsProgress) {
  EXPECT_EQ(ReadFrom("1\r\n2", "ReadVecCSV(h, v)"), "True");
  // The running count repeats and gets no further than 1 for two values; the closing text alone
  // gives the full length.
  const std::vector<std::string> expected = {" 0 vector elements imported", " 1 vector elements imported",
                                             " 1 vector elements imported", " Vector [2] successfully imported"};
  EXPECT_EQ(Status, expected);
}

// The status text is shown while window messages flow, one of which may
// ask for an abort: the read then ends at once, and the target stays empty.
TEST_F(CSVRoutines, AnAbortEndsAReadWithNothingKept) {
  int shown = 0;
  // Replaces the fixture's recorder. The abort comes from within the first status text, so a count
  // that stays at 1 shows that the read did not run on to a second one.
  SetWorkStatusHandler([&](const std::string&) {
    ++shown;
    Engine->Abort();
  });
  for (const char* target : {"v", "m"}) {
    shown = 0;
    const std::string call = std::string(*target == 'v' ? "ReadVecCSV" : "ReadMatCSV") + "(h, " + target + ")";
    EXPECT_EQ(ReadFrom("1\t2\n3\t4\n5\t6\n", call), "Execution terminated") << call;
    EXPECT_EQ(shown, 1) << call;
    EXPECT_EQ(Eval(target), "{}") << call;
  }
}

TEST_F(CSVRoutines, WriteVecCSVWritesOneValuePerLine) {
  std::string lines;
  // Line ends stand between the values only, with none after the last.
  EXPECT_EQ(WrittenBy("WriteVecCSV(h, {1, 2.5, 1E20})", lines), "1\n2.5\n1E20");
  EXPECT_EQ(lines, "True");
  // An empty vector gives False without an error line and leaves the file as the call above wrote
  // it.
  EXPECT_EQ(WrittenBy("WriteVecCSV(h, {})", lines), "1\n2.5\n1E20") << "the previous file stays";
  EXPECT_EQ(lines, "False");
}

TEST_F(CSVRoutines, ReadMatCSVReadsRowsOfEqualLength) {
  // A separator right before a line end carries the row on: "1,2,\n3,4" is one row of four values.
  // Empty lines are skipped and ";;" counts as one separator, unlike in ReadVecCSV. An empty
  // source is a valid empty matrix here, whereas ReadVecCSV reports the end of the file.
  ExpectReads("ReadMatCSV", "m", "{{7}}", {
      {"1\t2\n3\t4", "True", "{{1, 2}, {3, 4}}"},
      {"1,2,\n3,4", "True", "{{1, 2, 3, 4}}"},
      {"1,2,\n3,4,\n", "True", "{{1, 2, 3, 4}}"},
      {"1,2\n3,4,", "True", "{{1, 2}, {3, 4}}"},
      {"\n\n 1;;2\r\n\r\n3 4\n\n", "True", "{{1, 2}, {3, 4}}"},
      {"", "True", "{}"},
      {"1,2\n3", "Data source doesn't contain a matrix at [1:1] |False", "{}"},
      {"1,2\n3,x", "Failed to convert \"x\" into a real number|False", "{}"},
  });
}

// Spreadsheets put a UTF-8 byte-order mark before the text.
TEST_F(CSVRoutines, TheReadersSkipAByteOrderMarkAtTheStart) {
  // The literals are split after the mark because a hex escape takes in every hex digit that
  // follows, so "\xBF1" would be one escape. A mark alone counts as an empty source, and two of
  // its three bytes are no mark but part of the number's text.
  ExpectReads("ReadVecCSV", "v", "{7}", {
      {"\xEF\xBB\xBF" "1\n2", "True", "{1, 2}"},
      {"\xEF\xBB\xBF", "End of file at [1:1] |False", "{}"},
      {"\xEF\xBB" "1", "Failed to convert to real: \xEF\xBB" "1 at [1:1] |False", "{}"},
  });
  ExpectReads("ReadMatCSV", "m", "{{7}}", {
      {"\xEF\xBB\xBF" "1,2\r\n3,4", "True", "{{1, 2}, {3, 4}}"},
      {"\xEF\xBB\xBF" "\n1", "True", "{{1}}"},
  });
  ExpectReads("ReadVector", "v", "{7}", {{"\xEF\xBB\xBF{1,2}", "True", "{1, 2}"}});
}

TEST_F(CSVRoutines, ReadMatCSVShowsItsProgress) {
  EXPECT_EQ(ReadFrom("1\t2\n3\t4", "ReadMatCSV(h, m)"), "True");
  const std::vector<std::string> expected = {" 1 matrix rows imported", " Matrix [2:2] successfully imported"};
  EXPECT_EQ(Status, expected);
  // Status gathers over all reads of a test, so the first read's texts must go before the second
  // is checked.
  Status.clear();
  EXPECT_EQ(ReadFrom("", "ReadMatCSV(h, m)"), "True");
  EXPECT_EQ(Status, std::vector<std::string>{" Matrix [0:0] successfully imported"});
}

TEST_F(CSVRoutines, WriteMatCSVWritesRowsOfTabSeparatedValues) {
  std::string lines;
  EXPECT_EQ(WrittenBy("WriteMatCSV(h, {{1, 2.5}, {-3, 1e20}})", lines), "1\t2.5\n-3\t1E20");
  EXPECT_EQ(lines, "True");
  static_cast<TArrVar&>(*Engine->FindVariable("m")).Clear();
  EXPECT_EQ(WrittenBy("WriteMatCSV(h, m)", lines), "1\t2.5\n-3\t1E20") << "the previous file stays";
  EXPECT_EQ(lines, "False");
}

TEST_F(CSVRoutines, WriteMatCSVRefusesRowsOfDifferentLengths) {
  Eval("r := {{1, 2}, {3, 4}}");
  // The matrix starts with equal rows and gets its uneven one by assignment, which leaves lengths
  // 2 and 1.
  Eval("r[2] := {3}");
  std::string lines;
  // Not even the first row, which is valid by itself, reaches the file.
  EXPECT_EQ(WrittenBy("WriteMatCSV(h, r)", lines), "");
  EXPECT_EQ(lines, "Matrix rows must have the same length at [1:1] |False");
}

TEST_F(CSVRoutines, MatricesReadBackExactly) {
  Eval("r := {{1/3, 2/7}, {-1E-300, 1E300}}");
  std::string lines;
  const std::string text = WrittenBy("WriteMatCSV(h, r)", lines);
  EXPECT_EQ(ReadFrom(text, "ReadMatCSV(h, m)"), "True") << text;
  const auto& r = static_cast<const TArrVar&>(*Engine->FindVariable("r"));
  const auto& m = static_cast<const TArrVar&>(*Engine->FindVariable("m"));
  for (std::int64_t i = 1; i <= 2; ++i)
    for (std::int64_t j = 1; j <= 2; ++j) EXPECT_EQ(GetMatElem(m, i, j), GetMatElem(r, i, j)) << text;
}

}  // namespace

// The target of a long read takes its values whole: while they are stored
// (with window messages let through, one of which may be an abort), the
// target never holds some of them and zeros for the rest.
TEST_F(CSVRoutines, TheTargetTakesTheValuesWhole) {
  // With no handler, the long read piles up no texts in Status.
  SetWorkStatusHandler(nullptr);
  const int count = 1000000;
  std::string bytes;
  // Every value is 1, so a zero found in the target can only be an element not yet filled in.
  for (int i = 0; i < count; ++i) bytes += "1\n";
  const TFunc* read = Engine->Funcs().Find("ReadVecCSV");
  ASSERT_NE(read, nullptr);
  const auto& v = static_cast<const TArrVar&>(*Engine->FindVariable("v"));
  bool partlyWritten = false;
  SetMessagePump([&] {
    // The test of Count comes before RealAt, whose index is zero-based, so the last element is
    // looked at only once v has its full length. A hit is kept through the later calls.
    partlyWritten = partlyWritten || (read->Busy() && v.Count() == count && RealAt(v, count - 1) == 0);
  });
  EXPECT_EQ(ReadFrom(bytes, "ReadVecCSV(h, v)"), "True");
  // The pump refers to locals of this test, so it is removed before they go out of scope.
  SetMessagePump(nullptr);
  EXPECT_FALSE(partlyWritten);
  EXPECT_EQ(Eval("Length(v)"), std::to_string(count));
}
