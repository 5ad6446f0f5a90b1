// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "endpoint.h"
#include "hostview.h"
#include "listener.h"
#include "messagegate.h"
#include "servicepublisher.h"
#include "slottable.h"

namespace kamiro {

// The host's logic. Owns the listener and the 50 endpoints (endpoint n carries slot n); reaches the
// window only through HostView.
class HostSession final : public ListenerEvents, public EndpointEvents {
  public:
    // Waiting messages go through defer if given, in turns unless a benchmark's baseline asks
    // otherwise (see MessageGate). A publisher announces the host while it listens.
    HostSession(HostView& view, const ListenerMaker& makeListener,
                const EndpointMaker& makeEndpoint, Yield yield, Defer defer = {},
                MessageGate::Order order = MessageGate::Order::Turns,
                const PublisherMaker& makePublisher = {});

    // At this many waiting messages a participant's connection stops being read, so TCP slows a
    // flood instead of it filling the host. See docs/host-rules.md, "Reading only what can be
    // taken".
    static constexpr int kMaxWaiting = 8;
    static constexpr int kResumeWaiting = kMaxWaiting / 2;
    ~HostSession() override;

    // The start-server dialog's OK; true once listening.
    bool startServer(const QString& handleText, const QString& portText);
    // Enter in the input box.
    void sendLine(const QString& input);
    void slotButtonClicked(int n);
    void disconnectAllClicked();

    QString localIP() const;
    const SlotTable& table() const { return table_; }
    // Prefixes the host's lines; set by the last start past the empty-field checks.
    const QString& ownHandle() const { return ownHandle_; }

    bool connectionRequest(qintptr requestId) override;
    void listenerError(const SocketError& error) override;
    void connected(int index) override;
    void messageArrived(int index, const WireMessage& message) override;
    void peerClosed(int index) override;
    void socketError(int index, const SocketError& error) override;

  private:
    struct Sender {
        int slot;
        Generation::Stamp connection;
    };

    void inTurn(int slot, std::function<void()> work);
    void join(Sender sender, const QByteArray& handle);
    bool sendRosterToNewcomer(Sender sender, int lastSlot);
    void announceNewcomer(Sender sender, const QString& name, int lastSlot);
    void finishRoster(int newcomer);
    void sendName(int to, int of, const QString& name);
    void relay(Sender sender, const QByteArray& line);
    void sendOwnLine(const QString& line);
    bool holds(Sender sender) const;
    // The caller makes the status from the slot's name, which ending empties.
    void endSlot(int n, const QString& status);
    void startFailed(const SocketError& error, const QString& portText);
    bool sendTo(int slot, MessageCode code, const QString& text = QString());
    template <typename Takes, typename Sent>
    void sendToSlots(const QByteArray& message, Takes takes, Sent sent);
    void sendToOpenSlots(const QByteArray& message, const std::function<void()>& afterFirst = {});
    void showMemberCount();
    void showSlotName(int n, const QString& name);
    void showOwnName(const QString& name);
    void announce(quint16 port);
    void showFreePlaces();
    void stopListening();

    HostView& view_;
    Yield yield_;
    SlotTable table_;
    QString ownHandle_;
    // As the window shows it and MSG_HOST_NAME carries it.
    QString ownName_;
    Endpoint& endpoint(int slot) { return *endpoints_.at(slot - 1); }

    std::unique_ptr<Listener> listener_;
    std::unique_ptr<ServicePublisher> publisher_;
    // The free places last announced; empty while not announcing.
    std::optional<int> announcedFree_;
    std::array<std::unique_ptr<Endpoint>, kSlotCount> endpoints_;
    MessageGate gate_;
};

}  // namespace kamiro
