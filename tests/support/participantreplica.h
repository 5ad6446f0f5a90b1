// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QStringList>

#include "participantsession.h"
#include "recordingparticipantview.h"

namespace kamiro::test {

// A participant session fed exactly what the host sent one connection, whole messages as its framer
// hands them on: its panel, by its rules.
class ParticipantReplica {
  public:
    ParticipantReplica();

    // One message as the host's endpoint took it: code low byte first, text.
    void receive(const QByteArray& message);
    void receiveAll(const QList<QByteArray>& messages);
    // Names in the panel's places from 1, trailing free places dropped.
    QStringList panel() const;

    RecordingParticipantView view;

  private:
    ParticipantSession session_;
};

// The list without trailing empty entries.
QStringList withoutTrailingEmpty(QStringList names);

}  // namespace kamiro::test
