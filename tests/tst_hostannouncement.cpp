// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QTest>

#include "hostfixture.h"

using namespace kamiro;
using namespace kamiro::test;

namespace {

// Runs blank-separated steps on the host:
// start, connect, join (connect and join), leave:N, drop:N (host disconnects slot N), fail:N (slot
// N's connection fails), all / allNo (disconnect everybody, answered yes / no), listenerError,
// chat:N (slot N writes), line (the host user writes), refused (the next request's endpoint cannot
// take it).
void run(HostFixture& host, const QString& script) {
    // Steps run strictly in order on the same host, so each one builds on the slots and listening
    // state the earlier ones left behind.
    for (const QString& step : script.split(u' ', Qt::SkipEmptyParts)) {
        const QString verb = step.section(u':', 0, 0);
        // A step without a colon yields slot 0 here; only leave, drop, fail and chat use the
        // number.
        const int slot = step.section(u':', 1, 1).toInt();
        if (verb == u"start") {
            host.start();
        } else if (verb == u"connect") {
            host.connect();
        } else if (verb == u"join") {
            host.joinNew(u"P"_qs);
        } else if (verb == u"leave") {
            host.leave(slot);
        } else if (verb == u"drop") {
            host.session.slotButtonClicked(slot);
        } else if (verb == u"fail") {
            host.session.socketError(slot, {10060, u"timed out"_qs});
        } else if (verb == u"all" || verb == u"allNo") {
            // The answer must be set before the click, since the question comes up during it. It
            // goes back to yes afterwards so that an allNo does not affect later steps.
            host.view.answer = verb == u"all";
            host.session.disconnectAllClicked();
            host.view.answer = true;
        } else if (verb == u"listenerError") {
            host.session.listenerError({10050, u"network"_qs});
        } else if (verb == u"chat") {
            host.chat(slot, u"P>>hello"_qs);
        } else if (verb == u"line") {
            host.typeLine(u"hello"_qs);
        } else if (verb == u"refused") {
            // The refusal has to be planted in the endpoint before the request arrives, so the
            // slot is worked out in advance: the first free one, or, when that is 0, the one after
            // the highest in use.
            const int next = host.session.table().firstFreeSlot();
            FakeEndpoint* endpoint =
                host.endpoints.at(next != 0 ? next : host.session.table().highSlot() + 1);
            endpoint->acceptResult = SocketError{10038, u"not a socket"_qs};
            host.connect();
            // Clearing the refusal lets a later connect use this endpoint normally, as the
            // "refused connect" row needs.
            endpoint->acceptResult.reset();
        } else {
            // QFAIL returns from this helper only: the remaining steps are skipped, but the
            // calling test goes on to its own comparisons.
            QFAIL(qPrintable(u"unknown step "_qs + step));
        }
    }
}

// While listening, a browser sees the places a newcomer could take; otherwise nothing.
void checkWhatABrowserSees(const HostFixture& host) {
    // The optional keeps two cases apart: a listening host with 0 places left, and a host that
    // announces nothing at all.
    const std::optional<int> expected =
        host.listener->listening ? std::optional(host.session.table().freePlaces()) : std::nullopt;
    QCOMPARE(host.published->announcedFree, expected);
}

}  // namespace

// Checks what the host tells its publisher by comparing recorded calls: "publish" with handle,
// port and free places at a start, "free" with the new number when it changes, and "withdraw" when
// the announcement ends. Most cases go through the script rows; the others need a full room, a
// particular start or control over when the session is destroyed.
class TestHostAnnouncement : public QObject {
    Q_OBJECT

  private slots:
    void followsTheRoom_data();
    void followsTheRoom();
    void fullRoomHasNoPlaceUntilEverybodyIsDisconnected();
    void announcesThePortAndHandleOfTheStart();
    void withdrawnWhenTheSessionGoes();
    void nothingToWithdrawWhenNothingWasAnnounced();
    void withoutAPublisherTheHostStillListens();
};

void TestHostAnnouncement::followsTheRoom_data() {
    QTest::addColumn<QString>("script");
    // The whole list in order, so a repeated or needless call fails a row just as a missing one
    // does.
    QTest::addColumn<QStringList>("calls");
    const QString published = u"publish host 8080 50"_qs;
    QTest::newRow("start") << u"start"_qs << QStringList{published};
    QTest::newRow("before the start") << u"connect"_qs << QStringList{};
    QTest::newRow("accepts") << u"start connect connect"_qs
                             << QStringList{published, u"free 49"_qs, u"free 48"_qs};
    // The place is taken by the connection, not by the join message: connect gives 49, and the
    // connection within join gives 48, with no further call for the joining itself.
    QTest::newRow("a join changes nothing")
        << u"start connect join"_qs << QStringList{published, u"free 49"_qs, u"free 48"_qs};
    QTest::newRow("chat changes nothing") << u"start join join chat:1 line chat:2"_qs
                                          << QStringList{published, u"free 49"_qs, u"free 48"_qs};
    QTest::newRow("leave") << u"start join join leave:1"_qs
                           << QStringList{published, u"free 49"_qs, u"free 48"_qs, u"free 49"_qs};
    // A participant that never joined still held a place, so its leaving brings 49 back to 50.
    QTest::newRow("leave before joining")
        << u"start connect leave:1"_qs << QStringList{published, u"free 49"_qs, u"free 50"_qs};
    // The second leave finds slot 1 already given up; it must neither repeat "free 50" nor count
    // up to 51.
    QTest::newRow("a leave told twice")
        << u"start join leave:1 leave:1"_qs << QStringList{published, u"free 49"_qs, u"free 50"_qs};
    QTest::newRow("reused slot") << u"start join join leave:1 connect"_qs
                                 << QStringList{published, u"free 49"_qs, u"free 48"_qs,
                                                u"free 49"_qs, u"free 48"_qs};
    QTest::newRow("host disconnects one")
        << u"start join join drop:2"_qs
        << QStringList{published, u"free 49"_qs, u"free 48"_qs, u"free 49"_qs};
    QTest::newRow("a connection fails")
        << u"start join fail:1"_qs << QStringList{published, u"free 49"_qs, u"free 50"_qs};
    // The refused request keeps no place and causes no call: 49 stays announced until the next
    // connect makes it 48.
    QTest::newRow("a request that cannot be taken")
        << u"start join refused connect"_qs << QStringList{published, u"free 49"_qs, u"free 48"_qs};
    // Two places come free here, yet no "free 49" or "free 50" appears: the announcement is
    // withdrawn as a whole.
    QTest::newRow("disconnect all")
        << u"start join join all"_qs
        << QStringList{published, u"free 49"_qs, u"free 48"_qs, u"withdraw"_qs};
    QTest::newRow("disconnect all answered no")
        << u"start join allNo"_qs << QStringList{published, u"free 49"_qs};
    // Everybody is gone by the second start, so it publishes all 50 places again instead of
    // continuing from 49.
    QTest::newRow("disconnect all, then a new start")
        << u"start join all start connect"_qs
        << QStringList{published, u"free 49"_qs, u"withdraw"_qs, published, u"free 49"_qs};
    QTest::newRow("disconnect all with nobody")
        << u"start all"_qs << QStringList{published, u"withdraw"_qs};
    QTest::newRow("listener error")
        << u"start join listenerError"_qs << QStringList{published, u"free 49"_qs, u"withdraw"_qs};
    // Participants stay while not listening; the new start counts them.
    QTest::newRow("listener error, then leaves and a new start")
        << u"start join join listenerError leave:1 start"_qs
        << QStringList{published, u"free 49"_qs, u"free 48"_qs, u"withdraw"_qs,
                       u"publish host 8080 49"_qs};
    // The error has already withdrawn the announcement, so ending the session's connections
    // afterwards must not withdraw it a second time.
    QTest::newRow("listener error, then disconnect all")
        << u"start join listenerError all"_qs
        << QStringList{published, u"free 49"_qs, u"withdraw"_qs};
}

void TestHostAnnouncement::followsTheRoom() {
    QFETCH(QString, script);
    QFETCH(QStringList, calls);
    HostFixture host;
    run(host, script);
    QCOMPARE(host.published->calls, calls);
    // The calls show the history; this also checks that the state they end in agrees with the slot
    // table.
    checkWhatABrowserSees(host);
}

// Once slot 50 is handed out, newcomers are refused however many left.
void TestHostAnnouncement::fullRoomHasNoPlaceUntilEverybodyIsDisconnected() {
    HostFixture host;
    host.start();
    // Each connection takes one place: the first leaves 49 announced, the fiftieth 0.
    for (int n = 1; n <= kSlotCount; ++n) {
        host.connect();
        QCOMPARE(host.published->announcedFree, kSlotCount - n);
    }
    // Taken after "free 0", so that any later call shows up as a larger count.
    const qsizetype told = host.published->calls.size();
    // One slot is emptied by its participant and one by the host, so both ways of leaving are
    // covered. 48 remain, yet the next connect gets slot 0, meaning none.
    host.leave(10);
    host.session.slotButtonClicked(20);
    QCOMPARE(host.connect(), 0);
    QCOMPARE(host.published->calls.size(), told);  // still none free: nothing to tell
    checkWhatABrowserSees(host);

    host.session.disconnectAllClicked();
    host.start();
    QCOMPARE(host.published->calls.last(), u"publish host 8080 50"_qs);
}

void TestHostAnnouncement::announcesThePortAndHandleOfTheStart() {
    HostFixture host;
    // The blanks around the port are dropped before it is announced, while the handle is passed on
    // unchanged, beyond ASCII too.
    QVERIFY(host.session.startServer(u"先生"_qs, u" 5000 "_qs));
    QCOMPARE(host.published->calls, QStringList{u"publish 先生 5000 50"_qs});
}

void TestHostAnnouncement::withdrawnWhenTheSessionGoes() {
    auto host = std::make_unique<HostFixture>();
    run(*host, u"start join"_qs);
    // This shared copy keeps the record alive past the host, so the call made during destruction
    // can still be read.
    const std::shared_ptr<Publications> published = host->published;
    host.reset();
    QCOMPARE(published->calls,
             (QStringList{u"publish host 8080 50"_qs, u"free 49"_qs, u"withdraw"_qs}));
}

void TestHostAnnouncement::nothingToWithdrawWhenNothingWasAnnounced() {
    for (const QString& script : {u""_qs, u"start all"_qs, u"start listenerError"_qs}) {
        auto host = std::make_unique<HostFixture>();
        run(*host, script);
        const std::shared_ptr<Publications> published = host->published;
        // Scripts that start have already recorded a publish and a withdraw, so only the count
        // before and after destruction tells whether another call was made.
        const qsizetype told = published->calls.size();
        host.reset();
        QCOMPARE(published->calls.size(), told);
    }
}

// Without a responder's library the session has no publisher.
void TestHostAnnouncement::withoutAPublisherTheHostStillListens() {
    RecordingHostView view;
    // Borrowed from the session, which owns the listener; it may be read only while the session
    // lives.
    FakeListener* listener = nullptr;
    // No publisher is passed, so the calls below go through start, request, leave, error, restart,
    // disconnecting all and destruction without one.
    auto session = std::make_unique<HostSession>(
        view,
        [&](ListenerEvents&) {
            auto made = std::make_unique<FakeListener>();
            listener = made.get();
            return made;
        },
        [](int index, EndpointEvents&) { return std::make_unique<FakeEndpoint>(index); }, [] {});
    QVERIFY(session->startServer(u"host"_qs, u"8080"_qs));
    QVERIFY(session->connectionRequest(1));
    session->peerClosed(1);
    session->listenerError({10050, u"network"_qs});
    QVERIFY(session->startServer(u"host"_qs, u"8080"_qs));
    view.answer = true;
    session->disconnectAllClicked();
    QVERIFY(!listener->listening);
    // Destroyed explicitly as the last step, after the listener was checked, so that the ending
    // without a publisher is exercised too.
    session.reset();
}

// The views and endpoints here are fakes, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestHostAnnouncement)
#include "tst_hostannouncement.moc"
