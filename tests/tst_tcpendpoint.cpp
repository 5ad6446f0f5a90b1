// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include <sys/ioctl.h>
#include <sys/socket.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <functional>

#include "burstpeer.h"
#include "cp932.h"
#include "framer.h"
#include "reservedport.h"
#include "tcpendpoint.h"
#include "tcplistener.h"

using namespace kamiro;
using kamiro::test::BurstPeer;
using kamiro::test::ReservedPort;

namespace {

// Records every event as text. A test may act on an event while it is raised, as a yielding handler
// does.
class Recorder final : public ListenerEvents, public EndpointEvents {
  public:
    // The listener's requests are recorded as endpoint 0's.
    bool connectionRequest(qintptr requestId) override {
        events << QStringLiteral("request@0");
        return onRequest && onRequest(requestId);
    }
    void listenerError(const SocketError& error) override {
        events << QStringLiteral("listener error %1").arg(error.number);
    }
    void connected(int index) override { events << QStringLiteral("connected@%1").arg(index); }
    void messageArrived(int index, const WireMessage& message) override {
        const QString event = QStringLiteral("%1:%2@%3")
                                  .arg(message.code)
                                  .arg(Cp932::decode(message.text))
                                  .arg(index);
        events << event;
        if (onMessage) {
            onMessage(event);
        }
    }
    void peerClosed(int index) override { events << QStringLiteral("closed@%1").arg(index); }
    void socketError(int index, const SocketError& error) override {
        events << QStringLiteral("error %1@%2").arg(error.number).arg(index);
        lastError = error;
    }

    QStringList events;
    SocketError lastError;
    std::function<bool(qintptr)> onRequest;  // true when it took the request
    std::function<void(const QString&)> onMessage;
};

// A listener whose requests endpoint 1 accepts, as the host does.
struct Pair {
    Recorder events;
    TcpListener listener{events};
    TcpEndpoint slot;
    ReservedPort port;

    explicit Pair(Framer::KnowsCode knowsCode = hostKnowsCode) : slot(1, events, knowsCode) {
        events.onRequest = [this](qintptr id) { return !slot.accept(id).has_value(); };
        QVERIFY(!listener.setLocalPort(port.number()));
        QVERIFY(!listener.listen());
    }

    // A raw peer, connected and accepted.
    std::unique_ptr<QTcpSocket> peer() {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress::LocalHost, port.number());
        if (!socket->waitForConnected(5000)) {
            return nullptr;
        }
        if (!QTest::qWaitFor([this] { return events.events.contains(u"request@0"_qs); }, 5000)) {
            return nullptr;  // the listener never heard of it
        }
        events.events.clear();
        return socket;
    }

    // Endpoint 1's socket, to see what Qt holds for it.
    QTcpSocket* slotSocket() const { return slot.findChild<QTcpSocket*>(); }

    // Bytes for endpoint 1 still in the kernel, unseen by Qt.
    int inKernel() const {
        int unread = 0;
        ::ioctl(static_cast<int>(slotSocket()->socketDescriptor()), FIONREAD, &unread);
        return unread;
    }

    // Waits, without the event loop, until the kernel holds this much for endpoint 1.
    bool waitInKernel(int bytes) const {
        QElapsedTimer waited;
        waited.start();
        while (inKernel() < bytes) {
            if (waited.hasExpired(5000)) {
                return false;
            }
            QThread::usleep(200);
        }
        return true;
    }
};

// While alive, Qt ignores the socket's incoming bytes, as a busy loop serving the quiet timer first
// does.
class ReadingPaused {
  public:
    explicit ReadingPaused(QTcpSocket* socket) {
        for (auto* notifier : socket->findChildren<QSocketNotifier*>()) {
            if (notifier->type() == QSocketNotifier::Read && notifier->isEnabled()) {
                notifier->setEnabled(false);
                paused_ << notifier;
            }
        }
    }
    ~ReadingPaused() {
        for (auto* notifier : paused_) {
            notifier->setEnabled(true);
        }
    }
    bool paused() const { return !paused_.isEmpty(); }

  private:
    QList<QSocketNotifier*> paused_;
};

// Writes all the peer has queued, without the event loop.
bool writeOut(QTcpSocket& peer) {
    while (peer.bytesToWrite() > 0) {
        if (!peer.waitForBytesWritten(5000)) {
            return false;
        }
    }
    return true;
}

// Runs pending events, as a yield does, until condition holds or a second passes. Unlike
// QTest::qWait it leaves deferred deletions alone.
bool yieldUntil(const std::function<bool()>& condition) {
    QTimer wake;  // so that a wait for more events ends in time
    wake.start(5);
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.hasExpired(1000)) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Runs pending events for ms, as a long handler's yields do.
void yieldFor(int ms) {
    QTimer wake;
    wake.start(5);
    QElapsedTimer waited;
    waited.start();
    while (!waited.hasExpired(ms)) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

}  // namespace

class TestTcpEndpoint : public QObject {
    Q_OBJECT

  private slots:
    void listenOnAPortInUseFailsWith10048();
    void listenTwiceFails();
    void portOutsideTheRangeIsRefused_data();
    void portOutsideTheRangeIsRefused();
    void localIPIsDottedIPv4();
    void oneEventPerMessageInOneWrite();
    void outputWaitsForTheNextPassOrAFlush();
    void codeAndTextInSeparateWrites();
    void lastLineArrivesBeforeThePeersClose();
    void resetIsAClose();
    void refusedRequestIsClosedAtOnce();
    void connectToAClosedPortRaisesAnError();
    void connectAndSendExactBytes();
    void ownCloseRaisesNothingAndDeliversWhatWasQueued();
    void bytesBufferedDuringAYieldAreTakenAfterIt();
    void quietTimerTakesBufferedBytesFirst();
    void quietTimeWaitsForBytesInTheKernel();
    void everythingThatCameIsTakenInOnePass();
    void eventsDuringAYieldWaitUntilItEnds();
    void closeDropsWhatWaitsInTheInbox();
    void peerThatStopsReadingIsGivenUp();
    void peerThatReadsIsKeptPastTheBound();
    void oversizeTextEndsTheConnection();
    void floodWaitsInThePeersKernelWhileNotTaken_data();
    void floodWaitsInThePeersKernelWhileNotTaken();
};

void TestTcpEndpoint::listenOnAPortInUseFailsWith10048() {
    QTcpServer holder;
    QVERIFY(holder.listen(QHostAddress::AnyIPv4, 0));
    Recorder events;
    TcpListener listener(events);
    QVERIFY(!listener.setLocalPort(holder.serverPort()));
    const auto error = listener.listen();
    QVERIFY(error);
    QCOMPARE(error->number, 10048);
    QVERIFY(!error->description.isEmpty());
}

void TestTcpEndpoint::listenTwiceFails() {
    Recorder events;
    TcpListener listener(events);
    const ReservedPort port;
    QVERIFY(!listener.setLocalPort(port.number()));
    QVERIFY(!listener.listen());
    const auto error = listener.listen();
    QVERIFY(error);
    QVERIFY(error->number != 10048);
    listener.close();
    QVERIFY(!listener.listen());  // closing makes it usable again
}

void TestTcpEndpoint::portOutsideTheRangeIsRefused_data() {
    QTest::addColumn<int>("port");
    QTest::newRow("zero") << 0;
    QTest::newRow("negative") << -1;
    QTest::newRow("above 65535") << 70000;
}

void TestTcpEndpoint::portOutsideTheRangeIsRefused() {
    QFETCH(int, port);
    Recorder events;
    TcpListener listener(events);
    TcpEndpoint endpoint(0, events, hostKnowsCode);
    const auto local = listener.setLocalPort(port);
    QVERIFY(local && local->number == SocketError::kInvalidValue);
    const auto remote = endpoint.setRemotePort(port);
    QVERIFY(remote && remote->number == SocketError::kInvalidValue);
}

void TestTcpEndpoint::localIPIsDottedIPv4() {
    Recorder events;
    TcpEndpoint endpoint(0, events, hostKnowsCode);
    QHostAddress address;
    QVERIFY(address.setAddress(endpoint.localIP()));
    QCOMPARE(address.protocol(), QAbstractSocket::IPv4Protocol);
}

void TestTcpEndpoint::oneEventPerMessageInOneWrite() {
    Pair pair;
    auto peer = pair.peer();
    QVERIFY(peer);
    peer->write(QByteArray::fromHex("E803616263C409616263") + QByteArray(">>hi") +
                QByteArray::fromHex("C409616263") + QByteArray(">>2"));
    QTRY_COMPARE(pair.events.events,
                 QStringList({u"1000:abc@1"_qs, u"2500:abc>>hi@1"_qs, u"2500:abc>>2@1"_qs}));
}

void TestTcpEndpoint::codeAndTextInSeparateWrites() {
    Pair pair;
    auto peer = pair.peer();
    QVERIFY(peer);
    peer->write(QByteArray::fromHex("C409"));
    peer->flush();
    // The pause is five times the text's quiet time and a sixth of a code's wait for its text.
    QTest::qWait(int(Framer::kCodeQuietMs) / 6);
    peer->write(QByteArray::fromHex("91BE9859") + QByteArray(">>x"));
    QTRY_COMPARE(pair.events.events, QStringList({u"2500:太郎>>x@1"_qs}));
}

void TestTcpEndpoint::lastLineArrivesBeforeThePeersClose() {
    Pair pair;
    auto peer = pair.peer();
    QVERIFY(peer);
    peer->write(QByteArray::fromHex("C409") + QByteArray("a>>bye"));
    peer->disconnectFromHost();
    QTRY_COMPARE(pair.events.events, QStringList({u"2500:a>>bye@1"_qs, u"closed@1"_qs}));
}

void TestTcpEndpoint::resetIsAClose() {
    Pair pair;
    auto peer = pair.peer();
    QVERIFY(peer);
    const linger abortive{1, 0};
    QCOMPARE(::setsockopt(static_cast<int>(peer->socketDescriptor()), SOL_SOCKET, SO_LINGER,
                          &abortive, sizeof abortive),
             0);
    peer->abort();
    QTRY_COMPARE(pair.events.events, QStringList({u"closed@1"_qs}));
}

void TestTcpEndpoint::refusedRequestIsClosedAtOnce() {
    Pair pair;
    pair.events.onRequest = nullptr;
    QTcpSocket peer;
    peer.connectToHost(QHostAddress::LocalHost, pair.port.number());
    QVERIFY(peer.waitForConnected(5000));
    QTRY_COMPARE(peer.state(), QAbstractSocket::UnconnectedState);
    QCOMPARE(pair.events.events, QStringList({u"request@0"_qs}));
}

void TestTcpEndpoint::connectToAClosedPortRaisesAnError() {
    Recorder events;
    TcpEndpoint endpoint(0, events, participantKnowsCode);
    QVERIFY(!endpoint.setRemoteHost(u"127.0.0.1"_qs));
    const ReservedPort closed;  // bound, never listening
    QVERIFY(!endpoint.setRemotePort(closed.number()));
    QVERIFY(!endpoint.connect());
    QVERIFY(!endpoint.send(MSG_JOIN, u"early"_qs));  // not connected yet
    QTRY_COMPARE(events.events, QStringList({u"error 10061@0"_qs}));
    QVERIFY(!events.lastError.description.isEmpty());
}

void TestTcpEndpoint::connectAndSendExactBytes() {
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    Recorder events;
    TcpEndpoint endpoint(0, events, participantKnowsCode);
    QVERIFY(!endpoint.setRemoteHost(u"127.0.0.1"_qs));
    QVERIFY(!endpoint.setRemotePort(server.serverPort()));
    QVERIFY(!endpoint.connect());
    QTRY_COMPARE(events.events, QStringList({u"connected@0"_qs}));
    QTRY_VERIFY(server.hasPendingConnections());
    std::unique_ptr<QTcpSocket> peer(server.nextPendingConnection());
    QVERIFY(endpoint.send(MSG_JOIN, u"太郎"_qs));
    QVERIFY(endpoint.send(MSG_CHAT, u"太郎>>a\tb"_qs));
    QByteArray got;
    QTRY_VERIFY((got += peer->readAll()).size() >= 6 + 10);
    QCOMPARE(got.toHex(' '), QByteArray::fromHex("E80391BE9859C40991BE98593E3E6162").toHex(' '));
    // the participant side takes the host's codes
    peer->write(QByteArray::fromHex("DC0568E8030700B80B"));
    QTRY_COMPARE(events.events, QStringList({u"connected@0"_qs, u"1500:h@0"_qs, u"1000:@0"_qs,
                                             u"7:@0"_qs, u"3000:@0"_qs}));
}

// Sent messages queue and leave together: at the loop's next pass, or when the yield writes them
// before it looks.
void TestTcpEndpoint::outputWaitsForTheNextPassOrAFlush() {
    Pair pair;
    auto peer = pair.peer();
    QVERIFY(peer);
    QVERIFY(pair.slot.send(MSG_JOIN, u"a"_qs));
    QVERIFY(pair.slot.send(MSG_JOIN, u"b"_qs));
    QVERIFY(pair.slot.send(MSG_ALL_CLOSED));
    QVERIFY(!peer->waitForReadyRead(50));  // nothing has run that would write
    pair.slot.writeQueued();
    QByteArray got;
    while (got.size() < 8 && peer->waitForReadyRead(1000)) {
        got += peer->readAll();
    }
    QCOMPARE(got, QByteArray::fromHex("E80361E80362B80B"));
}

void TestTcpEndpoint::ownCloseRaisesNothingAndDeliversWhatWasQueued() {
    Pair pair;
    auto peer = pair.peer();
    QVERIFY(peer);
    QVERIFY(pair.slot.send(MSG_ALL_CLOSED));
    pair.slot.close();
    QVERIFY(!pair.slot.send(MSG_CHAT, u"late"_qs));
    QByteArray got;
    QTRY_COMPARE_WITH_TIMEOUT(peer->state(), QAbstractSocket::UnconnectedState, 5000);
    got = peer->readAll();
    QCOMPARE(got, QByteArray::fromHex("B80B"));
    QTest::qWait(50);
    QCOMPARE(pair.events.events, QStringList());
}

// Qt buffers bytes that come during a handler's yield with no second readyRead; the endpoint takes
// them when the handler returns, not at the next arrival.
void TestTcpEndpoint::bytesBufferedDuringAYieldAreTakenAfterIt() {
    Pair pair(participantKnowsCode);
    auto peer = pair.peer();
    QVERIFY(peer);
    bool buffered = false;
    pair.events.onMessage = [&](const QString& event) {
        if (event == u"7:@1"_qs) {
            peer->write(QByteArray::fromHex("0500"));
            peer->flush();
            buffered = yieldUntil([&] { return pair.slotSocket()->bytesAvailable() > 0; });
        }
    };
    peer->write(QByteArray::fromHex("0700"));
    QTRY_COMPARE_WITH_TIMEOUT(pair.events.events, QStringList({u"7:@1"_qs, u"5:@1"_qs}), 1000);
    QVERIFY(buffered);
}

// A code's quiet time runs out during a yield while its text is in Qt's buffer: the text is taken
// first and belongs to its code.
void TestTcpEndpoint::quietTimerTakesBufferedBytesFirst() {
    Pair pair(participantKnowsCode);
    auto peer = pair.peer();
    QVERIFY(peer);
    bool buffered = false;
    bool taken = false;
    pair.events.onMessage = [&](const QString& event) {
        if (event == u"7:@1"_qs) {
            peer->write(QByteArray("b>>2"));
            peer->flush();
            buffered = yieldUntil([&] { return pair.slotSocket()->bytesAvailable() > 0; });
            // Only the quiet timer reads now, due kCodeQuietMs after the code.
            taken = yieldUntil([&] { return pair.slotSocket()->bytesAvailable() == 0; });
        }
    };
    peer->write(QByteArray::fromHex("0700C409"));  // a leave, then a chat line's code alone
    QTRY_COMPARE_WITH_TIMEOUT(pair.events.events, QStringList({u"7:@1"_qs, u"2500:b>>2@1"_qs}),
                              2000);
    QVERIFY(buffered);
    QVERIFY(taken);
}

// A code's quiet time comes due while its text waits in the kernel, unseen by Qt: the text still
// belongs to its code.
void TestTcpEndpoint::quietTimeWaitsForBytesInTheKernel() {
    Pair pair(participantKnowsCode);
    auto peer = pair.peer();
    QVERIFY(peer);
    peer->write(QByteArray::fromHex("C409"));  // a chat line's code alone
    QVERIFY(writeOut(*peer));
    QVERIFY(pair.waitInKernel(2));
    QVERIFY(yieldUntil(
        [&] { return pair.inKernel() == 0 && pair.slotSocket()->bytesAvailable() == 0; }));
    QElapsedTimer sinceCode;
    sinceCode.start();
    {
        const ReadingPaused paused(pair.slotSocket());
        QVERIFY(paused.paused());
        peer->write(QByteArray("b>>2"));
        QVERIFY(writeOut(*peer));
        QVERIFY(pair.waitInKernel(4));
        QVERIFY2(pair.events.events.isEmpty(), "the quiet time ran out before the text was sent");
        yieldFor(int(std::max<qint64>(0, Framer::kCodeQuietMs + 100 - sinceCode.elapsed())));
        // Nothing while the text waits, not even the code as a line of its own.
        QVERIFY2(pair.events.events.isEmpty(), qPrintable(pair.events.events.join(u", ")));
        QCOMPARE(pair.inKernel(), 4);
    }
    QTRY_COMPARE_WITH_TIMEOUT(pair.events.events, QStringList({u"2500:b>>2@1"_qs}), 2000);
}

// A long message and two short ones, all in the kernel: the pass that finds them raises all three;
// taken a chunk at a time, the short ones would wait out the long text's quiet time. A pass is far
// shorter than any quiet time, so no timer delivers them.
void TestTcpEndpoint::everythingThatCameIsTakenInOnePass() {
    Pair pair(participantKnowsCode);
    auto peer = pair.peer();
    QVERIFY(peer);
    const QByteArray longText = "a>>" + QByteArray(40000, 'x');
    const QByteArray bytes = WireMessage::frame(MSG_CHAT, longText) +
                             WireMessage::frame(MSG_CHAT, "a>>short") + QByteArray::fromHex("0700");
    QVERIFY(bytes.size() > 2 * TcpEndpoint::kReadChunkBytes);
    QVERIFY(bytes.size() < TcpEndpoint::kReadBufferBytes);
    peer->write(bytes);
    QVERIFY(writeOut(*peer));
    QVERIFY(pair.waitInKernel(int(bytes.size())));
    QCoreApplication::processEvents();  // one pass of the event loop
    QCOMPARE(pair.events.events, QStringList({u"2500:%1@1"_qs.arg(QString::fromLatin1(longText)),
                                              u"2500:a>>short@1"_qs, u"7:@1"_qs}));
}

// What comes during a handler's yield (the last message and the close) is raised in order after it
// returns, never inside it.
void TestTcpEndpoint::eventsDuringAYieldWaitUntilItEnds() {
    Pair pair(participantKnowsCode);
    auto peer = pair.peer();
    QVERIFY(peer);
    QPointer<QTcpSocket> socket = pair.slotSocket();
    bool ended = false;
    pair.events.onMessage = [&](const QString& event) {
        if (event == u"7:@1"_qs) {
            peer->write(QByteArray::fromHex("0500"));
            peer->disconnectFromHost();
            ended = yieldUntil([&] { return socket.isNull() || !socket->isOpen(); });
            pair.events.events << u"handled 7"_qs;
        }
    };
    peer->write(QByteArray::fromHex("0700"));
    QTRY_COMPARE_WITH_TIMEOUT(
        pair.events.events, QStringList({u"7:@1"_qs, u"handled 7"_qs, u"5:@1"_qs, u"closed@1"_qs}),
        2000);
    QVERIFY(ended);
}

// A handler closing the endpoint (the host ending a slot) drops messages of the same read; the
// endpoint's next connection does not get them.
void TestTcpEndpoint::closeDropsWhatWaitsInTheInbox() {
    Pair pair(participantKnowsCode);
    auto first = pair.peer();
    QVERIFY(first);
    pair.events.onMessage = [&](const QString& event) {
        if (event == u"7:@1"_qs) {
            pair.slot.close();
        }
    };
    first->write(QByteArray::fromHex("07000500"));
    QTRY_COMPARE_WITH_TIMEOUT(pair.events.events, QStringList({u"7:@1"_qs}), 1000);
    auto second = pair.peer();
    QVERIFY(second);
    second->write(QByteArray::fromHex("0300"));
    QTRY_COMPARE_WITH_TIMEOUT(pair.events.events, QStringList({u"3:@1"_qs}), 1000);
}

void TestTcpEndpoint::peerThatStopsReadingIsGivenUp() {
    Pair pair;
    auto peer = pair.peer();
    QVERIFY(peer);
    peer->setReadBufferSize(1024);  // it takes no more than this off the line
    const QString line(30000, u'x');
    int sent = 0;
    while (pair.slot.send(MSG_CHAT, line) && sent < 2000) {
        ++sent;
    }
    QVERIFY(sent < 2000);
    QVERIFY(qint64(sent + 1) * (2 + 30000) > TcpEndpoint::kMaxUnsentBytes);
    QVERIFY(!pair.slot.send(MSG_CHAT, u"after"_qs));
    QTRY_COMPARE(pair.events.events, QStringList({u"closed@1"_qs}));
}

// The same output, over the bound in all, to a peer reading as it comes, with the event loop
// running between sends: nothing is given up.
void TestTcpEndpoint::peerThatReadsIsKeptPastTheBound() {
    Pair pair;
    auto peer = pair.peer();
    QVERIFY(peer);
    const QString line(30000, u'x');
    const qint64 message = 2 + 30000;
    const int count = int(TcpEndpoint::kMaxUnsentBytes * 3 / 2 / message);
    qint64 received = 0;
    for (int i = 0; i < count; ++i) {
        QVERIFY2(pair.slot.send(MSG_CHAT, line), qPrintable(QString::number(i)));
        QCoreApplication::processEvents();
        received += peer->readAll().size();
    }
    QTRY_VERIFY_WITH_TIMEOUT((received += peer->readAll().size()) == count * message, 10000);
    QVERIFY(pair.events.events.isEmpty());
}

void TestTcpEndpoint::oversizeTextEndsTheConnection() {
    Pair pair;
    BurstPeer flood(pair.port.number(),
                    QByteArray::fromHex("C409") + QByteArray(Framer::kMaxTextBytes + 1, 'a'));
    QTRY_VERIFY(pair.events.events.contains(u"closed@1"_qs));
    QCOMPARE(pair.events.events, QStringList({u"request@0"_qs, u"closed@1"_qs}));
    QTRY_VERIFY(flood.ended());
}

// A peer floods while the owner holds input, or while the first message's handler runs long.
// Untaken bytes are not read: the socket holds at most its buffer, the rest stays with the peer.
// Once taking resumes, every message comes, whole and in order.
void TestTcpEndpoint::floodWaitsInThePeersKernelWhileNotTaken_data() {
    QTest::addColumn<bool>("held");
    QTest::newRow("input held") << true;
    QTest::newRow("a long handler") << false;
}

void TestTcpEndpoint::floodWaitsInThePeersKernelWhileNotTaken() {
    QFETCH(bool, held);
    Pair pair;
    auto peer = pair.peer();
    QVERIFY(peer);
    constexpr int kLines = 32 * 1024;  // 32 MiB, more than the kernel buffers on both sides
    const auto line = [](int i) {
        return QStringLiteral("a>>%1").arg(i, 6, 10, QChar(u'0')).leftJustified(1000, u'.');
    };
    QByteArray flood;
    for (int i = 0; i < kLines; ++i) {
        flood += WireMessage::encode(MSG_CHAT, line(i));
    }

    qint64 socketHeld = 0;
    qint64 leftWithPeer = 0;
    int raisedMeanwhile = 0;
    const auto stall = [&] {
        yieldFor(300);
        socketHeld = pair.slotSocket()->bytesAvailable();
        leftWithPeer = peer->bytesToWrite();
        raisedMeanwhile = int(pair.events.events.size());
    };
    if (held) {
        pair.slot.holdInput(true);
        peer->write(flood);
        stall();
        pair.slot.holdInput(false);
    } else {
        pair.events.onMessage = [&](const QString& event) {
            if (event.startsWith(u"2500:a>>000000"_qs)) {
                stall();
                --raisedMeanwhile;  // the message being handled
            }
        };
        peer->write(flood);
    }
    QTRY_COMPARE_WITH_TIMEOUT(pair.events.events.size(), kLines, 30000);
    QCOMPARE(raisedMeanwhile, 0);
    QVERIFY2(socketHeld <= TcpEndpoint::kReadBufferBytes, qPrintable(QString::number(socketHeld)));
    QVERIFY2(leftWithPeer > 0, "the endpoint read on");
    for (int i = 0; i < kLines; ++i) {
        QCOMPARE(pair.events.events[i], u"2500:%1@1"_qs.arg(line(i)));
    }
}

QTEST_GUILESS_MAIN(TestTcpEndpoint)
#include "tst_tcpendpoint.moc"
