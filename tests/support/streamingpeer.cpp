// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "streamingpeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kamiro::test {

// The thread starts here, before the constructor body, so the members run() uses must be
// initialised before thread_.
StreamingPeer::StreamingPeer(quint16 port, QByteArray bytes)
    : bytes_(std::move(bytes)), thread_([this, port] { run(port); }) {}

StreamingPeer::~StreamingPeer() {
    // Blocks until run() is over, which may mean waiting for the other side to close.
    thread_.join();
}

void StreamingPeer::run(quint16 port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        for (qsizetype at = 0; at < bytes_.size();) {
            // send may take only part: of 10 bytes it takes 4, at becomes 4 and the next call
            // offers 6. MSG_NOSIGNAL turns a closed connection into an error instead of a signal
            // that would end the test process.
            const ssize_t n = ::send(fd, bytes_.constData() + at, bytes_.size() - at, MSG_NOSIGNAL);
            if (n <= 0) {
                break;
            }
            at += n;
        }
        // Wait, at most ten seconds, for the other side to end the connection.
        char sink[4096];
        pollfd readable{fd, POLLIN, 0};
        // The time limit starts again after each piece received.
        while (::poll(&readable, 1, 10000) > 0 && ::recv(fd, sink, sizeof sink, 0) > 0) {
        }
    }
    ::close(fd);
    // Set on every path, so it tells that the run is over, not that all bytes were sent.
    ended_ = true;
}

}  // namespace kamiro::test
