// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QElapsedTimer>
#include <QTest>

#include "pacer.h"

using namespace kamiro;
using namespace std::chrono_literals;

namespace {

constexpr auto kInterval = 50ms;

// Records each run's time since the fixture's start.
struct Fixture {
    QElapsedTimer clock;
    QList<std::chrono::nanoseconds> runs;
    // Declared after clock and runs, so it is destroyed before the members its callback writes to.
    // The callback holds this, so a fixture must stay where it was built.
    Pacer pacer{kInterval, [this] { runs << std::chrono::nanoseconds(clock.nsecsElapsed()); }};
    Fixture() { clock.start(); }
};

// A run is recorded a moment after its interval has started.
constexpr auto kRecordSlack = 1ms;

}  // namespace

class TestPacer : public QObject {
    Q_OBJECT

  private slots:
    void aBurstRunsOnceAtOnceAndOnceAtTheIntervalsEnd();
    void aRequestAfterAQuietIntervalRunsAtOnce();
    void requestsDuringTheTrailingRunsIntervalWaitForItsEnd();
};

void TestPacer::aBurstRunsOnceAtOnceAndOnceAtTheIntervalsEnd() {
    Fixture f;
    for (int i = 0; i < 100; ++i) {
        f.pacer.request();
    }
    // No event loop has run yet, so the first run took place inside request() itself.
    QCOMPARE(f.runs.size(), 1);
    QTRY_COMPARE(f.runs.size(), 2);
    QVERIFY(f.runs[1] - f.runs[0] >= kInterval - kRecordSlack);
    // Three intervals leave room for a surplus third run to show up.
    QTest::qWait(3 * kInterval.count());
    QCOMPARE(f.runs.size(), 2);
}

void TestPacer::aRequestAfterAQuietIntervalRunsAtOnce() {
    Fixture f;
    f.pacer.request();
    // Waiting 100 ms lets the first run's interval pass, so the next request has nothing to wait
    // for.
    QTest::qWait(2 * kInterval.count());
    f.pacer.request();
    QCOMPARE(f.runs.size(), 2);
}

void TestPacer::requestsDuringTheTrailingRunsIntervalWaitForItsEnd() {
    Fixture f;
    f.pacer.request();
    f.pacer.request();
    QTRY_COMPARE(f.runs.size(), 2);
    // Made just after the trailing run, whose own interval has only begun, so the count stays at 2
    // for now.
    f.pacer.request();
    QCOMPARE(f.runs.size(), 2);
    QTRY_COMPARE(f.runs.size(), 3);
    QVERIFY(f.runs[2] - f.runs[1] >= kInterval - kRecordSlack);
}

QTEST_MAIN(TestPacer)
#include "tst_pacer.moc"
