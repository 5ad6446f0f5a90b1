// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "chatwindows.h"
#include "controlnames.h"
#include "hostwindow.h"
#include "japaneseui.h"
#include "linenotification.h"
#include "namedchild.h"
#include "participantwindow.h"
#include "recordingnotifier.h"
#include "scripteddialogs.h"

using namespace kamiro;
using kamiro::test::bothWindows;
using kamiro::test::Kind;
using kamiro::test::namedChild;
using kamiro::test::RecordingNotifier;
using kamiro::test::ScriptedDialogs;
using kamiro::test::showChatWindow;
namespace chatNames = kamiro::controlNames::chatWindow;
namespace hostNames = kamiro::controlNames::hostWindow;
namespace participantNames = kamiro::controlNames::participantWindow;

namespace {

// One chat window as the program shows it; the test answers dialogs.
struct Fixture {
    // Must stay declared before the window: members are initialised in this order, and the window
    // is built with a reference to the dialogs. On destruction the window's pointer goes first.
    ScriptedDialogs dialogs;
    std::shared_ptr<ChatWindow> window;

    explicit Fixture(Kind kind) : window(showChatWindow(kind, dialogs)) {}
    template <typename T>
    T* get(const QString& name) {
        return namedChild<T>(*window, name);
    }
    QAction* action(const QString& name) { return get<QAction>(name); }
};

QStringList names(const QList<QAction*>& actions) {
    QStringList out;
    for (QAction* entry : actions) {
        // A separator gets "-" after its name, so one list comparison checks the order of the
        // entries and which of them are separators.
        out << entry->objectName() + (entry->isSeparator() ? u"-"_qs : QString());
    }
    return out;
}

// A network line, as both sessions show it: logged, then sounded. The host's own line has no sound.
void receive(ChatWindow& window, const QString& line) {
    // The line must be appended before the sound, because it is the sound that raises the
    // notification, and the notification shows the line logged last.
    window.appendLogLine(line);
    window.playChatSound();
}

// Waits out the interval in which the notification is not updated.
void waitOutTheNotificationsInterval() {
    // The extra 100 ms let a timer that is due just at the end of the interval still fire within
    // the wait.
    QTest::qWait(int(LineNotification::kUpdateInterval.count()) + 100);
}

}  // namespace

// Shared by both windows: frame, menus, quit requests, log entries, the panel of places and the
// input box that sends on Enter.
class TestChatWindow : public QObject {
    Q_OBJECT

  private slots:
    // Runs once before the first test, so the Japanese interface is installed before any fixture
    // builds a window.
    void initTestCase() { JapaneseUi::install(*qApp); }
    void layout_data();
    void layout();
    void fixedSizeCentredWithoutMaximise_data();
    void fixedSizeCentredWithoutMaximise();
    void menus_data();
    void menus();
    void closeRequestsAndQuitItemAskToQuit_data();
    void closeRequestsAndQuitItemAskToQuit();
    void logEntriesWorkWhileDisconnected_data();
    void logEntriesWorkWhileDisconnected();
    // bothWindows() supplies the rows with the "kind" column that the test fetches. Tests that
    // need further columns build their own table instead.
    void panelOfPlaces_data() { bothWindows(); }
    void panelOfPlaces();
    void aLineAsksForAttentionOnlyWhileTheProgramIsInTheBackground_data() { bothWindows(); }
    void aLineAsksForAttentionOnlyWhileTheProgramIsInTheBackground();
    void aLineInTheBackgroundIsNotifiedUntilTheWindowIsActive_data() { bothWindows(); }
    void aLineInTheBackgroundIsNotifiedUntilTheWindowIsActive();
    void aClickOnTheNotificationActivatesTheWindow_data();
    void aClickOnTheNotificationActivatesTheWindow();
    void onlyEnterSendsTheInput_data();
    void onlyEnterSendsTheInput();
    void tabLeavesTheLogBothWays_data() { bothWindows(); }
    void tabLeavesTheLogBothWays();
    void ctrlQAsksToQuitFromAnywhereInTheWindow_data() { bothWindows(); }
    void ctrlQAsksToQuitFromAnywhereInTheWindow();
};

// Each row names one widget and its expected rectangle, and layout() opens a fresh window for it.
// The places stand in two columns of 25, one every 16 pixels: place 1 is at y 16, place 25 at 16 +
// 24 * 16 = 400, and place 26 starts again at y 16 in the second column. The two windows differ by
// a pixel here and there, so their rows can't be merged.
void TestChatWindow::layout_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");  // in the parent's coordinates
    const auto row = [](const char* tag, Kind kind, const QString& name, const QRect& place) {
        QTest::newRow(tag) << kind << name << place;
    };
    const Kind host = Kind::Host;
    const Kind guest = Kind::Participant;
    // The log ends at y 287 but the bottom panel starts at 285, so the two overlap by two pixels.
    // In the participant's window the panel starts at 284 and the overlap is three.
    row("host: log", host, chatNames::log, QRect(0, 0, 472, 287));
    row("host: bottom panel", host, chatNames::bottomPanel, QRect(0, 285, 472, 135));
    row("host: right panel", host, chatNames::participantPanel, QRect(472, 0, 177, 419));
    row("host: ticker frame", host, chatNames::tickerFrame, QRect(253, 14, 209, 67));
    row("host: input box", host, chatNames::inputBox, QRect(0, 102, 472, 24));
    // At 15 twips to the pixel (1440 to the inch, 96 pixels to the inch), 1695 twips are 113
    // pixels.
    row("host: value boxes are 1695 twips wide", host, chatNames::statusLabel,
        QRect(128, 55, 113, 28));
    row("host: first slot", host, chatNames::placeButton(1), QRect(0, 16, 17, 17));
    row("host: first name", host, chatNames::placeNameBox(1), QRect(17, 16, 73, 16));
    row("host: last of the first column", host, chatNames::placeNameBox(25),
        QRect(17, 400, 73, 16));
    // The second column begins at x 87, while the first column's name boxes reach to 17 + 73 = 90,
    // so the button covers their last three pixels. In the participant's window the buttons start
    // at 88 and the boxes end at 89.
    row("host: second column", host, chatNames::placeButton(26), QRect(87, 16, 17, 17));
    row("host: last slot", host, chatNames::placeNameBox(50), QRect(104, 400, 73, 16));
    row("participant: log", guest, chatNames::log, QRect(0, 0, 472, 287));
    row("participant: bottom panel", guest, chatNames::bottomPanel, QRect(0, 284, 472, 134));
    row("participant: right panel", guest, chatNames::participantPanel, QRect(472, 0, 177, 419));
    row("participant: ticker frame", guest, chatNames::tickerFrame, QRect(253, 14, 209, 67));
    row("participant: input box", guest, chatNames::inputBox, QRect(0, 102, 472, 24));
    row("participant: host name", guest, participantNames::hostNameLabel, QRect(8, 55, 113, 22));
    row("participant: first button", guest, chatNames::placeButton(1), QRect(0, 16, 17, 17));
    row("participant: first name", guest, chatNames::placeNameBox(1), QRect(16, 16, 73, 16));
    row("participant: last of the first column", guest, chatNames::placeNameBox(25),
        QRect(16, 400, 73, 16));
    row("participant: second column", guest, chatNames::placeButton(26), QRect(88, 16, 17, 17));
    row("participant: second column's name", guest, chatNames::placeNameBox(26),
        QRect(104, 16, 73, 16));
    row("participant: last place", guest, chatNames::placeNameBox(50), QRect(104, 400, 73, 16));
}

void TestChatWindow::layout() {
    QFETCH(Kind, kind);
    QFETCH(QString, name);
    QFETCH(QRect, place);
    Fixture f(kind);
    QCOMPARE(f.get<QWidget>(name)->geometry(), place);
}

void TestChatWindow::fixedSizeCentredWithoutMaximise_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QSize>("content");
    // The content sizes differ by one pixel each way between the windows, so each has its own row.
    QTest::newRow("host") << Kind::Host << u"KAMIRO Server"_qs << QSize(649, 418);
    QTest::newRow("participant") << Kind::Participant << u"KAMIRO Client"_qs << QSize(650, 419);
}

void TestChatWindow::fixedSizeCentredWithoutMaximise() {
    QFETCH(Kind, kind);
    QFETCH(QString, title);
    QFETCH(QSize, content);
    Fixture f(kind);
    ChatWindow& w = *f.window;
    QCOMPARE(w.windowTitle(), title);
    QCOMPARE(w.centralWidget()->size(), content);
    // Equal minimum and maximum sizes are what keeps the user from resizing the window. The next
    // check makes sure that it really has that size.
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QCOMPARE(w.size(), w.minimumSize());
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    const QPoint screenCentre = w.screen()->availableGeometry().center();
    // Centres are whole pixels, so odd and even sizes can't always meet exactly. The two pixels of
    // tolerance are the sum of the horizontal and vertical distance.
    QVERIFY((w.frameGeometry().center() - screenCentre).manhattanLength() <= 2);
    // Going through the minimised state and back must not change the content size.
    w.showMinimized();
    w.showNormal();
    QCOMPARE(w.centralWidget()->size(), content);
}

void TestChatWindow::menus_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("connect");
    QTest::addColumn<QString>("connectText");
    QTest::addColumn<QString>("disconnectText");
    QTest::addColumn<QString>("save");
    QTest::addColumn<QString>("clear");
    // The names are wrapped in QString because Qt Test requires each value in a row to have
    // exactly the type its column was declared with.
    QTest::newRow("host") << Kind::Host << QString(hostNames::startItem)
                          << u"Serverを開始する(&S)"_qs << u"Clientを切断する(&D)"_qs
                          << QString(hostNames::saveItem) << QString(hostNames::clearItem);
    // The participant's save item has the object name of the host's clear item.
    QTest::newRow("participant") << Kind::Participant << QString(participantNames::connectItem)
                                 << u"Serverに接続する(&S)"_qs << u"Serverを切断する(&D)"_qs
                                 << QString(participantNames::saveItem)
                                 << QString(participantNames::clearItem);
}

void TestChatWindow::menus() {
    QFETCH(Kind, kind);
    QFETCH(QString, connect);
    QFETCH(QString, connectText);
    QFETCH(QString, disconnectText);
    QFETCH(QString, save);
    QFETCH(QString, clear);
    Fixture f(kind);
    // The font entry stands in the menu bar itself, between two menus, and opens no menu of its
    // own. The lists are compared in order, so moving an entry fails the test as well as renaming
    // it.
    QCOMPARE(names(f.window->menuBar()->actions()),
             (QStringList{chatNames::connectionMenu, chatNames::fontItem, chatNames::logMenu,
                          chatNames::helpMenu}));
    QCOMPARE(names(f.get<QMenu>(chatNames::connectionMenu)->actions()),
             (QStringList{connect, QString(chatNames::connectionSeparator) + u"-"_qs,
                          chatNames::disconnectItem, chatNames::quitItem}));
    QCOMPARE(names(f.get<QMenu>(chatNames::logMenu)->actions()), (QStringList{save, clear}));
    QCOMPARE(names(f.get<QMenu>(chatNames::helpMenu)->actions()),
             (QStringList{chatNames::helpItem, QString(chatNames::helpSeparator) + u"-"_qs,
                          chatNames::aboutItem}));

    // Menus are looked up here as actions too, under the same names as the QMenu objects above, so
    // one loop can check titles and entries alike.
    const QList<std::pair<QString, QString>> captions{
        {chatNames::connectionMenu, u"接続(&C)"_qs},
        {connect, connectText},
        {chatNames::disconnectItem, disconnectText},
        {chatNames::quitItem, u"KAMIROの終了(&X)"_qs},
        {chatNames::fontItem, u"フォント(&F)"_qs},
        {chatNames::logMenu, u"ログ(&L)"_qs},
        {save, u"保存(&A)"_qs},
        {clear, u"クリア(&C)"_qs},
        {chatNames::helpMenu, u"ヘルプ(&H)"_qs},
        {chatNames::helpItem, u"KAMIROのヘルプ"_qs},
        {chatNames::aboutItem, u"バージョン情報(&V)"_qs}};
    // Help and quit have keys too, shown in their menus.
    const QHash<QString, QKeySequence> keys{{chatNames::quitItem, QKeySequence(u"Ctrl+Q"_qs)},
                                            {chatNames::helpItem, QKeySequence(u"F1"_qs)}};
    for (const auto& [name, caption] : captions) {
        QAction* action = f.action(name);
        QCOMPARE(action->text(), caption);
        // For a name that isn't in the table, value() gives an empty key sequence. The line
        // therefore also checks that the other entries have no shortcut.
        QCOMPARE(action->shortcut(), keys.value(name));
        // Only disconnecting waits for something to disconnect.
        QCOMPARE(action->isEnabled(), name != chatNames::disconnectItem);
    }
}

void TestChatWindow::closeRequestsAndQuitItemAskToQuit_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("title");
    // The host's title for this question ends in a space, unlike its window title "KAMIRO Server".
    // The comparison is exact, so the space matters.
    QTest::newRow("host") << Kind::Host << u"KAMIRO Server "_qs;
    QTest::newRow("participant") << Kind::Participant << u"KAMIRO Client"_qs;
}

void TestChatWindow::closeRequestsAndQuitItemAskToQuit() {
    QFETCH(Kind, kind);
    QFETCH(QString, title);
    Fixture f(kind);
    QSignalSpy quit(f.window.get(), &ChatWindow::quitRequested);
    // close() returns false because the window refuses the close event and emits quitRequested
    // instead. Whoever receives the signal decides what follows.
    QVERIFY(!f.window->close());
    f.action(chatNames::quitItem)->trigger();
    // One request comes from close() and one from the menu entry. Both carry the same title as
    // their first argument.
    QCOMPARE(quit.size(), 2);
    QCOMPARE(quit[0][0].toString(), title);
    QCOMPARE(quit[1][0].toString(), title);
    // No one acts on the signal in this test, so the window has to stay open.
    QVERIFY(f.window->isVisible());
}

void TestChatWindow::logEntriesWorkWhileDisconnected_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("save");
    QTest::addColumn<QString>("clear");
    QTest::newRow("host") << Kind::Host << QString(hostNames::saveItem)
                          << QString(hostNames::clearItem);
    QTest::newRow("participant") << Kind::Participant << QString(participantNames::saveItem)
                                 << QString(participantNames::clearItem);
}

void TestChatWindow::logEntriesWorkWhileDisconnected() {
    QFETCH(Kind, kind);
    QFETCH(QString, save);
    QFETCH(QString, clear);
    Fixture f(kind);
    auto* log = f.get<QPlainTextEdit>(chatNames::log);
    // With no connection the log box starts disabled. The entries below have to work in spite of
    // that.
    QVERIFY(!log->isEnabled());
    // A disabled action ignores trigger(), so the chooser recorded by the scripted dialogs also
    // shows that the entry is enabled.
    f.action(chatNames::fontItem)->trigger();
    QCOMPARE(f.dialogs.fontChoosersOpenedWith.size(), 1);
    f.action(save)->trigger();
    QCOMPARE(f.dialogs.saveChoosers.size(), 1);
    // Disabling a text box stops the user's input but not calls from code, so this gives the clear
    // entry something to remove.
    log->setPlainText(u"x"_qs);
    f.action(clear)->trigger();
    QVERIFY(log->toPlainText().isEmpty());
}

void TestChatWindow::panelOfPlaces() {
    QFETCH(Kind, kind);
    Fixture f(kind);
    QCOMPARE(f.get<QLabel>(chatNames::participantsHeading)->text(), u"参加者情報"_qs);
    // Places count from 1, as their captions do. With nobody connected, every button is disabled
    // and every name is empty.
    for (int n = 1; n <= kSlotCount; ++n) {
        auto* button = f.get<QPushButton>(chatNames::placeButton(n));
        QCOMPARE(button->text(), QString::number(n));
        QVERIFY(!button->isEnabled());
        // Buttons 1 to 8 have the larger font and the rest the smaller one: place 8 has 8.25
        // points, place 9 has 6.
        QCOMPARE(button->font().pointSizeF(), n <= 8 ? 8.25 : 6.0);
        auto* name = f.get<QLabel>(chatNames::placeNameBox(n));
        QVERIFY(name->text().isEmpty());
        QVERIFY(name->font().bold());
        QCOMPARE(name->font().pointSizeF(), 9.75);
    }
}

// Every line sounds; the task bar mark only while the user is in another program.
void TestChatWindow::aLineAsksForAttentionOnlyWhileTheProgramIsInTheBackground() {
    QFETCH(Kind, kind);
    Fixture f(kind);
    // The kind given to the fixture decides which class the window has, so the cast must follow
    // the same kind. A static_cast to the wrong class would be undefined behaviour.
    auto playChatSound = [&f, kind] {
        if (kind == Kind::Host) {
            static_cast<HostWindow*>(f.window.get())->playChatSound();
        } else {
            static_cast<ParticipantWindow*>(f.window.get())->playChatSound();
        }
    };
    QSignalSpy sounds(f.window.get(), &ChatWindow::chatSoundPlayed);
    QSignalSpy attention(f.window.get(), &ChatWindow::attentionRequested);
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    playChatSound();
    // While the window is active the line sounds but asks for no attention. This is the baseline
    // for the counts below.
    QCOMPARE(sounds.size(), 1);
    QCOMPARE(attention.size(), 0);

    // With no active window, Qt sees the program as being in the background. The test needs no
    // second program for that.
    QApplication::setActiveWindow(nullptr);
    playChatSound();
    QCOMPARE(sounds.size(), 2);
    QCOMPARE(attention.size(), 1);
}

// The notification counts lines that sounded while in the background, nothing else; activating the
// window removes it and restarts the count.
void TestChatWindow::aLineInTheBackgroundIsNotifiedUntilTheWindowIsActive() {
    QFETCH(Kind, kind);
    Fixture f(kind);
    auto owned = std::make_unique<RecordingNotifier>();
    // Ownership passes to the window two lines down, so the reference is taken first. It stays
    // usable only as long as the window keeps this notifier.
    RecordingNotifier& notifier = *owned;
    f.window->useNotifier(std::move(owned));
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    receive(*f.window, u"太郎>>見えている"_qs);
    QCOMPARE(notifier.calls, QStringList());

    QApplication::setActiveWindow(nullptr);
    // The line is logged without a sound, as the host's own lines are. It must neither notify nor
    // enter the count.
    f.window->appendLogLine(u"先生>>自分の行"_qs);
    QCOMPARE(notifier.calls, QStringList());
    receive(*f.window, u"太郎>>一つ目"_qs);
    // The name before ">>" goes into the title and the rest becomes the text. A single line is
    // shown without a count.
    QCOMPARE(notifier.calls, QStringList{u"show|KAMIRO: 太郎|一つ目"_qs});
    receive(*f.window, u"花子>><b>二つ目</b>\x1a"_qs);
    // The second update is held back until the interval is over, so the test has to wait for it
    // instead of comparing at once.
    QTRY_COMPARE(notifier.calls.size(), 2);
    // The count is 2, not 3, because the silent line was left out. The tags stay as plain text,
    // and the control character 0x1A at the end of the line is gone.
    QCOMPARE(notifier.calls.last(), u"show|KAMIRO: 花子|2件の新しい発言\n<b>二つ目</b>"_qs);

    // A dialog of the program counts as the program too.
    QWidget dialog(f.window.get(), Qt::Dialog);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    receive(*f.window, u"花子>>三つ目"_qs);
    // An update might merely be delayed. Without this wait the next check could pass before a
    // wrong notification had had time to appear.
    waitOutTheNotificationsInterval();
    QCOMPARE(notifier.calls.size(), 2);
    dialog.hide();

    QApplication::setActiveWindow(f.window.get());
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    // The third call must be the withdrawal, which shows that the line received behind the dialog
    // never led to a call.
    QCOMPARE(notifier.calls.size(), 3);
    QCOMPARE(notifier.calls.last(), u"withdraw"_qs);

    // Lets the interval run out, so that the next line is shown at once and can be compared
    // without waiting.
    waitOutTheNotificationsInterval();
    QApplication::setActiveWindow(nullptr);
    receive(*f.window, u"花子>>また"_qs);
    // The text has no count in front, so this line is the first of a new count. The earlier ones
    // were dropped when the window became active.
    QCOMPARE(notifier.calls.last(), u"show|KAMIRO: 花子|また"_qs);
}

// From the background, and from behind another window of the program; minimised, it opens again. A
// dialog over it takes the keys.
void TestChatWindow::aClickOnTheNotificationActivatesTheWindow_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("away");
    for (const auto& [kind, window] :
         {std::pair{Kind::Host, "host"}, {Kind::Participant, "participant"}}) {
        // Three ways of being away for each of two windows make six rows. The tag joins both
        // parts, so a failure tells which case it was.
        for (const char* away : {"another program", "minimised", "a dialog open"}) {
            QTest::addRow("%s: %s", window, away) << kind << QString::fromLatin1(away);
        }
    }
}

void TestChatWindow::aClickOnTheNotificationActivatesTheWindow() {
    QFETCH(Kind, kind);
    QFETCH(QString, away);
    Fixture f(kind);
    auto owned = std::make_unique<RecordingNotifier>();
    RecordingNotifier& notifier = *owned;
    f.window->useNotifier(std::move(owned));
    QWidget dialog(f.window.get(), Qt::Dialog);
    // A window-modal dialog blocks its parent, so once it is open a click on the notification has
    // to end with the dialog active and not the window.
    dialog.setWindowModality(Qt::WindowModal);
    if (away == u"minimised"_qs) {
        f.window->showMinimized();
    } else if (away == u"a dialog open"_qs) {
        dialog.show();
    }
    // Applies to all three cases. "another program" needs no branch above, because this line alone
    // puts the program in the background.
    QApplication::setActiveWindow(nullptr);
    receive(*f.window, u"太郎>>一つ目"_qs);
    QCOMPARE(notifier.calls.size(), 1);

    // Plays the user's click through the recording notifier. The window is expected to react by
    // itself, as the test activates nothing after this.
    notifier.click();
    QWidget* front = away == u"a dialog open"_qs ? &dialog : f.window.get();
    QVERIFY(QTest::qWaitForWindowActive(front));
    // Matters for the "minimised" row, where the click has to restore the window as well as
    // activate it.
    QVERIFY(!f.window->isMinimized());
    QVERIFY(f.window->isVisible());
}

// The user types a line, then goes elsewhere before Enter: the log by Tab, another window, another
// program. The line waits; Enter sends it, and both sessions empty the box (the host's also while
// not listening, the participant's also while idle).
void TestChatWindow::onlyEnterSendsTheInput_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("away");
    for (const auto& [kind, window] :
         {std::pair{Kind::Host, "host"}, {Kind::Participant, "participant"}}) {
        for (const char* away :
             {"a click in the log", "Tab", "another window", "another program"}) {
            QTest::addRow("%s: %s", window, away) << kind << QString::fromLatin1(away);
        }
    }
}

void TestChatWindow::onlyEnterSendsTheInput() {
    QFETCH(Kind, kind);
    QFETCH(QString, away);
    Fixture f(kind);
    // A disabled widget can't take the focus, so the log must be enabled before it can be clicked.
    f.window->setLogEnabled(true);
    auto* input = f.get<QLineEdit>(chatNames::inputBox);
    auto* log = f.get<QPlainTextEdit>(chatNames::log);
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    input->setFocus();
    QTRY_VERIFY(input->hasFocus());
    QTest::keyClicks(input, u"hello"_qs);

    // Declared outside the branches so that it lives to the end of the test. Inside its own branch
    // it would be destroyed before the checks, while the focus should still be elsewhere.
    QWidget other;
    if (away == u"a click in the log"_qs) {
        QTest::mouseClick(log->viewport(), Qt::LeftButton);
        QVERIFY(log->hasFocus());
    } else if (away == u"Tab"_qs) {
        QTest::keyClick(input, Qt::Key_Tab);
    } else if (away == u"another window"_qs) {
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
    } else {
        QApplication::setActiveWindow(nullptr);
    }
    // Losing the focus must neither send the line nor change it. The first check makes sure the
    // focus really went, or the second would prove nothing.
    QVERIFY(!input->hasFocus());
    QCOMPARE(input->text(), u"hello"_qs);

    // Back in the box, the line is as typed; Enter sends it.
    QApplication::setActiveWindow(f.window.get());
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    input->setFocus();
    QTRY_VERIFY(input->hasFocus());
    QCOMPARE(input->text(), u"hello"_qs);
    QTest::keyClick(input, Qt::Key_Return);
    // The empty box is the sign that Enter was handled, since the session clears it and nothing
    // else in this test does.
    QCOMPARE(input->text(), QString());
}

// The log is a multi-line box the user may type into; Tab and Shift+Tab still move between controls
// and put no tab in the transcript.
void TestChatWindow::tabLeavesTheLogBothWays() {
    QFETCH(Kind, kind);
    Fixture f(kind);
    f.window->setLogEnabled(true);
    f.window->appendLogLine(u"peer>>hello"_qs);
    auto* log = f.get<QPlainTextEdit>(chatNames::log);
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    log->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(log->hasFocus());
    // Kept so that the later comparison shows any character a Tab key may have left in the log.
    const QString before = log->toPlainText();

    QTest::keyClick(log, Qt::Key_Tab);
    QWidget* next = QApplication::focusWidget();
    QVERIFY(next != log);
    // The focus has to land on another control of the same window, neither nowhere nor in a
    // different window.
    QVERIFY(next != nullptr && f.window->isAncestorOf(next));
    QTest::keyClick(next, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), log);
    // Keyboards usually deliver Shift+Tab as the separate key Backtab, while the step before sent
    // Tab with Shift. Both forms have to leave the log.
    QTest::keyClick(log, Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(QApplication::focusWidget() != log);
    QCOMPARE(log->toPlainText(), before);
    QVERIFY(!log->toPlainText().contains(u'\t'));

    // Still editable: typing goes in.
    log->setFocus(Qt::TabFocusReason);
    QTest::keyClick(log, Qt::Key_X);
    // The letter is expected at the very end, so the text cursor must still stand behind the last
    // line after all the focus changes.
    QCOMPARE(log->toPlainText(), before + u"x"_qs);
}

// The key works wherever the focus is, also in text boxes.
void TestChatWindow::ctrlQAsksToQuitFromAnywhereInTheWindow() {
    QFETCH(Kind, kind);
    Fixture f(kind);
    f.window->setLogEnabled(true);
    QSignalSpy quit(f.window.get(), &ChatWindow::quitRequested);
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    // The casts give both entries the type QWidget*, since a braced list in a range-for needs one
    // common type.
    for (QWidget* place : {static_cast<QWidget*>(f.get<QLineEdit>(chatNames::inputBox)),
                           static_cast<QWidget*>(f.get<QPlainTextEdit>(chatNames::log))}) {
        place->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(place->hasFocus());
        QTest::keyClick(place, Qt::Key_Q, Qt::ControlModifier);
    }
    // Two places and one key press in each make two requests, so a press is neither lost nor
    // counted twice.
    QCOMPARE(quit.size(), 2);
    // The key must act as a shortcut only and leave no letter in the input box.
    QVERIFY(f.get<QLineEdit>(chatNames::inputBox)->text().isEmpty());
    QVERIFY(f.window->isVisible());
}

// Creates a QApplication, which widgets need and which initTestCase() reaches through qApp.
QTEST_MAIN(TestChatWindow)
#include "tst_chatwindow.moc"
