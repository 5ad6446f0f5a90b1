// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include <poll.h>
#include <sys/socket.h>

#include <QTest>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "eventyield.h"
#include "hostsession.h"
#include "pendingoutput.h"
#include "pollingpeer.h"
#include "recordinghostview.h"
#include "reservedport.h"
#include "residentmemory.h"
#include "tcpendpoint.h"
#include "tcplistener.h"
#include "wiremessage.h"

using namespace kamiro;
using kamiro::test::kResidentMemoryMeaningful;
using kamiro::test::PollingPeer;
using kamiro::test::RecordingHostView;
using kamiro::test::ReservedPort;
using kamiro::test::residentBytes;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// How long a typed line may take to come back during a flood. It is relayed within milliseconds;
// the bound only tells that apart from waiting behind the flooders' growing backlog.
constexpr auto kTypedLineBound = 2s;
constexpr int kTypedLines = 10;
// Two, so the host holds a backlog: a lone flooder's lines wait in its endpoint, which hands on the
// next only once the last is handled; what waits in the host is the others'.
constexpr int kFlooders = 2;
// Flooders' lines the host may relay between a typed line's arrival and relay: the one in progress,
// and per flooder at most one earlier in its round. First come first served would wait behind the
// whole backlog: up to eight per flooder in the host, more from their endpoints meanwhile.
constexpr qint64 kFloodLinesBeforeATypedOne = 1 + kFlooders;
// Flooders' lines that must still come back after the typing; thousands do each millisecond.
constexpr qint64 kEchoesAfterTyping = 1000;

// The host's allowed growth in the flood, log aside (the view counts lines): read and output
// bounds, allocator slack. Without a read bound it takes in the flood at loopback speed, hundreds
// of MiB a second.
constexpr qint64 kMemorySlack = qint64(96) << 20;

// Flooders and a typist on their own thread. Flooders write flat out and drop what comes back; the
// typist writes now and then and times each line's return.
class Room {
  public:
    explicit Room(quint16 port) : thread_([this, port] { run(port); }) {}
    ~Room() {
        stop_ = true;
        thread_.join();
    }

    std::atomic<bool> done{false};
    std::atomic<bool> failed{false};
    std::atomic<qint64> flooderEchoes{0};      // each flooder's own lines back to it
    std::atomic<qint64> echoesAfterTyping{0};  // the flooders' lines back after the typing
    QList<Clock::duration> typedLineTimes;     // read once done

  private:
    struct Flooder {
        explicit Flooder(quint16 port, int n)
            : peer(port),
              handle(QStringLiteral("F%1").arg(n)),
              line(WireMessage::encode(MSG_CHAT,
                                       handle + QStringLiteral(">>") + QString(200, u'f'))),
              mark((handle + QStringLiteral(">>")).toLatin1()) {}
        PollingPeer peer;
        const QString handle;
        const QByteArray line;
        const QByteArray mark;  // how its own lines begin
        QByteArray pending;     // of its writes
    };

    void run(quint16 port) {
        for (int n = 1; n <= kFlooders; ++n) {
            flooders_.push_back(std::make_unique<Flooder>(port, n));
        }
        PollingPeer typist(port);
        bool joined = typist.waitConnected() &&
                      typist.write(WireMessage::encode(MSG_JOIN, QStringLiteral("T")));
        for (auto& flooder : flooders_) {
            joined = joined && flooder->peer.waitConnected() &&
                     flooder->peer.write(WireMessage::encode(MSG_JOIN, flooder->handle));
        }
        if (!joined) {
            failed = true;
            done = true;
            return;
        }
        std::this_thread::sleep_for(200ms);
        loop(typist);
        done = true;
    }

    void loop(PollingPeer& typist) {
        QByteArray awaited;
        Clock::time_point sentAt;
        const Clock::time_point start = Clock::now();
        Clock::time_point nextTyped = start + 300ms;
        const Clock::time_point deadline = start + 60s;
        while (!stop_ && typedLineTimes.size() < kTypedLines && Clock::now() < deadline) {
            flood();
            typist.pump();
            QByteArray& typistSeen = typist.received();
            if (!awaited.isEmpty()) {
                const qsizetype at = typistSeen.indexOf(awaited);
                if (at >= 0) {
                    typedLineTimes << Clock::now() - sentAt;
                    typistSeen.remove(0, at + awaited.size());
                    awaited.clear();
                } else if (typistSeen.size() > 2 * awaited.size()) {
                    typistSeen.remove(0, typistSeen.size() - awaited.size());
                }
            } else if (Clock::now() >= nextTyped) {
                awaited = WireMessage::encode(
                    MSG_CHAT, QStringLiteral("T>>line %1").arg(typedLineTimes.size()));
                sentAt = Clock::now();
                typist.write(awaited);
                nextTyped = sentAt + 150ms;
            }
            wait(typist);
        }
        // The flood goes on until flooders get more lines back: catches a host that stopped
        // relaying them while typing.
        const qint64 atLastTyped = flooderEchoes;
        const Clock::time_point lateDeadline = Clock::now() + 30s;
        while (!stop_ && flooderEchoes - atLastTyped < kEchoesAfterTyping &&
               Clock::now() < lateDeadline) {
            flood();
            typist.pump();
            typist.received().clear();
            wait(typist);
        }
        echoesAfterTyping = flooderEchoes - atLastTyped;
    }

    // Writes what each flooder's connection takes now, so they keep reading; counts their returned
    // lines.
    void flood() {
        for (auto& flooder : flooders_) {
            if (flooder->pending.isEmpty()) {
                flooder->pending = flooder->line.repeated(64);
            }
            const ssize_t written = ::send(flooder->peer.descriptor(), flooder->pending.constData(),
                                           size_t(flooder->pending.size()), 0);
            if (written > 0) {
                flooder->pending.remove(0, written);
            }
            flooder->peer.pump();
            flooderEchoes += flooder->peer.received().count(flooder->mark);
            flooder->peer.received().clear();
        }
    }

    void wait(PollingPeer& typist) {
        std::vector<pollfd> fds{{typist.descriptor(), POLLIN, 0}};
        for (auto& flooder : flooders_) {
            fds.push_back({flooder->peer.descriptor(), POLLIN | POLLOUT, 0});
        }
        ::poll(fds.data(), nfds_t(fds.size()), 5);
    }

    std::vector<std::unique_ptr<Flooder>> flooders_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Counts log lines instead of keeping them (a flood logs hundreds of MiB); notes the count before
// each typed line.
class CountingHostView final : public RecordingHostView {
  public:
    void appendLogLine(const QString& line) override {
        if (line.startsWith(u"T>>")) {
            typedLoggedAfter << lines;
        }
        ++lines;
    }
    qint64 lines = 0;
    QList<qint64> typedLoggedAfter;
};

// Passes an endpoint's events to the host, noting the logged count when each typed line arrived.
class ArrivalTap final : public EndpointEvents {
  public:
    ArrivalTap(EndpointEvents& host, const CountingHostView& view, QList<qint64>& typedArrivedAfter)
        : host_(host), view_(view), typedArrivedAfter_(typedArrivedAfter) {}

    void connected(int index) override { host_.connected(index); }
    void messageArrived(int index, const WireMessage& message) override {
        if (message.code == MSG_CHAT && message.text.startsWith("T>>")) {
            typedArrivedAfter_ << view_.lines;
        }
        host_.messageArrived(index, message);
    }
    void peerClosed(int index) override { host_.peerClosed(index); }
    void socketError(int index, const SocketError& error) override {
        host_.socketError(index, error);
    }

  private:
    EndpointEvents& host_;
    const CountingHostView& view_;
    QList<qint64>& typedArrivedAfter_;
};

}  // namespace

class TestHostFairness : public QObject {
    Q_OBJECT

  private slots:
    void aTypistIsRelayedPromptlyWhileOthersFlood();
};

// With the program's yield and turns, loopback-speed writers do not hold up another's line; they
// are slowed at their end instead of filling the host's memory.
void TestHostFairness::aTypistIsRelayedPromptlyWhileOthersFlood() {
    CountingHostView view;
    PendingOutput pending;
    QList<qint64> typedArrivedAfter;
    std::vector<std::unique_ptr<ArrivalTap>> taps;
    HostSession host(
        view, [](ListenerEvents& events) { return std::make_unique<TcpListener>(events); },
        pending.listing([&](int index, EndpointEvents& events) {
            taps.push_back(std::make_unique<ArrivalTap>(events, view, typedArrivedAfter));
            return std::make_unique<TcpEndpoint>(index, *taps.back(), hostKnowsCode);
        }),
        EventYield(pending), &EventYield::later);
    const ReservedPort reserved;
    const quint16 port = reserved.number();
    QVERIFY(host.startServer(QStringLiteral("host"), QString::number(port)));
    const auto before = residentBytes();
    QVERIFY2(before, "resident memory could not be read");
    Room room(port);
    QTRY_VERIFY_WITH_TIMEOUT(room.done, 90000);
    QVERIFY(!room.failed);

    QCOMPARE(room.typedLineTimes.size(), kTypedLines);
    QVERIFY2(room.flooderEchoes > 1000, "the flooders' lines were relayed meanwhile");
    QVERIFY2(room.echoesAfterTyping >= kEchoesAfterTyping,
             "the flooders' lines were still relayed after the typing");
    Clock::duration slowest{};
    for (const auto& took : room.typedLineTimes) {
        slowest = std::max(slowest, took);
    }
    qInfo("flooders' lines relayed: %lld; slowest typed line: %.1f ms",
          static_cast<long long>(room.flooderEchoes.load()),
          std::chrono::duration<double, std::milli>(slowest).count());
    QVERIFY(slowest < kTypedLineBound);

    // The typist's turn comes before the flooders' next: between its arrival and relay the host
    // relays the line in progress and at most one per flooder, never the backlog.
    QCOMPARE(view.typedLoggedAfter.size(), kTypedLines);
    QCOMPARE(typedArrivedAfter.size(), kTypedLines);
    qint64 mostPassed = 0;
    for (int i = 0; i < kTypedLines; ++i) {
        mostPassed = std::max(mostPassed, view.typedLoggedAfter[i] - typedArrivedAfter[i]);
    }
    qInfo("most of the flooders' lines relayed while a typed line waited: %lld",
          static_cast<long long>(mostPassed));
    QVERIFY2(mostPassed <= kFloodLinesBeforeATypedOne, qPrintable(QString::number(mostPassed)));

    QVERIFY(view.lines >= room.flooderEchoes + kTypedLines);  // the room stops reading first
    const auto after = residentBytes();
    QVERIFY2(after, "resident memory could not be read");
    const qint64 grown = *after - *before;
    qInfo("host memory grew by %lld KiB", static_cast<long long>(grown >> 10));
    if (kResidentMemoryMeaningful) {
        QVERIFY(grown < kMemorySlack);
    }
}

QTEST_GUILESS_MAIN(TestHostFairness)
#include "tst_hostfairness.moc"
