#include "tcpendpoint.h"

#include <sys/ioctl.h>

#include <QNetworkInterface>
#include <QTcpSocket>

#include "socketfailure.h"

namespace kamiro {

namespace {

// Endpoints that have queued output since the last flush, each once.
std::vector<QPointer<TcpEndpoint>>& unflushed() {
    static std::vector<QPointer<TcpEndpoint>> endpoints;
    return endpoints;
}

}  // namespace

TcpEndpoint::TcpEndpoint(int index, EndpointEvents& events, Framer::Handles handles)
    : index_(index), events_(events), handles_(handles), framer_(handles), quietTimer_([this] {
          onQuiet();
      }) {
    clock_.start();
}

TcpEndpoint::~TcpEndpoint() = default;

QString TcpEndpoint::localIP() const {
    return firstLocalIPv4();
}

QString TcpEndpoint::firstLocalIPv4() {
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback()) {
            return address.toString();
        }
    }
    return QStringLiteral("127.0.0.1");
}

Endpoint::Result TcpEndpoint::setRemoteHost(const QString& host) {
    remoteHost_ = host;
    return std::nullopt;
}

Endpoint::Result TcpEndpoint::setRemotePort(qint32 port) {
    if (!SocketFailure::isPort(port)) {
        return SocketFailure::invalidPort();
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
    if (!awaitingFlush_) {
        awaitingFlush_ = true;
        unflushed().emplace_back(this);
    }
    socket_->write(message);
    if (socket_->bytesToWrite() > kMaxUnsentBytes) {
        // The peer has stopped reading. Its end is reported from the event loop, not from
        // inside the caller's send loop.
        giveUp();
        QMetaObject::invokeMethod(this, &TcpEndpoint::deliver, Qt::QueuedConnection);
        return false;
    }
    return true;
}

void TcpEndpoint::flushOutput() {
    for (const QPointer<TcpEndpoint>& endpoint : std::exchange(unflushed(), {})) {
        if (endpoint != nullptr) {
            endpoint->awaitingFlush_ = false;
            if (endpoint->socket_ != nullptr) {
                endpoint->socket_->flush();
            }
        }
    }
}

void TcpEndpoint::close() {
    ++generation_;
    quietTimer_.stop();
    framer_ = Framer(handles_);
    inbox_.clear();
    release();
    state_ = State::Closed;
}

void TcpEndpoint::adopt(QTcpSocket* socket) {
    socket_ = socket;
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

// Lets go of the socket. What was queued on it still goes out, within kLingerMs.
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

// Bytes that Qt reads while one of our deliveries runs its yields raise no second readyRead,
// so whatever is buffered is taken here until nothing is left.
void TcpEndpoint::onReadyRead() {
    while (socket_ != nullptr && socket_->bytesAvailable() > 0) {
        absorb(socket_->readAll(), false);
    }
}

// When the event loop is busy, the quiet timer can come due while bytes already wait behind it;
// those are taken first, so that they still count as arriving in time.
void TcpEndpoint::onQuiet() {
    onReadyRead();
    int unread = 0;
    if (socket_ != nullptr &&
        ::ioctl(static_cast<int>(socket_->socketDescriptor()), FIONREAD, &unread) == 0 &&
        unread > 0) {
        quietTimer_.start(std::chrono::milliseconds(1));
        return;
    }
    absorb(QByteArray(), true);
}

void TcpEndpoint::absorb(const QByteArray& bytes, bool quietDue) {
    const qint64 now = clock_.elapsed();
    QList<WireMessage> messages;
    if (!bytes.isEmpty()) {
        messages = framer_.feed(bytes, now);
    }
    if (quietDue) {
        messages += framer_.expire(now);
    }
    take(std::move(messages));
    if (framer_.overflowed() && socket_ != nullptr) {
        giveUp();
        deliver();
    }
}

void TcpEndpoint::onDisconnected() {
    // Whatever came before the end is delivered first, the message in progress included.
    // After a reset the socket is no longer readable and holds nothing more.
    const QByteArray rest = socket_->isReadable() ? socket_->readAll() : QByteArray();
    QList<WireMessage> last = framer_.feed(rest, clock_.elapsed());
    last += framer_.finish();
    for (WireMessage& message : last) {
        inbox_.push_back({Inbound::Message, std::move(message), {}});
    }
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

// Ends the connection from this side; the owner hears of it as the peer's close.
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

void TcpEndpoint::take(QList<WireMessage> messages) {
    for (WireMessage& message : messages) {
        inbox_.push_back({Inbound::Message, std::move(message), {}});
    }
    const auto due = framer_.deadline();
    if (due) {
        // Whole milliseconds from now, as the framer counts them: the deadline is never reached
        // before that much time has really passed since the last byte.
        quietTimer_.start(std::chrono::milliseconds(std::max<qint64>(0, *due - clock_.elapsed())));
    } else {
        quietTimer_.stop();
    }
    deliver();
}

// Raises the events waiting in the inbox, in order. A delivery that an event handler's yield
// starts while an earlier one is running returns at once; the running one goes on with the
// rest. Closing the endpoint drops what is still waiting.
void TcpEndpoint::deliver() {
    if (delivering_) {
        return;
    }
    delivering_ = true;
    const quint64 generation = generation_;
    while (!inbox_.empty() && generation == generation_) {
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
