// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace kamiro {

// Tells the network of the host while it listens. Every call returns at once; where there is no
// responder, nothing is announced and nothing is reported.
class ServicePublisher {
  public:
    virtual ~ServicePublisher() = default;

    // Announces the host listening on the port, in place of what was announced before.
    virtual void publish(const QString& handle, quint16 port, int freePlaces) = 0;
    // The places a newcomer can still take; sent on at most a few times a second.
    virtual void setFreePlaces(int freePlaces) = 0;
    // Takes the announcement back, at once.
    virtual void withdraw() = 0;
};

using PublisherMaker = std::function<std::unique_ptr<ServicePublisher>()>;

}  // namespace kamiro
