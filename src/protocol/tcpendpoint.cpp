#include "tcpendpoint.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <QNetworkInterface>
#include <QSet>
#include <QTcpSocket>

#include "tcplistener.h"

namespace kamiro {

namespace {

// Connection requests that some endpoint has accepted while the request was being handled.
QSet<qintptr>& acceptedRequests() {
    static QSet<qintptr> accepted;
    return accepted;
}

// The socket layer's failures under the numbers that the callers know them by.
int errorNumber(QAbstractSocket::SocketError error) {
    switch (error) {
        case QAbstractSocket::AddressInUseError:
            return SocketError::kAddressInUse;
        case QAbstractSocket::SocketAccessError:
            return 10013;
        case QAbstractSocket::SocketAddressNotAvailableError:
            return 10049;
        case QAbstractSocket::NetworkError:
            return 10050;
        case QAbstractSocket::SocketTimeoutError:
            return 10060;
        case QAbstractSocket::ConnectionRefusedError:
            return 10061;
        case QAbstractSocket::HostNotFoundError:
            return 11001;
        default:
            return 20000 + static_cast<int>(error);
    }
}

SocketError invalidValue(const QString& what) {
    return {SocketError::kInvalidValue, what};
}

SocketError wrongState() {
    return {10022, QStringLiteral("この操作はソケットの現在の状態では行えません。")};
}

// Endpoints that have queued output since the last flush, each once.
std::vector<QPointer<TcpEndpoint>>& unflushed() {
    static std::vector<QPointer<TcpEndpoint>> endpoints;
    return endpoints;
}

bool isPort(qint32 port) {
    return port > 0 && port <= 65535;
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

Endpoint::Result TcpEndpoint::setLocalPort(qint32 port) {
    if (!isPort(port)) {
        return invalidValue(QStringLiteral("ポート番号が正しくありません。"));
    }
    localPort_ = static_cast<quint16>(port);
    return std::nullopt;
}

Endpoint::Result TcpEndpoint::listen() {
    if (state_ != State::Closed) {
        return wrongState();
    }
    listener_ = new TcpListener([this](qintptr descriptor) { onIncoming(descriptor); }, this);
    if (!listener_->listen(QHostAddress::AnyIPv4, localPort_)) {
        SocketError error{errorNumber(listener_->serverError()), listener_->errorString()};
        delete listener_;
        listener_ = nullptr;
        return error;
    }
    state_ = State::Listening;
    return std::nullopt;
}

Endpoint::Result TcpEndpoint::setRemoteHost(const QString& host) {
    remoteHost_ = host;
    return std::nullopt;
}

Endpoint::Result TcpEndpoint::setRemotePort(qint32 port) {
    if (!isPort(port)) {
        return invalidValue(QStringLiteral("ポート番号が正しくありません。"));
    }
    remotePort_ = static_cast<quint16>(port);
    return std::nullopt;
}

Endpoint::Result TcpEndpoint::connect() {
    if (state_ != State::Closed) {
        return wrongState();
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
        SocketError error{errorNumber(socket->error()), socket->errorString()};
        delete socket;
        return error;
    }
    acceptedRequests().insert(requestId);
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
    if (listener_ != nullptr) {
        listener_->close();
        listener_->deleteLater();
        listener_ = nullptr;
    }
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

void TcpEndpoint::onIncoming(qintptr descriptor) {
    if (state_ == State::Listening) {
        events_.connectionRequest(index_, descriptor);
    }
    if (!acceptedRequests().remove(descriptor)) {
        ::close(static_cast<int>(descriptor));  // refused: the peer sees its connection end
    }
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
    inbox_.push_back({Inbound::Error, {}, {errorNumber(error), socket_->errorString()}});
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
