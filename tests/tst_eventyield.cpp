#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include "eventyield.h"

using namespace kamiro;

class TestEventYield : public QObject {
    Q_OBJECT

  private slots:
    void aYieldRightAfterALookSkipsIt();
    void aYieldAfterTheSkipTimeLetsPendingEventsRun();
};

namespace {

// Posts an event that records its delivery.
void postMark(bool& ran) {
    ran = false;
    QMetaObject::invokeMethod(
        qApp, [&ran] { ran = true; }, Qt::QueuedConnection);
}

}  // namespace

// The second yield comes microseconds after the first one looked: the event posted between
// them waits. A run in which the machine stalled past the skip time proves nothing and is
// repeated.
void TestEventYield::aYieldRightAfterALookSkipsIt() {
    EventYield yield;
    for (int attempt = 0; attempt < 20; ++attempt) {
        bool ran = false;
        yield();
        QElapsedTimer sinceLook;
        sinceLook.start();
        postMark(ran);
        yield();
        if (sinceLook.nsecsElapsed() < std::chrono::nanoseconds(EventYield::kSkipTime).count()) {
            QVERIFY(!ran);
            return;
        }
    }
    QSKIP("every attempt stalled past the skip time");
}

void TestEventYield::aYieldAfterTheSkipTimeLetsPendingEventsRun() {
    EventYield yield;
    bool ran = false;
    yield();
    postMark(ran);
    QThread::usleep(std::chrono::microseconds(EventYield::kSkipTime).count() + 500);
    yield();
    QVERIFY(ran);
}

QTEST_MAIN(TestEventYield)
#include "tst_eventyield.moc"
