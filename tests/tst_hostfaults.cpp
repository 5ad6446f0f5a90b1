// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "controlnames.h"
#include "cp932.h"
#include "floodpeer.h"
#include "framer.h"
#include "hostrole.h"
#include "japaneseui.h"
#include "namedchild.h"
#include "pollingpeer.h"
#include "reservedport.h"
#include "residentmemory.h"
#include "scripteddialogs.h"
#include "tcpendpoint.h"
#include "testtimes.h"
#include "wiremessage.h"

using namespace kamiro;
using namespace kamiro::test;
namespace chatNames = kamiro::controlNames::chatWindow;
namespace hostNames = kamiro::controlNames::hostWindow;

namespace {

QByteArray chat(const QByteArray& line) {
    return WireMessage::frame(MSG_CHAT, line);
}

QByteArray leftCode(int slot) {
    return WireMessage::encode(MessageCode(slot));
}

// A writer's pieces, each written once the last is gone and the pause passed.
struct Writes {
    QList<QByteArray> pieces;
    int pauseMs = 0;
};

// Writes the pieces from its own thread, a segment each, while the host's loop runs.
bool writeInPieces(PollingPeer& peer, const Writes& writes) {
    const int on = 1;
    ::setsockopt(peer.descriptor(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (const QByteArray& piece : writes.pieces) {
            peer.write(piece);
            if (writes.pauseMs > 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(writes.pauseMs));
            }
        }
        done = true;
    });
    const bool finished = QTest::qWaitFor([&] { return done.load(); }, kFaultWaitMs);
    writer.join();
    return finished;
}

qsizetype occurrences(const QByteArray& haystack, const QByteArray& needle) {
    return haystack.count(needle);
}

double mib(qint64 bytes) {
    return double(bytes) / (1 << 20);
}

}  // namespace

// The program's host (window, logic, sockets, yield) against real socket participants that flood,
// fall behind, cut messages anywhere, vanish, send garbage or fail: no line lost, cut, doubled or
// reordered; the host stays up, the others undisturbed.
class TestHostFaults : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { JapaneseUi::install(*qApp); }
    void init();
    void cleanup();

    void fiftyFloodAtOnce();
    void aPeerThatFallsBehindIsEndedAtTheOutputBound_data();
    void aPeerThatFallsBehindIsEndedAtTheOutputBound();
    void splitAndMergedWritesAreReadWholeOnce_data();
    void splitAndMergedWritesAreReadWholeOnce();
    void connectionsPastTheFiftiethAreClosedAtOnce();
    void faultyPeersLeaveTheOthersUndisturbed_data();
    void faultyPeersLeaveTheOthersUndisturbed();
    void aSocketErrorEndsTheSlotAsALeave();

  private:
    template <typename T>
    T* get(const QString& name) {
        return namedChild<T>(role_->window(), name);
    }
    QString text(const QString& label) { return get<QLabel>(label)->text(); }
    QString slotName(int n) { return text(chatNames::placeNameBox(n)); }
    bool placeButton(int n) { return get<QPushButton>(chatNames::placeButton(n))->isEnabled(); }
    QString memberCount() { return text(hostNames::memberCountLabel); }
    QString status() { return text(chatNames::statusLabel); }
    QStringList logLines() {
        QStringList lines = get<QPlainTextEdit>(chatNames::log)->toPlainText().split(u'\n');
        lines.removeLast();  // after the last line break
        return lines;
    }
    // A participant on the test thread's socket, joined as slot n.
    std::unique_ptr<PollingPeer> join(const QByteArray& handle, int slot, int receiveBuffer = 0);

    ScriptedDialogs dialogs_;
    std::shared_ptr<HostRole> role_;
    std::unique_ptr<ReservedPort> reserved_;
    quint16 port_ = 0;
};

void TestHostFaults::init() {
    role_ = std::make_shared<HostRole>(dialogs_);
    role_->window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&role_->window()));
    reserved_ = std::make_unique<ReservedPort>();
    port_ = reserved_->number();
    QVERIFY(role_->session().startServer(u"host"_qs, reserved_->text()));
}

void TestHostFaults::cleanup() {
    role_.reset();
    reserved_.reset();
    port_ = 0;
}

std::unique_ptr<PollingPeer> TestHostFaults::join(const QByteArray& handle, int slot,
                                                  int receiveBuffer) {
    auto peer = std::make_unique<PollingPeer>(port_, receiveBuffer);
    if (!peer->waitConnected() || !peer->write(WireMessage::frame(MSG_JOIN, handle)) ||
        !QTest::qWaitFor([&] { return slotName(slot) == QString::fromLatin1(handle); },
                         kFaultWaitMs)) {
        qWarning("%s did not join as slot %d", handle.constData(), slot);
        return nullptr;
    }
    return peer;
}

// 50 participants write 1,000 lines each at once. Each gets all 50,000, each writer's in order, all
// and the host's log in one order.
void TestHostFaults::fiftyFloodAtOnce() {
    constexpr int kPeers = kSlotCount;
    constexpr int kLines = 1000;
    constexpr qsizetype kTextBytes = 48;
    std::vector<std::unique_ptr<FloodPeer>> peers;
    for (int n = 1; n <= kPeers; ++n) {
        const QByteArray handle = 'p' + QByteArray::number(n).rightJustified(2, '0');
        peers.push_back(
            std::make_unique<FloodPeer>(port_, handle, kLines, kTextBytes, kPeers * kLines));
        // One at a time, so every slot is known before anybody writes.
        QTRY_COMPARE_WITH_TIMEOUT(slotName(n), QString::fromLatin1(handle), kFaultWaitMs);
    }
    for (const auto& peer : peers) {
        QTRY_COMPARE_WITH_TIMEOUT(peer->joinsReceived(), kPeers, kFaultWaitMs);
    }
    QApplication::processEvents();
    const auto readBefore = residentBytes();
    QVERIFY2(readBefore, "resident memory could not be read");
    const qint64 before = *readBefore;

    QElapsedTimer clock;
    clock.start();
    for (const auto& peer : peers) {
        peer->start();
    }
    for (const auto& peer : peers) {
        QTRY_VERIFY_WITH_TIMEOUT(peer->done(), 10 * kFaultWaitMs);
    }
    const qint64 took = clock.elapsed();
    QApplication::processEvents();
    const auto readAfter = residentBytes();
    QVERIFY2(readAfter, "resident memory could not be read");
    const qint64 after = *readAfter;

    QCOMPARE(memberCount(), QString::number(kPeers));
    // The log takes the last frame's lines at the frame's end.
    QTRY_COMPARE_WITH_TIMEOUT(logLines().size(), kPeers * kLines, kFaultWaitMs);
    const QStringList log = logLines();
    QCOMPARE(log.size(), kPeers * kLines);
    QCryptographicHash logOrder(QCryptographicHash::Sha1);
    qsizetype logBytes = 0;
    for (const QString& line : log) {
        logOrder.addData(line.toLatin1() + '\n');
        logBytes += line.size() * qsizetype(sizeof(QChar));
    }
    for (const auto& peer : peers) {
        QCOMPARE(peer->fault(), QString());
        QVERIFY(!peer->ended());
        QCOMPARE(peer->linesReceived(), kPeers * kLines);
        QCOMPARE(peer->order(), logOrder.result());
    }
    qInfo(
        "flood of %d x %d lines: every line everywhere after %lld ms; host memory %.0f -> %.0f "
        "MiB, log text %.1f MiB",
        kPeers, kLines, took, mib(before), mib(after), mib(logBytes));
    if constexpr (kResidentMemoryMeaningful) {
        // Afterwards the host keeps only its log: text, view layout and transcript, about 2.4 times
        // the text (measured); its queues are gone. Eight times the text plus 64 MiB for
        // fragmentation and the peers' threads is generous, yet far below a host keeping every
        // relayed copy (50 per line: 120 MiB and more).
        QVERIFY2(after - before <= 8 * logBytes + (qint64(64) << 20),
                 qPrintable(QStringLiteral("%1 MiB more").arg(mib(after - before))));
    }
}

void TestHostFaults::aPeerThatFallsBehindIsEndedAtTheOutputBound_data() {
    QTest::addColumn<int>("bytesPerSecond");
    QTest::newRow("never reads") << 0;
    QTest::newRow("reads one byte a second") << 1;
}

// Three participants flood long lines; one reads nothing (or a byte a second). Past the output
// bound it ends as a leave: the others are told and lose nothing; the host drops what waited for
// it.
void TestHostFaults::aPeerThatFallsBehindIsEndedAtTheOutputBound() {
    QFETCH(int, bytesPerSecond);
    constexpr int kWriters = 3;
    // A few segments a line: much longer lines take the log view far longer to lay out than to
    // relay.
    constexpr int kLines = 2560;
    constexpr qsizetype kTextBytes = 4 * 1024;
    static_assert(kWriters * kLines * kTextBytes > TcpEndpoint::kMaxUnsentBytes + (8 << 20),
                  "more than the bound, and the kernel's buffers, must wait for the slow peer");
    std::vector<std::unique_ptr<FloodPeer>> writers;
    for (int n = 1; n <= kWriters; ++n) {
        const QByteArray handle = 'w' + QByteArray::number(n);
        writers.push_back(
            std::make_unique<FloodPeer>(port_, handle, kLines, kTextBytes, kWriters * kLines));
        QTRY_COMPARE_WITH_TIMEOUT(slotName(n), QString::fromLatin1(handle), kFaultWaitMs);
    }
    constexpr int kSlowSlot = kWriters + 1;
    auto slow = join("slow", kSlowSlot, 4096);
    QVERIFY(slow);
    for (const auto& writer : writers) {
        QTRY_COMPARE_WITH_TIMEOUT(writer->joinsReceived(), kSlowSlot, kFaultWaitMs);
    }
    QTimer trickle;
    QObject::connect(&trickle, &QTimer::timeout, [&] { slow->pump(bytesPerSecond); });
    if (bytesPerSecond > 0) {
        trickle.start(1000);
    }
    QApplication::processEvents();
    const auto readBefore = residentBytes();
    QVERIFY2(readBefore, "resident memory could not be read");
    const qint64 before = *readBefore;
    qint64 peak = before;
    bool sampled = true;  // every sample could be read
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        const auto now = residentBytes();
        sampled = sampled && now;
        peak = std::max(peak, now.value_or(peak));
    });
    sampler.start(20);

    for (const auto& writer : writers) {
        writer->start();
    }
    const auto floodOver = [&] {
        return std::all_of(writers.begin(), writers.end(),
                           [](const auto& writer) { return writer->done(); });
    };
    // The slow peer must end during the flood; after it, the end would not come.
    QTRY_VERIFY_WITH_TIMEOUT(slotName(kSlowSlot).isEmpty() || floodOver(), 10 * kFaultWaitMs);
    QCOMPARE(slotName(kSlowSlot), QString());
    for (const auto& writer : writers) {
        QTRY_VERIFY_WITH_TIMEOUT(writer->done(), 10 * kFaultWaitMs);
    }
    sampler.stop();
    QVERIFY2(sampled, "resident memory could not be read during the flood");
    QApplication::processEvents();
    const auto readAfter = residentBytes();
    QVERIFY2(readAfter, "resident memory could not be read");
    const qint64 after = *readAfter;

    QVERIFY(!placeButton(kSlowSlot));
    QCOMPARE(memberCount(), QString::number(kWriters));
    QCOMPARE(status(), u"slowが切断しました"_qs);
    // The log takes the last frame's lines at the frame's end.
    QTRY_COMPARE_WITH_TIMEOUT(logLines().size(), kWriters * kLines, kFaultWaitMs);
    const QStringList log = logLines();
    QCOMPARE(log.size(), kWriters * kLines);
    QCryptographicHash logOrder(QCryptographicHash::Sha1);
    for (const QString& line : log) {
        logOrder.addData(line.toLatin1() + '\n');
    }
    for (const auto& writer : writers) {
        QCOMPARE(writer->fault(), QString());
        QVERIFY(!writer->ended());
        QCOMPARE(writer->leftSlots(), QList<int>{kSlowSlot});
        QCOMPARE(writer->order(), logOrder.result());
    }
    // The slow peer sees its connection end.
    QTRY_VERIFY_WITH_TIMEOUT(!slow->pump(qsizetype(1) << 30), kFaultWaitMs);

    const qint64 logBytes = qint64(kWriters) * kLines * kTextBytes * qint64(sizeof(QChar));
    qInfo(
        "host memory %.0f MiB, at most %.0f MiB during the flood, %.0f MiB after; log text %.0f "
        "MiB",
        mib(before), mib(peak), mib(after), mib(logBytes));
    if constexpr (kResidentMemoryMeaningful) {
        // At its peak the host holds the log (about 2.4 times the CP932 bytes, measured), up to the
        // output bound for the slow peer, lines in transit and kernel buffers. Three times the
        // text's UTF-16 size, twice the bound and 64 MiB for allocator and threads is generous for
        // any flood length.
        QVERIFY2(
            peak - before <= 3 * logBytes + 2 * TcpEndpoint::kMaxUnsentBytes + (qint64(64) << 20),
            qPrintable(QStringLiteral("%1 MiB more at the peak").arg(mib(peak - before))));
    }
}

void TestHostFaults::splitAndMergedWritesAreReadWholeOnce_data() {
    QTest::addColumn<Writes>("writes");
    QTest::addColumn<QList<QByteArray>>("lines");

    const QByteArray late = "s>>late text";
    // Five times a text's quiet time, a sixth of a code's wait for its text, so a stalled writer or
    // host stays on the same side.
    const int gap = int(Framer::kCodeQuietMs) / 6;
    static_assert(Framer::kCodeQuietMs / 6 >= 5 * Framer::kTextQuietMs);
    QTest::newRow("code and text apart")
        << Writes{{chat({}), late}, gap} << QList<QByteArray>{late};

    const QList<QByteArray> three{"s>>one", "s>>two", "s>>three"};
    QTest::newRow("three in one write")
        << Writes{{chat(three[0]) + chat(three[1]) + chat(three[2])}} << three;

    QByteArray longLine = "s>>";
    while (longLine.size() < 100 * 1000) {
        longLine += "0123456789";
    }
    QList<QByteArray> bytes;
    for (char byte : chat(longLine)) {
        bytes << QByteArray(1, byte);
    }
    QTest::newRow("100 KB in 1-byte writes") << Writes{bytes} << QList<QByteArray>{longLine};

    // s>>あ日ｶ本: double-byte characters around a single-byte one, cut at each byte.
    const QByteArray kana = "s>>" + QByteArray::fromHex(
                                        "82A0"
                                        "93FA"
                                        "B6"
                                        "967B");
    const QByteArray whole = chat(kana);
    for (qsizetype at = 1; at < whole.size(); ++at) {
        QTest::addRow("CP932 cut after byte %lld", qlonglong(at))
            << Writes{{whole.first(at), whole.sliced(at)}} << QList<QByteArray>{kana};
    }
}

// However writes cut or merge messages, each line is read whole, once: the other participant gets
// it, the log shows it once.
void TestHostFaults::splitAndMergedWritesAreReadWholeOnce() {
    QFETCH(Writes, writes);
    QFETCH(QList<QByteArray>, lines);
    auto writer = join("s", 1);
    QVERIFY(writer);
    auto reader = join("r", 2);
    QVERIFY(reader);
    QTRY_VERIFY_WITH_TIMEOUT(
        (reader->pump(), reader->received().contains(WireMessage::frame(MSG_JOIN, "r"))),
        kFaultWaitMs);
    reader->received().clear();

    QVERIFY(writeInPieces(*writer, writes));
    QByteArray expected;
    QStringList logged;
    for (const QByteArray& line : lines) {
        expected += chat(line);
        logged << Cp932::decode(line);
    }
    // A last line that nothing follows is whole after its quiet time.
    QTRY_VERIFY_WITH_TIMEOUT((reader->pump(), reader->received().size() >= expected.size()),
                             kFaultWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(logLines(), logged, kFaultWaitMs);
    QTest::qWait(int(Framer::kCodeQuietMs));  // anything more would have come by now
    reader->pump();
    QCOMPARE(reader->received(), expected);
    QCOMPARE(logLines(), logged);
}

// 60 connection requests at once: 50 taken, 10 ended at once; the 50 join and talk.
void TestHostFaults::connectionsPastTheFiftiethAreClosedAtOnce() {
    std::vector<std::unique_ptr<PollingPeer>> peers;
    for (int n = 0; n < kSlotCount + 10; ++n) {
        peers.push_back(std::make_unique<PollingPeer>(port_));
    }
    const auto endedCount = [&] {
        int ended = 0;
        for (const auto& peer : peers) {
            peer->pump();
            ended += peer->ended() ? 1 : 0;
        }
        return ended;
    };
    QTRY_COMPARE_WITH_TIMEOUT(memberCount(), QString::number(kSlotCount), kFaultWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(endedCount(), 10, kFaultWaitMs);
    QTest::qWait(100);
    QCOMPARE(endedCount(), 10);
    QCOMPARE(memberCount(), QString::number(kSlotCount));

    // The taken ones join in the host's order, and one speaks.
    std::vector<PollingPeer*> taken;
    for (const auto& peer : peers) {
        if (!peer->ended()) {
            taken.push_back(peer.get());
        }
    }
    QCOMPARE(int(taken.size()), kSlotCount);
    const auto named = [&] {
        int count = 0;
        for (int n = 1; n <= kSlotCount; ++n) {
            count += slotName(n).isEmpty() ? 0 : 1;
        }
        return count;
    };
    for (std::size_t i = 0; i < taken.size(); ++i) {
        QVERIFY(taken[i]->write(WireMessage::frame(MSG_JOIN, "t" + QByteArray::number(i))));
        QTRY_COMPARE_WITH_TIMEOUT(named(), int(i) + 1, kFaultWaitMs);
    }
    const QByteArray line = chat("t0>>hi");
    QVERIFY(taken.front()->write(line));
    for (PollingPeer* peer : taken) {
        QTRY_VERIFY_WITH_TIMEOUT((peer->pump(), peer->received().endsWith(line)), kFaultWaitMs);
    }
}

void TestHostFaults::faultyPeersLeaveTheOthersUndisturbed_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<quint32>("seed");
    QTest::newRow("reset in the middle of a line") << u"reset"_qs << 0u;
    QTest::newRow("one byte, then gone") << u"one byte"_qs << 0u;
    QTest::newRow("1 MiB of random bytes, seed 1") << u"random"_qs << 1u;
    QTest::newRow("1 MiB of random bytes, seed 2") << u"random"_qs << 2u;
    QTest::newRow("1 MiB of random bytes, seed 3") << u"random"_qs << 3u;
    QTest::newRow("a join again with another name") << u"join again"_qs << 0u;
}

// A participant fails mid-line, sends a byte and goes, sends garbage or joins twice: the host stays
// up, the others' lines before, during and after reach each of them once, in one order, and the
// faulty slot is free again once it has gone.
void TestHostFaults::faultyPeersLeaveTheOthersUndisturbed() {
    QFETCH(QString, fault);
    QFETCH(quint32, seed);
    auto a = join("a", 1);
    QVERIFY(a);
    auto b = join("b", 2);
    QVERIFY(b);
    QVERIFY(a->write(chat("a>>before")));
    QTRY_VERIFY_WITH_TIMEOUT((b->pump(), b->received().endsWith(chat("a>>before"))), kFaultWaitMs);

    auto faulty = std::make_unique<PollingPeer>(port_);
    QVERIFY(faulty->waitConnected());
    QTRY_COMPARE_WITH_TIMEOUT(memberCount(), u"3"_qs, kFaultWaitMs);
    if (fault == u"reset") {
        QVERIFY(faulty->write(WireMessage::frame(MSG_JOIN, "f")));
        QTRY_COMPARE_WITH_TIMEOUT(slotName(3), u"f"_qs, kFaultWaitMs);
        QVERIFY(faulty->write(chat("f>>cut in the middle").first(8)));
        QVERIFY(a->write(chat("a>>during")));
        faulty->reset();
    } else if (fault == u"one byte") {
        QVERIFY(faulty->write(chat({}).first(1)));
        QVERIFY(a->write(chat("a>>during")));
        faulty->close();
    } else if (fault == u"random") {
        QByteArray garbage(1 << 20, Qt::Uninitialized);
        QRandomGenerator random(seed);
        random.fillRange(reinterpret_cast<quint32*>(garbage.data()), garbage.size() / 4);
        std::thread writer([&] { faulty->write(garbage); });
        QVERIFY(a->write(chat("a>>during")));
        QTRY_VERIFY_WITH_TIMEOUT(logLines().contains(u"a>>during"_qs), kFaultWaitMs);
        writer.join();
        faulty->close();
    } else {
        QVERIFY(faulty->write(WireMessage::frame(MSG_JOIN, "f")));
        QTRY_COMPARE_WITH_TIMEOUT(slotName(3), u"f"_qs, kFaultWaitMs);
        QVERIFY(faulty->write(WireMessage::frame(MSG_JOIN, "g")));
        QVERIFY(a->write(chat("a>>during")));
        QTRY_VERIFY_WITH_TIMEOUT(logLines().contains(u"a>>during"_qs), kFaultWaitMs);
        faulty->close();
    }
    QTRY_COMPARE_WITH_TIMEOUT(memberCount(), u"2"_qs, kFaultWaitMs);
    QCOMPARE(slotName(3), QString());
    QVERIFY(!placeButton(3));
    QVERIFY(a->write(chat("a>>after")));
    QVERIFY(b->write(chat("b>>after")));
    const QByteArray last = chat("a>>after") + chat("b>>after");
    for (PollingPeer* peer : {a.get(), b.get()}) {
        QTRY_VERIFY_WITH_TIMEOUT((peer->pump(), peer->received().endsWith(last)), kFaultWaitMs);
        QVERIFY(!peer->ended());
        QCOMPARE(occurrences(peer->received(), chat("a>>during")), 1);
        const qsizetype before = peer->received().indexOf(chat("a>>before"));
        QVERIFY(before >= 0);
        QVERIFY(before < peer->received().indexOf(chat("a>>during")));
        QCOMPARE(occurrences(peer->received(), leftCode(3)), 1);
    }
    // The log shows what they got, the cut line at most once, as it came.
    QStringList expected{u"a>>before"_qs, u"a>>during"_qs, u"a>>after"_qs, u"b>>after"_qs};
    QTRY_VERIFY_WITH_TIMEOUT(logLines().contains(u"b>>after"_qs), kFaultWaitMs);
    QStringList log = logLines();
    const qsizetype cut = log.removeAll(u"f>>cut"_qs);
    QVERIFY(cut <= 1);
    QCOMPARE(log, expected);
    for (PollingPeer* peer : {a.get(), b.get()}) {
        QCOMPARE(occurrences(peer->received(), chat("f>>cut")), cut);
    }
}

// A real connection error: the peer reads nothing through a tiny window while the host writes, and
// the host's socket gives up after a short user timeout. The status shows the error; the slot ends
// as a leave.
void TestHostFaults::aSocketErrorEndsTheSlotAsALeave() {
    auto a = join("a", 1);
    QVERIFY(a);
    auto stuck = join("stuck", 2, 4096);
    QVERIFY(stuck);
    auto c = join("c", 3);
    QVERIFY(c);
    const int hostEnd = stuck->otherEndHere();
    QVERIFY(hostEnd >= 0);
    const unsigned int timeoutMs = 300;
    QCOMPARE(::setsockopt(hostEnd, IPPROTO_TCP, TCP_USER_TIMEOUT, &timeoutMs, sizeof timeoutMs), 0);
    for (PollingPeer* peer : {a.get(), c.get()}) {
        QTRY_VERIFY_WITH_TIMEOUT(
            (peer->pump(), peer->received().endsWith(WireMessage::frame(MSG_JOIN, "c"))),
            kFaultWaitMs);
        peer->received().clear();
    }
    QVERIFY(!get<QAction>(hostNames::startItem)->isEnabled());  // listening: nothing to start

    // Far above the stuck peer's window, far below the output bound.
    QByteArray lines;
    QList<QByteArray> sent;
    for (int n = 0; n < 200; ++n) {
        sent << FloodPeer::line("a", n, 1000);
        lines += chat(sent.back());
    }
    QVERIFY(a->write(lines));
    QTRY_COMPARE_WITH_TIMEOUT(slotName(2), QString(), kFaultWaitMs);

    // Qt reports ETIMEDOUT as SocketTimeoutError in its own words; Qt 6.4 leaves them untranslated
    // though its catalogue has them.
    const QString timedOut = u"Connection timed out"_qs;
    QVERIFY2(status() == timedOut || status() == QCoreApplication::translate(
                                                     "QNativeSocketEngine", "Connection timed out"),
             qPrintable(status()));
    QVERIFY(!placeButton(2));
    QCOMPARE(memberCount(), u"2"_qs);
    QVERIFY(get<QAction>(hostNames::startItem)->isEnabled());
    QByteArray expected;
    for (const QByteArray& line : sent) {
        expected += chat(line);
    }
    for (PollingPeer* peer : {a.get(), c.get()}) {
        QTRY_VERIFY_WITH_TIMEOUT((peer->pump(), peer->received().size() >= expected.size() + 2),
                                 kFaultWaitMs);
        QByteArray got = peer->received();
        QCOMPARE(occurrences(got, leftCode(2)), 1);
        got.remove(got.indexOf(leftCode(2)), 2);
        QCOMPARE(got, expected);
        QVERIFY(!peer->ended());
    }
    // The slot can be taken again.
    auto d = join("d", 2);
    QVERIFY(d);
    QCOMPARE(memberCount(), u"3"_qs);
}

QTEST_MAIN(TestHostFaults)
#include "tst_hostfaults.moc"
