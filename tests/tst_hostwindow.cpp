// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <memory>
#include <vector>

#include "controlnames.h"
#include "eventlooppeer.h"
#include "faces.h"
#include "hostrole.h"
#include "hostwindow.h"
#include "japaneseui.h"
#include "localaddress.h"
#include "modaldriver.h"
#include "namedchild.h"
#include "reservedport.h"
#include "scripteddialogs.h"
#include "startserverdialog.h"

using namespace kamiro;
using kamiro::test::EventLoopPeer;
using kamiro::test::ModalDriver;
using kamiro::test::namedChild;
using kamiro::test::ReservedPort;
using kamiro::test::ScriptedDialogs;
namespace chatNames = kamiro::controlNames::chatWindow;
namespace hostNames = kamiro::controlNames::hostWindow;
namespace startNames = kamiro::controlNames::startServerDialog;

namespace {

// The host window as shown, with dialogs answered by the test.
struct Fixture {
    // Members are built in this order and destroyed in reverse: role is constructed from dialogs,
    // and form is bound to role.window(), so moving role above dialogs or form above role would
    // use something not yet constructed.
    ReservedPort reserved;  // where listen() starts the host
    ScriptedDialogs dialogs;
    HostRole role{dialogs};
    HostWindow& form = role.window();

    Fixture() {
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    }

    template <typename T>
    T* get(const QString& name) {
        return namedChild<T>(form, name);
    }
    QLabel* label(const QString& name) { return get<QLabel>(name); }
    QAction* action(const QString& name) { return get<QAction>(name); }
    // Places are numbered from 1, here and in slotName().
    QPushButton* placeButton(int n) { return get<QPushButton>(chatNames::placeButton(n)); }
    QString slotName(int n) { return label(chatNames::placeNameBox(n))->text(); }

    // The outcome of one pass through the start dialog: stayedOpen is true when OK did not close
    // it, which is how a refused start shows.
    struct DialogRun {
        bool stayedOpen = false;
    };
    // Start item, fill in the dialog, OK; a dialog left open is then cancelled.
    DialogRun start(const QString& handle, const QString& port) {
        DialogRun run;
        // The handler has to be registered before the item is triggered, because trigger() returns
        // only after the modal dialog is gone. That also makes it fine to capture the local run by
        // reference.
        ModalDriver::when("kamiro::StartServerDialog", [&](QWidget* dialog) {
            dialog->findChild<QLineEdit*>(startNames::handleBox)->setText(handle);
            dialog->findChild<QLineEdit*>(startNames::portBox)->setText(port);
            dialog->findChild<QPushButton*>(startNames::okButton)->click();
            // click() runs the dialog's OK handling before it returns, so visibility already tells
            // the result. With port "abc" the dialog is still visible, and the Cancel click is
            // then what lets trigger() return.
            run.stayedOpen = dialog->isVisible();
            if (run.stayedOpen) {
                dialog->findChild<QPushButton*>(startNames::cancelButton)->click();
            }
        });
        action(hostNames::startItem)->trigger();
        return run;
    }

    // Starts listening on the fixture's port and returns it.
    quint16 listen() {
        // The outcome is not looked at here; if the start failed, join() on the returned port is
        // where a test would notice. The handle "host" is what later checks expect as the host's
        // name.
        start(u"host"_qs, reserved.text());
        return reserved.number();
    }

    // Connects a peer, sends its name and waits until the window shows that name at the given
    // place. The caller has to know which place will be filled next. Gives null if the connection
    // fails or the name does not appear in time; otherwise the caller owns the peer.
    std::unique_ptr<EventLoopPeer> join(quint16 port, const QString& name, int slot) {
        auto peer = std::make_unique<EventLoopPeer>();
        if (!peer->connectTo(port)) {
            return nullptr;
        }
        peer->send(MSG_JOIN, name);
        // qWaitFor() keeps processing events between checks, so the socket traffic and the label
        // update can happen while this waits.
        if (!QTest::qWaitFor([&] { return slotName(slot) == name; }, 10000)) {
            return nullptr;
        }
        return peer;
    }
};

}  // namespace

// Each test builds its own Fixture, so window, port and recorded dialogs start fresh; only what
// initTestCase() installs on the application is shared.
class TestHostWindow : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { JapaneseUi::install(*qApp); }
    void stateAfterLoad();
    void startServer_data();
    void startServer();
    void cancelAfterAFailedStartKeepsWhatItLeft();
    void countLabel();
    void socketEventsGoOnWhileTheDialogIsOpen();
    void addressBoxTellsTheAddressesListenedOn();
};

void TestHostWindow::stateAfterLoad() {
    Fixture f;
    // The name is passed as the failure message, since the line number alone would not tell which
    // of the three labels had text.
    for (const char* name :
         {chatNames::ownNameLabel, hostNames::memberCountLabel, chatNames::statusLabel}) {
        QVERIFY2(f.label(name)->text().isEmpty(), name);
    }
    // The address is on show before any start, whereas the list of listening addresses appears
    // only once the host listens.
    QCOMPARE(f.label(chatNames::addressLabel)->text(), LocalAddress::shownOnMachine());
    auto* log = f.get<QPlainTextEdit>(chatNames::log);
    QVERIFY(!log->isEnabled());
    QVERIFY(log->toPlainText().isEmpty());
    QVERIFY(f.get<QLineEdit>(chatNames::inputBox)->isEnabled());
    QVERIFY(f.form.ownHandle().isEmpty());
    // QFont::family() gives the family that was asked for, so this holds even on a machine without
    // the font.
    QCOMPARE(f.label(chatNames::ownNameLabel)->font().family(), QString::fromUtf8(faces::kGothic));
    QCOMPARE(f.label(hostNames::memberCountLabel)->font().family(),
             QString::fromUtf8(faces::kKaisho));
}

// The ports are known only at run time, so rows carry %1 and %2, and startServer() fills them in
// for the port, message and status columns.
void TestHostWindow::startServer_data() {
    QTest::addColumn<QString>("handle");
    QTest::addColumn<QString>("port");  // %1: a free port, %2: one that is taken
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("stayedOpen");
    // QFETCH finds a column by the variable's name, so this constant must keep the value "matu"
    // that startServer() fetches; changing either one alone breaks every row.
    QTest::addColumn<bool>(hostNames::startItem);
    QTest::addColumn<QString>("label1");
    QTest::addColumn<QString>("ownHandle");
    QTest::addColumn<QString>("status");

    // With both fields empty only the handle is asked for, so it is checked before the port.
    QTest::newRow("both empty") << QString() << QString() << u"ハンドルネームを入力してください"_qs
                                << true << true << QString() << QString() << QString();
    // Here ownHandle stays empty although a handle was typed, while the "port abc" row expects it
    // to be set: the handle is taken over after the check for an empty port and before the check
    // for digits.
    QTest::newRow("port empty") << u"host"_qs << QString() << u"ポート番号を入力してください"_qs
                                << true << true << QString() << QString() << QString();
    QTest::newRow("port abc") << u"host"_qs << u"abc"_qs
                              << u"ポート番号は数字で入力してください。"_qs << true << true
                              << QString() << u"host"_qs << QString();
    QTest::newRow("port in use") << u"host"_qs << u"%2"_qs << u"ポート%2は使用されています。"_qs
                                 << true << true << QString() << u"host"_qs << QString();
    // All digits, yet far above 65535, the highest port. No message is expected and the dialog
    // stays open, with the name label already set but no status, unlike the "port in use" row,
    // where the label stays empty.
    QTest::newRow("eleven nines") << u"host"_qs << u"99999999999"_qs << QString() << true << true
                                  << u"host"_qs << u"host"_qs << QString();
    // The status repeats the port as typed: the blanks around it are ignored for listening but
    // still appear in the text.
    QTest::newRow("blanks around the port")
        << u"host"_qs << u" %1 "_qs << QString() << false << false << u"host"_qs << u"host"_qs
        << u"ポート %1 を監視中..."_qs;
    // Blanks count as a handle and are kept untrimmed in both the label and ownHandle().
    QTest::newRow("handle of blanks") << u"  "_qs << u"%1"_qs << QString() << false << false
                                      << u"  "_qs << u"  "_qs << u"ポート%1を監視中..."_qs;
}

void TestHostWindow::startServer() {
    QFETCH(QString, handle);
    QFETCH(QString, port);
    QFETCH(QString, message);
    QFETCH(bool, stayedOpen);
    QFETCH(bool, matu);
    QFETCH(QString, label1);
    QFETCH(QString, ownHandle);
    QFETCH(QString, status);
    // Port 0 lets the system pick a free port, and the server keeps it occupied until the test
    // ends, so %2 is in use throughout.
    QTcpServer taken;
    QVERIFY(taken.listen(QHostAddress::AnyIPv4, 0));
    const ReservedPort reserved;
    const QString free = reserved.text();
    const QString used = QString::number(taken.serverPort());
    // replace() is used because arg() fills the lowest marker present: in a text holding only %2,
    // it would put the first argument there. The parameter is a copy, since replace() changes the
    // string in place.
    const auto fill = [&](QString text) {
        return text.replace(u"%1"_qs, free).replace(u"%2"_qs, used);
    };

    Fixture f;
    const auto run = f.start(handle, fill(port));
    QCOMPARE(run.stayedOpen, stayedOpen);
    // Notices are recorded as "title|text"; a row without a message expects no notice at all, not
    // an empty one.
    QCOMPARE(f.dialogs.informs,
             message.isEmpty() ? QStringList() : QStringList{u"KAMIRO|"_qs + fill(message)});
    QCOMPARE(f.action(hostNames::startItem)->isEnabled(), matu);
    // Holds for the successful rows too: the disconnect item stays disabled while nobody has
    // joined.
    QVERIFY(!f.action(chatNames::disconnectItem)->isEnabled());
    QCOMPARE(f.label(chatNames::ownNameLabel)->text(), label1);
    QCOMPARE(f.form.ownHandle(), ownHandle);
    QCOMPARE(f.label(chatNames::statusLabel)->text(), fill(status));
    // Listening alone opens no log.
    QVERIFY(!f.get<QPlainTextEdit>(chatNames::log)->isEnabled());
}

void TestHostWindow::cancelAfterAFailedStartKeepsWhatItLeft() {
    Fixture f;
    // A marker that differs from the expected empty string, so the comparison below fails if the
    // second dialog never opens.
    QString handleAfterCancel = u"<not reopened>"_qs;
    f.start(u"host"_qs, u"abc"_qs);
    // A new dialog at each opening, its fields empty again.
    QPoint dialogCentre;
    ModalDriver::when("kamiro::StartServerDialog", [&](QWidget* dialog) {
        handleAfterCancel = dialog->findChild<QLineEdit*>(startNames::handleBox)->text();
        // Taken while the dialog is still on screen, for the comparison after it has closed.
        dialogCentre = dialog->frameGeometry().center();
        dialog->close();
    });
    f.action(hostNames::startItem)->trigger();
    QCOMPARE(handleAfterCancel, QString());
    // Leaves room for rounding when centres fall between pixels: offsets of 1 and 1 add up to 2
    // and pass, 2 and 1 do not.
    QVERIFY((dialogCentre - f.form.frameGeometry().center()).manhattanLength() <= 2);
    QVERIFY(f.action(hostNames::startItem)->isEnabled());
    QVERIFY(!f.action(chatNames::disconnectItem)->isEnabled());
    QCOMPARE(f.label(chatNames::ownNameLabel)->text(), QString());
    // The failed start left the handle in the window although the label never showed it, and
    // cancelling the second dialog does not clear it.
    QCOMPARE(f.form.ownHandle(), u"host"_qs);
}

// The label tells three states apart: empty while nobody has joined since listening began, a
// number from then on, including "0" after the last one leaves, and empty again after
// disconnecting all.
void TestHostWindow::countLabel() {
    Fixture f;
    const quint16 port = f.listen();
    QLabel* count = f.label(hostNames::memberCountLabel);
    QCOMPARE(count->text(), QString());

    auto a = f.join(port, u"a"_qs, 1);
    auto b = f.join(port, u"b"_qs, 2);
    QVERIFY(a && b);
    QCOMPARE(count->text(), u"2"_qs);
    QVERIFY(f.get<QPlainTextEdit>(chatNames::log)->isEnabled());
    QVERIFY(f.action(chatNames::disconnectItem)->isEnabled());

    a->close();
    // The peer's close reaches the host through the event loop, so the count has to be waited for.
    QTRY_COMPARE(count->text(), u"1"_qs);
    b->close();
    QTRY_COMPARE(count->text(), u"0"_qs);

    // Place 1 is free again after a has left, so the newcomer is expected there.
    auto c = f.join(port, u"c"_qs, 1);
    QVERIFY(c);
    QCOMPARE(count->text(), u"1"_qs);
    f.action(chatNames::disconnectItem)->trigger();
    QCOMPARE(f.dialogs.questions, QStringList{u"KAMIRO Server|ｸﾗｲｱﾝﾄを全部切断しますか?"_qs});
    QCOMPARE(count->text(), QString());
}

void TestHostWindow::socketEventsGoOnWhileTheDialogIsOpen() {
    Fixture f;
    const quint16 port = f.listen();
    // Set up before the dialog opens, so that a quit request made by the close() inside the
    // handler would be counted.
    QSignalSpy quit(&f.form, &HostWindow::quitRequested);
    std::unique_ptr<EventLoopPeer> peer;
    bool modalOverTheWindow = false;
    ModalDriver::when("kamiro::StartServerDialog", [&](QWidget* dialog) {
        modalOverTheWindow = dialog->isModal() && dialog->parentWidget() == &f.form;
        // The window's close box is held back while the dialog is open.
        f.form.close();
        // This join succeeds only if the host accepts the connection and reads the name while the
        // start dialog is still open.
        peer = f.join(port, u"late"_qs, 1);
        dialog->close();
    });
    // Returns once the handler has closed the dialog, so the locals it captured by reference are
    // set when the checks below read them.
    f.form.openStartDialog();
    QVERIFY(modalOverTheWindow);
    QVERIFY(peer);
    QVERIFY(peer->hasReceived(MSG_HOST_NAME, u"host"_qs));
    QCOMPARE(quit.size(), 0);
}

// While listening, the address box lists every address taking connections, the shown one first, and
// a peer reaches each; after, none.
void TestHostWindow::addressBoxTellsTheAddressesListenedOn() {
    Fixture f;
    QLabel* box = f.label(chatNames::addressLabel);
    QCOMPARE(box->toolTip(), QString());
    QCOMPARE(box->accessibleDescription(), QString());

    const quint16 port = f.listen();
    const QString opening = u"待ち受けているアドレス: "_qs;
    QVERIFY2(box->toolTip().startsWith(opening), qPrintable(box->toolTip()));
    QCOMPARE(box->accessibleDescription(), box->toolTip());
    // What follows the opening words is split at each comma and blank, so a tip naming three
    // addresses gives a list of three.
    const QStringList addresses = box->toolTip().mid(opening.size()).split(u", "_qs);
    QCOMPARE(addresses, LocalAddress::listenedOnMachine());
    QCOMPARE(addresses.first(), box->text());
    QVERIFY(addresses.contains(u"127.0.0.1"_qs));
    // The sockets are kept to the end of the test so that their connections stay open, which the
    // place number in the join below depends on. They are held by pointer because a QObject can be
    // neither copied nor moved.
    std::vector<std::unique_ptr<QTcpSocket>> peers;
    for (const QString& address : addresses) {
        peers.push_back(std::make_unique<QTcpSocket>());
        peers.back()->connectToHost(address, port);
        QVERIFY2(peers.back()->waitForConnected(5000), qPrintable(address));
    }
    // A screen reader still names the box by the address itself.
    QCOMPARE(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name), box->text());

    // Each open connection takes a place even though it never sent a name, so with two addresses
    // tried, "a" is expected at place 3.
    QVERIFY(f.join(port, u"a"_qs, static_cast<int>(peers.size()) + 1));
    // Ends the listening as well, so the list goes away, while the box keeps the address it showed
    // from the start.
    f.action(chatNames::disconnectItem)->trigger();
    QCOMPARE(box->toolTip(), QString());
    QCOMPARE(box->accessibleDescription(), QString());
    QCOMPARE(box->text(), LocalAddress::shownOnMachine());
}

// The test class is defined in this source file, so the moc output has to be included after it for
// its meta-object code to be compiled.
QTEST_MAIN(TestHostWindow)
#include "tst_hostwindow.moc"
