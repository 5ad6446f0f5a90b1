#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "chatwindows.h"
#include "hostwindow.h"
#include "japaneseui.h"
#include "namedchild.h"
#include "participantwindow.h"
#include "scripteddialogs.h"

using namespace kamiro;
using kamiro::test::bothWindows;
using kamiro::test::Kind;
using kamiro::test::namedChild;
using kamiro::test::ScriptedDialogs;
using kamiro::test::showChatWindow;

namespace {

// One chat window as the program shows it, with dialogs answered by the test.
struct Fixture {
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
        out << entry->objectName() + (entry->isSeparator() ? u"-"_qs : QString());
    }
    return out;
}

}  // namespace

// What the host window and the participant window share: the frame, the menus, the quit
// requests, the log entries and the panel of positions.
class TestChatWindow : public QObject {
    Q_OBJECT

  private slots:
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
    void panelOfPositions_data() { bothWindows(); }
    void panelOfPositions();
    void aLineAsksForAttentionOnlyWhileTheProgramIsInTheBackground_data() { bothWindows(); }
    void aLineAsksForAttentionOnlyWhileTheProgramIsInTheBackground();
};

void TestChatWindow::layout_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");  // in the parent's coordinates
    const auto row = [](const char* tag, Kind kind, const QString& name, const QRect& place) {
        QTest::newRow(tag) << kind << name << place;
    };
    const Kind host = Kind::Host;
    const Kind guest = Kind::Participant;
    row("host: log", host, u"Text100"_qs, QRect(0, 0, 472, 287));
    row("host: bottom panel", host, u"Picture9"_qs, QRect(0, 285, 472, 135));
    row("host: right panel", host, u"Picture1"_qs, QRect(472, 0, 177, 419));
    row("host: ticker frame", host, u"Picture13"_qs, QRect(253, 14, 209, 67));
    row("host: input box", host, u"Text1"_qs, QRect(0, 102, 472, 24));
    row("host: value boxes are 1695 twips wide", host, u"Label7"_qs, QRect(128, 55, 113, 28));
    row("host: first slot", host, u"Command3_1"_qs, QRect(0, 16, 17, 17));
    row("host: first name", host, u"Label4_1"_qs, QRect(17, 16, 73, 16));
    row("host: last of the first column", host, u"Label4_25"_qs, QRect(17, 400, 73, 16));
    row("host: second column", host, u"Command3_26"_qs, QRect(87, 16, 17, 17));
    row("host: last slot", host, u"Label4_50"_qs, QRect(104, 400, 73, 16));
    row("participant: log", guest, u"Text100"_qs, QRect(0, 0, 472, 287));
    row("participant: bottom panel", guest, u"Picture9"_qs, QRect(0, 284, 472, 134));
    row("participant: right panel", guest, u"Picture1"_qs, QRect(472, 0, 177, 419));
    row("participant: ticker frame", guest, u"Picture13"_qs, QRect(253, 14, 209, 67));
    row("participant: input box", guest, u"Text1"_qs, QRect(0, 102, 472, 24));
    row("participant: host name", guest, u"Label2"_qs, QRect(8, 55, 113, 22));
    row("participant: first button", guest, u"Command3_1"_qs, QRect(0, 16, 17, 17));
    row("participant: first name", guest, u"Label4_1"_qs, QRect(16, 16, 73, 16));
    row("participant: last of the first column", guest, u"Label4_25"_qs, QRect(16, 400, 73, 16));
    row("participant: second column", guest, u"Command3_26"_qs, QRect(88, 16, 17, 17));
    row("participant: second column's name", guest, u"Label4_26"_qs, QRect(104, 16, 73, 16));
    row("participant: last position", guest, u"Label4_50"_qs, QRect(104, 400, 73, 16));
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
    QTest::addColumn<QSize>("client");
    QTest::newRow("host") << Kind::Host << u"KAMIRO Server"_qs << QSize(649, 418);
    QTest::newRow("participant") << Kind::Participant << u"KAMIRO Client"_qs << QSize(650, 419);
}

void TestChatWindow::fixedSizeCentredWithoutMaximise() {
    QFETCH(Kind, kind);
    QFETCH(QString, title);
    QFETCH(QSize, client);
    Fixture f(kind);
    ChatWindow& w = *f.window;
    QCOMPARE(w.windowTitle(), title);
    QCOMPARE(w.centralWidget()->size(), client);
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QCOMPARE(w.size(), w.minimumSize());
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    const QPoint screenCentre = w.screen()->availableGeometry().center();
    QVERIFY((w.frameGeometry().center() - screenCentre).manhattanLength() <= 2);
    w.showMinimized();
    w.showNormal();
    QCOMPARE(w.centralWidget()->size(), client);
}

void TestChatWindow::menus_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("connect");
    QTest::addColumn<QString>("connectText");
    QTest::addColumn<QString>("disconnectText");
    QTest::addColumn<QString>("save");
    QTest::addColumn<QString>("clear");
    QTest::newRow("host") << Kind::Host << u"matu"_qs << u"Serverを開始する(&S)"_qs
                          << u"Clientを切断する(&D)"_qs << u"hozonn"_qs << u"kuria"_qs;
    // Here the save item is kuria and the clear item kria.
    QTest::newRow("participant") << Kind::Participant << u"suru"_qs << u"Serverに接続する(&S)"_qs
                                 << u"Serverを切断する(&D)"_qs << u"kuria"_qs << u"kria"_qs;
}

void TestChatWindow::menus() {
    QFETCH(Kind, kind);
    QFETCH(QString, connect);
    QFETCH(QString, connectText);
    QFETCH(QString, disconnectText);
    QFETCH(QString, save);
    QFETCH(QString, clear);
    Fixture f(kind);
    QCOMPARE(names(f.window->menuBar()->actions()),
             (QStringList{u"setuzoku"_qs, u"fonnt"_qs, u"rogu"_qs, u"herupu"_qs}));
    QCOMPARE(names(f.get<QMenu>(u"setuzoku"_qs)->actions()),
             (QStringList{connect, u"kkugiri-"_qs, u"sedann"_qs, u"owari"_qs}));
    QCOMPARE(names(f.get<QMenu>(u"rogu"_qs)->actions()), (QStringList{save, clear}));
    QCOMPARE(names(f.get<QMenu>(u"herupu"_qs)->actions()),
             (QStringList{u"kaisetu"_qs, u"kugiri1-"_qs, u"pajyonn"_qs}));

    const QList<std::pair<QString, QString>> captions{{u"setuzoku"_qs, u"接続(&C)"_qs},
                                                      {connect, connectText},
                                                      {u"sedann"_qs, disconnectText},
                                                      {u"owari"_qs, u"KAMIROの終了(&X)"_qs},
                                                      {u"fonnt"_qs, u"フォント(&F)"_qs},
                                                      {u"rogu"_qs, u"ログ(&L)"_qs},
                                                      {save, u"保存(&A)"_qs},
                                                      {clear, u"クリア(&C)"_qs},
                                                      {u"herupu"_qs, u"ヘルプ(&H)"_qs},
                                                      {u"kaisetu"_qs, u"KAMIROのヘルプ"_qs},
                                                      {u"pajyonn"_qs, u"バージョン情報(&V)"_qs}};
    for (const auto& [name, caption] : captions) {
        QAction* action = f.action(name);
        QCOMPARE(action->text(), caption);
        QVERIFY(action->shortcut().isEmpty());
        // Only disconnecting waits for something to disconnect.
        QCOMPARE(action->isEnabled(), name != u"sedann"_qs);
    }
}

void TestChatWindow::closeRequestsAndQuitItemAskToQuit_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("title");
    QTest::newRow("host") << Kind::Host << u"KAMIRO Server "_qs;
    QTest::newRow("participant") << Kind::Participant << u"KAMIRO Client"_qs;
}

void TestChatWindow::closeRequestsAndQuitItemAskToQuit() {
    QFETCH(Kind, kind);
    QFETCH(QString, title);
    Fixture f(kind);
    QSignalSpy quit(f.window.get(), &ChatWindow::quitRequested);
    QVERIFY(!f.window->close());
    f.action(u"owari"_qs)->trigger();
    QCOMPARE(quit.size(), 2);
    QCOMPARE(quit[0][0].toString(), title);
    QCOMPARE(quit[1][0].toString(), title);
    QVERIFY(f.window->isVisible());
}

void TestChatWindow::logEntriesWorkWhileDisconnected_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("save");
    QTest::addColumn<QString>("clear");
    QTest::newRow("host") << Kind::Host << u"hozonn"_qs << u"kuria"_qs;
    QTest::newRow("participant") << Kind::Participant << u"kuria"_qs << u"kria"_qs;
}

void TestChatWindow::logEntriesWorkWhileDisconnected() {
    QFETCH(Kind, kind);
    QFETCH(QString, save);
    QFETCH(QString, clear);
    Fixture f(kind);
    auto* log = f.get<QPlainTextEdit>(u"Text100"_qs);
    QVERIFY(!log->isEnabled());
    f.action(u"fonnt"_qs)->trigger();
    QCOMPARE(f.dialogs.fontChoosersOpenedWith.size(), 1);
    f.action(save)->trigger();
    QCOMPARE(f.dialogs.saveChoosers.size(), 1);
    log->setPlainText(u"x"_qs);
    f.action(clear)->trigger();
    QVERIFY(log->toPlainText().isEmpty());
}

void TestChatWindow::panelOfPositions() {
    QFETCH(Kind, kind);
    Fixture f(kind);
    QCOMPARE(f.get<QLabel>(u"Label5"_qs)->text(), u"参加者情報"_qs);
    for (int n = 1; n <= kSlotCount; ++n) {
        auto* button = f.get<QPushButton>(QStringLiteral("Command3_%1").arg(n));
        QCOMPARE(button->text(), QString::number(n));
        QVERIFY(!button->isEnabled());
        QCOMPARE(button->font().pointSizeF(), n <= 8 ? 8.25 : 6.0);
        auto* name = f.get<QLabel>(QStringLiteral("Label4_%1").arg(n));
        QVERIFY(name->text().isEmpty());
        QVERIFY(name->font().bold());
        QCOMPARE(name->font().pointSizeF(), 9.75);
    }
}

// The sound goes with every line; the task bar mark only while the user is in another program.
void TestChatWindow::aLineAsksForAttentionOnlyWhileTheProgramIsInTheBackground() {
    QFETCH(Kind, kind);
    Fixture f(kind);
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
    QCOMPARE(sounds.size(), 1);
    QCOMPARE(attention.size(), 0);

    QApplication::setActiveWindow(nullptr);
    playChatSound();
    QCOMPARE(sounds.size(), 2);
    QCOMPARE(attention.size(), 1);
}

QTEST_MAIN(TestChatWindow)
#include "tst_chatwindow.moc"
