// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include <sys/resource.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QTest>
#include <cerrno>
#include <vector>

#include "exacttimer.h"

using namespace kamiro;
using namespace std::chrono_literals;

namespace {

// When the timer came due, from the fixture's start.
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
    void withNoDescriptorLeftItStillComesDue();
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

// Takes every descriptor left under a lowered limit; gives them back at the end.
class DescriptorsTaken {
  public:
    DescriptorsTaken() {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit low = saved_;
        low.rlim_cur = std::min<rlim_t>(saved_.rlim_cur, 4096);
        ::setrlimit(RLIMIT_NOFILE, &low);
        for (int fd = ::dup(0); fd >= 0; fd = ::dup(0)) {
            taken_.push_back(fd);
        }
        exhausted_ = errno == EMFILE;
    }
    ~DescriptorsTaken() {
        for (int fd : taken_) {
            ::close(fd);
        }
        ::setrlimit(RLIMIT_NOFILE, &saved_);
    }
    bool exhausted() const { return exhausted_; }

  private:
    rlimit saved_{};
    std::vector<int> taken_;
    bool exhausted_ = false;
};

// Without a kernel timer a Qt timer works instead: the quiet time still ends, never early, and a
// stopped timer stays silent.
void TestExactTimer::withNoDescriptorLeftItStillComesDue() {
    std::unique_ptr<Fixture> f;
    {
        DescriptorsTaken taken;
        QVERIFY(taken.exhausted());
        f = std::make_unique<Fixture>();
    }
    f->timer.start(10ms);
    QTRY_COMPARE(f->dueAtNs.size(), 1);
    QVERIFY(f->dueAtNs[0] >= std::chrono::nanoseconds(10ms).count());
    f->timer.start(5ms);
    f->timer.stop();
    QTest::qWait(30);
    QCOMPARE(f->dueAtNs.size(), 1);
}

QTEST_MAIN(TestExactTimer)
#include "tst_exacttimer.moc"
