// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

// The announcement and browser against real responders on two LAN machines. tests/runonlan.sh runs
// this on b (10.77.0.2) with a command that runs things on a (10.77.0.1) and starts and stops
// either responder.

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <csignal>
#include <map>
#include <memory>

#include "avahibrowser.h"
#include "avahipublisher.h"
#include "lanmachines.h"

using namespace kamiro;

namespace {

using kamiro::test::Remote;
using kamiro::test::lan::kAddressA;
using kamiro::test::lan::kGone;
using kamiro::test::lan::kMachineA;
using kamiro::test::lan::kSeen;

// Has a program on machine a announce hosts and checks what AvahiBrowser, running in this process
// on b, reports of them. Recorder takes the browser's callbacks and keeps both the hosts present
// now and the history of events, while Witness follows avahi-browse as a second, independent view.
// init() starts both responders before each test and cleanup() clears what was left on a, so a
// test may stop a responder or flood the network. Browser events arrive through the event loop, so
// the tests wait with the QTRY macros before they read the Recorder.
QStringList lan(const QStringList& words) {
    return kamiro::test::lan::command(words);
}

// For commands that finish, such as start and stop, and tells whether they succeeded. lan() just
// builds the words for a process that a Remote keeps running.
bool lanRun(const QStringList& words) {
    return kamiro::test::lan::run(words);
}

// On machine a.
std::unique_ptr<Remote> publisherOnA() {
    // The program takes commands through send(), such as "publish teacher 5000 49" for handle,
    // port and free places. await() looks for an answer by its beginning and gives the rest, so
    // "announced " yields the instance name.
    return std::make_unique<Remote>(
        lan({QStringLiteral("in"), QStringLiteral("a"), kamiro::test::lan::programForA()}));
}

// By key.
struct Recorder final : BrowserEvents {
    // The present state, one entry for each key. The lists below only grow, so a test can tell how
    // often something happened and not just how it ended.
    std::map<QString, FoundHost> hosts;
    QList<FoundHost> found;
    QStringList lost;
    QList<BrowserEvents::Unavailable> unavailable;
    QStringList details;
    int available = 0;
    // Called for a new host and again when a known one changes: the map entry is replaced under
    // the same key, while found gets one more. The burst test counts changes by that growth.
    void hostFound(const FoundHost& host) override {
        hosts[host.key] = host;
        found << host;
    }
    void hostLost(const QString& key) override {
        hosts.erase(key);
        lost << key;
    }
    // The hosts are dropped here without being added to lost, so a host that goes with the
    // responder is not counted as one that left.
    void browsingUnavailable(Unavailable why, const QString& detail) override {
        hosts.clear();
        unavailable << why;
        details << detail;
    }
    void browsingAvailable() override { ++available; }

    // The map is ordered by key, so a handle needs a search; of two hosts with one handle, the
    // first by key is given. The result is a copy, which later events do not change.
    std::optional<FoundHost> withHandle(const QString& handle) const {
        for (const auto& [key, host] : hosts) {
            if (host.handle == handle) {
                return host;
            }
        }
        return std::nullopt;
    }
};

// What avahi-browse, a witness not ours, resolved here.
class Witness {
  public:
    // -r resolves each service and -p prints it in fields split by semicolons. The command keeps
    // running and reports changes until it is ended.
    Witness() {
        browse_.start(QStringLiteral("avahi-browse"),
                      {QStringLiteral("-rp"), QStringLiteral("_kamiro._tcp")});
    }
    // Waits for the end, up to two seconds, because a QProcess should not be destroyed while its
    // program runs.
    ~Witness() {
        browse_.terminate();
        browse_.waitForFinished(2000);
    }
    // avahi-browse -p's resolved line, names escaped: interface, protocol, name, type, domain,
    // host, address, port, txt.
    std::map<QString, QStringList> resolved;
    // Names in the order they went; one that goes twice is listed twice.
    QStringList removed;
    void read() {
        // Takes whole lines and leaves a half-received one in the buffer for the next call.
        while (browse_.canReadLine()) {
            // The last character is the line break. A semicolon inside the text record splits it
            // too, so there may be more than ten fields.
            const QStringList fields = QString::fromUtf8(browse_.readLine()).chopped(1).split(';');
            // "=" marks a resolved service. Lines marked "+" tell of one not yet resolved and
            // match neither branch.
            if (fields.value(0) == QLatin1String("=") && fields.size() >= 10) {
                // The key is the name, field 3 of the raw line. mid(1) drops the marker, so in the
                // stored list the protocol is at 1, the host at 5, the address at 6, the port at 7
                // and the text record from 8 on.
                resolved[fields[3]] = fields.mid(1);
            } else if (fields.value(0) == QLatin1String("-") && fields.size() >= 4) {
                // A removal line has no address or text record, so four fields are enough to reach
                // the name.
                resolved.erase(fields[3]);
                removed << fields[3];
            }
        }
    }
    // Waits in steps of up to 50 ms and reads before asking, so a line that has already come is
    // counted. The step blocks without turning this thread's event loop, so browser events are
    // handled later, when a test waits with QTRY.
    bool await(const std::function<bool()>& done, int ms) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            browse_.waitForReadyRead(50);
            read();
            if (done()) {
                return true;
            }
        }
        return false;
    }

  private:
    QProcess browse_;
};

// Asks afresh at every call, so inside a QTRY macro it is asked again until the change shows.
QStringList resolvedNow() {
    return kamiro::test::lan::servicesNow();
}

// avahi-browse -p escapes bytes outside letters and digits as \DDD (decimal).
QString escaped(const QString& name) {
    QString out;
    // Works on UTF-8 bytes, not characters, so 先 gives three groups: \229\133\136.
    for (const char byte : name.toUtf8()) {
        // A plain char may be signed, and a byte from 0x80 up would then print as a negative
        // number.
        const auto c = uchar(byte);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '_') {
            out += QLatin1Char(char(c));
        } else {
            // Padded with zeros to three digits, so a space is \032 and not \32.
            out += QStringLiteral("\\%1").arg(int(c), 3, 10, QLatin1Char('0'));
        }
    }
    return out;
}

}  // namespace

class TestAvahiLan : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void anAnnouncedHostIsSeenByAvahiBrowse_data();
    void anAnnouncedHostIsSeenByAvahiBrowse();
    void anAnnouncedHostIsFoundByTheBrowser_data();
    void anAnnouncedHostIsFoundByTheBrowser();
    void theBrowserReadsWhatAnotherAnnouncerSends_data();
    void theBrowserReadsWhatAnotherAnnouncerSends();
    void freePlacesFollow();
    void aBurstOfFreePlacesIsSentAsFewChanges();
    void theEntryGoesAtOnce_data();
    void theEntryGoesAtOnce();
    void aNameTakenGivesTwoEntries_data();
    void aNameTakenGivesTwoEntries();
    void withoutAResponderTheBrowserSaysSoUntilOneStarts();
    void aResponderThatRestartsBringsTheHostBack();
    void aFloodOfServicesIsCappedAndDoesNotStallTheLoop();
};

// Runs before every row. The responders are started each time because a test that failed between
// its stop and its start leaves one of them down.
void TestAvahiLan::init() {
    // Fails instead of skipping, so a run without the two machines cannot pass for a good one. Qt
    // Test does not run the test function after a failure here.
    if (qEnvironmentVariableIsEmpty("KAMIRO_LAN")) {
        QFAIL("run by tests/runonlan.sh, which makes the two machines");
    }
    // Both responders run at every test's start.
    QVERIFY(lanRun({QStringLiteral("start"), QStringLiteral("a")}));
    QVERIFY(lanRun({QStringLiteral("start"), QStringLiteral("b")}));
}

void TestAvahiLan::cleanup() {
    // What a test left on the other machine would meet the next (this machine's die with the test).
    QVERIFY(kamiro::test::lan::clean());
}

void TestAvahiLan::anAnnouncedHostIsSeenByAvahiBrowse_data() {
    QTest::addColumn<QString>("handle");
    QTest::addColumn<QString>("name");
    QTest::newRow("ascii") << "teacher"
                           << "teacher (lan-a)";
    QTest::newRow("japanese") << "先生"
                              << "先生 (lan-a)";
    // Three-byte characters: the machine's part goes first, then the handle is cut.
    QTest::newRow("no room for the machine")
        << QString(20, QChar(0x3042)) << QString(20, QChar(0x3042));
    // 22 characters of three bytes are 66 bytes, so one is dropped to reach 63. In the row above,
    // 60 bytes fit alone, but " (lan-a)" would add 8 and make 68, so the machine is left out.
    QTest::newRow("cut to 63 bytes") << QString(22, QChar(0x3042)) << QString(21, QChar(0x3042));
}

void TestAvahiLan::anAnnouncedHostIsSeenByAvahiBrowse() {
    QFETCH(QString, handle);
    QFETCH(QString, name);
    Witness witness;
    auto host = publisherOnA();
    host->send(QStringLiteral("publish %1 5000 49").arg(handle));
    // The answer carries the name as it was announced, which shows the cutting before the network
    // is looked at.
    QCOMPARE(host->await(QStringLiteral("announced ")), name);
    const QString key = escaped(name);
    // count() is used because operator[] would add an empty entry for a name not yet seen.
    QVERIFY2(witness.await([&] { return witness.resolved.count(key) > 0; }, kSeen),
             qPrintable(QStringLiteral("not seen: ") + key));
    const QStringList fields = witness.resolved[key];
    QCOMPARE(fields[1], QStringLiteral("IPv4"));
    QCOMPARE(fields[5], kMachineA + QStringLiteral(".local"));
    QCOMPARE(fields[6], kAddressA);
    QCOMPARE(fields[7], QStringLiteral("5000"));
    // Joins again what the split at semicolons took apart.
    const QString txt = fields.mid(8).join(';');
    QVERIFY2(txt.contains(QStringLiteral("\"txtvers=1\"")), qPrintable(txt));
    QVERIFY2(txt.contains(QStringLiteral("\"free=49\"")), qPrintable(txt));
    // Printable ASCII as it came, else \DDD.
    QString handleBytes;
    // Unlike in escaped(), spaces and punctuation stay as they are: just the bytes from 0x80 up
    // are written as numbers, so あ is \227\129\130.
    for (const char byte : handle.toUtf8()) {
        const auto c = uchar(byte);
        handleBytes += c < 0x80 ? QString(QLatin1Char(char(c)))
                                : QStringLiteral("\\%1").arg(int(c), 3, 10, QLatin1Char('0'));
    }
    // The closing quote makes this the whole handle. In the row of 22 characters the name is cut
    // to 21, but the text record must still hold all 22.
    QVERIFY2(txt.contains(QStringLiteral("\"handle=") + handleBytes + '"'), qPrintable(txt));
}

// The rows take the ends of the ranges: ports 1 and 65535, and 0 and 50 free places.
void TestAvahiLan::anAnnouncedHostIsFoundByTheBrowser_data() {
    QTest::addColumn<QString>("handle");
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("free");
    QTest::newRow("ascii") << "teacher" << 5000 << 49;
    QTest::newRow("japanese, full") << "先生" << 65535 << 0;
    QTest::newRow("long handle, kept whole in the text record")
        << QString(20, QChar(0x3042)) << 1 << 50;
}

void TestAvahiLan::anAnnouncedHostIsFoundByTheBrowser() {
    QFETCH(QString, handle);
    QFETCH(int, port);
    QFETCH(int, free);
    // Made before the browser, which reports to it, and so destroyed after it. The same order is
    // kept in the other tests.
    Recorder events;
    AvahiBrowser browser(events);
    auto host = publisherOnA();
    host->send(QStringLiteral("publish %1 %2 %3").arg(handle).arg(port).arg(free));
    QTRY_VERIFY_WITH_TIMEOUT(events.withHandle(handle).has_value(), kSeen);
    const FoundHost found = *events.withHandle(handle);
    QCOMPARE(found.machine, kMachineA);
    QCOMPARE(found.address, kAddressA);
    QCOMPARE(int(found.port), port);
    QCOMPARE(found.freePlaces, std::optional<int>(free));
    // One announcement must give one entry, not one for each interface or protocol it came by.
    QCOMPARE(int(events.hosts.size()), 1);
    QVERIFY(events.unavailable.isEmpty());
}

void TestAvahiLan::theBrowserReadsWhatAnotherAnnouncerSends_data() {
    QTest::addColumn<QStringList>("txt");
    QTest::addColumn<QString>("handle");
    QTest::addColumn<int>("free");  // -1: none
    QTest::newRow("full") << QStringList{"txtvers=1", "handle=先生", "free=3"} << "先生" << 3;
    // The instance name is "先生 (elsewhere)" in all rows, so a handle taken from it must come
    // without the part in brackets.
    QTest::newRow("no handle: the instance name's")
        << QStringList{"txtvers=1", "free=3"} << "先生" << 3;
    QTest::newRow("no free places") << QStringList{"handle=先生"} << "先生" << -1;
    // A count that cannot be read costs just the count: the host is still listed, with no number
    // of free places.
    QTest::newRow("free places not a number")
        << QStringList{"handle=先生", "free=many"} << "先生" << -1;
    QTest::newRow("empty handle: the instance name's")
        << QStringList{"handle=", "free=1"} << "先生" << 1;
}

void TestAvahiLan::theBrowserReadsWhatAnotherAnnouncerSends() {
    QFETCH(QStringList, txt);
    QFETCH(QString, handle);
    QFETCH(int, free);
    Recorder events;
    AvahiBrowser browser(events);
    // avahi-publish runs on a and takes the name, the type, the port and then each text record
    // entry as a word of its own.
    Remote other(lan(
        QStringList{"in", "a", "avahi-publish", "-s", "先生 (elsewhere)", "_kamiro._tcp", "5001"} +
        txt));
    // Waits for any host and not for the handle, so a handle read wrongly fails with both values
    // shown instead of a timeout.
    QTRY_VERIFY_WITH_TIMEOUT(events.hosts.size() == 1, kSeen);
    const FoundHost found = events.hosts.begin()->second;
    QCOMPARE(found.handle, handle);
    QCOMPARE(found.address, kAddressA);
    QCOMPARE(found.port, quint16(5001));
    QCOMPARE(found.freePlaces, free < 0 ? std::nullopt : std::optional<int>(free));
    other.terminate();
}

void TestAvahiLan::freePlacesFollow() {
    Recorder events;
    AvahiBrowser browser(events);
    auto host = publisherOnA();
    host->send(QStringLiteral("publish teacher 5000 49"));
    QTRY_VERIFY_WITH_TIMEOUT(events.withHandle("teacher").has_value(), kSeen);
    // Each value differs from the one before, starting from 49, so every step is a real change; 0
    // is the full case, and 50 shows that the count can rise again.
    for (const int free : {48, 0, 50}) {
        QElapsedTimer clock;
        clock.start();
        host->send(QStringLiteral("free %1").arg(free));
        QTRY_COMPARE_WITH_TIMEOUT(events.withHandle("teacher")->freePlaces,
                                  std::optional<int>(free), 3000);
        qDebug("free=%d seen after %lld ms", free, clock.elapsed());
        // This machine's responder knows it too.
        QTRY_VERIFY_WITH_TIMEOUT(
            resolvedNow().join('\n').contains(QStringLiteral("\"free=%1\"").arg(free)), 3000);
        // The same host, not another.
        QCOMPARE(int(events.hosts.size()), 1);
    }
}

void TestAvahiLan::aBurstOfFreePlacesIsSentAsFewChanges() {
    Recorder events;
    AvahiBrowser browser(events);
    auto host = publisherOnA();
    host->send(QStringLiteral("publish teacher 5000 50"));
    QTRY_VERIFY_WITH_TIMEOUT(events.withHandle("teacher").has_value(), kSeen);
    // Taken after the first sighting, so the announcement itself is not counted as a change.
    const int before = int(events.found.size());
    // Fifty joins in a moment.
    QString burst;
    // Fifty commands, 49 down to 0, sent in one piece so that they arrive close together.
    for (int free = 49; free >= 0; --free) {
        burst += QStringLiteral("free %1\n").arg(free);
    }
    // The last line break is taken off, as send() is given its other commands without one.
    host->send(burst.chopped(1));
    // Values in between may be left out, but the last one must arrive.
    QTRY_COMPARE_WITH_TIMEOUT(events.withHandle("teacher")->freePlaces, std::optional<int>(0),
                              3000);
    // Gives late changes time to come, since the count would otherwise be read as soon as the 0 is
    // seen.
    QTest::qWait(1000);
    const int changes = int(events.found.size()) - before;
    // One at once, the last after the interval; a few more where the lines came apart.
    QVERIFY2(changes >= 1 && changes <= 4, qPrintable(QString::number(changes)));
}

// The first two words are sent or acted on as a request to the program; the third ends it by a
// signal, where the entry must go just as quickly.
void TestAvahiLan::theEntryGoesAtOnce_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("withdrawn") << "withdraw";
    QTest::newRow("the program quits") << "quit";
    QTest::newRow("the program is ended (SIGTERM)") << "terminate";
}

void TestAvahiLan::theEntryGoesAtOnce() {
    QFETCH(QString, how);
    Recorder events;
    AvahiBrowser browser(events);
    Witness witness;
    auto host = publisherOnA();
    host->send(QStringLiteral("publish teacher 5000 49"));
    QTRY_VERIFY_WITH_TIMEOUT(events.withHandle("teacher").has_value(), kSeen);
    // "teacher (lan-a)" as escaped() would write it.
    const QString key = QStringLiteral("teacher\\032\\040lan-a\\041");
    // The witness must have seen the entry first, or there would be no removal for it to report.
    QVERIFY(witness.await([&] { return witness.resolved.count(key) > 0; }, kSeen));
    if (how == "withdraw") {
        host->send(how);
    } else if (how == "quit") {
        host->quit();
    } else {
        host->terminate();
    }
    QTRY_VERIFY_WITH_TIMEOUT(events.hosts.empty(), kGone);
    // One loss and no more: the host must not come and go again on its way out.
    QCOMPARE(events.lost.size(), 1);
    QVERIFY(witness.await([&] { return witness.removed.contains(key); }, kGone));
}

void TestAvahiLan::aNameTakenGivesTwoEntries_data() {
    QTest::addColumn<QString>("holder");
    QTest::newRow("another host on the same machine") << "a";
    QTest::newRow("a service on another machine") << "b";
}

void TestAvahiLan::aNameTakenGivesTwoEntries() {
    QFETCH(QString, holder);
    Recorder events;
    AvahiBrowser browser(events);
    std::unique_ptr<Remote> first;
    if (holder == "a") {
        first = publisherOnA();
        first->send(QStringLiteral("publish teacher 5000 49"));
        QCOMPARE(first->await(QStringLiteral("announced ")), QStringLiteral("teacher (lan-a)"));
    } else {
        // The holder on b takes the very name that a's program would choose, with port 6000 to
        // tell the two apart. "Established" is what avahi-publish prints once the name is its own.
        first = std::make_unique<Remote>(lan({"in", "b", "avahi-publish", "-s", "teacher (lan-a)",
                                              "_kamiro._tcp", "6000", "handle=teacher"}));
        QVERIFY(first->await(QStringLiteral("Established")).has_value());
    }
    // The first must be on the network before the second asks for the name, so that it is the
    // second that has to give way.
    QTRY_VERIFY_WITH_TIMEOUT(events.hosts.size() == 1, kSeen);
    auto second = publisherOnA();
    second->send(QStringLiteral("publish teacher 5001 49"));
    std::optional<QString> renamed;
    // Another machine's service may look like a conflict only when probed.
    for (int i = 0; i < 3 && renamed != QStringLiteral("teacher (lan-a) #2"); ++i) {
        // Each call takes the next announcement: the first may still carry the wished name and a
        // later one the name with "#2".
        renamed = second->await(QStringLiteral("announced "));
    }
    QCOMPARE(renamed, QStringLiteral("teacher (lan-a) #2"));
    // Both entries stay, and both have the handle "teacher": the "#2" belongs to the instance name
    // and must not reach the user's handle.
    QTRY_VERIFY_WITH_TIMEOUT(events.hosts.size() == 2, kSeen);
    QSet<quint16> ports;
    for (const auto& [key, host] : events.hosts) {
        QCOMPARE(host.handle, QStringLiteral("teacher"));
        ports << host.port;
    }
    // Compared as sets because the map's order follows the keys, not the order of arrival.
    QCOMPARE(ports, (QSet<quint16>{holder == "a" ? quint16(5000) : quint16(6000), 5001}));
}

void TestAvahiLan::withoutAResponderTheBrowserSaysSoUntilOneStarts() {
    // Stopped before the browser is made, to test a start without a responder and not the loss of
    // one.
    QVERIFY(lanRun({"stop", "b"}));
    auto host = publisherOnA();
    host->send(QStringLiteral("publish teacher 5000 49"));
    // The host is on the network before the browser exists, so once b's responder starts there is
    // something to be found.
    QVERIFY(host->await(QStringLiteral("announced ")).has_value());
    Recorder events;
    AvahiBrowser browser(events);
    // Reported from the event loop, not from inside the making.
    QCOMPARE(events.unavailable.size(), 0);
    QTRY_COMPARE(events.unavailable.size(), 1);
    QCOMPARE(events.unavailable[0], BrowserEvents::Unavailable::NoResponder);
    QVERIFY2(!events.details[0].isEmpty(), "the responder's words are given");
    // While the responder stays away, the browser must not report the same trouble again.
    QTest::qWait(500);
    QCOMPARE(events.unavailable.size(), 1);
    QVERIFY(lanRun({"start", "b"}));
    QTRY_COMPARE_WITH_TIMEOUT(events.available, 1, kSeen);
    // The same browser object recovers by itself; the test does not make a new one.
    QTRY_VERIFY_WITH_TIMEOUT(events.withHandle("teacher").has_value(), kSeen);
}

void TestAvahiLan::aResponderThatRestartsBringsTheHostBack() {
    Recorder events;
    AvahiBrowser browser(events);
    auto host = publisherOnA();
    host->send(QStringLiteral("publish teacher 5000 49"));
    QTRY_VERIFY_WITH_TIMEOUT(events.withHandle("teacher").has_value(), kSeen);
    // The host machine's responder: the host goes and returns with it.
    QVERIFY(lanRun({"stop", "a"}));
    // Here the browser is still connected to its own responder, so the host must go through
    // hostLost().
    QTRY_VERIFY_WITH_TIMEOUT(events.hosts.empty(), kGone);
    QVERIFY(lanRun({"start", "a"}));
    // No second publish is sent: the program on a has to announce again by itself when its
    // responder returns.
    QTRY_VERIFY_WITH_TIMEOUT(events.withHandle("teacher").has_value(), kSeen);
    // The browser's own: it says so, and finds the host again.
    QVERIFY(lanRun({"stop", "b"}));
    QTRY_COMPARE(events.unavailable.size(), 1);
    // Recorder empties the map when browsing becomes unavailable, so the next sighting is a new
    // find and not the old entry.
    QVERIFY(events.hosts.empty());
    QVERIFY(lanRun({"start", "b"}));
    QTRY_COMPARE_WITH_TIMEOUT(events.available, 1, kSeen);
    QTRY_VERIFY_WITH_TIMEOUT(events.withHandle("teacher").has_value(), kSeen);
}

void TestAvahiLan::aFloodOfServicesIsCappedAndDoesNotStallTheLoop() {
    Recorder events;
    // Held by pointer so that it can be destroyed within the test, while its services are still
    // announced.
    auto browser = std::make_unique<AvahiBrowser>(events);
    auto host = publisherOnA();
    // The flood has to offer more services than kMostServices, or reaching that number would not
    // show a cap.
    host->send(QStringLiteral("flood 300 5000"));
    QVERIFY(host->await(QStringLiteral("flooded "), 30000).has_value());
    // The event loop's longest wait for a turn during the flood.
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer sinceTurn;
    sinceTurn.start();
    qint64 longest = 0;
    // Ends as soon as the cap is reached, or after eight seconds, in which case the comparison
    // below fails with the number found.
    while (clock.elapsed() < 8000 && int(events.hosts.size()) < AvahiBrowser::kMostServices) {
        QTest::qWait(10);
        // restart() gives the time since the last turn and starts anew. A free loop gives about 10
        // ms; a handler that blocks for 600 ms makes that turn at least as long and goes over the
        // limit of 500.
        longest = qMax(longest, sinceTurn.restart());
    }
    QCOMPARE(int(events.hosts.size()), AvahiBrowser::kMostServices);
    QTest::qWait(1000);
    // Compared again after a second, because services still arriving must not push the number past
    // the cap.
    QCOMPARE(int(events.hosts.size()), AvahiBrowser::kMostServices);
    QVERIFY2(longest < 500, qPrintable(QString::number(longest)));
    // Its resolvers go with it.
    browser.reset();
}

// Gives a QCoreApplication: the tests need an event loop and processes but no display.
QTEST_GUILESS_MAIN(TestAvahiLan)
#include "tst_avahilan.moc"
