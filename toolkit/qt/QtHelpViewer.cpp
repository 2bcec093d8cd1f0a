#include "toolkit/qt/HelpViewer.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QWidget>

#include "toolkit/qt/QtWindowHost.h"

namespace {

// The viewer's own pages: the keyword index and the page for a missing file.
const QString OwnScheme = "quantrel-help";

// The name of the index entry's anchor.
QString EntryAnchor(std::size_t entry) { return "k" + QString::number(entry); }

// Each showing gets an address of its own, so that the browser loads the
// list afresh and Back returns to the earlier one. The first entry shows
// from the top of the page, heading and all.
QUrl IndexUrl(std::size_t nearest, int showing) {
  QUrl url;
  url.setScheme(OwnScheme);
  url.setPath("index");
  url.setQuery("showing=" + QString::number(showing));
  if (nearest > 0) url.setFragment(EntryAnchor(nearest));
  return url;
}

QUrl MissingUrl(const QString& fileName) {
  QUrl url;
  url.setScheme(OwnScheme);
  url.setPath("missing");
  QUrlQuery query;
  query.addQueryItem("file", fileName);
  url.setQuery(query);
  return url;
}

// A page file name with "#anchor" or without: the anchor is no part of the file's name.
QUrl FileUrl(const std::string& address) {
  const QString text = QString::fromStdString(address);
  const qsizetype hash = text.indexOf('#');
  QUrl url = QUrl::fromLocalFile(hash < 0 ? text : text.left(hash));
  if (hash >= 0) url.setFragment(text.mid(hash + 1));
  return url;
}

bool IsOutside(const QUrl& url) { return !url.isLocalFile() && url.scheme() != OwnScheme && !url.scheme().isEmpty(); }

// The viewer's own pages look like the help's: its stylesheet, which lies
// beside the pages, and the title as the heading.
QString OwnPageHtml(const QString& title, const QString& body) {
  const QString styleSheet = FileUrl(HelpFolder() + "help.css").toString().toHtmlEscaped();
  return "<html><head><title>" + title + "</title><link rel=\"stylesheet\" type=\"text/css\" href=\"" + styleSheet +
         "\"></head><body><h1>" + title + "</h1>" + body + "</body></html>";
}

// Each entry is a block of its own, its name set before the block so that
// the browser gives the name to the block: set inside, it would split the
// link's first character off, and Tab would then select only that
// character. An entry's page is an address as ShowPage takes it, anchor
// and all.
QString IndexHtml(const std::vector<THelpKeyword>& keywords) {
  QString entries;
  for (std::size_t i = 0; i < keywords.size(); ++i)
    entries += QString("<a name=\"%1\"></a><div><a href=\"%2\">%3</a></div>")
                   .arg(EntryAnchor(i))
                   .arg(FileUrl(HelpFolder() + keywords[i].Page).toString().toHtmlEscaped(),
                        QString::fromStdString(keywords[i].Keyword).toHtmlEscaped());
  return OwnPageHtml("Index", entries);
}

QString MissingHtml(const QString& fileName) {
  return OwnPageHtml("Page not found", "<p>The help file \"" + fileName.toHtmlEscaped() + "\" was not found.</p>");
}

// Serves the viewer's own pages; files come as the browser loads them.
class THelpBrowser final : public QTextBrowser {
public:
  std::vector<THelpKeyword> Keywords;

  QVariant loadResource(int type, const QUrl& url) override {
    if (url.scheme() != OwnScheme) return QTextBrowser::loadResource(type, url);
    if (url.path() == "index") return IndexHtml(Keywords);
    return MissingHtml(QUrlQuery(url).queryItemValue("file"));
  }

protected:
  // A press on the selection drags it once the pointer has gone far
  // enough, and the drag, run within that move, takes the button's release
  // for its drop; Qt forgets the pressed widget as a drag begins, so the
  // text area never hears the release. When the move lay outside the text
  // area, Qt starts the text area's autoscroll after the drag has ended,
  // which would scroll on for good, each tick feigning a move with the
  // button held (a drag begun so ends at once: no button holds it). So a
  // move that returns with the button released ends the press as a release
  // does. The drop was the release's effect: this one names no button, so
  // it neither moves the caret nor follows a link under the pointer.
  void mouseMoveEvent(QMouseEvent* event) override {
    QTextBrowser::mouseMoveEvent(event);
    if ((event->buttons() & Qt::LeftButton) && !(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
      QMouseEvent release(QEvent::MouseButtonRelease, event->position(), event->globalPosition(), Qt::NoButton,
                          Qt::NoButton, event->modifiers());
      QTextBrowser::mouseReleaseEvent(&release);
    }
  }
};

}  // namespace

class THelpViewer::TWindow final : public QWidget {
public:
  TWindow() {
    resize(720, 540);
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    AddButton(*buttons, "Back", [this] { browser_->backward(); });
    AddButton(*buttons, "Forward", [this] { browser_->forward(); });
    AddButton(*buttons, "Home", [this] { Home(); });
    AddButton(*buttons, "Index", [this] { Index(); });
    buttons->addStretch();
    layout->addLayout(buttons);
    browser_ = new THelpBrowser;
    browser_->setOpenLinks(false);
    layout->addWidget(browser_);
    connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { Follow(url); });
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] { setWindowTitle(browser_->documentTitle()); });
  }

  THelpBrowser& Browser() { return *browser_; }

  void Open(const QUrl& url) {
    if (url.isLocalFile() && !QFileInfo(url.toLocalFile()).isFile())
      browser_->setSource(MissingUrl(url.toLocalFile()));
    else
      browser_->setSource(url);
    // A minimized window comes back with the page.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    BringToFront(*this);
  }

  // The entry shown first is selected as Tab selects a link, and the
  // browser has the keys: Return opens that entry, Tab goes on from it.
  void ShowIndex(const std::vector<THelpKeyword>& keywords, std::size_t nearest) {
    browser_->Keywords = keywords;
    Open(IndexUrl(nearest, ++indexShowings_));
    SelectEntry(nearest);
    browser_->setFocus();
  }

  void Home() { Open(FileUrl(HelpDefaultPage())); }

  void Index() {
    const auto keywords = ReadHelpKeywords();
    if (keywords.empty())
      Open(FileUrl(HelpFolder() + "keywords.txt"));
    else
      ShowIndex(keywords, 0);
  }

  void Follow(const QUrl& link) {
    const QUrl url = browser_->source().scheme() == OwnScheme && link.isRelative() ? link : browser_->source().resolved(link);
    if (IsOutside(url))
      OpenDocument(url.toString().toStdString());
    else
      Open(url);
  }

private:
  // The entry's anchor names its block, which holds only the entry's link.
  void SelectEntry(std::size_t entry) {
    const QString anchor = EntryAnchor(entry);
    for (QTextBlock block = browser_->document()->begin(); block.isValid(); block = block.next())
      if (block.charFormat().anchorNames().contains(anchor)) {
        QTextCursor link(block);
        link.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        browser_->setTextCursor(link);
        return;
      }
  }

  template <class Action>
  void AddButton(QHBoxLayout& row, const char* text, Action action) {
    auto* button = new QPushButton(text);
    connect(button, &QPushButton::clicked, this, action);
    row.addWidget(button);
  }

  THelpBrowser* browser_ = nullptr;
  int indexShowings_ = 0;
};

THelpViewer::THelpViewer() = default;
THelpViewer::~THelpViewer() = default;

THelpViewer::TWindow& THelpViewer::Window() {
  if (!window_) window_ = std::make_unique<TWindow>();
  return *window_;
}

void THelpViewer::ShowPage(const std::string& address) { Window().Open(FileUrl(address)); }

void THelpViewer::ShowIndex(const std::vector<THelpKeyword>& keywords, std::size_t nearest) {
  Window().ShowIndex(keywords, nearest);
}

bool THelpViewer::Visible() const { return window_ && window_->isVisible(); }

std::string THelpViewer::Caption() const { return window_ ? window_->windowTitle().toStdString() : ""; }

std::string THelpViewer::Address() const {
  if (!window_) return "";
  const QUrl url = window_->Browser().source();
  if (!url.isLocalFile()) return url.toString().toStdString();
  const QString fragment = url.hasFragment() ? "#" + url.fragment() : QString();
  return (url.toLocalFile() + fragment).toStdString();
}

std::string THelpViewer::PlainText() const { return window_ ? window_->Browser().toPlainText().toStdString() : ""; }

void THelpViewer::FollowLink(const std::string& target) { Window().Follow(QUrl(QString::fromStdString(target))); }

void THelpViewer::Back() { Window().Browser().backward(); }

void THelpViewer::Forward() { Window().Browser().forward(); }

void THelpViewer::Home() { Window().Home(); }

void THelpViewer::Index() { Window().Index(); }

void THelpViewer::Close() {
  if (window_) window_->close();
}

bool THelpViewer::SaveImage(const std::string& fileName) const {
  return window_ && window_->grab().save(QString::fromStdString(fileName));
}

THelpViewer& HelpViewer() {
  static THelpViewer* viewer = new THelpViewer;
  return *viewer;
}

namespace {

class TQtDocumentOpener final : public IDocumentOpener {
public:
  bool Open(const std::string& document) override {
    const QString text = QString::fromStdString(document);
    const QUrl url = QFileInfo::exists(text) ? QUrl::fromLocalFile(text) : QUrl::fromUserInput(text);
    return QDesktopServices::openUrl(url);
  }
};

}  // namespace

IDocumentOpener& QtDocumentOpener() {
  static TQtDocumentOpener opener;
  return opener;
}
