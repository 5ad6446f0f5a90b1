// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "eventlooppeer.h"

#include <QTest>

#include "wiremessage.h"

namespace kamiro::test {

// Drives one Qt socket against a host on this machine. Sending goes through sendBytes(), and
// arriving bytes gather in buffer_ through received(), which waitFor() and hasReceived() both
// call.
bool EventLoopPeer::connectTo(quint16 port) {
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(5000);
}

void EventLoopPeer::send(MessageCode code, const QString& text) {
    sendBytes(WireMessage::encode(code, text));
}

void EventLoopPeer::sendBytes(const QByteArray& bytes) {
    socket.write(bytes);
    socket.flush();
}

bool EventLoopPeer::waitFor(const QByteArray& bytes) {
    // Bytes beyond those asked for stay for the next call; on a mismatch or timeout nothing is
    // taken.
    if (!QTest::qWaitFor([&] { return received().size() >= bytes.size(); }, 5000) ||
        !buffer_.startsWith(bytes)) {
        return false;
    }
    buffer_.remove(0, bytes.size());
    return true;
}

bool EventLoopPeer::hasReceived(MessageCode code, const QString& text) {
    // Searches at any offset, without regard to message bounds.
    return received().contains(WireMessage::encode(code, text));
}

}  // namespace kamiro::test
