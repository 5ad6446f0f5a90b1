// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include <unistd.h>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <cstdio>
#include <cstdlib>

#include "controlnames.h"
#include "eventlooppeer.h"
#include "hostrole.h"
#include "hostwindow.h"
#include "japaneseui.h"
#include "modaldriver.h"
#include "participantrole.h"
#include "participantwindow.h"
#include "quit.h"
#include "reservedport.h"
#include "scripteddialogs.h"
#include "testtimes.h"

using namespace kamiro;
using kamiro::test::EventLoopPeer;
using kamiro::test::kWaitMs;
using kamiro::test::ModalDriver;
using kamiro::test::ReservedPort;
using kamiro::test::ScriptedDialogs;
namespace chatNames = kamiro::controlNames::chatWindow;
namespace connectNames = kamiro::controlNames::connectDialog;
namespace hostNames = kamiro::controlNames::hostWindow;
namespace participantNames = kamiro::controlNames::participantWindow;
namespace startNames = kamiro::controlNames::startServerDialog;

namespace {

// Child: answers Yes; anything that runs afterwards leaves a trace on stdout.
int childAnswersYes() {
    // Runs only if the process ends through exit or a return from main. The parent expects no
    // output, so this line would show that the process did not end at once.
    std::atexit([] { std::puts("exit handler ran"); });
    confirmQuit(u"KAMIRO"_qs, [](const QString&, const QString&) { return true; });
    std::puts("confirmQuit returned");
    // Differs from the 0 the parent expects, so returning this far is seen in the exit code as
    // well as in the output.
    return 3;
}

// Child: a host window listening on port, with a participant; a line on stdin chooses quit,
// answered Yes.
int childHost(int argc, char** argv, const QString& port) {
    // main passes an argc of 1, so Qt sees the program name and not the child's own arguments.
    QApplication app(argc, argv);
    JapaneseUi::install(app);
    ScriptedDialogs dialogs;
    HostRole role(dialogs);
    HostWindow& form = role.window();
    // Choosing quit makes the window emit quitRequested with its title. confirmQuit then puts its
    // question through the window's own askYesNo, which is answered by the dialogs above.
    QObject::connect(&form, &HostWindow::quitRequested, [&form](const QString& title) {
        confirmQuit(title, [&form](const QString& text, const QString& caption) {
            return form.askYesNo(text, caption);
        });
    });
    // Leaves a trace if the window is taken down in the ordinary way. The parent expects none
    // after the quit.
    QObject::connect(&form, &QObject::destroyed, [] { std::puts("window destroyed"); });
    form.show();
    // Must be registered before the start item is triggered, since the dialog opens during that
    // trigger.
    ModalDriver::when("kamiro::StartServerDialog", [&port](QWidget* dialog) {
        dialog->findChild<QLineEdit*>(startNames::handleBox)->setText(u"host"_qs);
        dialog->findChild<QLineEdit*>(startNames::portBox)->setText(port);
        dialog->findChild<QPushButton*>(startNames::okButton)->click();
    });
    form.findChild<QAction*>(hostNames::startItem)->trigger();
    // The start item is disabled once listening.
    std::puts(form.findChild<QAction*>(hostNames::startItem)->isEnabled() ? "not listening"
                                                                          : "listening");
    // Output to a pipe is held back in a buffer, and the parent waits for this line before it
    // connects. Without the flush both sides would wait for each other.
    std::fflush(stdout);
    // The line is never read: stdin becoming readable is enough, whatever the parent writes. The
    // notifier also keeps the event loop free to serve the participant until then.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated,
                     [&form] { form.findChild<QAction*>(chatNames::quitItem)->trigger(); });
    return QApplication::exec();
}

// Child: a participant window joined to the host on port; a line on stdin chooses quit, answered
// Yes.
int childParticipant(int argc, char** argv, const QString& port) {
    QApplication app(argc, argv);
    JapaneseUi::install(app);
    ScriptedDialogs dialogs;
    ParticipantRole role(dialogs);
    ParticipantWindow& form = role.window();
    // The same route as in the host child: the window's signal leads to confirmQuit, which asks
    // through the window.
    QObject::connect(&form, &ParticipantWindow::quitRequested, [&form](const QString& title) {
        confirmQuit(title, [&form](const QString& text, const QString& caption) {
            return form.askYesNo(text, caption);
        });
    });
    QObject::connect(&form, &QObject::destroyed, [] { std::puts("window destroyed"); });
    form.show();
    // Unlike the host child, this one prints nothing when it is ready. The parent sees the join
    // arrive on its own server instead.
    ModalDriver::when("kamiro::ConnectDialog", [&port](QWidget* dialog) {
        dialog->findChild<QLineEdit*>(connectNames::handleBox)->setText(u"太郎"_qs);
        dialog->findChild<QLineEdit*>(connectNames::addressBox)->setText(u"127.0.0.1"_qs);
        dialog->findChild<QLineEdit*>(connectNames::portBox)->setText(port);
        auto* ok = dialog->findChild<QPushButton*>(connectNames::okButton);
        QTest::mousePress(ok, Qt::LeftButton);
        QTest::mouseRelease(ok, Qt::LeftButton);
    });
    form.findChild<QAction*>(participantNames::connectItem)->trigger();
    // As in the host child, any input counts as the order to quit.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated,
                     [&form] { form.findChild<QAction*>(chatNames::quitItem)->trigger(); });
    return QApplication::exec();
}

}  // namespace

// A quit answered Yes ends the process, so it cannot be run inside the test itself. Those tests
// start this same program again with a --child argument, which main turns into one of the
// functions above, and judge it by exit code, stdout and what the other end of the connection
// received.
class TestQuit : public QObject {
    Q_OBJECT

  private slots:
    void noReturnsAndAsksTheQuestion();
    void yesEndsTheProcessAtOnce();
    void yesInTheHostWindowSendsNothingToParticipants();
    void yesInTheParticipantWindowSendsNothingToTheHost();
};

void TestQuit::noReturnsAndAsksTheQuestion() {
    QStringList asked;
    confirmQuit(u"KAMIRO Server "_qs, [&](const QString& text, const QString& title) {
        asked << title + u'|' + text;
        return false;
    });
    // Shows both that the question was put exactly once and that confirmQuit returned after No;
    // otherwise this line would not be reached.
    QCOMPARE(asked, QStringList{u"KAMIRO Server |終了しますか?"_qs});
}

void TestQuit::yesEndsTheProcessAtOnce() {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {u"--child-yes"_qs});
    QVERIFY(child.waitForFinished(kWaitMs));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    // Empty output means that neither the exit handler nor the code after confirmQuit ran.
    QCOMPARE(child.readAllStandardOutput(), QByteArray());
}

void TestQuit::yesInTheHostWindowSendsNothingToParticipants() {
    const ReservedPort reserved;
    const quint16 port = reserved.number();
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child gets the parent's environment with the offscreen platform, so its windows need no
    // display.
    env.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {u"--child-host"_qs, QString::number(port)});
    // Wait for a whole line, so that readLine cannot return half of it. It also ensures that the
    // host is listening before the peer connects.
    QTRY_VERIFY_WITH_TIMEOUT(child.canReadLine(), kWaitMs);
    QCOMPARE(child.readLine(), QByteArray("listening\n"));

    EventLoopPeer peer;
    QVERIFY(peer.connectTo(port));
    peer.send(MSG_JOIN, u"p"_qs);
    // The peer's own join comes back from the host, which shows that it has been taken in. The
    // bytes received up to here are the baseline for the comparison after the quit.
    QTRY_VERIFY_WITH_TIMEOUT(peer.hasReceived(MSG_JOIN, u"p"_qs), kWaitMs);
    const QByteArray beforeQuit = peer.received();

    child.write("quit\n");
    QVERIFY(child.waitForFinished(kWaitMs));
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(child.readAllStandardOutput(), QByteArray());  // no window was taken down
    // Only after the connection has closed is it certain that nothing more will arrive, so the
    // bytes are compared after this wait.
    QTRY_VERIFY_WITH_TIMEOUT(peer.disconnected(), kWaitMs);
    QCOMPARE(peer.received(), beforeQuit);
}

void TestQuit::yesInTheParticipantWindowSendsNothingToTheHost() {
    QTcpServer host;
    // Port 0 lets the system pick a free port, which serverPort then reports to the child.
    QVERIFY(host.listen(QHostAddress::LocalHost, 0));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {u"--child-participant"_qs, QString::number(host.serverPort())});
    QTRY_VERIFY_WITH_TIMEOUT(host.hasPendingConnections(), kWaitMs);
    // The socket belongs to the server object, which deletes it, so it must not be used after host
    // is gone.
    QTcpSocket* peer = host.nextPendingConnection();
    QByteArray received;
    // The message is two leading bytes followed by the four bytes of the handle 太郎 in CP932.
    const QByteArray join = QByteArray::fromHex("E803") + QByteArray::fromHex("91BE9859");
    // The condition is evaluated again and again and adds what has arrived each time, because TCP
    // may deliver the message in pieces.
    QTRY_VERIFY_WITH_TIMEOUT((received += peer->readAll()) == join, kWaitMs);

    child.write("quit\n");
    QVERIFY(child.waitForFinished(kWaitMs));
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(child.readAllStandardOutput(), QByteArray());  // no window was taken down
    QTRY_VERIFY_WITH_TIMEOUT(peer->state() == QAbstractSocket::UnconnectedState, kWaitMs);
    // Picks up whatever came between the join and the close. Any farewell message would make the
    // total longer than join.
    QCOMPARE(received + peer->readAll(), join);
}

// The child modes are sorted out before an application object exists, because a process may have
// only one and the window children create their own. Any other arguments go on to Qt Test.
int main(int argc, char** argv) {
    if (argc == 2 && qstrcmp(argv[1], "--child-yes") == 0) {
        return childAnswersYes();
    }
    if (argc == 3 && qstrcmp(argv[1], "--child-host") == 0) {
        return childHost(1, argv, QString::fromLatin1(argv[2]));
    }
    if (argc == 3 && qstrcmp(argv[1], "--child-participant") == 0) {
        return childParticipant(1, argv, QString::fromLatin1(argv[2]));
    }
    QApplication app(argc, argv);
    TestQuit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_quit.moc"
