// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "inputcommands.h"

#include <unistd.h>

namespace kamiro {

// Turns stdin into lines for the callback: the notifier wakes the reader, which buffers bytes
// until a newline ends a line.
InputCommands::InputCommands(Run run)
    : run_(std::move(run)), input_(STDIN_FILENO, QSocketNotifier::Read) {
    QObject::connect(&input_, &QSocketNotifier::activated, [this] { readable(); });
}

void InputCommands::readable() {
    char chunk[4096];
    const ssize_t got = read(STDIN_FILENO, chunk, sizeof chunk);
    if (got <= 0) {
        // Stdin stays readable at its end, so an enabled notifier would repeat the quit.
        input_.setEnabled(false);
        run_(QStringLiteral("quit"));
        return;
    }
    pending_.append(chunk, got);
    for (qsizetype end; (end = pending_.indexOf('\n')) >= 0;) {
        const QString line = QString::fromUtf8(pending_.left(end));
        pending_.remove(0, end + 1);
        run_(line);
    }
}

}  // namespace kamiro
