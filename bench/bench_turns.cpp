// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

// What turns give a typist while others flood the room. A host session with the program's endpoints
// and yield on 127.0.0.1; FLOODERS write as fast as they can, READERS only read, a typist writes
// every 50 ms and times the round trip; peers on their own thread. The host serves in turns or
// first come, first served (baseline), alternating. Printed for each: flooders' lines relayed while
// a typed line waited, its wait in the host, its round trip; then medians and ratios.
//   bench_turns [RUNS=3] [FLOODERS=3] [READERS=46]
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTcpServer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "benchhostview.h"
#include "eventyield.h"
#include "hostsession.h"
#include "pendingoutput.h"
#include "tcpendpoint.h"
#include "tcplistener.h"
#include "wiremessage.h"

using namespace kamiro;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

// A room ends once this many typed lines have come back.
constexpr int kTypedLines = 40;
// Counted from the return of the last line, not from its sending, so a slow host also slows the
// typist.
constexpr auto kTypingInterval = 50ms;

quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::AnyIPv4, 0);
    return probe.serverPort();
}

// Takes a copy, so the caller's figures keep their order. The rank is rounded down: 40 values at
// 0.5 give 19.5, so index 19, and p = 1 gives the maximum.
double percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0;
    }
    const auto at = static_cast<size_t>(p * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<long>(at), values.end());
    return values[at];
}

double median(std::vector<double> values) {
    return percentile(std::move(values), 0.5);
}

// A participant's end of a connection, on a non-blocking socket.
class Peer {
  public:
    // Connects and sends the join while the socket still blocks, so ok_ is settled when the
    // constructor returns. Only then does it become non-blocking, which lets one thread serve
    // every peer without getting stuck on one.
    Peer(quint16 port, const QString& handle) : handle(handle) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ok_ = ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
              ::send(fd_, WireMessage::encode(MSG_JOIN, handle).constData(),
                     size_t(WireMessage::encode(MSG_JOIN, handle).size()), 0) > 0;
        ::fcntl(fd_, F_SETFL, O_NONBLOCK);
    }
    ~Peer() { ::close(fd_); }
    // A copy would close the same descriptor twice.
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    bool ok() const { return ok_; }
    int fd() const { return fd_; }
    void writeSome() {
        // The socket may take only part of pending; the rest stays for the next call, and so does
        // everything if the send fails. MSG_NOSIGNAL turns a closed connection into an error
        // return instead of a signal that would end the program.
        const ssize_t n = ::send(fd_, pending.constData(), size_t(pending.size()), MSG_NOSIGNAL);
        if (n > 0) {
            pending.remove(0, n);
        }
    }
    // Reads everything available; keeps it only if asked.
    void readAll(bool keep) {
        char buffer[65536];
        ssize_t n;
        // Ends when nothing is left to read, when the host has closed the connection, or on an
        // error; the caller is not told which.
        while ((n = ::recv(fd_, buffer, sizeof buffer, 0)) > 0) {
            if (keep) {
                received.append(buffer, n);
            }
        }
    }

    const QString handle;
    QByteArray pending;
    QByteArray received;

  private:
    int fd_ = -1;
    bool ok_ = false;
};

// The room's peers, on their own thread.
class Room {
  public:
    Room(quint16 port, int flooders, int readers)
        : thread_([=, this] { run(port, flooders, readers); }) {}
    // A std::thread that is destroyed while still joinable ends the program, so the destructor
    // waits for run() to return.
    ~Room() { thread_.join(); }

    // Set last on every way out of run(), so whoever sees it true can read failed and backMs.
    std::atomic<bool> done{false};
    std::atomic<bool> failed{false};
    std::vector<double> backMs;  // read once done

  private:
    // One loop serves all peers: it refills and drains the flooders, drains the readers, moves the
    // typist one step on, then waits in poll(). It ends after kTypedLines round trips or 60 s, and
    // runRoom() tells the two apart by the size of backMs.
    void run(quint16 port, int flooderCount, int readerCount) {
        std::vector<std::unique_ptr<Peer>> flooders, readers;
        for (int n = 0; n < flooderCount; ++n) {
            flooders.push_back(std::make_unique<Peer>(port, QStringLiteral("F%1").arg(n)));
        }
        for (int n = 0; n < readerCount; ++n) {
            readers.push_back(std::make_unique<Peer>(port, QStringLiteral("R%1").arg(n)));
        }
        Peer typist(port, QStringLiteral("T"));
        const auto allOk = [](const auto& peers) {
            return std::all_of(peers.begin(), peers.end(), [](const auto& p) { return p->ok(); });
        };
        if (!typist.ok() || !allOk(flooders) || !allOk(readers)) {
            failed = true;
            done = true;
            return;
        }
        std::this_thread::sleep_for(300ms);  // every join has gone round
        std::vector<pollfd> fds;
        // Flooders go in first, so fds[i] belongs to flooders[i]; setting the events below depends
        // on this order.
        for (const auto* group : {&flooders, &readers}) {
            for (const auto& peer : *group) {
                fds.push_back({peer->fd(), POLLIN, 0});
            }
        }
        fds.push_back({typist.fd(), POLLIN, 0});
        // Empty while the typist pauses, otherwise the encoded line whose return is being timed.
        // At most one typed line is under way.
        QByteArray awaited;
        Clock::time_point sentAt;
        Clock::time_point nextTyped = Clock::now() + kTypingInterval;
        const Clock::time_point deadline = Clock::now() + 60s;
        while (int(backMs.size()) < kTypedLines && Clock::now() < deadline) {
            for (auto& flooder : flooders) {
                // Refilled only when empty, so a line that was sent in part is finished before new
                // ones follow. One refill is 64 copies of the same line.
                if (flooder->pending.isEmpty()) {
                    const QByteArray line = WireMessage::encode(
                        MSG_CHAT, flooder->handle + QStringLiteral(">>") + QString(200, u'f'));
                    flooder->pending = line.repeated(64);
                }
                flooder->writeSome();
                // The flooders' incoming lines are thrown away, but they must be read, or the
                // host's output to them would back up.
                flooder->readAll(false);
            }
            for (auto& reader : readers) {
                reader->readAll(false);
            }
            // With nothing awaited the bytes are dropped, so the search below covers only what was
            // read since the typed line went out.
            typist.readAll(!awaited.isEmpty());
            if (!awaited.isEmpty() && typist.received.contains(awaited)) {
                backMs.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - sentAt).count());
                typist.received.clear();
                awaited.clear();
                nextTyped = Clock::now() + kTypingInterval;
            } else if (!awaited.isEmpty() && typist.received.size() > 2 * awaited.size()) {
                // Keeps the flood from piling up in the buffer. The awaited line may have arrived
                // in part, but an unfinished piece is shorter than the whole, so the last
                // awaited.size() bytes hold it. With 11 bytes awaited, a buffer of more than 22 is
                // cut to its last 11.
                typist.received.remove(0, typist.received.size() - awaited.size());
            } else if (awaited.isEmpty() && Clock::now() >= nextTyped) {
                // The number of finished round trips makes each typed line's text different from
                // the ones before.
                awaited =
                    WireMessage::encode(MSG_CHAT, QStringLiteral("T>>line %1").arg(backMs.size()));
                sentAt = Clock::now();
                typist.pending = awaited;
                typist.writeSome();
            }
            // POLLOUT wakes the loop as soon as a flooder can write again. The 2 ms limit on
            // poll() brings it round to check the typing time even when no socket is ready.
            for (size_t i = 0; i < flooders.size(); ++i) {
                fds[i].events = POLLIN | POLLOUT;
            }
            ::poll(fds.data(), nfds_t(fds.size()), 2);
        }
        done = true;
    }

    // Declared last because the thread starts in the constructor's initializer list and uses the
    // members above, which must exist by then.
    std::thread thread_;
};

// Notes, per typed line, when the host logged it and how many lines came before.
class TypedLineView final : public BenchHostView {
  public:
    // The note is made before the base class gets the line, so linesBefore is the count as it
    // stood ahead of this line.
    void appendLogLine(const QString& line) override {
        if (line.startsWith(u"T>>")) {
            logged.push_back({logLines, Clock::now()});
        }
        BenchHostView::appendLogLine(line);
    }
    struct Moment {
        long linesBefore;
        Clock::time_point at;
    };
    std::vector<Moment> logged;
};

// Forwards endpoint events to the host, noting when each typed line arrived.
class ArrivalTap final : public EndpointEvents {
  public:
    ArrivalTap(EndpointEvents& host, TypedLineView& view) : host_(host), view_(view) {}
    void connected(int index) override { host_.connected(index); }
    void messageArrived(int index, const WireMessage& message) override {
        if (message.code == MSG_CHAT && message.text.startsWith("T>>")) {
            // Takes the same counter as TypedLineView, so the difference between the two notes is
            // the number of lines logged in between. It is read before forwarding, as the host may
            // act on the message within that call.
            arrived.push_back({view_.logLines, Clock::now()});
        }
        host_.messageArrived(index, message);
    }
    void peerClosed(int index) override { host_.peerClosed(index); }
    void socketError(int index, const SocketError& error) override {
        host_.socketError(index, error);
    }
    std::vector<TypedLineView::Moment> arrived;

  private:
    EndpointEvents& host_;
    TypedLineView& view_;
};

struct Figures {
    std::vector<double> passedLines;  // the flooders' lines relayed while a typed line waited
    std::vector<double> waitedUs;     // from its arrival in the host to its relay
    std::vector<double> backMs;       // from the typist's write to its line back
    double floodLinesPerSecond = 0;
};

// Runs one room against a fresh host on this thread and pairs the notes of arrival and logging.
// view, pending and taps are declared before host because its endpoints refer to them and must be
// gone first.
Figures runRoom(MessageGate::Order order, int flooders, int readers) {
    TypedLineView view;
    PendingOutput pending;
    std::vector<std::unique_ptr<ArrivalTap>> taps;
    HostSession host(
        view, [](ListenerEvents& events) { return std::make_unique<TcpListener>(events); },
        pending.listing([&](int index, EndpointEvents& events) {
            // Each endpoint reports to its own tap, which passes events on to the host. The taps
            // sit behind unique_ptr so that the references stay valid as the vector grows.
            taps.push_back(std::make_unique<ArrivalTap>(events, view));
            return std::make_unique<TcpEndpoint>(index, *taps.back(), hostKnowsCode);
        }),
        EventYield(pending), &EventYield::later, order);
    const quint16 port = freePort();
    if (!host.startServer(QStringLiteral("host"), QString::number(port))) {
        std::fprintf(stderr, "bench_turns: could not listen\n");
        std::exit(1);
    }
    Figures figures;
    const Clock::time_point start = Clock::now();
    {
        Room room(port, flooders, readers);
        while (!room.done) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        if (room.failed || int(room.backMs.size()) < kTypedLines) {
            std::fprintf(stderr, "bench_turns: the room did not get its lines through\n");
            std::exit(1);
        }
        // Copied here because the room, and backMs with it, ends with this block.
        figures.backMs = room.backMs;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // The time covers the whole room, with connecting and the 300 ms pause after the joins.
    figures.floodLinesPerSecond = double(view.logLines) / seconds;
    std::vector<TypedLineView::Moment> arrived;
    // Only the typist's lines begin with "T>>", so just one tap has entries and the joined list
    // stays in order of arrival.
    for (const auto& tap : taps) {
        arrived.insert(arrived.end(), tap->arrived.begin(), tap->arrived.end());
    }
    // The typist has one line under way at a time, so the i-th arrival belongs to the i-th logged
    // line. With 120 lines logged at arrival and 123 at its own logging, 3 passed it.
    const size_t typed = std::min(arrived.size(), view.logged.size());
    for (size_t i = 0; i < typed; ++i) {
        figures.passedLines.push_back(double(view.logged[i].linesBefore - arrived[i].linesBefore));
        figures.waitedUs.push_back(
            std::chrono::duration<double, std::micro>(view.logged[i].at - arrived[i].at).count());
    }
    return figures;
}

void print(const char* name, const Figures& f) {
    std::printf(
        "%-12s lines passed p50 %5.0f max %5.0f | waited in the host p50 %7.0f us max %7.0f us | "
        "back p50 %6.1f ms max %6.1f ms | %8.0f flood lines/s\n",
        name, percentile(f.passedLines, 0.5), percentile(f.passedLines, 1),
        percentile(f.waitedUs, 0.5), percentile(f.waitedUs, 1), percentile(f.backMs, 0.5),
        percentile(f.backMs, 1), f.floodLinesPerSecond);
    std::fflush(stdout);
}

// Gives 0 instead of dividing by zero, which can happen when no line passed a typed one.
double ratio(double a, double b) {
    return b > 0 ? a / b : 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 3;
    const int flooders = argc > 2 ? std::atoi(argv[2]) : 3;
    const int readers = argc > 3 ? std::atoi(argv[3]) : 46;
    std::printf(
        "turns: %d flooders, %d readers and a typist (%d lines, one every %lld ms); %d runs "
        "each way\n",
        flooders, readers, kTypedLines, static_cast<long long>(kTypingInterval.count()), runs);
    // Index 0 is turns, index 1 is first come, first served.
    std::vector<double> passed[2], waited[2], backP50[2], backMax[2];
    for (int run = 0; run < runs; ++run) {
        // Both orders run in each round, so a slow change in the machine's load falls on both.
        for (int way = 0; way < 2; ++way) {
            const auto order = way == 0 ? MessageGate::Order::Turns : MessageGate::Order::Arrival;
            const Figures f = runRoom(order, flooders, readers);
            print(way == 0 ? "turns" : "first come", f);
            // p = 1 keeps the worst typed line of the run; the summary then takes the median of
            // these worst cases.
            passed[way].push_back(percentile(f.passedLines, 1));
            waited[way].push_back(percentile(f.waitedUs, 0.5));
            backP50[way].push_back(percentile(f.backMs, 0.5));
            backMax[way].push_back(percentile(f.backMs, 1));
        }
    }
    std::printf("medians over the runs:   turns   first come   ratio\n");
    // Ratios are first come over turns, so above 1 means turns did better: medians of 10 and 300
    // lines give 30.
    std::printf("  most lines passed %10.0f %12.0f %7.1f\n", median(passed[0]), median(passed[1]),
                ratio(median(passed[1]), median(passed[0])));
    std::printf("  waited p50 us     %10.0f %12.0f %7.1f\n", median(waited[0]), median(waited[1]),
                ratio(median(waited[1]), median(waited[0])));
    std::printf("  back p50 ms       %10.1f %12.1f %7.2f\n", median(backP50[0]), median(backP50[1]),
                ratio(median(backP50[1]), median(backP50[0])));
    std::printf("  back max ms       %10.1f %12.1f %7.2f\n", median(backMax[0]), median(backMax[1]),
                ratio(median(backMax[1]), median(backMax[0])));
    std::printf(
        "result turns_passed=%.0f arrival_passed=%.0f turns_wait_us=%.0f arrival_wait_us=%.0f "
        "wait_ratio=%.2f turns_back_ms=%.1f arrival_back_ms=%.1f back_ratio=%.2f\n",
        median(passed[0]), median(passed[1]), median(waited[0]), median(waited[1]),
        ratio(median(waited[1]), median(waited[0])), median(backP50[0]), median(backP50[1]),
        ratio(median(backP50[1]), median(backP50[0])));
    return 0;
}
