// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QAction>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <memory>

#include "controlnames.h"
#include "faces.h"
#include "japaneseui.h"
#include "localaddress.h"
#include "modaldriver.h"
#include "namedchild.h"
#include "participantrole.h"
#include "participantwindow.h"
#include "pressway.h"
#include "reservedport.h"
#include "scripteddialogs.h"
#include "testtimes.h"
#include "wiremessage.h"

using namespace kamiro;
using kamiro::test::kWaitMs;
using kamiro::test::ModalDriver;
using kamiro::test::namedChild;
using kamiro::test::PressWay;
using kamiro::test::ReservedPort;
using kamiro::test::ScriptedDialogs;
namespace chatNames = kamiro::controlNames::chatWindow;
namespace connectNames = kamiro::controlNames::connectDialog;
namespace participantNames = kamiro::controlNames::participantWindow;

namespace {

// The connect dialog's fields: handle, address, port.
const char* const kFields[] = {connectNames::handleBox, connectNames::addressBox,
                               connectNames::portBox};

// A bare-bytes host on 127.0.0.1: takes one participant, keeps what it sent.
struct TestHost {
    QTcpServer server;
    // Null until accept() has taken a connection, so receives() and send() may be called only
    // after accept() returned true. The socket belongs to the server and goes away with it.
    QTcpSocket* peer = nullptr;
    // Grows over the host's whole life and is never cleared, even when a second connection is
    // accepted. A test can therefore compare the complete stream, but a repeated message would
    // match its earlier copy.
    QByteArray received;

    // Port 0 lets the system pick a free port, which port() then reads back, so runs don't collide
    // over a fixed number.
    TestHost() { server.listen(QHostAddress::LocalHost, 0); }
    QString port() const { return QString::number(server.serverPort()); }
    // Window and host share one thread, so the wait has to keep the event loop turning for the
    // connection to come in. A second call moves peer on to the newer connection.
    bool accept() {
        if (!QTest::qWaitFor([&] { return server.hasPendingConnections(); }, kWaitMs)) {
            return false;
        }
        peer = server.nextPendingConnection();
        return true;
    }
    // Reads inside the condition because the bytes may arrive in several pieces. It succeeds once
    // they appear anywhere in what has been gathered, so extra data before or after them goes
    // unnoticed here.
    bool receives(const QByteArray& bytes) {
        return QTest::qWaitFor([&] { return (received += peer->readAll()).contains(bytes); },
                               kWaitMs);
    }
    void send(MessageCode code, const QString& text = QString()) {
        peer->write(WireMessage::encode(code, text));
        peer->flush();
    }
};

// What a run of the connect dialog saw and left.
struct DialogRun {
    // Handle, address, port, in the order of kFields, read before the test's own values overwrite
    // them.
    QStringList fieldsAtOpening;
    QStringList fieldsAfterThePress;  // as the user left them, when the dialog stayed open
    // Taken straight after the release and before the cancelling click, so false means that the
    // press itself closed the dialog.
    bool stayedOpen = false;
    bool modalOverTheWindow = false;
    QPoint centre;
};

// The real participant window, with dialogs answered by the test.
struct Fixture {
    // Declared before role because role is built with a reference to it. Members are destroyed in
    // reverse order, so the dialogs also outlive the role that uses them.
    ScriptedDialogs dialogs;
    ParticipantRole role{dialogs};
    ParticipantWindow& form = role.window();

    Fixture() {
        form.show();
        if (!QTest::qWaitForWindowExposed(&form)) {
            // Stops the whole run. A failed QVERIFY would merely return from the constructor and
            // let the test carry on with a window that isn't shown.
            qFatal("window not shown");
        }
    }

    template <typename T>
    T* get(const QString& name) {
        return namedChild<T>(form, name);
    }
    QString text(const QString& label) { return get<QLabel>(label)->text(); }
    QAction* action(const QString& name) { return get<QAction>(name); }
    QPushButton* placeButton(int n) { return get<QPushButton>(chatNames::placeButton(n)); }
    QString placeName(int n) { return text(chatNames::placeNameBox(n)); }
    QPlainTextEdit* log() { return get<QPlainTextEdit>(chatNames::log); }
    QLineEdit* input() { return get<QLineEdit>(chatNames::inputBox); }
    QString status() { return text(chatNames::statusLabel); }
    // The connect and disconnect items as "C D", 1 for enabled, 0 for not.
    QString items() {
        // An idle window gives "1 0" (connect possible, disconnect not) and a connected one "0 1",
        // so one comparison checks both items.
        return QStringLiteral("%1 %2")
            .arg(int(action(participantNames::connectItem)->isEnabled()))
            .arg(int(action(chatNames::disconnectItem)->isEnabled()));
    }

    // Connect item, three fields, OK pressed (by mouse or the given way), `whileHeld`, release; a
    // dialog still open is then cancelled.
    DialogRun connect(const QString& handle, const QString& address, const QString& port,
                      const std::function<void()>& whileHeld = {},
                      PressWay way = PressWay::LeftButton) {
        DialogRun run;
        // The handler has to be registered before trigger() opens the dialog. It fills run by
        // reference while trigger() is still running, which is why run is complete when it is
        // returned.
        ModalDriver::when("kamiro::ConnectDialog", [&](QWidget* dialog) {
            run.modalOverTheWindow = dialog->isModal() && dialog->parentWidget() == &form;
            run.centre = dialog->frameGeometry().center();
            const QStringList values{handle, address, port};
            for (int n = 1; n <= 3; ++n) {
                auto* field = dialog->findChild<QLineEdit*>(kFields[n - 1]);
                // The old text must be noted before setText() replaces it, otherwise the check for
                // an empty dialog would see the test's own values.
                run.fieldsAtOpening << field->text();
                field->setText(values[n - 1]);
            }
            auto* ok = dialog->findChild<QPushButton*>(connectNames::okButton);
            ok->setFocus(Qt::TabFocusReason);
            kamiro::test::press(way, ok);
            // An empty std::function counts as false, so callers that only want to choose the way
            // of pressing pass {} here. The callback runs between press and release, with the
            // button still down.
            if (whileHeld) {
                whileHeld();
            }
            kamiro::test::release(way, ok);
            run.stayedOpen = dialog->isVisible();
            if (run.stayedOpen) {
                for (int n = 1; n <= 3; ++n) {
                    // Has to come before Cancel, while the dialog still shows what the press left
                    // in its fields.
                    run.fieldsAfterThePress
                        << dialog->findChild<QLineEdit*>(kFields[n - 1])->text();
                }
                // A refused press leaves the modal dialog open. Cancelling it ends the dialog so
                // that the test can go on.
                dialog->findChild<QPushButton*>(connectNames::cancelButton)->click();
            }
        });
        action(participantNames::connectItem)->trigger();
        return run;
    }

    // Connects under handle and waits until the host has the join.
    bool join(TestHost& host, const QString& handle, PressWay way = PressWay::LeftButton) {
        const DialogRun run = connect(handle, u"127.0.0.1"_qs, host.port(), {}, way);
        // The order matters: a dialog that stayed open fails at once without waiting, accept()
        // must set peer before receives() reads from it, and the status is awaited last so that
        // callers start from a window that is ready to chat.
        return !run.stayedOpen && host.accept() &&
               host.receives(WireMessage::encode(MSG_JOIN, handle)) &&
               QTest::qWaitFor([&] { return status() == u"チャット可能状態です"_qs; }, kWaitMs);
    }
};

}  // namespace

// Qt Test runs each private slot as a test and calls a slot's _data partner first to get its rows.
// The tests build their own Fixture, and a host where they need one, so none relies on what
// another left behind.
class TestParticipantWindow : public QObject {
    Q_OBJECT

  private slots:
    // Runs once before the first test, so the Japanese setup is in place before any window is
    // created.
    void initTestCase() { JapaneseUi::install(*qApp); }
    void stateAfterLoad();
    void placeButtonsDoNothing();
    void fieldChecks_data();
    void fieldChecks();
    void aSecondPressProceedsOnceTheHandleIsThere();
    void everyWayOfPressingOkSendsTheJoinAlone_data();
    void everyWayOfPressingOkSendsTheJoinAlone();
    void anEmptyFieldStopsEveryWayOfPressing_data();
    void anEmptyFieldStopsEveryWayOfPressing();
    void menusThroughTheConnectionAndItsEnd_data();
    void menusThroughTheConnectionAndItsEnd();
    void aFailedConnectionShowsTheError();
    void theDialogOpensEmptyEveryTime();
    void socketEventsGoOnWhileTheDialogIsOpen();
    void hostMessagesReachThePanel();
    void enterSendsTheLine();
};

void TestParticipantWindow::stateAfterLoad() {
    Fixture f;
    for (const char* name :
         {chatNames::ownNameLabel, participantNames::hostNameLabel, chatNames::statusLabel}) {
        // Passes the label's name as the failure text, since the line number alone wouldn't tell
        // which of the three labels wasn't empty.
        QVERIFY2(f.text(name).isEmpty(), name);
    }
    QCOMPARE(f.text(chatNames::addressLabel), LocalAddress::shownOnMachine());
    QCOMPARE(f.text(chatNames::roleValueCaption), u"主催者の名前"_qs);
    const QFont hostFont = f.get<QLabel>(participantNames::hostNameLabel)->font();
    QCOMPARE(hostFont.family(), QString::fromUtf8(faces::kGothic));
    QVERIFY(hostFont.bold());
    QCOMPARE(hostFont.pointSizeF(), 12.0);
    QVERIFY(!f.log()->isEnabled());
    QVERIFY(f.log()->toPlainText().isEmpty());
    QVERIFY(f.input()->isEnabled());
    QCOMPARE(f.items(), u"1 0"_qs);
}

void TestParticipantWindow::placeButtonsDoNothing() {
    Fixture f;
    // Place 3 is filled and marked while place 4 stays empty, so the clicks cover both an occupied
    // and a free place.
    f.form.setPlaceName(3, u"花子"_qs);
    f.form.setPlaceMarker(3, true);
    QTest::mouseClick(f.placeButton(3), Qt::LeftButton);
    QTest::mouseClick(f.placeButton(4), Qt::LeftButton);
    QCOMPARE(f.placeName(3), u"花子"_qs);
    QVERIFY(f.placeButton(3)->isEnabled());
    QVERIFY(f.dialogs.questions.isEmpty());
    QVERIFY(f.dialogs.informs.isEmpty());
    QVERIFY(f.status().isEmpty());
}

void TestParticipantWindow::fieldChecks_data() {
    QTest::addColumn<QString>("handle");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("stayedOpen");
    QTest::addColumn<QString>("ownName");
    QTest::addColumn<QString>("items");

    // With all three fields empty only the handle message is expected: the checks stop at the
    // first problem, and the handle comes first.
    QTest::newRow("all empty") << QString() << QString() << QString()
                               << u"ハンドルネームを入力してください"_qs << true << QString()
                               << u"1 0"_qs;
    QTest::newRow("no address") << u"太郎"_qs << QString() << u"5000"_qs
                                << u"IPアドレスを入力してください"_qs << true << QString()
                                << u"1 0"_qs;
    QTest::newRow("no port") << u"太郎"_qs << u"127.0.0.1"_qs << QString()
                             << u"ポート番号を入力してください"_qs << true << QString()
                             << u"1 0"_qs;
    // Not empty but not a number either, so it passes the check for a missing port and has to be
    // caught by the one for digits.
    QTest::newRow("port abc") << u"太郎"_qs << u"127.0.0.1"_qs << u"abc"_qs
                              << u"ポート番号は数字で入力してください。"_qs << true << QString()
                              << u"1 0"_qs;
    // No message: the release closes the dialog; with no connection the join fails, and the own
    // name with it.
    QTest::newRow("eleven nines") << u"太郎"_qs << u"127.0.0.1"_qs << u"99999999999"_qs << QString()
                                  << false << QString() << u"1 0"_qs;
}

void TestParticipantWindow::fieldChecks() {
    QFETCH(QString, handle);
    QFETCH(QString, address);
    QFETCH(QString, port);
    QFETCH(QString, message);
    QFETCH(bool, stayedOpen);
    QFETCH(QString, ownName);
    QFETCH(QString, items);
    Fixture f;
    const DialogRun run = f.connect(handle, address, port);
    QCOMPARE(run.stayedOpen, stayedOpen);
    // The dialogs record a message as "title|text". Comparing the whole list also catches a second
    // message, and a row without a message expects an empty list.
    QCOMPARE(f.dialogs.informs,
             message.isEmpty() ? QStringList() : QStringList{u"KAMIRO|"_qs + message});
    // connect() fills fieldsAfterThePress only for a dialog that stayed open; otherwise the list
    // is empty and there is nothing to compare.
    if (stayedOpen) {
        QCOMPARE(run.fieldsAfterThePress, (QStringList{handle, address, port}));
    }
    // Read without waiting, so in the "eleven nines" row the failed join must already be over when
    // connect() returns.
    QCOMPARE(f.text(chatNames::ownNameLabel), ownName);
    QCOMPARE(f.items(), items);
}

void TestParticipantWindow::aSecondPressProceedsOnceTheHandleIsThere() {
    // Declared before the fixture, as in the other tests with a host, so the window is destroyed
    // first and the host is still there while it closes.
    TestHost host;
    Fixture f;
    bool closedAtTheSecondRelease = false;
    // Drives the dialog directly because Fixture::connect() presses OK once, and this test needs
    // two presses within a single opening.
    ModalDriver::when("kamiro::ConnectDialog", [&](QWidget* dialog) {
        dialog->findChild<QLineEdit*>(connectNames::addressBox)->setText(u"127.0.0.1"_qs);
        dialog->findChild<QLineEdit*>(connectNames::portBox)->setText(host.port());
        auto* ok = dialog->findChild<QPushButton*>(connectNames::okButton);
        QTest::mouseClick(ok, Qt::LeftButton);
        dialog->findChild<QLineEdit*>(connectNames::handleBox)->setText(u"太郎"_qs);
        // The right button on purpose: its release has to accept the dialog just as the left one
        // does.
        QTest::mouseClick(ok, Qt::RightButton);
        closedAtTheSecondRelease = !dialog->isVisible();
        // Ends the dialog if the second click failed to, so the test reaches its checks instead of
        // hanging in the modal dialog.
        dialog->close();
    });
    f.action(participantNames::connectItem)->trigger();
    QVERIFY(closedAtTheSecondRelease);
    // Exactly one entry: the first click complains about the missing handle, the second must add
    // nothing.
    QCOMPARE(f.dialogs.informs, QStringList{u"KAMIRO|ハンドルネームを入力してください"_qs});
    QVERIFY(host.accept());
    QVERIFY(host.receives(WireMessage::encode(MSG_JOIN, u"太郎"_qs)));
    QCOMPARE(f.text(chatNames::ownNameLabel), u"太郎"_qs);
}

namespace {

// Shared by two tests so that accepting and refusing a press are tried with the same ways. The
// rows are named by describe(), which makes a failing way readable in the output.
void keyboardAndScreenReaderWays() {
    QTest::addColumn<PressWay>("way");
    for (PressWay way :
         {PressWay::LeftButton, PressWay::Space, PressWay::Enter, PressWay::AccessibilityPress}) {
        QTest::newRow(kamiro::test::describe(way)) << way;
    }
}

}  // namespace

void TestParticipantWindow::everyWayOfPressingOkSendsTheJoinAlone_data() {
    keyboardAndScreenReaderWays();
}

// However OK is pressed, the host gets only the join. Enter and the press action release before the
// connection is up, so the join waits for it.
void TestParticipantWindow::everyWayOfPressingOkSendsTheJoinAlone() {
    QFETCH(PressWay, way);
    TestHost host;
    Fixture f;
    QVERIFY(f.join(host, u"太郎"_qs, way));
    // Gives stray bytes time to arrive. join() only looks for the message somewhere in the stream,
    // so something sent after it would otherwise be missed.
    QTest::qWait(100);
    host.received += host.peer->readAll();
    // Compares everything since the connection began, because received still holds what join()
    // read. One byte before or after the join makes it fail.
    QCOMPARE(host.received, WireMessage::encode(MSG_JOIN, u"太郎"_qs));
    QCOMPARE(f.text(chatNames::ownNameLabel), u"太郎"_qs);
    QCOMPARE(f.items(), u"0 1"_qs);
    QVERIFY(f.dialogs.informs.isEmpty());
}

void TestParticipantWindow::anEmptyFieldStopsEveryWayOfPressing_data() {
    keyboardAndScreenReaderWays();
}

void TestParticipantWindow::anEmptyFieldStopsEveryWayOfPressing() {
    QFETCH(PressWay, way);
    TestHost host;
    Fixture f;
    // Handle and address are valid, so the press gets through to the last of the empty-field
    // checks before it is refused.
    const DialogRun run = f.connect(u"太郎"_qs, u"127.0.0.1"_qs, QString(), {}, way);
    QVERIFY(run.stayedOpen);
    // A way of pressing that triggered the check twice would show up here as two entries.
    QCOMPARE(f.dialogs.informs, QStringList{u"KAMIRO|ポート番号を入力してください"_qs});
    QCOMPARE(run.fieldsAfterThePress, (QStringList{u"太郎"_qs, u"127.0.0.1"_qs, QString()}));
    QCOMPARE(f.items(), u"1 0"_qs);
}

void TestParticipantWindow::menusThroughTheConnectionAndItsEnd_data() {
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("items");
    // Also stands for whether the log keeps its text: the test expects an empty log exactly when
    // it is disabled.
    QTest::addColumn<bool>("logEnabled");
    QTest::addColumn<QString>("hostName");
    QTest::newRow("host closes") << u"host"_qs << u"サーバ側から切断されました"_qs << u"1 0"_qs
                                 << false << QString();
    QTest::newRow("user disconnects")
        << u"yes"_qs << u"切断しました"_qs << u"1 0"_qs << false << QString();
    // Answering no must change nothing, so this row expects the state of a live connection, host
    // name included.
    QTest::newRow("user keeps the connection")
        << u"no"_qs << u"チャット可能状態です"_qs << u"0 1"_qs << true << u"先生"_qs;
}

void TestParticipantWindow::menusThroughTheConnectionAndItsEnd() {
    QFETCH(QString, end);
    QFETCH(QString, status);
    QFETCH(QString, items);
    QFETCH(bool, logEnabled);
    QFETCH(QString, hostName);
    TestHost host;
    Fixture f;
    QCOMPARE(f.items(), u"1 0"_qs);
    QVERIFY(f.join(host, u"太郎"_qs));
    QCOMPARE(f.items(), u"0 1"_qs);
    QVERIFY(f.log()->isEnabled());
    host.send(MSG_HOST_NAME, u"先生"_qs);
    host.send(MSG_CHAT, u"先生>>やあ"_qs);
    // Messages on one connection arrive in order, so once the chat line is in the log the host
    // name sent before it has been handled and can be checked without another wait.
    QTRY_COMPARE_WITH_TIMEOUT(f.log()->toPlainText(), u"先生>>やあ\n"_qs, kWaitMs);
    QCOMPARE(f.text(participantNames::hostNameLabel), u"先生"_qs);

    if (end == u"host") {
        host.peer->disconnectFromHost();
        // The host's closing reaches the window through the event loop and has to be awaited,
        // while the user's own disconnect in the other branch is complete when trigger() returns.
        QTRY_COMPARE_WITH_TIMEOUT(f.status(), status, kWaitMs);
    } else {
        // Must be set before the trigger, which asks the question and uses the answer straight
        // away.
        f.dialogs.answer = end == u"yes";
        f.action(chatNames::disconnectItem)->trigger();
        QCOMPARE(f.dialogs.questions, QStringList{u"KAMIRO Client|切断しますか?"_qs});
        QCOMPARE(f.status(), status);
    }
    QCOMPARE(f.items(), items);
    QCOMPARE(f.log()->isEnabled(), logEnabled);
    QCOMPARE(f.log()->toPlainText().isEmpty(), !logEnabled);
    QCOMPARE(f.text(participantNames::hostNameLabel), hostName);
    // The own name stays after all three endings, unlike the host name, which is cleared when the
    // connection ends.
    QCOMPARE(f.text(chatNames::ownNameLabel), u"太郎"_qs);
    QVERIFY(f.input()->isEnabled());
}

void TestParticipantWindow::aFailedConnectionShowsTheError() {
    const ReservedPort closed;  // bound, never listening
    Fixture f;
    const DialogRun run = f.connect(u"太郎"_qs, u"127.0.0.1"_qs, closed.text());
    // The fields themselves are valid, so the dialog closes. The failure is reported afterwards in
    // the status label and not in a message box.
    QVERIFY(!run.stayedOpen);
    QTRY_VERIFY_WITH_TIMEOUT(f.items() == u"1 0"_qs, kWaitMs);
    // The wording of the error is left open. The status only has to be filled and no longer show
    // the connecting text.
    QVERIFY(!f.status().isEmpty());
    QVERIFY(f.status() != u"接続中..."_qs);
    QVERIFY(f.dialogs.informs.isEmpty());
    QVERIFY(!f.log()->isEnabled());
}

void TestParticipantWindow::theDialogOpensEmptyEveryTime() {
    TestHost host;
    Fixture f;
    // Typed and cancelled after a message.
    DialogRun run = f.connect(QString(), u"127.0.0.1"_qs, host.port());
    QVERIFY(run.stayedOpen);
    QVERIFY(run.modalOverTheWindow);
    // Allows for rounding when the dialog is centred. The horizontal and vertical offsets are
    // added, so being off by 1 and 1 passes, 2 and 1 doesn't.
    QVERIFY((run.centre - f.form.frameGeometry().center()).manhattanLength() <= 2);
    const QStringList empty{QString(), QString(), QString()};
    QCOMPARE(run.fieldsAtOpening, empty);
    // Connected, disconnected, and connected again.
    QVERIFY(f.join(host, u"太郎"_qs));
    // Sets no answer beforehand; the scripted dialogs agree by default, and the next check
    // confirms that the disconnect went through.
    f.action(chatNames::disconnectItem)->trigger();
    QCOMPARE(f.items(), u"1 0"_qs);
    run = f.connect(u"花子"_qs, u"127.0.0.1"_qs, host.port());
    QCOMPARE(run.fieldsAtOpening, empty);
    QVERIFY(!run.stayedOpen);
    // Switches peer to the second connection. The first join is still in received, so this round
    // uses another handle to keep its check from matching the old bytes.
    QVERIFY(host.accept());
    QVERIFY(host.receives(WireMessage::encode(MSG_JOIN, u"花子"_qs)));
}

void TestParticipantWindow::socketEventsGoOnWhileTheDialogIsOpen() {
    TestHost host;
    Fixture f;
    // Set up before the dialog opens so that it catches a quit request made while the dialog is
    // up.
    QSignalSpy quit(&f.form, &ChatWindow::quitRequested);
    QString statusWhileHeld;
    f.connect(u"太郎"_qs, u"127.0.0.1"_qs, host.port(), [&] {
        // On a timeout statusWhileHeld stays empty and the comparison after connect() fails. A
        // QCOMPARE in here would only leave the lambda. The host needn't have called accept() yet,
        // as the system completes connections to a listening port by itself.
        if (QTest::qWaitFor([&] { return f.status() == u"チャット可能状態です"_qs; }, kWaitMs)) {
            statusWhileHeld = f.status();
        }
        // The window's close box is held back while the dialog is open.
        f.form.close();
    });
    QCOMPARE(statusWhileHeld, u"チャット可能状態です"_qs);
    QCOMPARE(quit.size(), 0);
    QVERIFY(host.accept());
    QVERIFY(host.receives(WireMessage::encode(MSG_JOIN, u"太郎"_qs)));
    QCOMPARE(f.text(chatNames::ownNameLabel), u"太郎"_qs);
}

void TestParticipantWindow::hostMessagesReachThePanel() {
    TestHost host;
    Fixture f;
    QVERIFY(f.join(host, u"太郎"_qs));
    // Joins fill the places in order of arrival: 太郎 takes 1, 花子 2 and 次郎 3. Waiting for the third
    // name therefore covers all of them.
    for (const QString& name : {u"太郎"_qs, u"花子"_qs, u"次郎"_qs}) {
        host.send(MSG_JOIN, name);
    }
    QTRY_COMPARE_WITH_TIMEOUT(f.placeName(3), u"次郎"_qs, kWaitMs);
    QVERIFY(f.placeButton(3)->isEnabled());
    // A plain place number as the code says that this place has left. Here 2 frees 花子's place, and
    // 次郎 stays in 3 instead of moving up.
    host.send(MessageCode(2));
    QTRY_COMPARE_WITH_TIMEOUT(f.status(), u"花子が切断しました"_qs, kWaitMs);
    QCOMPARE(f.placeName(2), QString());
    QVERIFY(!f.placeButton(2)->isEnabled());
    QVERIFY(f.placeButton(3)->isEnabled());
    host.send(MSG_ALL_CLOSED);
    // Place 1 was still taken until now, so its button going disabled shows that the message has
    // been handled. Place 2 was already free.
    QTRY_VERIFY_WITH_TIMEOUT(!f.placeButton(1)->isEnabled(), kWaitMs);
    QCOMPARE(f.placeName(1), QString());
    QCOMPARE(f.placeName(3), QString());
}

void TestParticipantWindow::enterSendsTheLine() {
    TestHost host;
    Fixture f;
    // While idle the line goes nowhere, but the box is still cleared.
    f.input()->setText(u"まだ"_qs);
    QTest::keyClick(f.input(), Qt::Key_Return);
    QVERIFY(f.input()->text().isEmpty());
    QVERIFY(f.dialogs.informs.isEmpty());

    QVERIFY(f.join(host, u"太郎"_qs));
    // Commits the text the way an input method does, since Japanese input doesn't arrive as single
    // key presses.
    QInputMethodEvent commit;
    commit.setCommitString(u"こんにちは"_qs);
    QCoreApplication::sendEvent(f.input(), &commit);
    QTest::keyClick(f.input(), Qt::Key_Return);
    QVERIFY(f.input()->text().isEmpty());
    // Spells out the bytes instead of calling WireMessage::encode, so the check doesn't depend on
    // that encoder. The handle and ">>" come before the typed text.
    QVERIFY(host.receives(QByteArray::fromHex("C409") + QByteArray::fromHex("91BE9859") + ">>" +
                          QByteArray::fromHex("82B182F182C982BF82CD")));
    // Not shown until the host relays it.
    QVERIFY(f.log()->toPlainText().isEmpty());

    // Other keys type as usual.
    QTest::keyClicks(f.input(), u"ab"_qs);
    QCOMPARE(f.input()->text(), u"ab"_qs);
}

// Creates the QApplication before running the tests, which initTestCase() and every widget need.
// The include after it brings in the moc code for the Q_OBJECT class, as that class is defined in
// a source file and not in a header.
QTEST_MAIN(TestParticipantWindow)
#include "tst_participantwindow.moc"
