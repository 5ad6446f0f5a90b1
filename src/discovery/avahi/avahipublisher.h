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

// Announces the host through avahi-daemon on the system bus: one IPv4 service in one entry group,
// announced again when a missing responder returns. A name held elsewhere becomes the responder's
// alternative ("… #2"). Calls go over the local bus; nothing waits for the network.
class AvahiPublisher final : public QObject, public ServicePublisher {
    Q_OBJECT

  public:
    // Least ms between two free-place updates sent.
    static constexpr int kFreeInterval = 250;

    AvahiPublisher();
    // Withdraws what it announced.
    ~AvahiPublisher() override;

    void publish(const QString& handle, quint16 port, int freePlaces) override;
    void setFreePlaces(int freePlaces) override;
    void withdraw() override;

    // Empty while unannounced.
    QString announcedName() const;

  signals:
    // The responder established it under name.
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
    // Asked for: the host's own, or the alternative after a collision.
    QByteArray name_;
    bool established_ = false;
    // Free places last sent, and when.
    int sentFree_ = -1;
    QElapsedTimer sinceFreeSent_;
    // Armed only while a change waits out kFreeInterval.
    QTimer freeTimer_;
    // Last: its state changes reach the members above from its making on.
    AvahiConnection connection_;
};

}  // namespace kamiro
