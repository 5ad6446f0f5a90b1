// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QTest>

#include "messagegate.h"

using namespace kamiro;

namespace {

// A gate whose first message, from source 1, brings the given arrivals while handled, as messages
// arriving during its yields do. Handled messages are recorded by source.
struct Fixture {
    explicit Fixture(Defer defer = {}, MessageGate::Order order = MessageGate::Order::Turns)
        : gate(std::move(defer), order) {}

    void arrive(int source, const std::function<void()>& during = {}) {
        gate.run(source, [this, source, during] {
            ++depth;
            maxDepth = std::max(maxDepth, depth);
            handled << source;
            if (during) {
                during();
            }
            --depth;
        });
    }

    void arriveAll(const QList<int>& sources) {
        for (int source : sources) {
            arrive(source);
        }
    }

    MessageGate gate;
    QList<int> handled;
    int depth = 0;
    int maxDepth = 0;
};

}  // namespace

class TestMessageGate : public QObject {
    Q_OBJECT

  private slots:
    void whatComesDuringAHandlingWaitsAndIsTakenInTurns_data();
    void whatComesDuringAHandlingWaitsAndIsTakenInTurns();
    void aNewcomerIsTakenInTheRoundItCameIn();
    void withDeferTheRestIsTakenFromTheEventLoopInPasses();
    void aGateGoneBeforeItsDeferredRoundDoesNothing();
    void firstComeIsTakenInTheOrderOfArrival();
};

void TestMessageGate::whatComesDuringAHandlingWaitsAndIsTakenInTurns_data() {
    QTest::addColumn<QList<int>>("arrivals");
    QTest::addColumn<QList<int>>("handled");
    QTest::newRow("one message each: the order they came")
        << QList<int>{3, 2, 4} << QList<int>{1, 3, 2, 4};
    QTest::newRow("a second from one source after everybody's first")
        << QList<int>{2, 2, 3} << QList<int>{1, 2, 3, 2};
    QTest::newRow("a flooder's backlog waits behind a typist's line")
        << QList<int>{1, 1, 1, 1, 2} << QList<int>{1, 1, 2, 1, 1, 1};
    QTest::newRow("two flooders alternate, a late typist in the first round")
        << QList<int>{2, 2, 2, 3, 3, 3, 4} << QList<int>{1, 2, 3, 4, 2, 3, 2, 3};
    QTest::newRow("the host's own line is a source like any other")
        << QList<int>{2, 2, 0} << QList<int>{1, 2, 0, 2};
}

void TestMessageGate::whatComesDuringAHandlingWaitsAndIsTakenInTurns() {
    QFETCH(QList<int>, arrivals);
    QFETCH(QList<int>, handled);
    Fixture f;
    f.arrive(1, [&] {
        f.arriveAll(arrivals);
        QCOMPARE(f.handled, QList<int>{1});
    });
    QCOMPARE(f.handled, handled);
    QCOMPARE(f.maxDepth, 1);
    QVERIFY(!f.gate.busy());
}

// A line arriving during a flooder's backlog goes before the rest of it.
void TestMessageGate::aNewcomerIsTakenInTheRoundItCameIn() {
    Fixture f;
    f.arrive(1, [&] {
        f.arriveAll({2, 2, 2, 2});
        QCOMPARE(f.gate.waiting(2), 4);
    });
    QCOMPARE(f.handled, (QList<int>{1, 2, 2, 2, 2}));

    Fixture g;
    g.arrive(1, [&] {
        g.arrive(2, [&] { g.arrive(3); });
        g.arriveAll({2, 2, 2});
    });
    QCOMPARE(g.handled, (QList<int>{1, 2, 3, 2, 2, 2}));
}

void TestMessageGate::withDeferTheRestIsTakenFromTheEventLoopInPasses() {
    std::function<void()> deferred;
    Fixture f([&](std::function<void()> function) {
        QVERIFY(!deferred);
        deferred = std::move(function);
    });
    f.arrive(1, [&] { f.arriveAll({2, 2, 3}); });
    // The first is handled at once; the rest waits for the event loop.
    QCOMPARE(f.handled, QList<int>{1});
    QVERIFY(f.gate.busy());
    f.arrive(4);
    QCOMPARE(f.handled, QList<int>{1});

    std::exchange(deferred, {})();
    QCOMPARE(f.handled, (QList<int>{1, 2, 3, 4, 2}));
    QVERIFY(!f.gate.busy());
    QVERIFY(!deferred);

    // Idle again: handled at once, nothing deferred when nothing waits.
    f.arrive(5);
    QCOMPARE(f.handled.last(), 5);
    QVERIFY(!deferred);

    // A backlog longer than a pass's rounds returns to the event loop in between.
    f.handled.clear();
    QList<int> backlog(MessageGate::kRoundsPerPass + 1, 6);
    f.arrive(1, [&] { f.arriveAll(backlog); });
    std::exchange(deferred, {})();
    QCOMPARE(f.handled.size(), 1 + MessageGate::kRoundsPerPass);
    QVERIFY(f.gate.busy());
    std::exchange(deferred, {})();
    QCOMPARE(f.handled.size(), 2 + MessageGate::kRoundsPerPass);
    QVERIFY(!f.gate.busy());
    QVERIFY(!deferred);
}

void TestMessageGate::aGateGoneBeforeItsDeferredRoundDoesNothing() {
    std::function<void()> deferred;
    {
        Fixture f([&](std::function<void()> function) { deferred = std::move(function); });
        f.arrive(1, [&] { f.arrive(2); });
    }
    QVERIFY(deferred);
    deferred();  // would use the gate after its end (caught by the address sanitizer)
}

// The turns benchmark's baseline: first come goes first, whatever the source.
void TestMessageGate::firstComeIsTakenInTheOrderOfArrival() {
    Fixture f({}, MessageGate::Order::Arrival);
    f.arrive(1, [&] { f.arriveAll({1, 1, 1, 2, 3, 2}); });
    QCOMPARE(f.handled, (QList<int>{1, 1, 1, 1, 2, 3, 2}));
    QCOMPARE(f.maxDepth, 1);
}

QTEST_GUILESS_MAIN(TestMessageGate)
#include "tst_messagegate.moc"
