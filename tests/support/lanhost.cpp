// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's host (window, session, announcement), offscreen,
// driven by stdin lines from LAN tests and benchmarks on the other machine:
//   start HANDLE PORT   start-server dialog's OK; then "listening T"
//   names               "names A|B|…": first three slots as shown
//   disconnect          disconnect-all menu item, answered yes
//   quit                quit menu item, answered yes: "quitting T", then
//                       ends as the program does, skipping destructors
// T: monotonic clock in microseconds, shared by both machines.
// --quiet: no announcement, the idle benchmark's baseline.

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <chrono>
#include <cstdio>
#include <memory>

#include "controlnames.h"
#include "hostrole.h"
#include "inputcommands.h"
#include "quit.h"
#include "scripteddialogs.h"

using namespace kamiro;

namespace {

long long nowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void say(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

QString names(const HostWindow& window) {
    QStringList shown;
    for (int n = 1; n <= 3; ++n) {
        const auto* box = window.findChild<QLabel*>(controlNames::chatWindow::placeNameBox(n));
        shown << (box ? box->text() : QStringLiteral("?"));
    }
    return shown.join(QLatin1Char('|'));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool quiet = app.arguments().contains(QStringLiteral("--quiet"));
    test::ScriptedDialogs dialogs;
    auto role = quiet ? std::make_unique<HostRole>(dialogs, HostRole::tcpListener(),
                                                   HostRole::tcpEndpoints(), PublisherMaker{})
                      : std::make_unique<HostRole>(dialogs);
    role->window().show();
    QObject::connect(&role->window(), &ChatWindow::quitRequested, [](const QString& title) {
        say(QStringLiteral("quitting %1").arg(nowUs()));
        confirmQuit(title, [](const QString&, const QString&) { return true; });
    });
    const auto run = [&](const QString& line) {
        const QStringList words = line.split(QLatin1Char(' '));
        const QString command = words.value(0);
        if (command == QLatin1String("start") && words.size() == 3) {
            const bool listening = role->session().startServer(words[1], words[2]);
            say(listening ? QStringLiteral("listening %1").arg(nowUs())
                          : QStringLiteral("not listening"));
        } else if (command == QLatin1String("names")) {
            say(QStringLiteral("names ") + names(role->window()));
        } else if (command == QLatin1String("disconnect")) {
            role->session().disconnectAllClicked();
        } else if (command == QLatin1String("quit")) {
            role->window().findChild<QAction*>(controlNames::chatWindow::quitItem)->trigger();
        }
    };
    const InputCommands commands(run);
    return app.exec();
}
