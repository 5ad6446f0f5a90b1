// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "helpwindow.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexModel>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTextDocument>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>

#include "helpbrowser.h"
#include "helpfile.h"
#include "texts.h"

namespace kamiro {

namespace {

// In the runtime folder, emptied at log-out, so nothing stays even if the program ends untidily.
QString collectionTemplate() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // An empty path would make QDir mean the current directory, and the database would land there.
    if (folder.isEmpty()) {
        folder = QDir::tempPath();
    }
    // QTemporaryDir replaces the X's with random characters, so each window gets a folder of its
    // own.
    return QDir(folder).filePath(QStringLiteral("kamiro-help-XXXXXX"));
}

QVBoxLayout* tightColumn(QWidget* page) {
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(4, 4, 4, 4);
    return column;
}

}  // namespace

// One help window per owner: an open one is found as a direct child. While it is open, helpPath is
// not looked at, so another path does not change the manual shown. The owner must not be null.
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

// Members are initialised in the header's order, which must stay: the engine's path comes from
// collection_, and the browser takes a reference to the engine.
HelpWindow::HelpWindow(const QString& fileName, QWidget* owner)
    : QWidget(owner, Qt::Window),
      fileName_(fileName),
      collection_(collectionTemplate()),
      engine_(new QHelpEngine(collection_.filePath(QStringLiteral("kamiro.qhc")), this)),
      browser_(new HelpBrowser(*engine_, this)),
      tabs_(nullptr) {
    setObjectName(QStringLiteral("helpWindow"));
    // Closing destroys the window with its database and search text, so the next showHelp builds a
    // new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(texts::kHelpTitle);
    // Qt Help opens collections read-only by default, and registering the manual in open() writes
    // to this one.
    engine_->setReadOnly(false);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(buildTabs());
    splitter->addWidget(browser_);
    splitter->setStretchFactor(1, 1);
    // 230 + 590 is the 820 of the resize below. Later widening goes to the page alone, the only
    // side with a stretch factor.
    splitter->setSizes({230, 590});
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(splitter);
    resize(820, 600);
    placeOver(owner);
    new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QWidget::close);

    // Comes after the tabs and browser are built, since showTopics and showFailure both use them.
    readable_ = open();
    if (readable_) {
        showTopics();
    } else {
        showFailure();
    }
}

// The engine keeps its database open in the member collection folder, so it and its views go first.
HelpWindow::~HelpWindow() {
    // Qt Help builds contents and index in its own threads; deleting the engine while one runs can
    // double-free (a window closed right after opening). The manual is small: they end in ms.
    while (engine_->contentModel()->isCreatingContents() ||
           engine_->indexModel()->isCreatingIndex()) {
        QThread::msleep(1);
    }
    // Deleting a child takes it off this window's list, so QWidget's destructor does not delete it
    // again. collection_ is destroyed after this body and removes the folder then.
    delete tabs_;
    delete browser_;
    delete engine_;
}

// Centred over owner, moved only as far as showing whole on the screen needs.
void HelpWindow::placeOver(QWidget* owner) {
    if (owner == nullptr) {
        return;
    }
    QRect place(QPoint(), size());
    place.moveCenter(owner->frameGeometry().center());
    const QRect screen = owner->screen()->availableGeometry();
    // On a screen from 0 to 1919, an owner centred at 1800 asks for left 1391, which is cut to
    // 1919 - 820 = 1099. On one 800 wide the limit is 799 - 820 = -21, and the outer max makes it
    // 0: the left edge wins, as the top does below.
    place.moveLeft(std::max(screen.left(), std::min(place.left(), screen.right() - place.width())));
    place.moveTop(std::max(screen.top(), std::min(place.top(), screen.bottom() - place.height())));
    move(place.topLeft());
}

QWidget* HelpWindow::buildTabs() {
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("helpTabs"));
    tabs_->setAccessibleName(texts::kHelpTabsName);
    // Must stay first: showTopics selects tab 0.
    tabs_->addTab(contentsTab(), texts::kContentsTab);
    tabs_->addTab(indexTab(), texts::kIndexTab);
    tabs_->addTab(searchTab(), texts::kSearchTab);
    return tabs_;
}

QWidget* HelpWindow::contentsTab() {
    // The engine keeps one contents widget, so showTopics can ask for it again without a member
    // here.
    QHelpContentWidget* contents = engine_->contentWidget();
    contents->setObjectName(QStringLiteral("helpContents"));
    contents->setAccessibleName(texts::kHelpContentsName);
    connect(contents, &QHelpContentWidget::linkActivated, browser_,
            [this](const QUrl& page) { browser_->setSource(page); });
    return contents;
}

QWidget* HelpWindow::indexTab() {
    auto* page = new QWidget;
    QVBoxLayout* column = tightColumn(page);
    auto* filter = new QLineEdit(page);
    filter->setObjectName(QStringLiteral("helpIndexFilter"));
    filter->setAccessibleName(texts::kHelpIndexFilterName);
    filter->setPlaceholderText(texts::kSearchPlaceholder);
    QHelpIndexWidget* index = engine_->indexWidget();
    index->setObjectName(QStringLiteral("helpIndex"));
    index->setAccessibleName(texts::kHelpIndexName);
    column->addWidget(filter);
    column->addWidget(index);
    connect(filter, &QLineEdit::textChanged, index,
            [index](const QString& text) { index->filterIndices(text); });
    // filterIndices makes the best match current, so Enter opens it without leaving the box. The
    // result arrives through one of the two signals below, by whether the word has one page or
    // several.
    connect(filter, &QLineEdit::returnPressed, index, &QHelpIndexWidget::activateCurrentItem);
    connect(index, &QHelpIndexWidget::documentActivated, browser_,
            [this](const QHelpLink& document) { browser_->setSource(document.url); });
    // A word on several pages opens the first.
    connect(index, &QHelpIndexWidget::documentsActivated, browser_,
            [this](const QList<QHelpLink>& documents) {
                if (!documents.isEmpty()) {
                    browser_->setSource(documents.first().url);
                }
            });
    return page;
}

QWidget* HelpWindow::searchTab() {
    auto* page = new QWidget;
    QVBoxLayout* column = tightColumn(page);
    auto* row = new QHBoxLayout;
    auto* input = new QLineEdit(page);
    input->setObjectName(QStringLiteral("helpSearchInput"));
    input->setAccessibleName(texts::kHelpSearchInputName);
    input->setPlaceholderText(texts::kSearchPlaceholder);
    auto* start = new QPushButton(texts::kSearchButton, page);
    start->setObjectName(QStringLiteral("helpSearchButton"));
    row->addWidget(input, 1);
    row->addWidget(start);
    results_ = new QListWidget(page);
    results_->setObjectName(QStringLiteral("helpSearchResults"));
    results_->setAccessibleName(texts::kHelpSearchResultsName);
    column->addLayout(row);
    column->addWidget(results_, 1);
    // Enter and the button share this. showSearch fills results_, and each hit carries its address
    // under UserRole for the handler below.
    auto search = [this, input] { showSearch(input->text()); };
    connect(input, &QLineEdit::returnPressed, this, search);
    connect(start, &QPushButton::clicked, this, search);
    connect(results_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        const QUrl page = item->data(Qt::UserRole).toUrl();
        // The "nothing found" entry carries no address.
        if (!page.isEmpty()) {
            browser_->setSource(page);
            // Jumps to the query's first word only. It comes from the search that made the list,
            // as the box may have been edited since; value(0) gives an empty string if there is
            // none.
            browser_->find(lastSearch_.value(0));
        }
    });
    // A single click goes through the same handler as Enter on an entry.
    connect(results_, &QListWidget::itemClicked, results_, &QListWidget::itemActivated);
    return page;
}

// The pages as text, read at the first search: the manual is small; reading beats any index.
const ManualSearch& HelpWindow::search() {
    if (search_ == nullptr) {
        QList<ManualSearch::Page> pages;
        const QString name = QHelpEngineCore::namespaceName(fileName_);
        for (const QUrl& url : engine_->files(name, QString(), QStringLiteral("html"))) {
            QTextDocument page;
            // Parsing the page keeps tags and attributes out of the searched text.
            page.setHtml(QString::fromUtf8(engine_->fileData(url)));
            pages.append(
                {url, page.metaInformation(QTextDocument::DocumentTitle), page.toPlainText()});
        }
        search_ = std::make_unique<ManualSearch>(std::move(pages));
    }
    return *search_;
}

void HelpWindow::showSearch(const QString& query) {
    results_->clear();
    lastSearch_ = ManualSearch::words(query);
    if (lastSearch_.isEmpty()) {
        // A blank query just leaves the list empty, without reading the manual or reporting
        // nothing found.
        return;
    }
    const QList<ManualSearch::Page> found = search().find(query);
    for (const ManualSearch::Page& page : found) {
        // Given the list as parent, the item adds itself and is deleted by clear().
        auto* item = new QListWidgetItem(page.title, results_);
        item->setData(Qt::UserRole, page.url);
    }
    if (found.isEmpty()) {
        auto* none = new QListWidgetItem(texts::kNothingFound, results_);
        none->setFlags(Qt::NoItemFlags);
    }
}

bool HelpWindow::open() {
    if (!collection_.isValid() || !QFileInfo(fileName_).isReadable()) {
        return false;
    }
    // setupData creates the database that registration writes to, so it goes first. The folder is
    // new for each window, so the manual cannot be registered there already, which would make
    // registration fail.
    if (!engine_->setupData() || !engine_->registerDocumentation(fileName_)) {
        return false;
    }
    // Reads the new manual into the contents and index.
    engine_->setupData();
    return true;
}

// The contents beside the manual's first page.
void HelpWindow::showTopics() {
    tabs_->setCurrentIndex(0);
    QHelpContentModel* model = engine_->contentModel();
    auto openFirstPage = [this, model] {
        const QModelIndex first = model->index(0, 0);
        // A manual without contents entries has no first page to open.
        if (QHelpContentItem* item = model->contentItemAt(first)) {
            browser_->setSource(item->url());
        }
        engine_->contentWidget()->expandToDepth(0);
    };
    // The contents are built in another thread and may or may not be there by now. If not, the
    // first contentsCreated opens the page, once only, so that a later rebuild would not take the
    // reader away from theirs.
    if (model->rowCount() > 0) {
        openFirstPage();
    } else {
        connect(model, &QHelpContentModel::contentsCreated, this, openFirstPage,
                Qt::SingleShotConnection);
    }
}

void HelpWindow::showFailure() {
    tabs_->setEnabled(false);
    // Tells a missing file from one that is there but failed in open(), at whichever step.
    const bool exists = QFileInfo::exists(fileName_);
    const QString why = exists ? texts::kHelpUnreadable : texts::kHelpMissing;
    // Escaped because the path goes into HTML, where a < or & in a folder name would be read as
    // markup.
    browser_->setHtml(texts::helpFailurePage(fileName_.toHtmlEscaped(), why));
}

}  // namespace kamiro
