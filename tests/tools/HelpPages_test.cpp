// The help as built beside the program: the library reference covers every
// routine, constant, type and enumeration member of the standard libraries
// (a member through its type's entry), each example runs, every local link
// resolves and every page a window opens exists.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/ConsoleLine.h"
#include "engine/MessageChannel.h"
#include "engine/XBuilder.h"
#include "engine/data/IOSystem.h"
#include "libraries/PlotTargets.h"
#include "libraries/StandardLibraries.h"
#include "runtime/Help.h"
#include "runtime/Storage.h"
#include "runtime/WholeFile.h"
#include "tests/runtime/TempFolder.h"
#include "tools/LibraryListing.h"
#include "tools/ReferenceFile.h"

namespace fs = std::filesystem;

namespace {

// Both folder names end in a slash, so a page or file name is appended to them directly.
const std::string Help = HELP_FOLDER "/";
const std::string References = HELP_SOURCE "/reference/";

// A file that cannot be read is recorded as a failure without stopping the test; the caller goes
// on with whatever text there is.
std::string FileText(const std::string& fileName) {
  std::string text;
  EXPECT_TRUE(ReadWholeFile(fileName, text)) << "cannot read " << fileName;
  return text;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "  " + line + "\n";
  return text;
}

// Returns the first capture group of each match, in text order, so a pattern passed here needs at
// least one group. The results are copies and may outlive a temporary text.
std::vector<std::string> Matches(const std::string& text, const std::regex& pattern) {
  std::vector<std::string> found;
  for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) found.push_back((*it)[1]);
  return found;
}

// Read once per page: the link walk asks for them at every link.
const std::set<std::string>& AnchorsOf(const std::string& page) {
  // Sees a name only in double quotes and as the first attribute of the tag; the tag itself may be
  // in either case.
  static const std::regex anchor(R"re(<a\s+name="([^"]*)")re", std::regex::icase);
  static std::map<std::string, std::set<std::string>> known;
  // An empty set is entered first and filled only when the page is new, so a page without anchors
  // is not read again either. References into a map survive later insertions, so a caller may keep
  // the returned set while other pages are looked up.
  auto [at, added] = known.try_emplace(page);
  if (added) {
    const std::vector<std::string> names = Matches(FileText(Help + page), anchor);
    at->second.insert(names.begin(), names.end());
  }
  return at->second;
}

// "" when the link resolves, else what is wrong with it.
std::string LinkFault(const std::string& fromPage, const std::string& link) {
  // For example, "lib_math.htm#Integrate" splits into the page "lib_math.htm" and the anchor
  // "Integrate", while "#Integrate" has an empty page part and is looked up in the page that holds
  // the link.
  const auto hash = link.find('#');
  const std::string page = hash == std::string::npos ? link : link.substr(0, hash);
  const std::string target = page.empty() ? fromPage : page;
  // Checked before the anchors are asked for: AnchorsOf would read the absent page and record a
  // failure of its own besides the fault returned here.
  if (!fs::is_regular_file(Help + target)) return "no page " + target;
  if (hash == std::string::npos) return "";
  if (AnchorsOf(target).contains(link.substr(hash + 1))) return "";
  return "no anchor " + link.substr(hash + 1) + " in " + target;
}

// A scheme is lower-case letters from the start up to a colon: "mailto:" matches, but
// "lib_math.htm" stops at the underscore and counts as local.
bool IsOutside(const std::string& link) { return std::regex_search(link, std::regex("^[a-z]+:")); }

std::vector<std::string> HelpPages() {
  std::vector<std::string> pages;
  // Looks at the folder itself and not below it, in no particular order.
  for (const auto& entry : fs::directory_iterator(Help))
    if (entry.path().extension() == ".htm") pages.push_back(entry.path().filename().string());
  return pages;
}

// An engine of its own, as the console has it, whose error lines are kept.
class TErrorSink final : public IXConsBase {
public:
  // Other kinds of line are dropped, so an example may print freely and still count as free of
  // errors.
  void Write(const std::string& text, std::uint8_t kind, int) override {
    if (kind == lkError || kind == lkFatal) Errors.push_back(text);
  }
  void ExpandToLevel(int) override {}
  void Clear() override {}

  std::vector<std::string> Errors;
};

// Plots go nowhere: the examples' plots are made in full and then dropped.
class TDroppingTarget final : public IPlotTarget {
public:
  void Show(TPlot&) override {}
};

// Gives each test a scratch working folder and points the process-wide message sink, file system
// and plot targets at objects of its own. All of these are globals, so the destructor has to put
// back each one the constructor sets.
class HelpExamples : public ::testing::Test {
protected:
  HelpExamples() {
    // Relative file names in the examples now resolve inside the scratch folder.
    fs::current_path(folder_.Path());
    SetMessageSink(sink_);
    // The program's data sources, and a Files folder of the test's own
    // for the files the examples write and read.
    fs::create_directory_symlink(fs::path(HELP_FOLDER).parent_path() / "DATA", folder_.Path() / "DATA");
    // Made before any example runs, as is the DATA link beside it; the file system set up next is
    // rooted at their common parent, given with its closing slash.
    fs::create_directory(folder_.Path() / "Files");
    IOSystem = std::make_unique<TIOSystem>(folder_.Path().string() + "/");
    for (TPlotWindow window : {pwGraph2D, pwGraph3D}) SetPlotTarget(window, MakeCounted<TDroppingTarget>());
  }
  ~HelpExamples() override {
    // The globals are let go in the body, while sink_ and folder_ still exist; members are
    // destroyed only after it.
    for (TPlotWindow window : {pwGraph2D, pwGraph3D}) SetPlotTarget(window, nullptr);
    IOSystem.reset();
    SetMessageSink(nullptr);
    // Leaves the scratch folder before folder_ is destroyed.
    fs::current_path(start_);
  }

  // The error lines of the lines run in order in a fresh engine.
  std::vector<std::string> ErrorsOf(const std::vector<std::string>& lines) {
    // One sink serves the whole test, so without this the errors of earlier examples would be
    // reported again for each later one.
    sink_->Errors.clear();
    // A new engine for each call keeps what one example defines from helping or disturbing the
    // next.
    auto engine = MakeCounted<TXBuilder>(StandardCatalogues());
    for (const std::string& line : lines) EvaluateConsoleLine(*engine, line, true, false);
    // The copy is made before the engine is destroyed, so it holds only what was reported up to
    // the last line.
    return sink_->Errors;
  }

private:
  // Must be initialized before the constructor's body changes the working folder, or the
  // destructor would have nowhere to return to.
  fs::path start_ = fs::current_path();
  TempFolder folder_;
  CountedPtr<TErrorSink> sink_ = MakeCounted<TErrorSink>();
};

std::vector<TListedLibrary> StandardLibraryListing() {
  auto engine = MakeCounted<TXBuilder>(StandardCatalogues());
  return ListLibraries(*engine);
}

TEST(HelpReference, EveryRegisteredNameHasAPageEntryAndAnIndexLine) {
  const std::string keywords = FileText(Help + "keywords.txt");
  const std::vector<TListedLibrary> libraries = StandardLibraryListing();
  // Stops at once if the two lists differ in length, before names are compared one by one.
  ASSERT_EQ(libraries.size(), DocumentedLibraries().size());
  std::vector<std::string> missing;
  for (const TListedLibrary& library : libraries) {
    const std::string page = LibraryPageName(library.Name);
    // An index line is a name, a tab, an address and a newline. Searching with the closing newline
    // keeps an address from matching a longer one that begins the same way.
    EXPECT_NE(keywords.find(library.Name + "\t" + page + "\n"), std::string::npos) << library.Name;
    const std::set<std::string>& anchors = AnchorsOf(page);
    for (const TListedItem& item : library.Items) {
      const std::string address = page + "#" + item.Name;
      if (!anchors.contains(item.Name) || keywords.find(item.Name + "\t" + address + "\n") == std::string::npos)
        missing.push_back(library.Name + "." + item.Name);
      // A member has no anchor of its own: its index line must lead to its type, as psDashed leads
      // to lib_system.htm#TPlotStyle.
      for (const std::string& member : item.Members)
        if (keywords.find(member + "\t" + address + "\n") == std::string::npos)
          missing.push_back(library.Name + "." + item.Name + "." + member);
    }
  }
  EXPECT_TRUE(missing.empty()) << missing.size() << " names have no entry (help-reference --report lists why):\n"
                               << Joined(missing);
}

TEST(HelpReference, EveryEntryNamesARegisteredNameOnce) {
  std::vector<std::string> strays;
  for (const TListedLibrary& library : StandardLibraryListing()) {
    // Kept per library, so two libraries may share a name. An entry is a stray if it is not
    // registered or if inserting it into seen fails, which happens from its second appearance on.
    std::set<std::string> registered, seen;
    for (const TListedItem& item : library.Items) registered.insert(item.Name);
    for (const TReferenceEntry& entry : ParseReferenceFile(FileText(References + library.Name + ".ref")).Entries)
      if (!registered.contains(entry.Name) || !seen.insert(entry.Name).second)
        strays.push_back(library.Name + "." + entry.Name);
  }
  EXPECT_TRUE(strays.empty()) << "entries naming nothing registered, or twice:\n" << Joined(strays);
}

// The input dialog has no buttons: its routines' entries name the keys that answer it.
TEST(HelpReference, TheInputRoutinesNameTheKeysThatAnswerTheDialog) {
  // Counted so that the test cannot pass by finding no such entries at all.
  int inputRoutines = 0;
  for (const TReferenceEntry& entry : ParseReferenceFile(FileText(References + "System.ref")).Entries) {
    if (!entry.Name.starts_with("Input")) continue;
    ++inputRoutines;
    EXPECT_NE(entry.Body.find("Enter"), std::string::npos) << entry.Name;
    EXPECT_NE(entry.Body.find("Esc"), std::string::npos) << entry.Name;
    // The search is for the capital letters anywhere in the entry, its example included.
    EXPECT_EQ(entry.Body.find("OK"), std::string::npos) << entry.Name << " names a button the dialog lacks";
  }
  EXPECT_EQ(inputRoutines, 3) << "InputString, InputInteger and InputReal";
}

TEST_F(HelpExamples, EveryEntryHasAnExampleThatRunsWithoutAnError) {
  std::vector<std::string> faults;
  for (const std::string& library : DocumentedLibraries())
    for (const TReferenceEntry& entry : ParseReferenceFile(FileText(References + library + ".ref")).Entries) {
      const std::vector<std::string> lines = ExampleLines(entry.Body);
      // An entry without an example is a fault in itself; running its empty list afterwards adds
      // only errors from building the engine, if there are any.
      if (lines.empty()) faults.push_back(library + "." + entry.Name + ": no example");
      for (const std::string& error : ErrorsOf(lines)) faults.push_back(library + "." + entry.Name + ": " + error);
    }
  EXPECT_TRUE(faults.empty()) << Joined(faults);

}

TEST(HelpPages, EveryLocalLinkAndIndexLineResolves) {
  // Takes double-quoted targets only, whatever tag they stand in.
  static const std::regex href(R"re(href="([^"]*)")re", std::regex::icase);
  std::vector<std::string> broken;
  for (const std::string& page : HelpPages())
    for (const std::string& link : Matches(FileText(Help + page), href))
      if (!IsOutside(link))
        if (const std::string fault = LinkFault(page, link); !fault.empty()) broken.push_back(page + ": " + fault);
  std::istringstream index(FileText(Help + "keywords.txt"));
  // A line without a tab is passed over. Otherwise all that follows the first tab is the address,
  // checked by the same rules as a link in a page.
  for (std::string line; std::getline(index, line);)
    if (const auto tab = line.find('\t'); tab != std::string::npos)
      if (const std::string fault = LinkFault("keywords.txt", line.substr(tab + 1)); !fault.empty())
        broken.push_back("keywords.txt: " + line.substr(0, tab) + ": " + fault);
  EXPECT_TRUE(broken.empty()) << Joined(broken);
}

// The topic pages the windows' Help buttons and the Help menu name, as
// their code names them.
TEST(HelpPages, EveryTopicAWindowOpensExists) {
  // Matches a whole string literal made of a bare page name; one with a folder or an anchor in it
  // is not picked up.
  static const std::regex topic(R"lit("([A-Za-z0-9_]+\.htm)")lit");
  // Entered by hand, so the start page is checked whatever the sources name.
  std::set<std::string> topics{"index.htm"};
  for (const auto& entry : fs::directory_iterator(SHELL_SOURCE))
    if (entry.path().extension() == ".cpp")
      for (const std::string& page : Matches(FileText(entry.path().string()), topic)) topics.insert(page);
  // Guards the scan itself: if the pattern stopped matching, only index.htm would be left and the
  // check below would pass on it alone. The 14 include index.htm.
  EXPECT_GE(topics.size(), 14u) << "the windows' topics were not found in " SHELL_SOURCE;
  std::vector<std::string> missing;
  for (const std::string& page : topics)
    if (!fs::is_regular_file(Help + page)) missing.push_back(page);
  EXPECT_TRUE(missing.empty()) << Joined(missing);
}

// The program's own lookup (F1 in the editor, a library's help in the
// library manager) on the help as built.
class TRecordingViewer final : public IHelpViewer {
public:
  void ShowPage(const std::string& address) override { Shown = address; }
  // This word can equal none of the expected addresses, so a keyword that falls back to the index
  // fails its case.
  void ShowIndex(const std::vector<THelpKeyword>&, std::size_t) override { Shown = "index"; }
  std::string Shown;
};

TEST(HelpPages, KeywordsOpenTheirEntriesAndLibrariesTheirPages) {
  // The lookup is expected to build its addresses from this folder, so it is the parent of the
  // help folder, with a closing slash.
  SetAppFolder(fs::path(HELP_FOLDER).parent_path().string() + "/");
  SetAppTitle("Quantrel");
  TRecordingViewer viewer;
  // The viewer is a local handed over by address, so it has to be withdrawn before the test
  // returns.
  SetHelpViewer(&viewer);
  // The cases cover routines, libraries and enumeration members. "integrate" and "SYSPLOTS" are
  // written in another case than their targets, and a member such as mbOK opens the entry of its
  // type, TMsgButton.
  const struct {
    const char* Keyword;
    std::string Address;
  } cases[] = {{"integrate", "lib_math.htm#Integrate"},  {"Math", "lib_math.htm"},
               {"SYSPLOTS", "lib_sysplots.htm"},           {"InOut", "lib_inout.htm"},
               {"System", "lib_system.htm"},               {"Workspace", "a1_02_09.htm"},
               {"psDashed", "lib_system.htm#TPlotStyle"},  {"omread", "lib_system.htm#TOpenMode"},
               {"ssShift", "lib_system.htm#TShiftState"},  {"mbOK", "lib_system.htm#TMsgButton"}};
  // Shown is not cleared between cases. The expected addresses all differ, so a lookup that shows
  // nothing leaves the previous address and fails.
  for (const auto& [keyword, address] : cases) {
    ShowHelpKeyword(keyword);
    EXPECT_EQ(viewer.Shown, Help + address) << keyword;
  }
  // Reached even after a failed case, since the loop uses EXPECT and not ASSERT; the title and
  // folder are emptied for the tests that follow in the same process.
  SetHelpViewer(nullptr);
  SetAppTitle("");
  SetAppFolder("");
}

}  // namespace
