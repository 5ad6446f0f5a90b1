// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "foundhost.h"

namespace kamiro {

// What a browser reports, on the event loop, never from within a call made to it.
class BrowserEvents {
  public:
    enum class Unavailable {
        NoResponder,  // no responder runs on this machine (or it went away)
        Failed,       // the responder refused to browse
    };

    virtual ~BrowserEvents() = default;

    // A host was found, or one already reported (the same key) changed.
    virtual void hostFound(const FoundHost& host) = 0;
    virtual void hostLost(const QString& key) = 0;
    // Hosts cannot be found; every host reported so far counts as lost. The detail is the
    // responder's own words, if it gave any.
    virtual void browsingUnavailable(Unavailable why, const QString& detail) = 0;
    // Hosts can be found again (the responder came back).
    virtual void browsingAvailable() = 0;
};

// Looks for hosts on the network from its making until it is destroyed.
class ServiceBrowser {
  public:
    virtual ~ServiceBrowser() = default;
};

using BrowserMaker = std::function<std::unique_ptr<ServiceBrowser>(BrowserEvents& events)>;

}  // namespace kamiro
