// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QApplication>
#include <QPointer>
#include <memory>

#include "chatrole.h"
#include "startupchooser.h"

namespace kamiro {

class ChatWindow;
class Dialogs;

// The program's windows from start to end: the chooser first, then the one chat window it
// chooses. Every quit request of either goes to the one quit question.
class Startup {
  public:
    explicit Startup(Dialogs& dialogs);
    ~Startup();

    // What holds for every window of the program: its name, its icon, Japanese texts and fonts.
    static void prepare(QApplication& app);

    // Creates the chooser and shows it.
    void start();

    // The chooser while it is open; null once it has gone.
    StartupChooser* chooser() const { return chooser_; }
    // The chat window once it is open.
    ChatWindow* chatWindow() const { return role_ != nullptr ? &role_->window() : nullptr; }

  private:
    void open(StartupChooser::Role role);

    Dialogs& dialogs_;
    QPointer<StartupChooser> chooser_;
    std::unique_ptr<ChatRole> role_;
};

}  // namespace kamiro
