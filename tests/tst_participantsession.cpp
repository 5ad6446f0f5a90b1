// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QTest>
#include <memory>

#include "cp932.h"
#include "fakeendpoint.h"
#include "participantsession.h"
#include "recordingparticipantview.h"

using namespace kamiro;
using namespace kamiro::test;

namespace {

// Plain ASCII, so in the expected messages below it is always the bytes 61 62 63.
const QString kHandle = QStringLiteral("abc");
const QString kAddress = QStringLiteral("192.0.2.1");
const QString kPort = QStringLiteral("5000");

// One participant: the session over a scripted endpoint and a recording view. The yield counts
// handler nesting and runs what the test queued for the next yield.
class Rig {
  public:
    Rig()
        : session(
              view,
              [this](int index, EndpointEvents&) {
                  // The session owns the endpoint; the rig keeps a plain pointer to it, to script
                  // its results and read what was sent.
                  auto made = std::make_unique<FakeEndpoint>(index);
                  endpoint = made.get();
                  return made;
              },
              [this] { yielded(); }) {}

    // Endpoint events go through the events interface, as the real one's do.
    EndpointEvents& events() { return session; }

    // The text is encoded to CP932 bytes first, the form in which a message body reaches the
    // session.
    void arrive(MessageCode code, const QString& text = QString()) {
        events().messageArrived(ParticipantSession::kEndpointIndex, {code, Cp932::encode(text)});
    }

    // The flag is set before the event, so a handler that looks at the endpoint already finds it
    // connected.
    void establish() {
        endpoint->connected = true;
        events().connected(ParticipantSession::kEndpointIndex);
    }

    // Pressed, connected, released; then the records start afresh.
    void connectAndJoin() {
        // The connection is up before the release, so the join goes out during this call and is
        // dropped with the records below. Only the lists are emptied: the view keeps its status,
        // names and menu state.
        session.pressConnect(kHandle, kAddress, kPort);
        establish();
        session.releaseConnect(kHandle);
        endpoint->messages.clear();
        view.calls.clear();
    }

    // One message for each name, so on an empty panel the names take the places from 1 upwards in
    // this order.
    void joinNames(const QStringList& names) {
        for (const QString& name : names) {
            arrive(MSG_JOIN, name);
        }
    }

    RecordingParticipantView view;
    FakeEndpoint* endpoint = nullptr;
    // Runs once, at the next yield, while the handler that yielded is still unfinished.
    std::function<void()> atNextYield;
    int depth = 0;
    // The highest depth seen. A value of 1 shows that no handler yielded inside another one's
    // yield.
    int deepest = 0;
    int yields = 0;
    // Declared last, so that everything its callbacks touch is initialized before it is built, and
    // is still there while it is destroyed.
    ParticipantSession session;

  private:
    void yielded() {
        ++yields;
        ++depth;
        deepest = std::max(deepest, depth);
        if (atNextYield) {
            // The slot is emptied before the call, so the callback can queue a successor, even
            // itself, without that being wiped afterwards.
            std::exchange(atNextYield, nullptr)();
        }
        // Lowered only after the callback returns, so a message handled within the callback would
        // count as depth 2.
        --depth;
    }
};

// One string for each message, so a comparison also checks where one message ends and the next
// begins.
QStringList hex(const QList<QByteArray>& messages) {
    QStringList out;
    for (const QByteArray& m : messages) {
        out << QString::fromLatin1(m.toHex().toUpper());
    }
    return out;
}

// Names of places 1 to 50: the given first ones, the rest empty.
QString panelOf(const QStringList& first) {
    // The result has a separator between all the places, so a name in the wrong place shows up
    // even when its neighbours are empty.
    QStringList names = first;
    while (names.size() < kSlotCount) {
        names << QString();
    }
    return names.join(u'|');
}

QString markersOf(const RecordingParticipantView& view) {
    QString out;
    // Places count from 1, so the first character belongs to place 1 and entry 0 is left out.
    for (int n = 1; n <= kSlotCount; ++n) {
        out += view.markers.at(n) ? u'1' : u'0';
    }
    return out;
}

// Each change of one menu flag follows right after the other's change to the opposite.
bool menusPaired(const QStringList& calls) {
    for (qsizetype i = 0; i < calls.size(); ++i) {
        for (const bool on : {true, false}) {
            const QString state = on ? QStringLiteral("on") : QStringLiteral("off");
            const QString opposite = on ? QStringLiteral("off") : QStringLiteral("on");
            // The connect item has to change first. value() gives an empty string past the end, so
            // a connect change that is the last call counts as unpaired.
            if (calls[i] == QStringLiteral("setConnectItemEnabled(%1)").arg(state) &&
                calls.value(i + 1) !=
                    QStringLiteral("setDisconnectItemEnabled(%1)").arg(opposite)) {
                return false;
            }
            // The same rule seen from the other side: a disconnect change as the very first call
            // has nothing before it and fails.
            if (calls[i] == QStringLiteral("setDisconnectItemEnabled(%1)").arg(state) &&
                calls.value(i - 1) != QStringLiteral("setConnectItemEnabled(%1)").arg(opposite)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

class TestParticipantSession : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void fieldChecksStopAtTheFirstEmptyField_data();
    void fieldChecksStopAtTheFirstEmptyField();
    void pressOutcomes_data();
    void pressOutcomes();
    void releaseAfterASilentFailureClearsTheOwnName();
    void releaseWhenConnectedSendsTheJoin_data();
    void releaseWhenConnectedSendsTheJoin();
    void releaseWhileConnectingSendsTheJoinOnceConnected();
    void joinKeptWhileConnectingIsLostWhenTheConnectionEnds_data();
    void joinKeptWhileConnectingIsLostWhenTheConnectionEnds();
    void aNewPressDropsTheJoinOfTheAttemptItReplaces();

    void roster_data();
    void roster();
    void theFiftyFirstNameIsDropped();
    void allClosedEmptiesOnlyThePanel();
    void laterHostNameReplacesTheEarlier();
    void ignoredCodesChangeNothing_data();
    void ignoredCodesChangeNothing();

    void sendLine_data();
    void sendLine();
    void aLineAppearsOnlyWhenTheHostRelaysIt();
    void aLineTypedWhileIdleIsClearedAndNotSent();

    void messagesWaitForTheChatLineBeingShown();
    void aFloodOfLinesDoesNotNest();
    void windowEventsRunDuringTheYield();
    void whatWaitedIsDroppedWhenTheUserDisconnects();

    void disconnectQuestion_data();
    void disconnectQuestion();
    void hostEndingTheConnectionDuringTheQuestion();
    void hostClosesTheConnection();
    void socketErrorKeepsTheLogAndNames();

  private:
    std::unique_ptr<Rig> rig;
};

void TestParticipantSession::init() {
    // A fresh rig for every test and every data row, so no connection, name or record carries
    // over.
    rig = std::make_unique<Rig>();
}

void TestParticipantSession::cleanup() {
    // Checked after every test, over the calls since the records were last cleared. A test must
    // therefore not clear them between the two halves of a pair.
    QVERIFY2(menusPaired(rig->view.calls), qPrintable(rig->view.calls.join(u'\n')));
    // Whatever the test did, exactly one of the two items is enabled at its end.
    QVERIFY(rig->view.connectItem != rig->view.disconnectItem);
    rig.reset();
}

// --- Connect press and release ------------------------------------------------------------

void TestParticipantSession::fieldChecksStopAtTheFirstEmptyField_data() {
    QTest::addColumn<QString>("handle");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("message");

    const QString handleMissing = QStringLiteral("ハンドルネームを入力してください");
    const QString addressMissing = QStringLiteral("IPアドレスを入力してください");
    const QString portMissing = QStringLiteral("ポート番号を入力してください");
    // With several fields empty only the first is reported, in the order handle, address, port.
    QTest::newRow("all empty") << ""
                               << ""
                               << "" << handleMissing;
    QTest::newRow("no handle") << "" << kAddress << kPort << handleMissing;
    QTest::newRow("handle and port") << kHandle << "" << kPort << addressMissing;
    QTest::newRow("no port") << kHandle << kAddress << "" << portMissing;
}

void TestParticipantSession::fieldChecksStopAtTheFirstEmptyField() {
    QFETCH(QString, handle);
    QFETCH(QString, address);
    QFETCH(QString, port);
    QFETCH(QString, message);
    // Starts from a live connection with a name in the panel, so that any side effect of the
    // refused press would be visible.
    rig->connectAndJoin();
    rig->joinNames({QStringLiteral("x")});
    rig->view.calls.clear();

    // True tells the caller that a message was shown.
    QVERIFY(rig->session.pressConnect(handle, address, port));

    // Only the message: panel, menus and connection are unchanged.
    QCOMPARE(rig->view.calls, QStringList{QStringLiteral("showMessage(%1)").arg(message)});
    QCOMPARE(rig->view.placeNames[1], QStringLiteral("x"));
    QCOMPARE(rig->session.ownHandle(), kHandle);
    QVERIFY(rig->endpoint->connected);
}

void TestParticipantSession::pressOutcomes_data() {
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("connectFailure");  // 0: connect() succeeds
    // The expected return value of the press: true in just the rows that show a message.
    QTest::addColumn<bool>("showed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("ownName");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("connecting");

    const QString earlier = QStringLiteral("切断しました");
    const QString connecting = QStringLiteral("接続中...");
    // The blanks around the number are accepted, and the connection goes to port 80.
    QTest::newRow("port 80 with blanks") << " 80 " << 0 << false << ""
                                         << "新人" << connecting << true;
    // Refused before the attempt starts, so the status of the earlier disconnect stays and the own
    // name is emptied.
    QTest::newRow("port abc") << "abc" << 0 << true << "ポート番号は数字で入力してください。"
                              << "" << earlier << false;
    // All digits, but beyond the 2,147,483,647 of a 32-bit integer. No message appears and no
    // attempt starts, yet the own name is shown until the release.
    QTest::newRow("eleven nines") << "99999999999" << 0 << false << ""
                                  << "新人" << earlier << false;
    // The message quotes the field as typed, with its leading blank. The status was already set to
    // connecting and is not put back by the failure.
    QTest::newRow("address in use")
        << " 5000" << SocketError::kAddressInUse << true << "ポート 5000は使用されています。"
        << "" << connecting << false;
    // Any failure other than the address in use is silent: no message, and the own name stays.
    QTest::newRow("other socket failure") << kPort << 10022 << false << ""
                                          << "新人" << connecting << false;
}

void TestParticipantSession::pressOutcomes() {
    QFETCH(QString, port);
    QFETCH(int, connectFailure);
    QFETCH(bool, showed);
    QFETCH(QString, message);
    QFETCH(QString, ownName);
    QFETCH(QString, status);
    QFETCH(bool, connecting);
    // An earlier connection that left names in the panel.
    rig->connectAndJoin();
    rig->joinNames({QStringLiteral("x"), QStringLiteral("y")});
    rig->view.answer = true;
    // The disconnect leaves both names in the panel, so the press below is what has to empty it.
    rig->session.requestDisconnect();
    if (connectFailure != 0) {
        // Set on the endpoint of the earlier connection, so this relies on the session using the
        // same one for the new press.
        rig->endpoint->connectResult = SocketError{connectFailure, QStringLiteral("失敗")};
    }
    // The release in connectAndJoin() has already closed the dialog, so the count is compared and
    // not expected to be zero.
    const int dialogCloses = rig->view.dialogCloses;

    QCOMPARE(rig->session.pressConnect(QStringLiteral("新人"), kAddress, port), showed);

    QCOMPARE(rig->view.messages, message.isEmpty() ? QStringList{} : QStringList{message});
    QCOMPARE(rig->view.panel(), panelOf({}));
    QCOMPARE(markersOf(rig->view), QString(kSlotCount, u'0'));
    // The session takes over the new handle in every row, even where the view's own name is
    // emptied.
    QCOMPARE(rig->session.ownHandle(), QStringLiteral("新人"));
    QCOMPARE(rig->view.ownName, ownName);
    QCOMPARE(rig->view.status, status);
    QCOMPARE(rig->view.connectItem, !connecting);
    QCOMPARE(rig->endpoint->connecting, connecting);
    QCOMPARE(rig->view.dialogCloses, dialogCloses);  // the press alone never closes it
    if (connecting) {
        QCOMPARE(rig->endpoint->remoteHost, kAddress);
        QCOMPARE(rig->endpoint->remotePort, 80);
    }
}

void TestParticipantSession::releaseAfterASilentFailureClearsTheOwnName() {
    // A number too large for a port fails without a message, which leaves the name on show for the
    // release to deal with.
    QVERIFY(!rig->session.pressConnect(kHandle, kAddress, QStringLiteral("99999999999")));
    QCOMPARE(rig->view.ownName, kHandle);

    // The release finds neither a connection nor an attempt: it empties the name and closes the
    // dialog, but sends and keeps no join.
    rig->session.releaseConnect(kHandle);

    QCOMPARE(rig->view.ownName, QString());
    QCOMPARE(rig->view.dialogCloses, 1);
    QVERIFY(rig->endpoint->messages.isEmpty());
    rig->establish();  // nothing was kept for later
    QVERIFY(rig->endpoint->messages.isEmpty());
}

void TestParticipantSession::releaseWhenConnectedSendsTheJoin_data() {
    QTest::addColumn<QString>("handle");
    QTest::addColumn<QString>("bytes");
    // The code 1000 is 0x03E8, sent low byte first as E8 03, and the handle's bytes follow with no
    // terminator.
    QTest::newRow("abc") << "abc"
                         << "E803616263";
    // Each of the two characters takes two bytes in CP932: 91 BE and 98 59.
    QTest::newRow("taro") << "太郎"
                          << "E80391BE9859";
}

void TestParticipantSession::releaseWhenConnectedSendsTheJoin() {
    QFETCH(QString, handle);
    QFETCH(QString, bytes);
    rig->session.pressConnect(handle, kAddress, kPort);
    rig->establish();

    // The connection is already up, so the join leaves during this call.
    rig->session.releaseConnect(handle);

    QCOMPARE(hex(rig->endpoint->messages), QStringList{bytes});
    QCOMPARE(rig->view.ownName, handle);
    QCOMPARE(rig->view.dialogCloses, 1);
}

void TestParticipantSession::releaseWhileConnectingSendsTheJoinOnceConnected() {
    rig->session.pressConnect(kHandle, kAddress, kPort);

    rig->session.releaseConnect(kHandle);

    // The join is held back until there is a connection, while the dialog closes and the name
    // stays as if it had been sent.
    QVERIFY(rig->endpoint->messages.isEmpty());
    QCOMPARE(rig->view.dialogCloses, 1);
    QCOMPARE(rig->view.ownName, kHandle);

    rig->establish();

    QCOMPARE(hex(rig->endpoint->messages), QStringList{QStringLiteral("E803616263")});
    QCOMPARE(rig->view.status, QStringLiteral("チャット可能状態です"));
    QVERIFY(rig->view.logEnabled);
    QCOMPARE(rig->view.ownName, kHandle);
    rig->establish();  // sent once only
    QCOMPARE(rig->endpoint->messages.size(), 1);
}

void TestParticipantSession::joinKeptWhileConnectingIsLostWhenTheConnectionEnds_data() {
    QTest::addColumn<int>("end");
    // The numbers only select the branch in the test below.
    QTest::newRow("socket error") << 0;
    QTest::newRow("host closes") << 1;
    QTest::newRow("user disconnects") << 2;
}

void TestParticipantSession::joinKeptWhileConnectingIsLostWhenTheConnectionEnds() {
    QFETCH(int, end);
    rig->session.pressConnect(kHandle, kAddress, kPort);
    rig->session.releaseConnect(kHandle);

    if (end == 0) {
        rig->events().socketError(0, {10061, QStringLiteral("接続が拒否されました。")});
    } else if (end == 1) {
        rig->events().peerClosed(0);
    } else {
        rig->session.requestDisconnect();
    }

    // An attempt that ends before it connects takes the own name with it, whereas a connection
    // that ends later leaves the name in place.
    QCOMPARE(rig->view.ownName, QString());
    QVERIFY(rig->view.connectItem);
    // The next connection belongs to the next press; the old join does not go out on it.
    rig->session.pressConnect(QStringLiteral("次"), kAddress, kPort);
    // This press is not released, so any message going out here could only be the old join.
    rig->establish();
    QVERIFY(rig->endpoint->messages.isEmpty());
}

void TestParticipantSession::aNewPressDropsTheJoinOfTheAttemptItReplaces() {
    rig->session.pressConnect(kHandle, kAddress, kPort);
    rig->session.releaseConnect(kHandle);
    // Counted before the second press, so that the closing of the first attempt can be told from
    // earlier closes.
    const int closesBefore = rig->endpoint->closeCount;

    QVERIFY(!rig->session.pressConnect(QStringLiteral("xyz"), kAddress, kPort));
    rig->session.releaseConnect(QStringLiteral("xyz"));
    rig->establish();

    QVERIFY(rig->endpoint->closeCount > closesBefore);
    // One join only, with 78 79 7A for "xyz"; the held join for "abc" is gone.
    QCOMPARE(hex(rig->endpoint->messages), QStringList{QStringLiteral("E80378797A")});
    QCOMPARE(rig->view.ownName, QStringLiteral("xyz"));
    QVERIFY(rig->view.disconnectItem);
}

// --- Receiving ----------------------------------------------------------------------------

void TestParticipantSession::roster_data() {
    QTest::addColumn<QStringList>("script");  // "code:text", one message each
    QTest::addColumn<QStringList>("names");   // places from 1; the rest are empty
    QTest::addColumn<QString>("markers");     // places from 1; the rest are off
    QTest::addColumn<QString>("status");

    const QString ready = QStringLiteral("チャット可能状態です");
    QTest::newRow("arrival order") << QStringList{"1000:a", "1000:b", "1000:c"}
                                   << QStringList{"a", "b", "c"} << "111" << ready;
    QTest::newRow("same name twice")
        << QStringList{"1000:a", "1000:a"} << QStringList{"a", "a"} << "11" << ready;
    // The place looks taken by its marker, but it still counts as free, as the next row shows.
    QTest::newRow("empty name keeps the marker on")
        << QStringList{"1000:"} << QStringList{""} << "1" << ready;
    QTest::newRow("next name fills the empty one")
        << QStringList{"1000:", "1000:b"} << QStringList{"b"} << "1" << ready;
    // The code itself is the place number and the text is not used: 2 empties place 2, and the
    // status names whoever sat there.
    QTest::newRow("leave") << QStringList{"1000:a", "1000:b", "1000:c", "2:ignored"}
                           << QStringList{"a", "", "c"} << "101"
                           << "bが切断しました";
    // Nobody sits in place 7, so the status has an empty name and the panel stays as it was.
    QTest::newRow("leave of an empty place")
        << QStringList{"1000:a", "7:"} << QStringList{"a"} << "1"
        << "が切断しました";
    // The first leave empties a's place, d moves into it, and the second leave of place 1 then
    // removes d, not a.
    QTest::newRow("leave empties whichever name sits there")
        << QStringList{"1000:a", "1000:b", "1:", "1000:d", "1:"} << QStringList{"", "b"} << "01"
        << "dが切断しました";
    // Place 2 is free before place 4, so d goes there. A join does not touch the status, which
    // still reports the leave.
    QTest::newRow("a freed place is filled first")
        << QStringList{"1000:a", "1000:b", "1000:c", "2:", "1000:d"} << QStringList{"a", "d", "c"}
        << "111"
        << "bが切断しました";
    // The highest place; 51 is among the ignored codes further down.
    QTest::newRow("leave 50") << QStringList{"1000:a", "50:"} << QStringList{"a"} << "1"
                              << "が切断しました";
}

void TestParticipantSession::roster() {
    QFETCH(QStringList, script);
    QFETCH(QStringList, names);
    QFETCH(QString, markers);
    QFETCH(QString, status);
    rig->connectAndJoin();

    for (const QString& step : script) {
        // Split at the first colon, so the text may be empty, as in "1000:".
        const qsizetype colon = step.indexOf(u':');
        rig->arrive(static_cast<MessageCode>(step.left(colon).toInt()), step.mid(colon + 1));
    }

    QCOMPARE(rig->view.panel(), panelOf(names));
    // The rows give only the leading markers: "101" is filled up with 47 zeros to cover all 50
    // places.
    QCOMPARE(markersOf(rig->view), markers.leftJustified(kSlotCount, u'0'));
    QCOMPARE(rig->view.status, status);
}

void TestParticipantSession::theFiftyFirstNameIsDropped() {
    rig->connectAndJoin();
    QStringList names;
    for (int i = 1; i <= kSlotCount; ++i) {
        names << QStringLiteral("n%1").arg(i);
    }
    rig->joinNames(names);
    rig->view.calls.clear();

    rig->arrive(MSG_JOIN, QStringLiteral("n51"));

    // The panel is full, so the name neither replaces one nor reaches the view in any call.
    QCOMPARE(rig->view.panel(), names.join(u'|'));
    QCOMPARE(rig->view.calls, QStringList{});
}

void TestParticipantSession::allClosedEmptiesOnlyThePanel() {
    rig->connectAndJoin();
    rig->arrive(MSG_HOST_NAME, QStringLiteral("ホスト"));
    rig->joinNames({QStringLiteral("a"), QStringLiteral("b")});
    rig->arrive(MSG_CHAT, QStringLiteral("a>>hi"));
    // The count before the message, since connecting may itself have closed the endpoint.
    const int closes = rig->endpoint->closeCount;

    rig->arrive(MSG_ALL_CLOSED);

    QCOMPARE(rig->view.panel(), panelOf({}));
    QCOMPARE(markersOf(rig->view), QString(kSlotCount, u'0'));
    // Unlike a single leave, this message does not change the status, and the connection stays
    // open.
    QCOMPARE(rig->view.status, QStringLiteral("チャット可能状態です"));
    QCOMPARE(rig->view.hostName, QStringLiteral("ホスト"));
    QCOMPARE(rig->view.log, QStringList{QStringLiteral("a>>hi")});
    QVERIFY(rig->view.logEnabled);
    QCOMPARE(rig->endpoint->closeCount, closes);
    QVERIFY(rig->view.disconnectItem);
}

void TestParticipantSession::laterHostNameReplacesTheEarlier() {
    rig->connectAndJoin();
    rig->arrive(MSG_HOST_NAME, QStringLiteral("一郎"));
    rig->arrive(MSG_HOST_NAME, QStringLiteral("二郎"));
    QCOMPARE(rig->view.hostName, QStringLiteral("二郎"));
}

void TestParticipantSession::ignoredCodesChangeNothing_data() {
    QTest::addColumn<int>("code");
    // Mostly the direct neighbours of handled codes: 0 and 51 around the places, 999 and 1001
    // around the join, 2499 and 2501 around the chat line. The last three are -1 and the limits of
    // a signed 16-bit code.
    for (const int code :
         {0, 51, 999, 1001, 1499, 1501, 2000, 2499, 2501, 2999, 3001, 4000, -1, -32768, 32767}) {
        QTest::addRow("%d", code) << code;
    }
}

void TestParticipantSession::ignoredCodesChangeNothing() {
    QFETCH(int, code);
    rig->connectAndJoin();
    rig->arrive(MSG_JOIN, QStringLiteral("a"));
    rig->view.calls.clear();

    // The text has the form of a chat line, so it would show if the code were taken for one.
    rig->arrive(static_cast<MessageCode>(code), QStringLiteral("a>>x"));

    QCOMPARE(rig->view.calls, QStringList{});
    // Counted since the rig was made, so neither connecting nor the join above yielded.
    QCOMPARE(rig->yields, 0);
    QVERIFY(rig->endpoint->messages.isEmpty());
}

// --- Sending a line -----------------------------------------------------------------------

void TestParticipantSession::sendLine_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<bool>("cleared");

    // An empty line is left alone entirely: the input is not even cleared.
    QTest::newRow("empty") << "" << QStringList{} << false;
    // The adjoining literals form one message: code 2500 (0x09C4) as C4 09, the handle, ">>", then
    // the text.
    QTest::newRow("hi") << "hi" << QStringList{"C409616263" "3E3E" "6869"} << true;
    QTest::newRow("japanese") << "こんにちは" << QStringList{"C409616263" "3E3E" "82B182F182C982BF82CD"}
                              << true;
    // A separator typed by the user is sent as it is, without escaping, right after the one that
    // follows the handle.
    QTest::newRow("separator in the line") << ">>x" << QStringList{"C409616263" "3E3E" "3E3E78"}
                                           << true;
    // The tab and the escape character are taken out and the rest closes up to "abc".
    QTest::newRow("control characters removed")
        << QStringLiteral("a\tb\u001Bc") << QStringList{"C409616263" "3E3E" "616263"} << true;
    // Nothing remains to be sent, but unlike an empty line this one is cleared from the input.
    QTest::newRow("only control characters") << QStringLiteral("\t\r\n") << QStringList{} << true;
}

void TestParticipantSession::sendLine() {
    QFETCH(QString, input);
    QFETCH(QStringList, sent);
    QFETCH(bool, cleared);
    rig->connectAndJoin();

    rig->session.sendLine(input);

    QCOMPARE(hex(rig->endpoint->messages), sent);
    // Clearing the input is the only call: the sender's own line is not put in the log here.
    QCOMPARE(rig->view.calls,
             cleared ? QStringList{QStringLiteral("clearInput()")} : QStringList{});
}

void TestParticipantSession::aLineAppearsOnlyWhenTheHostRelaysIt() {
    rig->connectAndJoin();

    rig->session.sendLine(QStringLiteral("hi"));
    // Still empty after sending, because the log is filled only from what the host sends back.
    QVERIFY(rig->view.log.isEmpty());

    rig->arrive(MSG_CHAT, QStringLiteral("abc>>hi"));
    QCOMPARE(rig->view.log, QStringList{QStringLiteral("abc>>hi")});
    QCOMPARE(rig->view.calls,
             (QStringList{QStringLiteral("clearInput()"), QStringLiteral("appendLogLine(abc>>hi)"),
                          QStringLiteral("playChatSound()")}));
    // Each chat line gives one yield, so the window can catch up before the next message.
    QCOMPARE(rig->yields, 1);
}

void TestParticipantSession::aLineTypedWhileIdleIsClearedAndNotSent() {
    // There was no press before, so there is no connection to send on; the input is cleared all
    // the same.
    rig->session.sendLine(QStringLiteral("hi"));

    QCOMPARE(rig->view.calls, QStringList{QStringLiteral("clearInput()")});
    QVERIFY(rig->endpoint->messages.isEmpty());
}

// --- One message at a time ----------------------------------------------------------------

void TestParticipantSession::messagesWaitForTheChatLineBeingShown() {
    rig->connectAndJoin();
    rig->joinNames({QStringLiteral("a")});
    rig->view.calls.clear();
    // Runs while the first line's handler is still in its yield, so both messages arrive in the
    // middle of it.
    rig->atNextYield = [this] {
        rig->arrive(MSG_CHAT, QStringLiteral("a>>2"));
        // A code of 1 is the leave of place 1, where "a" sits.
        rig->arrive(1);
        QCOMPARE(rig->view.log, QStringList{QStringLiteral("a>>1")});  // still waiting
    };

    rig->arrive(MSG_CHAT, QStringLiteral("a>>1"));

    // The waiting messages follow in order of arrival once the first is finished, so the leave
    // comes after both lines.
    QCOMPARE(
        rig->view.calls,
        (QStringList{QStringLiteral("appendLogLine(a>>1)"), QStringLiteral("playChatSound()"),
                     QStringLiteral("appendLogLine(a>>2)"), QStringLiteral("playChatSound()"),
                     QStringLiteral("setStatus(aが切断しました)"),
                     QStringLiteral("setPlaceName(1,)"), QStringLiteral("setPlaceMarker(1,off)")}));
    // The second line yielded too, but only after the first line's yield had returned.
    QCOMPARE(rig->deepest, 1);
}

void TestParticipantSession::aFloodOfLinesDoesNotNest() {
    rig->connectAndJoin();
    constexpr int kLines = 2000;
    int next = 1;
    // Each yield brings in one more line and queues the next, so a message is waiting every time a
    // handler finishes. Handling them by recursion would go 2,000 levels deep.
    std::function<void()> more = [&] {
        if (next < kLines) {
            // Queued before the line arrives, so that a line handled at once would nest and be
            // caught by the depth check.
            rig->atNextYield = more;
            rig->arrive(MSG_CHAT, QString::number(next++));
        }
    };
    rig->atNextYield = more;

    rig->arrive(MSG_CHAT, QStringLiteral("0"));

    QStringList expected;
    for (int i = 0; i < kLines; ++i) {
        expected << QString::number(i);
    }
    QCOMPARE(rig->view.log, expected);
    QCOMPARE(rig->deepest, 1);
}

void TestParticipantSession::windowEventsRunDuringTheYield() {
    rig->connectAndJoin();
    rig->atNextYield = [this] {
        rig->session.sendLine(QStringLiteral("x"));
        // The user's own actions do not wait like messages do: the line is out before the yield
        // ends.
        QCOMPARE(rig->endpoint->messages.size(), 1);
    };

    rig->arrive(MSG_CHAT, QStringLiteral("a>>1"));

    QCOMPARE(hex(rig->endpoint->messages), QStringList{QStringLiteral("C4096162633E3E78")});
}

void TestParticipantSession::whatWaitedIsDroppedWhenTheUserDisconnects() {
    rig->connectAndJoin();
    rig->atNextYield = [this] {
        rig->arrive(MSG_CHAT, QStringLiteral("a>>2"));
        // The host's close waits behind the second line. Were it handled later, the status would
        // blame the host for the end.
        rig->events().peerClosed(0);
        // Takes effect inside the yield and discards both the line and the close that are waiting.
        rig->session.requestDisconnect();
    };

    rig->arrive(MSG_CHAT, QStringLiteral("a>>1"));

    QCOMPARE(rig->view.log, QStringList{});
    QCOMPARE(rig->view.status, QStringLiteral("切断しました"));
    // The empty log alone would not prove this, since a line could have been added and then
    // cleared, so the calls are searched.
    QVERIFY(!rig->view.calls.contains(QStringLiteral("appendLogLine(a>>2)")));
}

// --- Ending the connection ----------------------------------------------------------------

void TestParticipantSession::disconnectQuestion_data() {
    QTest::addColumn<bool>("answer");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestParticipantSession::disconnectQuestion() {
    QFETCH(bool, answer);
    rig->connectAndJoin();
    rig->arrive(MSG_HOST_NAME, QStringLiteral("ホスト"));
    rig->joinNames({kHandle});
    rig->arrive(MSG_CHAT, QStringLiteral("abc>>hi"));
    rig->view.calls.clear();
    rig->view.answer = answer;

    rig->session.requestDisconnect();

    const QString asked = QStringLiteral("askYesNo(切断しますか?,KAMIRO Client)");
    if (!answer) {
        // Answering no leaves the question as the only call, with the connection still up.
        QCOMPARE(rig->view.calls, QStringList{asked});
        QVERIFY(rig->endpoint->connected);
        return;
    }
    // The menus change before the log and the status, and the host name is set to empty last.
    QCOMPARE(rig->view.calls,
             (QStringList{asked, QStringLiteral("setConnectItemEnabled(on)"),
                          QStringLiteral("setDisconnectItemEnabled(off)"),
                          QStringLiteral("clearLog()"), QStringLiteral("setStatus(切断しました)"),
                          QStringLiteral("setLogEnabled(off)"), QStringLiteral("setHostName()")}));
    QVERIFY(!rig->endpoint->connected);
    QVERIFY(rig->endpoint->messages.isEmpty());  // the host learns of it from its socket
    // The panel and the own name stay until the next press.
    QCOMPARE(rig->view.panel(), panelOf({kHandle}));
    QCOMPARE(rig->view.ownName, kHandle);
    // Emptying the panel is the work of the new press, not of the disconnect.
    rig->session.pressConnect(kHandle, kAddress, kPort);
    QCOMPARE(rig->view.panel(), panelOf({}));
}

void TestParticipantSession::hostEndingTheConnectionDuringTheQuestion() {
    rig->connectAndJoin();
    // The close comes in while the question is still open, so by the time it is answered the
    // connection has ended.
    rig->view.whileAsking = [this] { rig->events().peerClosed(0); };

    rig->session.requestDisconnect();

    QCOMPARE(rig->view.status, QStringLiteral("サーバ側から切断されました"));
    // A single change of the menu shows that the end was handled once. The answer does not run a
    // second ending or replace the status.
    QCOMPARE(rig->view.calls.count(QStringLiteral("setConnectItemEnabled(on)")), 1);
}

void TestParticipantSession::hostClosesTheConnection() {
    rig->connectAndJoin();
    rig->arrive(MSG_HOST_NAME, QStringLiteral("ホスト"));
    rig->joinNames({kHandle, QStringLiteral("b")});
    rig->arrive(MSG_CHAT, QStringLiteral("b>>hi"));
    rig->view.calls.clear();

    rig->events().peerClosed(0);

    // The same calls as for the user's own disconnect apart from the question, but in another
    // order: the status and host name come before the log.
    QCOMPARE(rig->view.calls,
             (QStringList{QStringLiteral("setConnectItemEnabled(on)"),
                          QStringLiteral("setDisconnectItemEnabled(off)"),
                          QStringLiteral("setStatus(サーバ側から切断されました)"),
                          QStringLiteral("setHostName()"), QStringLiteral("clearLog()"),
                          QStringLiteral("setLogEnabled(off)")}));
    QVERIFY(!rig->endpoint->connected);
    // The names stay in the panel after the host has gone, until the next press.
    QCOMPARE(rig->view.panel(), panelOf({kHandle, QStringLiteral("b")}));
    QCOMPARE(rig->view.ownName, kHandle);
}

void TestParticipantSession::socketErrorKeepsTheLogAndNames() {
    rig->connectAndJoin();
    rig->arrive(MSG_HOST_NAME, QStringLiteral("ホスト"));
    rig->joinNames({kHandle});
    rig->arrive(MSG_CHAT, QStringLiteral("abc>>hi"));
    rig->view.calls.clear();
    const QString description = QStringLiteral("接続がリセットされました。");

    rig->events().socketError(0, {10054, description});

    // The status is the error's own description and comes before the menus. No call clears the log
    // or the host name, unlike both other endings.
    QCOMPARE(rig->view.calls, (QStringList{QStringLiteral("setStatus(%1)").arg(description),
                                           QStringLiteral("setConnectItemEnabled(on)"),
                                           QStringLiteral("setDisconnectItemEnabled(off)")}));
    QVERIFY(!rig->endpoint->connected);
    // The log stays enabled, so what was said before the error can still be read.
    QVERIFY(rig->view.logEnabled);
    QCOMPARE(rig->view.log, QStringList{QStringLiteral("abc>>hi")});
    QCOMPARE(rig->view.hostName, QStringLiteral("ホスト"));
    QCOMPARE(rig->view.panel(), panelOf({kHandle}));
    QCOMPARE(rig->view.ownName, kHandle);
}

// The view only records and the yield is a plain callback, so the test needs no GUI application.
QTEST_GUILESS_MAIN(TestParticipantSession)
#include "tst_participantsession.moc"
