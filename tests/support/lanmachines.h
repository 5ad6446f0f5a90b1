// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QProcess>
#include <QStringList>
#include <optional>

namespace kamiro::test {

// The two machines of a LAN that tests/runonlan.sh makes, seen from the test program that
// it runs on machine b (10.77.0.2): machine a is 10.77.0.1, reached through the command that the
// script gives in KAMIRO_LAN ("in a|b COMMAND…", "start a|b", "stop a|b", "clean a|b").
namespace lan {

inline const QString kAddressA = QStringLiteral("10.77.0.1");
inline const QString kMachineA = QStringLiteral("lan-a");
// Everything seen on the other machine arrives within this (the responders answer in about a
// second).
constexpr int kSeen = 5000;
// What must go at once: a goodbye, not the records' time to live running out.
constexpr int kGone = 3000;

// The command line that does the words on the machines.
QStringList command(const QStringList& words);
// Does them and waits; true when they succeeded.
bool run(const QStringList& words);
// The program that the script gave the test to run on machine a (KAMIRO_LAN_PUBLISHER).
QString programForA();
// avahi-browse -pt (or -rpt) on this machine: the lines of the hosts' services that its
// responder knows now ("+" lines, or "=" lines when resolved).
QStringList servicesNow(bool resolve = true);
// Ends what a test left running on machine a and waits until this machine's responder has
// forgotten every service said goodbye to, so that the next test starts on an empty network.
bool clean();

}  // namespace lan

// A program on a machine, its output read by lines.
class Remote {
  public:
    explicit Remote(const QStringList& command);
    ~Remote();
    void send(const QString& line);
    // Waits for a line that starts so, and gives the rest of it.
    std::optional<QString> await(const QString& start, int ms = lan::kSeen);
    QStringList lines() const { return lines_; }
    // Ends the program as the desktop does (SIGTERM), with no word to it.
    void terminate();
    // Ends it through its own quit, which runs its destructors.
    void quit();
    bool running() const { return process_.state() != QProcess::NotRunning; }
    // How it ended: true when it returned from its main with 0.
    bool endedWell() const;

  private:
    QProcess process_;
    QStringList lines_;
};

}  // namespace kamiro::test
