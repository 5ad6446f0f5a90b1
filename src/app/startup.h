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

// The chooser, then the chat window it chooses; every quit request goes to the one quit question.
class Startup {
  public:
    explicit Startup(Dialogs& dialogs);
    ~Startup();

    // For all windows: name, icon, Japanese texts and fonts.
    static void prepare(QApplication& app);

    void start();

    // Null once the chooser has gone.
    StartupChooser* chooser() const { return chooser_; }
    // Null until the chat window opens.
    ChatWindow* chatWindow() const { return role_ != nullptr ? &role_->window() : nullptr; }

  private:
    void open(StartupChooser::Role role);

    Dialogs& dialogs_;
    QPointer<StartupChooser> chooser_;
    std::unique_ptr<ChatRole> role_;
};

}  // namespace kamiro
