// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lanmachines.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

namespace kamiro::test {

namespace lan {

// Runs the two-machine tests through child processes. One-shot commands go through bash with the
// script named in the environment and are waited for, while Remote keeps one bash child open,
// writes lines to its stdin and searches its output. The waits here are bounded, so a silent
// machine costs time but does not hang the test.
QStringList command(const QStringList& words) {
    return QStringList{qEnvironmentVariable("KAMIRO_LAN")} + words;
}

bool run(const QStringList& words) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QStringLiteral("bash"), command(words));
    // A timeout, a crash and a nonzero exit code all give false.
    return process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

QString programForA() {
    return qEnvironmentVariable("KAMIRO_LAN_PUBLISHER");
}

QStringList servicesNow(bool resolve) {
    QProcess browse;
    browse.start(QStringLiteral("avahi-browse"), {resolve ? "-rpt" : "-pt", "_kamiro._tcp"});
    browse.waitForFinished(10000);
    QStringList lines;
    for (const QByteArray& line : browse.readAllStandardOutput().split('\n')) {
        if (line.startsWith(resolve ? '=' : '+')) {
            lines << QString::fromUtf8(line);
        }
    }
    return lines;
}

bool clean() {
    if (!run({QStringLiteral("clean"), QStringLiteral("a")})) {
        return false;
    }
    // Services said goodbye to stay cached for a second.
    QElapsedTimer clock;
    clock.start();
    while (!servicesNow(false).isEmpty() && clock.elapsed() < 5000) {
        QTest::qWait(100);
    }
    return true;
}

}  // namespace lan

Remote::Remote(const QStringList& command) {
    // Error output joins the same stream, so it lands in the recorded lines too and can match an
    // awaited start.
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(QStringLiteral("bash"), command);
}

Remote::~Remote() {
    if (process_.state() != QProcess::NotRunning) {
        terminate();
    }
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(3000);
    }
}

void Remote::send(const QString& line) {
    process_.write(line.toUtf8() + '\n');
    process_.waitForBytesWritten(1000);
}

std::optional<QString> Remote::await(const QString& start, int ms) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // Only whole lines are taken; a partial one stays in the process's buffer. Lines after a
        // match also stay there for the next call, while those passed over are only kept in the
        // record.
        while (process_.canReadLine()) {
            const QString line = QString::fromUtf8(process_.readLine()).chopped(1);
            lines_ << line;
            if (line.startsWith(start)) {
                // Awaiting "listening " on the line "listening 42" gives "42".
                return line.mid(start.size());
            }
        }
        // Tested only after the buffered lines are drained, so the last output of a program that
        // has ended is still found.
        if (clock.elapsed() > ms || process_.state() == QProcess::NotRunning) {
            return std::nullopt;
        }
        process_.waitForReadyRead(50);
        QCoreApplication::processEvents();
    }
}

void Remote::terminate() {
    process_.terminate();
    process_.waitForFinished(3000);
}

void Remote::quit() {
    send(QStringLiteral("quit"));
    process_.waitForFinished(3000);
}

bool Remote::endedWell() const {
    return process_.state() == QProcess::NotRunning &&
           process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
}

}  // namespace kamiro::test
