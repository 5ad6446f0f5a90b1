// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "floodpeer.h"

#include <poll.h>
#include <sys/socket.h>

#include <QElapsedTimer>
#include <cerrno>

#include "asciistream.h"
#include "pollingpeer.h"
#include "wiremessage.h"

namespace kamiro::test {

namespace {

// A peer gives up after this long, however slow the machine.
constexpr qint64 kGiveUpMs = 300000;
// Lines are framed this many bytes ahead of the socket.
constexpr qsizetype kAheadBytes = 64 * 1024;
// Read size, so also the most it holds unchecked.
constexpr qsizetype kReadBytes = 64 * 1024;

}  // namespace

// Runs one chat participant on its own thread. After joining, run() loops over poll, writeSome()
// and take(); take() cuts the bytes read into messages and hands chat lines to check(), which
// compares each with what line() gives for that writer's next number. The test follows progress
// through atomics, while the plain results may be read only once done_ is set. The thread is the
// last member, so all it uses is built before it starts.
FloodPeer::FloodPeer(quint16 port, QByteArray handle, int lines, qsizetype textBytes,
                     int expectedLines)
    : handle_(std::move(handle)),
      lineCount_(lines),
      textBytes_(textBytes),
      expectedLines_(expectedLines),
      thread_([this, port] { run(port); }) {}

FloodPeer::~FloodPeer() {
    // After its work run() idles until stop_ is set, so join() would not return without this.
    stop_ = true;
    thread_.join();
}

QByteArray FloodPeer::line(const QByteArray& handle, int n, qsizetype textBytes) {
    QByteArray text = handle + ">>" + QByteArray::number(n).rightJustified(7, '0') + ' ';
    const char* fill = "abcdefghijklmnopqrstuvwxyz0123456789";
    while (text.size() < textBytes) {
        text += fill[text.size() % 36];
    }
    text.truncate(textBytes);
    return text;
}

void FloodPeer::run(quint16 port) {
    PollingPeer peer(port);
    AsciiStream stream;
    QElapsedTimer clock;
    clock.start();
    if (!peer.waitConnected() || !peer.write(WireMessage::frame(MSG_JOIN, handle_))) {
        fault_ = QStringLiteral("%1 could not join").arg(QString::fromLatin1(handle_));
    }
    while (fault_.isEmpty() && !stop_ && !peer.ended() && clock.elapsed() < kGiveUpMs &&
           (lines_ < expectedLines_ || written_ < lineCount_ || outAt_ < out_.size())) {
        // POLLOUT is asked for only with something to send; a socket with room is writable at
        // once, and the loop would spin.
        const bool writing = started_ && (written_ < lineCount_ || outAt_ < out_.size());
        pollfd ready{peer.descriptor(), short(POLLIN | (writing ? POLLOUT : 0)), 0};
        ::poll(&ready, 1, 50);
        if (writing && (ready.revents & POLLOUT) != 0 && !writeSome(peer)) {
            break;
        }
        take(peer, stream);
    }
    // Picks up what came after the loop's last read, before missing lines are judged.
    take(peer, stream);
    ended_ = peer.ended();
    if (fault_.isEmpty() && lines_ < expectedLines_ && !ended_) {
        fault_ = QStringLiteral("%1 had %2 of %3 lines when it gave up")
                     .arg(QString::fromLatin1(handle_))
                     .arg(int(lines_))
                     .arg(expectedLines_);
    }
    // The results must be complete before done_ is set: that atomic store is what makes them
    // visible to the test's thread.
    order_ = digest_.result();
    done_ = true;
    // Stays connected until the test is done, as a participant who has had its say stays in the
    // room.
    while (!stop_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Writes what the socket takes now; frames more as the queue runs low.
bool FloodPeer::writeSome(PollingPeer& peer) {
    // Sent bytes are removed only when less than 64 KiB is left, then lines are added until the
    // queue is that long again or none remain.
    if (out_.size() - outAt_ < kAheadBytes) {
        out_.remove(0, outAt_);
        outAt_ = 0;
        while (written_ < lineCount_ && out_.size() < kAheadBytes) {
            out_ += WireMessage::frame(MSG_CHAT, line(handle_, written_++, textBytes_));
        }
    }
    const ssize_t n = ::send(peer.descriptor(), out_.constData() + outAt_,
                             size_t(out_.size() - outAt_), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
        outAt_ += n;
    }
    // A full socket or an interrupted call is no failure, as outAt_ has not moved and the same
    // bytes go out later. Other errors end the loop.
    return n >= 0 || errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
}

void FloodPeer::take(PollingPeer& peer, AsciiStream& stream) {
    peer.pump(kReadBytes);
    stream.add(peer.received());
    peer.received().clear();
    while (const auto message = stream.next(textBytes_, peer.ended())) {
        if (message->code == MSG_CHAT) {
            check(message->text);
        } else if (message->code == MSG_JOIN) {
            ++joins_;
        } else if (isLeftCode(message->code)) {
            leftSlots_ << message->code;
        }
    }
    // A name's length is not known, so it waits in the stream until another code follows, and then
    // moves from here to joins_. With no message begun, the empty optional compares unequal.
    joinBegun_ = stream.begun() == MSG_JOIN;
}

void FloodPeer::check(const QByteArray& text) {
    const QByteArray writer = text.left(text.indexOf(">>"));
    // A writer not seen before starts at 0, as written_ does.
    int& next = nextFrom_[writer];
    if (fault_.isEmpty() && text != line(writer, next, textBytes_)) {
        fault_ = QStringLiteral("%1 expected line %2 of %3, got %4 bytes: %5")
                     .arg(QString::fromLatin1(handle_))
                     .arg(next)
                     .arg(QString::fromLatin1(writer))
                     .arg(text.size())
                     .arg(QString::fromLatin1(text.left(40)));
    }
    ++next;
    digest_.addData(text);
    digest_.addData("\n");
    ++lines_;
}

}  // namespace kamiro::test
