// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <optional>

namespace kamiro {

// One host that a responder on the network reports, as it came: nothing of it is checked or
// cut yet (see FoundHosts).
struct FoundHost {
    // Tells one announced service from another: the same key reports a change of that host.
    QString key;
    // The host's handle, from the service's text record, or from its instance name.
    QString handle;
    // The machine it runs on, as the responder names it.
    QString machine;
    // An IPv4 address in dotted form, as the connect dialog's address box takes it.
    QString address;
    quint16 port = 0;
    // The places a newcomer can still take, when the host says.
    std::optional<int> freePlaces;

    bool operator==(const FoundHost&) const = default;
};

}  // namespace kamiro
