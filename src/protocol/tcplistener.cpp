/*
 * Routes each accepted descriptor to the callback given at construction, creating no QTcpSocket
 * here.
 */
#include "tcplistener.h"

namespace kamiro {

TcpListener::TcpListener(Incoming incoming, QObject* parent)
    : QTcpServer(parent), incoming_(std::move(incoming)) {}

// The base version is not called, so nextPendingConnection yields nothing and the callback must
// take the descriptor.
void TcpListener::incomingConnection(qintptr descriptor) {
    incoming_(descriptor);
}

}  // namespace kamiro
