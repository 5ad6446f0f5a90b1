// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>
#include <functional>

namespace kamiro::test {

// Acts on a modal window from the event loop while the code under test waits in it.
class ModalDriver {
  public:
    using Act = std::function<void(QWidget*)>;

    // Runs act on the next active modal widget inheriting className, other than `besides`. Polls
    // every few ms, a bounded number of times.
    static void when(const char* className, Act act, QWidget* besides = nullptr);

    // Clicks the button with this text in the next message box.
    static void clickInMessageBox(const QString& buttonText);
};

}  // namespace kamiro::test
