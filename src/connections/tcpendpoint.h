// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <deque>

#include "endpoint.h"
#include "exacttimer.h"
#include "framer.h"
#include "generation.h"

class QTcpSocket;

namespace kamiro {

// The endpoint over Qt's TCP classes. However the stream was cut, each message raises one
// messageArrived, in order, never nested in another delivery.
class TcpEndpoint final : public QObject, public Endpoint {
    Q_OBJECT

  public:
    // Unsent output beyond this ends the connection. With the read bounds below it caps what a peer
    // can make us hold: docs/host-rules.md, "Reading only what can be taken", gives the sum and
    // why.
    static constexpr qint64 kMaxUnsentBytes = qint64(16) << 20;
    // How long a closed connection may send its queue.
    static constexpr int kLingerMs = 5000;
    // What the socket layer buffers unread; beyond it bytes wait in the kernel, whose window slows
    // the peer.
    static constexpr qint64 kReadBufferBytes = qint64(64) << 10;
    // Bytes taken from the socket at a time.
    static constexpr qint64 kReadChunkBytes = qint64(16) << 10;
    // Reading stops while this many events wait in the inbox.
    static constexpr size_t kMaxWaitingEvents = 16;

    TcpEndpoint(int index, EndpointEvents& events, Framer::KnowsCode knowsCode);
    ~TcpEndpoint() override;

    QString localIP() const override;
    Result setRemoteHost(const QString& host) override;
    Result setRemotePort(qint32 port) override;
    Result connect() override;
    Result accept(qintptr requestId) override;
    bool sendEncoded(const QByteArray& message) override;
    void writeQueued() override;
    void holdInput(bool held) override;
    void close() override;

  private:
    enum class State { Closed, Connecting, Connected };

    struct Inbound {
        enum Kind { Message, Connected, Closed, Error } kind;
        WireMessage message;
        SocketError error;
    };

    void adopt(QTcpSocket* socket);
    void release();
    void onReadyRead();
    void onQuiet();
    bool mayRead() const;
    bool unreadBytes() const;
    bool pull();
    void armQuietTimer();
    void take(QList<WireMessage> messages);
    void onDisconnected();
    void onSocketError();
    void deliver();
    void resume();
    void giveUp();

    const int index_;
    EndpointEvents& events_;
    Framer::KnowsCode knowsCode_;
    Framer framer_;
    State state_ = State::Closed;
    Generation connection_;  // next() on every close or replacement
    QString remoteHost_;
    quint16 remotePort_ = 0;
    QTcpSocket* socket_ = nullptr;
    ExactTimer quietTimer_;
    QElapsedTimer clock_;
    std::deque<Inbound> inbox_;
    bool delivering_ = false;
    bool held_ = false;
};

}  // namespace kamiro
