// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QStringList>

#include "participantsession.h"
#include "recordingparticipantview.h"

namespace kamiro::test {

// A participant's session fed exactly the messages that the host sent one connection, each
// whole, as the participant's framer hands them on: what its panel shows, by its own rules.
class ParticipantReplica {
  public:
    ParticipantReplica();

    // One message as the host's endpoint took it: the code, low byte first, then the text.
    void receive(const QByteArray& message);
    void receiveAll(const QList<QByteArray>& messages);
    // The names in the panel's places from 1 on, without the free ones after the last name.
    QStringList panel() const;

    RecordingParticipantView view;

  private:
    ParticipantSession session_;
};

// The list without its empty entries at the end.
QStringList withoutTrailingEmpty(QStringList names);

}  // namespace kamiro::test
