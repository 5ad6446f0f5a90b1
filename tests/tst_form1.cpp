/*
 * Drives the host window through its own controls, found by object name, and checks its layout,
 * menus, server start, member count and close requests. Tests that need the window build a fresh
 * Fixture, whose Form1 gets its message boxes, questions and choosers from ScriptedDialogs, where
 * the test reads back what was asked. The start dialog is modal and blocks its caller, so what
 * should happen inside it is handed to ModalDriver before the dialog is opened. Clients are
 * RawPeer objects in the same process, so their messages reach the form only while the event loop
 * runs, and tests wait for the result.
 */
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <memory>

#include "form1.h"
#include "form5.h"
#include "japaneseui.h"
#include "modaldriver.h"
#include "rawpeer.h"
#include "scripteddialogs.h"
#include "tcpendpoint.h"

using namespace kamiro;
using kamiro::test::ModalDriver;
using kamiro::test::RawPeer;
using kamiro::test::ScriptedDialogs;

namespace {

// Port 0 lets the system pick an unused port. The probe closes when the function returns, which
// frees the port for the form to listen on.
quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::AnyIPv4, 0);
    return probe.serverPort();
}

// The host window as the program shows it, with dialogs answered by the test.
struct Fixture {
    // Must stay above form: members are built in this order and destroyed in reverse, so the
    // dialogs exist for as long as the window that was given them.
    ScriptedDialogs dialogs;
    Form1 form{dialogs};

    Fixture() {
        form.show();
        // Waits until the window is on screen, so that later checks of place, size and visibility
        // see its shown state.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    }

    // Finds a control by type and object name; an object of that name but another type does not
    // count. A missing control stops the whole run with its name, since the callers use the
    // pointer unchecked and QVERIFY cannot be used in a function that returns a value.
    template <typename T>
    T* get(const QString& name) {
        T* widget = form.findChild<T*>(name);
        if (widget == nullptr) {
            qFatal("no %s", qPrintable(name));
        }
        return widget;
    }
    QLabel* label(const QString& name) { return get<QLabel>(name); }
    QAction* action(const QString& name) { return get<QAction>(name); }
    // Slots count from 1, as in the object names: slot 1 is Command3_1 with its name in Label4_1,
    // and the last is 50.
    QPushButton* slotButton(int n) {
        return get<QPushButton>(QStringLiteral("Command3_%1").arg(n));
    }
    QString slotName(int n) { return label(QStringLiteral("Label4_%1").arg(n))->text(); }

    struct DialogRun {
        bool stayedOpen = false;
    };
    // Chooses the start item, fills in the dialog and presses OK; a dialog that stays open is
    // then cancelled.
    DialogRun start(const QString& handle, const QString& port) {
        DialogRun run;
        // Registered first because trigger() below does not return until the dialog has closed.
        // For the same reason the handler may capture the local run and the arguments by
        // reference.
        ModalDriver::when("kamiro::Form5", [&](QWidget* dialog) {
            dialog->findChild<QLineEdit*>(u"Text1"_qs)->setText(handle);
            dialog->findChild<QLineEdit*>(u"Text2"_qs)->setText(port);
            dialog->findChild<QPushButton*>(u"Command1"_qs)->click();
            // Whether the dialog is still visible right after OK tells a refused start from an
            // accepted one. It has to be read before the cancel button is pressed.
            run.stayedOpen = dialog->isVisible();
            if (run.stayedOpen) {
                // Without this a refused dialog would stay open and trigger() would never return.
                dialog->findChild<QPushButton*>(u"Command2"_qs)->click();
            }
        });
        action(u"matu"_qs)->trigger();
        return run;
    }

    // Starts listening on a free port and returns it.
    quint16 listen() {
        const quint16 port = freePort();
        // The handle "host" is what a client later expects as the host's name;
        // socketEventsGoOnWhileTheDialogIsOpen checks for it.
        start(u"host"_qs, QString::number(port));
        return port;
    }

    // Connects a client, sends its name and waits until the window shows that name in the given
    // slot. The caller says which slot it expects, so a join that lands elsewhere counts as a
    // failure too. Returns null if the connection fails or the name has not appeared after 10
    // seconds; callers check for that, and they own the peer.
    std::unique_ptr<RawPeer> join(quint16 port, const QString& name, int slot) {
        auto peer = std::make_unique<RawPeer>();
        if (!peer->connectTo(port)) {
            return nullptr;
        }
        peer->send(MSG_JOIN, name);
        // The wait also runs the event loop, which the form needs to accept the connection and
        // read the message.
        if (!QTest::qWaitFor([&] { return slotName(slot) == name; }, 10000)) {
            return nullptr;
        }
        return peer;
    }
};

}  // namespace

class TestForm1 : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls this once before the other tests, so the forms are built with the Japanese
    // setup in place. slotPanel compares font families that JapaneseUi names.
    void initTestCase() { JapaneseUi::install(*qApp); }
    void layout_data();
    void layout();
    void fixedSizeWithoutMaximise();
    void menus_data();
    void menus();
    void stateAfterLoad();
    void slotPanel();
    void startServer_data();
    void startServer();
    void cancelAfterAFailedStartKeepsWhatItLeft();
    void countLabel();
    void closeRequestsAndQuitItemAskToQuit();
    void socketEventsGoOnWhileTheDialogIsOpen();
};

void TestForm1::layout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");  // in the parent's coordinates
    QTest::newRow("log") << u"Text100"_qs << QRect(0, 0, 472, 287);
    QTest::newRow("bottom panel") << u"Picture9"_qs << QRect(0, 285, 472, 135);
    QTest::newRow("right panel") << u"Picture1"_qs << QRect(472, 0, 177, 419);
    QTest::newRow("ticker frame") << u"Picture13"_qs << QRect(253, 14, 209, 67);
    QTest::newRow("input box") << u"Text1"_qs << QRect(0, 102, 472, 24);
    // There are 15 twips to a pixel at 96 dpi, so 1695 twips make 113 pixels.
    QTest::newRow("value boxes are 1695 twips wide") << u"Label7"_qs << QRect(128, 55, 113, 28);
    // Slots run down two columns of 25, 16 pixels apart. Slot 25 therefore sits at 16 + 24 * 16 =
    // 400, and slot 26 starts the second column at the top again. The last name box ends at 104 +
    // 73 = 177, the width of the right panel.
    QTest::newRow("first slot") << u"Command3_1"_qs << QRect(0, 16, 17, 17);
    QTest::newRow("first name") << u"Label4_1"_qs << QRect(17, 16, 73, 16);
    QTest::newRow("last of the first column") << u"Label4_25"_qs << QRect(17, 400, 73, 16);
    QTest::newRow("second column") << u"Command3_26"_qs << QRect(87, 16, 17, 17);
    QTest::newRow("last slot") << u"Label4_50"_qs << QRect(104, 400, 73, 16);
}

void TestForm1::layout() {
    QFETCH(QString, name);
    QFETCH(QRect, place);
    Fixture f;
    QCOMPARE(f.get<QWidget>(name)->geometry(), place);
    // The width is the log's 472 plus the right panel's 177. The bottom panel reaches down to 285
    // + 135 = 420, two pixels past this height, so the window cuts it off there.
    QCOMPARE(f.form.centralWidget()->size(), QSize(649, 418));
}

void TestForm1::fixedSizeWithoutMaximise() {
    Fixture f;
    QCOMPARE(f.form.windowTitle(), u"KAMIRO Server"_qs);
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    QCOMPARE(f.form.minimumSize(), f.form.maximumSize());
    QCOMPARE(f.form.size(), f.form.minimumSize());
    QVERIFY(!(f.form.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(f.form.windowFlags() & Qt::WindowMinimizeButtonHint);
    const QPoint screenCentre = f.form.screen()->availableGeometry().center();
    // Two pixels of slack allow for the rounding when odd sizes are halved.
    QVERIFY((f.form.frameGeometry().center() - screenCentre).manhattanLength() <= 2);
    // Minimising and restoring must bring back the same inner size.
    f.form.showMinimized();
    f.form.showNormal();
    QCOMPARE(f.form.centralWidget()->size(), QSize(649, 418));
}

void TestForm1::menus_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("setuzoku") << u"setuzoku"_qs << u"接続(&C)"_qs << true;
    QTest::newRow("matu") << u"matu"_qs << u"Serverを開始する(&S)"_qs << true;
    // The one entry that starts disabled: with no client there is nobody to disconnect. countLabel
    // sees it enabled after clients have joined.
    QTest::newRow("sedann") << u"sedann"_qs << u"Clientを切断する(&D)"_qs << false;
    QTest::newRow("owari") << u"owari"_qs << u"KAMIROの終了(&X)"_qs << true;
    QTest::newRow("fonnt") << u"fonnt"_qs << u"フォント(&F)"_qs << true;
    QTest::newRow("rogu") << u"rogu"_qs << u"ログ(&L)"_qs << true;
    QTest::newRow("hozonn") << u"hozonn"_qs << u"保存(&A)"_qs << true;
    QTest::newRow("kuria") << u"kuria"_qs << u"クリア(&C)"_qs << true;
    QTest::newRow("herupu") << u"herupu"_qs << u"ヘルプ(&H)"_qs << true;
    QTest::newRow("kaisetu") << u"kaisetu"_qs << u"KAMIROのヘルプ"_qs << true;
    QTest::newRow("pajyonn") << u"pajyonn"_qs << u"バージョン情報(&V)"_qs << true;
}

void TestForm1::menus() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    Fixture f;
    QAction* action = f.action(name);
    QCOMPARE(action->text(), text);
    QCOMPARE(action->isEnabled(), enabled);
    // The letters in brackets are menu mnemonics, set by the ampersand in the text. No entry has a
    // shortcut that would work with the menu closed.
    QVERIFY(action->shortcut().isEmpty());

    // Menu-bar order, and the separators in their places.
    QStringList bar;
    for (QAction* entry : f.form.menuBar()->actions()) {
        bar << entry->objectName();
    }
    QCOMPARE(bar, (QStringList{u"setuzoku"_qs, u"fonnt"_qs, u"rogu"_qs, u"herupu"_qs}));
    QStringList connection;
    // A menu and its entry in the menu bar carry the same object name, so setuzoku is found as a
    // QAction above and as a QMenu here.
    for (QAction* entry : f.get<QMenu>(u"setuzoku"_qs)->actions()) {
        // The added dash marks a separator, so the comparison fails if kkugiri turns into an
        // ordinary item or moves.
        connection << entry->objectName() + (entry->isSeparator() ? u"-"_qs : QString());
    }
    QCOMPARE(connection, (QStringList{u"matu"_qs, u"kkugiri-"_qs, u"sedann"_qs, u"owari"_qs}));
}

void TestForm1::stateAfterLoad() {
    Fixture f;
    for (const QString& name : {u"Label1"_qs, u"Label2"_qs, u"Label7"_qs}) {
        QVERIFY2(f.label(name)->text().isEmpty(), qPrintable(name));
    }
    // The expected address comes from the same function at run time, so the check does not depend
    // on the machine's network.
    QCOMPARE(f.label(u"Label3"_qs)->text(), TcpEndpoint::firstLocalIPv4());
    auto* log = f.get<QPlainTextEdit>(u"Text100"_qs);
    // The log stays disabled until a client joins; starting to listen does not change that, as
    // startServer checks.
    QVERIFY(!log->isEnabled());
    QVERIFY(log->toPlainText().isEmpty());
    QVERIFY(f.get<QLineEdit>(u"Text1"_qs)->isEnabled());
    QVERIFY(f.form.ownHandle().isEmpty());

    // The font, log, help and about entries work while disconnected.
    f.action(u"fonnt"_qs)->trigger();
    // The scripted dialogs keep a record of the choosers opened, so a size of 1 shows that the
    // item opened exactly one.
    QCOMPARE(f.dialogs.fontChoosersOpenedWith.size(), 1);
    f.action(u"hozonn"_qs)->trigger();
    QCOMPARE(f.dialogs.saveChoosers.size(), 1);
}

void TestForm1::slotPanel() {
    Fixture f;
    for (int n = 1; n <= kSlotCount; ++n) {
        QPushButton* button = f.slotButton(n);
        QCOMPARE(button->text(), QString::number(n));
        QVERIFY(!button->isEnabled());
        // Slots 1 to 8 have the larger font and slots 9 to 50 the smaller one. The limit is part
        // of the layout, not of how many digits the number has: slot 9 is already small.
        QCOMPARE(button->font().pointSizeF(), n <= 8 ? 8.25 : 6.0);
        QVERIFY(f.slotName(n).isEmpty());
    }
    QCOMPARE(f.label(u"Label5"_qs)->text(), u"参加者情報"_qs);
    QCOMPARE(f.label(u"Label1"_qs)->font().family(), QString::fromUtf8(JapaneseUi::kGothic));
    QCOMPARE(f.label(u"Label2"_qs)->font().family(), QString::fromUtf8(JapaneseUi::kKaisho));
}

// Together the rows pin down how far a start gets before it stops. ownHandle is the handle the
// form has stored and label1 the one it shows; the two can differ after a refused start.
void TestForm1::startServer_data() {
    QTest::addColumn<QString>("handle");
    QTest::addColumn<QString>("port");  // %1: a free port, %2: one that is taken
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("stayedOpen");
    QTest::addColumn<bool>("matu");
    QTest::addColumn<QString>("label1");
    QTest::addColumn<QString>("ownHandle");
    QTest::addColumn<QString>("status");

    // With both fields empty only the handle is asked for, so it is checked before the port.
    QTest::newRow("both empty") << QString() << QString() << u"ハンドルネームを入力してください"_qs
                                << true << true << QString() << QString() << QString();
    // An empty port stops the start before the handle is stored, so ownHandle stays empty.
    QTest::newRow("port empty") << u"host"_qs << QString() << u"ポート番号を入力してください"_qs
                                << true << true << QString() << QString() << QString();
    // Here the handle is already stored when the port is refused, though Label1 does not show it
    // yet.
    QTest::newRow("port abc") << u"host"_qs << u"abc"_qs
                              << u"ポート番号は数字で入力してください。"_qs << true << true
                              << QString() << u"host"_qs << QString();
    QTest::newRow("port in use") << u"host"_qs << u"%2"_qs << u"ポート%2は使用されています。"_qs
                                 << true << true << QString() << u"host"_qs << QString();
    // Digits only, but far above 65535. No message appears and the dialog stays open, yet Label1
    // already shows the handle.
    QTest::newRow("eleven nines") << u"host"_qs << u"99999999999"_qs << QString() << true << true
                                  << u"host"_qs << u"host"_qs << QString();
    // The blanks do not prevent the start, and the status repeats the port as typed, which is why
    // its text has blanks around the number.
    QTest::newRow("blanks around the port")
        << u"host"_qs << u" %1 "_qs << QString() << false << false << u"host"_qs << u"host"_qs
        << u"ポート %1 を監視中..."_qs;
    // Blanks count as a handle and are kept as they are; only an empty field is refused.
    QTest::newRow("handle of blanks") << u"  "_qs << u"%1"_qs << QString() << false << false
                                      << u"  "_qs << u"  "_qs << u"ポート%1を監視中..."_qs;
}

void TestForm1::startServer() {
    QFETCH(QString, handle);
    QFETCH(QString, port);
    QFETCH(QString, message);
    QFETCH(bool, stayedOpen);
    QFETCH(bool, matu);
    QFETCH(QString, label1);
    QFETCH(QString, ownHandle);
    QFETCH(QString, status);
    // Keeps its port occupied until the test ends, which is what makes the "port in use" row fail
    // to listen. It listens before freePort is called, so the two ports differ.
    QTcpServer taken;
    QVERIFY(taken.listen(QHostAddress::AnyIPv4, 0));
    const QString free = QString::number(freePort());
    const QString used = QString::number(taken.serverPort());
    // Takes its argument by value because replace changes the string in place. The ports are known
    // only at run time, so the same markers are filled in for the typed port, the message and the
    // status.
    const auto fill = [&](QString text) {
        return text.replace(u"%1"_qs, free).replace(u"%2"_qs, used);
    };

    Fixture f;
    const auto run = f.start(handle, fill(port));
    QCOMPARE(run.stayedOpen, stayedOpen);
    // The dialogs record a message as title, bar and text. An empty message column means that no
    // box may have appeared at all.
    QCOMPARE(f.dialogs.informs,
             message.isEmpty() ? QStringList() : QStringList{u"KAMIRO|"_qs + fill(message)});
    QCOMPARE(f.action(u"matu"_qs)->isEnabled(), matu);
    QVERIFY(!f.action(u"sedann"_qs)->isEnabled());
    QCOMPARE(f.label(u"Label1"_qs)->text(), label1);
    QCOMPARE(f.form.ownHandle(), ownHandle);
    QCOMPARE(f.label(u"Label7"_qs)->text(), fill(status));
    // Listening alone does not open the log.
    QVERIFY(!f.get<QPlainTextEdit>(u"Text100"_qs)->isEnabled());
}

void TestForm1::cancelAfterAFailedStartKeepsWhatItLeft() {
    Fixture f;
    // A marker the dialog cannot produce. If the handler never runs it stays, and the comparison
    // with the empty string fails.
    QString handleAfterCancel = u"<not reopened>"_qs;
    // Port abc is refused after the handle has been stored, and start() then cancels the dialog.
    f.start(u"host"_qs, u"abc"_qs);
    // The dialog is new at every opening: its fields are empty again.
    QPoint dialogCentre;
    ModalDriver::when("kamiro::Form5", [&](QWidget* dialog) {
        handleAfterCancel = dialog->findChild<QLineEdit*>(u"Text1"_qs)->text();
        dialogCentre = dialog->frameGeometry().center();
        dialog->close();
    });
    f.action(u"matu"_qs)->trigger();
    QCOMPARE(handleAfterCancel, QString());
    QVERIFY((dialogCentre - f.form.frameGeometry().center()).manhattanLength() <= 2);
    QVERIFY(f.action(u"matu"_qs)->isEnabled());
    QVERIFY(!f.action(u"sedann"_qs)->isEnabled());
    QCOMPARE(f.label(u"Label1"_qs)->text(), QString());
    // Closing the second dialog does not undo what the failed start stored.
    QCOMPARE(f.form.ownHandle(), u"host"_qs);
}

void TestForm1::countLabel() {
    Fixture f;
    const quint16 port = f.listen();
    QLabel* count = f.label(u"Label2"_qs);
    // Empty and not "0": the count is first written when somebody joins.
    QCOMPARE(count->text(), QString());

    auto a = f.join(port, u"a"_qs, 1);
    auto b = f.join(port, u"b"_qs, 2);
    QVERIFY(a && b);
    QCOMPARE(count->text(), u"2"_qs);
    QVERIFY(f.get<QPlainTextEdit>(u"Text100"_qs)->isEnabled());
    QVERIFY(f.action(u"sedann"_qs)->isEnabled());

    a->close();
    // The form learns of the closed connection through the event loop, so the count has to be
    // waited for.
    QTRY_COMPARE(count->text(), u"1"_qs);
    b->close();
    // When the last client leaves by itself the label shows "0". After the host disconnects
    // everybody, at the end of this test, it is empty.
    QTRY_COMPARE(count->text(), u"0"_qs);

    // Slot 1 again: a freed slot is given to the next client.
    auto c = f.join(port, u"c"_qs, 1);
    QVERIFY(c);
    QCOMPARE(count->text(), u"1"_qs);
    f.action(u"sedann"_qs)->trigger();
    QCOMPARE(f.dialogs.questions, QStringList{u"KAMIRO Server|ｸﾗｲｱﾝﾄを全部切断しますか?"_qs});
    QCOMPARE(count->text(), QString());
}

void TestForm1::closeRequestsAndQuitItemAskToQuit() {
    Fixture f;
    QSignalSpy quit(&f.form, &Form1::quitRequested);
    // close() returns false because the form turns the request down and emits quitRequested
    // instead. Whoever receives the signal decides, so the window is still visible at the end.
    QVERIFY(!f.form.close());
    f.action(u"owari"_qs)->trigger();
    QCOMPARE(quit.size(), 2);
    // The signal carries a title that ends in a blank, unlike the window title in
    // fixedSizeWithoutMaximise.
    QCOMPARE(quit[0][0].toString(), u"KAMIRO Server "_qs);
    QCOMPARE(quit[1][0].toString(), u"KAMIRO Server "_qs);
    QVERIFY(f.form.isVisible());
}

void TestForm1::socketEventsGoOnWhileTheDialogIsOpen() {
    Fixture f;
    // The form has to be listening already, since the client joins while the start dialog is open
    // for a second time.
    const quint16 port = f.listen();
    QSignalSpy quit(&f.form, &Form1::quitRequested);
    std::unique_ptr<RawPeer> peer;
    bool modalOverTheWindow = false;
    ModalDriver::when("kamiro::Form5", [&](QWidget* dialog) {
        modalOverTheWindow = dialog->isModal() && dialog->parentWidget() == &f.form;
        // The window's close box is held back while the dialog is open.
        f.form.close();
        // Runs inside the dialog's own event loop. The join succeeds only if the form goes on
        // handling its sockets there.
        peer = f.join(port, u"late"_qs, 1);
        dialog->close();
    });
    // Returns once the handler has closed the dialog. The results are checked afterwards because a
    // failed QVERIFY inside the handler would leave only the handler.
    f.form.openStartDialog();
    QVERIFY(modalOverTheWindow);
    QVERIFY(peer);
    QVERIFY(peer->hasReceived(MSG_HOST_NAME, u"host"_qs));
    // The close request made during the dialog must not have asked to quit, neither at once nor
    // after the dialog closed.
    QCOMPARE(quit.size(), 0);
}

QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
