#include <QElapsedTimer>
#include <QTest>

#include "exacttimer.h"

using namespace kamiro;
using namespace std::chrono_literals;

namespace {

// Records when the timer came due, from the fixture's start.
struct Fixture {
    QElapsedTimer clock;
    QList<qint64> dueAtNs;
    ExactTimer timer{[this] { dueAtNs << clock.nsecsElapsed(); }};
    Fixture() { clock.start(); }
};

}  // namespace

class TestExactTimer : public QObject {
    Q_OBJECT

  private slots:
    void comesDueOnceAndNeverEarly_data();
    void comesDueOnceAndNeverEarly();
    void aStoppedTimerStaysSilentEvenWhenItWasAlreadyDue();
    void aRestartMovesTheTime();
};

void TestExactTimer::comesDueOnceAndNeverEarly_data() {
    QTest::addColumn<int>("ms");
    QTest::newRow("at once") << 0;
    QTest::newRow("a millisecond") << 1;
    QTest::newRow("the quiet time") << 10;
}

void TestExactTimer::comesDueOnceAndNeverEarly() {
    QFETCH(int, ms);
    Fixture f;
    f.timer.start(std::chrono::milliseconds(ms));
    QTRY_COMPARE(f.dueAtNs.size(), 1);
    QVERIFY(f.dueAtNs[0] >= std::chrono::nanoseconds(std::chrono::milliseconds(ms)).count());
    QTest::qWait(30);
    QCOMPARE(f.dueAtNs.size(), 1);
}

void TestExactTimer::aStoppedTimerStaysSilentEvenWhenItWasAlreadyDue() {
    Fixture f;
    f.timer.start(1ms);
    QTest::qSleep(5);  // due, but not yet raised: nothing has run
    f.timer.stop();
    QTest::qWait(30);
    QCOMPARE(f.dueAtNs.size(), 0);
}

void TestExactTimer::aRestartMovesTheTime() {
    Fixture f;
    f.timer.start(5ms);
    f.timer.start(40ms);
    QTRY_COMPARE(f.dueAtNs.size(), 1);
    QVERIFY(f.dueAtNs[0] >= std::chrono::nanoseconds(40ms).count());
}

QTEST_MAIN(TestExactTimer)
#include "tst_exacttimer.moc"
