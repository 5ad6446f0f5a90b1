// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include "burstpeer.h"
#include "cp932.h"
#include "eventlooppeer.h"
#include "livehost.h"
#include "tcpendpoint.h"
#include "wiremessage.h"

using namespace kamiro;
using namespace kamiro::test;

namespace {

// Gives the exact bytes a line has on the wire, so the tests can join several lines and compare
// them, order included, with what a peer received.
QByteArray msg(MessageCode code, const QString& text = QString()) {
    return WireMessage::encode(code, text);
}

// A raw participant, connected.
std::unique_ptr<EventLoopPeer> connectPeer(quint16 port) {
    auto peer = std::make_unique<EventLoopPeer>();
    // A failed connection gives a null pointer, which the caller has to check. No join line is
    // sent here, so a test can choose what the first write holds.
    return peer->connectTo(port) ? std::move(peer) : nullptr;
}

}  // namespace

// Runs a host and raw socket peers against each other over real TCP connections and compares the
// bytes that arrive. Sockets progress only while the event loop runs, so results are awaited with
// a time limit before the view or the slot table is checked.
class TestHostLoopback : public QObject {
    Q_OBJECT

  private slots:
    void joinChatAndLeave();
    void joinAndLineInOneWrite();
    void longLineInManySegments();
    void fiftyFirstConnectionIsClosed();
    void oversizeLineEndsTheParticipant();
    void participantThatStopsReadingIsEndedAndOthersGetEverything();
    void disconnectAllReachesEveryoneThenCloses();
    void portInUse();
};

void TestHostLoopback::joinChatAndLeave() {
    LiveHost host;
    QVERIFY(host.start(u"太郎"_qs));
    auto a = host.join(u"A"_qs);
    // The host's name line is given as raw bytes, so this part of the expectation doesn't depend
    // on the encoder. A newcomer gets that line first, then the joins of everyone present, its own
    // last.
    QVERIFY(a && a->waitFor(QByteArray::fromHex("DC0591BE9859") + msg(MSG_JOIN, u"A"_qs)));
    auto b = host.join(u"びー"_qs);
    QVERIFY(b && b->waitFor(QByteArray::fromHex("DC0591BE9859") + msg(MSG_JOIN, u"A"_qs) +
                            msg(MSG_JOIN, u"びー"_qs)));
    QVERIFY(a->waitFor(msg(MSG_JOIN, u"びー"_qs)));

    b->sendBytes(msg(MSG_CHAT, u"びー>>こんにちは"_qs));
    QVERIFY(a->waitFor(msg(MSG_CHAT, u"びー>>こんにちは"_qs)));
    QVERIFY(b->waitFor(msg(MSG_CHAT, u"びー>>こんにちは"_qs)));
    QCOMPARE(host.view.log, QStringList{u"びー>>こんにちは"_qs});

    a->close();
    // A leave is just the slot number in two bytes, low byte first: A had slot 1, hence 01 00.
    QVERIFY(b->waitFor(QByteArray::fromHex("0100")));
    QCOMPARE(host.view.status, u"Aが切断しました"_qs);
    QCOMPARE(host.view.memberCount, u"1"_qs);
}

void TestHostLoopback::joinAndLineInOneWrite() {
    LiveHost host;
    QVERIFY(host.start());
    auto a = connectPeer(host.port);
    QVERIFY(a);
    // A connection counts as a member before its join line arrives, so the count is already 1
    // here.
    QVERIFY(QTest::qWaitFor([&] { return host.session.table().memberCount() == 1; }, 5000));
    a->sendBytes(msg(MSG_JOIN, u"A"_qs) + msg(MSG_CHAT, u"A>>one"_qs) +
                 msg(MSG_CHAT, u"A>>two"_qs));
    QVERIFY(a->waitFor(msg(MSG_HOST_NAME, u"host"_qs) + msg(MSG_JOIN, u"A"_qs) +
                       msg(MSG_CHAT, u"A>>one"_qs) + msg(MSG_CHAT, u"A>>two"_qs)));
    QCOMPARE(host.view.log, QStringList({u"A>>one"_qs, u"A>>two"_qs}));
}

void TestHostLoopback::longLineInManySegments() {
    LiveHost host;
    QVERIFY(host.start());
    auto a = host.join(u"A"_qs);
    QVERIFY(a && a->waitFor(msg(MSG_HOST_NAME, u"host"_qs) + msg(MSG_JOIN, u"A"_qs)));
    // The input box's longest line, all two-byte characters.
    const QString line = u"A>>"_qs + QString(32767, u'あ');
    const QByteArray bytes = msg(MSG_CHAT, line);
    // Two code bytes and "A>>" put the first two-byte character at offset 5, so characters start
    // at odd offsets and each cut, at a multiple of 1000, splits one. The host has to put 65539
    // bytes back together from 66 writes.
    for (qsizetype at = 0; at < bytes.size(); at += 1000) {
        a->sendBytes(bytes.mid(at, 1000));
    }
    QVERIFY(a->waitFor(bytes));
    QCOMPARE(host.view.log, QStringList{line});
}

void TestHostLoopback::fiftyFirstConnectionIsClosed() {
    LiveHost host;
    QVERIFY(host.start());
    std::vector<std::unique_ptr<EventLoopPeer>> peers;
    for (int i = 0; i < kSlotCount; ++i) {
        peers.push_back(connectPeer(host.port));
    }
    // All slots must be taken before the extra peer connects. A peer that failed to connect is
    // null and keeps the count below 50, so the test ends here before peers.back() is used.
    QVERIFY(QTest::qWaitFor([&] { return host.session.table().memberCount() == 50; }, 10000));
    EventLoopPeer extra;
    // Connecting still succeeds with the slots full; the refusal shows only as a disconnect
    // afterwards.
    QVERIFY(extra.connectTo(host.port));
    QVERIFY(QTest::qWaitFor([&] { return extra.disconnected(); }, 5000));
    QCOMPARE(host.view.memberCount, u"50"_qs);
    QCOMPARE(peers.back()->socket.state(), QAbstractSocket::ConnectedState);
}

void TestHostLoopback::oversizeLineEndsTheParticipant() {
    LiveHost host;
    QVERIFY(host.start());
    auto a = host.join(u"A"_qs);
    QVERIFY(a && a->waitFor(msg(MSG_HOST_NAME, u"host"_qs) + msg(MSG_JOIN, u"A"_qs)));
    BurstPeer flood(host.port,
                    QByteArray::fromHex("C409") + QByteArray(Framer::kMaxTextBytes + 10, 'x'));
    QVERIFY(a->waitFor(QByteArray::fromHex("0200")));
    // The flooding peer never sent a join, so the status has no name before its text.
    QCOMPARE(host.view.status, u"が切断しました"_qs);
    QVERIFY(host.view.log.isEmpty());
    QVERIFY(QTest::qWaitFor([&] { return flood.ended(); }, 10000));
}

void TestHostLoopback::participantThatStopsReadingIsEndedAndOthersGetEverything() {
    LiveHost host;
    QVERIFY(host.start(u"h"_qs));
    auto reader = host.join(u"R"_qs);
    QVERIFY(reader && reader->waitFor(msg(MSG_HOST_NAME, u"h"_qs) + msg(MSG_JOIN, u"R"_qs)));
    auto stalled = host.join(u"S"_qs);
    QVERIFY(stalled && reader->waitFor(msg(MSG_JOIN, u"S"_qs)));
    stalled->socket.setReadBufferSize(1024);  // it takes no more than this off the line

    const QString text(30000, u'x');
    const QByteArray line = msg(MSG_CHAT, u"h>>"_qs + text);
    constexpr int kLines = 1000;  // 30 MB: well past what a peer may leave unread
    for (int i = 0; i < kLines; ++i) {
        host.view.input = text;
        host.session.sendLine(text);
    }
    QVERIFY(QTest::qWaitFor([&] { return host.view.status == u"Sが切断しました"_qs; }, 10000));
    // A line is 2 + 3 + 30000 = 30005 bytes, so the reader is due 30005000 bytes of chat and the
    // two bytes of the leave.
    QVERIFY(QTest::qWaitFor([&] { return reader->received().size() >= kLines * line.size() + 2; },
                            20000));
    // The leave may fall between any two lines, so the stream is split into messages and counted,
    // not compared as a whole. What finish() returns is added to what feed() gave.
    Framer framer(participantKnowsCode);
    QList<WireMessage> received = framer.feed(reader->received(), 0);
    received += framer.finish();
    QCOMPARE(received.size(), kLines + 1);  // every line, and the leave of slot 2
    const WireMessage expected{MSG_CHAT, line.mid(2)};
    QCOMPARE(std::count(received.cbegin(), received.cend(), expected), kLines);
    QCOMPARE(host.view.log.size(), kLines);
}

void TestHostLoopback::disconnectAllReachesEveryoneThenCloses() {
    LiveHost host;
    QVERIFY(host.start());
    auto a = host.join(u"A"_qs);
    QVERIFY(a && a->waitFor(msg(MSG_HOST_NAME, u"host"_qs) + msg(MSG_JOIN, u"A"_qs)));
    auto b = host.join(u"B"_qs);
    QVERIFY(b && b->waitFor(msg(MSG_HOST_NAME, u"host"_qs) + msg(MSG_JOIN, u"A"_qs) +
                            msg(MSG_JOIN, u"B"_qs)));
    // A successful wait takes the matched bytes out of received(). Without this one, B's join
    // would still be there in the exact comparison below.
    QVERIFY(a->waitFor(msg(MSG_JOIN, u"B"_qs)));
    host.session.disconnectAllClicked();
    for (EventLoopPeer* peer : {a.get(), b.get()}) {
        QVERIFY(QTest::qWaitFor([&] { return peer->disconnected(); }, 5000));
        QCOMPARE(peer->received(), QByteArray::fromHex("B80B"));
    }
    EventLoopPeer late;
    QVERIFY(!late.connectTo(host.port));  // nobody listens any more
    QVERIFY(host.start());                // the port is free to listen on again
    QVERIFY(host.join(u"C"_qs));
    // C gets slot 1 again, so the earlier participants' slots were freed.
    QCOMPARE(host.session.table().highSlot(), 1);
}

void TestHostLoopback::portInUse() {
    QTcpServer holder;
    // Port 0 lets the system pick a free port, and holder keeps it taken until the test ends.
    QVERIFY(holder.listen(QHostAddress::AnyIPv4, 0));
    LiveHost host;
    const QString port = QString::number(holder.serverPort());
    QVERIFY(!host.session.startServer(u"h"_qs, port));
    QCOMPARE(host.view.messages, QStringList{u"ポート"_qs + port + u"は使用されています。"_qs});
    QVERIFY(host.view.startItem);
    QCOMPARE(host.view.ownName, QString());
}

QTEST_GUILESS_MAIN(TestHostLoopback)
#include "tst_hostloopback.moc"
