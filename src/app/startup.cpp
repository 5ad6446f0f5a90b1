// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup.h"

#include "author.h"
#include "chatwindow.h"
#include "controls.h"
#include "hostrole.h"
#include "japaneseui.h"
#include "participantrole.h"
#include "quit.h"
#include "texts.h"

namespace kamiro {

namespace {

// Asks the quit question in the window's own message box.
template <typename Window>
void askBeforeQuitting(Window* window) {
    QObject::connect(window, &Window::quitRequested, window, [window](const QString& title) {
        confirmQuit(title, [window](const QString& text, const QString& caption) {
            return window->askYesNo(text, caption);
        });
    });
}

}  // namespace

Startup::Startup(Dialogs& dialogs) : dialogs_(dialogs) {}

void Startup::prepare(QApplication& app) {
    QApplication::setApplicationName(texts::kProgramName);
    // The desktop matches windows to the menu entry and its icon by this.
    QGuiApplication::setDesktopFileName(Author::desktopId());
    QApplication::setWindowIcon(controls::programIcon());
    JapaneseUi::install(app);
}

// A chooser still open goes too.
Startup::~Startup() {
    delete chooser_.data();
}

void Startup::start() {
    chooser_ = new StartupChooser(dialogs_);
    // Closing (OK or close box) deletes it; with no chat window open, that ends the program.
    chooser_->setAttribute(Qt::WA_DeleteOnClose);
    askBeforeQuitting(chooser_.data());
    QObject::connect(chooser_.data(), &StartupChooser::roleChosen, chooser_.data(),
                     [this](StartupChooser::Role role) { open(role); });
    chooser_->show();
}

void Startup::open(StartupChooser::Role role) {
    if (role_ != nullptr) {
        return;  // one chat window per run
    }
    if (role == StartupChooser::Role::Host) {
        role_ = std::make_unique<HostRole>(dialogs_);
    } else {
        role_ = std::make_unique<ParticipantRole>(dialogs_);
    }
    askBeforeQuitting(&role_->window());
    role_->window().show();
}

}  // namespace kamiro
