#pragma once

#include <QTcpServer>
#include <functional>

namespace kamiro {

// A listening socket that hands each incoming connection's descriptor to its owner before Qt
// wraps it, so that the owner decides which endpoint takes it.
class TcpListener final : public QTcpServer {
    Q_OBJECT

  public:
    using Incoming = std::function<void(qintptr descriptor)>;

    TcpListener(Incoming incoming, QObject* parent);

  protected:
    void incomingConnection(qintptr descriptor) override;

  private:
    Incoming incoming_;
};

}  // namespace kamiro
