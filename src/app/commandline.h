// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

namespace kamiro {

// Read before anything connects to a display. --help and --version answer and end the program,
// anything unknown ends it with a complaint, else the windows open. Qt's options (-platform,
// -style, -display …) pass untouched to the application object.
class CommandLine {
  public:
    struct Answer {
        bool opensWindows = true;
        int exitStatus = 0;  // when the windows do not open
        QString output;      // for standard output
        QString error;       // for standard error
    };

    // The usual status for a refused command line.
    static constexpr int kUsageError = 2;

    // arguments as received, the program's name first.
    static Answer read(const QStringList& arguments);
    static QStringList arguments(int argc, char* argv[]);
    // To standard output and error.
    static void print(const Answer& answer);
};

}  // namespace kamiro
