// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "foundhost.h"

namespace kamiro {

// Reported from the event loop, never from inside a call to the browser.
class BrowserEvents {
  public:
    enum class Unavailable {
        NoResponder,  // none runs here (or it went away)
        Failed,       // the responder refused to browse
    };

    virtual ~BrowserEvents() = default;

    // New, or a change to one with the same key.
    virtual void hostFound(const FoundHost& host) = 0;
    virtual void hostLost(const QString& key) = 0;
    // Every host so far counts as lost; detail is the responder's own words, if any.
    virtual void browsingUnavailable(Unavailable why, const QString& detail) = 0;
    // The responder came back.
    virtual void browsingAvailable() = 0;
};

// Looks for hosts from its making until destroyed.
class ServiceBrowser {
  public:
    virtual ~ServiceBrowser() = default;
};

using BrowserMaker = std::function<std::unique_ptr<ServiceBrowser>(BrowserEvents& events)>;

}  // namespace kamiro
