/*
 * Sends encoded messages and looks for their encoded form in the bytes gathered so far.
 */
#include "rawpeer.h"

#include "wiremessage.h"

namespace kamiro::test {

bool RawPeer::connectTo(quint16 port) {
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(5000);
}

void RawPeer::send(MessageCode code, const QString& text) {
    socket.write(WireMessage::encode(code, text));
    socket.flush();
}

// Matches anywhere in those bytes, so neither order nor repeats are checked.
bool RawPeer::hasReceived(MessageCode code, const QString& text) {
    return received().contains(WireMessage::encode(code, text));
}

}  // namespace kamiro::test
