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

// The participant's logic. Owns the window's one endpoint (index 0); reaches the window only
// through ParticipantView.
class ParticipantSession final : public EndpointEvents {
  public:
    static constexpr int kEndpointIndex = 0;

    ParticipantSession(ParticipantView& view, const EndpointMaker& makeEndpoint, Yield yield);
    ~ParticipantSession() override;

    // The connect dialog's OK pressed. True when it showed a message: the release is then ignored
    // and the dialog stays open.
    bool pressConnect(const QString& handle, const QString& address, const QString& portText);
    // Release of a press without message; closes the dialog.
    void releaseConnect(const QString& handle);
    // Enter in the input box.
    void sendLine(const QString& input);
    void requestDisconnect();

    // Prefixes the user's lines; set by the last press that passed the checks.
    const QString& ownHandle() const { return ownHandle_; }

    // As the endpoint reports it.
    QString localIP() const;

    // The socket's events, each handled after those before it.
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
    // next() on every close: a waiting event can tell its connection is gone.
    Generation connection_;
    // A join released while connecting; it goes out once connected.
    std::optional<QString> pendingJoin_;
    QString ownHandle_;
    std::array<Place, kSlotCount> places_{};
    // Last, so destroyed first: nothing it raises can reach a dead member.
    std::unique_ptr<Endpoint> endpoint_;
};

}  // namespace kamiro
