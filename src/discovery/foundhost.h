// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <optional>

namespace kamiro {

// A host as a responder reported it: nothing checked or cut yet (see FoundHosts).
struct FoundHost {
    // One per announced service; a repeat key is a change.
    QString key;
    // From the text record, or else the instance name.
    QString handle;
    // The host's machine, as the responder names it.
    QString machine;
    // Dotted IPv4, as the connect dialog's box takes it.
    QString address;
    quint16 port = 0;
    // Places still free, if the host says.
    std::optional<int> freePlaces;

    bool operator==(const FoundHost&) const = default;
};

}  // namespace kamiro
