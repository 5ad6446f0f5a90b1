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

// How long a typed line may take to come back while others flood the room. A person's line is
// relayed within milliseconds here; the bound only has to tell that apart from a line that
// waits behind the flooders' backlog, which grows as long as the flood lasts.
constexpr auto kTypedLineBound = 2s;
constexpr int kTypedLines = 10;
// Two, so that the host holds a backlog of lines that wait their turn: a lone flooder's lines
// wait in its own endpoint, which hands on the next only once the one before has been handled,
// and what waits in the host is the lines of the others.
constexpr int kFlooders = 2;
// The flooders' lines that the host may relay between a typed line's arrival and its relay: the
// one being relayed when it came, and of each flooder at most one that shares its round and
// came before it. First come, first served, it would wait behind the whole backlog: up to eight
// of each flooder wait in the host, and more come from their endpoints' inboxes meanwhile.
constexpr qint64 kFloodLinesBeforeATypedOne = 1 + kFlooders;
// The flooders' lines that must still come back to them once the typing is over. Thousands
// come back every millisecond while the host relays them.
constexpr qint64 kEchoesAfterTyping = 1000;

// What the host may grow by during the flood, its log aside (the test's view counts the lines
// instead of keeping them): the participants' read and output bounds, allocator slack. Without a
// read bound the host takes in the flooders' lines as fast as loopback carries them, hundreds
// of MiB a second.
constexpr qint64 kMemorySlack = qint64(96) << 20;

// The flooders and a typist on one thread of their own: each flooder writes lines as fast as its
// connection takes them and throws away what comes back; the typist writes a line now and then
// and times how long it takes to come back to it.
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
        // The flood goes on until the flooders have had some more of their own lines back: a
        // host that stopped relaying them at some point during the typing is seen here.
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

    // Writes as much as each flooder's connection takes now, so that the flooders go on
    // reading, and counts their own lines that came back.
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

// The recording view, but the log's lines are counted, not kept: a flood logs hundreds of MiB.
// It notes how many lines came before each typed one.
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

// Passes an endpoint's events on to the host, noting how many lines the host had logged when
// each typed line reached it.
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

// With the program's yield and turns, participants that write as fast as loopback carries do
// not hold up another's line, and are slowed down at their own end instead of filling the
// host's memory.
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

    // The typist's turn comes before the flooders' next: between a typed line's arrival and its
    // relay the host relays the line that it was relaying then and at most one of each flooder,
    // never the backlog that waits.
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
