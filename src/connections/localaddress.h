// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace kamiro {

// Which IPv4 addresses the program shows as its own and listens on.
// A function of the route table (/proc/net/route's text) and the interface
// list, so a test's lists give the same choice as the machine's.
class LocalAddress {
  public:
    // One network interface as the choice sees it.
    struct Interface {
        QString name;
        bool up = false;
        bool running = false;
        bool multicast = false;
        bool loopback = false;
        // No link layer of its own (Qt's Virtual type): tunnels and the like.
        bool virtualLink = false;
        QStringList ipv4;  // dotted, in the order the system lists them
    };

    // Where others most likely reach this machine, first found of:
    // the default route's interface if up with an address; the first
    // interface up, running, multicast-capable, not loopback, bridge or
    // tunnel; the first non-loopback address of an up interface; 127.0.0.1.
    static QString shown(QStringView routeTable, const QList<Interface>& interfaces);
    // Every IPv4 address of every interface that is up, the shown one first, each once.
    static QStringList listened(QStringView routeTable, const QList<Interface>& interfaces);
    // The interface of the up default route with the lowest metric (first
    // of a tie); empty without one.
    static QString defaultRouteInterface(QStringView routeTable);
    // A name that container, virtual-machine or VPN tools give devices.
    static bool virtualName(const QString& name);

    // The same over the machine's own route table and interfaces.
    static QString shownOnMachine();
    static QStringList listenedOnMachine();
    static QString machineRouteTable();
    static QList<Interface> machineInterfaces();
};

}  // namespace kamiro
