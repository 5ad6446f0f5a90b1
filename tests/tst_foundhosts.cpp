// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QAbstractItemModelTester>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

#include "foundhosts.h"

using namespace kamiro;
using Unavailable = BrowserEvents::Unavailable;

namespace {

// "key handle/machine/address/port"; no key when it is the handle.
FoundHost report(const QString& text) {
    QString key;
    QString rest = text;
    if (const qsizetype blank = text.indexOf(u' '); blank >= 0) {
        key = text.left(blank);
        rest = text.mid(blank + 1);
    }
    // The text must have all four parts, as at(3) on a shorter list is out of range.
    const QStringList parts = rest.split(u'/');
    // A port that is no number becomes 0, which the list does not show. Free places stay unset
    // here; tests that want them set them on the returned host.
    FoundHost host{.key = key.isEmpty() ? parts.at(0) : key,
                   .handle = parts.at(0),
                   .machine = parts.at(1),
                   .address = parts.at(2),
                   .port = quint16(parts.at(3).toUInt()),
                   .freePlaces = {}};
    return host;
}

// Top down via the model, "handle/machine/address/port/free".
QStringList rows(const FoundHosts& hosts) {
    QStringList shown;
    for (int row = 0; row < hosts.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < hosts.columnCount(); ++column) {
            cells << hosts.index(row, column).data().toString();
        }
        shown << cells.join(u'/');
    }
    return shown;
}

// The key has no column of its own, so it is read from the host behind each row. Tests of order
// compare keys because several hosts may show the same names.
QStringList keys(const FoundHosts& hosts) {
    QStringList found;
    for (int row = 0; row < hosts.rowCount(); ++row) {
        found << hosts.host(row).key;
    }
    return found;
}

// Under the model tester, which checks every reported change.
struct Checked {
    // Must be declared before the tester: members are built in this order and destroyed in
    // reverse, so the model is there for as long as the tester watches it.
    FoundHosts hosts;
    // In this mode a broken model rule fails the running test, with no check of its own in the
    // test body.
    QAbstractItemModelTester tester{&hosts, QAbstractItemModelTester::FailureReportingMode::QtTest};
};

}  // namespace

// Qt Test runs initTestCase() once before the tests, so the locale is set before a name is
// compared. Each slot ending in _data fills the table for the slot of the same name, which then
// runs once per table row.
class TestFoundHosts : public QObject {
    Q_OBJECT

  private slots:
    // Sorted as on a Japanese desktop: names differing only in how characters are written sort
    // alike.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan)); }
    void whatIsShownOfAReport_data();
    void whatIsShownOfAReport();
    void freePlaces_data();
    void freePlaces();
    void rowsAreSorted_data();
    void rowsAreSorted();
    void theOrderDoesNotDependOnTheOrderOfReports();
    void columnsAndHeader();
    void aChangeUpdatesTheRowInItsPlace();
    void aChangeThatMovesTheHostMovesItsRow();
    void aChangeIntoWhatIsNotShownRemovesTheRow();
    void aLostHostGoes();
    void atMostAHundredHosts();
    void unavailableEmptiesTheListAndSaysWhy_data();
    void unavailableEmptiesTheListAndSaysWhy();
    void availableAgainClearsTheReason();
};

// The table covers three questions: which addresses and ports let a host be listed, which
// characters are taken out of its handle, and where a long handle is cut.
void TestFoundHosts::whatIsShownOfAReport_data() {
    QTest::addColumn<QString>("handle");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("isShown");
    QTest::addColumn<QString>("shownHandle");
    // A cut handle keeps 31 characters and ends in U+2026, 32 in all. So 32 characters pass
    // unchanged, and 33 lose their last two for the ellipsis.
    const QString x31 = QString(31, u'x');
    // For hosts that are not shown the last argument is not looked at, so those rows pass an empty
    // one.
    auto row = [](const char* name, const QString& handle, const char* address, int port,
                  bool isShown, const QString& shownHandle) {
        QTest::newRow(name) << handle << QString::fromLatin1(address) << port << isShown
                            << shownHandle;
    };
    row("plain", u"先生"_qs, "192.168.1.23", 5000, true, u"先生"_qs);
    row("highest port", u"a"_qs, "10.0.0.1", 65535, true, u"a"_qs);
    // Port 0 is no port to connect to, so it hides the host although the address is good.
    row("port 0", u"a"_qs, "10.0.0.1", 0, false, {});
    row("empty address", u"a"_qs, "", 5000, false, {});
    row("short form", u"a"_qs, "127.1", 5000, false, {});
    row("one number", u"a"_qs, "3232235777", 5000, false, {});
    row("octal part", u"a"_qs, "010.0.0.1", 5000, false, {});
    row("hexadecimal part", u"a"_qs, "0x7f.0.0.1", 5000, false, {});
    row("part above 255", u"a"_qs, "1.2.3.256", 5000, false, {});
    row("blank around", u"a"_qs, " 1.2.3.4", 5000, false, {});
    row("with a zone", u"a"_qs, "1.2.3.4%eth0", 5000, false, {});
    row("IPv6", u"a"_qs, "fe80::1", 5000, false, {});
    row("IPv4 in IPv6", u"a"_qs, "::ffff:1.2.3.4", 5000, false, {});
    // This address and the next two are well formed but do not name one machine, so they are
    // refused by value. Loopback does name one and is shown.
    row("any address", u"a"_qs, "0.0.0.0", 5000, false, {});
    row("broadcast", u"a"_qs, "255.255.255.255", 5000, false, {});
    row("multicast", u"a"_qs, "224.0.0.251", 5000, false, {});
    row("loopback", u"a"_qs, "127.0.0.1", 5000, true, u"a"_qs);
    // Controls are dropped without a blank in their place, those from U+007F to U+009F as well:
    // the six letters close up to "abcdef".
    row("controls", u"a\tb\nc\rd\u0001e\u007f\u0085f"_qs, "10.0.0.1", 1, true, u"abcdef"_qs);
    // U+202E makes the text after it display from right to left, so a name holding it would read
    // differently from what it contains.
    row("right-to-left override", u"abc\u202Egnp.exe"_qs, "10.0.0.1", 1, true, u"abcgnp.exe"_qs);
    row("isolates and marks", u"\u2066a\u2067b\u2068c\u2069\u200Ed\u200Fe\u061C"_qs, "10.0.0.1", 1,
        true, u"abcde"_qs);
    row("invisible format", u"a\u200Bb\uFEFFc\u00ADd\u2060"_qs, "10.0.0.1", 1, true, u"abcd"_qs);
    row("line separators", u"a\u2028b\u2029c"_qs, "10.0.0.1", 1, true, u"abc"_qs);
    // Half a surrogate pair is no character and is dropped; the row below has a complete pair,
    // which must survive.
    row("lone surrogates", u"a"_qs + QChar(0xD800) + u"b"_qs + QChar(0xDC00), "10.0.0.1", 1, true,
        u"ab"_qs);
    row("character outside the first plane", u"😀先生"_qs, "10.0.0.1", 1, true, u"😀先生"_qs);
    // Blanks are trimmed at both ends, the ideographic space U+3000 included, while the one inside
    // the name stays.
    row("blanks at the ends", u"  先 生 \u3000"_qs, "10.0.0.1", 1, true, u"先 生"_qs);
    // A handle with nothing left does not hide the host. It is listed with an empty name, since
    // address and port decide what is shown.
    row("only controls", u"\u202E\u0007"_qs, "10.0.0.1", 1, true, QString());
    row("32 characters", QString(32, u'x'), "10.0.0.1", 1, true, QString(32, u'x'));
    row("33 characters", QString(33, u'x'), "10.0.0.1", 1, true, x31 + QChar(0x2026));
    row("10000 characters", QString(10000, u'x'), "10.0.0.1", 1, true, x31 + QChar(0x2026));
    // 200 code units, of which 100 remain after the overrides are dropped. The cut must come after
    // the cleaning: cutting first would leave about half as many letters as expected here.
    row("long, of controls between", QString(100, u'x').replace(u"x"_qs, u"\u202Ex"_qs), "10.0.0.1",
        1, true, x31 + QChar(0x2026));
    // A surrogate pair at the cut is left out whole.
    row("pair at the cut", QString(30, u'x') + u"😀😀"_qs, "10.0.0.1", 1, true,
        QString(30, u'x') + QChar(0x2026));
}

void TestFoundHosts::whatIsShownOfAReport() {
    QFETCH(QString, handle);
    QFETCH(QString, address);
    QFETCH(int, port);
    QFETCH(bool, isShown);
    QFETCH(QString, shownHandle);
    // The handle's text is used for the machine too, so one table tests the cleaning of both
    // names.
    const FoundHost reported{.key = u"k"_qs,
                             .handle = handle,
                             .machine = handle,
                             .address = address,
                             .port = quint16(port),
                             .freePlaces = {}};
    Checked c;
    c.hosts.hostFound(reported);
    // A refused report leaves no row at all, and host(0) may then not be asked for; hence the
    // condition below.
    QCOMPARE(c.hosts.rowCount(), isShown ? 1 : 0);
    if (isShown) {
        const FoundHost& host = c.hosts.host(0);
        QCOMPARE(host.handle, shownHandle);
        QCOMPARE(host.address, address);
        QCOMPARE(host.port, quint16(port));
        // The cell must show the same cleaned name that host() holds.
        QCOMPARE(c.hosts.index(0, FoundHosts::Handle).data().toString(), shownHandle);
        // The machine's name has room for more.
        QVERIFY(host.machine.size() <= FoundHosts::kLongestMachine);
        // Compares the length as reported, before cleaning. Names over the handle's limit may come
        // out longer for the machine, so equality is asked of the shorter ones.
        if (handle.size() <= FoundHosts::kLongestHandle) {
            QCOMPARE(host.machine, shownHandle);
        }
    }
}

// "Not said" needs a mark of its own, as -1 is itself a value under test.
void TestFoundHosts::freePlaces_data() {
    QTest::addColumn<int>("reported");  // -2: none
    QTest::addColumn<QString>("shown");
    QTest::newRow("not said") << -2 << QString();
    QTest::newRow("none") << 0 << u"0"_qs;
    QTest::newRow("some") << 7 << u"7"_qs;
    QTest::newRow("all") << 50 << u"50"_qs;
    // Valid numbers run from 0 to 50. One outside counts as not said: the cell is empty, but the
    // host stays listed.
    QTest::newRow("more than a host has") << 51 << QString();
    QTest::newRow("negative") << -1 << QString();
}

void TestFoundHosts::freePlaces() {
    QFETCH(int, reported);
    QFETCH(QString, shown);
    FoundHost host = report(u"a/m/10.0.0.1/5000"_qs);
    // For -2 the optional is left unset, as in a report that does not mention free places.
    if (reported != -2) {
        host.freePlaces = reported;
    }
    Checked c;
    c.hosts.hostFound(host);
    QCOMPARE(c.hosts.index(0, FoundHosts::FreePlaces).data().toString(), shown);
    // An empty cell and an unset optional must go together. "0" is not empty, so a full host stays
    // distinct from one that did not say.
    QCOMPARE(c.hosts.host(0).freePlaces.has_value(), !shown.isEmpty());
}

// Rows go by handle, machine, address, port and last by key. In most cases the keys number the
// reports in order of arrival, so the expected list shows how they were rearranged.
void TestFoundHosts::rowsAreSorted_data() {
    QTest::addColumn<QStringList>("reports");
    QTest::addColumn<QStringList>("order");  // keys, top to bottom
    QTest::newRow("by handle") << QStringList{u"c/m/10.0.0.1/1"_qs, u"a/m/10.0.0.1/1"_qs,
                                              u"b/m/10.0.0.1/1"_qs}
                               << QStringList{u"a"_qs, u"b"_qs, u"c"_qs};
    QTest::newRow("kana by handle")
        << QStringList{u"す/m/10.0.0.1/1"_qs, u"あ/m/10.0.0.1/1"_qs, u"た/m/10.0.0.1/1"_qs}
        << QStringList{u"あ"_qs, u"す"_qs, u"た"_qs};
    QTest::newRow("then by machine")
        << QStringList{u"1 a/z/10.0.0.1/1"_qs, u"2 a/b/10.0.0.1/1"_qs, u"3 a/m/10.0.0.1/1"_qs}
        << QStringList{u"2"_qs, u"3"_qs, u"1"_qs};
    QTest::newRow("then by address, as numbers")
        << QStringList{u"1 a/m/10.0.0.10/1"_qs, u"2 a/m/10.0.0.9/1"_qs, u"3 a/m/9.0.0.200/1"_qs}
        << QStringList{u"3"_qs, u"2"_qs, u"1"_qs};
    // Ports too are compared as numbers: 600, 5000, 6000. As text, 5000 would come before 600.
    QTest::newRow("then by port") << QStringList{u"1 a/m/10.0.0.1/6000"_qs,
                                                 u"2 a/m/10.0.0.1/600"_qs,
                                                 u"3 a/m/10.0.0.1/5000"_qs}
                                  << QStringList{u"2"_qs, u"3"_qs, u"1"_qs};
    // In this case and the next two the later field would give the opposite order, which shows
    // that the earlier one decides.
    QTest::newRow("handle before machine")
        << QStringList{u"1 b/a/10.0.0.1/1"_qs, u"2 a/z/10.0.0.1/1"_qs}
        << QStringList{u"2"_qs, u"1"_qs};
    QTest::newRow("machine before address")
        << QStringList{u"1 a/b/10.0.0.1/1"_qs, u"2 a/a/10.0.0.9/1"_qs}
        << QStringList{u"2"_qs, u"1"_qs};
    QTest::newRow("address before port")
        << QStringList{u"1 a/m/10.0.0.2/1"_qs, u"2 a/m/10.0.0.1/9"_qs}
        << QStringList{u"2"_qs, u"1"_qs};
    // With all shown fields equal, the key settles the order, so "x" comes first although "y" was
    // reported first.
    QTest::newRow("all alike, by key")
        << QStringList{u"y a/m/10.0.0.1/1"_qs, u"x a/m/10.0.0.1/1"_qs}
        << QStringList{u"x"_qs, u"y"_qs};
    // The override is dropped before sorting, so the first host counts as "b" and follows "a".
    QTest::newRow("by the name as shown")
        << QStringList{u"1 \u202Eb/m/10.0.0.1/1"_qs, u"2 a/m/10.0.0.1/1"_qs}
        << QStringList{u"2"_qs, u"1"_qs};
}

void TestFoundHosts::rowsAreSorted() {
    QFETCH(QStringList, reports);
    QFETCH(QStringList, order);
    Checked c;
    for (const QString& text : reports) {
        // The keys within a case must differ, or a later report would change an earlier row
        // instead of adding one.
        c.hosts.hostFound(report(text));
    }
    QCOMPARE(keys(c.hosts), order);
}

// Any order of the same reports gives the same rows, even for names sorting alike.
void TestFoundHosts::theOrderDoesNotDependOnTheOrderOfReports() {
    // Case, full width letters and composed or decomposed accents are differences that a locale's
    // comparison may treat as equal. Reports 1 and 3 agree in all but their key.
    QStringList reports{u"1 abc/m/10.0.0.1/1"_qs,       u"2 ABC/m/10.0.0.1/1"_qs,
                        u"3 abc/m/10.0.0.1/1"_qs,       u"4 Abc/n/10.0.0.1/1"_qs,
                        u"5 ａｂｃ/m/10.0.0.1/1"_qs,    u"6 caf\u00E9/m/10.0.0.1/1"_qs,
                        u"7 cafe\u0301/m/10.0.0.1/1"_qs};
    // next_permutation() stops after the highest order, so it must start from the lowest to go
    // through all of them: 7 reports give 5040 orders.
    std::sort(reports.begin(), reports.end());
    QStringList first;
    do {
        // A new list for every order, so that nothing carries over from the one before.
        FoundHosts hosts;
        for (const QString& text : reports) {
            hosts.hostFound(report(text));
        }
        // The first order sets the rows that the others must match.
        if (first.isEmpty()) {
            first = keys(hosts);
        }
        QCOMPARE(keys(hosts), first);
    } while (std::next_permutation(reports.begin(), reports.end()));
}

void TestFoundHosts::columnsAndHeader() {
    Checked c;
    FoundHost host = report(u"先生/kyoushitsu/192.168.1.23/5000"_qs);
    // Set by hand, since report() leaves it out; it becomes the fifth cell, "12".
    host.freePlaces = 12;
    c.hosts.hostFound(host);
    QCOMPARE(rows(c.hosts), QStringList{u"先生/kyoushitsu/192.168.1.23/5000/12"_qs});
    QStringList header;
    // Runs to columnCount(), so a column added to the model without a change here makes the
    // comparison fail.
    for (int column = 0; column < c.hosts.columnCount(); ++column) {
        header << c.hosts.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    }
    QCOMPARE(header, (QStringList{u"ハンドルネーム"_qs, u"マシン"_qs, u"IPアドレス"_qs,
                                  u"ポート"_qs, u"空き"_qs}));
    // Shown, never edited.
    QVERIFY(!(c.hosts.flags(c.hosts.index(0, 0)) & Qt::ItemIsEditable));
    // setData() must return false as well, because code can call it without looking at the flags.
    QVERIFY(!c.hosts.setData(c.hosts.index(0, 0), u"x"_qs));
}

void TestFoundHosts::aChangeUpdatesTheRowInItsPlace() {
    Checked c;
    for (const char* text : {"a/m/10.0.0.1/1", "b/m/10.0.0.1/1", "c/m/10.0.0.1/1"}) {
        c.hosts.hostFound(report(QString::fromLatin1(text)));
    }
    // The spies start after the three insertions, so they count what the next report causes and
    // nothing earlier.
    QSignalSpy changed(&c.hosts, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&c.hosts, &QAbstractItemModel::rowsInserted);
    QSignalSpy moved(&c.hosts, &QAbstractItemModel::rowsMoved);
    // The same key as a listed host makes this a change to that host, not a fourth row.
    FoundHost b = report(u"b/m/10.0.0.1/1"_qs);
    b.freePlaces = 3;
    c.hosts.hostFound(b);
    QCOMPARE(rows(c.hosts),
             (QStringList{u"a/m/10.0.0.1/1/"_qs, u"b/m/10.0.0.1/1/3"_qs, u"c/m/10.0.0.1/1/"_qs}));
    QCOMPARE(changed.size(), 1);
    // The signal's first argument is the top left index of the change; "b" is row 1, between "a"
    // and "c".
    QCOMPARE(changed.first().at(0).toModelIndex().row(), 1);
    QCOMPARE(inserted.size(), 0);
    QCOMPARE(moved.size(), 0);
    // The same again changes nothing.
    c.hosts.hostFound(b);
    // Still the one signal from before: an identical report must not make views redraw.
    QCOMPARE(changed.size(), 1);
}

// Covers changes to a listed host that alter its place in the order, with an index held across
// each move.
void TestFoundHosts::aChangeThatMovesTheHostMovesItsRow() {
    Checked c;
    for (const char* text : {"a/m/10.0.0.1/1", "c/m/10.0.0.1/1", "e/m/10.0.0.1/1"}) {
        c.hosts.hostFound(report(QString::fromLatin1(text)));
    }
    // A report to give and the keys expected after it, top to bottom. The steps build on each
    // other, so their order matters: in the last one "e" takes handle "a" while key "a" still has
    // handle "d", which gives e, c, a.
    struct Step {
        const char* report;
        QStringList order;
    };
    // "a" renamed past the others, back to the top, and between two.
    const Step steps[] = {
        {"a f/m/10.0.0.1/1", {u"c"_qs, u"e"_qs, u"a"_qs}},
        {"a b/m/10.0.0.1/1", {u"a"_qs, u"c"_qs, u"e"_qs}},
        {"a d/m/10.0.0.1/1", {u"c"_qs, u"a"_qs, u"e"_qs}},
        {"a d/m/10.0.0.1/2", {u"c"_qs, u"a"_qs, u"e"_qs}},
        {"e a/m/10.0.0.1/1", {u"e"_qs, u"c"_qs, u"a"_qs}},
    };
    for (const Step& step : steps) {
        const FoundHost host = report(QString::fromUtf8(step.report));
        // Taken before the report, at the row where the host is now. The key must already be
        // listed, or indexOf() gives -1 and the index is invalid.
        const QPersistentModelIndex held = c.hosts.index(keys(c.hosts).indexOf(host.key), 0);
        // New spies for each step, so each count starts from zero.
        QSignalSpy inserted(&c.hosts, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&c.hosts, &QAbstractItemModel::rowsRemoved);
        c.hosts.hostFound(host);
        QCOMPARE(keys(c.hosts), step.order);
        // A view's selection, a persistent index, follows the host.
        QCOMPARE(held.row(), step.order.indexOf(host.key));
        // The held index must reach the new name, not the text the row had when the index was
        // taken.
        QCOMPARE(held.data().toString(), host.handle);
        // Removing the row and inserting it again would give the same order but invalidate the
        // held index, and a view would lose its selection.
        QCOMPARE(inserted.size(), 0);
        QCOMPARE(removed.size(), 0);
    }
}

void TestFoundHosts::aChangeIntoWhatIsNotShownRemovesTheRow() {
    Checked c;
    c.hosts.hostFound(report(u"a/m/10.0.0.1/1"_qs));
    c.hosts.hostFound(report(u"b/m/10.0.0.1/1"_qs));
    // The key is known, but port 0 cannot be shown. The row has to go, as keeping it would offer
    // the old port.
    c.hosts.hostFound(report(u"a/m/10.0.0.1/0"_qs));
    QCOMPARE(keys(c.hosts), QStringList{u"b"_qs});
    // An address that is not plain IPv4 removes the row in the same way.
    c.hosts.hostFound(report(u"b/m/fe80::1/1"_qs));
    QCOMPARE(c.hosts.rowCount(), 0);
    // Shown again once it says what can be shown.
    c.hosts.hostFound(report(u"a/m/10.0.0.1/1"_qs));
    // Having been removed does not bar a key from coming back.
    QCOMPARE(keys(c.hosts), QStringList{u"a"_qs});
}

void TestFoundHosts::aLostHostGoes() {
    Checked c;
    for (const char* text : {"a/m/10.0.0.1/1", "b/m/10.0.0.1/1", "c/m/10.0.0.1/1"}) {
        c.hosts.hostFound(report(QString::fromLatin1(text)));
    }
    c.hosts.hostLost(u"b"_qs);
    QCOMPARE(keys(c.hosts), (QStringList{u"a"_qs, u"c"_qs}));
    // Made after "b" has gone, so the count shows what a second loss and an unknown key do: both
    // pass without a signal.
    QSignalSpy removed(&c.hosts, &QAbstractItemModel::rowsRemoved);
    c.hosts.hostLost(u"b"_qs);
    c.hosts.hostLost(u"never"_qs);
    QCOMPARE(removed.size(), 0);
    // Takes the first row and then the last one left, ending with an empty list.
    c.hosts.hostLost(u"a"_qs);
    c.hosts.hostLost(u"c"_qs);
    QCOMPARE(c.hosts.rowCount(), 0);
}

// Past a hundred, no new host until one goes; listed ones still change.
void TestFoundHosts::atMostAHundredHosts() {
    Checked c;
    // Three digits make the order of names that of numbers: h005 is row 5. The port is n + 1
    // because port 0 would keep h000 out of the list.
    auto numbered = [](int n) {
        return report(QStringLiteral("h%1/m/10.0.0.1/%2").arg(n, 3, 10, QChar(u'0')).arg(n + 1));
    };
    // The first hundred, h000 to h099, take all the places; the fifty after them are turned away.
    for (int n = 0; n < 150; ++n) {
        c.hosts.hostFound(numbered(n));
    }
    QCOMPARE(c.hosts.rowCount(), FoundHosts::kMostHosts);
    QCOMPARE(c.hosts.host(99).key, u"h099"_qs);
    // Not even one that would sort first.
    c.hosts.hostFound(report(u"a/m/10.0.0.1/1"_qs));
    QCOMPARE(c.hosts.host(0).key, u"h000"_qs);
    // Its key is listed, so the limit does not apply: the change is taken although the list is
    // full.
    FoundHost changed = numbered(5);
    changed.freePlaces = 1;
    c.hosts.hostFound(changed);
    QCOMPARE(c.hosts.host(5).freePlaces, std::optional<int>(1));

    // Frees one place. The host turned away above is reported again, and this time it is listed
    // and sorts to the top.
    c.hosts.hostLost(u"h050"_qs);
    c.hosts.hostFound(report(u"a/m/10.0.0.1/1"_qs));
    QCOMPARE(c.hosts.rowCount(), FoundHosts::kMostHosts);
    QCOMPARE(c.hosts.host(0).key, u"a"_qs);
    // The list is at its limit again after "a", so this one is refused.
    c.hosts.hostFound(numbered(120));
    QVERIFY(!keys(c.hosts).contains(u"h120"_qs));
}

void TestFoundHosts::unavailableEmptiesTheListAndSaysWhy_data() {
    // The enum travels as an int column and is cast back in the test.
    QTest::addColumn<int>("why");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no responder") << int(Unavailable::NoResponder) << QString()
                                  << u"ホストを自動で探せません（avahi-daemon が動いていません）。"
                                     "IPアドレスとポート番号を入力してください。"_qs;
    // With no responder the message is fixed, so the detail given must not appear in it.
    QTest::newRow("no responder, detail not said")
        << int(Unavailable::NoResponder) << u"Daemon not running"_qs
        << u"ホストを自動で探せません（avahi-daemon が動いていません）。"
           "IPアドレスとポート番号を入力してください。"_qs;
    QTest::newRow("failed")
        << int(Unavailable::Failed) << u"Access denied"_qs
        << u"ホストを自動で探せません（Access denied）。IPアドレスとポート番号を入力してください。"_qs;
    // Without a detail the brackets go as well, instead of standing empty.
    QTest::newRow("failed without a word")
        << int(Unavailable::Failed) << QString()
        << u"ホストを自動で探せません。IPアドレスとポート番号を入力してください。"_qs;
    // Escape, override and line break are dropped, while the harmless rest "[31mbad" stays. "%1"
    // must come out as written and not be filled in as a placeholder. The detail is cut at 64
    // characters: 9, then 54 of the x's, then the ellipsis.
    QTest::newRow("failed, in hostile words")
        << int(Unavailable::Failed) << u"\u001b[31mbad\u202E\n%1"_qs + QString(5000, u'x')
        << u"ホストを自動で探せません（[31mbad%1"_qs + QString(54, u'x') + QChar(0x2026) +
               u"）。IPアドレスとポート番号を入力してください。"_qs;
}

void TestFoundHosts::unavailableEmptiesTheListAndSaysWhy() {
    QFETCH(int, why);
    QFETCH(QString, detail);
    QFETCH(QString, reason);
    Checked c;
    // A new list counts as available, with no reason, before it has been told anything.
    QVERIFY(c.hosts.available());
    QCOMPARE(c.hosts.unavailableReason(), QString());
    c.hosts.hostFound(report(u"a/m/10.0.0.1/1"_qs));
    c.hosts.hostFound(report(u"b/m/10.0.0.1/1"_qs));
    // Starts after the two hosts are in, so one signal is expected for the whole change to
    // unavailable.
    QSignalSpy told(&c.hosts, &FoundHosts::availabilityChanged);
    c.hosts.browsingUnavailable(Unavailable(why), detail);
    // Hosts found earlier go at once, without a hostLost() for each.
    QCOMPARE(c.hosts.rowCount(), 0);
    QVERIFY(!c.hosts.available());
    QCOMPARE(c.hosts.unavailableReason(), reason);
    QCOMPARE(told.size(), 1);
    // Told again in the same words, nothing changes.
    c.hosts.browsingUnavailable(Unavailable(why), detail);
    QCOMPARE(told.size(), 1);
}

void TestFoundHosts::availableAgainClearsTheReason() {
    Checked c;
    QSignalSpy told(&c.hosts, &FoundHosts::availabilityChanged);
    // It is available from the start, so being told so changes nothing and raises no signal.
    c.hosts.browsingAvailable();
    QCOMPARE(told.size(), 0);
    c.hosts.browsingUnavailable(Unavailable::NoResponder, {});
    // Already unavailable, but for another reason: the text changes, so this is the second signal.
    c.hosts.browsingUnavailable(Unavailable::Failed, u"x"_qs);
    QCOMPARE(told.size(), 2);
    c.hosts.browsingAvailable();
    QVERIFY(c.hosts.available());
    QCOMPARE(c.hosts.unavailableReason(), QString());
    QCOMPARE(told.size(), 3);
    // Being unavailable must leave no trace: hosts reported afterwards are listed as usual.
    c.hosts.hostFound(report(u"a/m/10.0.0.1/1"_qs));
    QCOMPARE(c.hosts.rowCount(), 1);
}

// Builds a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TestFoundHosts)
#include "tst_foundhosts.moc"
