#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <memory>

#include "eventyield.h"

using namespace kamiro;

class TestEventYield : public QObject {
    Q_OBJECT

  private slots:
    void aYieldRightAfterALookSkipsIt();
    void aYieldAfterTheSkipTimeLetsPendingEventsRun();
};

namespace {

// An event that records its delivery in a flag of its own, which outlives the test: an event
// still waiting when the test ends may be delivered later.
std::shared_ptr<bool> postMark() {
    auto ran = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(
        qApp, [ran] { *ran = true; }, Qt::QueuedConnection);
    return ran;
}

}  // namespace

// The second yield comes microseconds after the first one looked: the event posted between
// them waits. A run in which the machine stalled past the skip time proves nothing and is
// repeated.
void TestEventYield::aYieldRightAfterALookSkipsIt() {
    EventYield yield;
    for (int attempt = 0; attempt < 20; ++attempt) {
        yield();
        QElapsedTimer sinceLook;
        sinceLook.start();
        const auto ran = postMark();
        yield();
        if (sinceLook.nsecsElapsed() < std::chrono::nanoseconds(EventYield::kSkipTime).count()) {
            QVERIFY(!*ran);
            return;
        }
    }
    QSKIP("every attempt stalled past the skip time");
}

void TestEventYield::aYieldAfterTheSkipTimeLetsPendingEventsRun() {
    EventYield yield;
    yield();
    const auto ran = postMark();
    QThread::usleep(std::chrono::microseconds(EventYield::kSkipTime).count() + 500);
    yield();
    QVERIFY(*ran);
}

QTEST_MAIN(TestEventYield)
#include "tst_eventyield.moc"
