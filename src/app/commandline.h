// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

namespace kamiro {

// What the program makes of its command line, decided before anything connects to a display:
// --help and --version answer and end the program, anything it does not take ends it with a
// complaint, and otherwise the windows open. Qt's own options (-platform, -style, -display …)
// are let through untouched for the application object to take.
class CommandLine {
  public:
    struct Answer {
        bool opensWindows = true;
        int exitStatus = 0;  // when the windows do not open
        QString output;      // for standard output
        QString error;       // for standard error
    };

    // The status of a command line that the program does not take, as for any command.
    static constexpr int kUsageError = 2;

    // arguments as the program got them, its own name first.
    static Answer read(const QStringList& arguments);
    static QStringList arguments(int argc, char* argv[]);
    // Writes what the answer has to say to standard output and standard error.
    static void print(const Answer& answer);
};

}  // namespace kamiro
