// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "servicebrowser.h"

namespace kamiro::test {

class FakeBrowsers;

// A browser that reports what the test tells it to, at once.
class FakeBrowser final : public ServiceBrowser {
  public:
    FakeBrowser(BrowserEvents& events, FakeBrowsers& maker);
    ~FakeBrowser() override;

    // A host on 127.0.0.1 unless given; keyed by the handle.
    static FoundHost host(const QString& handle, const QString& machine, quint16 port,
                          const QString& address = QStringLiteral("127.0.0.1"));

    void find(const FoundHost& host) { events_.hostFound(host); }
    void lose(const QString& key) { events_.hostLost(key); }
    void fail(BrowserEvents::Unavailable why, const QString& detail = {}) {
        events_.browsingUnavailable(why, detail);
    }
    void restore() { events_.browsingAvailable(); }

  private:
    BrowserEvents& events_;
    FakeBrowsers& maker_;
};

// Makes fake browsers and knows the live one, if any.
class FakeBrowsers {
  public:
    BrowserMaker maker();
    // The live browser, or none.
    FakeBrowser* current() const { return current_; }
    int made() const { return made_; }

  private:
    friend class FakeBrowser;
    FakeBrowser* current_ = nullptr;
    int made_ = 0;
};

}  // namespace kamiro::test
