// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "burstpeer.h"

#include <poll.h>
#include <QElapsedTimer>

#include "pollingpeer.h"

namespace kamiro::test {

namespace {

// How long it waits for the other side to end.
constexpr int kEndWaitMs = 10000;

}  // namespace

BurstPeer::BurstPeer(quint16 port, QByteArray bytes)
    : bytes_(std::move(bytes)), thread_([this, port] { run(port); }) {}

BurstPeer::~BurstPeer() {
    thread_.join();
}

void BurstPeer::run(quint16 port) {
    PollingPeer peer(port);
    if (peer.waitConnected()) {
        // The other side may end before the last byte; the rest is dropped.
        peer.write(bytes_);
        QElapsedTimer clock;
        clock.start();
        while (peer.pump()) {
            peer.received().clear();
            pollfd readable{peer.descriptor(), POLLIN, 0};
            const qint64 left = kEndWaitMs - clock.elapsed();
            if (left <= 0 || ::poll(&readable, 1, int(left)) <= 0) {
                break;
            }
        }
    }
    peer.close();
    ended_ = true;
}

}  // namespace kamiro::test
