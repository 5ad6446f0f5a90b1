// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>
#include <memory>
#include <optional>

#include "servicepublisher.h"

namespace kamiro::test {

// What a publisher was told, kept apart to outlive the owning session.
struct Publications {
    // Every call in order: "publish <handle> <port> <free>", "free <n>", "withdraw".
    QStringList calls;
    // Free places announced now; none while nothing is announced.
    std::optional<int> announcedFree;
};

// Records its calls, and what a browser would now see.
class RecordingPublisher final : public ServicePublisher {
  public:
    explicit RecordingPublisher(std::shared_ptr<Publications> record);

    void publish(const QString& handle, quint16 port, int freePlaces) override;
    void setFreePlaces(int freePlaces) override;
    void withdraw() override;

    // Makes publishers that all write to the one record.
    static PublisherMaker into(std::shared_ptr<Publications> record);

  private:
    std::shared_ptr<Publications> record_;
};

}  // namespace kamiro::test
