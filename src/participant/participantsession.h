// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "endpoint.h"
#include "generation.h"
#include "messagegate.h"
#include "participantview.h"
#include "slotcount.h"

namespace kamiro {

// The participant: the connect press and release, the messages from the host, the user's own
// lines, the disconnect, and the end of the connection by the host or by an error. It owns the
// window's one endpoint (index 0) and reaches the window only through ParticipantView.
class ParticipantSession final : public EndpointEvents {
  public:
    static constexpr int kEndpointIndex = 0;

    ParticipantSession(ParticipantView& view, const EndpointMaker& makeEndpoint, Yield yield);
    ~ParticipantSession() override;

    // The connect dialog's OK pressed; true when it showed a message, so that the release is
    // not acted on and the dialog stays open.
    bool pressConnect(const QString& handle, const QString& address, const QString& portText);
    // The release of a press that showed no message; closes the dialog.
    void releaseConnect(const QString& handle);
    // Enter in the input box, with the box's text.
    void sendLine(const QString& input);
    // The disconnect menu item.
    void requestDisconnect();

    // The handle that prefixes the user's lines: the one of the last press that passed the
    // field checks.
    const QString& ownHandle() const { return ownHandle_; }

    // This machine's address as the endpoint reports it.
    QString localIP() const;

    // The socket's events. Each is handled after the ones that came before it have been.
    void connected(int index) override;
    void messageArrived(int index, const WireMessage& message) override;
    void peerClosed(int index) override;
    void socketError(int index, const SocketError& error) override;

  private:
    enum class Link { Idle, Connecting, Connected };

    struct Place {
        QString name;  // empty: the place is free
        bool marker = false;
    };

    std::optional<SocketError> startConnecting(const QString& address, const QString& portText);
    bool connectFailed(const SocketError& error, const QString& portText);
    void inTurn(std::function<void()> work);
    void connectionEstablished();
    void handleMessage(MessageCode code, const QString& text);
    void placeLeft(int n);
    void placeName(const QString& name);
    void chatLine(const QString& line);
    void connectionClosedByHost();
    void connectionFailed(const QString& description);
    void sendJoin(const QString& handle);
    bool closeSocket();
    void endConnection();
    void setMenus(bool connectOffered);
    void clearPanel();
    void setPlace(int n, const QString& name, bool marker);

    ParticipantView& view_;
    Yield yield_;
    MessageGate gate_;
    Link link_ = Link::Idle;
    // Goes on whenever the socket is closed, so that an event that waited for its turn can tell
    // that the connection it came on is gone.
    Generation connection_;
    // A join released while the connection was still being made; it goes out once connected.
    std::optional<QString> pendingJoin_;
    QString ownHandle_;
    std::array<Place, kSlotCount> places_{};
    // Last, so that it goes first: nothing it raises while ending can reach a dead member.
    std::unique_ptr<Endpoint> endpoint_;
};

}  // namespace kamiro
