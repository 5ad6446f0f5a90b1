// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace kamiro {

// Which of the machine's IPv4 addresses the program shows as its own, and which it listens on.
// The choice is a function of the kernel's IPv4 route table (the text of /proc/net/route) and
// the interface list, so that it is the same for the real ones and for a test's.
class LocalAddress {
  public:
    // One network interface as the choice sees it.
    struct Interface {
        QString name;
        bool up = false;
        bool running = false;
        bool multicast = false;
        bool loopback = false;
        // Reported without a link layer of its own (Qt's Virtual type): tunnels and the like.
        bool virtualLink = false;
        QStringList ipv4;  // dotted, in the order the system lists them
    };

    // The address that others on the network most likely reach this machine at: that of the
    // interface carrying the default route; without one, that of the first interface that is up,
    // running, multicast-capable and neither a virtual bridge nor a tunnel; without one, the first
    // non-loopback address of an interface that is up; 127.0.0.1 when there is none.
    static QString shown(QStringView routeTable, const QList<Interface>& interfaces);
    // Every IPv4 address of every interface that is up, the shown one first, each once.
    static QStringList listened(QStringView routeTable, const QList<Interface>& interfaces);
    // The interface of the default IPv4 route that is up and has the lowest metric (the first of
    // those that tie); empty without one.
    static QString defaultRouteInterface(QStringView routeTable);
    // Whether the name is one that container, virtual-machine and VPN tools give their devices.
    static bool virtualName(const QString& name);

    // The same over the machine's own route table and interfaces.
    static QString shownOnMachine();
    static QStringList listenedOnMachine();
    static QString machineRouteTable();
    static QList<Interface> machineInterfaces();
};

}  // namespace kamiro
