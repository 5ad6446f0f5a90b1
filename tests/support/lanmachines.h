// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QProcess>
#include <QStringList>
#include <optional>

namespace kamiro::test {

// The two LAN machines of tests/runonlan.sh, seen from b (10.77.0.2). Machine a (10.77.0.1) is
// reached through KAMIRO_LAN: "in a|b COMMAND…", "start a|b", "stop a|b", "clean a|b".
namespace lan {

inline const QString kAddressA = QStringLiteral("10.77.0.1");
inline const QString kMachineA = QStringLiteral("lan-a");
// All seen on the other machine arrives within this (responders answer in about a second).
constexpr int kSeen = 5000;
// For what must go at once: a goodbye, not an expired time to live.
constexpr int kGone = 3000;

// The command line running the words on the machines.
QStringList command(const QStringList& words);
// Runs them and waits; true on success.
bool run(const QStringList& words);
// The program to run on machine a (KAMIRO_LAN_PUBLISHER).
QString programForA();
// avahi-browse -pt (or -rpt) here: the hosts' services the responder knows now ("+" lines, or "="
// when resolved).
QStringList servicesNow(bool resolve = true);
// Ends what a test left on machine a, then waits until this responder forgets every service said
// goodbye to, so the next test starts clean.
bool clean();

}  // namespace lan

// A program on a machine, its output read by lines.
class Remote {
  public:
    explicit Remote(const QStringList& command);
    ~Remote();
    void send(const QString& line);
    // Waits for a line with this start; gives its rest.
    std::optional<QString> await(const QString& start, int ms = lan::kSeen);
    QStringList lines() const { return lines_; }
    // SIGTERM, as the desktop does, unannounced.
    void terminate();
    // Through its own quit, which runs its destructors.
    void quit();
    bool running() const { return process_.state() != QProcess::NotRunning; }
    // True when its main returned 0.
    bool endedWell() const;

  private:
    QProcess process_;
    QStringList lines_;
};

}  // namespace kamiro::test
