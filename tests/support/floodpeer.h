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

// A participant flooding the room from its own thread: joins, reads all the host sends, and once
// started writes flat out. Stays connected until destroyed. Checks each writer's lines arrive
// whole, once, in order; all lines have one length, so a line is whole once it has come.
class FloodPeer {
  public:
    // lines: how many it writes; expectedLines: chat lines to wait for.
    FloodPeer(quint16 port, QByteArray handle, int lines, qsizetype textBytes, int expectedLines);
    ~FloodPeer();

    // Line n of the writer with this handle.
    static QByteArray line(const QByteArray& handle, int n, qsizetype textBytes);

    void start() { started_ = true; }
    // Names received; the last counts once begun, as nothing may follow.
    int joinsReceived() const { return joins_ + (joinBegun_ ? 1 : 0); }
    int linesReceived() const { return lines_; }
    // All lines came, the host ended the connection, or it gave up.
    bool done() const { return done_; }

    // Valid once done(): the host ended the connection.
    bool ended() const { return ended_; }
    // The first fault seen; empty if none.
    QString fault() const { return fault_; }
    // Digest of each received chat line, each ending in a line break.
    QByteArray order() const { return order_; }
    // Slots told to have left, in order.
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
