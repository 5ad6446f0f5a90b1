// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include <poll.h>
#include <sys/socket.h>

#include <QTest>
#include <atomic>
#include <chrono>
#include <thread>

#include "eventyield.h"
#include "hostsession.h"
#include "pendingoutput.h"
#include "recordinghostview.h"
#include "reservedport.h"
#include "residentmemory.h"
#include "socketpeer.h"
#include "tcpendpoint.h"
#include "tcplistener.h"
#include "wiremessage.h"

using namespace kamiro;
using kamiro::test::kResidentMemoryMeaningful;
using kamiro::test::RecordingHostView;
using kamiro::test::ReservedPort;
using kamiro::test::residentBytes;
using kamiro::test::SocketPeer;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// How long a typed line may take to come back while another participant floods the room. A
// person's line is relayed within milliseconds here; the bound only has to tell that apart from
// a line that waits behind the flooder's backlog, which grows as long as the flood lasts.
constexpr auto kTypedLineBound = 2s;
constexpr int kTypedLines = 10;
// The flooder's lines that must still come back to it once the typing is over. Thousands come
// back every millisecond while the host relays them.
constexpr qint64 kEchoesAfterTyping = 1000;

// What the host may grow by during the flood, its log aside (the test's view counts the lines
// instead of keeping them): the participants' read and output bounds, allocator slack. Without a
// read bound the host takes in the flooder's lines as fast as loopback carries them, hundreds
// of MiB a second.
constexpr qint64 kMemorySlack = qint64(96) << 20;

// A flooder and a typist on one thread of their own: the flooder writes lines as fast as its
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
    std::atomic<qint64> flooderEchoes{0};
    std::atomic<qint64> echoesAfterTyping{0};  // the flooder's lines back after the typing
    QList<Clock::duration> typedLineTimes;     // read once done

  private:
    void run(quint16 port) {
        SocketPeer flooder(port);
        SocketPeer typist(port);
        if (!flooder.waitConnected() || !typist.waitConnected() ||
            !flooder.write(WireMessage::encode(MSG_JOIN, QStringLiteral("F"))) ||
            !typist.write(WireMessage::encode(MSG_JOIN, QStringLiteral("T")))) {
            failed = true;
            done = true;
            return;
        }
        std::this_thread::sleep_for(200ms);
        loop(flooder, typist);
        done = true;
    }

    void loop(SocketPeer& flooder, SocketPeer& typist) {
        QByteArray awaited;
        Clock::time_point sentAt;
        const Clock::time_point start = Clock::now();
        Clock::time_point nextTyped = start + 300ms;
        const Clock::time_point deadline = start + 60s;
        while (!stop_ && typedLineTimes.size() < kTypedLines && Clock::now() < deadline) {
            flood(flooder);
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
            wait(flooder, typist);
        }
        // The flood goes on until the flooder has had some more of its own lines back: a host
        // that stopped relaying them at some point during the typing is seen here.
        const qint64 atLastTyped = flooderEchoes;
        const Clock::time_point lateDeadline = Clock::now() + 30s;
        while (!stop_ && flooderEchoes - atLastTyped < kEchoesAfterTyping &&
               Clock::now() < lateDeadline) {
            flood(flooder);
            typist.pump();
            typist.received().clear();
            wait(flooder, typist);
        }
        echoesAfterTyping = flooderEchoes - atLastTyped;
    }

    // Writes as much as the flooder's connection takes now, so that the flooder goes on
    // reading, and counts its lines that came back.
    void flood(SocketPeer& flooder) {
        if (pending_.isEmpty()) {
            pending_ = floodLine_.repeated(64);
        }
        const ssize_t written =
            ::send(flooder.descriptor(), pending_.constData(), size_t(pending_.size()), 0);
        if (written > 0) {
            pending_.remove(0, written);
        }
        flooder.pump();
        flooderEchoes += flooder.received().count(QByteArrayView("F>>"));
        flooder.received().clear();
    }

    static void wait(SocketPeer& flooder, SocketPeer& typist) {
        pollfd fds[2] = {{flooder.descriptor(), POLLIN | POLLOUT, 0},
                         {typist.descriptor(), POLLIN, 0}};
        ::poll(fds, 2, 5);
    }

    const QByteArray floodLine_ =
        WireMessage::encode(MSG_CHAT, QStringLiteral("F>>") + QString(200, u'f'));
    QByteArray pending_;  // of the flooder's writes
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The recording view, but the log's lines are counted, not kept: a flood logs hundreds of MiB.
class CountingHostView final : public RecordingHostView {
  public:
    void appendLogLine(const QString&) override { ++lines; }
    qint64 lines = 0;
};

}  // namespace

class TestHostFairness : public QObject {
    Q_OBJECT

  private slots:
    void aTypistIsRelayedPromptlyWhileAnotherFloods();
};

// With the program's yield and turns, a participant that writes as fast as loopback carries
// does not hold up another's line, and is slowed down at its own end instead of filling the
// host's memory.
void TestHostFairness::aTypistIsRelayedPromptlyWhileAnotherFloods() {
    CountingHostView view;
    PendingOutput pending;
    HostSession host(
        view, [](ListenerEvents& events) { return std::make_unique<TcpListener>(events); },
        pending.listing([](int index, EndpointEvents& events) {
            return std::make_unique<TcpEndpoint>(index, events, hostHandles);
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
    QVERIFY2(room.flooderEchoes > 1000, "the flooder's lines were relayed meanwhile");
    QVERIFY2(room.echoesAfterTyping >= kEchoesAfterTyping,
             "the flooder's lines were still relayed after the typing");
    Clock::duration slowest{};
    for (const auto& took : room.typedLineTimes) {
        slowest = std::max(slowest, took);
    }
    qInfo("flooder's lines relayed: %lld; slowest typed line: %.1f ms",
          static_cast<long long>(room.flooderEchoes.load()),
          std::chrono::duration<double, std::milli>(slowest).count());
    QVERIFY(slowest < kTypedLineBound);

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
