#include "toolkit/qt/HelpViewer.h"

#include <unistd.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <numeric>
#include <optional>
#include <stdexcept>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QWindow>

#include <gtest/gtest.h>

#include "runtime/Storage.h"
#include "tests/toolkit/ToolkitTestSupport.h"

namespace {

// The viewer's text browser, as the desktop shows it.
QTextBrowser& ShownBrowser() {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible())
      if (auto* browser = window->findChild<QTextBrowser*>()) return *browser;
  throw std::runtime_error("no help viewer shows");
}

// Where the line of the page shown that reads text begins; none when no line does.
std::optional<int> LinePosition(const QTextBrowser& browser, const std::string& text) {
  const QString plain = browser.toPlainText();
  const QString line = QString::fromStdString(text);
  for (qsizetype start = 0; start <= plain.size();) {
    qsizetype end = plain.indexOf('\n', start);
    if (end < 0) end = plain.size();
    if (QStringView(plain).mid(start, end - start) == line) return static_cast<int>(start);
    start = end + 1;
  }
  return std::nullopt;
}

// Where the anchor of this name begins on the page shown; none when the
// page has none. An anchor before a heading or a paragraph names the block.
std::optional<int> AnchorPosition(const QTextBrowser& browser, const std::string& name) {
  const QString wanted = QString::fromStdString(name);
  for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next()) {
    if (block.charFormat().anchorNames().contains(wanted)) return block.position();
    for (auto run = block.begin(); !run.atEnd(); ++run)
      if (run.fragment().charFormat().anchorNames().contains(wanted)) return run.fragment().position();
  }
  return std::nullopt;
}

// The rectangle of the text position in the browser's view.
QRect ViewRect(const QTextBrowser& browser, int position) {
  QTextCursor cursor(browser.document());
  cursor.setPosition(position);
  return browser.cursorRect(cursor);
}

// Scrolls the text position into the view, as a user would with the scroll bar.
void ScrollIntoView(QTextBrowser& browser, int position) {
  const QRect rect = ViewRect(browser, position);
  if (browser.viewport()->rect().contains(rect)) return;
  QScrollBar& bar = *browser.verticalScrollBar();
  bar.setValue(bar.value() + rect.top() - browser.viewport()->height() / 2);
}

// A click in the middle of the text that starts at the position and has
// the length, scrolled into view first.
void ClickText(QTextBrowser& browser, int position, int length) {
  ScrollIntoView(browser, position);
  const QRect first = ViewRect(browser, position);
  const QRect last = ViewRect(browser, position + length);
  const QPoint middle((first.left() + last.left()) / 2, first.center().y());
  QTest::mouseClick(browser.window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                    browser.viewport()->mapTo(browser.window(), middle));
  QCoreApplication::processEvents();
}

// The colour, size and family of the first heading of the page shown.
std::string HeadingLook() {
  const QTextCharFormat format = ShownBrowser().document()->begin().begin().fragment().charFormat();
  return format.foreground().color().name().toStdString() + " " + std::to_string(format.fontPointSize()) + "pt " +
         format.fontFamilies().toStringList().join(",").toStdString();
}

// The text the page shown has selected, as Tab selects a link.
std::string SelectedText() { return ShownBrowser().textCursor().selectedText().toStdString(); }

int Length(const std::string& text) { return static_cast<int>(QString::fromStdString(text).size()); }

// A click on the line of the page shown that reads text.
void ClickLine(const std::string& text) {
  QTextBrowser& browser = ShownBrowser();
  const std::optional<int> start = LinePosition(browser, text);
  if (!start) throw std::runtime_error("no line reads " + text);
  ClickText(browser, *start, Length(text));
}

// What is wrong with the position the page shown is at, "" when the anchor's
// line is in view, and the view's first unless the page ends too soon for that.
std::string AnchorViewFault(QTextBrowser& browser, const std::string& anchor) {
  const std::optional<int> position = AnchorPosition(browser, anchor);
  if (!position) return "no anchor " + anchor;
  const QRect rect = ViewRect(browser, *position);
  const QScrollBar& bar = *browser.verticalScrollBar();
  const bool inView = rect.top() >= 0 && rect.bottom() < browser.viewport()->height();
  if (inView && (rect.top() < rect.height() || bar.maximum() - bar.value() < rect.top())) return "";
  return "the anchor " + anchor + " shows at y " + std::to_string(rect.top());
}

class TRecordingOpener : public IDocumentOpener {
public:
  bool Open(const std::string& document) override {
    Opened.push_back(document);
    return true;
  }
  std::vector<std::string> Opened;
};

// The program's viewer on a help folder of the test's own.
class HelpViewerTest : public testing::Test {
protected:
  HelpViewerTest() {
    SetAppTitle("HelpViewerTest" + std::to_string(getpid()));
    folder_ = HelpFolder();
    std::filesystem::create_directories(folder_);
    Write("index.htm", "<html><head><title>Quantrel Help</title></head><body>Welcome</body></html>");
    Write("a1_02_09.htm",
          "<html><head><title>Settings</title></head><body><a href=\"more.htm#part\">more</a> "
          "<a href=\"http://example.org/x\">web</a> <a href=\"nope.htm\">broken</a></body></html>");
    Write("more.htm", "<html><head><title>More</title></head><body>" + Paragraphs(60) +
                          "<a name=\"part\"></a><h3>Part</h3>" + Paragraphs(60) + "</body></html>");
    Write("keywords.txt", "Sin\tmore.htm#part\nabs\tindex.htm\n");
    SetHelpViewer(&HelpViewer());
    SetDocumentOpener(&opener_);
  }
  ~HelpViewerTest() override {
    HelpViewer().Close();
    SetHelpViewer(nullptr);
    SetDocumentOpener(nullptr);
    std::filesystem::remove_all(folder_);
    SetAppTitle("");
  }

  void Write(const std::string& name, const std::string& text) { std::ofstream(folder_ + name) << text; }
  // Enough text that an anchor amid it is out of view until scrolled to.
  static std::string Paragraphs(int count) {
    std::string html;
    for (int i = 0; i < count; ++i) html += "<p>Filler " + std::to_string(i) + "</p>";
    return html;
  }

  std::string folder_;
  TRecordingOpener opener_;
};

TEST_F(HelpViewerTest, ShowsATopicFollowsALinkAndComesBack) {
  ShowHelp("a1_02_09.htm");
  THelpViewer& viewer = HelpViewer();
  EXPECT_TRUE(viewer.Visible());
  EXPECT_EQ(viewer.Caption(), "Settings");
  viewer.FollowLink("more.htm#part");
  EXPECT_EQ(viewer.Address(), folder_ + "more.htm#part");
  EXPECT_EQ(viewer.Caption(), "More");
  viewer.Back();
  EXPECT_EQ(viewer.Caption(), "Settings");
  viewer.Forward();
  EXPECT_EQ(viewer.Caption(), "More");
  viewer.Home();
  EXPECT_EQ(viewer.Caption(), "Quantrel Help");
}

TEST_F(HelpViewerTest, OutsideLinksGoToTheDesktop) {
  ShowHelp("a1_02_09.htm");
  HelpViewer().FollowLink("http://example.org/x");
  HelpViewer().FollowLink("mailto:someone@example.org");
  EXPECT_EQ(opener_.Opened, (std::vector<std::string>{"http://example.org/x", "mailto:someone@example.org"}));
  EXPECT_EQ(HelpViewer().Caption(), "Settings");
}

TEST_F(HelpViewerTest, AMissingPageNamesTheFile) {
  ShowHelp("nope.htm");
  EXPECT_NE(HelpViewer().PlainText().find(folder_ + "nope.htm"), std::string::npos) << HelpViewer().PlainText();
  EXPECT_EQ(HelpViewer().Caption(), "Page not found");
  ShowHelp("a1_02_09.htm");
  HelpViewer().FollowLink("nope.htm");
  EXPECT_EQ(HelpViewer().Caption(), "Page not found");
  HelpViewer().Back();
  EXPECT_EQ(HelpViewer().Caption(), "Settings");
}

TEST_F(HelpViewerTest, TheIndexListsEveryKeywordAndItsLinksOpenThePages) {
  ShowHelpKeyword("zzz");
  EXPECT_EQ(HelpViewer().Caption(), "Index");
  EXPECT_NE(HelpViewer().Address().find("#k1"), std::string::npos) << "the nearest entry: the last one";
  EXPECT_TRUE(HelpViewer().PlainText().starts_with("Index\nabs\n")) << "the heading on a line of its own:\n"
                                                                    << HelpViewer().PlainText();
  EXPECT_NE(HelpViewer().PlainText().find("abs"), std::string::npos);
  EXPECT_NE(HelpViewer().PlainText().find("Sin"), std::string::npos);
  HelpViewer().Index();
  EXPECT_EQ(HelpViewer().Address().find('#'), std::string::npos) << "the first entry shows under the heading";
  ClickLine("abs");
  EXPECT_EQ(HelpViewer().Address(), folder_ + "index.htm");
  ShowHelpKeyword("SIN");
  EXPECT_EQ(HelpViewer().Address(), folder_ + "more.htm#part");
}

// A word without an entry shows the index at the nearest entry, whose link
// keeps its anchor.
TEST_F(HelpViewerTest, TheNearestEntryOpensItsPageAtItsAnchor) {
  ShowHelpKeyword("Si");
  EXPECT_EQ(HelpViewer().Caption(), "Index");
  ClickLine("Sin");
  EXPECT_EQ(HelpViewer().Address(), folder_ + "more.htm#part");
  EXPECT_EQ(HelpViewer().Caption(), "More");
  EXPECT_EQ(AnchorViewFault(ShownBrowser(), "part"), "");
}

TEST_F(HelpViewerTest, AnIndexEntryOpensByTabAndReturn) {
  HelpViewer().Index();
  QWindow* window = ShownBrowser().window()->windowHandle();
  for (int tabs = 0; tabs < 8 && SelectedText() != "Sin"; ++tabs) QTest::keyClick(window, Qt::Key_Tab);
  ASSERT_EQ(SelectedText(), "Sin") << "Tab never selected the whole entry";
  QTest::keyClick(window, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(HelpViewer().Address(), folder_ + "more.htm#part");
  EXPECT_EQ(AnchorViewFault(ShownBrowser(), "part"), "");
}

// F1 on a word without an entry: the keys start at the nearest entry, not
// at the top of the list, also when a button of the viewer had the keys.
TEST_F(HelpViewerTest, TheKeysActOnTheNearestEntryFirst) {
  Write("keywords.txt", "abs\tindex.htm\nSin\tmore.htm#part\nTan\ta1_02_09.htm\n");
  const struct {
    std::vector<Qt::Key> keys;
    std::string page;
  } cases[] = {
      {{Qt::Key_Return}, "more.htm#part"},
      {{Qt::Key_Tab, Qt::Key_Return}, "a1_02_09.htm"},
  };
  for (const auto& [keys, page] : cases) {
    ShowHelp("");
    ShownBrowser().window()->findChild<QPushButton*>()->setFocus();
    ShowHelpKeyword("Si");
    EXPECT_EQ(SelectedText(), "Sin");
    for (const Qt::Key key : keys) QTest::keyClick(ShownBrowser().window()->windowHandle(), key);
    QCoreApplication::processEvents();
    EXPECT_EQ(HelpViewer().Address(), folder_ + page) << keys.size() << " keys";
  }
}

// The viewer's own pages wear the help's stylesheet, as every page does.
TEST_F(HelpViewerTest, TheIndexAndTheMissingPageHaveThePagesHeadings) {
  Write("help.css", "h1 { color: #1f4e79; font-size: 16pt; font-family: \"DejaVu Serif\"; }");
  Write("styled.htm",
        "<html><head><title>Styled</title><link rel=\"stylesheet\" type=\"text/css\" href=\"help.css\"></head>"
        "<body><h1>Styled</h1></body></html>");
  ShowHelp("styled.htm");
  const std::string page = HeadingLook();
  HelpViewer().Index();
  EXPECT_EQ(HeadingLook(), page) << "the index";
  ShowHelp("nope.htm");
  EXPECT_EQ(HeadingLook(), page) << "the missing page";
}

TEST_F(HelpViewerTest, TheApplicationOpensTheListedPageOfAHelpContext) {
  Write("contexts.txt", "310\ta1_02_09.htm\n");
  Application().HelpContext(310);
  EXPECT_EQ(HelpViewer().Caption(), "Settings");
  Application().HelpContext(311);
  EXPECT_EQ(HelpViewer().Caption(), "Quantrel Help");
}

// The desktop's drag, which the offscreen platform lacks: begun by a move
// that carries the text area's press out of it, it takes the button's
// release for its drop while that move is handled, so the text area never
// hears the release.
class TDragTakingTheRelease final : public QObject {
public:
  explicit TDragTakingTheRelease(QTextBrowser& browser) : browser_(browser) {
    browser_.viewport()->installEventFilter(this);
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease) return dropping_;
    const auto* move = event->type() == QEvent::MouseMove ? static_cast<QMouseEvent*>(event) : nullptr;
    if (!move || !(move->buttons() & Qt::LeftButton) || browser_.viewport()->rect().contains(move->position().toPoint()))
      return false;
    dropping_ = true;
    QTest::mouseRelease(browser_.window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                        browser_.viewport()->mapTo(browser_.window(), move->position().toPoint()));
    dropping_ = false;
    return false;
  }

private:
  QTextBrowser& browser_;
  bool dropping_ = false;
};

// The text area's timers: its autoscroll while a press drags beyond it.
qsizetype TimersOf(QTextBrowser& browser) {
  return QAbstractEventDispatcher::instance()->registeredTimers(&browser).size();
}

// A press on the selected first line dragged at once out of the text area,
// across each of its edges, the drag taking the release: the text area ends
// the press with the drag. Its autoscroll, whose ticks feign moves with the
// button held and so begin drags that no button holds, ends; the
// selection stays.
TEST_F(HelpViewerTest, ADragOutOfTheTextEndsItsPressWithTheRelease) {
  ShowHelp("");
  QTextBrowser& browser = ShownBrowser();
  QWidget& window = *browser.window();
  const QRect view = browser.viewport()->rect();
  const QList<QPushButton*> buttons = window.findChildren<QPushButton*>();
  const QPushButton& forward = **std::find_if(buttons.begin(), buttons.end(), [](const QPushButton* button) {
    return button->text() == "Forward";
  });
  const struct {
    const char* edge;
    QPoint to;  // in the window
  } cases[] = {
      {"top, onto Forward", forward.geometry().center()},
      {"left", browser.viewport()->mapTo(&window, QPoint(view.left() - 5, 10))},
      {"right", browser.viewport()->mapTo(&window, QPoint(view.right() + 5, 10))},
      {"lower", browser.viewport()->mapTo(&window, QPoint(20, view.bottom() + 5))},
  };
  for (const auto& [edge, to] : cases) {
    QTextCursor line(browser.document());
    line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    browser.setTextCursor(line);
    const qsizetype timers = TimersOf(browser);
    TDragTakingTheRelease drag(browser);
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      browser.viewport()->mapTo(&window, ViewRect(browser, 1).center()));
    QTest::mouseMove(window.windowHandle(), to);
    EXPECT_EQ(TimersOf(browser), timers) << edge << ": the autoscroll runs on";
    EXPECT_EQ(SelectedText(), "Welcome") << edge;
    // A click of its own ends what a case left for the next.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      browser.viewport()->mapTo(&window, view.center()));
  }
}

// Every entry of the help as the build lays it out beside the program:
// each link of the index as the index holds it, followed as a click
// follows it (the click itself is the tests' above). The links into one
// page are followed one after another, so that each page loads once and
// the others only scroll: some 20 loads rather than 400.
class BuiltHelpIndex : public testing::Test {
protected:
  BuiltHelpIndex() {
    SetAppFolder(PROGRAM_FOLDER);
    SetAppTitle("Quantrel");
    SetHelpViewer(&HelpViewer());
  }
  ~BuiltHelpIndex() override {
    HelpViewer().Close();
    SetHelpViewer(nullptr);
    SetAppTitle("");
    SetAppFolder("");
  }

  // The link of each of the index's first count entries, as it shows them.
  static std::vector<std::string> IndexLinks(std::size_t count) {
    QTextBrowser& browser = ShownBrowser();
    std::vector<std::string> links;
    for (std::size_t i = 0; i < count; ++i) {
      const std::optional<int> start = AnchorPosition(browser, "k" + std::to_string(i));
      if (!start) throw std::runtime_error("the index has no entry " + std::to_string(i));
      QTextCursor cursor(browser.document());
      cursor.setPosition(*start + 1);  // the format of the entry's first character
      links.push_back(cursor.charFormat().anchorHref().toStdString());
    }
    return links;
  }

  // What is wrong with the page shown for the entry; "" when nothing is.
  static std::string ShownEntryFault(const THelpKeyword& entry) {
    if (HelpViewer().Address() != HelpFolder() + entry.Page)
      return "shows \"" + HelpViewer().Caption() + "\", " + HelpViewer().Address();
    QTextBrowser& browser = ShownBrowser();
    if (const int sideways = browser.horizontalScrollBar()->maximum(); sideways > 0)
      return "scrolls sideways by " + std::to_string(sideways) + " pixels";
    const auto hash = entry.Page.find('#');
    return hash == std::string::npos ? "" : AnchorViewFault(browser, entry.Page.substr(hash + 1));
  }
};

TEST_F(BuiltHelpIndex, EveryEntryOpensItsPageAtItsAnchorWithoutSidewaysScrolling) {
  const std::vector<THelpKeyword> keywords = ReadHelpKeywords();
  ASSERT_FALSE(keywords.empty()) << "no keywords in " << HelpFolder();
  HelpViewer().Index();
  const std::vector<std::string> links = IndexLinks(keywords.size());
  std::vector<std::size_t> byPage(keywords.size());
  std::iota(byPage.begin(), byPage.end(), 0);
  const auto pageOf = [&keywords](std::size_t i) { return keywords[i].Page.substr(0, keywords[i].Page.find('#')); };
  std::stable_sort(byPage.begin(), byPage.end(), [&](std::size_t a, std::size_t b) { return pageOf(a) < pageOf(b); });
  std::vector<std::string> faults;
  for (const std::size_t i : byPage) {
    HelpViewer().FollowLink(links[i]);
    if (const std::string fault = ShownEntryFault(keywords[i]); !fault.empty())
      faults.push_back(keywords[i].Keyword + ": " + fault);
  }
  std::string listed;
  for (const std::string& fault : faults) listed += "  " + fault + "\n";
  EXPECT_TRUE(faults.empty()) << faults.size() << " entries:\n" << listed;
}

}  // namespace
