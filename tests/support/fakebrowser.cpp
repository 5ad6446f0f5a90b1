// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fakebrowser.h"

namespace kamiro::test {

// Lets a test reach the browser that the code under test owns: each one registers with the
// FakeBrowsers that made it and is counted there. That object must outlive its browsers and the
// function from maker(), as both refer to it.
FakeBrowser::FakeBrowser(BrowserEvents& events, FakeBrowsers& maker)
    : events_(events), maker_(maker) {
    maker_.current_ = this;
    ++maker_.made_;
}

FakeBrowser::~FakeBrowser() {
    // A newer browser may have registered before this one dies, and must then stay current.
    if (maker_.current_ == this) {
        maker_.current_ = nullptr;
    }
}

FoundHost FakeBrowser::host(const QString& handle, const QString& machine, quint16 port,
                            const QString& address) {
    return {.key = handle,
            .handle = handle,
            .machine = machine,
            .address = address,
            .port = port,
            .freePlaces = {}};
}

BrowserMaker FakeBrowsers::maker() {
    return [this](BrowserEvents& events) -> std::unique_ptr<ServiceBrowser> {
        return std::make_unique<FakeBrowser>(events, *this);
    };
}

}  // namespace kamiro::test
