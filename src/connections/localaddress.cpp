// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "localaddress.h"

#include <QFile>
#include <QHostAddress>
#include <QNetworkInterface>
#include <limits>
#include <optional>

namespace kamiro {

namespace {

// Chooses addresses in two layers: functions that work only on the route text and interface list
// they are given, and thin wrappers that read both from the machine at each call. The choice falls
// through several steps, a later one running only when those before it found nothing, and the
// loopback constant below ends it. The listening list reuses that choice for its first entry, so
// the two agree when given the same input. No address is kept between calls, so results can change
// as networks come and go.
const QString kNoAddress = QStringLiteral("127.0.0.1");
constexpr unsigned kRouteUp = 0x0001;  // RTF_UP

// The /proc/net/route columns read.
enum Column { kIface = 0, kDestination = 1, kFlags = 3, kMetric = 6, kMask = 7, kColumns = 8 };

bool isLoopback(const QString& address) {
    return QHostAddress(address).isLoopback();
}

// The result points into the caller's list, so it is good only while that list lives unchanged.
// Null when no interface has the name.
const LocalAddress::Interface* named(const QList<LocalAddress::Interface>& interfaces,
                                     const QString& name) {
    for (const LocalAddress::Interface& interface : interfaces) {
        if (interface.name == name) {
            return &interface;
        }
    }
    return nullptr;
}

// Likely the network a participant shares with us.
bool looksLikeTheLan(const LocalAddress::Interface& interface) {
    // The address test belongs here because shown() takes first() of the list without looking
    // again.
    return interface.up && interface.running && interface.multicast && !interface.loopback &&
           !interface.virtualLink && !LocalAddress::virtualName(interface.name) &&
           !interface.ipv4.isEmpty();
}

std::optional<QString> firstNonLoopback(const QList<LocalAddress::Interface>& interfaces) {
    for (const LocalAddress::Interface& interface : interfaces) {
        if (!interface.up) {
            continue;
        }
        for (const QString& address : interface.ipv4) {
            if (!isLoopback(address)) {
                return address;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

QString LocalAddress::defaultRouteInterface(QStringView routeTable) {
    QString best;
    unsigned bestMetric = std::numeric_limits<unsigned>::max();
    // Kept apart from the metric's starting maximum, so that a route which really has that maximum
    // metric can still be chosen.
    bool found = false;
    for (QStringView line : routeTable.split(u'\n')) {
        const QList<QStringView> fields = line.split(u'\t', Qt::SkipEmptyParts);
        // Guards the indexing below, whose highest column is kMask. The empty piece after the last
        // newline ends here; the heading line has enough columns but fails the number parsing
        // further on.
        if (fields.size() < kColumns) {
            continue;
        }
        bool flagsRead = false;
        bool metricRead = false;
        const unsigned flags = fields[kFlags].trimmed().toUInt(&flagsRead, 16);
        const unsigned metric = fields[kMetric].trimmed().toUInt(&metricRead, 10);
        const bool isDefault =
            fields[kDestination].trimmed() == u"00000000" && fields[kMask].trimmed() == u"00000000";
        if (!flagsRead || !metricRead || !isDefault || (flags & kRouteUp) == 0) {
            continue;
        }
        // With wlan0 at metric 600 listed before eth0 at 100, wlan0 is taken first and then
        // replaced by eth0.
        if (!found || metric < bestMetric) {
            best = fields[kIface].trimmed().toString();
            bestMetric = metric;
            found = true;
        }
    }
    return best;
}

// Linux reports bridges, veth pairs and most tunnels as Ethernet; only their tools' names tell them
// apart:
// Docker, Podman, libvirt, LXC/LXD, Kubernetes' CNI and flannel (bridges and veth), VirtualBox and
// VMware host-only networks, QEMU's vnet taps, and VPNs' tun, tap and WireGuard devices.
bool LocalAddress::virtualName(const QString& name) {
    // Matched at the start of the name, so wg0 and veth12ab are caught. The hyphen in br- matters:
    // a bridge named br0 is not matched.
    static const QStringList prefixes = {
        QStringLiteral("docker"), QStringLiteral("br-"),     QStringLiteral("virbr"),
        QStringLiteral("veth"),   QStringLiteral("vnet"),    QStringLiteral("tun"),
        QStringLiteral("tap"),    QStringLiteral("wg"),      QStringLiteral("vboxnet"),
        QStringLiteral("vmnet"),  QStringLiteral("lxcbr"),   QStringLiteral("lxdbr"),
        QStringLiteral("cni"),    QStringLiteral("flannel"), QStringLiteral("podman"),
    };
    for (const QString& prefix : prefixes) {
        if (name.startsWith(prefix)) {
            return true;
        }
    }
    return false;
}

QString LocalAddress::shown(QStringView routeTable, const QList<Interface>& interfaces) {
    const QString routed = defaultRouteInterface(routeTable);
    // An empty or unknown route name gives null here and falls through to the next step. Names are
    // not tested, so a default route through tun0 shows the tunnel's address.
    if (const Interface* interface = named(interfaces, routed);
        interface != nullptr && interface->up && !interface->ipv4.isEmpty()) {
        return interface->ipv4.first();
    }
    for (const Interface& interface : interfaces) {
        if (looksLikeTheLan(interface)) {
            return interface.ipv4.first();
        }
    }
    return firstNonLoopback(interfaces).value_or(kNoAddress);
}

// The listener takes every IPv4 address, loopback included: a participant on this machine uses it.
QStringList LocalAddress::listened(QStringView routeTable, const QList<Interface>& interfaces) {
    QStringList addresses;
    const QString first = shown(routeTable, interfaces);
    bool firstIsListened = false;
    for (const Interface& interface : interfaces) {
        if (!interface.up) {
            continue;
        }
        for (const QString& address : interface.ipv4) {
            firstIsListened = firstIsListened || address == first;
            if (!addresses.contains(address)) {
                addresses.append(address);
            }
        }
    }
    if (firstIsListened) {
        addresses.removeOne(first);
        addresses.prepend(first);
    }
    return addresses;
}

QString LocalAddress::shownOnMachine() {
    return shown(machineRouteTable(), machineInterfaces());
}

QStringList LocalAddress::listenedOnMachine() {
    return listened(machineRouteTable(), machineInterfaces());
}

QString LocalAddress::machineRouteTable() {
    QFile file(QStringLiteral("/proc/net/route"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return QString();  // no route table: the interfaces alone decide
    }
    return QString::fromLatin1(file.readAll());
}

QList<LocalAddress::Interface> LocalAddress::machineInterfaces() {
    QList<Interface> interfaces;
    for (const QNetworkInterface& qt : QNetworkInterface::allInterfaces()) {
        const QNetworkInterface::InterfaceFlags flags = qt.flags();
        Interface interface {
            .name = qt.name(), .up = flags.testFlag(QNetworkInterface::IsUp),
            .running = flags.testFlag(QNetworkInterface::IsRunning),
            .multicast = flags.testFlag(QNetworkInterface::CanMulticast),
            .loopback = flags.testFlag(QNetworkInterface::IsLoopBack),
            .virtualLink = qt.type() == QNetworkInterface::Virtual, .ipv4 = {},
        };
        for (const QNetworkAddressEntry& entry : qt.addressEntries()) {
            // IPv6 addresses are left out, but an interface that has nothing else is still listed,
            // with ipv4 empty. That is why the choices above test for an empty list.
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol) {
                interface.ipv4.append(entry.ip().toString());
            }
        }
        interfaces.append(interface);
    }
    return interfaces;
}

}  // namespace kamiro
