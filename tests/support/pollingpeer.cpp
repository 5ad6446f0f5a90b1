// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pollingpeer.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <cerrno>
#include <cstdlib>

namespace kamiro::test {

namespace {

// Implements a loopback TCP client on a non-blocking socket, with poll supplying the bounded
// waits. Connecting starts in the constructor and waitConnected tells how it went; after that,
// write and pump move bytes. A failed connect, the other side's end and a local close all set the
// same ended flag, which stops further reading. The rest finds the socket at the other end among
// this process's own descriptors.
sockaddr_in loopback(quint16 port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

bool sameAddress(const sockaddr_in& a, const sockaddr_in& b) {
    return a.sin_family == b.sin_family && a.sin_port == b.sin_port &&
           a.sin_addr.s_addr == b.sin_addr.s_addr;
}

}  // namespace

PollingPeer::PollingPeer(quint16 port, int receiveBuffer) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (receiveBuffer > 0) {
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    }
    const sockaddr_in address = loopback(port);
    // On a non-blocking socket EINPROGRESS is the normal answer: the handshake goes on and
    // waitConnected learns its result.
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
        errno != EINPROGRESS) {
        ended_ = true;
    }
}

PollingPeer::~PollingPeer() {
    close();
}

bool PollingPeer::waitConnected(int timeoutMs) {
    pollfd writable{fd_, POLLOUT, 0};
    if (ended_ || ::poll(&writable, 1, timeoutMs) != 1) {
        return false;
    }
    // A failed connect makes the socket writable too, so only the pending socket error tells
    // success from refusal.
    int error = 0;
    socklen_t size = sizeof error;
    ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &size);
    return error == 0;
}

bool PollingPeer::write(QByteArrayView bytes, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    for (qsizetype at = 0; at < bytes.size();) {
        // MSG_NOSIGNAL turns a write to a broken connection into an error return instead of a
        // SIGPIPE that would end the test process.
        const ssize_t n = ::send(fd_, bytes.data() + at, size_t(bytes.size() - at), MSG_NOSIGNAL);
        if (n > 0) {
            at += n;
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            return false;
        }
        // The time limit covers the whole write, so each wait gets only what earlier rounds left.
        const qint64 left = timeoutMs - clock.elapsed();
        pollfd writable{fd_, POLLOUT, 0};
        if (left <= 0 || ::poll(&writable, 1, int(left)) < 0) {
            return false;
        }
    }
    return true;
}

bool PollingPeer::pump(qsizetype atMost) {
    char chunk[65536];
    while (!ended_ && atMost > 0) {
        // With atMost at 100000, the first read asks for at most 65536 bytes; if it gets them all,
        // the next asks for 34464.
        const ssize_t n = ::recv(fd_, chunk, size_t(std::min<qsizetype>(atMost, sizeof chunk)), 0);
        if (n > 0) {
            received_.append(chunk, n);
            atMost -= n;
        } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            ended_ = true;
        } else {
            // Nothing has arrived yet, or a signal interrupted the read; the connection still
            // counts as open.
            break;
        }
    }
    return !ended_;
}

void PollingPeer::reset() {
    // Linger on with zero time makes the close drop unsent data and send a reset instead of the
    // usual orderly end.
    const linger abortive{1, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
    close();
}

void PollingPeer::close() {
    if (fd_ >= 0) {
        ::close(fd_);
        // Makes a second close, such as the destructor's after reset, do nothing.
        fd_ = -1;
    }
    ended_ = true;
}

quint16 PollingPeer::localPort() const {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin_port);
}

int PollingPeer::otherEndHere() const {
    return test::otherEndHere(fd_);
}

int otherEndHere(int fd) {
    sockaddr_in mine{};
    sockaddr_in theirs{};
    socklen_t size = sizeof mine;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&mine), &size);
    // The call before overwrote the size with the length it filled in, so it is set again.
    size = sizeof theirs;
    ::getpeername(fd, reinterpret_cast<sockaddr*>(&theirs), &size);
    DIR* fds = ::opendir("/proc/self/fd");
    if (fds == nullptr) {
        return -1;
    }
    int found = -1;
    while (const dirent* entry = ::readdir(fds)) {
        const int candidate = std::atoi(entry->d_name);
        // Skips fd itself, the descriptor of this directory listing, and "." and "..", which atoi
        // would turn into 0.
        if (candidate == fd || candidate == ::dirfd(fds) || entry->d_name[0] == '.') {
            continue;
        }
        sockaddr_in local{};
        sockaddr_in remote{};
        socklen_t localSize = sizeof local;
        socklen_t remoteSize = sizeof remote;
        // Files, pipes and listening sockets fail one of these calls and drop out. The match is a
        // mirror image: the other end's local address is our remote one, and the reverse.
        if (::getsockname(candidate, reinterpret_cast<sockaddr*>(&local), &localSize) == 0 &&
            ::getpeername(candidate, reinterpret_cast<sockaddr*>(&remote), &remoteSize) == 0 &&
            sameAddress(local, theirs) && sameAddress(remote, mine)) {
            found = candidate;
            break;
        }
    }
    ::closedir(fds);
    return found;
}

}  // namespace kamiro::test
