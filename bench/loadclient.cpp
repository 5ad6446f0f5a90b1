// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

// Load for a chat relay: N connections to 127.0.0.1:PORT over a few threads, one epoll loop each,
// so the relay and not the load is measured. Speaks kamiro's wire protocol or IRC; checks every
// line back.
//
//   bench_loadclient [--pid PID] kamiro|irc PORT throughput SECONDS [CONNECTIONS] [THREADS]
//   bench_loadclient [--pid PID] kamiro|irc PORT latency RATE SECONDS [CONNECTIONS] [THREADS]
//   bench_loadclient [--pid PID] kamiro PORT flood SENDERS MIB LINEBYTES [CONNECTIONS] [THREADS]
//
// throughput: closed loop; each connection keeps up to 128 lines in flight, sending the next when
// one of its own returns (kamiro: to the writer; irc does not echo, so to its neighbour on the same
// thread). latency: open loop, RATE lines a second spread evenly. flood: SENDERS connections send
// MIB MiB in all of LINEBYTES-byte lines (handle and ">>" included, as the host logs it), closed
// loop; all read; the run ends when every connection holds every line, or after 120 s.
//
// After the handle and ">>", a line is 64 bytes (in a flood, what LINEBYTES leaves): writer,
// sequence number, send time and a filler derived from the number, so a receiver tells whole lines
// from cut ones. The last output line is a key=value record for scripts.
//
// --pid names the server: it gets SIGUSR1 at the start and end of the measured interval (bench_host
// then prints its input wait), and its resident memory is read before and after.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// What follows the handle and ">>" outside a flood; a flood derives its own length in
// parseOptions().
constexpr int kLineBytes = 64;
// "s007:" takes 5 bytes, the ten digits and their colon 11, the sixteen hex digits and theirs 17:
// 33 in all. makeLine() and parseLine() must agree on this layout.
constexpr int kLineHead = 33;  // the writer, the sequence number and the send time
// The first burst of the closed loop, and in the open loop the limit past which a due line is
// skipped.
constexpr int kWindow = 128;   // lines in flight per connection
constexpr auto kJoinLimit = std::chrono::seconds(20);
// A pause after the last join, so that the join notices still on their way stay out of the
// measured interval.
constexpr auto kSettle = std::chrono::milliseconds(300);
constexpr auto kDrainLimit = std::chrono::seconds(60);
// Ends a drain early once nothing new has arrived for this long, well before kDrainLimit.
constexpr auto kDrainStall = std::chrono::seconds(2);
constexpr auto kFloodLimit = std::chrono::seconds(120);
constexpr auto kFloodStall = std::chrono::seconds(10);
// A text nothing follows is complete after this much quiet.
constexpr std::int64_t kQuietNs = 10'000'000;

// Wire codes, little-endian on the wire.
constexpr int kJoin = 1000;
// Splitting the stream relies on the high bytes of these codes being below 0x20: 1500 is 0x05DC
// and 2500 is 0x09C4. A new code with a larger high byte would be taken for text.
constexpr int kHostName = 1500;
constexpr int kChat = 2500;
constexpr int kAllClosed = 3000;

enum class Protocol { kamiro, irc };
enum class Mode { throughput, latency, flood };
// Only the main thread moves the phase on; the workers poll it. A failed join goes from setup
// straight to done, and a flood that reached its goal skips drain.
enum class Phase : int { setup, run, drain, done };

struct Options {
    Protocol protocol = Protocol::kamiro;
    int port = 0;
    Mode mode = Mode::throughput;
    // Set from mode at the end of parseOptions(); the workers test this flag.
    bool latency = false;
    double rate = 0;
    double seconds = 0;
    int connections = 50;
    int threads = 4;
    int lineBytes = kLineBytes;  // what follows the writer's handle and ">>"
    int senders = 0;             // flood
    double mib = 0;
    // The whole flood line with handle and ">>", from which lineBytes is derived; 0 in the other
    // modes.
    int chatBytes = 0;
    // With 0 no signal is sent and no memory is read.
    pid_t serverPid = 0;
};

// A send time travels inside the line and is compared on arrival, perhaps by another thread. That
// works because one process uses one steady clock for both.
std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

// --- lines ---------------------------------------------------------------------------------

std::string handleOf(int index) {
    // Connection numbers stay below 1000, so a handle has exactly four characters. The length sums
    // in splitMessages() and parseOptions() depend on it.
    char name[8];
    std::snprintf(name, sizeof name, "c%03d", index);
    return name;
}

char fillerOf(std::uint32_t seq) {
    return static_cast<char>('a' + seq % 26);
}

// "s007:0000000042:<16 hex digits of the send time>:", then filler to the line's length.
std::string makeLine(int sender, std::uint32_t seq, std::int64_t sentNs, int bytes) {
    char head[40];
    const int n = std::snprintf(head, sizeof head, "s%03d:%010u:%016llx:", sender, seq,
                                static_cast<unsigned long long>(sentNs));
    std::string line(head, static_cast<size_t>(n));
    // bytes must be at least kLineHead, or this unsigned subtraction wraps. parseOptions() turns
    // away shorter flood lines.
    line.append(static_cast<size_t>(bytes) - line.size(), fillerOf(seq));
    return line;
}

struct Line {
    int sender;
    std::uint32_t seq;
    std::int64_t sentNs;
};

bool parseLine(std::string_view text, const Options& o, Line& out) {
    // The size is compared first, which makes the fixed positions after it valid to read:
    // lineBytes is at least 33 and the last index is 32.
    if (text.size() != static_cast<size_t>(o.lineBytes) || text[0] != 's' || text[4] != ':' ||
        text[15] != ':' || text[32] != ':') {
        return false;
    }
    // sscanf needs a terminated string, which a view into the receive buffer is not.
    const std::string head(text.substr(0, 33));
    unsigned long long sent = 0;
    if (std::sscanf(head.c_str(), "s%3d:%10u:%16llx:", &out.sender, &out.seq, &sent) != 3 ||
        out.sender < 0 || out.sender >= o.connections) {
        return false;
    }
    out.sentNs = static_cast<std::int64_t>(sent);
    const char fill = fillerOf(out.seq);
    // At the least length of 33 there is no filler, and the empty range counts as a match.
    return std::all_of(text.begin() + kLineHead, text.end(), [fill](char c) { return c == fill; });
}

// --- counts ------------------------------------------------------------------------------

struct Counts {
    // Each worker has its own Counts, written by its thread alone without locks; total() adds them
    // up once the threads are joined.
    std::int64_t deliveries = 0;  // whole lines received in the measured interval
    std::int64_t sent = 0;
    std::int64_t expected = 0;  // deliveries owed for the lines sent: one per receiver
    // Cut lines are not included, so finish() counts a cut line as lost too. Duplicates are
    // included, and finish() adds them back.
    std::int64_t received = 0;  // deliveries of any time, for the drain
    std::int64_t cut = 0;
    std::int64_t duplicated = 0;
    std::int64_t outOfOrder = 0;
    std::int64_t lost = 0;
    std::int64_t skipped = 0;  // open loop: a due line not sent as the window was full
    std::int64_t lastDeliveryNs = 0;
    std::vector<std::int64_t> latenciesNs;
};

// --- a flood ---------------------------------------------------------------------------------

std::int64_t floodLines(const Options& o) {
    // Rounds down to whole lines: 1 MiB in lines of 100 bytes gives 10485.
    return static_cast<std::int64_t>(o.mib * 1048576.0) / o.chatBytes;
}

// Senders are spread over the connections, and so over the threads.
std::int64_t floodQuota(const Options& o, int index) {
    // -1 means no limit, which sendLine() tells apart from 0, nothing left to send.
    if (o.mode != Mode::flood) {
        return -1;
    }
    const std::int64_t lines = floodLines(o);
    for (int k = 0; k < o.senders; ++k) {
        // With 50 connections and 4 senders the senders are 0, 12, 25 and 37. As senders do not
        // exceed connections, no two values of k give the same index.
        if (index == k * o.connections / o.senders) {
            // The remainder goes to the first senders, so the quotas add up to floodLines(): 10
            // lines over 4 senders are 3, 3, 2 and 2.
            return lines / o.senders + (k < lines % o.senders ? 1 : 0);
        }
    }
    return 0;
}

// VmRSS in KiB; 0 if unreadable.
long residentKiB(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/status", static_cast<int>(pid));
    FILE* status = std::fopen(path, "r");
    if (status == nullptr) {
        return 0;
    }
    long kib = 0;
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr) {
        // The blank in the format matches any run of white space, tabs included; other lines of
        // the file give no conversion and are passed over.
        if (std::sscanf(line, "VmRSS: %ld kB", &kib) == 1) {
            break;
        }
    }
    std::fclose(status);
    return kib;
}

// Tells the server that the measured interval starts or ends.
void markInterval(const Options& o) {
    // Zero or a negative number would make kill() address a process group. The server must handle
    // SIGUSR1, whose default action ends a process.
    if (o.serverPid > 0) {
        kill(o.serverPid, SIGUSR1);
    }
}

// --- connections ---------------------------------------------------------------------------

struct Connection {
    // The number within the whole run. Its place in the worker's conns_ is index - first_, which
    // is also what epoll hands back.
    int index = 0;
    int fd = -1;
    std::string in;
    // Bytes before this offset are parsed already; compact() removes them in one go after a pass.
    size_t inStart = 0;
    std::string out;
    size_t outStart = 0;
    // Whether EPOLLOUT is currently registered, so that flush() calls epoll_ctl only on a change.
    bool wantsWrite = false;
    bool joined = false;
    // The descriptor is then out of epoll but stays open until the worker is destroyed.
    bool closed = false;
    std::int64_t lastArrivalNs = 0;
    std::uint32_t nextSeq = 0;
    // Lines sent and not yet credited back by creditWindow().
    int inFlight = 0;
    std::int64_t quota = -1;  // lines still to send in a flood; -1 for no end
    std::int64_t nextDueNs = 0;
    int credited = -1;  // whose returned lines free this connection's window (irc: a neighbour)
    // Per writer: the next sequence number due, and those skipped.
    std::vector<std::uint32_t> expectedSeq;
    // A number stays here until its line arrives late, which tells an out-of-order line from a
    // duplicate.
    std::vector<std::set<std::uint32_t>> missing;
};

class Shared {
  public:
    // Keeps a reference, so the Options must outlive this object and the workers.
    explicit Shared(const Options& options) : options(options) {}
    const Options& options;
    std::atomic<Phase> phase{Phase::setup};
    // Stored before phase becomes run, because a worker reads it as soon as it sees that phase.
    std::atomic<std::int64_t> runStartNs{0};
    std::atomic<std::int64_t> runEndNs{0};
    std::atomic<int> joined{0};
    // With --pid: the server's VmRSS in KiB at the run's start and once its lines arrived.
    long rssBeforeKiB = 0;
    // Plain numbers, as only the main thread touches them. A flood keeps its readings in
    // FloodResult instead.
    long rssAfterKiB = 0;
};

// One thread's share of the connections, with its own epoll loop.
class Worker {
  public:
    Worker(Shared& shared, int first, int count) : shared_(shared), first_(first) {
        epoll_ = epoll_create1(0);
        for (int i = 0; i < count; ++i) {
            auto c = std::make_unique<Connection>();
            c->index = first + i;
            // One slot for every writer of the run, not just this thread's share, since each
            // connection receives from all of them.
            c->expectedSeq.assign(static_cast<size_t>(shared.options.connections), 0);
            c->missing.resize(static_cast<size_t>(shared.options.connections));
            c->quota = floodQuota(shared.options, c->index);
            conns_.push_back(std::move(c));
        }
        for (int i = 0; i < count; ++i) {
            // irc: the neighbour on this thread credits the writer's window.
            conns_[static_cast<size_t>((i + 1) % count)]->credited = first + i;
        }
    }
    ~Worker() {
        for (auto& c : conns_) {
            if (c->fd >= 0) {
                close(c->fd);
            }
        }
        close(epoll_);
    }

    // Runs on the main thread before any worker thread starts. The first failure ends it; the
    // destructor closes what was opened.
    bool connectAll() {
        for (auto& c : conns_) {
            if (!open(*c)) {
                return false;
            }
        }
        return true;
    }

    void run() {
        for (auto& c : conns_) {
            greet(*c);
        }
        Phase seen = Phase::setup;
        epoll_event events[64];
        while (seen != Phase::done) {
            // The wait is at most about 2 ms, so a phase change or a text gone quiet is noticed
            // even when no data comes.
            const int n = epoll_wait(epoll_, events, 64, waitMs(seen));
            for (int i = 0; i < n; ++i) {
                Connection& c = *conns_[static_cast<size_t>(events[i].data.u32)];
                // Hang-ups and errors also go to readFrom(), where recv() reports them and the
                // connection is marked closed.
                if (events[i].events & (EPOLLIN | EPOLLHUP | EPOLLERR)) {
                    readFrom(c);
                }
                if (events[i].events & EPOLLOUT) {
                    flush(c);
                }
            }
            // Read once per pass so that the steps below agree on the phase. Sending starts only
            // on the step from setup to run, hence once.
            const Phase now = shared_.phase.load();
            if (now == Phase::run && seen == Phase::setup) {
                startSending();
            }
            seen = now;
            completeQuietTexts();
            if (seen == Phase::run && shared_.options.latency) {
                sendDue();
            }
            publish();
        }
        finish();
    }

    Counts counts;
    // Copies of the counts that the main thread may read while the worker runs; counts itself may
    // not be touched before the join.
    std::atomic<std::int64_t> publishedReceived{0};
    std::atomic<std::int64_t> publishedExpected{0};
    std::atomic<std::int64_t> publishedClosed{0};
    std::atomic<std::int64_t> publishedLastDeliveryNs{0};

  private:
    bool open(Connection& c) {
        c.fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(shared_.options.port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (c.fd < 0 || connect(c.fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            std::fprintf(stderr, "connect %d: %s\n", c.index, std::strerror(errno));
            return false;
        }
        const int one = 1;
        // Without this, small lines could be held back to be merged with later ones, and that
        // delay would show up as relay latency.
        setsockopt(c.fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        // Made non-blocking only after connect(), which would otherwise return before the
        // connection is up and be taken for a failure.
        fcntl(c.fd, F_SETFL, fcntl(c.fd, F_GETFL) | O_NONBLOCK);
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.u32 = static_cast<std::uint32_t>(c.index - first_);
        epoll_ctl(epoll_, EPOLL_CTL_ADD, c.fd, &event);
        return true;
    }

    int waitMs(Phase phase) const {
        if (phase != Phase::run || !shared_.options.latency) {
            return 2;
        }
        std::int64_t due = INT64_MAX;
        for (const auto& c : conns_) {
            due = std::min(due, c->nextDueNs);
        }
        // A line due in 5 ms gives 2, an overdue one 0. Less than a millisecond also rounds to 0,
        // so the loop polls until the line is due rather than oversleep.
        return static_cast<int>(std::clamp<std::int64_t>((due - nowNs()) / 1000000, 0, 2));
    }

    // --- sending ---------------------------------------------------------------------------

    void greet(Connection& c) {
        const std::string name = handleOf(c.index);
        if (shared_.options.protocol == Protocol::kamiro) {
            queue(c, code(kJoin) + name);
        } else {
            // Only registers; the JOIN follows in takeIrcLine() when the server has answered with
            // 001.
            queue(c, "NICK " + name + "\r\nUSER " + name + " 0 * :bench\r\n");
        }
    }

    static std::string code(int value) {
        // The low byte goes first: 2500 is 0x09C4 and becomes C4 09.
        return {static_cast<char>(value & 0xff), static_cast<char>((value >> 8) & 0xff)};
    }

    void startSending() {
        const auto& o = shared_.options;
        const std::int64_t start = shared_.runStartNs.load();
        for (auto& c : conns_) {
            if (o.latency) {
                // Connection i sends at start + (i + k * N) / RATE: evenly spread.
                c->nextDueNs = start + static_cast<std::int64_t>(1e9 * c->index / o.rate);
            } else {
                // Fills the window at once; later lines are sent by creditWindow(). A quota of 3
                // stops after 3 lines, while -1 passes the test each time.
                for (int k = 0; k < kWindow && c->quota != 0; ++k) {
                    sendLine(*c);
                }
            }
        }
    }

    void sendDue() {
        const auto& o = shared_.options;
        // The time between two lines of one connection: 50 connections at 1000 lines a second send
        // every 50 ms each, 1 ms apart.
        const auto period = static_cast<std::int64_t>(1e9 * o.connections / o.rate);
        const std::int64_t now = nowNs();
        for (auto& c : conns_) {
            // A loop, since a late pass may find several lines due on one connection. They are
            // made up for at once, which keeps the rate.
            while (c->nextDueNs <= now) {
                // Moved on before the window is tested, so a skipped line is dropped and not put
                // off.
                c->nextDueNs += period;
                if (c->inFlight < kWindow) {
                    sendLine(*c);
                } else {
                    ++counts.skipped;
                }
            }
        }
    }

    void sendLine(Connection& c) {
        if (c.closed || c.quota == 0) {
            return;
        }
        // Tests for more than 0 so that an unlimited quota of -1 stays as it is.
        if (c.quota > 0) {
            --c.quota;
        }
        // The number is used up only for a line really queued, so a skipped line leaves no gap
        // that receivers would take for a loss.
        const std::string line = makeLine(c.index, c.nextSeq++, nowNs(), shared_.options.lineBytes);
        if (shared_.options.protocol == Protocol::kamiro) {
            queue(c, code(kChat) + handleOf(c.index) + ">>" + line);
            // The kamiro relay returns a line to its writer as well: with 50 connections one line
            // is owed 50 times, in irc 49 times.
            counts.expected += shared_.options.connections;
        } else {
            queue(c, "PRIVMSG #bench :" + line + "\r\n");
            counts.expected += shared_.options.connections - 1;
        }
        ++counts.sent;
        ++c.inFlight;
    }

    void queue(Connection& c, const std::string& bytes) {
        c.out += bytes;
        flush(c);
    }

    void flush(Connection& c) {
        while (c.outStart < c.out.size()) {
            // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE
            // would end the whole client.
            const ssize_t n =
                send(c.fd, c.out.data() + c.outStart, c.out.size() - c.outStart, MSG_NOSIGNAL);
            // A full socket buffer and an error both stop here with the rest kept in out. EPOLLOUT
            // resumes a full one; a closed one is found by readFrom().
            if (n <= 0) {
                break;
            }
            c.outStart += static_cast<size_t>(n);
        }
        if (c.outStart == c.out.size()) {
            c.out.clear();
            c.outStart = 0;
        } else if (c.outStart > (1u << 16)) {
            // Erasing moves the remaining bytes, so it waits until more than 64 KiB are sent
            // instead of happening after each partial write.
            c.out.erase(0, c.outStart);
            c.outStart = 0;
        }
        const bool wants = !c.out.empty();
        // EPOLLOUT is asked for only while bytes are left. An idle socket is nearly always
        // writable and would wake the loop without end.
        if (wants != c.wantsWrite) {
            c.wantsWrite = wants;
            epoll_event event{};
            event.events = EPOLLIN | (wants ? EPOLLOUT : 0u);
            event.data.u32 = static_cast<std::uint32_t>(c.index - first_);
            epoll_ctl(epoll_, EPOLL_CTL_MOD, c.fd, &event);
        }
    }

    // --- receiving -------------------------------------------------------------------------

    void readFrom(Connection& c) {
        char buffer[65536];
        for (;;) {
            const ssize_t n = recv(c.fd, buffer, sizeof buffer, 0);
            if (n > 0) {
                c.in.append(buffer, static_cast<size_t>(n));
                // completeQuietTexts() measures the silence from here.
                c.lastArrivalNs = nowNs();
                continue;
            }
            // Zero is an orderly end of the stream. What arrived before a close is still parsed
            // below.
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
                markClosed(c);
            }
            break;
        }
        if (shared_.options.protocol == Protocol::kamiro) {
            splitMessages(c, false);
        } else {
            splitLines(c);
        }
        // Done once after parsing, because the parsers hold views into in and erasing for each
        // message would move the rest every time.
        compact(c);
    }

    static void compact(Connection& c) {
        if (c.inStart > 0) {
            c.in.erase(0, c.inStart);
            c.inStart = 0;
        }
    }

    // A join's names have no message after them until the next join.
    void completeQuietTexts() {
        if (shared_.options.protocol != Protocol::kamiro) {
            return;
        }
        const std::int64_t now = nowNs();
        for (auto& c : conns_) {
            // This also closes a chat line that stopped halfway; its length is then wrong, and
            // deliver() counts it as cut.
            if (c->in.size() > c->inStart && now - c->lastArrivalNs >= kQuietNs) {
                splitMessages(*c, true);
                compact(*c);
            }
        }
    }

    void markClosed(Connection& c) {
        if (!c.closed) {
            c.closed = true;
            // A closed socket stays readable, so leaving it registered would make every
            // epoll_wait() return at once.
            epoll_ctl(epoll_, EPOLL_CTL_DEL, c.fd, nullptr);
            if (shared_.phase.load() != Phase::done) {
                std::fprintf(stderr, "connection %d closed by the server\n", c.index);
            }
        }
    }

    static bool handled(int value) {
        // Codes 1 to 50 are accepted here but bear no text, so splitMessages() just steps over
        // their two bytes.
        return (value >= 1 && value <= 50) || value == kJoin || value == kHostName ||
               value == kChat || value == kAllClosed;
    }

    static bool carriesText(int value) {
        return value == kJoin || value == kHostName || value == kChat;
    }

    // The unframed stream: text bytes are never below 0x20 and every code's high byte is, so the
    // first byte below 0x20 starts the next code. A chat line of known length is complete once
    // held.
    void splitMessages(Connection& c, bool quiet) {
        const std::string& s = c.in;
        // Four bytes of handle, two of ">>" and the line: 70 with the usual 64.
        const size_t chatText =
            handleOf(c.index).size() + 2 + static_cast<size_t>(shared_.options.lineBytes);
        while (s.size() - c.inStart >= 2) {
            const auto lo = static_cast<unsigned char>(s[c.inStart]);
            const auto hi = static_cast<unsigned char>(s[c.inStart + 1]);
            // C4 09 reads as 0x09C4, 2500. The cast makes values from 0x8000 up negative, which
            // handled() refuses.
            const int value = static_cast<std::int16_t>(lo | hi << 8);
            if (!handled(value)) {
                ++counts.cut;  // a byte at a boundary that begins no code
                // Moves on by a single byte to find the next code again, so each byte passed over
                // adds one to cut.
                ++c.inStart;
                continue;
            }
            const size_t text = c.inStart + 2;
            size_t end = text;
            if (carriesText(value)) {
                const std::optional<size_t> boundary = nextCode(s, text);
                if (boundary) {
                    end = *boundary;
                } else if (value == kChat &&
                           (s.size() - text == chatText || s.size() - text == chatText + 1)) {
                    // The one extra byte allowed above may be the low byte of the next code, which
                    // looks like text until its high byte comes. Ending at the known length leaves
                    // it for the next round.
                    end = text + chatText;
                } else if (quiet) {
                    end = s.size();
                } else {
                    // inStart still points at the code, so the next call reads this message again
                    // from its start.
                    return;  // the rest of the text is still to come
                }
            }
            if (value == kChat) {
                // The view points into c.in, so nothing called from here may change that buffer;
                // sending only touches out.
                takeChat(c, std::string_view(s).substr(text, end - text));
            } else if (value == kJoin &&
                       std::string_view(s).substr(text, end - text) == handleOf(c.index) &&
                       !c.joined) {
                // Every member's join is announced to the others, so only the connection's own
                // name counts, and only once.
                c.joined = true;
                shared_.joined.fetch_add(1);
            }
            c.inStart = end;
        }
    }

    // Where the next code starts after a text beginning at from, if the bytes show it.
    static std::optional<size_t> nextCode(const std::string& s, size_t from) {
        for (size_t i = from; i < s.size(); ++i) {
            // A byte of 0x20 or more is either text or a code's low byte; the byte after it tells
            // which.
            const auto b = static_cast<unsigned char>(s[i]);
            if (b >= 0x20) {
                continue;
            }
            // A last byte below 0x20 may be a high byte or the low byte of a small code. A zero
            // byte needs no such wait, as it can only be a high byte.
            if (b != 0x00 && i + 1 == s.size()) {
                return std::nullopt;  // the next byte decides
            }
            if (b != 0x00 && s[i + 1] == '\0') {
                return i;  // the low byte of a leave notice
            }
            // This is a high byte, so the code began one byte earlier: "c001" followed by C4 09
            // ends before C4. Code 40, bytes 28 00, is found the same way by its zero. At the very
            // start there is no earlier byte to step back to.
            return i == from ? i : i - 1;
        }
        return std::nullopt;
    }

    void takeChat(Connection& c, std::string_view text) {
        const std::string prefix = ">>";
        const size_t mark = text.find(prefix);
        // The first ">>" must come early enough to end a handle; deliver() then checks the name
        // itself.
        if (mark == std::string_view::npos || mark > 8) {
            ++counts.cut;
            return;
        }
        deliver(c, text.substr(mark + 2), text.substr(0, mark));
    }

    void splitLines(Connection& c) {
        for (;;) {
            // An unfinished line stays in the buffer until its line end has arrived.
            const size_t end = c.in.find("\r\n", c.inStart);
            if (end == std::string::npos) {
                return;
            }
            takeIrcLine(c, std::string_view(c.in).substr(c.inStart, end - c.inStart));
            c.inStart = end + 2;
        }
    }

    void takeIrcLine(Connection& c, std::string_view line) {
        if (line.starts_with("PING ")) {
            // Answered in any phase, since a server drops clients that leave its PING unanswered.
            queue(c, "PONG " + std::string(line.substr(5)) + "\r\n");
            return;
        }
        const size_t space = line.find(' ');
        if (space == std::string_view::npos) {
            return;
        }
        // Skips the sender's prefix: ":host 001 c000 ..." leaves "001 c000 ...".
        const std::string_view rest = line.substr(space + 1);
        if (rest.starts_with("001 ")) {
            // 001 confirms the registration, and a server takes a JOIN only after that.
            queue(c, "JOIN #bench\r\n");
        } else if (rest.starts_with("366 ") && !c.joined) {
            // 366 ends the list of names sent after a JOIN, so the channel is entered by then.
            c.joined = true;
            shared_.joined.fetch_add(1);
        } else if (rest.starts_with("PRIVMSG #bench :")) {
            // From ":c007!..." this takes the four characters between the colon and the '!'.
            const std::string_view nick = line.substr(1, line.find('!') - 1);
            // 16 is the length of "PRIVMSG #bench :"; the payload starts right after it.
            deliver(c, rest.substr(16), nick);
        } else if (rest.starts_with("ERROR ") || line.starts_with("ERROR ")) {
            std::fprintf(stderr, "connection %d: %.*s\n", c.index, static_cast<int>(line.size()),
                         line.data());
        }
    }

    // A whole line reached c; writer is the name the relay put before it.
    void deliver(Connection& c, std::string_view payload, std::string_view writer) {
        Line line{};
        // The name the relay put in front must match the writer inside the line, so a line passed
        // on under another name counts as cut.
        if (!parseLine(payload, shared_.options, line) || writer != handleOf(line.sender)) {
            ++counts.cut;
            return;
        }
        const std::int64_t now = nowNs();
        ++counts.received;
        counts.lastDeliveryNs = now;
        // Lines that arrive during the drain count as received, which settles the losses, but not
        // towards rate or latency.
        if (shared_.phase.load() == Phase::run) {
            ++counts.deliveries;
            counts.latenciesNs.push_back(now - line.sentNs);
        }
        checkOrder(c, line);
        creditWindow(c, line.sender);
    }

    void checkOrder(Connection& c, const Line& line) {
        std::uint32_t& next = c.expectedSeq[static_cast<size_t>(line.sender)];
        std::set<std::uint32_t>& gaps = c.missing[static_cast<size_t>(line.sender)];
        if (line.seq == next) {
            ++next;
        } else if (line.seq > next) {
            // If 7 comes when 5 is due, 5 and 6 are noted and 8 is due next. A later 5 is out of
            // order, a second 5 a duplicate. The size limit bounds the memory a large gap can
            // take.
            for (std::uint32_t s = next; s < line.seq && gaps.size() < 100000; ++s) {
                gaps.insert(s);
            }
            next = line.seq + 1;
        } else if (gaps.erase(line.seq) > 0) {
            ++counts.outOfOrder;
        } else {
            ++counts.duplicated;
        }
    }

    // Closed loop: a writer sends again when one of its lines reaches the connection crediting it.
    void creditWindow(Connection& c, int sender) {
        const bool own =
            shared_.options.protocol == Protocol::kamiro ? sender == c.index : sender == c.credited;
        if (!own) {
            return;
        }
        // The writer is this connection or its neighbour, both on this thread, so the index is
        // valid and no lock is needed.
        Connection& writer = *conns_[static_cast<size_t>(sender - first_)];
        --writer.inFlight;
        // The open loop only frees the window here, as sendDue() does the sending. Outside the run
        // phase nothing is sent, which is how a drain stops the load.
        if (!shared_.options.latency && shared_.phase.load() == Phase::run) {
            sendLine(writer);
        }
    }

    void publish() {
        // Relaxed order is enough for progress figures the main thread polls; the final counts are
        // read after join().
        publishedReceived.store(counts.received, std::memory_order_relaxed);
        publishedExpected.store(counts.expected, std::memory_order_relaxed);
        publishedLastDeliveryNs.store(counts.lastDeliveryNs, std::memory_order_relaxed);
        publishedClosed.store(
            std::count_if(conns_.begin(), conns_.end(), [](const auto& c) { return c->closed; }),
            std::memory_order_relaxed);
    }

    // Lines owed but never received are lost.
    void finish() { counts.lost = counts.expected - counts.received + counts.duplicated; }

    Shared& shared_;
    int first_;
    int epoll_;
    std::vector<std::unique_ptr<Connection>> conns_;
};

// --- the run -------------------------------------------------------------------------------

bool parseOptions(int argc, char** argv, Options& o) {
    int next = 1;
    // Accepted only as the first argument; the positions of the others shift by two.
    if (argc > 2 && std::strcmp(argv[1], "--pid") == 0) {
        o.serverPid = static_cast<pid_t>(std::atoi(argv[2]));
        next = 3;
    }
    // Protocol, port, mode and one value, so each mode can read its first number without a further
    // check.
    if (argc - next < 4) {
        return false;
    }
    // Whatever is not "irc" selects kamiro.
    o.protocol = std::strcmp(argv[next], "irc") == 0 ? Protocol::irc : Protocol::kamiro;
    o.port = std::atoi(argv[next + 1]);
    const std::string_view mode = argv[next + 2];
    next += 3;
    if (mode == "throughput") {
        o.mode = Mode::throughput;
    } else if (mode == "latency") {
        o.mode = Mode::latency;
        o.rate = std::atof(argv[next++]);
    } else if (mode == "flood" && argc - next >= 3) {
        o.mode = Mode::flood;
        o.senders = std::atoi(argv[next++]);
        o.mib = std::atof(argv[next++]);
        o.chatBytes = std::atoi(argv[next++]);
        // A LINEBYTES of 100 leaves 94 for the line after the handle and ">>".
        o.lineBytes = o.chatBytes - static_cast<int>(handleOf(0).size()) - 2;
        o.seconds = std::chrono::duration<double>(kFloodLimit).count();
    } else {
        return false;
    }
    if (o.mode != Mode::flood) {
        if (next >= argc) {
            return false;
        }
        o.seconds = std::atof(argv[next++]);
    }
    if (next < argc) {
        o.connections = std::atoi(argv[next++]);
    }
    if (next < argc) {
        o.threads = std::atoi(argv[next++]);
    }
    o.latency = o.mode == Mode::latency;
    // At most half as many threads as connections, so that each worker gets the two that the irc
    // crediting needs: 5 connections allow 2 threads.
    o.threads = std::clamp(o.threads, 1, std::max(1, o.connections / 2));
    // True for the other modes, and for a flood with usable values. kLineHead as the least length
    // means a LINEBYTES of at least 39.
    const bool flood = o.mode != Mode::flood ||
                       (o.protocol == Protocol::kamiro && o.senders >= 1 &&
                        o.senders <= o.connections && o.mib > 0 && o.lineBytes >= kLineHead);
    // 999 is the most that three-digit handles and line heads can carry.
    return o.port > 0 && o.seconds > 0 && o.connections >= 2 && o.connections <= 999 &&
           (!o.latency || o.rate > 0) && flood;
}

template <typename F>
std::int64_t sum(const std::vector<std::unique_ptr<Worker>>& workers, F f) {
    // The workers publish at different moments, so the sum is a progress figure and not an exact
    // snapshot.
    std::int64_t total = 0;
    for (const auto& w : workers) {
        total += f(*w);
    }
    return total;
}

// Waits, bounded, until all have joined and the join notices have settled.
bool awaitJoins(Shared& shared, const std::vector<std::unique_ptr<Worker>>& workers) {
    const auto limit = Clock::now() + kJoinLimit;
    while (shared.joined.load() < shared.options.connections && Clock::now() < limit) {
        // A connection closed this early cannot join any more, so there is no point in waiting for
        // the limit.
        if (sum(workers, [](Worker& w) { return w.publishedClosed.load(); }) > 0) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::this_thread::sleep_for(kSettle);
    // Tested again, because the loop above also ends when the time is up.
    return shared.joined.load() == shared.options.connections;
}

// Sending has stopped; lines on their way arrive while some keep coming. One that does not is lost.
void drain(Shared& shared, const std::vector<std::unique_ptr<Worker>>& workers) {
    shared.phase = Phase::drain;
    const auto limit = Clock::now() + kDrainLimit;
    auto progressed = Clock::now();
    std::int64_t received = 0;
    while (Clock::now() < limit && Clock::now() - progressed < kDrainStall) {
        const std::int64_t now = sum(workers, [](Worker& w) { return w.publishedReceived.load(); });
        // Summed anew each time, because a worker may still publish lines it sent before it saw
        // the phase change.
        if (now >= sum(workers, [](Worker& w) { return w.publishedExpected.load(); })) {
            break;
        }
        if (now != received) {
            received = now;
            progressed = Clock::now();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void measure(Shared& shared, const std::vector<std::unique_ptr<Worker>>& workers) {
    const Options& o = shared.options;
    shared.rssBeforeKiB = o.serverPid > 0 ? residentKiB(o.serverPid) : 0;
    markInterval(shared.options);
    // The start time is set before the phase, as the workers plan their sending from it.
    shared.runStartNs = nowNs();
    shared.phase = Phase::run;
    std::this_thread::sleep_for(std::chrono::duration<double>(shared.options.seconds));
    // Taken before the drain, so that the wait for late lines does not lengthen the interval the
    // rate is based on.
    shared.runEndNs = nowNs();
    markInterval(shared.options);
    drain(shared, workers);
    shared.rssAfterKiB = o.serverPid > 0 ? residentKiB(o.serverPid) : 0;
    // Gives the workers a few more passes, so that duplicates arriving late are still counted.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    shared.phase = Phase::done;
}

struct FloodResult {
    bool reached = false;
    std::int64_t owed = 0;  // deliveries: every line to every connection
    long rssBeforeKiB = 0;
    long rssAfterKiB = 0;
};

// Sends until every connection holds every line, the limit passes, lines stall, or the server
// closes a connection. An unfinished flood stops and drains, so lines counted lost are lost and the
// server's log holds every line sent when its memory is read.
FloodResult flood(Shared& shared, const std::vector<std::unique_ptr<Worker>>& workers) {
    const Options& o = shared.options;
    FloodResult result;
    // 10485 lines to 50 connections are 524250 deliveries.
    result.owed = floodLines(o) * o.connections;
    result.rssBeforeKiB = o.serverPid > 0 ? residentKiB(o.serverPid) : 0;
    markInterval(o);
    shared.runStartNs = nowNs();
    shared.phase = Phase::run;
    const auto limit = Clock::now() + kFloodLimit;
    auto progressed = Clock::now();
    std::int64_t received = 0;
    while (Clock::now() < limit && Clock::now() - progressed < kFloodStall) {
        const std::int64_t now = sum(workers, [](Worker& w) { return w.publishedReceived.load(); });
        if (now >= result.owed) {
            result.reached = true;
            break;
        }
        // A closed connection cannot get its share, so the goal is out of reach.
        if (sum(workers, [](Worker& w) { return w.publishedClosed.load(); }) > 0) {
            break;
        }
        if (now != received) {
            received = now;
            progressed = Clock::now();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::int64_t last = 0;
    for (const auto& w : workers) {
        last = std::max(last, w->publishedLastDeliveryNs.load());
    }
    // The time of the last delivery itself, as this loop may notice it several milliseconds later.
    shared.runEndNs = result.reached ? last : nowNs();
    markInterval(o);
    if (!result.reached) {
        drain(shared, workers);
    }
    result.rssAfterKiB = o.serverPid > 0 ? residentKiB(o.serverPid) : 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    shared.phase = Phase::done;
    return result;
}

double percentileUs(std::vector<std::int64_t>& values, double p) {
    // Also keeps size() - 1 from wrapping when nothing was delivered.
    if (values.empty()) {
        return 0;
    }
    const auto at = static_cast<size_t>(p * static_cast<double>(values.size() - 1));
    // Puts just the wanted value in its place, cheaper than a full sort, but leaves the caller's
    // vector reordered.
    std::nth_element(values.begin(), values.begin() + static_cast<long>(at), values.end());
    return static_cast<double>(values[at]) / 1000.0;
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // User and system time of the whole process, all threads and the setup included; it helps to
    // tell whether the client itself was the limit.
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

Counts total(const std::vector<std::unique_ptr<Worker>>& workers) {
    // Call this only after the worker threads are joined. lastDeliveryNs is not combined and stays
    // 0.
    Counts all;
    for (const auto& w : workers) {
        const Counts& c = w->counts;
        all.deliveries += c.deliveries;
        all.sent += c.sent;
        all.expected += c.expected;
        all.received += c.received;
        all.cut += c.cut;
        all.duplicated += c.duplicated;
        all.outOfOrder += c.outOfOrder;
        all.lost += c.lost;
        all.skipped += c.skipped;
        // All single values are gathered, since percentiles of the threads cannot be merged into
        // one for the run.
        all.latenciesNs.insert(all.latenciesNs.end(), c.latenciesNs.begin(), c.latenciesNs.end());
    }
    return all;
}

void report(const Options& o, const Shared& shared,
            const std::vector<std::unique_ptr<Worker>>& workers, double cpu) {
    Counts all = total(workers);
    // The measured time, which may be a little longer than the seconds asked for.
    const double seconds = static_cast<double>(shared.runEndNs - shared.runStartNs) / 1e9;
    const double rate = static_cast<double>(all.deliveries) / seconds;
    const double p50 = percentileUs(all.latenciesNs, 0.50);
    const double p99 = percentileUs(all.latenciesNs, 0.99);
    std::printf("%s %s, %d connections on %d threads, %.2f s: %lld lines sent, %lld deliveries\n",
                o.protocol == Protocol::irc ? "irc" : "kamiro",
                o.latency ? "latency" : "throughput", o.connections, o.threads, seconds,
                static_cast<long long>(all.sent), static_cast<long long>(all.deliveries));
    std::printf("  %.0f deliveries/s, latency p50 %.0f us, p99 %.0f us; load client CPU %.2f s\n",
                rate, p50, p99, cpu);
    std::printf("  lost %lld, cut %lld, duplicated %lld, out of order %lld, not sent %lld\n",
                static_cast<long long>(all.lost), static_cast<long long>(all.cut),
                static_cast<long long>(all.duplicated), static_cast<long long>(all.outOfOrder),
                static_cast<long long>(all.skipped));
    std::printf(
        "result deliveries=%lld seconds=%.4f rate=%.1f p50_us=%.1f p99_us=%.1f lost=%lld "
        "cut=%lld duplicated=%lld out_of_order=%lld sent=%lld received=%lld client_cpu=%.3f "
        "rss_before_kib=%ld rss_after_kib=%ld\n",
        static_cast<long long>(all.deliveries), seconds, rate, p50, p99,
        static_cast<long long>(all.lost), static_cast<long long>(all.cut),
        static_cast<long long>(all.duplicated), static_cast<long long>(all.outOfOrder),
        static_cast<long long>(all.sent), static_cast<long long>(all.received), cpu,
        shared.rssBeforeKiB, shared.rssAfterKiB);
}

double mib(double bytes) {
    return bytes / 1048576.0;
}

void reportFlood(const Options& o, const Shared& shared,
                 const std::vector<std::unique_ptr<Worker>>& workers, const FloodResult& flood,
                 double cpu) {
    const Counts all = total(workers);
    const std::int64_t lines = floodLines(o);
    const double seconds = static_cast<double>(shared.runEndNs - shared.runStartNs) / 1e9;
    // The server logs a line once relayed: by now every sent line not lost.
    const double text = static_cast<double>(all.sent) * o.chatBytes;
    // Deliveries of the drain are left out, matching the interval that seconds covers.
    const double rate = static_cast<double>(all.deliveries) / seconds;
    std::printf(
        "kamiro flood, %d of %d connections sending on %d threads: %lld lines of %d bytes "
        "(%.1f MiB of text)\n",
        o.senders, o.connections, o.threads, static_cast<long long>(lines), o.chatBytes,
        mib(static_cast<double>(lines) * o.chatBytes));
    if (flood.reached) {
        std::printf("  every connection held every line after %.2f s (goal 10 s)\n", seconds);
    } else {
        std::printf(
            "  not reached: after %.2f s, %lld of %lld deliveries (%.1f %%); %lld lines "
            "sent by then\n",
            seconds, static_cast<long long>(all.deliveries), static_cast<long long>(flood.owed),
            100.0 * static_cast<double>(all.deliveries) / static_cast<double>(flood.owed),
            static_cast<long long>(all.sent));
    }
    // The 2 added to chatBytes below is the code in front of each relayed line.
    std::printf("  %.0f deliveries/s, %.1f MiB/s out of the server; load client CPU %.2f s\n", rate,
                mib(rate * (2 + o.chatBytes)), cpu);
    std::printf("  lost %lld, cut %lld, duplicated %lld, out of order %lld\n",
                static_cast<long long>(all.lost), static_cast<long long>(all.cut),
                static_cast<long long>(all.duplicated), static_cast<long long>(all.outOfOrder));
    // From KiB to bytes, to compare with text; negative if the server's memory shrank.
    const double growth = 1024.0 * static_cast<double>(flood.rssAfterKiB - flood.rssBeforeKiB);
    if (o.serverPid > 0) {
        std::printf(
            "  server VmRSS %.1f MiB before, %.1f MiB after: %.1f MiB more for the %.1f "
            "MiB of text in its log (%.2f times)\n",
            flood.rssBeforeKiB / 1024.0, flood.rssAfterKiB / 1024.0, mib(growth), mib(text),
            growth / text);
    }
    std::printf(
        "result mode=flood reached=%d seconds=%.4f lines=%lld sent=%lld line_bytes=%d "
        "text_bytes=%.0f deliveries=%lld owed=%lld rate=%.1f lost=%lld cut=%lld duplicated=%lld "
        "out_of_order=%lld rss_before_kib=%ld rss_after_kib=%ld client_cpu=%.3f\n",
        flood.reached ? 1 : 0, seconds, static_cast<long long>(lines),
        static_cast<long long>(all.sent), o.chatBytes, text, static_cast<long long>(all.deliveries),
        static_cast<long long>(flood.owed), rate, static_cast<long long>(all.lost),
        static_cast<long long>(all.cut), static_cast<long long>(all.duplicated),
        static_cast<long long>(all.outOfOrder), flood.rssBeforeKiB, flood.rssAfterKiB, cpu);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: bench_loadclient [--pid PID] kamiro|irc PORT throughput SECONDS [N] "
                     "[THREADS]\n"
                     "       bench_loadclient [--pid PID] kamiro|irc PORT latency RATE SECONDS "
                     "[N] [THREADS]\n"
                     "       bench_loadclient [--pid PID] kamiro PORT flood SENDERS MIB LINEBYTES "
                     "[N] [THREADS]\n");
        // Exit code 2 is for bad arguments and 1 for a failed connect or join. 0 only says that
        // the run finished: lost lines are in the report.
        return 2;
    }
    Shared shared(options);
    std::vector<std::unique_ptr<Worker>> workers;
    for (int t = 0; t < options.threads; ++t) {
        // 50 connections on 4 threads are cut at 0, 12, 25 and 37, giving 12, 13, 12 and 13
        // without gap or overlap.
        const int first = options.connections * t / options.threads;
        const int last = options.connections * (t + 1) / options.threads;
        workers.push_back(std::make_unique<Worker>(shared, first, last - first));
    }
    for (auto& w : workers) {
        if (!w->connectAll()) {
            return 1;
        }
    }
    std::vector<std::thread> threads;
    for (auto& w : workers) {
        // Captures a reference into workers, which must not grow any more from here on.
        threads.emplace_back([&w] { w->run(); });
    }
    const bool joined = awaitJoins(shared, workers);
    FloodResult flooded;
    if (joined && options.mode == Mode::flood) {
        flooded = flood(shared, workers);
    } else if (joined) {
        measure(shared, workers);
    } else {
        std::fprintf(stderr, "only %d of %d connections joined\n", shared.joined.load(),
                     options.connections);
        // Lets every run() return; without it the joins below would wait forever.
        shared.phase = Phase::done;
    }
    for (auto& t : threads) {
        t.join();
    }
    if (!joined) {
        return 1;
    }
    if (options.mode == Mode::flood) {
        reportFlood(options, shared, workers, flooded, cpuSeconds());
    } else {
        report(options, shared, workers, cpuSeconds());
    }
    return 0;
}
