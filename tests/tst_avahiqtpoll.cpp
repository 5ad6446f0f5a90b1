// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include <avahi-common/timeval.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QTest>
#include <functional>

#include "avahiqtpoll.h"

using namespace kamiro;

namespace {

// A socket pair: one end watched, the other written to or closed.
struct SocketPair {
    // The value -1 means no descriptor. hangUp() puts it back after closing, so the destructor
    // closes that end once and never a number that has since gone to another file.
    int watched = -1;
    int other = -1;
    SocketPair() {
        int fds[2];
        // SOCK_NONBLOCK applies to both ends. A fresh pair has room to write and nothing to read,
        // and the rows that wait without any event rely on that.
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, fds) == 0) {
            watched = fds[0];
            other = fds[1];
        }
    }
    ~SocketPair() {
        close(watched);
        if (other >= 0) {
            close(other);
        }
    }
    // No test reads this byte, so the watched end stays readable for the rest of the test. A watch
    // that falls silent afterwards must have been disarmed or freed, not starved of data.
    void send() { QCOMPARE(write(other, "x", 1), 1); }
    void hangUp() {
        // Closing this end makes the watched one readable with end of file, without a byte being
        // sent.
        close(other);
        other = -1;
    }
};

// One watch or timeout and what its callbacks saw; the test says what else a callback does.
struct Calls {
    // watchCalled() goes through this pointer, so it has to be set before the event loop can
    // deliver a watch event.
    explicit Calls(const AvahiPoll* poll) : api(poll) {}
    const AvahiPoll* api;
    QList<AvahiWatchEvent> events;
    // avahi_watch_get_events inside each call.
    QList<AvahiWatchEvent> reported;
    int fired = 0;
    // Runs last in each callback, after the call is recorded, and may be empty.
    std::function<void()> then;
};

// The events are queried before `then` runs, because `then` may free the watch and leave the
// handle dangling.
void watchCalled(AvahiWatch* watch, int, AvahiWatchEvent event, void* userdata) {
    auto* calls = static_cast<Calls*>(userdata);
    calls->events << event;
    calls->reported << calls->api->watch_get_events(watch);
    if (calls->then) {
        calls->then();
    }
}

void timeoutCalled(AvahiTimeout*, void* userdata) {
    auto* calls = static_cast<Calls*>(userdata);
    ++calls->fired;
    if (calls->then) {
        calls->then();
    }
}

// Gives an absolute time `ms` from now, negative for the past. avahi_elapse_time() takes an
// unsigned delay, so a negative one is clamped to 0 and then added in microseconds: -1000 becomes
// now minus 1,000,000 µs.
timeval in(int ms) {
    timeval when;
    avahi_elapse_time(&when, unsigned(qMax(ms, 0)), 0);
    if (ms < 0) {
        avahi_timeval_add(&when, AvahiUsec(ms) * 1000);
    }
    return when;
}

// How long the tests wait to see that nothing comes.
constexpr int kQuiet = 150;

}  // namespace

// Every test builds its own AvahiQtPoll and drives it through the function table from api(), as
// Avahi would. Callbacks arrive only while the event loop runs, which here means inside the QTRY_
// macros and qWait().
class TestAvahiQtPoll : public QObject {
    Q_OBJECT

  private slots:
    void aWatchIsCalledForWhatItWaitsFor_data();
    void aWatchIsCalledForWhatItWaitsFor();
    void aWatchWaitingForNothingIsNotCalledUntilReArmed();
    void aWatchMayFreeItselfInItsCallback();
    void aWatchMayFreeAnotherInItsCallback();
    void aTimeoutFiresOnceWhenDue_data();
    void aTimeoutFiresOnceWhenDue();
    void aDisabledTimeoutDoesNotFire();
    void aTimeoutMayReArmItselfInItsCallback();
    void aTimeoutMayFreeItselfInItsCallback();
    void whatTheLibraryLeftGoesWithThePoll();
};

void TestAvahiQtPoll::aWatchIsCalledForWhatItWaitsFor_data() {
    QTest::addColumn<int>("wanted");
    QTest::addColumn<QString>("happening");
    // Zero means the callback must not run at all.
    QTest::addColumn<int>("expected");
    QTest::newRow("data to read") << int(AVAHI_WATCH_IN) << "send" << int(AVAHI_WATCH_IN);
    QTest::newRow("room to write") << int(AVAHI_WATCH_OUT) << "" << int(AVAHI_WATCH_OUT);
    // The peer's close is expected as AVAHI_WATCH_IN, the event asked for, and not as
    // AVAHI_WATCH_HUP.
    QTest::newRow("a hang-up, read to find it")
        << int(AVAHI_WATCH_IN) << "hang up" << int(AVAHI_WATCH_IN);
    QTest::newRow("reading, with room to write") << int(AVAHI_WATCH_IN) << "" << 0;
}

void TestAvahiQtPoll::aWatchIsCalledForWhatItWaitsFor() {
    QFETCH(int, wanted);
    QFETCH(QString, happening);
    QFETCH(int, expected);
    AvahiQtPoll poll;
    const AvahiPoll* api = poll.api();
    SocketPair pair;
    Calls calls{api};
    AvahiWatch* watch =
        api->watch_new(api, pair.watched, AvahiWatchEvent(wanted), &watchCalled, &calls);
    // Called once, then told to wait for nothing more.
    calls.then = [&] { api->watch_update(watch, AvahiWatchEvent(0)); };
    if (happening == "send") {
        pair.send();
    } else if (happening == "hang up") {
        pair.hangUp();
    }
    if (expected) {
        QTRY_COMPARE(calls.events.size(), 1);
        QCOMPARE(int(calls.events[0]), expected);
        QCOMPARE(int(calls.reported[0]), expected);
        // Outside a callback no events are reported.
        QCOMPARE(int(api->watch_get_events(watch)), 0);
    }
    // The socket is still ready in the first three rows, so a count that stays at 1 shows that the
    // update made inside the callback took effect. In the last row the count stays at 0.
    QTest::qWait(kQuiet);
    QCOMPARE(calls.events.size(), expected ? 1 : 0);
    api->watch_free(watch);
}

void TestAvahiQtPoll::aWatchWaitingForNothingIsNotCalledUntilReArmed() {
    AvahiQtPoll poll;
    const AvahiPoll* api = poll.api();
    SocketPair pair;
    Calls calls{api};
    AvahiWatch* watch = api->watch_new(api, pair.watched, AVAHI_WATCH_IN, &watchCalled, &calls);
    calls.then = [&] { api->watch_update(watch, AvahiWatchEvent(0)); };
    pair.send();
    QTRY_COMPARE(calls.events.size(), 1);
    // The byte is still unread: waiting for it again calls again.
    QTest::qWait(kQuiet);
    QCOMPARE(calls.events.size(), 1);
    api->watch_update(watch, AVAHI_WATCH_IN);
    QTRY_COMPARE(calls.events.size(), 2);
    // A watch for writing only is not called for the byte to read.
    calls.then = nullptr;
    api->watch_update(watch, AVAHI_WATCH_OUT);
    // Nothing disarms the watch now and the socket stays writable, so calls keep coming and the
    // count can pass 3 between two checks. mid(2) below skips the two earlier read events.
    QTRY_VERIFY(calls.events.size() > 2);
    QVERIFY(!calls.events.mid(2).contains(AVAHI_WATCH_IN));
    api->watch_free(watch);
}

void TestAvahiQtPoll::aWatchMayFreeItselfInItsCallback() {
    AvahiQtPoll poll;
    const AvahiPoll* api = poll.api();
    SocketPair pair;
    Calls calls{api};
    AvahiWatch* watch = api->watch_new(api, pair.watched, AVAHI_WATCH_IN, &watchCalled, &calls);
    calls.then = [&] { api->watch_free(watch); };
    pair.send();
    QTRY_COMPARE(calls.events.size(), 1);
    // The byte stays unread; a freed watch is not called again.
    QTest::qWait(kQuiet);
    QCOMPARE(calls.events.size(), 1);
}

void TestAvahiQtPoll::aWatchMayFreeAnotherInItsCallback() {
    AvahiQtPoll poll;
    const AvahiPoll* api = poll.api();
    SocketPair pair;
    Calls first{api};
    Calls second{api};
    // Both watches share one descriptor, so a single byte makes both ready together. Which is
    // called first is left open, hence the sums below.
    AvahiWatch* one = api->watch_new(api, pair.watched, AVAHI_WATCH_IN, &watchCalled, &first);
    AvahiWatch* other = api->watch_new(api, pair.watched, AVAHI_WATCH_IN, &watchCalled, &second);
    // Whichever is called first frees both; the other never runs.
    const auto freeBoth = [&] {
        api->watch_free(one);
        api->watch_free(other);
    };
    first.then = freeBoth;
    second.then = freeBoth;
    pair.send();
    QTRY_COMPARE(first.events.size() + second.events.size(), 1);
    QTest::qWait(kQuiet);
    QCOMPARE(first.events.size() + second.events.size(), 1);
}

void TestAvahiQtPoll::aTimeoutFiresOnceWhenDue_data() {
    QTest::addColumn<int>("due");
    QTest::newRow("past") << -1000;
    QTest::newRow("now") << 0;
    QTest::newRow("later") << 60;
}

void TestAvahiQtPoll::aTimeoutFiresOnceWhenDue() {
    QFETCH(int, due);
    AvahiQtPoll poll;
    const AvahiPoll* api = poll.api();
    Calls calls{api};
    QElapsedTimer clock;
    clock.start();
    const timeval when = in(due);
    qint64 firedAfter = -1;
    calls.then = [&] { firedAfter = clock.elapsed(); };
    AvahiTimeout* timeout = api->timeout_new(api, &when, &timeoutCalled, &calls);
    // Even an overdue timeout must wait for the event loop and not fire inside timeout_new().
    QCOMPARE(calls.fired, 0);
    QTRY_COMPARE(calls.fired, 1);
    // The clock started before the due time was computed. With one millisecond of slack, a delay
    // of 60 must fire at 59 or later; for -1000 and 0 the bound is -1, which any elapsed time
    // meets.
    QVERIFY2(firedAfter >= qMax(due, 0) - 1, qPrintable(QString::number(firedAfter)));
    QTest::qWait(kQuiet);
    QCOMPARE(calls.fired, 1);
    api->timeout_free(timeout);
}

void TestAvahiQtPoll::aDisabledTimeoutDoesNotFire() {
    AvahiQtPoll poll;
    const AvahiPoll* api = poll.api();
    Calls calls{api};
    // A null time creates the timeout disabled, and passing null to timeout_update() disables it
    // again.
    AvahiTimeout* timeout = api->timeout_new(api, nullptr, &timeoutCalled, &calls);
    QTest::qWait(kQuiet);
    QCOMPARE(calls.fired, 0);
    // Enabled, then disabled before it is due.
    const timeval soon = in(50);
    api->timeout_update(timeout, &soon);
    api->timeout_update(timeout, nullptr);
    QTest::qWait(kQuiet);
    QCOMPARE(calls.fired, 0);
    // Enabled again.
    const timeval now = in(0);
    api->timeout_update(timeout, &now);
    QTRY_COMPARE(calls.fired, 1);
    api->timeout_free(timeout);
}

void TestAvahiQtPoll::aTimeoutMayReArmItselfInItsCallback() {
    AvahiQtPoll poll;
    const AvahiPoll* api = poll.api();
    Calls calls{api};
    // The callback captures this by reference and uses the handle, so it must not run before
    // timeout_new() has returned and assigned it.
    AvahiTimeout* timeout = nullptr;
    calls.then = [&] {
        // timeoutCalled() counts before it calls this, so the counts 1 and 2 re-arm and 3 stops
        // the chain.
        if (calls.fired < 3) {
            const timeval next = in(10);
            api->timeout_update(timeout, &next);
        }
    };
    const timeval now = in(0);
    timeout = api->timeout_new(api, &now, &timeoutCalled, &calls);
    QTRY_COMPARE(calls.fired, 3);
    QTest::qWait(kQuiet);
    QCOMPARE(calls.fired, 3);
    api->timeout_free(timeout);
}

void TestAvahiQtPoll::aTimeoutMayFreeItselfInItsCallback() {
    AvahiQtPoll poll;
    const AvahiPoll* api = poll.api();
    Calls calls{api};
    AvahiTimeout* timeout = nullptr;
    calls.then = [&] {
        // Re-armed and freed at once: freed wins.
        const timeval now = in(0);
        api->timeout_update(timeout, &now);
        // The handle is gone after this, so the test ends without freeing it again.
        api->timeout_free(timeout);
    };
    const timeval now = in(0);
    timeout = api->timeout_new(api, &now, &timeoutCalled, &calls);
    QTRY_COMPARE(calls.fired, 1);
    QTest::qWait(kQuiet);
    QCOMPARE(calls.fired, 1);
}

void TestAvahiQtPoll::whatTheLibraryLeftGoesWithThePoll() {
    // The pair and the record are declared outside the block to outlive the poll: a late callback
    // would then be counted instead of writing to a dead object.
    SocketPair pair;
    Calls calls{nullptr};
    {
        AvahiQtPoll poll;
        calls.api = poll.api();
        const timeval later = in(10000);
        // Both returned handles are dropped, so only the poll's destructor can release the watch
        // and the timeout.
        calls.api->watch_new(calls.api, pair.watched, AVAHI_WATCH_IN, &watchCalled, &calls);
        calls.api->timeout_new(calls.api, &later, &timeoutCalled, &calls);
    }
    // Under the sanitizers, nothing leaks; and nothing is called after.
    pair.send();
    QTest::qWait(kQuiet);
    QCOMPARE(calls.events.size(), 0);
}

// Sockets and timers need an event loop but no display, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestAvahiQtPoll)
#include "tst_avahiqtpoll.moc"
