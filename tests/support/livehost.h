// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <memory>

#include "eventlooppeer.h"
#include "hostsession.h"
#include "recordinghostview.h"
#include "reservedport.h"

namespace kamiro::test {

// A host session on a real TCP port, with a recording view for its window and a yield that lets
// pending events run.
struct LiveHost {
    LiveHost();

    bool start(const QString& handle = QStringLiteral("host"));
    // A raw participant, connected and joined; null when the host did not take it in time.
    std::unique_ptr<EventLoopPeer> join(const QString& name);

    RecordingHostView view;
    HostSession session;
    ReservedPort reserved;
    quint16 port = reserved.number();
};

}  // namespace kamiro::test
