// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QTest>

#include "localaddress.h"
#include "texts.h"

using namespace kamiro;
using Interface = LocalAddress::Interface;
using Interfaces = QList<Interface>;

// Checks which address LocalAddress shows to the user and which ones it lists as listened on.
// Route table text and interfaces are passed in, so the results do not depend on the machine
// running the tests. The rows follow the order of choice: the default route's interface if it is
// usable, then the first that looks like a LAN card, then another address that is up and not
// loopback, and last 127.0.0.1. Small builders make the routes and interfaces, and rows alter
// copies of them. The list type is declared to the meta-type system because it serves as a data
// column.
Q_DECLARE_METATYPE(Interfaces)

namespace {

// The columns stand in the order in which route() fills them.
const QString kHeader = QStringLiteral(
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n");

// A route table line as the kernel writes it.
QString route(const QString& iface, const char* destination, const char* flags, int metric,
              const char* mask) {
    // The first arg() fills the interface, destination and flags together; the next two fill the
    // lowest places left, metric and then mask, so their order matters. The metric is written in
    // decimal, while the other values are passed as hexadecimal text.
    return QStringLiteral("%1\t%2\t0101A8C0\t%3\t0\t0\t%4\t%5\t0\t0\t0\n")
        .arg(iface, QLatin1String(destination), QLatin1String(flags))
        .arg(metric)
        .arg(QLatin1String(mask));
}
// A default route has both destination and mask zero; the flags used here include the up bit.
QString defaultVia(const QString& iface, int metric = 0) {
    return route(iface, "00000000", "0003", metric, "00000000");
}
// Up, but with a destination and mask that are not zero, so it must not count as a default route.
QString subnetOn(const QString& iface) {
    return route(iface, "0032A8C0", "0001", 0, "00FFFFFF");
}

// An interface like a LAN card's: up, running, multicast.
Interface lan(const char* name, QStringList ipv4) {
    // Passes every condition for a LAN card apart from what its name may say, so a test can spoil
    // one property at a time. Designated initializers have to keep the order in which the fields
    // are declared.
    return {.name = QLatin1String(name),
            .up = true,
            .running = true,
            .multicast = true,
            .loopback = false,
            .virtualLink = false,
            .ipv4 = std::move(ipv4)};
}
Interface loopback() {
    return {.name = u"lo"_qs,
            .up = true,
            .running = true,
            .multicast = false,
            .loopback = true,
            .virtualLink = false,
            .ipv4 = {u"127.0.0.1"_qs}};
}
// Takes the interface by value and returns the altered copy, so the constants shared by the rows
// stay as they are.
template <typename Change>
Interface changed(Interface interface, Change change) {
    change(interface);
    return interface;
}
Interface down(Interface interface) {
    // Both flags go together, since an interface that is not up is not running either.
    return changed(interface, [](Interface& i) { i.up = i.running = false; });
}

}  // namespace

class TestLocalAddress : public QObject {
    Q_OBJECT

  private slots:
    void shown_data();
    void shown();
    void defaultRouteInterface_data();
    void defaultRouteInterface();
    void virtualNames_data();
    void virtualNames();
    void listened_data();
    void listened();
    void listenedText_data();
    void listenedText();
};

void TestLocalAddress::shown_data() {
    QTest::addColumn<QString>("routes");
    QTest::addColumn<Interfaces>("interfaces");
    QTest::addColumn<QString>("address");

    const Interface lo = loopback();
    // lan() leaves virtualLink false, so this bridge can be recognised by its name alone.
    const Interface docker = lan("docker0", {u"172.17.0.1"_qs});
    const Interface eth = lan("eth0", {u"192.168.50.23"_qs});
    const Interface wlan = lan("wlan0", {u"10.0.0.5"_qs});
    // The opposite case: vpn0 is marked by its flags, not by a name from the table of virtual
    // names below.
    const Interface tun = changed(lan("vpn0", {u"10.8.0.2"_qs}), [](Interface& i) {
        i.virtualLink = true;
        i.multicast = false;
    });

    // The default route's interface, wherever it is in the list.
    QTest::newRow("default route past a bridge")
        << kHeader + subnetOn(u"eth0"_qs) + defaultVia(u"eth0"_qs) << Interfaces{lo, docker, eth}
        << u"192.168.50.23"_qs;
    // 100 beats 600 although wlan0 comes second both in the table and in the list.
    QTest::newRow("lowest metric wins")
        << kHeader + defaultVia(u"eth0"_qs, 600) + defaultVia(u"wlan0"_qs, 100)
        << Interfaces{lo, eth, wlan} << u"10.0.0.5"_qs;
    // A later route must be strictly lower to win. eth0 stands first in the list, so taking the
    // list's order would give the wrong address.
    QTest::newRow("the first of equal metrics")
        << kHeader + defaultVia(u"wlan0"_qs, 100) + defaultVia(u"eth0"_qs, 100)
        << Interfaces{lo, eth, wlan} << u"10.0.0.5"_qs;
    // Compared as text, "100" would come before "20" and wlan0 would win.
    QTest::newRow("metric compared as a number")
        << kHeader + defaultVia(u"eth0"_qs, 20) + defaultVia(u"wlan0"_qs, 100)
        << Interfaces{lo, wlan, eth} << u"192.168.50.23"_qs;
    QTest::newRow("first address of the routed interface")
        << kHeader + defaultVia(u"eth0"_qs)
        << Interfaces{lo, lan("eth0", {u"192.168.50.23"_qs, u"192.168.50.99"_qs})}
        << u"192.168.50.23"_qs;
    // A VPN taking all traffic carries the default route; its address is shown.
    QTest::newRow("default route through a tunnel")
        << kHeader + defaultVia(u"vpn0"_qs) << Interfaces{lo, eth, tun} << u"10.8.0.2"_qs;

    // Without a usable default route the interfaces decide.
    QTest::newRow("route not up") << kHeader +
                                         route(u"docker0"_qs, "00000000", "0002", 0, "00000000")
                                  << Interfaces{lo, docker, eth} << u"192.168.50.23"_qs;
    QTest::newRow("only a subnet route")
        << kHeader + subnetOn(u"docker0"_qs) << Interfaces{lo, docker, eth} << u"192.168.50.23"_qs;
    // A zero destination is not enough; the mask must be zero too, or docker0 would be chosen
    // here.
    QTest::newRow("destination zero, mask not")
        << kHeader + route(u"docker0"_qs, "00000000", "0001", 0, "000000FF")
        << Interfaces{lo, docker, eth} << u"192.168.50.23"_qs;
    // The route names an interface that exists but has no address, so the choice goes on as if
    // there were no default route: docker0 is passed over and eth0 taken.
    QTest::newRow("routed interface without IPv4")
        << kHeader + defaultVia(u"ppp0"_qs) << Interfaces{lo, docker, lan("ppp0", {}), eth}
        << u"192.168.50.23"_qs;
    QTest::newRow("routed interface unknown")
        << kHeader + defaultVia(u"gone0"_qs) << Interfaces{lo, docker, eth} << u"192.168.50.23"_qs;
    QTest::newRow("routed interface down")
        << kHeader + defaultVia(u"wlan0"_qs) << Interfaces{lo, down(wlan), eth}
        << u"192.168.50.23"_qs;
    QTest::newRow("no route table")
        << QString() << Interfaces{lo, docker, eth} << u"192.168.50.23"_qs;
    // Lines with too few columns or without numbers are passed over, which leaves no route at all.
    QTest::newRow("garbage") << u"\t\n00000000 00000000\nx\ty\tz\n"_qs
                             << Interfaces{lo, docker, eth} << u"192.168.50.23"_qs;

    // Without a default route: the first interface that looks like the LAN.
    QTest::newRow("past a tunnel") << kHeader << Interfaces{lo, tun, eth} << u"192.168.50.23"_qs;
    QTest::newRow("past one not running")
        << kHeader << Interfaces{lo, changed(wlan, [](Interface& i) { i.running = false; }), eth}
        << u"192.168.50.23"_qs;
    QTest::newRow("past one without multicast")
        << kHeader << Interfaces{lo, changed(wlan, [](Interface& i) { i.multicast = false; }), eth}
        << u"192.168.50.23"_qs;
    QTest::newRow("past one down")
        << kHeader << Interfaces{lo, down(wlan), eth} << u"192.168.50.23"_qs;
    QTest::newRow("past one without IPv4")
        << kHeader << Interfaces{lo, lan("eth1", {}), eth} << u"192.168.50.23"_qs;
    // With multicast set, the loopback differs from a card in its loopback flag, name and address,
    // and must still be passed over.
    QTest::newRow("past a loopback that looks like a card")
        << kHeader << Interfaces{changed(lo, [](Interface& i) { i.multicast = true; }), eth}
        << u"192.168.50.23"_qs;
    // br0 is not taken for virtual, unlike docker0, so being first in the list decides.
    QTest::newRow("a bridge the LAN runs through")
        << kHeader << Interfaces{lo, lan("br0", {u"192.168.1.4"_qs}), eth} << u"192.168.1.4"_qs;

    // Without either: the first non-loopback address of an up interface.
    QTest::newRow("only a bridge") << kHeader << Interfaces{lo, docker} << u"172.17.0.1"_qs;
    // The tunnel that was passed over while eth0 was there is accepted when nothing better is
    // left.
    QTest::newRow("only a tunnel") << kHeader << Interfaces{lo, tun} << u"10.8.0.2"_qs;
    QTest::newRow("a loopback address on another interface")
        << kHeader
        << Interfaces{changed(lan("dummy0", {u"127.0.0.2"_qs, u"10.1.1.1"_qs}),
                              [](Interface& i) { i.multicast = false; })}
        << u"10.1.1.1"_qs;
    // docker0 would be accepted if it were up, as in "only a bridge".
    QTest::newRow("a down interface is not taken")
        << kHeader << Interfaces{lo, down(docker)} << u"127.0.0.1"_qs;
    QTest::newRow("only loopback") << kHeader << Interfaces{lo} << u"127.0.0.1"_qs;
    // Even an empty list gives an address, never an empty string.
    QTest::newRow("no interfaces") << QString() << Interfaces{} << u"127.0.0.1"_qs;
}

void TestLocalAddress::shown() {
    QFETCH(QString, routes);
    QFETCH(Interfaces, interfaces);
    QFETCH(QString, address);
    QCOMPARE(LocalAddress::shown(routes, interfaces), address);
}

void TestLocalAddress::defaultRouteInterface_data() {
    QTest::addColumn<QString>("routes");
    QTest::addColumn<QString>("iface");

    // No default route gives an empty name, which is what sends shown() on to the interfaces.
    QTest::newRow("none") << kHeader + subnetOn(u"eth0"_qs) << QString();
    QTest::newRow("one") << kHeader + subnetOn(u"eth0"_qs) + defaultVia(u"eth0"_qs) << u"eth0"_qs;
    QTest::newRow("a lower metric later")
        << kHeader + defaultVia(u"eth0"_qs, 600) + defaultVia(u"wlan0"_qs, 600) +
               defaultVia(u"usb0"_qs, 5)
        << u"usb0"_qs;
    // The first line is a route here and must not be skipped blindly. With metrics 7 and 3 the
    // second wins.
    QTest::newRow("without the header")
        << defaultVia(u"eth0"_qs, 7) + defaultVia(u"wlan0"_qs, 3) << u"wlan0"_qs;
    // The kernel pads every line with blanks to one width.
    QTest::newRow("lines padded with blanks")
        << kHeader.chopped(1) + QString(60, u' ') + u"\n"_qs + defaultVia(u"eth0"_qs).chopped(1) +
               QString(70, u' ') + u"\n"_qs
        << u"eth0"_qs;
    // The end of the text closes a line as well as a newline does.
    QTest::newRow("the last line without its newline")
        << kHeader + defaultVia(u"eth0"_qs).chopped(1) << u"eth0"_qs;
    // A reject route has RTF_UP cleared (flags 0200 with RTF_REJECT alone).
    QTest::newRow("a default that is not up")
        << kHeader + route(u"eth0"_qs, "00000000", "0200", 0, "00000000") << QString();
    // 000B is not a decimal number; read as hexadecimal it has the up bit set.
    QTest::newRow("flags in hex") << kHeader + route(u"eth0"_qs, "00000000", "000B", 0, "00000000")
                                  << u"eth0"_qs;
    // The line stops before the mask, so it is ignored and no column beyond its end is used.
    QTest::newRow("too few columns") << kHeader + u"eth0\t00000000\t0\t0003\n"_qs << QString();
}

void TestLocalAddress::defaultRouteInterface() {
    QFETCH(QString, routes);
    QFETCH(QString, iface);
    QCOMPARE(LocalAddress::defaultRouteInterface(routes), iface);
}

void TestLocalAddress::virtualNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isVirtual");

    // The name serves as row title and value alike, so a failure says which one was misjudged.
    for (const char* name :
         {"docker0", "br-1a2b3c4d5e6f", "virbr0", "veth12ab34", "vnet3", "tun0", "tap1", "wg0",
          "vboxnet0", "vmnet8", "lxcbr0", "lxdbr0", "cni0", "flannel.1", "podman0"}) {
        QTest::newRow(name) << QString::fromLatin1(name) << true;
    }
    // Real cards and names close to the virtual ones: br0 is no match although br-1a2b3c4d5e6f is.
    for (const char* name :
         {"eth0", "enp3s0", "wlan0", "wlp2s0", "br0", "bond0", "usb0", "eno1", "dummy0"}) {
        QTest::newRow(name) << QString::fromLatin1(name) << false;
    }
}

void TestLocalAddress::virtualNames() {
    QFETCH(QString, name);
    QFETCH(bool, isVirtual);
    QCOMPARE(LocalAddress::virtualName(name), isVirtual);
}

void TestLocalAddress::listened_data() {
    QTest::addColumn<QString>("routes");
    QTest::addColumn<Interfaces>("interfaces");
    QTest::addColumn<QStringList>("addresses");

    const Interface lo = loopback();
    const Interface docker = lan("docker0", {u"172.17.0.1"_qs});
    const Interface eth = lan("eth0", {u"192.168.50.23"_qs, u"192.168.50.99"_qs});

    // The address that shown() gives leads and is not repeated at its own place; loopback, docker0
    // and eth0's second address follow in the interfaces' order.
    QTest::newRow("the shown one first, then in order")
        << kHeader + defaultVia(u"eth0"_qs) << Interfaces{lo, docker, eth}
        << QStringList{u"192.168.50.23"_qs, u"127.0.0.1"_qs, u"172.17.0.1"_qs, u"192.168.50.99"_qs};
    QTest::newRow("not those of an interface that is down")
        << kHeader + defaultVia(u"eth0"_qs) << Interfaces{lo, down(docker), eth}
        << QStringList{u"192.168.50.23"_qs, u"127.0.0.1"_qs, u"192.168.50.99"_qs};
    // With no default route eth1 provides the leading address. eth2 has the same one, which is not
    // added again.
    QTest::newRow("an address on two interfaces, once")
        << kHeader << Interfaces{lo, lan("eth1", {u"10.0.0.5"_qs}), lan("eth2", {u"10.0.0.5"_qs})}
        << QStringList{u"10.0.0.5"_qs, u"127.0.0.1"_qs};
    QTest::newRow("only loopback") << kHeader << Interfaces{lo} << QStringList{u"127.0.0.1"_qs};
    QTest::newRow("nothing up") << kHeader << Interfaces{down(lo), down(eth)} << QStringList{};
}

void TestLocalAddress::listened() {
    QFETCH(QString, routes);
    QFETCH(Interfaces, interfaces);
    QFETCH(QStringList, addresses);
    QCOMPARE(LocalAddress::listened(routes, interfaces), addresses);
}

void TestLocalAddress::listenedText_data() {
    QTest::addColumn<QStringList>("addresses");
    QTest::addColumn<QString>("text");

    // No addresses give no text at all, not a label with nothing after it.
    QTest::newRow("none") << QStringList{} << QString();
    QTest::newRow("one") << QStringList{u"127.0.0.1"_qs} << u"待ち受けているアドレス: 127.0.0.1"_qs;
    QTest::newRow("two") << QStringList{u"192.168.1.23"_qs, u"10.0.0.5"_qs}
                         << u"待ち受けているアドレス: 192.168.1.23, 10.0.0.5"_qs;
}

void TestLocalAddress::listenedText() {
    QFETCH(QStringList, addresses);
    QFETCH(QString, text);
    QCOMPARE(texts::listenedAddresses(addresses), text);
}

QTEST_GUILESS_MAIN(TestLocalAddress)
#include "tst_localaddress.moc"
