// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace kamiro {

// Which IPv4 addresses the program shows and listens on: a function of the route table
// (/proc/net/route's text) and the interfaces, so a test's lists give the same choice as the
// machine's.
class LocalAddress {
  public:
    struct Interface {
        QString name;
        bool up = false;
        bool running = false;
        bool multicast = false;
        bool loopback = false;
        // No link layer (Qt's Virtual type): tunnels and such.
        bool virtualLink = false;
        QStringList ipv4;  // dotted, in the order the system lists them
    };

    // Where others most likely reach this machine. The first of: the default route's interface, if
    // up with an address; the first interface up, running, multicast-capable and not loopback,
    // bridge or tunnel; the first non-loopback address of an up interface; 127.0.0.1.
    static QString shown(QStringView routeTable, const QList<Interface>& interfaces);
    // Each address of each up interface, once, the shown one first.
    static QStringList listened(QStringView routeTable, const QList<Interface>& interfaces);
    // The up default route's interface with the lowest metric (first of a tie), or empty.
    static QString defaultRouteInterface(QStringView routeTable);
    // A name container, VM or VPN tools give devices.
    static bool virtualName(const QString& name);

    // The same over the machine's own route table and interfaces.
    static QString shownOnMachine();
    static QStringList listenedOnMachine();
    static QString machineRouteTable();
    static QList<Interface> machineInterfaces();
};

}  // namespace kamiro
