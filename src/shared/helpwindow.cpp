/*
 * Shows a manual in a window of its own, with contents, index and search tabs beside a browser
 * pane. The constructor first builds all widgets around one help engine, then opens the manual,
 * and depending on the result shows its first page or an explanation in the same browser. Links
 * chosen in the tabs all end in the browser's setSource. The engine works on a collection file in
 * a folder made for this window, into which the manual is registered each time.
 */
#include "helpwindow.h"

#include <QDir>
#include <QFileInfo>
#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>
#include <QSplitter>
#include <QStandardPaths>
#include <QTabWidget>
#include <QVBoxLayout>

#include "helpbrowser.h"
#include "helpfile.h"

namespace kamiro {

namespace {

// In the runtime folder, which the desktop empties at log-out, so that nothing is left behind
// even when the program ends without tidying up.
QString collectionTemplate() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // writableLocation returns an empty string when it can determine no runtime folder; the
    // general temporary folder then serves.
    if (folder.isEmpty()) {
        folder = QDir::tempPath();
    }
    return QDir(folder).filePath(QStringLiteral("kamiro-help-XXXXXX"));
}

QVBoxLayout* tightColumn(QWidget* page) {
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(4, 4, 4, 4);
    return column;
}

}  // namespace

// One help window per owner: while one is open as a direct child, it is brought forward and
// helpPath is not looked at. The window must not be null.
HelpWindow* HelpWindow::showHelp(QWidget* window, const QString& helpPath) {
    auto* help = window->findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (help == nullptr) {
        help = new HelpWindow(HelpFile::fileOf(helpPath), window);
        help->show();
    }
    help->raise();
    help->activateWindow();
    return help;
}

// The engine's path comes from collection_, so collection_ has to be declared before engine_:
// members are initialised in declaration order, whatever the order here.
HelpWindow::HelpWindow(const QString& fileName, QWidget* owner)
    : QWidget(owner, Qt::Window),
      fileName_(fileName),
      collection_(collectionTemplate()),
      engine_(new QHelpEngine(collection_.filePath(QStringLiteral("kamiro.qhc")), this)),
      browser_(new HelpBrowser(*engine_, this)),
      tabs_(nullptr) {
    setObjectName(QStringLiteral("helpWindow"));
    // Closing destroys the window, so the next showHelp builds a new one and reads the manual
    // again.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("KAMIROのヘルプ"));
    // Registering the manual writes to the collection, which a read-only engine refuses; this must
    // precede open.
    engine_->setReadOnly(false);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(buildTabs());
    splitter->addWidget(browser_);
    // Only the browser has a stretch factor, so it takes the extra width when the window grows.
    splitter->setStretchFactor(1, 1);
    // The two widths add up to 820, the window width set below.
    splitter->setSizes({230, 590});
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(splitter);
    resize(820, 600);
    if (owner != nullptr) {
        // Centres this window on its owner, frame included. With the owner's centre at (1000, 700)
        // and this 820 by 600 window's own centre at (409, 299), the top left corner goes to (591,
        // 401).
        move(owner->frameGeometry().center() - rect().center());
    }
    new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QWidget::close);

    // Comes last because both outcomes use tabs_ and browser_.
    readable_ = open();
    if (readable_) {
        showTopics();
    } else {
        showFailure();
    }
}

QWidget* HelpWindow::buildTabs() {
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("helpTabs"));
    tabs_->addTab(contentsTab(), QStringLiteral("目次"));
    tabs_->addTab(indexTab(), QStringLiteral("索引"));
    tabs_->addTab(searchTab(), QStringLiteral("検索"));
    return tabs_;
}

// The engine creates the content widget and fills it once the manual is registered; adding it to
// the tabs makes them its parent.
QWidget* HelpWindow::contentsTab() {
    QHelpContentWidget* contents = engine_->contentWidget();
    contents->setObjectName(QStringLiteral("helpContents"));
    connect(contents, &QHelpContentWidget::linkActivated, browser_,
            [this](const QUrl& page) { browser_->setSource(page); });
    return contents;
}

QWidget* HelpWindow::indexTab() {
    auto* page = new QWidget;
    QVBoxLayout* column = tightColumn(page);
    auto* filter = new QLineEdit(page);
    filter->setObjectName(QStringLiteral("helpIndexFilter"));
    filter->setPlaceholderText(QStringLiteral("探す語を入力"));
    QHelpIndexWidget* index = engine_->indexWidget();
    index->setObjectName(QStringLiteral("helpIndex"));
    column->addWidget(filter);
    column->addWidget(index);
    connect(filter, &QLineEdit::textChanged, index,
            [index](const QString& text) { index->filterIndices(text); });
    // Return in the filter acts like activating the current index entry, so it reaches the browser
    // through the two connections below.
    connect(filter, &QLineEdit::returnPressed, index, &QHelpIndexWidget::activateCurrentItem);
    connect(index, &QHelpIndexWidget::documentActivated, browser_,
            [this](const QHelpLink& document) { browser_->setSource(document.url); });
    // A word that several pages share opens the first of them.
    connect(index, &QHelpIndexWidget::documentsActivated, browser_,
            [this](const QList<QHelpLink>& documents) {
                if (!documents.isEmpty()) {
                    browser_->setSource(documents.first().url);
                }
            });
    return page;
}

QWidget* HelpWindow::searchTab() {
    QHelpSearchEngine* search = engine_->searchEngine();
    auto* page = new QWidget;
    QVBoxLayout* column = tightColumn(page);
    column->addWidget(search->queryWidget());
    column->addWidget(search->resultWidget(), 1);
    // The signal carries no text, so the input is read from the query widget when the search
    // starts.
    connect(search->queryWidget(), &QHelpSearchQueryWidget::search, search,
            [search] { search->search(search->queryWidget()->searchInput()); });
    connect(search->resultWidget(), &QHelpSearchResultWidget::requestShowLink, browser_,
            [this](const QUrl& page) { browser_->setSource(page); });
    return page;
}

bool HelpWindow::open() {
    if (!collection_.isValid() || !QFileInfo(fileName_).isReadable()) {
        return false;
    }
    // The order matters: the first setupData creates the collection file that
    // registerDocumentation then writes to. Registration also fails when the file is not a usable
    // compressed help file.
    if (!engine_->setupData() || !engine_->registerDocumentation(fileName_)) {
        return false;
    }
    // The new manual is read into the contents and the index, and its words into the search.
    engine_->setupData();
    // Indexing runs in the background, so the window can be used before searches find everything.
    engine_->searchEngine()->reindexDocumentation();
    return true;
}

// The topics page: the contents beside the manual's first page.
void HelpWindow::showTopics() {
    tabs_->setCurrentIndex(0);
    QHelpContentModel* model = engine_->contentModel();
    // Runs now or later, depending on whether the contents are there yet, hence the lambda. It
    // captures the model by value, as it may outlive this call.
    auto openFirstPage = [this, model] {
        const QModelIndex first = model->index(0, 0);
        if (QHelpContentItem* item = model->contentItemAt(first)) {
            browser_->setSource(item->url());
        }
        // Depth 0 expands the top-level entries only, so their direct children show and deeper
        // levels stay folded.
        engine_->contentWidget()->expandToDepth(0);
    };
    // The model is filled asynchronously, so no rows usually means not yet read rather than an
    // empty manual.
    if (model->rowCount() > 0) {
        openFirstPage();
    } else {
        // Single shot, so that a later rebuild of the contents does not throw the reader back to
        // the first page.
        connect(model, &QHelpContentModel::contentsCreated, this, openFirstPage,
                Qt::SingleShotConnection);
    }
}

void HelpWindow::showFailure() {
    // The tabs stay visible but cannot be used, while the browser carries the message.
    tabs_->setEnabled(false);
    // Looks at the file again, since open returns only false. A file that exists gets the first
    // text, whichever step of open failed.
    const bool exists = QFileInfo::exists(fileName_);
    const QString why = exists ? QStringLiteral("ファイルを読み取ることができません。")
                               : QStringLiteral("ファイルが見つかりません。");
    // The name is escaped because it lands in HTML. Both values go into one arg call, which
    // replaces the markers in a single pass: a file name containing %2 stays as it is, where
    // chained calls would put the reason into it.
    browser_->setHtml(
        QStringLiteral("<h3>ヘルプを表示できません</h3>"
                       "<p>ヘルプファイル「%1」を開けませんでした。%2</p>"
                       "<p>KAMIROを入れ直すと、ヘルプファイルもプログラムのそばに戻ります。</p>")
            .arg(fileName_.toHtmlEscaped(), why));
}

}  // namespace kamiro
