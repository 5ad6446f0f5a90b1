// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <avahi-client/client.h>
#include <avahi-client/publish.h>

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <optional>

#include "avahiconnection.h"
#include "servicepublisher.h"

namespace kamiro {

// Announces the host through the system's responder (avahi-daemon, over the system bus): one
// service on IPv4 in one entry group. Where no responder runs it waits for one, and it
// announces again whenever the responder comes back. A name that another service holds is
// replaced by the responder's alternative ("… #2"). The calls on the responder go over the
// local bus; nothing waits for the network.
class AvahiPublisher final : public QObject, public ServicePublisher {
    Q_OBJECT

  public:
    // The shortest time between two changes of free places sent on.
    static constexpr int kFreeInterval = 250;

    AvahiPublisher();
    // Withdraws what it announced.
    ~AvahiPublisher() override;

    void publish(const QString& handle, quint16 port, int freePlaces) override;
    void setFreePlaces(int freePlaces) override;
    void withdraw() override;

    // The instance name the network knows the host by now; empty while nothing is announced.
    QString announcedName() const;

  signals:
    // The responder took the announcement under this instance name.
    void announced(const QString& name);

  private:
    struct Wanted {
        QString handle;
        quint16 port;
        int freePlaces;
    };

    static void groupChanged(AvahiEntryGroup* group, AvahiEntryGroupState state, void* self);
    AvahiClient* client() const { return connection_.client(); }
    void clientState(AvahiClientState state);
    void groupState(AvahiEntryGroupState state);
    void announce();
    void dropGroup();
    void sendFreePlaces();

    AvahiEntryGroup* group_ = nullptr;
    std::optional<Wanted> wanted_;
    // The instance name asked for: the host's own, or the responder's alternative after a
    // collision.
    QByteArray name_;
    bool established_ = false;
    // The free places the network was last told, and when.
    int sentFree_ = -1;
    QElapsedTimer sinceFreeSent_;
    // Armed only while a change of free places waits for the interval to pass.
    QTimer freeTimer_;
    // Last: its changes of state reach the members above from its making on.
    AvahiConnection connection_;
};

}  // namespace kamiro
