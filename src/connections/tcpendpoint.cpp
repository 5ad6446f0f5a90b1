// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tcpendpoint.h"

#include <sys/ioctl.h>

#include <QTcpSocket>

#include "localaddress.h"
#include "portnumber.h"
#include "socketfailure.h"

namespace kamiro {

TcpEndpoint::TcpEndpoint(int index, EndpointEvents& events, Framer::KnowsCode knowsCode)
    : index_(index),
      events_(events),
      knowsCode_(knowsCode),
      framer_(knowsCode),
      quietTimer_([this] { onQuiet(); }) {
    clock_.start();
}

TcpEndpoint::~TcpEndpoint() = default;

QString TcpEndpoint::localIP() const {
    return LocalAddress::shownOnMachine();
}

Endpoint::Result TcpEndpoint::setRemoteHost(const QString& host) {
    remoteHost_ = host;
    return std::nullopt;
}

Endpoint::Result TcpEndpoint::setRemotePort(qint32 port) {
    if (auto error = PortNumber::check(port)) {
        return error;
    }
    remotePort_ = static_cast<quint16>(port);
    return std::nullopt;
}

Endpoint::Result TcpEndpoint::connect() {
    if (state_ != State::Closed) {
        return SocketFailure::wrongState();
    }
    auto* socket = new QTcpSocket(this);
    adopt(socket);
    state_ = State::Connecting;
    socket->connectToHost(remoteHost_, remotePort_);
    return std::nullopt;
}

Endpoint::Result TcpEndpoint::accept(qintptr requestId) {
    close();
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(requestId)) {
        const SocketError error = SocketFailure::of(socket->error(), socket->errorString());
        delete socket;
        return error;
    }
    adopt(socket);
    state_ = State::Connected;
    return std::nullopt;
}

bool TcpEndpoint::sendEncoded(const QByteArray& message) {
    if (state_ != State::Connected) {
        return false;
    }
    outputQueued();
    socket_->write(message);
    if (socket_->bytesToWrite() > kMaxUnsentBytes) {
        // The peer stopped reading. Its end is reported from the event loop, not inside the send
        // loop.
        giveUp();
        QMetaObject::invokeMethod(this, &TcpEndpoint::deliver, Qt::QueuedConnection);
        return false;
    }
    return true;
}

void TcpEndpoint::writeQueued() {
    if (socket_ != nullptr) {
        socket_->flush();
    }
}

void TcpEndpoint::close() {
    connection_.next();
    held_ = false;
    quietTimer_.stop();
    framer_ = Framer(knowsCode_);
    inbox_.clear();
    release();
    state_ = State::Closed;
}

void TcpEndpoint::adopt(QTcpSocket* socket) {
    socket_ = socket;
    held_ = false;
    socket->setReadBufferSize(kReadBufferBytes);
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    QObject::connect(socket, &QTcpSocket::readyRead, this, &TcpEndpoint::onReadyRead);
    QObject::connect(socket, &QTcpSocket::disconnected, this, &TcpEndpoint::onDisconnected);
    QObject::connect(socket, &QTcpSocket::errorOccurred, this, &TcpEndpoint::onSocketError);
    QObject::connect(socket, &QTcpSocket::connected, this, [this] {
        state_ = State::Connected;
        inbox_.push_back({Inbound::Connected, {}, {}});
        deliver();
    });
}

// Lets go of the socket; its queue still goes out within kLingerMs.
void TcpEndpoint::release() {
    QTcpSocket* socket = std::exchange(socket_, nullptr);
    if (socket == nullptr) {
        return;
    }
    QObject::disconnect(socket, nullptr, this, nullptr);
    socket->disconnectFromHost();
    if (socket->state() == QAbstractSocket::UnconnectedState) {
        socket->deleteLater();
        return;
    }
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(kLingerMs, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
}

void TcpEndpoint::onReadyRead() {
    if (pull()) {
        deliver();
    }
}

// Held input or a full inbox stops reading: bytes wait in the socket layer, then the kernel, and
// the peer slows. Nothing is dropped.
bool TcpEndpoint::mayRead() const {
    return socket_ != nullptr && !held_ && inbox_.size() < kMaxWaitingEvents;
}

// Bytes the framer has not seen, in the socket layer or the kernel.
bool TcpEndpoint::unreadBytes() const {
    if (socket_ == nullptr) {
        return false;
    }
    int unread = 0;
    return socket_->bytesAvailable() > 0 ||
           (::ioctl(static_cast<int>(socket_->socketDescriptor()), FIONREAD, &unread) == 0 &&
            unread > 0);
}

// Feeds the framer while reading may go on, then arms the quiet timer; true when anything was read.
// Bytes Qt reads during a delivery's yields raise no second readyRead, hence the draining.
bool TcpEndpoint::pull() {
    bool read = false;
    while (mayRead() && socket_->bytesAvailable() > 0) {
        take(framer_.feed(socket_->read(kReadChunkBytes), clock_.elapsed()));
        read = true;
        if (framer_.overflowed()) {
            giveUp();
        }
    }
    if (read) {
        armQuietTimer();
    }
    return read;
}

// On a busy loop the timer can fire with bytes already waiting; those are taken first and count as
// in time. Bytes held back keep the text open; reading again re-arms the timer.
void TcpEndpoint::onQuiet() {
    pull();
    if (unreadBytes()) {
        if (mayRead()) {
            quietTimer_.start(std::chrono::milliseconds(1));
        }
        return;
    }
    take(framer_.expire(clock_.elapsed()));
    armQuietTimer();
    deliver();
}

// Whole ms, as the framer counts, so the deadline never comes before that time has really passed
// since the last byte.
void TcpEndpoint::armQuietTimer() {
    const auto due = framer_.deadline();
    if (due && socket_ != nullptr) {
        quietTimer_.start(std::chrono::milliseconds(std::max<qint64>(0, *due - clock_.elapsed())));
    } else {
        quietTimer_.stop();
    }
}

void TcpEndpoint::take(QList<WireMessage> messages) {
    for (WireMessage& message : messages) {
        inbox_.push_back({Inbound::Message, std::move(message), {}});
    }
}

void TcpEndpoint::holdInput(bool held) {
    if (held == held_) {
        return;
    }
    held_ = held;
    if (!held) {
        // Queued: the owner lets go while handling a message, and reading's events must not nest in
        // it.
        QMetaObject::invokeMethod(this, &TcpEndpoint::resume, Qt::QueuedConnection);
    }
}

void TcpEndpoint::resume() {
    pull();
    armQuietTimer();
    deliver();
}

void TcpEndpoint::onDisconnected() {
    // What came before the end is delivered first, a partial message too. After a reset the socket
    // is unreadable and empty.
    const QByteArray rest = socket_->isReadable() ? socket_->readAll() : QByteArray();
    take(framer_.feed(rest, clock_.elapsed()));
    take(framer_.finish());
    giveUp();
    deliver();
}

void TcpEndpoint::onSocketError() {
    const auto error = socket_->error();
    if (error == QAbstractSocket::RemoteHostClosedError) {
        return;  // the peer's close, reported by onDisconnected
    }
    inbox_.push_back({Inbound::Error, {}, SocketFailure::of(error, socket_->errorString())});
    deliver();
}

// Ends the connection; the owner hears a peer close.
void TcpEndpoint::giveUp() {
    quietTimer_.stop();
    if (socket_ != nullptr) {
        QTcpSocket* socket = std::exchange(socket_, nullptr);
        QObject::disconnect(socket, nullptr, this, nullptr);
        socket->abort();
        socket->deleteLater();
    }
    state_ = State::Closed;
    inbox_.push_back({Inbound::Closed, {}, {}});
}

// Raises the inbox's events in order, reading more when it runs empty. A delivery started by a
// handler's yield returns at once; the running one goes on. Closing drops what still waits.
void TcpEndpoint::deliver() {
    if (delivering_) {
        return;
    }
    delivering_ = true;
    const Generation::Stamp connection = connection_.stamp();
    while (connection_.current(connection) && (!inbox_.empty() || (pull() && !inbox_.empty()))) {
        Inbound next = std::move(inbox_.front());
        inbox_.pop_front();
        switch (next.kind) {
            case Inbound::Message:
                events_.messageArrived(index_, next.message);
                break;
            case Inbound::Connected:
                events_.connected(index_);
                break;
            case Inbound::Closed:
                events_.peerClosed(index_);
                break;
            case Inbound::Error:
                events_.socketError(index_, next.error);
                break;
        }
    }
    delivering_ = false;
}

}  // namespace kamiro
