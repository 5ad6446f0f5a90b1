// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace kamiro {

// Announces the host while it listens. Calls return at once; without a responder nothing happens
// and nothing is reported.
class ServicePublisher {
  public:
    virtual ~ServicePublisher() = default;

    // Replaces any earlier announcement.
    virtual void publish(const QString& handle, quint16 port, int freePlaces) = 0;
    // Places a newcomer can still take; sent on at most a few times a second.
    virtual void setFreePlaces(int freePlaces) = 0;
    // At once.
    virtual void withdraw() = 0;
};

using PublisherMaker = std::function<std::unique_ptr<ServicePublisher>()>;

}  // namespace kamiro
