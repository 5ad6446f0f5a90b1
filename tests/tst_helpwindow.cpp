// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHelpContentWidget>
#include <QHelpIndexWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "chatwindows.h"
#include "controlnames.h"
#include "helpbrowser.h"
#include "helpfile.h"
#include "helpwindow.h"
#include "hostwindow.h"
#include "japaneseui.h"
#include "manualsearch.h"
#include "participantwindow.h"
#include "scripteddialogs.h"
#include "startupchooser.h"
#include "testtimes.h"

using namespace kamiro;
using kamiro::test::Kind;
using kamiro::test::kWaitMs;
using kamiro::test::ScriptedDialogs;
using kamiro::test::showChatWindow;
namespace chatNames = kamiro::controlNames::chatWindow;

namespace {

// The manual as the build makes it.
const QString kManual = QString::fromUtf8(KAMIRO_MANUAL);

// Looks among direct children only, so a help window owned by some other widget is not found. The
// empty name matches any; null means that no help is open over this window.
HelpWindow* helpOver(QWidget* window) {
    return window->findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
}

// Stops the whole run on failure: a QVERIFY here would only leave this function, and the test
// would go on with a window that is not there.
void show(QWidget* window) {
    window->show();
    if (!QTest::qWaitForWindowExposed(window)) {
        qFatal("window not shown");
    }
}

// Opens help as a user does in each of the three windows offering it (button, menu item or F1);
// gives the help window.
HelpWindow* openHelpIn(const QString& where, ScriptedDialogs& dialogs,
                       std::shared_ptr<QWidget>& window, bool withF1 = false) {
    // The caller's pointer owns the asking window, and the help window is its child, so the result
    // is valid only as long as the caller keeps that pointer.
    if (where == u"chooser") {
        window = std::make_unique<StartupChooser>(dialogs);
        show(window.get());
    } else {
        window = showChatWindow(where == u"host" ? Kind::Host : Kind::Participant, dialogs);
    }
    if (withF1) {
        // Keyboard focus belongs to the active window, so it must be active before the focused
        // widget is asked for.
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get())) {
            qFatal("window not active");
        }
        // The key goes where a user's would, to the focused widget, and must find its way from
        // there to the help. When nothing has the focus, the window itself gets it.
        QWidget* focus = QApplication::focusWidget();
        // The wait's result may be dropped: if no help came, the last line returns null and the
        // caller's check fails.
        QTest::keyClick(focus != nullptr ? focus : window.get(), Qt::Key_F1);
        // The chooser's button first shows itself pressed a moment.
        (void)QTest::qWaitFor([&] { return helpOver(window.get()) != nullptr; }, kWaitMs);
    } else if (where == u"chooser") {
        QTest::mouseClick(
            window->findChild<QPushButton*>(kamiro::controlNames::startupChooser::helpButton),
            Qt::LeftButton);
    } else {
        // Runs the menu item without opening the menu. There is no wait here or after the mouse
        // click, so the help window must exist as soon as they return.
        window->findChild<QAction*>(chatNames::helpItem)->trigger();
    }
    return helpOver(window.get());
}

QString shownText(HelpWindow* help) {
    return help->browser()->toPlainText();
}

}  // namespace

// Tests the help window from outside: how it is opened from the chooser and both chat windows,
// what its tabs find, what it shows for an unreadable file, and how it is placed, reused and
// closed. Each test makes its own owner window, and the help window lives as its child, so no test
// depends on another. The Japanese interface is installed once before them, since titles and tab
// names are compared in Japanese.
class TestHelpWindow : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { JapaneseUi::install(*qApp); }
    void helpPathIsBesideTheProgram_data();
    void helpPathIsBesideTheProgram();
    void sameFileFromTheChooserAndBothWindows_data();
    void sameFileFromTheChooserAndBothWindows();
    void opensAtTheTopicsPage();
    void indexAndSearchFindPages();
    void searchFindsEveryWordAnywhere_data();
    void searchFindsEveryWordAnywhere();
    void aManualThatCannotBeReadIsReportedByName_data();
    void aManualThatCannotBeReadIsReportedByName();
    void aSecondRequestBringsTheSameWindowForward();
    void opensOverItsOwnerWithinTheScreen();
    void closedAsSoonAsItOpens();
};

void TestHelpWindow::helpPathIsBesideTheProgram_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("file");
    // The path ends in a blank that is not part of the file's name; the last column is the same
    // path without it.
    QTest::newRow("installed") << u"/usr/lib/kamiro"_qs << u"/usr/lib/kamiro/KAMIROのヘルプ.qch "_qs
                               << u"/usr/lib/kamiro/KAMIROのヘルプ.qch"_qs;
    QTest::newRow("folder with a blank and a kanji")
        << u"/home/山田/my apps"_qs << u"/home/山田/my apps/KAMIROのヘルプ.qch "_qs
        << u"/home/山田/my apps/KAMIROのヘルプ.qch"_qs;
    // The slash already there must not be doubled.
    QTest::newRow("trailing slash") << u"/opt/kamiro/"_qs << u"/opt/kamiro/KAMIROのヘルプ.qch "_qs
                                    << u"/opt/kamiro/KAMIROのヘルプ.qch"_qs;
}

void TestHelpWindow::helpPathIsBesideTheProgram() {
    QFETCH(QString, folder);
    const QString path = HelpFile::pathIn(folder);
    QTEST(path, "path");
    // Takes the path made above, not the one in the table, so the two functions are checked as a
    // pair.
    QTEST(HelpFile::fileOf(path), "file");
    QCOMPARE(HelpFile::path(), HelpFile::pathIn(QCoreApplication::applicationDirPath()));
}

void TestHelpWindow::sameFileFromTheChooserAndBothWindows_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("withF1");
    QTest::newRow("chooser's ヘルプ") << u"chooser"_qs << false;
    QTest::newRow("host window's KAMIROのヘルプ") << u"host"_qs << false;
    QTest::newRow("participant window's KAMIROのヘルプ") << u"participant"_qs << false;
    QTest::newRow("chooser's F1") << u"chooser"_qs << true;
    QTest::newRow("host window's F1") << u"host"_qs << true;
    QTest::newRow("participant window's F1") << u"participant"_qs << true;
}

// Every way in opens the file beside the program, in a help window owned by the asking window and
// gone with it.
void TestHelpWindow::sameFileFromTheChooserAndBothWindows() {
    QFETCH(QString, where);
    QFETCH(bool, withF1);
    // Declared before the window that uses it, so it is destroyed after it.
    ScriptedDialogs dialogs;
    std::shared_ptr<QWidget> window;
    // Turns null by itself when the help window is deleted, which the last check relies on.
    QPointer<HelpWindow> help = openHelpIn(where, dialogs, window, withF1);
    QVERIFY(help != nullptr);
    QVERIFY(help->isVisible());
    QCOMPARE(help->windowTitle(), u"KAMIROのヘルプ"_qs);
    QCOMPARE(help->fileName(),
             QDir(QCoreApplication::applicationDirPath()).filePath(u"KAMIROのヘルプ.qch"_qs));
    QCOMPARE(help->parentWidget(), window.get());
    // Although it has a parent, it must be a window of its own and not lie inside the asking one.
    QVERIFY(help->isWindow());
    QVERIFY(dialogs.informs.isEmpty());
    // Deleting the owner deletes its children at once, so the check follows without waiting for
    // events.
    window.reset();
    QVERIFY(help.isNull());
}

void TestHelpWindow::opensAtTheTopicsPage() {
    QWidget owner;
    show(&owner);
    // The added blank gives the path the form that HelpFile::pathIn() makes; the name reported two
    // lines down must be without it.
    HelpWindow* help = HelpWindow::showHelp(&owner, kManual + u' ');
    QVERIFY(help->isReadable());
    QCOMPARE(help->fileName(), kManual);
    auto* tabs = help->findChild<QTabWidget*>(u"helpTabs"_qs);
    QVERIFY(tabs->isEnabled());
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->tabText(tabs->currentIndex()), u"目次"_qs);
    // The first page comes only after the window is open, so the test waits for it. The contents
    // are then expected to be filled, and their row count is read without a wait.
    QTRY_VERIFY_WITH_TIMEOUT(!help->browser()->source().isEmpty(), kWaitMs);
    QCOMPARE(help->browser()->source().scheme(), u"qthelp"_qs);
    QVERIFY(!shownText(help).trimmed().isEmpty());
    auto* contents = help->findChild<QHelpContentWidget*>(u"helpContents"_qs);
    QVERIFY(contents->model()->rowCount() > 0);
}

// The index narrows to the typed word and opens its page; the search shows the pages holding a
// word.
void TestHelpWindow::indexAndSearchFindPages() {
    QWidget owner;
    show(&owner);
    HelpWindow* help = HelpWindow::showHelp(&owner, kManual + u' ');
    QTRY_VERIFY_WITH_TIMEOUT(!help->browser()->source().isEmpty(), kWaitMs);
    // Kept so that the step to another page can be told from the page already shown.
    const QUrl topics = help->browser()->source();

    auto* index = help->findChild<QHelpIndexWidget*>(u"helpIndex"_qs);
    // The index fills in the background; the filter is typed only once there are rows to narrow.
    QTRY_VERIFY_WITH_TIMEOUT(index->model()->rowCount() > 0, kWaitMs);
    help->findChild<QLineEdit*>(u"helpIndexFilter"_qs)->setText(u"ポート"_qs);
    QTRY_VERIFY_WITH_TIMEOUT(index->model()->rowCount() > 0, kWaitMs);
    QVERIFY(index->model()->data(index->model()->index(0, 0)).toString().startsWith(u"ポート"));
    // activateCurrentItem() opens the current row, so one must be made current first.
    index->setCurrentIndex(index->model()->index(0, 0));
    index->activateCurrentItem();
    QTRY_VERIFY_WITH_TIMEOUT(help->browser()->source() != topics, kWaitMs);
    QVERIFY(shownText(help).contains(u"ポート"));

    // Japanese words are found inside running text, without spaces.
    for (const QString& word : {u"ポート"_qs, u"切断"_qs, u"firewall"_qs, u"avahi"_qs}) {
        auto* input = help->findChild<QLineEdit*>(u"helpSearchInput"_qs);
        input->setText(word);
        // Return starts the search, and the results are counted right after it, so they must be
        // complete when the key press returns.
        QTest::keyClick(input, Qt::Key_Return);
        auto* results = help->findChild<QListWidget*>(u"helpSearchResults"_qs);
        QVERIFY2(results->count() > 0, qPrintable(word));
        // The first row must be one that can be chosen, not a disabled line of text.
        QVERIFY2(results->item(0)->flags() & Qt::ItemIsEnabled, qPrintable(word));
        // Stands for the user's choice of the row; the page must be shown by the time the signal
        // returns.
        emit results->itemActivated(results->item(0));
        QVERIFY2(shownText(help).contains(word, Qt::CaseInsensitive), qPrintable(word));
    }
}

// The titles are in the order in which the search must give them, for the four pages made in the
// test below.
void TestHelpWindow::searchFindsEveryWordAnywhere_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("inside a Japanese sentence")
        << u"ポート"_qs << QStringList{u"ポート"_qs, u"接続"_qs};
    // The page titled 切断 leads although its text lacks the word; はじめに has it twice and 接続 once.
    QTest::newRow("title first, then most often")
        << u"切断"_qs << QStringList{u"切断"_qs, u"はじめに"_qs, u"接続"_qs};
    // The page ポート has the first word but not 番号, so only 接続 holds both.
    QTest::newRow("every word, ideographic blank between")
        << u"ポート　番号"_qs << QStringList{u"接続"_qs};
    QTest::newRow("letters in either case") << u"LAN"_qs << QStringList{u"はじめに"_qs};
    QTest::newRow("nowhere") << u"花火"_qs << QStringList{};
    // A query without words finds nothing, rather than every page.
    QTest::newRow("blanks only") << u" 　 "_qs << QStringList{};
}

void TestHelpWindow::searchFindsEveryWordAnywhere() {
    QFETCH(QString, query);
    // The pages are not in the expected order, so the order found comes from the ranking: for ポート
    // the last page must come before the second.
    const ManualSearch search({
        {QUrl(u"qthelp://x/a.html"_qs), u"はじめに"_qs,
         u"学校のlanで話します。切断します。切断。"_qs},
        {QUrl(u"qthelp://x/b.html"_qs), u"接続"_qs, u"ポート番号を入れ、切断もできます。"_qs},
        {QUrl(u"qthelp://x/c.html"_qs), u"切断"_qs, u"一人ずつ、または全員を。"_qs},
        {QUrl(u"qthelp://x/d.html"_qs), u"ポート"_qs, u"1024から65535のポートを選びます。"_qs},
    });
    QStringList titles;
    for (const ManualSearch::Page& page : search.find(query)) {
        titles << page.title;
    }
    QTEST(titles, "titles");
}

void TestHelpWindow::aManualThatCannotBeReadIsReportedByName_data() {
    QTest::addColumn<QByteArray>("contents");  // empty: no file at all
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("not a help file") << QByteArray("this is no help file\n");
}

// The help window names the file it could not open; the asking window goes on.
void TestHelpWindow::aManualThatCannotBeReadIsReportedByName() {
    QFETCH(QByteArray, contents);
    QTemporaryDir folder;
    const QString file = folder.filePath(u"KAMIROのヘルプ.qch"_qs);
    // The block closes the file at its end, so its bytes are on disk before the help window reads
    // it. Without contents nothing is written and the file is truly absent.
    if (!contents.isEmpty()) {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(contents);
    }
    ScriptedDialogs dialogs;
    ParticipantWindow window(dialogs);
    show(&window);
    HelpWindow* help = HelpWindow::showHelp(&window, HelpFile::pathIn(folder.path()));
    QVERIFY(!help->isReadable());
    QVERIFY(help->isVisible());
    // The full path must be shown, without the blank at the end of the path handed over.
    QVERIFY2(shownText(help).contains(file), qPrintable(shownText(help)));
    QVERIFY(!help->findChild<QTabWidget*>(u"helpTabs"_qs)->isEnabled());
    // The report stands in the help window itself; no message goes through the dialogs.
    QVERIFY(dialogs.informs.isEmpty());
    QVERIFY(window.isVisible());
    QVERIFY(window.isEnabled());
}

void TestHelpWindow::aSecondRequestBringsTheSameWindowForward() {
    ScriptedDialogs dialogs;
    HostWindow window(dialogs);
    show(&window);
    QAction* kaisetu = window.findChild<QAction*>(chatNames::helpItem);
    kaisetu->trigger();
    HelpWindow* first = helpOver(&window);
    kaisetu->trigger();
    // Searches at all depths, so a second help window would be found even if it were not a direct
    // child.
    QCOMPARE(window.findChildren<HelpWindow*>().size(), 1);
    QCOMPARE(helpOver(&window), first);
    // Closed, it is gone; the next request opens a new one.
    QPointer<HelpWindow> closed = first;
    first->close();
    // The window is deleted only when events run, so the pointer is watched until it turns null.
    QTRY_VERIFY(closed.isNull());
    kaisetu->trigger();
    QVERIFY(helpOver(&window) != nullptr);
}

// Over a window in the screen's corner, help moves in, not off screen.
void TestHelpWindow::opensOverItsOwnerWithinTheScreen() {
    QWidget owner;
    // Small, so that a larger help window centred over it would stick out. If help is 700 wide,
    // its left edge would be at 150 - 350 = -200 from the screen's edge and must be moved to 0.
    owner.resize(300, 200);
    const QRect screen = owner.screen()->availableGeometry();
    owner.move(screen.topLeft());
    show(&owner);
    HelpWindow* help = HelpWindow::showHelp(&owner, kManual);
    QCOMPARE(help->pos(), screen.topLeft());
    // Half of 300 by 200 is taken off, which puts the owner's middle at about the middle of the
    // screen.
    owner.move(screen.center() - QPoint(150, 100));
    help->close();
    // Waits until the old window is gone; otherwise the next request would get that one, still in
    // its old place.
    QTRY_VERIFY(helpOver(&owner) == nullptr);
    help = HelpWindow::showHelp(&owner, kManual);
    // On a screen smaller than the help window it cannot be both centred and in the corner, so the
    // centres are compared only where it fits.
    if (screen.width() >= help->width() && screen.height() >= help->height()) {
        QCOMPARE(help->frameGeometry().center(), owner.frameGeometry().center());
    }
}

// Closed again and again while Qt Help still reads the contents and index in its threads: the
// window goes, nothing is freed twice.
void TestHelpWindow::closedAsSoonAsItOpens() {
    QWidget owner;
    show(&owner);
    // Many rounds, because where the reading threads are at the moment of closing differs from one
    // to the next.
    for (int round = 0; round < 50; ++round) {
        QPointer<HelpWindow> help = HelpWindow::showHelp(&owner, kManual);
        help->close();
        // Runs events until the window is deleted, so each round opens a new one instead of
        // getting the last one back.
        QTRY_VERIFY(help.isNull());
    }
}

QTEST_MAIN(TestHelpWindow)
#include "tst_helpwindow.moc"
