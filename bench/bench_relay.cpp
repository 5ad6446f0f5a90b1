// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

// Relay throughput and latency: a host session with a headless window and 50 raw participants on
// loopback, each sending its next line once the last returns, on their own thread. Three runs: the
// program's yield (skipped within its skip time of the last look), a full look at every yield, and
// a no-op yield as baseline.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <vector>

#include "benchhostview.h"
#include "cp932.h"
#include "eventyield.h"
#include "framer.h"
#include "hostsession.h"
#include "pendingoutput.h"
#include "tcpendpoint.h"
#include "tcplistener.h"
#include "wiremessage.h"

using namespace kamiro;

namespace {

using Clock = std::chrono::steady_clock;

// The peers' thread fills this, and relay() hands it on once that thread has ended. latenciesUs
// gets one entry per counted delivery; its order means nothing after percentile() has run.
struct Result {
    long deliveries = 0;
    double seconds = 0;
    std::vector<double> latenciesUs;
};

// Port 0 makes the system pick an unused port. The probe closes on return, which leaves the number
// for the host to listen on.
quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::AnyIPv4, 0);
    return probe.serverPort();
}

// The 50 participants, all on the calling thread.
class Participants {
  public:
    // clock_ must run before a socket can deliver, because the framers take their times from it.
    // Peers sit behind unique_ptr so that the pointers held by the readyRead handlers stay valid.
    Participants(quint16 port, int count, double seconds) : seconds_(seconds) {
        clock_.start();
        for (int i = 0; i < count; ++i) {
            // The index is both the position in peers_ and the number in the name; delivered()
            // relies on that to find a line's writer.
            peers_.push_back(std::make_unique<Peer>(i));
        }
        for (auto& peer : peers_) {
            QObject::connect(&peer->socket, &QTcpSocket::readyRead,
                             [this, p = peer.get()] { receive(*p); });
            peer->socket.connectToHost(QHostAddress::LocalHost, port);
        }
    }

    // Joins the participants, then measures for seconds_. A participant writes again only when its
    // own line is back, so the rate follows from how quickly lines return. The sockets receive
    // only while processEvents() runs on this thread.
    Result run() {
        QElapsedTimer wait;
        wait.start();
        // After 10 s the wait ends, however many have joined.
        while (!std::all_of(peers_.begin(), peers_.end(), [](auto& p) { return p->joined; }) &&
               wait.elapsed() < 10000) {
            for (auto& peer : peers_) {
                // The state is polled on every pass, so sentJoin keeps the join from being written
                // twice.
                if (!peer->sentJoin && peer->socket.state() == QAbstractSocket::ConnectedState) {
                    peer->sentJoin = true;
                    peer->socket.write(WireMessage::encode(MSG_JOIN, peer->name));
                }
            }
            QCoreApplication::processEvents();
            expireAll();
        }
        QThread::msleep(200);  // the last join notices settle
        QCoreApplication::processEvents();
        result_ = {};
        // Set before the first line goes out, since take() drops chat lines while this is false.
        measuring_ = true;
        const auto start = Clock::now();
        for (auto& peer : peers_) {
            sendNext(*peer);
        }
        while (Clock::now() - start < std::chrono::duration<double>(seconds_)) {
            QCoreApplication::processEvents();
            expireAll();
        }
        measuring_ = false;
        // The last pass can overrun seconds_, so the rate uses the time really spent.
        result_.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        for (auto& peer : peers_) {
            peer->socket.abort();
        }
        return result_;
    }

  private:
    struct Peer {
        explicit Peer(int i) : index(i), name(QStringLiteral("p%1").arg(i)) {}
        int index;
        QString name;
        QTcpSocket socket;
        Framer framer{participantKnowsCode};
        bool sentJoin = false;
        bool joined = false;
        int nextSeq = 0;
        // Indexed by sequence number: sendNext() adds one entry for each number it hands out.
        std::vector<Clock::time_point> sentAt;
    };

    // The time is taken before encoding and writing, so both are part of the latency. The eighth
    // line of p3 reads "p3>>7 " and 40 x's.
    void sendNext(Peer& peer) {
        const int seq = peer.nextSeq++;
        peer.sentAt.push_back(Clock::now());
        peer.socket.write(WireMessage::encode(
            MSG_CHAT, QStringLiteral("%1>>%2 %3").arg(peer.name).arg(seq).arg(QString(40, u'x'))));
    }

    // A line nothing followed is complete after the framer's quiet time.
    void expireAll() {
        // Needed in both loops of run(): a participant waiting for its line may get no further
        // bytes that would show the line has ended.
        for (auto& peer : peers_) {
            take(*peer, peer->framer.expire(clock_.elapsed()));
        }
    }

    void receive(Peer& peer) {
        take(peer, peer.framer.feed(peer.socket.readAll(), clock_.elapsed()));
    }

    void take(Peer& peer, const QList<WireMessage>& messages) {
        for (const WireMessage& m : messages) {
            // Any join notice counts, whoever it names.
            if (m.code == MSG_JOIN) {
                peer.joined = true;
            }
            if (m.code == MSG_CHAT && measuring_) {
                delivered(peer, m.text);
            }
        }
    }

    // A line "pN>>seq ..." has reached peer.
    void delivered(Peer& peer, const QByteArray& text) {
        // For "p12>>7 xxx" mark is 3: the writer is the two characters from 1, "12", and the
        // number is the 6 - 3 - 2 = 1 character from 5, "7".
        const qsizetype mark = text.indexOf(">>");
        const int writer = text.mid(1, mark - 1).toInt();
        const int seq = text.mid(mark + 2, text.indexOf(' ') - mark - 2).toInt();
        const Peer& from = *peers_.at(writer);
        if (seq >= static_cast<int>(from.sentAt.size())) {
            return;
        }
        // Counted per receiver: a line that reaches 50 participants makes 50 deliveries.
        ++result_.deliveries;
        result_.latenciesUs.push_back(
            std::chrono::duration<double, std::micro>(Clock::now() - from.sentAt[seq]).count());
        if (&peer == &from) {
            sendNext(peer);
        }
    }

    double seconds_;
    QElapsedTimer clock_;
    std::vector<std::unique_ptr<Peer>> peers_;
    Result result_;
    bool measuring_ = false;
};

double percentile(std::vector<double>& values, double p) {
    if (values.empty()) {
        return 0;
    }
    // Rounds down to an existing value: 100 values at 0.99 give 98.01, so index 98. nth_element
    // reorders the caller's vector, which does not change what a later call finds.
    const auto at = static_cast<size_t>(p * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<long>(at), values.end());
    return values[at];
}

// Made for the host's endpoints; the yield may have them write queued output.
using YieldMaker = std::function<Yield(PendingOutput& pending)>;

// The host runs on the calling thread and the participants on a second one. pending is declared
// before host, so it outlives the endpoints and the yield that use it.
Result relay(const YieldMaker& makeYield, int participants, double seconds) {
    BenchHostView view;
    PendingOutput pending;
    HostSession host(
        view, [](ListenerEvents& events) { return std::make_unique<TcpListener>(events); },
        pending.listing([](int index, EndpointEvents& events) {
            return std::make_unique<TcpEndpoint>(index, events, hostKnowsCode);
        }),
        makeYield(pending), &EventYield::later);
    const quint16 port = freePort();
    if (!host.startServer(QStringLiteral("host"), QString::number(port))) {
        std::fprintf(stderr, "could not listen\n");
        std::exit(1);
    }
    Result result;
    // Only the flag is shared while both threads run. result is written before it is set and read
    // after wait(), so it needs no lock.
    std::atomic<bool> done{false};
    std::unique_ptr<QThread> peers(QThread::create([&] {
        Participants group(port, participants, seconds);
        result = group.run();
        done = true;
    }));
    peers->start();
    // The host works only inside this call; the 20 ms limit brings the loop back to check done.
    while (!done) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    peers->wait();
    return result;
}

// One yield's cost with nothing pending.
double idleYieldUs(const Yield& yield) {
    // The mean over all rounds, the call through Yield included.
    constexpr int kRounds = 200000;
    const auto start = Clock::now();
    for (int i = 0; i < kRounds; ++i) {
        yield();
    }
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kRounds;
}

void report(const char* name, Result& r) {
    std::printf("%-26s %10.0f deliveries/s   latency p50 %8.0f us   p99 %8.0f us\n", name,
                static_cast<double>(r.deliveries) / r.seconds, percentile(r.latenciesUs, 0.50),
                percentile(r.latenciesUs, 0.99));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
    const int participants = kSlotCount;

    std::printf("relay: %d participants, %.1f s per run\n", participants, seconds);
    const Yield everyTime = [] { QCoreApplication::processEvents(); };
    PendingOutput nothingQueued;
    std::printf("idle yield: %.2f us the program's, %.2f us a look every time\n",
                idleYieldUs(EventYield(nothingQueued)), idleYieldUs(everyTime));
    Result real = relay([](PendingOutput& pending) -> Yield { return EventYield(pending); },
                        participants, seconds);
    // The three runs follow one another, each with its own host and port, so they do not compete
    // for the processor.
    Result full = relay([&](PendingOutput&) { return everyTime; }, participants, seconds);
    Result base = relay([](PendingOutput&) -> Yield { return [] {}; }, participants, seconds);
    report("the program's yield", real);
    report("a look at every yield", full);
    report("baseline (no yield)", base);
    const auto rate = [](const Result& r) { return static_cast<double>(r.deliveries) / r.seconds; };
    std::printf("throughput ratio (program's yield / baseline): %.2f\n", rate(real) / rate(base));
    return 0;
}
