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

    // Runs act on the next active modal widget that inherits className and is not `besides`.
    // It looks every few milliseconds and gives up after a bounded number of looks.
    static void when(const char* className, Act act, QWidget* besides = nullptr);

    // Clicks the button with the given text of the next message box.
    static void clickInMessageBox(const QString& buttonText);
};

}  // namespace kamiro::test
