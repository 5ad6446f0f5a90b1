// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rawhost.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace {

// Sends a byte buffer to a single TCP client from a worker thread and times the sending. The
// constructor prepares the listener, start() hands the buffer to run(), and run() goes through
// accept, awaitJoin() and the send loop in that order. Progress and failure come back to the
// caller through atomics, while stopping_ travels the other way and is checked between short
// polls.
constexpr int kAcceptLimitMs = 30000;
constexpr int kPollMs = 50;
constexpr size_t kChunk = 1 << 16;

std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Waits in short steps so a stop is seen; false at the limit.
bool awaitReadable(int fd, const std::atomic<bool>& stopping, int limitMs) {
    // Counts steps, not measured time: 30000 ms is 600 polls of 50 ms, and a limit of kPollMs is a
    // single poll.
    for (int waited = 0; waited < limitMs && !stopping.load(); waited += kPollMs) {
        pollfd entry{fd, POLLIN, 0};
        // A hangup or error also makes poll() positive, so true only means the next call on the
        // socket will not wait; that call reports the end.
        if (poll(&entry, 1, kPollMs) > 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

RawHost::RawHost() {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // sin_port is still 0, so the kernel picks the port, and getsockname() writes it back into
    // address.
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 1) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        fail("cannot listen on 127.0.0.1");
        return;
    }
    port_ = ntohs(address.sin_port);
}

RawHost::~RawHost() {
    finish();
    if (listener_ >= 0) {
        close(listener_);
    }
}

void RawHost::start(std::string bytes) {
    thread_ = std::thread([this, bytes = std::move(bytes)]() mutable { run(std::move(bytes)); });
}

void RawHost::finish() {
    // Set before the shutdown so the thread's loops end once they wake. The descriptor is closed
    // only after the join, so its number cannot be reused while the thread still uses it.
    stopping_ = true;
    const int fd = connection_.load();
    if (fd >= 0) {
        shutdown(fd, SHUT_RDWR);  // a send that blocks returns
    }
    if (thread_.joinable()) {
        thread_.join();
    }
    if (connection_.load() >= 0) {
        close(connection_.exchange(-1));
    }
}

std::string RawHost::failure() const {
    const char* what = failure_.load();
    return what != nullptr ? what : "";
}

void RawHost::fail(const char* what) {
    // Only the pointer is stored, so the text must outlive this object; string literals do.
    failure_ = what;
}

void RawHost::run(std::string bytes) {
    // Port 0 means the constructor failed; returning here keeps its failure text.
    if (port_ == 0) {
        return;
    }
    if (!awaitReadable(listener_, stopping_, kAcceptLimitMs)) {
        fail("no participant connected");
        return;
    }
    const int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
        fail("accept failed");
        return;
    }
    connection_ = fd;
    if (!awaitJoin(fd)) {
        fail("the participant did not join");
        return;
    }
    firstSendNs_ = nowNs();
    size_t sent = 0;
    while (sent < bytes.size() && !stopping_.load()) {
        // send() may take less than asked, so sent advances by n. With MSG_NOSIGNAL a closed peer
        // gives an error here instead of SIGPIPE.
        const ssize_t n =
            send(fd, bytes.data() + sent, std::min(kChunk, bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0) {
            fail("the participant's connection ended during the sending");
            return;
        }
        sent += static_cast<size_t>(n);
        bytesSent_ = static_cast<std::int64_t>(sent);
    }
    lastSendNs_ = nowNs();
    // Anything more the participant sends is read and dropped.
    char sink[4096];
    while (!stopping_.load()) {
        if (awaitReadable(fd, stopping_, kPollMs) && recv(fd, sink, sizeof sink, 0) <= 0) {
            break;
        }
    }
}

// A join: code E8 03, then the handle.
bool RawHost::awaitJoin(int fd) {
    std::string received;
    // TCP may split the join across reads, so they are gathered until three bytes are there.
    while (received.size() < 3) {
        if (!awaitReadable(fd, stopping_, kAcceptLimitMs)) {
            return false;
        }
        char buffer[256];
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            return false;
        }
        received.append(buffer, static_cast<size_t>(n));
    }
    return static_cast<unsigned char>(received[0]) == 0xE8 && received[1] == 0x03;
}
