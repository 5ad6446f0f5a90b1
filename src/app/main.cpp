// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>

#include "commandline.h"
#include "qtdialogs.h"
#include "startup.h"

int main(int argc, char* argv[]) {
    // Before the application exists: --help needs no display.
    const auto answer = kamiro::CommandLine::read(kamiro::CommandLine::arguments(argc, argv));
    if (!answer.opensWindows) {
        kamiro::CommandLine::print(answer);
        return answer.exitStatus;
    }
    QApplication app(argc, argv);
    kamiro::Startup::prepare(app);

    kamiro::QtDialogs dialogs;
    kamiro::Startup startup(dialogs);
    startup.start();
    return QApplication::exec();
}
