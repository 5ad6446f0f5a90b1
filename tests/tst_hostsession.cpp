// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QTest>

#include "hostfixture.h"
#include "wiremessage.h"

using namespace kamiro;
using namespace kamiro::test;

namespace {

// Lets the tests write expected text as plain u"" literals in one list. Each literal is read up to
// its terminating zero. An expected message has the form code, colon, text, so u"1000:abc" is code
// 1000 with the text abc and u"2:" is code 2 with no text. L({}) is the empty list.
QStringList L(std::initializer_list<const char16_t*> items) {
    QStringList out;
    for (const char16_t* item : items) {
        out << QString::fromUtf16(item);
    }
    return out;
}

// A, B, C join slots 1 to 3, B leaves, a new connection takes slot 2 (false if it went elsewhere);
// sends are forgotten.
bool aNewcomerInTheMiddleSlot(HostFixture& host) {
    host.start();
    host.joinNew(u"A"_qs);
    host.joinNew(u"B"_qs);
    host.joinNew(u"C"_qs);
    host.leave(2);
    // The slot number is kept in a variable because forget() has to come after the connection but
    // before the return. The result goes back as a bool for the caller's QVERIFY: a failing
    // QCOMPARE executes a bare return, which a function returning bool cannot contain.
    const bool inTheMiddle = host.connect() == 2;
    host.forget();
    return inTheMiddle;
}

}  // namespace

// Drives a HostSession through a HostFixture, one fresh fixture per test, and compares what each
// slot was sent with what the view was told. Qt Test runs the private slots in the order declared
// here, and a function with a _data twin runs once per row. Much of the file is about re-entry: a
// send or a join yields between messages, and the onYield hook, given the number of the yield,
// makes something else happen at that point. take() hands out a slot's messages once, so a second
// take() shows only what came later.
class TestHostSession : public QObject {
    Q_OBJECT

  private slots:
    void firstParticipant();
    void newcomerInReusedSlot();
    void newcomerInReusedSlotWhileTheRoomChanges_data();
    void newcomerInReusedSlotWhileTheRoomChanges();
    void newcomerInNewSlotWhileTheRoomChanges_data();
    void newcomerInNewSlotWhileTheRoomChanges();
    void newcomersPanelFollowsTheRoom_data();
    void newcomersPanelFollowsTheRoom();
    void slotTakenWhileItsLeaveIsToldOf();
    void twoConnectBeforeTheFirstJoins();
    void secondJoinIsHandledLikeTheFirst();
    void emptyNameJoins();
    void relayReachesEveryOpenSlotAndTheWriter();
    void onlyTheJoinedHandleSpeaks_data();
    void onlyTheJoinedHandleSpeaks();
    void relayKeepsTheBytesThatCame_data();
    void relayKeepsTheBytesThatCame();
    void handleIsComparedAsTheBytesItJoinedWith();
    void ownLine();
    void ownLineWithoutItsControlCharacters_data();
    void ownLineWithoutItsControlCharacters();
    void ownLineWithNobodyThere();
    void ownLineGoesOnPastAFailedSlot();
    void ownLineIgnoresEmptyInput();
    void leave();
    void leaveBeforeJoining();
    void disconnectOne();
    void disconnectOneAnsweredNo();
    void disconnectOneWhenTheSlotChangedHands();
    void disconnectAll();
    void disconnectAllWithNobody();
    void socketError();
    void fiftyFirstConnectionIsRefused();
    void aRequestThatCannotBeTakenChangesNothing();
    void messagesWaitForTheOneBeingHandled();
    void ownLineWaitsForTheMessageBeingHandled();
    void ownLineIsTakenFromTheBoxAtItsEnter_data();
    void ownLineIsTakenFromTheBoxAtItsEnter();
    void aFloodersConnectionIsHeldWhileItsBacklogWaits();
    void joinStopsWhenItsConnectionEnds();
    void lineSentJustBeforeLeavingIsStillRelayed();
    void messageFromAReplacedConnectionIsDropped();
    void lineFromAReplacedConnectionIsDropped();
    void aReusedSlotSpeaksOnlyUnderItsOwnJoin();
    void loopBoundIsFixedWhenTheLoopStarts_data();
    void loopBoundIsFixedWhenTheLoopStarts();
    void hostIgnoresCodesItDoesNotHandle();
    void disconnectAllDuringASendEndsIt_data();
    void disconnectAllDuringASendEndsIt();
    void startServer_data();
    void startServer();
    void startServerInUseMessage();
    void addressDetailFollowsTheListening_data();
    void addressDetailFollowsTheListening();
};

void TestHostSession::firstParticipant() {
    HostFixture host;
    host.start(u"太郎"_qs);
    QCOMPARE(host.connect(), 1);
    // The connection alone brings the status, the count, the disconnect item and the log to life.
    // The slot's name and its place button wait for the join, which is why the button is checked
    // both before and after it.
    QCOMPARE(host.view.status, u"チャット可能状態です"_qs);
    QCOMPARE(host.view.memberCount, u"1"_qs);
    QVERIFY(host.view.disconnectItem);
    QVERIFY(host.view.logEnabled);
    QVERIFY(!host.view.placeButtons[1]);

    host.join(1, u"abc"_qs);
    QCOMPARE(host.take(1), L({u"1500:太郎", u"1000:abc"}));
    QCOMPARE(host.view.slotNames[1], u"abc"_qs);
    QVERIFY(host.view.placeButtons[1]);
    // Here both messages run together. A message is a 16-bit code, low byte first, followed
    // directly by its CP932 text: DC05 is 0x05DC, or 1500, then the four bytes of 太郎; E803 is
    // 0x03E8, or 1000, then abc. No length or terminator stands between them.
    QCOMPARE(host.endpoints[1]->sent, QByteArray::fromHex("DC0591BE9859E803616263"));
}

// A freed slot that is taken again stays closed until its new holder joins. This test sends a
// relay and a leave notice past it in that state, then follows the join that opens it.
void TestHostSession::newcomerInReusedSlot() {
    HostFixture host;
    host.start();
    host.joinNew(u"A"_qs);
    host.joinNew(u"B"_qs);
    host.joinNew(u"C"_qs);
    host.leave(2);
    host.forget();
    // The status still speaks of B's leave at this point. It is saved so that the check after the
    // connection can tell an untouched status from one written anew.
    const QString statusBefore = host.view.status;

    QCOMPARE(host.connect(), 2);
    QCOMPARE(host.view.memberCount, u"3"_qs);
    QCOMPARE(host.view.status, statusBefore);  // a reused slot changes neither status nor menus
    host.chat(1, u"A>>before"_qs);
    host.leave(3);
    QCOMPARE(host.take(2), QStringList());  // nothing reaches it before its join
    host.forget();

    // Refill slot 3 so slots 1 to 3 are in use.
    QCOMPARE(host.connect(), 3);
    host.join(3, u"C2"_qs);
    host.forget();
    host.join(2, u"D"_qs);
    // The names come in slot order, so D finds its own name in second place, between A and C2. The
    // participant relies on that order to know which place belongs to whom. D is named once,
    // although the other two are told of it separately.
    QCOMPARE(host.take(2), L({u"1500:host", u"1000:A", u"1000:D", u"1000:C2"}));
    QCOMPARE(host.take(1), L({u"1000:D"}));
    QCOMPARE(host.take(3), L({u"1000:D"}));
    QVERIFY(!host.session.table().slot(2).closed());
}

// A, B, C in slots 1 to 3; B left, D joins slot 2. Its join yields 1 after the host's name, 2 and 3
// after the first pass's names (A, D's own), 4 after A is sent D's name.
void TestHostSession::newcomerInReusedSlotWhileTheRoomChanges_data() {
    QTest::addColumn<QString>("event");
    QTest::addColumn<int>("atYield");
    QTest::addColumn<QStringList>("newcomerGets");
    const QStringList whole = L({u"1500:host", u"1000:A", u"1000:D", u"1000:C"});
    // Yields are counted from 1, so an atYield of 0 never matches and the join runs undisturbed.
    // This row fixes the plain sequence the other rows are measured against.
    QTest::newRow("nothing happens") << QString() << 0 << whole;
    // The newcomer takes slot 4, outside D's roster; C's empty name must not lose C.
    QTest::newRow("another connects in the first pass") << u"connect"_qs << 2 << whole;
    QTest::newRow("another connects after the host's name") << u"connect"_qs << 1 << whole;
    // C's name is read when sent: by then empty.
    QTest::newRow("the last slot leaves in the first pass")
        << u"leave 3"_qs << 2 << L({u"1500:host", u"1000:A", u"1000:D", u"1000:"});
    // D holds A's name: the leave follows its roster, before its slot opens.
    const QStringList wholeThenLeave = whole + L({u"1:"});
    QTest::newRow("the first slot leaves after its name went")
        << u"leave 1"_qs << 2 << wholeThenLeave;
    QTest::newRow("the first slot leaves after D's own name")
        << u"leave 1"_qs << 3 << wholeThenLeave;
    QTest::newRow("the first slot leaves in the second pass")
        << u"leave 1"_qs << 4 << wholeThenLeave;
    // D holds names of an ending room: told with everybody, though not yet open.
    QTest::newRow("everybody is disconnected after the first name")
        << u"disconnect all"_qs << 2 << L({u"1500:host", u"1000:A", u"3000:"});
    // At yield 1 D has been sent the host's name and no participant's. Unlike the row above, D is
    // therefore not expected to get the 3000 that ends the room.
    QTest::newRow("everybody is disconnected after the host's name")
        << u"disconnect all"_qs << 1 << L({u"1500:host"});
}

void TestHostSession::newcomerInReusedSlotWhileTheRoomChanges() {
    QFETCH(QString, event);
    QFETCH(int, atYield);
    QFETCH(QStringList, newcomerGets);
    HostFixture host;
    QVERIFY(aNewcomerInTheMiddleSlot(host));
    int other = 0;
    host.onYield = [&](int n) {
        if (n != atYield) {
            return;
        }
        if (event == u"connect"_qs) {
            other = host.connect();
        } else if (event == u"disconnect all"_qs) {
            host.session.disconnectAllClicked();
        } else {
            // "leave " is six characters long, so "leave 3" is cut to "3" and slot 3 leaves. A new
            // event name must be given its own branch above, or it lands here and is cut as if it
            // held a slot number.
            host.leave(event.sliced(6).toInt());
        }
    };
    host.join(2, u"D"_qs);
    // The hook is removed before anything else is done, so that E's join below cannot set the
    // event off again. It also refers to this function's locals.
    host.onYield = nullptr;
    // The panel is compared before take() empties the slot's record, because the panel is worked
    // out from what the slot was sent. With the exact message list below, this catches a sequence
    // that looks plausible but would leave names in the wrong places.
    QCOMPARE(host.panel(2), host.slotNames());
    QCOMPARE(host.take(2), newcomerGets);
    if (other != 0) {
        // The newcomer learns of the one who came meanwhile from its own join.
        QCOMPARE(other, 4);
        QCOMPARE(host.take(4), L({u"1000:D"}));
        // Slot 4 has heard D's name already, when D was announced to the room. Its own join still
        // brings the full list, D included, with E last because slot 4 is the highest.
        host.join(4, u"E"_qs);
        QCOMPARE(host.take(2), L({u"1000:E"}));
        QCOMPARE(host.take(4), L({u"1500:host", u"1000:A", u"1000:D", u"1000:C", u"1000:E"}));
    }
}

// A, B, C in slots 1 to 3; D joins slot 4. Its join yields 1 after the host's name, 2 to 4 after
// the first pass's names, 5 to 7 after A, B, C get D's name, 8 after D's own. D gets every notice
// from acceptance on, but a leave of one whose name D was sent waits for its roster's end, or D
// would put the next name in the emptied place.
void TestHostSession::newcomerInNewSlotWhileTheRoomChanges_data() {
    QTest::addColumn<QString>("event");
    QTest::addColumn<int>("atYield");
    QTest::addColumn<QStringList>("newcomerGets");
    // D's own name ends the list here because its slot is the highest. It arrives in the second
    // pass, as the eighth and last message of the join.
    const QStringList whole = L({u"1500:host", u"1000:A", u"1000:B", u"1000:C", u"1000:D"});
    QTest::newRow("nothing happens") << QString() << 0 << whole;
    QTest::newRow("the first slot leaves after its name went")
        << u"leave 1"_qs << 2 << whole + L({u"1:"});
    QTest::newRow("the first slot leaves in the second pass")
        << u"leave 1"_qs << 5 << whole + L({u"1:"});
    // By yield 8 D has its complete list, so the leave simply follows it. The rows for yields 2, 5
    // and 8 expect the same messages although A goes at three different stages, which shows that
    // the leave is put off rather than lost or repeated.
    QTest::newRow("the first slot leaves after D's own name")
        << u"leave 1"_qs << 8 << whole + L({u"1:"});
    // C's name, not yet sent, is read empty, so D's name cannot land in its place; the leave
    // reaches D at once.
    QTest::newRow("the third slot leaves before its name went")
        << u"leave 3"_qs << 3
        << L({u"1500:host", u"1000:A", u"1000:B", u"3:", u"1000:", u"1000:D"});
    // At yield 3 D knows A and B. The 3000 comes at once in place of the remaining names, and
    // nothing follows it: C's name and D's own are dropped with the room.
    QTest::newRow("everybody is disconnected in the first pass")
        << u"disconnect all"_qs << 3 << L({u"1500:host", u"1000:A", u"1000:B", u"3000:"});
}

void TestHostSession::newcomerInNewSlotWhileTheRoomChanges() {
    QFETCH(QString, event);
    QFETCH(int, atYield);
    QFETCH(QStringList, newcomerGets);
    HostFixture host;
    host.start();
    host.joinNew(u"A"_qs);
    host.joinNew(u"B"_qs);
    host.joinNew(u"C"_qs);
    // Slots 1 to 3 are held and none was left, so the connection opens a new slot at the end. That
    // is what sets this test apart from the one for a reused slot.
    QCOMPARE(host.connect(), 4);
    host.forget();
    host.onYield = [&](int n) {
        if (n != atYield) {
            return;
        }
        if (event == u"disconnect all"_qs) {
            host.session.disconnectAllClicked();
        } else {
            host.leave(event.sliced(6).toInt());
        }
    };
    host.join(4, u"D"_qs);
    host.onYield = nullptr;
    QCOMPARE(host.take(4), newcomerGets);
}

// D joins B's old slot (A, D, C) or a new one (A, B, C, D). At each yield of its join in turn, once
// D has the leaver's name, someone goes: leaves, fails, is disconnected, or everybody is. D's
// panel, built by the participant's rules from what it was sent, shows the host's slots after the
// join, after E takes the freed slot, and after another leave.
void TestHostSession::newcomersPanelFollowsTheRoom_data() {
    QTest::addColumn<bool>("reused");
    QTest::addColumn<QString>("departure");
    QTest::addColumn<int>("goes");  // the slot whose participant goes; 0 for everybody
    // This builds 14 rows: for each of the two kinds of slot, three ways to go times two leavers,
    // plus one row for everybody. Slots 1 and 3 lie on either side of the reused slot 2. Slot 2
    // itself is not a leaver, since in the reused case D sits there.
    for (const bool reused : {true, false}) {
        const char* kind = reused ? "reused slot" : "new slot";
        for (const QString& departure : {u"leave"_qs, u"error"_qs, u"button"_qs}) {
            for (const int goes : {1, 3}) {
                QTest::addRow("%s, %s of slot %d", kind, qPrintable(departure), goes)
                    << reused << departure << goes;
            }
        }
        QTest::addRow("%s, disconnect all", kind) << reused << u"disconnect all"_qs << 0;
    }
}

void TestHostSession::newcomersPanelFollowsTheRoom() {
    QFETCH(bool, reused);
    QFETCH(QString, departure);
    QFETCH(int, goes);
    // Returns a bool for QVERIFY instead of checking inside, because a failed check in a lambda
    // leaves the lambda and not the test. The warning prints both lists, which a bare QVERIFY
    // would not show.
    const auto showsTheRoom = [](const HostFixture& host, int slot, const QString& when) {
        const QStringList panel = host.panel(slot);
        const QStringList names = host.slotNames();
        const bool same = panel == names;
        if (!same) {
            qWarning("%s: the panel shows %s, the host's slots are %s", qPrintable(when),
                     qPrintable(panel.join(u'|')), qPrintable(names.join(u'|')));
        }
        return same;
    };
    int tried = 0;
    // Tries each yield of the join in turn, with a new host each time so that one departure cannot
    // affect the next try. There is no upper bound in the loop header: the loop ends below, once a
    // join finishes with fewer yields than the one being looked for.
    for (int atYield = 1;; ++atYield) {
        HostFixture host;
        host.start();
        host.joinNew(u"A"_qs);
        host.joinNew(u"B"_qs);
        host.joinNew(u"C"_qs);
        if (reused) {
            host.leave(2);
        }
        // Gives slot 2 if B has just left it, otherwise slot 4. The rest of the loop uses this
        // number and needs no other case for the two kinds.
        const int newcomer = host.connect();
        host.forget();
        // The exact bytes that tell D of the leaver, worked out before the join while the view
        // still shows the name. With goes at 0 there is no single leaver; the empty name then
        // serves as a filler, because the hook tests goes first and does not look at it.
        const QByteArray goneName =
            WireMessage::encode(MSG_JOIN, goes == 0 ? QString() : host.view.slotNames[goes]);
        bool gone = false;
        host.onYield = [&](int n) {
            // The departure happens at this one yield or not at all in this try, and only if D
            // already has the leaver's name. For C and a new slot, yields 1 to 3 come before C's
            // name has been sent, so those tries end without a departure and the first real one is
            // at yield 4.
            if (n != atYield ||
                (goes != 0 && !host.endpoints[newcomer]->messages.contains(goneName))) {
                return;
            }
            gone = true;
            if (departure == u"leave"_qs) {
                host.leave(goes);
            } else if (departure == u"error"_qs) {
                host.session.socketError(goes, {10054, u"接続がリセットされました"_qs});
            } else if (departure == u"button"_qs) {
                host.session.slotButtonClicked(goes);
            } else {
                host.session.disconnectAllClicked();
            }
        };
        host.join(newcomer, u"D"_qs);
        host.onYield = nullptr;
        // Two cases end up here. If the join had fewer yields than atYield, there is nothing left
        // to try. Otherwise the yield did come, but too early for D to know the leaver, and the
        // next one is tried.
        if (!gone) {
            if (host.yields < atYield) {
                break;  // the join was over before this yield
            }
            continue;
        }
        ++tried;
        const QString at = QStringLiteral("at yield %1").arg(atYield);
        QVERIFY(showsTheRoom(host, newcomer, at));
        // After everybody is disconnected there is no room for E to join and nobody left to leave,
        // so the two further steps are skipped.
        if (goes == 0) {
            continue;
        }
        // E has to land in the slot just freed. D's panel must then show E's name there, which
        // works only if the earlier departure emptied the right place.
        QCOMPARE(host.joinNew(u"E"_qs), goes);
        QVERIFY(showsTheRoom(host, newcomer, at + u", after E's join"_qs));
        // The other of slots 1 and 3 goes this time: C if A went before, A if C did. A panel that
        // is one place off can still look right after a single change, and a second leave brings
        // that out.
        host.leave(goes == 1 ? 3 : 1);
        QVERIFY(showsTheRoom(host, newcomer, at + u", after another leave"_qs));
    }
    // Guards against a test that proves nothing. If the departure never happened, for example
    // because goneName no longer matched what is sent, the loop would finish without making one
    // comparison.
    QVERIFY(tried > 0);
}

// B leaves; while its notices go out (after A's), X takes B's slot and joins. C gets the leave
// before X's name, or X would land behind C's own. X never held B's name and is not told, which
// would empty its own place.
void TestHostSession::slotTakenWhileItsLeaveIsToldOf() {
    HostFixture host;
    host.start();
    host.joinNew(u"A"_qs);
    host.joinNew(u"B"_qs);
    host.joinNew(u"C"_qs);
    // Marks how much slots 1 and 3 had been sent before the leave, so that mid() below can cut the
    // earlier joins away. forget() is not used, because the panels are rebuilt from the messages
    // since those joins. The yield count is therefore set back to zero by hand, making 1 the
    // leave's first yield.
    const qsizetype before1 = host.endpoints[1]->messages.size();
    const qsizetype before3 = host.endpoints[3]->messages.size();
    host.yields = 0;
    // Runs when A has had the notice and C has not. B's old messages are cleared before X
    // connects, so that slot 2's panel and messages tell of X alone. A QCOMPARE that fails in here
    // ends just this lambda: the test is marked as failed but goes on.
    host.onYield = [&](int n) {
        if (n == 1) {
            host.endpoints[2]->messages.clear();  // B's
            QCOMPARE(host.connect(), 2);
            host.join(2, u"X"_qs);
        }
    };
    host.leave(2);
    host.onYield = nullptr;
    // All three panels have to agree, X's own included. X was never told of the leave, while A and
    // C had to empty B's place before they could put X in it.
    for (int slot : {1, 2, 3}) {
        QCOMPARE(host.panel(slot), L({u"A", u"X", u"C"}));
    }
    QCOMPARE(host.take(1).mid(before1), L({u"2:", u"1000:X"}));
    QCOMPARE(host.take(2), L({u"1500:host", u"1000:A", u"1000:X", u"1000:C"}));
    QCOMPARE(host.take(3).mid(before3), L({u"2:", u"1000:X"}));
}

void TestHostSession::twoConnectBeforeTheFirstJoins() {
    HostFixture host;
    host.start();
    QCOMPARE(host.connect(), 1);
    QCOMPARE(host.connect(), 2);
    host.join(1, u"K"_qs);
    // K is named twice. Slot 2 is already taken, so the list of names covers slot 1 itself, and
    // the announcement then goes to slot 1 as well, since a new slot is open from acceptance. A
    // lone participant, as in the first test, gets its name once.
    QCOMPARE(host.take(1), L({u"1500:host", u"1000:K", u"1000:K"}));
    QCOMPARE(host.take(2), L({u"1000:K"}));
    host.join(2, u"L"_qs);
    QCOMPARE(host.take(2), L({u"1500:host", u"1000:K", u"1000:L"}));
    QCOMPARE(host.take(1), L({u"1000:L"}));
}

void TestHostSession::secondJoinIsHandledLikeTheFirst() {
    HostFixture host;
    host.start();
    host.joinNew(u"A"_qs);
    host.joinNew(u"B"_qs);
    host.forget();
    host.join(2, u"B2"_qs);
    QCOMPARE(host.view.slotNames[2], u"B2"_qs);
    // A second join brings the sender the whole list again under the new name, and the others get
    // that name as one more 1000. Nothing tells them that B is gone.
    QCOMPARE(host.take(2), L({u"1500:host", u"1000:A", u"1000:B2"}));
    QCOMPARE(host.take(1), L({u"1000:B2"}));
}

void TestHostSession::emptyNameJoins() {
    HostFixture host;
    host.start();
    host.joinNew(QString());
    QCOMPARE(host.view.slotNames[1], QString());
    // The place button shows that the slot has joined. The name cannot serve for that, as an empty
    // one looks the same as a slot nobody holds.
    QVERIFY(host.view.placeButtons[1]);
    QCOMPARE(host.take(1), L({u"1500:host", u"1000:"}));
    QCOMPARE(host.endpoints[1]->sent, QByteArray::fromHex("DC05686F7374E803"));
}

void TestHostSession::relayReachesEveryOpenSlotAndTheWriter() {
    HostFixture host;
    host.start();
    host.joinNew(u"A"_qs);
    host.joinNew(u"B"_qs);
    host.joinNew(u"C"_qs);
    host.leave(3);
    host.forget();
    host.view.calls.clear();
    host.chat(2, u"B>>こんにちは"_qs);
    QCOMPARE(host.take(1), L({u"2500:B>>こんにちは"}));
    QCOMPARE(host.take(2), L({u"2500:B>>こんにちは"}));
    QCOMPARE(host.take(3), QStringList());
    // One log entry and one sound for the line, however many slots it reached, with the log first.
    // The calls were cleared above because the joins and the leave had written to the view too.
    QCOMPARE(host.view.calls, L({u"appendLogLine(B>>こんにちは)", u"playChatSound()"}));
}

// A line is relayed if it begins with the handle its connection joined with, directly followed by
// ">>". The rows each break or stretch one part of that rule.
void TestHostSession::onlyTheJoinedHandleSpeaks_data() {
    QTest::addColumn<bool>("joined");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("relayed");
    QTest::newRow("own handle") << true << u"abc"_qs << u"abc>>hi"_qs << true;
    QTest::newRow("another handle") << true << u"abc"_qs << u"xyz>>hi"_qs << false;
    // "abc>>hi" does begin with "ab", but the next character is c and not ">>". A bare prefix test
    // would let one participant write under another's longer name.
    QTest::newRow("a longer handle") << true << u"ab"_qs << u"abc>>hi"_qs << false;
    QTest::newRow("one > only") << true << u"abc"_qs << u"abc>hi"_qs << false;
    QTest::newRow("handle alone") << true << u"abc"_qs << u"abc"_qs << false;
    QTest::newRow("empty line") << true << u"abc"_qs << u"abc>>"_qs << true;
    // The handle itself contains ">>". Splitting the line at the first ">>" would give the handle
    // a and refuse it, so the comparison has to use the whole joined handle.
    QTest::newRow(">> in the handle") << true << u"a>>b"_qs << u"a>>b>>hi"_qs << true;
    QTest::newRow("empty handle") << true << QString() << u">>hi"_qs << true;
    // The same line as in the row above, with the opposite result. Having joined under an empty
    // name gives the right to write; not having joined does not, even though the name is empty in
    // both cases.
    QTest::newRow("not joined") << false << QString() << u">>hi"_qs << false;
    QTest::newRow("not joined, any name") << false << QString() << u"abc>>hi"_qs << false;
}

void TestHostSession::onlyTheJoinedHandleSpeaks() {
    QFETCH(bool, joined);
    QFETCH(QString, name);
    QFETCH(QString, line);
    QFETCH(bool, relayed);
    HostFixture host;
    host.start();
    // A second participant in slot 1 is the witness. The line is judged by what that slot
    // receives, so a refused line must leave its list, the log and the sound count untouched.
    host.joinNew(u"other"_qs);
    const int slot = host.connect();
    if (joined) {
        host.join(slot, name);
    }
    host.forget();
    host.chat(slot, line);
    QCOMPARE(host.take(1), relayed ? QStringList{u"2500:"_qs + line} : QStringList());
    QCOMPARE(host.view.log, relayed ? QStringList{line} : QStringList());
    QCOMPARE(host.view.sounds, relayed ? 1 : 0);
}

// Re-encoding would change these bytes: participants get them as they came, the log decoded.
void TestHostSession::relayKeepsTheBytesThatCame_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("logged");
    QTest::newRow("the second form of a character") << QByteArray("A>>\x87\x90") << u"A>>≒"_qs;
    QTest::newRow("an invalid byte") << QByteArray("A>>\x80x") << u"A>>\uFFFDx"_qs;
    QTest::newRow("a lead byte at the end") << QByteArray("A>>x\x81") << u"A>>x\uFFFD"_qs;
}

void TestHostSession::relayKeepsTheBytesThatCame() {
    QFETCH(QByteArray, text);
    QFETCH(QString, logged);
    HostFixture host;
    host.start();
    host.joinNew(u"A"_qs);
    host.joinNew(u"B"_qs);
    host.forget();
    // The bytes go straight into the session. The fixture's chat() takes a QString, and text that
    // had been through one could no longer carry an invalid byte or a character's second form.
    host.session.messageArrived(1, {MSG_CHAT, text});
    // C4 09 is the code 2500, low byte first, and the original text follows unchanged. The writer
    // in slot 1 gets the same bytes back as slot 2.
    QCOMPARE(host.endpoints[1]->messages, QList<QByteArray>{"\xC4\x09" + text});
    QCOMPARE(host.endpoints[2]->messages, QList<QByteArray>{"\xC4\x09" + text});
    QCOMPARE(host.view.log, QStringList{logged});
}

// ≒ has two CP932 forms; a line uses the one its connection joined with.
void TestHostSession::handleIsComparedAsTheBytesItJoinedWith() {
    HostFixture host;
    host.start();
    const int slot = host.connect();
    host.session.messageArrived(slot, {MSG_JOIN, "\x87\x90"});
    host.forget();
    // Both lines show ≒ once decoded, so a comparison of decoded text would let both through. This
    // one uses the bytes the connection did not join with and is dropped; the next one matches and
    // is relayed.
    host.session.messageArrived(slot, {MSG_CHAT, "\x81\xE0>>a"});
    host.session.messageArrived(slot, {MSG_CHAT, "\x87\x90>>b"});
    QCOMPARE(host.endpoints[slot]->messages, QList<QByteArray>{"\xC4\x09\x87\x90>>b"});
    QCOMPARE(host.view.log, QStringList{u"≒>>b"_qs});
}

void TestHostSession::ownLine() {
    HostFixture host;
    host.start(u"太郎"_qs);
    host.joinNew(u"A"_qs);
    host.joinNew(u"B"_qs);
    host.leave(1);
    host.forget();
    host.view.calls.clear();
    host.typeLine(u"やあ"_qs);
    QCOMPARE(host.take(2), L({u"2500:太郎>>やあ"}));
    QCOMPARE(host.take(1), QStringList());
    // The box empties at Enter, before the line goes out.
    QCOMPARE(host.view.calls, L({u"clearInput()", u"appendLogLine(太郎>>やあ)"}));
    QCOMPARE(host.view.sounds, 0);
}

// The log shows what participants get: the line without control characters the wire cannot carry;
// nothing if only those.
void TestHostSession::ownLineWithoutItsControlCharacters_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("line");
    QTest::newRow("a tab and an escape") << u"a\tb\u001Bc"_qs << u"太郎>>abc"_qs;
    QTest::newRow("only control characters") << u"\t\r\n"_qs << QString();
}

void TestHostSession::ownLineWithoutItsControlCharacters() {
    QFETCH(QString, input);
    QFETCH(QString, line);
    HostFixture host;
    host.start(u"太郎"_qs);
    host.joinNew(u"A"_qs);
    host.forget();
    host.view.calls.clear();
    host.typeLine(input);
    if (line.isEmpty()) {
        QCOMPARE(host.take(1), QStringList());
        // The box is emptied even though nothing goes out or is logged. Such input is treated as
        // used up and does not stay to be sent again.
        QCOMPARE(host.view.calls, L({u"clearInput()"}));
    } else {
        QCOMPARE(host.take(1), QStringList{u"2500:"_qs + line});
        QCOMPARE(host.view.calls,
                 QStringList({u"clearInput()"_qs, u"appendLogLine(%1)"_qs.arg(line)}));
    }
}

void TestHostSession::ownLineWithNobodyThere() {
    HostFixture host;
    host.start();
    host.view.calls.clear();
    host.typeLine(u"hello"_qs);
    QCOMPARE(host.view.calls, L({u"clearInput()"}));
    // The second half repeats the check with a slot that was used and left. With no one to receive
    // the line, it is not logged either, and the box is emptied all the same.
    host.joinNew(u"A"_qs);
    host.leave(1);
    host.view.calls.clear();
    host.typeLine(u"hello"_qs);
    QCOMPARE(host.view.calls, L({u"clearInput()"}));
}

void TestHostSession::ownLineGoesOnPastAFailedSlot() {
    HostFixture host;
    host.start(u"h"_qs);
    host.joinNew(u"A"_qs);
    host.joinNew(u"B"_qs);
    host.joinNew(u"C"_qs);
    host.forget();
    host.endpoints[1]->refuseSends = true;  // its connection has gone
    host.view.calls.clear();
    // Yield handlers (a log save, a waiting line) find the line logged once one participant has it:
    // right after the first slot takes it.
    QList<qsizetype> logged;  // the log's length at each yield
    host.onYield = [&](int) { logged << host.view.log.size(); };
    host.typeLine(u"x"_qs);
    QCOMPARE(host.take(2), L({u"2500:h>>x"}));
    QCOMPARE(host.take(3), L({u"2500:h>>x"}));
    QCOMPARE(host.view.log, L({u"h>>x"}));
    // There is one yield per slot, the refused one included. After slot 1 refuses, the log is
    // still empty; after slot 2 takes the line it has one entry; after slot 3 it still has one, so
    // the line is not logged once per receiver.
    QCOMPARE(logged, QList<qsizetype>({0, 1, 1}));
    QCOMPARE(host.view.calls.first(), u"clearInput()"_qs);
}

void TestHostSession::ownLineIgnoresEmptyInput() {
    HostFixture host;
    host.start();
    host.joinNew(u"A"_qs);
    host.forget();
    host.view.calls.clear();
    // Only Enter hands over text; an empty box sends nothing.
    host.session.sendLine(QString());
    // Not even clearInput() is called, in contrast to input made up of control characters. An
    // empty string ends the matter before the view is touched.
    QCOMPARE(host.view.calls, QStringList());
    QCOMPARE(host.take(1), QStringList());
}

void TestHostSession::leave() {
    HostFixture host;
    host.start();
    host.joinNew(u"A"_qs);
    host.joinNew(u"B"_qs);
    host.joinNew(u"C"_qs);
    host.forget();
    host.leave(2);
    QCOMPARE(host.view.status, u"Bが切断しました"_qs);
    QCOMPARE(host.view.memberCount, u"2"_qs);
    QCOMPARE(host.view.slotNames[2], QString());
    QVERIFY(!host.view.placeButtons[2]);
    QCOMPARE(host.endpoints[2]->closeCount, 1);
    // A leave is told as a message whose code is the slot number itself, with no text. The one who
    // left gets nothing.
    QCOMPARE(host.take(1), L({u"2:"}));
    QCOMPARE(host.take(3), L({u"2:"}));
    QCOMPARE(host.take(2), QStringList());
    // closed() and occupied() are separate facts. A slot that was left is closed and unoccupied;
    // once a newcomer is accepted it is occupied but still closed until its join; a slot not used
    // since the start is neither.
    QVERIFY(host.session.table().slot(2).closed());
    QVERIFY(!host.session.table().slot(2).occupied());
}

void TestHostSession::leaveBeforeJoining() {
    HostFixture host;
    host.start();
    host.joinNew(u"A"_qs);
    host.connect();
    host.forget();
    host.leave(2);
    // The connection never gave a name, so the status holds just the words that follow one. The
    // room is still told, although it had not heard of this connection.
    QCOMPARE(host.view.status, u"が切断しました"_qs);
    QCOMPARE(host.view.memberCount, u"1"_qs);
    QCOMPARE(host.endpoints[1]->messages, QList<QByteArray>{QByteArray::fromHex("0200")});
}

void TestHostSession::disconnectOne() {
    HostFixture host;
    host.start();
    // Twelve participants are needed to get a slot number of two digits. The notice below is 0C00,
    // the number 12 as a 16-bit code with the low byte first, and not the digits 1 and 2 as text.
    for (int i = 1; i <= 12; ++i) {
        host.joinNew(QStringLiteral("P%1").arg(i));
    }
    host.forget();
    host.session.slotButtonClicked(12);
    QCOMPARE(host.view.questions, L({u"KAMIRO Server|P12切断しますか?"}));
    QCOMPARE(host.view.status, u"P12を切断しました"_qs);
    QCOMPARE(host.endpoints[12]->closeCount, 1);
    QCOMPARE(host.endpoints[1]->messages, QList<QByteArray>{QByteArray::fromHex("0C00")});
    QCOMPARE(host.view.memberCount, u"11"_qs);
}

void TestHostSession::disconnectOneAnsweredNo() {
    HostFixture host;
    host.start();
    host.joinNew(u"A"_qs);
    host.forget();
    host.view.answer = false;
    host.view.calls.clear();
    host.session.slotButtonClicked(1);
    // Answering no must leave everything alone: no close, no status, no notice. Counting the
    // view's calls catches any change that the checks after it do not name.
    QCOMPARE(host.view.calls.size(), 1);  // the question only
    QCOMPARE(host.endpoints[1]->closeCount, 0);
    QVERIFY(host.session.table().slot(1).occupied());
}

void TestHostSession::disconnectOneWhenTheSlotChangedHands() {
    HostFixture host;
    host.start();
    host.joinNew(u"A"_qs);
    host.joinNew(u"B"_qs);
    // While the question about B is open, B leaves and someone else joins the same slot. The
    // answer was meant for B, so after it the slot has to be recognised as held by another
    // connection and left alone.
    host.view.whileAsking = [&] {
        host.leave(2);
        QCOMPARE(host.connect(), 2);
        host.join(2, u"newcomer"_qs);
    };
    host.session.slotButtonClicked(2);
    QCOMPARE(host.view.slotNames[2], u"newcomer"_qs);
    QCOMPARE(host.endpoints[2]->closeCount, 1);  // the leave's, not a second one
    QVERIFY(host.session.table().slot(2).occupied());
}

void TestHostSession::disconnectAll() {
    HostFixture host;
    host.start();
    host.joinNew(u"A"_qs);
    host.joinNew(u"B"_qs);
    host.joinNew(u"C"_qs);
    host.leave(2);
    host.forget();
    host.session.disconnectAllClicked();
    QCOMPARE(host.view.questions, L({u"KAMIRO Server|ｸﾗｲｱﾝﾄを全部切断しますか?"}));
    // B80B is 0x0BB8, or 3000, with no text. Slots 1 and 3 get this one message and no leave
    // notices for each other, while slot 2, which was left earlier, gets nothing.
    QCOMPARE(host.endpoints[1]->messages, QList<QByteArray>{QByteArray::fromHex("B80B")});
    QCOMPARE(host.endpoints[3]->messages, QList<QByteArray>{QByteArray::fromHex("B80B")});
    QCOMPARE(host.take(2), QStringList());
    QVERIFY(host.listener->closeCount >= 1);
    QVERIFY(!host.listener->listening);
    // This goes over all the slots, including those nobody used in this run. The close count is
    // checked as at least one because only the end state matters: no endpoint may stay connected.
    for (int n = 1; n <= kSlotCount; ++n) {
        QVERIFY(host.endpoints[n]->closeCount >= 1);
        QVERIFY(!host.endpoints[n]->connected);
    }
    for (int n = 1; n <= kSlotCount; ++n) {
        QCOMPARE(host.view.slotNames[n], QString());
        QVERIFY(!host.view.placeButtons[n]);
        // The mark left by B's leave is wiped as well. If it stayed, the first newcomer in slot 2
        // after a restart would be treated as reusing a slot and kept closed until its join.
        QVERIFY(!host.session.table().slot(n).closed());
    }
    QVERIFY(host.view.startItem);
    QVERIFY(!host.view.disconnectItem);
    QVERIFY(!host.view.logEnabled);
    QVERIFY(host.view.log.isEmpty());
    QCOMPARE(host.view.memberCount, QString());
    QCOMPARE(host.view.status, u"ｸﾗｲｱﾝﾄを全部切断しました"_qs);
    QCOMPARE(host.session.table().highSlot(), 0);
    QCOMPARE(host.session.table().memberCount(), 0);

    // A new start begins from nothing: the first connection gets slot 1 and the count reads 1.
    host.start();
    QCOMPARE(host.connect(), 1);
    QCOMPARE(host.view.memberCount, u"1"_qs);
}

void TestHostSession::disconnectAllWithNobody() {
    HostFixture host;
    host.start();
    // The question is asked even with nobody connected. A no keeps the host listening; a yes stops
    // it and empties the count.
    host.view.answer = false;
    host.session.disconnectAllClicked();
    QVERIFY(host.listener->listening);
    host.view.answer = true;
    host.session.disconnectAllClicked();
    QCOMPARE(host.view.questions.size(), 2);
    QVERIFY(!host.listener->listening);
    QCOMPARE(host.view.memberCount, QString());
}

void TestHostSession::socketError() {
    HostFixture host;
    host.start();
    host.joinNew(u"A"_qs);
    host.joinNew(u"B"_qs);
    host.forget();
    host.session.socketError(1, {10060, u"接続がタイムアウトしました"_qs});
    // The slot ends as a leave does; the status keeps the error's description.
    QCOMPARE(host.view.status, u"接続がタイムアウトしました"_qs);
    QCOMPARE(host.endpoints[1]->closeCount, 1);
    QVERIFY(host.session.table().slot(1).closed());
    QVERIFY(!host.session.table().slot(1).occupied());
    QCOMPARE(host.view.slotNames[1], QString());
    QVERIFY(!host.view.placeButtons[1]);
    QCOMPARE(host.view.memberCount, u"1"_qs);
    QCOMPARE(host.take(2), QStringList{u"1:"_qs});
    QVERIFY(host.take(1).isEmpty());
    QVERIFY(host.view.startItem);
    QVERIFY(host.view.disconnectItem);  // untouched

    // The slot can be taken again.
    QCOMPARE(host.connect(), 1);

    // An error of the listener differs from one of a slot: it stops new connections but leaves the
    // room as it is. B stays, and the count of 2 is B plus the connection just made in slot 1.
    host.session.listenerError({10050, u"network"_qs});
    QVERIFY(!host.listener->listening);
    QCOMPARE(host.view.slotNames[2], u"B"_qs);
    QCOMPARE(host.view.memberCount, u"2"_qs);
}

void TestHostSession::fiftyFirstConnectionIsRefused() {
    HostFixture host;
    host.start();
    for (int i = 1; i <= kSlotCount; ++i) {
        QCOMPARE(host.connect(), i);
    }
    // One of the slots is left first, so the refusal is tested with 49 connected and slot 10
    // unheld. connect() gives 0, the view is not called, and the count stays at 49.
    host.leave(10);
    host.view.calls.clear();
    QCOMPARE(host.connect(), 0);
    QCOMPARE(host.view.calls, QStringList());
    QCOMPARE(host.view.memberCount, u"49"_qs);
}

// The endpoint cannot take the connection (a bad descriptor): the listener closes it; the host is
// unchanged.
void TestHostSession::aRequestThatCannotBeTakenChangesNothing() {
    HostFixture host;
    host.start();
    host.joinNew(u"A"_qs);
    host.view.calls.clear();
    // Slot 2 is the next to be given out, so its endpoint is the one made to fail. When the
    // failure is lifted, the connection below still gets slot 2, which shows that the failed
    // attempt did not use the number up.
    host.endpoints[2]->acceptResult = SocketError{10038, u"not a socket"_qs};
    QVERIFY(!host.session.connectionRequest(7));
    QCOMPARE(host.session.table().highSlot(), 1);
    QCOMPARE(host.session.table().memberCount(), 1);
    QCOMPARE(host.view.calls, QStringList());
    host.endpoints[2]->acceptResult.reset();
    QCOMPARE(host.connect(), 2);
}

void TestHostSession::messagesWaitForTheOneBeingHandled() {
    HostFixture host;
    host.start();
    host.joinNew(u"A"_qs);
    host.joinNew(u"B"_qs);
    host.joinNew(u"C"_qs);
    host.forget();
    // At A's line's first yield, B and C write.
    host.onYield = [&](int n) {
        // The hook acts at the first yield alone. The waiting lines yield too when their turn
        // comes, and without this condition they would add further lines again and again.
        if (n == 1) {
            host.chat(2, u"B>>2"_qs);
            host.chat(3, u"C>>3"_qs);
        }
    };
    host.chat(1, u"A>>1"_qs);
    const QStringList order = L({u"2500:A>>1", u"2500:B>>2", u"2500:C>>3"});
    QCOMPARE(host.take(1), order);
    QCOMPARE(host.take(2), order);
    QCOMPARE(host.take(3), order);
    QCOMPARE(host.view.log, L({u"A>>1", u"B>>2", u"C>>3"}));
    // No message was handled inside the handling of another. That is what gives the three slots
    // one common order: a nested relay of B's line would have reached slot 1 before slots 2 and 3
    // had A's.
    QCOMPARE(host.maxDepth, 1);
}

// A participant outwriting the room: at kMaxWaiting waiting lines its connection is not read;
// another's line goes before its backlog; reading resumes at kResumeWaiting or fewer; every slot
// sees one order.
void TestHostSession::aFloodersConnectionIsHeldWhileItsBacklogWaits() {
    HostFixture host;
    host.start();
    host.joinNew(u"A"_qs);
    host.joinNew(u"B"_qs);
    host.forget();
    host.onYield = [&](int n) {
        if (n == 1) {
            for (int i = 0; i < HostSession::kMaxWaiting; ++i) {
                host.chat(1, u"A>>%1"_qs.arg(i));
                // The hold sets in exactly with the line that fills the allowance, neither earlier
                // nor later. It belongs to one connection: B, whose line comes right after, is not
                // held.
                QCOMPARE(host.endpoints[1]->inputHeld, i + 1 == HostSession::kMaxWaiting);
            }
            host.chat(2, u"B>>typed"_qs);
            QVERIFY(!host.endpoints[2]->inputHeld);
        }
    };
    // Whether A's input is held while each of its lines goes out.
    QList<bool> heldWhileSent;
    // Watches slot 1, since the writer receives its own lines as well. The prefix test leaves out
    // B's line, so the list gets one entry per line of A, the starting one included.
    host.endpoints[1]->onSend = [&](const QByteArray& message) {
        if (message.startsWith(WireMessage::encode(MSG_CHAT, u"A>>"_qs))) {
            heldWhileSent << host.endpoints[1]->inputHeld;
        }
    };
    host.chat(1, u"A>>start"_qs);
    QVERIFY(!host.endpoints[1]->inputHeld);
    QStringList order = {u"2500:A>>start"_qs, u"2500:A>>0"_qs, u"2500:B>>typed"_qs};
    QList<bool> held = {false};
    for (int i = 0; i < HostSession::kMaxWaiting; ++i) {
        if (i > 0) {
            order << u"2500:A>>%1"_qs.arg(i);
        }
        held << (HostSession::kMaxWaiting - 1 - i > HostSession::kResumeWaiting);
    }
    QCOMPARE(host.take(1), order);
    QCOMPARE(host.take(2), order);
    QCOMPARE(heldWhileSent, held);
    QCOMPARE(host.maxDepth, 1);
}

void TestHostSession::ownLineWaitsForTheMessageBeingHandled() {
    HostFixture host;
    host.start(u"h"_qs);
    host.joinNew(u"A"_qs);
    host.joinNew(u"B"_qs);
    host.forget();
    host.onYield = [&](int n) {
        if (n == 1) {
            // The host's own line takes its place behind the message in progress, as a
            // participant's would. Sent at once, it would reach slot 1 before slot 2 had A's line,
            // and the two would show different orders.
            host.typeLine(u"mine"_qs);
        }
    };
    host.chat(1, u"A>>first"_qs);
    const QStringList order = L({u"2500:A>>first", u"2500:h>>mine"});
    QCOMPARE(host.take(1), order);
    QCOMPARE(host.take(2), order);
    QCOMPARE(host.view.log, L({u"A>>first", u"h>>mine"}));
}

// While the line waits behind A's, Enter again or more typing: it goes out once, and text typed
// after Enter stays.
void TestHostSession::ownLineIsTakenFromTheBoxAtItsEnter_data() {
    QTest::addColumn<bool>("enterAgain");
    QTest::addColumn<QString>("typedOn");
    QTest::newRow("Enter again") << true << QString();
    QTest::newRow("typing on") << false << u"next"_qs;
}

void TestHostSession::ownLineIsTakenFromTheBoxAtItsEnter() {
    QFETCH(bool, enterAgain);
    QFETCH(QString, typedOn);
    HostFixture host;
    host.start(u"h"_qs);
    host.joinNew(u"A"_qs);
    host.forget();
    host.onYield = [&](int n) {
        if (n != 1) {
            return;
        }
        host.typeLine(u"mine"_qs);
        // The text has left the box although the line itself is still waiting. A second Enter
        // therefore finds an empty box, and empty input is ignored.
        QCOMPARE(host.view.input, QString());
        if (enterAgain) {
            host.session.sendLine(host.view.input);
        }
        // Stands for typing that goes on while the line waits. If the box were emptied when the
        // line is sent and not at Enter, this text would be lost.
        host.view.input = typedOn;
    };
    host.chat(1, u"A>>first"_qs);
    QCOMPARE(host.take(1), L({u"2500:A>>first", u"2500:h>>mine"}));
    QCOMPARE(host.view.log, L({u"A>>first", u"h>>mine"}));
    QCOMPARE(host.view.input, typedOn);
}

void TestHostSession::joinStopsWhenItsConnectionEnds() {
    HostFixture host;
    host.start();
    host.joinNew(u"A"_qs);
    const int slot = host.connect();
    host.forget();
    host.onYield = [&](int n) {
        // The connection ends at the first yield of its own join, right after the host's name went
        // to it. The join must notice this when it goes on, or it would announce a name for a slot
        // nobody holds.
        if (n == 1) {
            host.leave(slot);
        }
    };
    host.join(slot, u"ghost"_qs);
    QCOMPARE(host.view.slotNames[slot], QString());
    QVERIFY(!host.view.placeButtons[slot]);
    QCOMPARE(host.take(1), L({u"2:"}));  // the leave, and never the name
    QVERIFY(host.session.table().slot(slot).closed());
}

void TestHostSession::lineSentJustBeforeLeavingIsStillRelayed() {
    HostFixture host;
    host.start();
    host.joinNew(u"A"_qs);
    host.joinNew(u"B"_qs);
    host.forget();
    host.onYield = [&](int n) {
        if (n == 1) {
            host.chat(2, u"B>>bye"_qs);  // waits for A's line...
            host.leave(2);               // ...while B's connection ends at once
        }
    };
    host.chat(1, u"A>>hi"_qs);
    // The leave is told at once while the line waits its turn, so the notice comes before the last
    // words. The line still goes out under B's handle, as no new connection has taken the slot.
    QCOMPARE(host.take(1), L({u"2500:A>>hi", u"2:", u"2500:B>>bye"}));
    QCOMPARE(host.view.log, L({u"A>>hi", u"B>>bye"}));
}

void TestHostSession::messageFromAReplacedConnectionIsDropped() {
    HostFixture host;
    host.start();
    host.joinNew(u"A"_qs);
    host.joinNew(u"B"_qs);
    host.forget();
    host.onYield = [&](int n) {
        if (n == 1) {
            host.join(2, u"B-again"_qs);  // waits...
            host.leave(2);
            QCOMPARE(host.connect(), 2);  // ...and slot 2 has a new connection before it runs
        }
    };
    host.chat(1, u"A>>hi"_qs);
    QCOMPARE(host.view.slotNames[2], QString());
    // The waiting join belonged to the connection that left. Run now, it would give the slot's new
    // holder a name it did not ask for and send it a list of names.
    QCOMPARE(host.take(2), L({}));
}

void TestHostSession::lineFromAReplacedConnectionIsDropped() {
    HostFixture host;
    host.start();
    host.joinNew(u"A"_qs);
    host.joinNew(u"B"_qs);
    host.forget();
    host.onYield = [&](int n) {
        if (n == 1) {
            host.chat(2, u"B>>old"_qs);  // waits for A's line...
            host.leave(2);
            QCOMPARE(host.connect(), 2);  // ...while slot 2 changes hands
            // Joining under the same handle is the point of this test. The old line would pass the
            // check of the handle, so it has to be dropped because it came from a different
            // connection.
            host.join(2, u"B"_qs);        // under the same handle, also waiting
        }
    };
    host.chat(1, u"A>>hi"_qs);
    QCOMPARE(host.take(1), L({u"2500:A>>hi", u"2:", u"1000:B"}));
    QCOMPARE(host.view.log, L({u"A>>hi"}));
    QCOMPARE(host.view.sounds, 1);
}

// A slot's new connection does not inherit the old handle: writing under the old name before
// joining reaches nobody.
void TestHostSession::aReusedSlotSpeaksOnlyUnderItsOwnJoin() {
    HostFixture host;
    QVERIFY(aNewcomerInTheMiddleSlot(host));
    // Slot 2 is held but has not joined, and B's handle from its last holder must no longer count
    // there. The second half repeats the attempt after the join as D, when a handle exists but is
    // another one.
    host.chat(2, u"B>>not me"_qs);
    for (int slot : {1, 2, 3}) {
        QCOMPARE(host.take(slot), QStringList());
    }
    QCOMPARE(host.view.log, QStringList());
    QCOMPARE(host.view.sounds, 0);

    host.join(2, u"D"_qs);
    host.forget();
    host.chat(2, u"B>>still not me"_qs);
    host.chat(2, u"D>>me"_qs);
    for (int slot : {1, 2, 3}) {
        QCOMPARE(host.take(slot), L({u"2500:D>>me"}));
    }
    QCOMPARE(host.view.log, L({u"D>>me"}));
}

// A yield handler accepts a newcomer into a new slot: running loops do not reach it, so nothing
// precedes its join's replies.
void TestHostSession::loopBoundIsFixedWhenTheLoopStarts_data() {
    QTest::addColumn<QString>("loop");
    QTest::newRow("relay") << u"relay"_qs;
    QTest::newRow("own line") << u"own line"_qs;
    QTest::newRow("leave notice") << u"leave notice"_qs;
}

void TestHostSession::loopBoundIsFixedWhenTheLoopStarts() {
    QFETCH(QString, loop);
    HostFixture host;
    host.start(u"h"_qs);
    host.joinNew(u"A"_qs);
    host.joinNew(u"B"_qs);
    host.joinNew(u"C"_qs);
    host.forget();
    int newcomer = 0;
    host.onYield = [&](int n) {
        if (n == 1) {
            newcomer = host.connect();
            // In the leave case slot 3 has just been freed and is given out first, so a second
            // connection is made to get slot 4. With slots 1 to 3 held, the first connection
            // already gives 4.
            if (newcomer == 3) {
                newcomer = host.connect();  // the slot that was left goes first
            }
        }
    };
    if (loop == u"relay"_qs) {
        host.chat(1, u"A>>hi"_qs);
    } else if (loop == u"own line"_qs) {
        host.typeLine(u"hi"_qs);
    } else {
        host.leave(3);
    }
    QCOMPARE(newcomer, 4);
    QCOMPARE(host.take(4), QStringList());
    host.onYield = nullptr;
    host.join(4, u"D"_qs);
    // Now that slot 4 joins, the host's name must be the first thing it ever gets. value(0) gives
    // an empty string if nothing came, so the comparison fails instead of the program stopping on
    // an index out of range.
    QCOMPARE(host.take(4).value(0), u"1500:h"_qs);
}

void TestHostSession::disconnectAllDuringASendEndsIt_data() {
    QTest::addColumn<QString>("loop");
    QTest::addColumn<bool>("reconnect");
    for (const QString& loop : {u"leave"_qs, u"relay"_qs, u"own line"_qs}) {
        QTest::addRow("%s, nobody back", qPrintable(loop)) << loop << false;
        QTest::addRow("%s, two connect again", qPrintable(loop)) << loop << true;
    }
}

// Slot 2 leaves (or a line goes out) and, at the yield after slot 1 got it, everybody is
// disconnected. The loop must end there: going on to the old bound would send on a free slot, and
// after a restart a newcomer in slot 2 would get a message from a room it never joined.
void TestHostSession::disconnectAllDuringASendEndsIt() {
    QFETCH(QString, loop);
    QFETCH(bool, reconnect);
    HostFixture host;
    host.start(u"h"_qs);
    host.joinNew(u"A"_qs);
    host.joinNew(u"B"_qs);
    host.forget();
    QStringList unheld;  // sends on a slot that nobody held at that moment
    for (int n = 1; n <= 2; ++n) {
        // n is captured by value because the function outlives its turn of the loop; the rest is
        // captured by reference. The slot is looked up at the moment of sending, so the 3000s
        // count as proper sends as long as the slots are still held.
        host.endpoints[n]->onSend = [&, n](const QByteArray& message) {
            if (!host.session.table().slot(n).occupied()) {
                unheld << QStringLiteral("%1:%2").arg(n).arg(QString::fromLatin1(message.toHex()));
            }
        };
    }
    host.onYield = [&](int n) {
        if (n == 1) {
            host.view.answer = true;
            host.session.disconnectAllClicked();
            if (reconnect) {
                host.start(u"h"_qs);
                host.connect();
                host.connect();
            }
            // Drops what was sent up to this point, the 3000s included. Whatever slot 2 has
            // afterwards can come only from the interrupted loop going on.
            host.endpoints[1]->messages.clear();
            host.endpoints[2]->messages.clear();
        }
    };
    if (loop == u"leave"_qs) {
        host.leave(2);
    } else if (loop == u"relay"_qs) {
        host.chat(1, u"A>>hi"_qs);
    } else {
        host.typeLine(u"hi"_qs);
    }
    // The two cases need different evidence. With nobody back, a stray send shows up as one on an
    // unheld slot. With two new connections slot 2 is held again and that test is blind, so its
    // messages are checked instead.
    QCOMPARE(reconnect ? host.take(2) : unheld, QStringList());
}

void TestHostSession::hostIgnoresCodesItDoesNotHandle() {
    HostFixture host;
    host.start();
    host.joinNew(u"A"_qs);
    host.forget();
    host.view.calls.clear();
    // 1 and 50 are slot numbers, 1500 and 3000 are codes the host itself sends, and 999 and 2501
    // lie next to the handled 1000 and 2500. The text is a proper line under A's joined handle, so
    // the code alone can be the reason for ignoring it.
    for (int code : {1, 50, 1500, 3000, 0, -1, 999, 2501}) {
        host.session.messageArrived(1, {static_cast<MessageCode>(code), "A>>x"});
    }
    QCOMPARE(host.view.calls, QStringList());
    QCOMPARE(host.take(1), QStringList());
}

void TestHostSession::startServer_data() {
    QTest::addColumn<QString>("handle");
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("listenError");  // 0: the listen succeeds
    QTest::addColumn<bool>("started");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("ownName");
    QTest::addColumn<QString>("status");

    const QString before = u"before"_qs;
    QTest::newRow("both empty") << QString() << QString() << 0 << false
                                << L({u"ハンドルネームを入力してください"}) << QString() << before;
    QTest::newRow("port empty") << u"h"_qs << QString() << 0 << false
                                << L({u"ポート番号を入力してください"}) << QString() << before;
    QTest::newRow("port abc") << u"h"_qs << u"abc"_qs << 0 << false
                              << L({u"ポート番号は数字で入力してください。"}) << QString()
                              << before;
    QTest::newRow("port in use") << u"h"_qs << u"8080"_qs << 10048 << false
                                 << L({u"ポート8080は使用されています。"}) << QString() << before;
    QTest::newRow("blanks around") << u"h"_qs << u" 8080 "_qs << 0 << true << L({}) << u"h"_qs
                                   << u"ポート 8080 を監視中..."_qs;
    // The text passes as a number, so there is no message about digits, but it is far above 65535,
    // the highest port. The result matches that of a listen failing for another reason: the view
    // shows the name, nothing starts and no message appears.
    QTest::newRow("eleven nines") << u"h"_qs << u"99999999999"_qs << 0 << false << L({}) << u"h"_qs
                                  << before;
    QTest::newRow("other listen failure")
        << u"h"_qs << u"80"_qs << 10013 << false << L({}) << u"h"_qs << before;
    // Blanks count as a handle, as only an empty text is refused. It is kept as typed and not
    // trimmed.
    QTest::newRow("blank handle") << u"   "_qs << u"8080"_qs << 0 << true << L({}) << u"   "_qs
                                  << u"ポート8080を監視中..."_qs;
}

void TestHostSession::startServer() {
    QFETCH(QString, handle);
    QFETCH(QString, port);
    QFETCH(int, listenError);
    QFETCH(bool, started);
    QFETCH(QStringList, messages);
    QFETCH(QString, ownName);
    QFETCH(QString, status);

    HostFixture host;
    host.view.status = u"before"_qs;
    if (listenError != 0) {
        host.listener->listenResult = SocketError{listenError, u"failed"_qs};
    }
    QCOMPARE(host.session.startServer(handle, port), started);
    QCOMPARE(host.view.messages, messages);
    QCOMPARE(host.view.ownName, ownName);
    QCOMPARE(host.view.status, status);
    QCOMPARE(host.listener->listening, started);
    // With either field empty, the one message is all that happens. The checks below do not apply
    // then, because startServer() stops before it gets as far as the handle.
    if (handle.isEmpty() || port.isEmpty()) {
        QCOMPARE(host.view.calls.size(), 1);  // the message alone
        return;
    }
    // The session has the handle even where the start fails later, as with the port abc. The
    // view's own name is a separate matter: for that row, and for a port in use, it stays empty.
    QCOMPARE(host.session.ownHandle(), handle);
    QCOMPARE(host.view.startItem, !started);
    // Even after a successful start there is nobody to disconnect. The item comes on with the
    // first connection.
    QVERIFY(!host.view.disconnectItem);
    if (started) {
        QCOMPARE(host.listener->localPort, 8080);
    }
    // The network hears of the host only once it listens.
    QCOMPARE(host.published->calls,
             started ? QStringList{u"publish %1 8080 50"_qs.arg(handle)} : QStringList{});
}

void TestHostSession::startServerInUseMessage() {
    // The message repeats the port as typed, blanks too.
    HostFixture host;
    host.listener->listenResult = SocketError{10048, u"in use"_qs};
    QVERIFY(!host.session.startServer(u"h"_qs, u" 80 "_qs));
    QCOMPARE(host.view.messages, L({u"ポート 80 は使用されています。"}));
}

void TestHostSession::addressDetailFollowsTheListening_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("detail");

    const QString listened = u"待ち受けているアドレス: 192.0.2.7, 127.0.0.1"_qs;
    QTest::newRow("listening") << L({u"start"}) << listened;
    // "in use" is not an action of its own: it prepares the listener so that the start after it
    // fails. The order of the two steps matters.
    QTest::newRow("port in use") << L({u"in use", u"start"}) << QString();
    QTest::newRow("port not a number") << L({u"start abc"}) << QString();
    QTest::newRow("everybody disconnected") << L({u"start", u"disconnect all"}) << QString();
    QTest::newRow("listening failed") << L({u"start", u"listener error"}) << QString();
    QTest::newRow("listening again") << L({u"start", u"disconnect all", u"start"}) << listened;
}

// The address box lists every address taking connections exactly while the host listens.
void TestHostSession::addressDetailFollowsTheListening() {
    QFETCH(QStringList, steps);
    QFETCH(QString, detail);

    HostFixture host;
    // Runs the steps in order on one host, so a row can tell a whole history. A step that matches
    // none of the names does nothing and gives no error, so a misspelled one would go unnoticed
    // here.
    for (const QString& step : steps) {
        if (step == u"start") {
            host.session.startServer(u"h"_qs, u"8080"_qs);
        } else if (step == u"start abc") {
            host.session.startServer(u"h"_qs, u"abc"_qs);
        } else if (step == u"in use") {
            host.listener->listenResult = SocketError{10048, u"in use"_qs};
        } else if (step == u"disconnect all") {
            host.session.disconnectAllClicked();
        } else if (step == u"listener error") {
            host.session.listenerError({10050, u"network"_qs});
        }
    }
    QCOMPARE(host.view.addressDetail, detail);
}

QTEST_GUILESS_MAIN(TestHostSession)
#include "tst_hostsession.moc"
