// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QHash>
#include <QList>
#include <QString>
#include <atomic>
#include <thread>

namespace kamiro::test {

class AsciiStream;
class PollingPeer;

// A participant that floods the room: on a thread of its own, over a polling peer, it joins,
// reads everything the host sends from then on, and, once started, writes its lines as fast as
// the connection takes them. It stays connected until it is destroyed. It checks every chat
// line it receives: each writer's lines whole, once and in the order written. Its lines all
// have the same length, so that a line is known to be whole as soon as it has come.
class FloodPeer {
  public:
    // lines: how many it writes; expectedLines: how many chat lines it waits for in all.
    FloodPeer(quint16 port, QByteArray handle, int lines, qsizetype textBytes, int expectedLines);
    ~FloodPeer();

    // Line n of the writer with this handle.
    static QByteArray line(const QByteArray& handle, int n, qsizetype textBytes);

    void start() { started_ = true; }
    // Names received, the last one counted as soon as it has begun: nothing may follow it.
    int joinsReceived() const { return joins_ + (joinBegun_ ? 1 : 0); }
    int linesReceived() const { return lines_; }
    // It has every line it waited for, or the host has ended its connection, or it gave up.
    bool done() const { return done_; }

    // Read once done(). The host ended the connection.
    bool ended() const { return ended_; }
    // The first thing that was wrong, empty when nothing was.
    QString fault() const { return fault_; }
    // A digest of every chat line in the order received, each followed by a line break.
    QByteArray order() const { return order_; }
    // The slots whose leave it was told of, in order.
    QList<int> leftSlots() const { return leftSlots_; }

  private:
    void run(quint16 port);
    bool writeSome(PollingPeer& peer);
    void take(PollingPeer& peer, AsciiStream& stream);
    void check(const QByteArray& text);

    const QByteArray handle_;
    const int lineCount_;
    const qsizetype textBytes_;
    const int expectedLines_;
    std::atomic<bool> started_{false};
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};
    std::atomic<int> joins_{0};
    std::atomic<bool> joinBegun_{false};
    std::atomic<int> lines_{0};
    bool ended_ = false;
    QString fault_;
    QByteArray order_;
    QList<int> leftSlots_;
    int written_ = 0;
    QByteArray out_;
    qsizetype outAt_ = 0;
    QCryptographicHash digest_{QCryptographicHash::Sha1};
    QHash<QByteArray, int> nextFrom_;  // the next line expected of each writer
    std::thread thread_;
};

}  // namespace kamiro::test
